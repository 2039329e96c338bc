// The rich text element's content: runs, anchored elements, paragraph marks,
// merging, the typing merge in undo, the "Text" attribute of the property
// window, and the single-font attribute access.

#include "model/PageTestSupport.h"
#include "model/ProjectFileTestSupport.h"
#include "model/RichTextTestSupport.h"
#include "model/TestElements.h"
#include "core/attributes/IAttributes.h"
#include "model/element/WebLinkStyle.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/richtext/WebTextAttributesChangeAccessSimpleFontImpl.h"
#include "model/tree/ElementFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

namespace richtextcontenttest
{
using kem::s32;
using kem::u32;
using kem::core::stringw;
using kem::render::TextStyle;

namespace
{
using Build = std::function<void(RichText&)>;

// The caller gets the reference from new and has to adopt it; setting the link on a run does not
// take that reference over.
WebHyperlinkData* linkTo(const char16_t* url)
{
    auto* link = new WebHyperlinkData();
    link->setURL(url);
    return link;
}

struct SInsertCase
{
    const char* name;
    Build build;
    s32 index;
    const char* text;
    // The expected content in the notation of RichText::runs(): "|" parts the children, "[E]" is
    // an anchored element, "B:" marks bold and "L:" linked text, and list items carry a "u1#"
    // prefix with a number. "⏎" stands for a line feed and "¶" for the mark that ends a list item.
    const char* runs;
};

TEST(RichTextContent, InsertTextGoesIntoTheRunThatHoldsTheIndex)
{
    const std::vector<SInsertCase> cases = {
        {"empty element", [](RichText&) {}, 0, "ab", "ab"},
        {"end of a run", [](RichText& t) { t.run("hello"); }, 5, " world", "hello world"},
        {"middle of a run", [](RichText& t) { t.run("held"); }, 2, "l", "helld"},
        {"before an anchored element", [](RichText& t) { t.element(10, 10); }, 0, "x", "x|[E]"},
        {"end of a list item goes to the next item",
         [](RichText& t)
         {
             // Index 3 is both the end of "ab¶" and the start of "cd¶". Text there belongs after
             // the terminator, so it goes to the second item; in the first it would stand behind
             // its own paragraph mark.
             RichText::listItem(t.run("ab¶"), 1);
             RichText::listItem(t.run("cd¶"), 2);
         },
         3, "X", "u1#0:ab¶|u1#1:Xcd¶"},
        {"end of a list item: a free element and breakpoint data do not hide the next run",
         [](RichText& t)
         {
             RichText::listItem(t.run("ab¶"), 1);
             // Neither this node nor the breakpoint data takes up a text position, so index 3
             // still means the start of "cd". The search for the next run has to step over both
             // children.
             addNode(t.node.get());
             (new TestElement(ElementType::BreakPointData, t.node.get()))->drop();
             t.run("cd", TextStyle::Bold);
         },
         3, "X", "u1#0:ab¶|B:Xcd"},
        {"beyond the end makes a new run", [](RichText& t) { t.run("ab", TextStyle::Bold); }, 5, "x", "B:ab|x"},
    };
    for (const SInsertCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        RichText text;
        c.build(text);
        text->insertText(wide(c.text), c.index, nullptr);
        EXPECT_EQ(text.runs(), c.runs);
        // An anchored element counts in getTextLength but is absent from getText. For "x|[E]" that
        // gives a length of 2 against a text of 1. No case has more than one element, so 0 or 1 is
        // enough.
        const s32 elements = text.runs().find("[E]") != std::string::npos ? 1 : 0;
        EXPECT_EQ(text->getTextLength(), static_cast<s32>(text->getText().size()) + elements);
    }
}

TEST(RichTextContent, LineFeedAtTheEndOfALinkStaysOutsideTheLink)
{
    RichText text;
    WebTextSpan* linked = text.run("ab");
    auto link = kem::RefPtr<WebHyperlinkData>::adopt(linkTo(u"https://example.org"));
    linked->setHyperlink(link.get(), nullptr);
    // Ordinary text at the end of a run extends it, as the "end of a run" case shows. A line feed
    // after a linked run gets a run of its own, without the link.
    text->insertText(wide("⏎"), 2, nullptr);
    EXPECT_EQ(text.runs(), "L:ab|⏎");
}

TEST(RichTextContent, TheFirstRunTakesTheDefaultAlignmentAndLaterOnesTheDefaultStyle)
{
    RichText text;
    kem::render::TextStyle style;
    style.setAlignment(TextStyle::AlignRight);
    text->setDefaultTextStyle(style);
    text->insertText(wide("a"), 0, nullptr);
    WebTextSpan* first = asTextSpan(childrenOf(*text).front());
    // The default style asks for right alignment, yet the first run ends up left aligned.
    EXPECT_EQ(first->getOwnTextStyle().flags & TextStyle::AlignmentMask, TextStyle::AlignLeft);
    auto element = kem::RefPtr<WebDocumentNode>::adopt(new WebDocumentNode());
    element->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
    // The element stands between the runs so that "b" cannot join the first one. Position 0 is
    // "a", 1 is the element, and 2 is where the new run begins.
    text->insertChildAt(element.get(), 1, nullptr);
    text->insertText(wide("b"), 2, nullptr);
    WebTextSpan* second = asTextSpan(childrenOf(*text).back());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getOwnTextStyle().flags & TextStyle::AlignmentMask, TextStyle::AlignRight);
}

struct SDeleteCase
{
    const char* name;
    Build build;
    s32 index;
    s32 count;
    const char* runs;
    // What deleteText has to return: false when the text ends before count characters are deleted.
    // In "ab", index 1 and count 5 still remove the "b".
    bool complete;
};

TEST(RichTextContent, DeleteTextCutsRunsRemovesElementsAndMerges)
{
    // Two cases need a second look. Removing the bold "X" brings "ab" and "cd" together, which
    // look the same and become one run. Deleting the "¶" at index 2 reports success although the
    // mark is there again afterwards, because a list item does not stay without its terminator.
    const std::vector<SDeleteCase> cases = {
        {"inside one run", [](RichText& t) { t.run("abcde"); }, 1, 3, "ae", true},
        {"the character between two equal runs",
         [](RichText& t)
         {
             t.run("ab");
             t.run("X", TextStyle::Bold);
             t.run("cd");
         },
         2, 1, "abcd", true},
        {"across runs and an element",
         [](RichText& t)
         {
             // The positions are a, b, element, c, d. Three from index 1 are "b", the element and
             // "c", and the remainders stay apart because only one is bold.
             t.run("ab");
             t.element(5, 5);
             t.run("cd", TextStyle::Bold);
         },
         1, 3, "a|B:d", true},
        {"beyond the end", [](RichText& t) { t.run("ab"); }, 1, 5, "a", false},
        {"an item's terminator comes back after a cut", [](RichText& t) { RichText::listItem(t.run("ab¶"), 1); }, 2, 1,
         "u1#0:ab¶", true},
    };
    for (const SDeleteCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        RichText text;
        c.build(text);
        EXPECT_EQ(text->deleteText(c.index, c.count, nullptr), c.complete);
        EXPECT_EQ(text.runs(), c.runs);
    }
}

TEST(RichTextContent, DeletingAWholeRunKeepsItsLookForNewText)
{
    RichText text;
    text.run("ab", TextStyle::Bold | TextStyle::Italic, 20);
    text->deleteAllText(nullptr);
    EXPECT_EQ(text.runs(), "");
    // No run is left to copy a look from, so the size and the italic flag must have been kept by
    // the text element when the last run went.
    text->insertText(wide("c"), 0, nullptr);
    const TextStyle& style = asTextSpan(childrenOf(*text).front())->getOwnTextStyle();
    EXPECT_EQ(style.size, 20);
    EXPECT_TRUE(style.flags & TextStyle::Italic);
}

TEST(RichTextContent, InsertingChildrenSplitsRunsAndPlacesBeforeElements)
{
    RichText text;
    WebTextSpan* run = text.run("abcd");
    auto link = kem::RefPtr<WebHyperlinkData>::adopt(linkTo(u"https://example.org"));
    run->setHyperlink(link.get(), nullptr);
    WebDocumentNode* element = text.element(10, 10);
    element->removeFromParent(nullptr);
    // Taking the element out again leaves the single linked run, which is the starting point for
    // the split.
    ASSERT_EQ(text.runs(), "L:abcd");
    auto moved = kem::RefPtr<WebDocumentNode>::adopt(new WebDocumentNode());
    moved->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
    // The argument is a text position and the result a child index. Position 2 lies inside "abcd",
    // so the run is split there and the element becomes child 1, between the halves.
    EXPECT_EQ(text->insertChildAtWorker(moved.get(), 2, nullptr), 1);
    // The right part is a copy of the run with its own Id and its link.
    EXPECT_EQ(text.runs(), "L:ab|[E]|L:cd");
    const std::vector<WebHierarchicalElement*> children = childrenOf(*text);
    EXPECT_NE(children.front()->getId(), children.back()->getId());

    auto second = kem::RefPtr<WebDocumentNode>::adopt(new WebDocumentNode());
    second->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
    // Position 2 is now the first element itself, so nothing is split and the new one goes in
    // before it.
    text->insertChildAt(second.get(), 2, nullptr);
    EXPECT_EQ(childrenOf(*text)[1], second.get()) << "before the element at that index";
    EXPECT_FALSE(text->insertChildAt(second.get(), 2, nullptr)) << "onto its own index: nothing";
    // Four letters and two elements of one position each.
    EXPECT_EQ(text->getTextLength(), 6);
}

TEST(RichTextContent, LengthAndRangesCountAnElementAsOneCharacter)
{
    RichText text;
    text.run("ab");
    text.element(4, 4);
    text.run("c", TextStyle::Bold);
    EXPECT_EQ(text->getTextLength(), 4);
    // The third argument stands in for each element in the range, and 0 leaves elements out. The
    // end is exclusive: 1 to 3 covers "b" and the element and gives just "b".
    EXPECT_EQ(narrow(text->getTextRange(0, 4, u'*')), "ab*c");
    EXPECT_EQ(narrow(text->getTextRange(1, 3, 0)), "b");
    EXPECT_EQ(narrow(text->getText()), "abc");
}

TEST(RichTextContent, ParagraphAndListQueries)
{
    RichText text;
    // Positions for the checks below: "one" at 0 to 2, the line feed at 3, "two " at 4 to 7,
    // "three¶" at 8 to 13 and "four" at 14 to 17, so the text ends at 18.
    text.run("one⏎two ");
    RichText::listItem(text.run("three¶"), 7);
    text.run("four");
    EXPECT_EQ(text->findParagraphStart(5, true, false), 4);
    EXPECT_EQ(text->findParagraphEnd(5, true, true), 8) << "the list item starts there";
    EXPECT_EQ(text->findParagraphEnd(5, true, false), 18) << "without line feed to the end";
    // Starting from -1 shows whether the call sets the offset at all. Position 10 is 2 past the
    // item's start at 8.
    s32 offset = -1;
    WebBulletListData* data = text->getBulletListDataAt(10, false, &offset);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getBulletListItemId(), 7);
    EXPECT_EQ(offset, 2);
    EXPECT_EQ(text->getBulletListDataAt(1, false, nullptr), nullptr);
    const s32 fresh = text->generateBulletListItemId();
    // A new item id must not be one already used in this text, or two lists would be taken for
    // one.
    EXPECT_NE(fresh, 7);
}

