#include "model/richtext/WebDocumentTextNode.h"

#include "core/text/kemCssText.h"
#include "model/output/WebSitePublisher.h"
#include "model/richtext/PublishedListNesting.h"
#include "model/richtext/WebBulletListData.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/richtext/WebTextSpan.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

using kem::s32;
using kem::u32;
using kem::core::array;
using kem::core::stringc;
using kem::core::stringw;
using kem::render::TextStyle;

namespace
{
stringc decimal(s32 value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value);
    return stringc(digits, static_cast<u32>(result.ptr - digits));
}

const char* alignmentCss(s32 alignment)
{
    switch (alignment)
    {
    case TextStyle::AlignRight:
        return "text-align:right;";
    case TextStyle::AlignCenter:
        return "text-align:center;";
    case TextStyle::Justify:
        return "text-align:justify;";
    default:
        return "text-align:left;";
    }
}

// The writer of paragraphs and lists: the markup of each step the children
// take through them.
class ParagraphWriter final : private PublishedListNesting::IMarkup
{
public:
    ParagraphWriter(WebDocumentTextNode& node, WebSitePublisher& publisher)
        : Node(node), Publisher(publisher), Indenting(node.allowsHTMLIndentation(&publisher)),
          ParagraphTag(node.getTagForParagraphs()), HoldsFlowElements(node.hasChildInTextFlow())
    {
    }

    // next: the child written after this one, or null.
    void write(WebHierarchicalElement* child, WebHierarchicalElement* next, kem::io::IWriteFile* file)
    {
        countItem(child);
        Nesting.follow(child, *this);
        WebTextSpan* run = asTextSpan(child);
        if (!run)
        {
            LinkGoesOn = false;
            child->writeHTML(file, &Publisher);
            return;
        }
        SLinkRuns linkRuns;
        linkRuns.first = !LinkGoesOn;
        LinkGoesOn = linkGoesOnInto(*run, next);
        linkRuns.last = !LinkGoesOn;
        stringw unused;
        run->writeSpanHTML(unused, true, &Publisher, false, linkRuns);
    }

    void finish()
    {
        Nesting.closeLists(*this);
        closeParagraph();
    }

private:
    // Sees whether following a child takes a step of the markup.
    class StepSeen final : public PublishedListNesting::IMarkup
    {
    public:
        bool stepped = false;

    private:
        void changeParagraph(s32) override { stepped = true; }
        void openList(WebHierarchicalElement*, const WebBulletListData&, s32, bool) override { stepped = true; }
        void openItem(bool) override { stepped = true; }
        void closeItem() override { stepped = true; }
        void closeList(bool) override { stepped = true; }
    };

    // Whether the run's link goes on into the next child: a run of the
    // same link in the same paragraph and list item, so that one <a> holds
    // both.
    bool linkGoesOnInto(const WebTextSpan& run, WebHierarchicalElement* next) const
    {
        const WebHyperlinkData* link = hyperlinkOf(&run);
        const WebTextSpan* nextRun = asTextSpan(next);
        if (!link || !nextRun || !link->equals(hyperlinkOf(nextRun)))
            return false;
        PublishedListNesting ahead = Nesting;
        StepSeen seen;
        ahead.follow(next, seen);
        return !seen.stepped;
    }

    // Numbers the items as the layout does (anchored elements that do not
    // float end the item, runs outside lists end the numbering), so that a
    // list the writer has to reopen goes on with the editor's numbers.
    void countItem(WebHierarchicalElement* child)
    {
        const auto* data = static_cast<const WebBulletListData*>(child->getBulletListData());
        const s32 item = data ? data->getBulletListItemId() : -1;
        if (!asTextSpan(child))
        {
            const WebDocumentNode* element = WebDocumentTextNode::asFlowElement(child);
            if (element && !element->isFloating())
                NumberedItem = item;
            return;
        }
        if (!data)
            Numbering.clear();
        else if (item != NumberedItem)
            WebDocumentTextNode::numberListItem(Numbering, *data);
        NumberedItem = item;
    }

    // The number of the first item of an ordered list opened at level: this
    // item's for the innermost list; for an outer one the number of its
    // level's last item, which its invisible item takes, so the next item
    // of that level counts on from it (0 when the level had none yet).
    s32 firstNumberAt(s32 level) const
    {
        for (u32 i = Numbering.size(); i-- > 0;)
            if (Numbering[i].level == level)
                return Numbering[i].itemNumber;
        return 0;
    }

    void text(const char* value) { Publisher.write(value); }
    void lineFeed()
    {
        if (Indenting)
            text("\n");
    }
    void indent()
    {
        if (Indenting)
            Publisher.indent();
    }
    void unindent()
    {
        if (Indenting)
            Publisher.unindent(true);
    }

