#pragma once

#include "PageElementTestSupport.h"
#include "core/text/kemUtf.h"
#include "model/element/SDrawOptions.h"
#include "model/element/SLayoutOptions.h"
#include "model/richtext/WebBulletListData.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextSpan.h"
#include "model/tree/UndoManager.h"
#include "render/ScopedRenderTarget.h"
#include "support/RecordingRenderer.h"

#include <map>
#include <string>
#include <vector>

// Text in tests is written as UTF-8 with two stand-ins: "¶" for the list item
// end U+2029 and "⏎" for a line feed. Runs read back the same way.
inline kem::core::stringw wide(const std::string& utf8)
{
    std::string text;
    for (size_t i = 0; i < utf8.size(); ++i)
    {
        if (utf8.compare(i, 3, "⏎") == 0)
        {
            text += "\n";
            i += 2;
        }
        else if (utf8.compare(i, 2, "¶") == 0)
        {
            text += "\xE2\x80\xA9";
            i += 1;
        }
        else
            text += utf8[i];
    }
    return kem::core::utf8ToWide(kem::core::stringc(text.c_str()));
}

inline std::string narrow(const kem::core::stringw& text)
{
    std::string utf8 = kem::core::wideToUtf8(text).c_str();
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i)
    {
        if (utf8[i] == '\n')
            out += "⏎";
        else if (utf8.compare(i, 3, "\xE2\x80\xA9") == 0)
        {
            out += "¶";
            i += 2;
        }
        else
            out += utf8[i];
    }
    return out;
}

// A detached rich text element whose runs the test builds; the fixture owns it.
class RichText
{
public:
    RichText() : node(kem::RefPtr<WebDocumentTextNode>::adopt(new WebDocumentTextNode())) {}
    explicit RichText(WebHierarchicalElement* parent)
    {
        node = kem::RefPtr<WebDocumentTextNode>::share(new WebDocumentTextNode(parent));
        node->drop();
    }

    WebDocumentTextNode* operator->() const { return node.get(); }
    WebDocumentTextNode& operator*() const { return *node; }

    // Appends a run; flags are TextStyle flags (alignment included).
    WebTextSpan* run(const std::string& text, kem::s32 flags = 0, kem::s32 size = 12)
    {
        auto* span = new WebTextSpan(node.get());
        span->drop();
        span->setTextNoUndo(wide(text));
        kem::render::TextStyle style;
        style.flags = flags;
        style.size = size;
        span->setTextStyle(style, nullptr);
        node->updateCaretRect();
        return span;
    }

    // Makes the run part of list item `item` (a small number the test picks).
    static void listItem(WebTextSpan* span, kem::s32 item, kem::s32 level = 1, bool unordered = true)
    {
        auto data = kem::RefPtr<WebBulletListData>::adopt(new WebBulletListData());
        data->setBulletListItemId(item);
        data->setBulletLevel(level, nullptr);
        data->setUnordered(unordered, nullptr);
        span->setBulletListData(data.get(), nullptr);
    }

    // An anchored element of the given size.
    WebDocumentNode* element(kem::s32 width, kem::s32 height)
    {
        WebDocumentNode* element = addNode(node.get());
        element->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
        element->setSizeWithUndo(width, height, nullptr);
        return element;
    }

    // The runs as text: "|" between runs, each run prefixed with its list
    // marker ("u1#0:" unordered, level 1, first item met; "o2#1:" ...) and
    // "B:" when bold; anchored elements as "[E]".
    std::string runs() const
    {
        std::string out;
        std::map<kem::s32, int> itemOrdinals;
        for (WebHierarchicalElement* child : node->getChildren())
        {
            std::string part;
            if (const WebTextSpan* span = asTextSpan(child))
            {
                if (const WebBulletListData* data = span->getListData())
                {
                    auto found = itemOrdinals.find(data->getBulletListItemId());
                    if (found == itemOrdinals.end())
                        found = itemOrdinals.emplace(data->getBulletListItemId(), int(itemOrdinals.size())).first;
                    // Appended piece by piece, not joined by +: gcc 12 at
                    // -O3 reads the join as an overflow.
                    part += data->isUnordered() ? "u" : "o";
                    part += std::to_string(data->getBulletLevel());
                    part += "#";
                    part += std::to_string(found->second);
                    part += ":";
                }
                if (span->getOwnTextStyle().flags & kem::render::TextStyle::Bold)
                    part += "B:";
                if (span->getHyperlink())
                    part += "L:";
                part += narrow(span->getText());
            }
            else if (WebDocumentTextNode::asFlowElement(child))
                part = "[E]";
            else
                continue;
            if (!out.empty())
                out += "|";
            out += part;
        }
        return out;
    }

    kem::RefPtr<WebDocumentTextNode> node;
};

// Lays the element out alone at (0, 0) in a view of 640 x 480 with the fake
// metrics (size 12: 8 pixels a character, 14 a line), in passes as the page
// does; answers the number of passes.
inline int layOutText(kem::test::RecordingRenderer& renderer, WebDocumentTextNode& text)
{
    auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, 640, 480);
    SLayoutOptions options;
    int passes = 0;
    do
    {
        options.anotherPassNeeded = false;
        text.layout(&renderer, options, nullptr);
        ++passes;
    } while (options.anotherPassNeeded && passes < 7);
    return passes;
}

// The blocks as "text@x,y" (elements "[E]@x,y"), one line number change
// marked by " / ".
inline std::string blocksOf(const WebDocumentTextNode& text)
{
    std::string out;
    kem::s32 line = 0;
    for (const WebDocumentTextNode::SUnbreakableTextBlock& block : text.getBlocks())
    {
        if (!out.empty())
            out += block.line != line ? " / " : " ";
        line = block.line;
        out += (block.element
                    ? std::string("[E]")
                    : narrow(kem::core::stringw(block.text().data(), static_cast<kem::u32>(block.text().size())))) +
               "@" + std::to_string(block.x) + "," + std::to_string(block.y);
    }
    return out;
}

// Fixes the undo manager's and the caret's clocks while a test runs.
class ScopedTestClocks
{
public:
    ScopedTestClocks()
    {
        now = 100000;
        UndoManager::get(true)->clear();
        UndoManager::get(true)->setClock(&clock);
        WebDocumentTextNode::setClock(&clock);
    }
    ~ScopedTestClocks()
    {
        UndoManager::get(true)->clear();
        UndoManager::get(true)->setClock(nullptr);
        WebDocumentTextNode::setClock(nullptr);
    }
    ScopedTestClocks(const ScopedTestClocks&) = delete;
    ScopedTestClocks& operator=(const ScopedTestClocks&) = delete;

    static void advance(kem::u32 ms) { now += ms; }
    static kem::u32 clock() { return now; }

private:
    static inline kem::u32 now = 0;
};

// Draws the element as the editor does when it is the one being edited (or
// not) and answers the drawing calls, one per line.
inline std::vector<std::string> drawText(kem::test::RecordingRenderer& renderer, WebDocumentTextNode& text, bool edited,
                                         bool whitespaceMarks = false)
{
    {
        kem::render::ScopedRenderTarget target(&renderer, kem::test::RecordingRenderer::fakeContext(), 1.0f, 1.0f, 640,
                                               480, 0, 0, edited ? &text : nullptr);
        renderer.clearCalls();
        SDrawOptions options;
        options.showWhitespaceMarks = whitespaceMarks;
        text.draw(&renderer, options);
    }
    std::vector<std::string> calls = renderer.calls();
    if (!calls.empty() && calls.back().rfind("setTarget", 0) == 0)
        calls.pop_back();
    return calls;
}

inline std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}