// --- undo ---

TEST(RichTextUndo, KeystrokesWithinASecondFormOneStep)
{
    ScopedTestClocks clocks;
    UndoManager* undo = UndoManager::get(true);
    RichText text;
    // Put in without the undo manager, so the "x" is no step and is still there after everything
    // is undone.
    text.run("x");
    text->setCaretPosition(1);
    text->typeCharacter(u'a', false, undo);
    ScopedTestClocks::advance(300);
    text->typeCharacter(u'b', false, undo);
    // The pause is measured from the previous key, not from the first. "c" comes 1299 after "a"
    // but 999 after "b" and joins the step. "d" comes exactly 1000 after "c" and begins a new one.
    ScopedTestClocks::advance(999);
    text->typeCharacter(u'c', false, undo);
    ScopedTestClocks::advance(1000);
    text->typeCharacter(u'd', false, undo);
    EXPECT_EQ(text.runs(), "xabcd");
    EXPECT_EQ(undo->getUndoSteps().size(), 2u);

    const UndoStepSerial before = undo->getLastCompletedStep();
    // "e" joins the step of "d", so the number of steps stays at 2 while the serial changes. The
    // first undo then takes back "d" and "e" together.
    ScopedTestClocks::advance(10);
    text->typeCharacter(u'e', false, undo);
    EXPECT_NE(undo->getLastCompletedStep(), before) << "a merge is a new state for the modified check";

    undo->undo();
    EXPECT_EQ(text.runs(), "xabc");
    undo->undo();
    EXPECT_EQ(text.runs(), "x");
}