    void changeParagraph(s32 alignment) override
    {
        closeParagraph();
        openParagraph(alignment);
    }

    void openParagraph(s32 alignment)
    {
        indent();
        text("<");
        Publisher.write(ParagraphTag);
        std::string css(alignmentCss(alignment));
        // A line of the canvas is as high as what stands on it. The
        // browser's lines also hold room for a letter of the paragraph's own
        // font, which would make a line of low elements higher and move an
        // element aligned at its bottom down: the runs of text carry their
        // own font sizes, the paragraph needs none.
        if (HoldsFlowElements)
            css += " font-size:0;";
        if (std::string_view(ParagraphTag) == "span")
            css += "display: block";
        Publisher.writeStyle(css.c_str(), nullptr);
        text(">");
        lineFeed();
        ParagraphOpen = true;
    }

    void closeParagraph()
    {
        if (!ParagraphOpen)
            return;
        unindent();
        text("</");
        Publisher.write(ParagraphTag);
        text(">\n");
        ParagraphOpen = false;
    }

    void openList(WebHierarchicalElement* child, const WebBulletListData& data, s32 level, bool innermost) override
    {
        const bool unordered = data.isUnordered();
        indent();
        text(unordered ? "<ul" : "<ol");
        text(" id=\"");
        stringc id = data.getListElementId();
        // Lists opened at once to reach a deep level would share the item's
        // id: the outer ones are told apart by their depth.
        if (!innermost)
        {
            id += "_";
            id += decimal(level);
        }
        Publisher.write(id);
        text("\"");
        // A list split by a paragraph change goes on counting in a second
        // list: the browser starts it at 1 unless told otherwise.
        const s32 first = unordered ? 1 : firstNumberAt(level);
        if (first != 1)
        {
            text(" start=\"");
            Publisher.write(decimal(first));
            text("\"");
        }
        Node.writeListCSS(&Publisher, child, const_cast<WebBulletListData*>(&data));
        text(">\n");
    }

    void openItem(bool visible) override
    {
        indent();
        text(visible ? "<li>" : "<li style=\"list-style-type:none\">");
    }

    void closeItem() override
    {
        unindent();
        text("</li>\n");
    }

    void closeList(bool unordered) override
    {
        unindent();
        text(unordered ? "</ul>\n" : "</ol>\n");
    }

    WebDocumentTextNode& Node;
    WebSitePublisher& Publisher;
    const bool Indenting;
    const char* const ParagraphTag;
    const bool HoldsFlowElements;
    bool ParagraphOpen = false;
    // The last run's link goes on into the next run.
    bool LinkGoesOn = false;
    PublishedListNesting Nesting;
    array<WebDocumentTextNode::SIdentationTracking> Numbering;
    s32 NumberedItem = -1;
};
} // namespace

s32 WebDocumentTextNode::getAlignmentFlags(WebHierarchicalElement* child)
{
    if (WebTextSpan* span = asTextSpan(child))
        return alignmentOfFlags(span->getOwnTextStyle().flags);
    if (child && child->isOfType(ElementType::DocumentNode))
        return static_cast<WebDocumentNode*>(child)->getAlignmentWhenAnchoredInText();
    return TextStyle::AlignLeft;
}

