// Editing scripts: keys, typing and list commands as the page editor sends
// them, each followed by a layout as the editor does, then the expected runs,
// caret and selection, and finally undo all the way back to the start.

#include "model/RichTextTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace richtexteditingscripttest
{
using kem::s32;
using kem::render::TextStyle;
using Key = WebDocumentTextNode::EEditKey;

namespace
{
// One action of a script, made by the helpers below and carried out by run(). The helpers fill it
// by position, so the order of the fields must match their braces: kind, text, a, b, ctrl, shift.
struct SStep
{
    enum EKind
    {
        // Sends each character of text through typeCharacter, with ctrl passed along for every one
        // of them.
        Type,
        // Sends the key code in a through handleEditKey, a different path from typed characters.
        Press,
        ToggleList,
        Indent,
        Select,
        Caret,
    };
    EKind kind;
    std::string text;
    // What a holds depends on kind: a key code for Press, the start for Select, the position for
    // Caret, and a 0 or 1 flag for ToggleList and Indent.
    s32 a = 0;
    // Read for Select alone, as the other end of the selection.
    s32 b = 0;
    bool ctrl = false;
    bool shift = false;
};

SStep type(const std::string& text)
{
    return {SStep::Type, text};
}
SStep press(s32 key, bool ctrl = false, bool shift = false)
{
    return {SStep::Press, "", key, 0, ctrl, shift};
}
// A Ctrl shortcut arrives as a typed control character with ctrl set, not as an edit key. The
// value is narrowed to one char, so it has to fit in one.
SStep ctrlChar(char16_t c)
{
    return {SStep::Type, std::string(1, static_cast<char>(c)), 0, 0, true};
}
SStep toggleList(bool unordered)
{
    return {SStep::ToggleList, "", unordered ? 1 : 0};
}
SStep indent(bool increase)
{
    return {SStep::Indent, "", increase ? 1 : 0};
}
SStep select(s32 from, s32 to)
{
    return {SStep::Select, "", from, to};
}
SStep caret(s32 index)
{
    return {SStep::Caret, "", index};
}

struct SScript
{
    const char* name;
    // Width the text is laid out in, which decides where lines wrap. At 32, "ab cd" breaks after
    // the space, so the second line starts at 3: Home from 4 gives 3, Up from 4 keeps offset 1 and
    // gives 1, and End from 1 gives 2, before the space.
    s32 width;
    // Fills the still empty element before the first layout.
    std::function<void(RichText&)> start;
    std::vector<SStep> steps;
    // Expected runs, parted by "|". In "u1#0:B:cd¶", u is an unordered list (o an ordered one), 1
    // the indent level, #0 the item's index counted from zero, and B bold. ¶ ends a list item and
    // ⏎ is a line feed outside lists.
    const char* runs;
    // Counted in UTF-16 units over the whole text, with ¶ and ⏎ as one each and a surrogate pair
    // as two. In "a😀b" the b therefore starts at 3, and Backspace there leaves the caret at 1.
    s32 caret;
    // The ordered selection; -1, -1 for none.
    s32 selectionStart;
    s32 selectionEnd;
};

void run(const SStep& step, RichText& text)
{
    // As the editor does.
    UndoManager* undo = UndoManager::get(true);
    switch (step.kind)
    {
    case SStep::Type:
    {
        const kem::core::stringw typed = wide(step.text);
        for (kem::u32 i = 0; i < typed.size(); ++i)
        {
            text->typeCharacter(typed[i], step.ctrl, undo);
            // Characters of one step lie 100 apart on the test clock, while the advance after the
            // switch puts a further 2000 between steps.
            ScopedTestClocks::advance(100);
        }
        break;
    }
    case SStep::Press:
        text->handleEditKey(step.a, step.ctrl, step.shift, undo);
        break;
    case SStep::ToggleList:
        text->toggleBulletList(step.a != 0, undo);
        break;
    case SStep::Indent:
        text->changeListIndent(step.a != 0, undo);
        break;
    case SStep::Select:
        // Setting the selection leaves the caret alone: the Ctrl+B script selects 1 to 3 and still
        // expects the caret at 0.
        text->setSelection(step.a, step.b);
        break;
    case SStep::Caret:
        text->setCaretPosition(step.a);
        text->updateCaretRect();
        break;
    }
    ScopedTestClocks::advance(2000);
}

TEST(RichTextEditingScripts, StepsGiveRunsCaretAndSelectionAndUndoBackToTheStart)
{
    // The returned function keeps the pointer, not a copy of the text, so pass a literal or
    // something that outlives the scripts.
    const auto plain = [](const char* text) { return [text](RichText& t) { t.run(text); }; };
    const std::vector<SScript> scripts = {
        {"Ctrl+Left from the end of hello world",
         200,
         plain("hello world"),
         {caret(11), press(Key::EK_LEFT, true)},
         "hello world",
         5,
         -1,
         -1},
        {"Ctrl+Right from the start",
         200,
         plain("hello world"),
         {caret(0), press(Key::EK_RIGHT, true)},
         "hello world",
         6,
         -1,
         -1},
        {"typing into an empty element", 200, [](RichText&) {}, {type("hi"), type(" you")}, "hi you", 6, -1, -1},
        {"Backspace at the start of the first list item leaves the list",
         200,
         [](RichText& t)
         {
             // The second argument tells items apart; runs given the same number form one item.
             // Once "one" leaves the list its ¶ becomes ⏎, and "two" moves up to index 0.
             RichText::listItem(t.run("one¶"), 1);
             RichText::listItem(t.run("two¶"), 2);
         },
         {caret(0), press(Key::EK_BACKSPACE)},
         "one⏎|u1#0:two¶",
         0,
         -1,
         -1},
        {"toggle a list over three paragraphs and back",
         200,
         plain("a⏎b⏎c"),
         {select(0, 5), toggleList(true), toggleList(true)},
         "a⏎b⏎c",
         0,
         0,
         5},
        {"toggle a list over three paragraphs",
         200,
         plain("a⏎b⏎c"),
         {select(0, 5), toggleList(false)},
         "o1#0:a¶|o1#1:b¶|o1#2:c¶",
         0,
         0,
         5},
        {"toggling the list off from the first run of an item of two runs",
         200,
         [](RichText& t)
         {
             // Two runs share item 1 and the caret is in the first. The toggle has to reach "llo¶"
             // as well, since that run holds the item's mark.
             RichText::listItem(t.run("He", TextStyle::Bold), 1);
             RichText::listItem(t.run("llo¶"), 1);
             t.run("Next");
         },
         {caret(1), toggleList(true)},
         "B:He|llo⏎Next",
         1,
         -1,
         -1},
        {"toggling the list off from the middle run of an item of three runs",
         200,
         [](RichText& t)
         {
             // Position 1 is the border of "a" and "b". The runs on both sides must leave the list
             // together, while "d" stays in it and is renumbered from 0.
             RichText::listItem(t.run("a"), 1);
             RichText::listItem(t.run("b", TextStyle::Bold), 1);
             RichText::listItem(t.run("c¶"), 1);
             RichText::listItem(t.run("d¶"), 2);
         },
         {caret(1), toggleList(true)},
         "a|B:b|c⏎|u1#0:d¶",
         1,
         -1,
         -1},
        {"Enter in the middle of a list item splits it",
         200,
         [](RichText& t) { RichText::listItem(t.run("abcd¶"), 1); },
         {caret(2), press(Key::EK_ENTER)},
         "u1#0:ab¶|u1#1:cd¶",
         3,
         -1,
         -1},
        {"Enter at the end of the last list item adds an item",
         200,
         [](RichText& t) { RichText::listItem(t.run("abc¶"), 1); },
         {caret(3), press(Key::EK_ENTER)},
         "u1#0:abc¶|u1#1:¶",
         4,
         -1,
         -1},
        {"Enter after the last list item's mark adds an item",
         200,
         [](RichText& t) { RichText::listItem(t.run("abc¶"), 1); },
         {caret(4), press(Key::EK_ENTER)},
         "u1#0:abc¶|u1#1:¶",
         4,
         -1,
         -1},
        {"Enter in an empty list item ends the list",
         200,
         [](RichText& t)
         {
             // "one¶" takes positions 0 to 3, so caret 4 is in the empty item, before its mark.
             // Enter turns that mark into a line feed instead of adding one, and the caret stays
             // at 4.
             RichText::listItem(t.run("one¶"), 1);
             RichText::listItem(t.run("¶"), 2);
         },
         {caret(4), press(Key::EK_ENTER)},
         "u1#0:one¶|⏎",
         4,
         -1,
         -1},
        {"Enter after an empty last item's mark ends the list",
         200,
         [](RichText& t)
         {
             // Same text, but caret 5 is behind the last mark. The outcome must be the same, with
             // the caret brought back to 4.
             RichText::listItem(t.run("one¶"), 1);
             RichText::listItem(t.run("¶"), 2);
         },
         {caret(5), press(Key::EK_ENTER)},
         "u1#0:one¶|⏎",
         4,
         -1,
         -1},
        {"typing over a selection inside a list run keeps the list",
         200,
         [](RichText& t) { RichText::listItem(t.run("abcd¶"), 1); },
         {select(1, 3), type("X")},
         "u1#0:aXd¶",
         2,
         -1,
         -1},
        {"Delete at the end of a list item joins the next paragraph",
         200,
         [](RichText& t)
         {
             // Deleting the mark at 2 leaves a space in its place, and the bold run becomes part
             // of item 0 and takes over the closing ¶.
             RichText::listItem(t.run("ab¶"), 1);
             t.run("cd", TextStyle::Bold);
         },
         {caret(2), press(Key::EK_DELETE)},
         "u1#0:ab |u1#0:B:cd¶",
         2,
         -1,
         -1},
        {"typing at the end of a list item with a free element before the next paragraph",
         200,
         [](RichText& t)
         {
             RichText::listItem(t.run("ab¶"), 1);
             // This node adds nothing to the expected runs. Position 3 is behind the item's mark,
             // so the X must go past the node into the bold run and not into the list.
             addNode(t.node.get());
             t.run("cd", TextStyle::Bold);
         },
         {caret(3), type("X")},
         "u1#0:ab¶|B:Xcd",
         4,
         -1,
         -1},
        {"indenting a list item twice and back once",
         200,
         [](RichText& t) { RichText::listItem(t.run("ab¶"), 1); },
         {caret(1), indent(true), indent(true), indent(false)},
         "u2#0:ab¶",
         1,
         -1,
         -1},
        {"indenting plain text makes a list", 200, plain("ab"), {caret(1), indent(false)}, "u1#0:ab¶", 1, -1, -1},
        {"Backspace and arrows step over a surrogate pair",
         200,
         plain("a😀b"),
         {caret(3), press(Key::EK_BACKSPACE), press(Key::EK_RIGHT)},
         "ab",
         2,
         -1,
         -1},
        {"typing over a selection from inside a surrogate pair replaces the whole character",
         200,
         plain("a😀b"),
         {select(2, 3), type("X")},
         "aXb",
         2,
         -1,
         -1},
        {"Shift+Right selects",
         200,
         plain("hello"),
         {caret(0), press(Key::EK_RIGHT, false, true), press(Key::EK_RIGHT, false, true)},
         "hello",
         2,
         0,
         2},
        {"Ctrl+B on a selection, twice",
         200,
         plain("abcd"),
         {select(1, 3), ctrlChar(WebDocumentTextNode::CtrlBold), select(1, 3), ctrlChar(WebDocumentTextNode::CtrlBold)},
         "abcd",
         0,
         1,
         3},
        {"Home and End on a wrapped line", 32, plain("ab cd"), {caret(1), press(Key::EK_END)}, "ab cd", 2, -1, -1},
        {"Home on the second line", 32, plain("ab cd"), {caret(4), press(Key::EK_HOME)}, "ab cd", 3, -1, -1},
        {"Up keeps the offset in the line", 32, plain("ab cd"), {caret(4), press(Key::EK_UP)}, "ab cd", 1, -1, -1},
        {"End on the last line reaches the end",
         32,
         plain("ab cd"),
         {caret(3), press(Key::EK_END)},
         "ab cd",
         5,
         -1,
         -1},
        {"Enter types a line feed outside lists", 200, plain("ab"), {caret(1), press(Key::EK_ENTER)}, "a⏎b", 2, -1, -1},
    };
    for (const SScript& script : scripts)
    {
        SCOPED_TRACE(script.name);
        // Clocks, renderer and text are made anew for each script, so no script sees the time or
        // content of another.
        ScopedTestClocks clocks;
        kem::test::RecordingRenderer renderer;
        RichText text;
        text->setSizeWithUndo(script.width, 200, nullptr);
        script.start(text);
        layOutText(renderer, *text);
        // Taken after the first layout, so whatever that layout does to the runs counts as part of
        // the start.
        const std::string start = text.runs();
        for (const SStep& step : script.steps)
        {
            run(step, text);
            layOutText(renderer, *text);
        }
        // EXPECT rather than ASSERT, so a mismatch here still lets the undo part and the remaining
        // scripts run.
        EXPECT_EQ(text.runs(), script.runs);
        EXPECT_EQ(text->getCaretPosition(), script.caret);
        // A negative start stands for no selection; selectionEnd is then not looked at.
        if (script.selectionStart < 0)
        {
            EXPECT_FALSE(text->hasSelection());
        }
        else
        {
            // The element may hold the two ends in either order, so they are sorted before
            // comparing.
            EXPECT_EQ(std::min(text->getSelectionStart(), text->getSelectionEnd()), script.selectionStart);
            EXPECT_EQ(std::max(text->getSelectionStart(), text->getSelectionEnd()), script.selectionEnd);
        }

        UndoManager* undo = UndoManager::get(true);
        // Undoes until nothing is left, however many undo entries the steps made, with a layout
        // after each as in the forward direction. Only the runs are compared afterwards, not the
        // caret or selection.
        while (undo->canUndo())
        {
            undo->undo();
            layOutText(renderer, *text);
        }
        EXPECT_EQ(text.runs(), start) << "undone to the start";
    }
}
} // namespace

} // namespace richtexteditingscripttest