// Typing over a selected text replaces it with the first letter; the
// letters after it belong to the same word and so to the same step. A
// selection deleted otherwise (a cut, a paste) stays a step of its own.
TEST(RichTextUndo, TypingOverASelectionAndOnIsOneStep)
{
    ScopedTestClocks clocks;
    UndoManager* undo = UndoManager::get(true);
    RichText text;
    text.run("Edit text here");
    text->selectAll();
    for (const char16_t letter : std::u16string_view(u"Home"))
    {
        // Only the first letter finds a selection to replace; the deletion and all four letters
        // have to end up in a single step.
        text->typeCharacter(letter, false, undo);
        ScopedTestClocks::advance(200);
    }
    EXPECT_EQ(text.runs(), "Home");
    EXPECT_EQ(undo->getUndoSteps().size(), 1u);
    undo->undo();
    EXPECT_EQ(text.runs(), "Edit text here");
    undo->redo();
    EXPECT_EQ(text.runs(), "Home");

    text->selectAll();
    {
        // Groups the deletion and the insertion into one step, as a paste does.
        UndoManager::ScopedUndoStep step(undo);
        text->deleteSelection(undo);
        text->insertText(u"Pasted", 0, undo);
    }
    text->setCaretPosition(6);
    // No time passes between the paste and this key, so it is not the pause that keeps the two
    // steps apart.
    text->typeCharacter(u's', false, undo);
    EXPECT_EQ(text.runs(), "Pasteds");
    EXPECT_EQ(undo->getUndoSteps().size(), 3u) << "a paste and the typing after it are two steps";
}

// The first key into an empty text (a new table cell's) makes the run the
// word goes into; the keys after it still join its step.
TEST(RichTextUndo, AWordTypedIntoAnEmptyTextIsOneStep)
{
    ScopedTestClocks clocks;
    UndoManager* undo = UndoManager::get(true);
    RichText text;
    for (char16_t key : std::u16string(u"Alpha"))
    {
        // The first key has no run to go into and creates one. The later keys must join a step
        // that holds this creation as well as text, and a single undo has to remove the run too.
        text->typeCharacter(key, false, undo);
        ScopedTestClocks::advance(100);
    }
    EXPECT_EQ(text.runs(), "Alpha");
    EXPECT_EQ(undo->getUndoSteps().size(), 1u);
    undo->undo();
    EXPECT_EQ(text.runs(), "");
    undo->redo();
    EXPECT_EQ(text.runs(), "Alpha");
}

TEST(RichTextUndo, ContentOperationsUndoToTheStart)
{
    ScopedTestClocks clocks;
    UndoManager* undo = UndoManager::get(true);
    RichText text;
    text.run("hello ");
    text.run("world", TextStyle::Bold);
    const std::string start = text.runs();
    {
        UndoManager::ScopedUndoStep step;
        // Deletes positions 3 to 7: "lo " from the first run and "wo" from the bold one.
        text->deleteText(3, 5, undo);
    }
    EXPECT_EQ(text.runs(), "hel|B:rld");
    {
        UndoManager::ScopedUndoStep step;
        // A value in the change takes effect only together with its change flag, so here nothing
        // but bold is touched.
        STextAttributeChange change;
        change.bold = true;
        change.changeBold = true;
        // The end of the selection is exclusive: 0 to 2 covers "he", and the "l" is split off into
        // a run of its own.
        text->setSelection(0, 2);
        text->changeTextAttributes(undo, false, change);
    }
    EXPECT_EQ(text.runs(), "B:he|l|B:rld");
    // One undo for each of the two blocks above. The runs must come back as they were, so the
    // split has to be undone along with the bold flag.
    undo->undo();
    undo->undo();
    EXPECT_EQ(text.runs(), start);
}