stringw WebDocumentTextNode::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    const bool indenting = allowsHTMLIndentation(publisher);
    const auto lineFeed = [&]
    {
        if (indenting)
            publisher->write("\n");
    };
    if (!AdditionalHTMLCodeBefore.empty())
        publisher->writeHtmlCode(AdditionalHTMLCodeBefore);
    if (indenting)
        publisher->indent();

    WebHyperlinkData* link = hyperlinkOf(this);
    if (link)
    {
        publisher->write("<a ");
        publisher->write(link->writeLinkAttributes(publisher), false);
        publisher->write(" style=\"text-decoration:none\">");
    }
    const stringw tag = getHTMLTagName();
    publisher->write("<");
    publisher->write(tag, true);
    const stringw id = getHTMLId();
    if (!omitsBoxStyleInTag())
    {
        // Every element's box style: the padding is not part of it, the
        // padding wrapper below carries it.
        publisher->beginStyle(true, this, id.c_str());
        publisher->write(writeCSSBoxStyle(publisher, false));
        publisher->endStyle(true);
    }
    publisher->write(" id=\"");
    publisher->write(id, false);
    publisher->write("\"");
    publisher->writeUserAttributes(AdditionalHTMLAttributes);
    publisher->write(">");
    lineFeed();

    const char* const paragraphTag = getTagForParagraphs();
    const bool paddingWrapper = hasPadding();
    if (paddingWrapper)
    {
        if (indenting)
            publisher->indent();
        publisher->write("<");
        publisher->write(paragraphTag);
        const stringw paddingId = id + u"_padding";
        publisher->beginStyle(true, nullptr, paddingId.c_str());
        stringc css("margin: ");
        css += cssFourValues(Padding);
        // A box of its own formatting, so that the margins of an empty
        // wrapper do not collapse into one: the canvas keeps the whole
        // padding above and below nothing.
        css += "display: flow-root; ";
        // Placed children are measured from the inner rectangle, inside the
        // padding, on the canvas: the wrapper, which stands there, is the
        // box the browser places them in, as high as that rectangle.
        if (holdsPlacedChildren())
        {
            css += "position:relative; ";
            if (!isHeightAuto(nullptr))
            {
                css += "height:";
                css += decimal(std::max(getInnerSize().Height, 0));
                css += "px; ";
            }
        }
        publisher->write(css);
        publisher->endStyle(true);
        publisher->write(" id=\"");
        publisher->write(paddingId, false);
        publisher->write("\" >");
        lineFeed();
    }

    bool centring = false;
    bool twoWrappers = false;
    if (supportsCenterTextVertically() && getVerticalTextPlacement() == 1)
    {
        centring = true;
        if (indenting)
            publisher->indent();
        publisher->write("<div");
        if (Size.Height == -1)
        {
            s32 content[2];
            getTextContentSize(content, true);
            stringc css("position:absolute; text-align:center; top:0px; bottom:0px; left:0px; right:0px; "
                        "margin-top:auto; margin-bottom:auto; margin-left:auto; margin-right:auto; height:");
            css += decimal(content[1]);
            css += "px;";
            publisher->writeStyle(css.c_str(), nullptr);
            publisher->write(">");
        }
        else
        {
            twoWrappers = true;
            publisher->writeStyle("display: table; width: 100%; height: 100%;", nullptr);
            publisher->write("><div");
            publisher->writeStyle("display: table-cell; vertical-align: middle;", nullptr);
            publisher->write(">");
        }
    }

    writeChildrenHTML(file, publisher);

    if (centring)
    {
        if (indenting)
            publisher->unindent(true);
        publisher->write(twoWrappers ? "</div></div>" : "</div>");
        lineFeed();
    }
    if (paddingWrapper)
    {
        if (findChildOfType(ElementType::DocumentNode))
        {
            if (indenting)
                publisher->indent();
            publisher->write("<div style=\"clear:both\"></div>");
            lineFeed();
            if (indenting)
            {
                publisher->unindent(false);
                publisher->unindent(true);
            }
        }
        else if (indenting)
        {
            publisher->unindent(true);
        }
        publisher->write("</");
        publisher->write(paragraphTag);
        publisher->write(">");
        lineFeed();
    }
    if (indenting)
        publisher->unindent(true);
    publisher->write("</");
    publisher->write(tag, true);
    publisher->write(">");
    if (link)
        publisher->write("</a>");
    lineFeed();
    return stringw();
}

bool WebDocumentTextNode::holdsPlacedChildren() const
{
    for (WebHierarchicalElement* child : getChildren())
        if (child->isOfType(ElementType::DocumentNode) && !static_cast<const WebDocumentNode*>(child)->isInTextFlow())
            return true;
    return false;
}

void WebDocumentTextNode::writeChildrenHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!publisher)
        return;
    ParagraphWriter writer(*this, *publisher);
    // Each child is written knowing the next, which a link may go on into.
    WebHierarchicalElement* pending = nullptr;
    for (WebHierarchicalElement* child : getChildren())
    {
        // Breakpoint data, links and list data write nothing of their own.
        if (!asTextSpan(child) && !child->isOfType(ElementType::DocumentNode))
            continue;
        if (pending)
            writer.write(pending, child, file);
        pending = child;
    }
    if (pending)
        writer.write(pending, nullptr, file);
    writer.finish();
}

void WebDocumentTextNode::writeListCSS(WebSitePublisher* publisher, WebHierarchicalElement* child, WebBulletListData*)
{
    if (!publisher)
        return;
    s32 size = 10;
    stringc color;
    if (WebTextSpan* span = asTextSpan(child))
    {
        const TextStyle style = span->getEffectiveTextStyle();
        size = style.size;
        color = "color:";
        color += kem::core::colorToCSSString(style.color, true, false);
        color += "; ";
    }
    // The canvas indents each level of a list by its step and no more;
    // without padding of its own the browser's (40 pixels) would put the
    // items further right and wrap them narrower.
    stringc css("margin:0; padding-left:");
    css += decimal(WebBulletListData::IndentPerLevel);
    css += "px; font-size: ";
    css += decimal(size);
    css += "pt; ";
    css += color;
    if (getAlignmentFlags(child) == TextStyle::AlignCenter)
        css += "list-style-position: inside; ";
    publisher->writeStyle(css.c_str(), nullptr);
}