// The editor hands each editing operation the undo manager; handed none, an
// operation records nothing and leaves the history alone, also what could be
// redone.
TEST(RichTextUndo, EditingRecordsIntoTheManagerItIsHandedOrNowhere)
{
    using Edit = std::function<void(WebDocumentTextNode&, UndoManager*)>;
    const struct
    {
        const char* name;
        Edit edit;
    } cases[] = {
        {"typing", [](WebDocumentTextNode& t, UndoManager* u) { t.typeCharacter(u'x', false, u); }},
        {"Ctrl+B",
         [](WebDocumentTextNode& t, UndoManager* u) { t.typeCharacter(WebDocumentTextNode::CtrlBold, true, u); }},
        {"Backspace", [](WebDocumentTextNode& t, UndoManager* u)
         { t.handleEditKey(WebDocumentTextNode::EK_BACKSPACE, false, false, u); }},
        {"Delete", [](WebDocumentTextNode& t, UndoManager* u)
         { t.handleEditKey(WebDocumentTextNode::EK_DELETE, false, false, u); }},
        {"Enter", [](WebDocumentTextNode& t, UndoManager* u)
         { t.handleEditKey(WebDocumentTextNode::EK_ENTER, false, false, u); }},
        {"paste", [](WebDocumentTextNode& t, UndoManager* u) { t.replaceSelection(u"yz", u); }},
        {"list on", [](WebDocumentTextNode& t, UndoManager* u) { t.toggleBulletList(true, u); }},
        {"list level", [](WebDocumentTextNode& t, UndoManager* u) { t.changeListIndent(true, u); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedTestClocks clocks;
        UndoManager* undo = UndoManager::get(true);
        RichText text;
        text.run("hello world");
        {
            // Recording a step and undoing it leaves an empty undo list and one step to redo. That
            // is the history an edit without a manager must leave as it is.
            UndoManager::ScopedUndoStep step;
            text->insertText(u"!", 11, undo);
        }
        undo->undo();
        text->setSelection(2, 4);
        text->setCaretPosition(4);
        const std::string before = text.runs();

        // The edit has to work in full without a manager; only the recording is left out.
        c.edit(*text, nullptr);
        EXPECT_NE(text.runs(), before) << "the edit is made";
        EXPECT_FALSE(undo->canUndo());
        EXPECT_EQ(undo->getRedoSteps().size(), 1u) << "what could be redone stays";

        // A second text with the same content, selection and caret, so that the recorded edit can
        // be compared with the unrecorded one.
        RichText recorded;
        recorded.run("hello world");
        recorded->setSelection(2, 4);
        recorded->setCaretPosition(4);
        c.edit(*recorded, undo);
        EXPECT_EQ(recorded.runs(), text.runs());
        EXPECT_EQ(undo->getUndoSteps().size(), 1u) << "one step";
        // A recorded edit, unlike the one above, does away with the step that could be redone.
        EXPECT_FALSE(undo->canRedo());
        undo->undo();
        EXPECT_EQ(recorded.runs(), before);
    }
}

// --- typing ---

TEST(RichTextTyping, ControlCharactersAreNeverInserted)
{
    ScopedTestClocks clocks;
    UndoManager* undo = UndoManager::get(true);
    RichText text;
    // The C0 controls, then DEL and the C1 controls between '~' and U+00A0.
    std::vector<char16_t> typed;
    for (char16_t c = 0; c < 0x20; ++c)
        typed.push_back(c);
    // The range starts and ends one past the controls on purpose: 0x7E and 0xA0 have to be
    // accepted, which pins down both borders.
    for (char16_t c = 0x7E; c <= 0xA0; ++c)
        typed.push_back(c);
    for (const char16_t c : typed)
    {
        const bool allowed = c == u'\t' || c == u'\n' || c == 0x7E || c == 0xA0;
        SCOPED_TRACE(static_cast<int>(c));
        // These two codes act as shortcuts only when the second argument is true, which
        // CtrlShortcutsSelectAllAndToggleBold checks. Without it they are refused like other
        // controls.
        if (c == WebDocumentTextNode::CtrlSelectAll || c == WebDocumentTextNode::CtrlBold)
        {
            EXPECT_FALSE(text->typeCharacter(c, false, undo)) << "only with Ctrl a shortcut";
            continue;
        }
        EXPECT_EQ(text->typeCharacter(c, false, undo), allowed);
    }
    // The four accepted characters in the order they were typed. The line feed shows as "⏎" in the
    // narrowed text.
    EXPECT_EQ(narrow(text->getText()), "\t⏎~\u00a0");
    EXPECT_TRUE(text->typeCharacter(u'x', false, undo));
}

// U+0000, U+0001, an escape sequence, DEL, C1 controls (NEL among them) and
// a Windows line end among letters, as a paste or the property window may
// bring them; and what stays of it.
using namespace std::string_view_literals;
// The literal is split after some of the hex escapes because a hex escape takes in every hex digit
// that follows: "\x01ef" would be one character. The sv suffix keeps the length, so the text does
// not end at the U+0000.
constexpr std::u16string_view controlRiddenText = u"ab\0cd\x01"
                                                  u"ef\x1b"
                                                  u"[0m\x7f"
                                                  u"\x85g\x80"
                                                  u"\x9f\r\nh\ti"sv;
// Only the escape character itself goes, so "[0m" stays as ordinary letters. Of the Windows line
// end the line feed remains, and the tab stays.
constexpr std::u16string_view controlFreeText = u"abcdef[0mg\nh\ti";

stringw wideOf(std::u16string_view text)
{
    // The length is passed on explicitly, as a string made from the pointer alone would end at the
    // U+0000.
    return stringw(text.data(), static_cast<u32>(text.size()));
}

// Every unit, a U+0000 and what follows it included.
std::u16string unitsOf(const stringw& text)
{
    return std::u16string(text.c_str(), text.size());
}

struct SEntryCase
{
    const char* name;
    // Prepares the text; enter then brings the control characters in by the way under test.
    // Whatever the way, the outcome has to be the same.
    Build build;
    std::function<void(RichText&)> enter;
};

TEST(RichTextContent, ControlCharactersAreLeftOutWhereverTextComesIn)
{
    // Feeds the characters in through the element's own "Text" attribute. The flags tell
    // deserializeAttributes where the attributes come from.
    const auto readText = [](RichText& text, s32 flags)
    {
        auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        attributes->addStringW("Text", controlRiddenText.data(), static_cast<u32>(controlRiddenText.size()));
        SAttributeOptions options;
        options.flags = flags;
        options.undo = UndoManager::get(true);
        text->deserializeAttributes(attributes.get(), &options);
    };
    const std::vector<SEntryCase> cases = {
        {"paste over a selection", [](RichText& t) { t.run("xy"); },
         [](RichText& t)
         {
             t->setSelection(0, 2);
             t->replaceSelection(wideOf(controlRiddenText), UndoManager::get(true));
         }},
        {"inserted text", [](RichText&) {},
         [](RichText& t) { t->insertText(wideOf(controlRiddenText), 0, UndoManager::get(true)); }},
        {"the property window's Text", [](RichText&) {},
         [&readText](RichText& t) { readText(t, SAttributeOptions::EAOF_PROPERTY_WINDOW); }},
        {"the property window's Text over a shorter text", [](RichText& t) { t.run("ab"); },
         [&readText](RichText& t) { readText(t, SAttributeOptions::EAOF_PROPERTY_WINDOW); }},
        {"a run read from a file", [](RichText& t) { t.run("x"); },
         [](RichText& t)
         {
             // A file stores the characters in the run, under "text" in lower case, so the run is
             // read directly and not through the text element's "Text".
             auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
             attributes->addStringW("text", controlRiddenText.data(), static_cast<u32>(controlRiddenText.size()));
             const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
             (*t->getChildren().begin())->deserializeAttributes(attributes.get(), &file);
             t->updateCaretRect();
         }},
    };
    for (const SEntryCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedTestClocks clocks;
        RichText text;
        c.build(text);
        c.enter(text);
        EXPECT_EQ(unitsOf(text->getText()), controlFreeText);
        EXPECT_EQ(text->getTextLength(), static_cast<s32>(controlFreeText.size()));
        // Some ways in leave the caret at 0, which is accepted. Where it has moved, it must count
        // the characters that were kept, not those that were offered.
        if (text->getCaretPosition() != 0)
        {
            EXPECT_EQ(text->getCaretPosition(), static_cast<s32>(controlFreeText.size()))
                << "the caret follows the paste";
        }
    }
}

// A run read from a file keeps every unit a run takes and leaves out every
// control character, wherever in a longer text it stands: at the start, in
// the middle or at the end of a group of letters, among accented letters,
// or in a last piece shorter than a group.
TEST(RichTextContent, RunsReadFromAFileLeaveOutEachControlCharacterWhereverItStands)
{
    const std::u16string letters = u"Lorem ipsum d\u00e9j\u00e0 vu, dolor sit amet; ~ {x} \u4e2d!";
    struct SUnitCase
    {
        char16_t unit;
        bool kept;
    };
    // The values sit on both sides of each border: 0x1F and space, "~" and 0x7F, 0x9F and 0xA0.
    // U+8000 and U+FFFF would be negative as signed 16-bit numbers, so a signed comparison with
    // the space would wrongly drop them.
    const SUnitCase units[] = {{u'\0', false},    {u'\x01', false},   {u'\x1f', false},  {u' ', true},
                               {u'~', true},       {u'\x7f', false},   {u'\x80', false},  {u'\x85', false},
                               {u'\x9f', false},   {u'\xa0', true},    {u'\t', true},     {u'\n', true},
                               {u'\r', false},     {u'\u8000', true},  {u'\uffff', true}};
    for (const SUnitCase& unit : units)
    {
        // The bound is inclusive so that the unit is also tried after the last letter.
        for (std::size_t at = 0; at <= letters.size(); ++at)
        {
            SCOPED_TRACE(testing::Message() << "unit " << static_cast<int>(unit.unit) << " at " << at);
            std::u16string text = letters;
            text.insert(at, 1, unit.unit);
            auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
            attributes->addStringW("text", text.data(), static_cast<u32>(text.size()));
            const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
            auto run = kem::RefPtr<WebTextSpan>::adopt(new WebTextSpan());
            run->deserializeAttributes(attributes.get(), &file);
            // Comparing the whole text shows both that the unit is gone and that none of its
            // neighbours went with it.
            EXPECT_EQ(unitsOf(run->getText()), unit.kept ? text : letters);
        }
    }
}

// The saved file holds the whole text, also what followed a U+0000 set
// through the property window, and a file that holds control characters in
// a run (saved before they were left out) loads without them.
TEST(RichTextContent, SavedTextKeepsWhatFollowedAControlCharacter)
{
    using namespace projectfile;
    pagetest::SSite site;
    Diagram* page = site.addPage(nullptr, u"index.html");
    RichText entered(page);
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    attributes->addStringW("Text", controlRiddenText.data(), static_cast<u32>(controlRiddenText.size()));
    SAttributeOptions options;
    options.flags = SAttributeOptions::EAOF_PROPERTY_WINDOW;
    entered->deserializeAttributes(attributes.get(), &options);
    RichText older(page);
    older.run("x")->setTextNoUndo(u"cd\x01"
                                  u"ef\x1b"
                                  u"gh");

    const Bytes bytes = savedBytes(site.root.get());
    // The attribute's name and its value, each preceded by its length. A value cut off at the
    // U+0000 would have another length and fewer characters, and would not be found.
    const Bytes savedRun = ByteWriter().wstr(u"text").wstr(std::u16string(controlFreeText)).data();
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), savedRun.begin(), savedRun.end()), bytes.end())
        << "the run's text whole, counted by its length";

    // Set to a failure beforehand, so ELR_LOADED can only come from the load itself.
    ProjectFile::ELoadResult result = ProjectFile::ELR_NO_FILE;
    kem::RefPtr<WebDocument> loaded = loadDocument(bytes, &result);
    ASSERT_EQ(result, ProjectFile::ELR_LOADED);
    WebElementList all;
    loaded->collectAllOfType(ElementType::TextNode, all, false);
    std::vector<std::u16string> texts;
    for (WebHierarchicalElement* element : all)
        if (element->getType() == ElementType::TextNode)
            texts.push_back(unitsOf(static_cast<WebDocumentTextNode*>(element)->getText()));
    // The texts arrive in the order in which they were added to the page.
    EXPECT_EQ(texts, (std::vector<std::u16string>{std::u16string(controlFreeText), u"cdefgh"}));
}

// The published page holds no control character of the text, only the line
// break and the tab that the text has.
TEST(RichTextContent, PublishedPageHasNoControlCharacterOfAPaste)
{
    ScopedTestClocks clocks;
    pagetest::SSite site;
    Diagram* page = site.addPage(nullptr, u"index.html");
    RichText text(page);
    text->replaceSelection(wideOf(controlRiddenText), UndoManager::get(true));
    // The page is laid out before it is written.
    pagetest::layOutForPublishing(*page);
    const std::string html = pagetest::writeToMemory(*page).html;
    // The line feed becomes a br tag, while the tab stays a tab.
    EXPECT_NE(html.find(">abcdef[0mg<br/>h\ti</span>"), std::string::npos) << html;
    for (size_t i = 0; i < html.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(html[i]);
        // In UTF-8 the controls U+0080 to U+009F are the byte 0xC2 followed by 0x80 to 0x9F;
        // U+0085, for example, is C2 85. The no-break space is C2 A0 and so is not reported.
        const bool c1 = c == 0xC2 && i + 1 < html.size() && static_cast<unsigned char>(html[i + 1]) <= 0x9F;
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F || c1)
            ADD_FAILURE() << "control character " << int(c) << " at " << i << " in\n" << html;
    }
}

TEST(RichTextTyping, CtrlShortcutsSelectAllAndToggleBold)
{
    ScopedTestClocks clocks;
    UndoManager* undo = UndoManager::get(true);
    RichText text;
    text.run("abc");
    EXPECT_TRUE(text->typeCharacter(WebDocumentTextNode::CtrlSelectAll, true, undo));
    EXPECT_EQ(text->getSelectionStart(), 0);
    EXPECT_EQ(text->getSelectionEnd(), 3);
    EXPECT_TRUE(text->typeCharacter(WebDocumentTextNode::CtrlBold, true, undo));
    EXPECT_EQ(text.runs(), "B:abc");
    // The selection made by the first shortcut is still in place, so the second press finds all of
    // the text bold and takes the flag away again.
    EXPECT_TRUE(text->typeCharacter(WebDocumentTextNode::CtrlBold, true, undo));
    EXPECT_EQ(text.runs(), "abc");
}

// What the toolbar shows: the selection's runs with their flags together and
// the rest of the last run's look; the first run's look (the menus size their
// text by it) without its shadow; each reader falls back to the default style.
TEST(RichTextAttributes, ReadersReportTheLookOfTheRuns)
{
    // Every field is given explicitly, and the looks below differ in nearly all of them, so a
    // reader that takes a field from the wrong run is noticed.
    const auto look =
        [](s32 flags, const char16_t* family, s32 size, float lineHeight, u32 color, u32 shadowColor, s32 shadowData)
    {
        TextStyle style;
        style.flags = flags;
        style.fontFamily = family;
        style.size = size;
        style.lineHeight = lineHeight;
        style.color = color;
        style.shadowColor = shadowColor;
        style.shadowData = shadowData;
        return style;
    };
    const TextStyle first = look(TextStyle::Bold, u"Serif", 20, 1.5f, 0xff112233, 0xff445566, 0x01020304);
    const TextStyle last = look(TextStyle::Italic, u"Mono", 9, 2.0f, 0xff778899, 0xffaabbcc, 0x05060708);
    // What the caller's style holds before each call. Whatever of it remains afterwards shows
    // which fields a reader leaves alone.
    const TextStyle before = look(TextStyle::Underline, u"", 12, 1.0f, 0xff000000, 0xff010101, 0x0a0b0c0d);
    const TextStyle fallback = look(TextStyle::AlignLeft, u"Sans", 14, 1.25f, 0xff202020, 0xff303030, 0x00000001);

    RichText text;
    text.run("ab")->setTextStyle(first, nullptr);
    text.run("cd")->setTextStyle(last, nullptr);
    kem::test::RecordingRenderer renderer;
    layOutText(renderer, *text);

    TextStyle read = before;
    text->setSelection(0, 4);
    text->getTextAttributes(read);
    TextStyle expected = last;
    // The flags of both runs together, without the underline that was in the style before:
    // getTextAttributes replaces the flags it is given.
    expected.flags = TextStyle::Bold | TextStyle::Italic;
    EXPECT_TRUE(read == expected) << "the selection";

    read = before;
    text->getFirstTextStyle(read);
    expected = first;
    // getFirstTextStyle adds the run's flags to those already there, so the underline stays, and
    // it leaves both shadow fields as they were.
    expected.flags = TextStyle::Underline | TextStyle::Bold;
    expected.shadowColor = before.shadowColor;
    expected.shadowData = before.shadowData;
    EXPECT_TRUE(read == expected) << "the first run";

    RichText empty;
    empty->setDefaultTextStyle(fallback);
    layOutText(renderer, *empty);
    read = before;
    empty->getTextAttributes(read);
    EXPECT_TRUE(read == fallback) << "no run: the default style, alignment replaced";
    read = before;
    empty->getFirstTextStyle(read);
    expected = fallback;
    // The same rule holds for the default style: flags are added and the shadow is left alone.
    expected.flags = TextStyle::Underline | TextStyle::AlignLeft;
    EXPECT_TRUE(read == expected) << "no run: the default style";
}

// --- the property window's "Text" ---

struct STextAttributeCase
{
    const char* name;
    const char* newText;
    const char* runs;
};

TEST(RichTextAttributes, TextChangesOnlyTheDifferingMiddle)
{
    // Only what lies between the common beginning and the common end is replaced. "hellO world"
    // shares "hell" and " world" with the old text, so a single letter changes and the link
    // survives. "hello planet" shares only "hello ", so "world" goes with its link and "planet"
    // becomes a plain run behind the element.
    const std::vector<STextAttributeCase> cases = {
        {"appended word keeps the run's look", "hello there world", "B:hello there |[E]|L:world"},
        {"middle change keeps the element and the link", "hellO world", "B:hellO |[E]|L:world"},
        {"replaced end keeps the beginning and the element", "hello planet", "B:hello |[E]|planet"},
        {"everything new", "xyz", "xyz"},
        {"same text changes nothing", "hello world", "B:hello |[E]|L:world"},
    };
    for (const STextAttributeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        RichText text;
        text.run("hello ", TextStyle::Bold);
        text.element(8, 8);
        WebTextSpan* linked = text.run("world");
        auto link = kem::RefPtr<WebHyperlinkData>::adopt(linkTo(u"https://example.org"));
        linked->setHyperlink(link.get(), nullptr);
        auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        attributes->addStringW("Text", wide(c.newText).c_str());
        text->readTextAttribute(attributes.get(), nullptr);
        EXPECT_EQ(text.runs(), c.runs);
    }
}

TEST(RichTextAttributes, PaddingTravelsInCssOrderAndTheCloneKeepsCaretButNoRuns)
{
    RichText text;
    text.run("abc");
    text->setPadding(1, 2, 3, 4, nullptr);
    text->setCaretPosition(2);
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    text->serializeAttributes(attributes.get(), nullptr);
    const kem::core::recti padding = attributes->getRect("Padding");
    // The first value given to setPadding moves to the end, so 1, 2, 3, 4 is stored as 2, 3, 4, 1.
    EXPECT_EQ(padding, kem::core::recti(2, 3, 4, 1));
    // Vertical centring was not switched on, and the attribute is then not written at all.
    EXPECT_FALSE(attributes->existsAttribute("CenterTextVertically"));

    auto copy = kem::RefPtr<WebHierarchicalElement>::adopt(text->clone());
    auto* copied = static_cast<WebDocumentTextNode*>(copy.get());
    EXPECT_EQ(copied->getCaretPosition(), 2);
    EXPECT_TRUE(copied->getChildren().empty());
    // getPadding keeps the order of setPadding's arguments, unlike the stored attribute: index 3
    // is the fourth value.
    EXPECT_EQ(copied->getPadding()[3], 4);
}

TEST(RichTextAttributes, FactoryBuildsTheTextElementForItsPaletteCodes)
{
    // Has to come before createElementByType, which finds what to build by the type code.
    registerModelElementTypes();
    for (ElementTypeCode code : {ElementType::TextNode, ElementType::BorderedText, ElementType::ResponsiveText})
    {
        auto element = kem::RefPtr<WebHierarchicalElement>::adopt(createElementByType(code, nullptr, nullptr));
        ASSERT_TRUE(element);
        // All three codes give an element that reports TextNode as its type, so the code it was
        // created with cannot be read back from getType.
        EXPECT_EQ(element->getType(), ElementType::TextNode);
        EXPECT_TRUE(element->isOfType(ElementType::DocumentNode));
    }
}

// --- single-font access ---

class SingleFontElement final : public WebTextAttributesChangeAccessSimpleFontImpl
{
public:
    SingleFontElement() : owner(new TestElement(ElementType::Button)) {}
    // Releases the reference that the constructor got from new.
    ~SingleFontElement() { owner->drop(); }
    // Handed out by reference, so changeTextAttributes edits this style in place and the tests can
    // read it directly.
    TextStyle& getTextStyle() override { return style; }
    WebHierarchicalElement* getOwnerElement() override { return owner; }

    TextStyle style;
    TestElement* owner;
};

TEST(SingleFontAccess, FlagsKeepDecorationsAndAlignment)
{
    SingleFontElement element;
    element.style.flags = TextStyle::LineThrough | TextStyle::Underline | TextStyle::Blink;
    STextAttributeChange change;
    change.bold = true;
    change.changeBold = true;
    element.changeTextAttributes(nullptr, false, change);
    // Setting bold must not clear the underline, line-through or blink flags that were there
    // before.
    EXPECT_EQ(element.style.flags, TextStyle::Bold | TextStyle::Underline | TextStyle::LineThrough | TextStyle::Blink |
                                       TextStyle::AlignLeft);

    element.style.flags = TextStyle::AlignRight;
    STextAttributeChange centre;
    centre.alignment = TextStyle::AlignCenter;
    centre.changeAlignment = true;
    element.changeTextAttributes(nullptr, false, centre);
    EXPECT_EQ(element.style.flags, TextStyle::AlignRight) << "buttons keep their own alignment";
}

TEST(SingleFontAccess, FamilyStaysWideAndSizeZeroIsIgnored)
{
    SingleFontElement element;
    STextAttributeChange change;
    change.fontFamily = u"Noto Sans \u4E2D\u6587";
    change.changeFontFamily = true;
    // The change flag is set, and still the size stays at the default of 12, because 0 is not
    // taken as a size.
    change.fontSize = 0;
    change.changeFontSize = true;
    element.changeTextAttributes(nullptr, false, change);
    EXPECT_EQ(element.style.fontFamily, stringw(u"Noto Sans \u4E2D\u6587"));
    EXPECT_EQ(element.style.size, 12);
}

TEST(SingleFontAccess, ColourAndShadowAreThreeRecordsUndoneTogether)
{
    ScopedTestClocks clocks;
    UndoManager* undo = UndoManager::get(true);
    SingleFontElement element;
    // The first value is the shadow's colour and the second its data. The change holds only a
    // pointer, so the array has to outlive the call.
    const u32 shadow[2] = {0x80102030, 0x04030201};
    {
        UndoManager::ScopedUndoStep step;
        STextAttributeChange change;
        change.color = 0xff112233;
        change.changeColor = true;
        change.shadow = shadow;
        change.changeShadow = true;
        // The size already is 12, so although its change flag is set there is nothing to record.
        // The three records are one for the colour and two for the shadow.
        change.fontSize = 12;
        change.changeFontSize = true;
        element.changeTextAttributes(undo, false, change);
    }
    ASSERT_EQ(undo->getUndoSteps().size(), 1u);
    EXPECT_EQ((*undo->getUndoSteps().begin())->getRecordCount(), 3u) << "the unchanged size records nothing";
    undo->undo();
    EXPECT_EQ(element.style.color, 0xff000000u);
    EXPECT_EQ(element.style.shadowColor, 0u);
    EXPECT_EQ(element.style.shadowData, 0);
}
} // namespace

namespace
{
TEST(RichTextContent, LinkedTextWithoutALinkStyleTakesThePagesLinkLook)
{
    auto page = kem::RefPtr<TestPage>::adopt(new TestPage());
    page->LinkColor = 0xff123456;
    RichText text(page.get());
    WebTextSpan* linked = text.run("link", TextStyle::Italic);
    auto link = kem::RefPtr<WebHyperlinkData>::adopt(linkTo(u"https://example.org"));
    linked->setHyperlink(link.get(), nullptr);
    // With true the run reports the look it is shown with: the page's link colour and an added
    // underline. With false it reports its own style, which the link leaves untouched.
    const TextStyle& effective = linked->getTextStyle(true);
    EXPECT_EQ(effective.color, 0xff123456u);
    EXPECT_EQ(effective.flags, TextStyle::Italic | TextStyle::Underline);
    EXPECT_EQ(linked->getTextStyle(false).color, 0xff000000u);

    RichText detached;
    WebTextSpan* alone = detached.run("link");
    alone->setHyperlink(link.get(), nullptr);
    // The look of links comes from the page, so a linked run outside any page keeps its own
    // colour.
    EXPECT_EQ(alone->getTextStyle(true).color, 0xff000000u) << "no page: the own style";
}
} // namespace

namespace
{
TEST(RichTextContent, LinkedTextTakesTheLookOfItsLinkStyleWhileTheStyleExists)
{
    auto root = kem::RefPtr<TestElement>::adopt(new TestElement(ElementType::Document));
    // The style and the page hang under one root, which is how a run on the page can find the
    // style by its Id.
    auto* style = new WebLinkStyle(root.get());
    style->drop();
    style->setId(0x31);
    style->setColor(WebLinkStyle::ES_NORMAL, 0xff102030);
    style->setFlags(WebLinkStyle::ES_NORMAL, 0);
    // The hover colour differs from the normal one, and the page's link colour from both, so the
    // colour found tells where it came from.
    style->setColor(WebLinkStyle::ES_HOVER, 0xff405060);
    auto* page = new TestPage(root.get());
    page->drop();
    page->LinkColor = 0xff123456;
    RichText text(page);
    WebTextSpan* linked = text.run("link", TextStyle::Bold);
    auto link = kem::RefPtr<WebHyperlinkData>::adopt(linkTo(u"https://example.org"));
    // The link knows its style only by this Id and holds no pointer to it, so the style can be
    // deleted while links still name it.
    link->setLinkStyleId(0x31);
    linked->setHyperlink(link.get(), nullptr);
    EXPECT_EQ(linked->getTextStyle(true).color, 0xff102030u) << "the normal state's colour";
    EXPECT_EQ(linked->getTextStyle(true).flags, TextStyle::Bold) << "the style's link is not underlined";
    EXPECT_EQ(text->getHyperlinkAt(2), hyperlinkOf(linked));

    // The link still carries the Id, but it no longer leads to a style, and the run falls back to
    // the page's colour and underline. The test's own reference was dropped above, so style is not
    // to be used after this.
    style->removeFromParent(nullptr);
    EXPECT_EQ(linked->getTextStyle(true).color, 0xff123456u) << "a deleted style: the page's link look";
    EXPECT_EQ(linked->getTextStyle(true).flags, TextStyle::Bold | TextStyle::Underline);
}
} // namespace

} // namespace richtextcontenttest
