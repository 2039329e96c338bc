// Where the keys go in the running program, driven with real key and mouse
// events: a value typed into a row of the Properties pane and left without
// Return by a shortcut, a click on the canvas, closing the window or Undo is
// kept and saved; after Undo the keyboard stays with the canvas, so that the
// arrows, Ctrl+C and Ctrl+V act at once; Tab in an edited text keeps the
// keyboard in the text, so that the next word appears on the canvas and in
// the saved file.

#include "StartedProgram.h"
#include "core/text/kemUtf.h"
#include "elements/menu/WebDocumentNodeMenuEntry.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"

#include <X11/keysym.h>

namespace keysandopenrowstest
{
namespace
{
using namespace startedtest;

// An opaque box that shows where the page lies on the screen.
constexpr kem::u32 markerColour = 0xffc83296;
const wxPoint markerAt(300, 20);
constexpr int markerWidth = 60;
constexpr int markerHeight = 20;
// The shape that is nudged, copied and pasted.
constexpr kem::u32 shapeColour = 0xff2060c0;
const wxPoint shapeAt(300, 120);
constexpr int shapeSize = 80;

class KeysAndOpenRows : public StartedProgram
{
protected:
    KeysAndOpenRows()
    {
        registerModelElementTypes();
        registerPageElementTypes();
    }
    ~KeysAndOpenRows() override { UndoManager::destroyInstance(); }

    // The page "index.html" with the marker and the shape, and, when made
    // by withText, one more element on it; saved at Path.
    void saveProject(const std::function<void(Diagram&)>& withText = {})
    {
        Diagram* page = nullptr;
        kem::RefPtr<WebDocument> project = newProjectWithPage(page);
        page->setName(u"index.html");
        addColouredBox(page, markerAt.x, markerAt.y, markerWidth, markerHeight, markerColour);
        addColouredBox(page, shapeAt.x, shapeAt.y, shapeSize, shapeSize, shapeColour);
        if (withText)
            withText(*page);
        Path = Home / "keys.qfdd";
        ASSERT_TRUE(project->saveAs(kem::core::utf8ToWide(Path.string().c_str()), 0));
        Rows.emplace(*page);
        TitleRow = gridRowOf(*page, "Title");
        KeywordsRow = gridRowOf(*page, "Keywords");
        UndoManager::destroyInstance();
    }

    // Started with the project, once its page shows: where the page's top
    // left corner is on the screen.
    void startWithProject()
    {
        start({Path.string()}, {"QF_NO_SPLASH_WAIT=1"});
        Main = waitForMainWindow();
        ASSERT_NE(Main, None) << readFile(ErrorLog);
        ASSERT_TRUE(waitForTitle("Quillfold - " + Path.string())) << title();
        const std::optional<wxRect> marker = waitForBox(Main, markerColour & 0xffffff, markerWidth, markerHeight);
        ASSERT_TRUE(marker) << "the page is not on the screen";
        Page = marker->GetTopLeft() - markerAt;
    }

    std::string title() const { return X.utf8Text(Main, "_NET_WM_NAME"); }
    bool waitForTitle(const std::string& wanted)
    {
        return waitFor([&] { return title() == wanted; }, stepTimeLimit);
    }
    bool waitUntilModified() { return waitForTitle("Quillfold - " + Path.string() + "*"); }

    // Where the shape shows on the canvas now (the Properties pane shows a
    // swatch of its colour); empty when it does not.
    wxRect shapeOnScreen() const
    {
        const wxImage shot = X.capture(Main);
        if (!shot.IsOk())
            return wxRect();
        return boundsOf(shot, shapeColour & 0xffffff, wxRect(Page.x, 0, shot.GetWidth() - Page.x, shot.GetHeight()));
    }
    bool waitForShapeAt(wxPoint left) const
    {
        return waitFor([&] { return shapeOnScreen().GetTopLeft() == left; }, stepTimeLimit);
    }

    // The rows of the page show in the Properties pane: found by its link
    // colours' swatches.
    void findPageRows()
    {
        ASSERT_TRUE(waitFor([&] { return Rows->findIn(X.capture(Main), Page.x - 20); }, stepTimeLimit))
            << "the Properties pane shows no link colour rows of the page";
    }

    // A click into the value of the grid row opens it; the text typed over
    // its whole value shows there, and is not committed.
    void typeIntoRow(int row, const std::string& text)
    {
        const int y = Rows->middleOfRow(row);
        const wxRect value(Rows->valueX - 4, y - Rows->rowHeight / 2 + 2, 120, Rows->rowHeight - 4);
        const auto valueShown = [&] { return X.capture(Main).GetSubImage(value); };
        const wxImage closed = valueShown();
        X.click(Main, Rows->valueX + 10, y);
        ASSERT_TRUE(waitFor([&] { return !sameImage(valueShown(), closed); }, stepTimeLimit))
            << "the row does not open for typing";
        const wxImage opened = valueShown();
        X.typeKeys({XK_Control_L}, XK_a);
        X.typeText(text);
        ASSERT_TRUE(waitFor([&] { return !sameImage(valueShown(), opened); }, stepTimeLimit))
            << "the typed text does not show";
    }

    // Ctrl+S, and the project as saved once the file is written anew.
    kem::RefPtr<WebDocument> saveAndRead()
    {
        const fs::file_time_type before = fs::last_write_time(Path);
        X.typeKeys({XK_Control_L}, XK_s);
        EXPECT_TRUE(waitFor([&] { return fs::last_write_time(Path) != before; }, stepTimeLimit)) << "nothing saved";
        EXPECT_TRUE(waitForTitle("Quillfold - " + Path.string())) << title();
        return loadSavedProject(Path);
    }

    static Diagram* firstPage(const kem::RefPtr<WebDocument>& project)
    {
        return project ? static_cast<Diagram*>(project->findFirstOfType(ElementType::Page, false)) : nullptr;
    }

    fs::path Path;
    Window Main = None;
    wxPoint Page;
    std::optional<SPageGridRows> Rows;
    int TitleRow = 0;
    int KeywordsRow = 0;
};

// The fixture over one table of cases.
template <typename Case> class KeysCase : public KeysAndOpenRows, public ::testing::WithParamInterface<Case>
{
};

// --- a row left open ---

// How the user leaves the row with the typed text, before Ctrl+S saves.
enum class ELeave
{
    Save,        // Ctrl+S at once
    CloseWindow, // the window's close box: the changes are asked about; Cancel
    ClickCanvas, // a click on the page's empty part
    UndoRedo,    // Ctrl+Z takes the typed text back as one step, Ctrl+Y again
};

struct SLeaveCase
{
    const char* name;
    bool keywords; // the Keywords row, else the Title row
    ELeave leave;
};

using OpenRowLeft = KeysCase<SLeaveCase>;

TEST_P(OpenRowLeft, KeepsTheTypedTextInTheSavedFile)
{
    const SLeaveCase& left = GetParam();
    saveProject();
    startWithProject();
    findPageRows();
    typeIntoRow(left.keywords ? KeywordsRow : TitleRow, "Rye1");

    switch (left.leave)
    {
    case ELeave::Save:
        break;
    case ELeave::CloseWindow:
        X.askToClose(Main);
        answer("Quillfold", [&](Window question) { EXPECT_TRUE(clickButton(question, 1, 2)); });
        ASSERT_TRUE(running());
        X.focus(Main);
        break;
    case ELeave::ClickCanvas:
        X.click(Main, Page.x + 60, Page.y + 300);
        ASSERT_TRUE(waitUntilModified()) << "the click took no text: " << title();
        break;
    case ELeave::UndoRedo:
        X.typeKeys({XK_Control_L}, XK_z);
        X.typeKeys({XK_Control_L}, XK_y);
        break;
    }
    const kem::RefPtr<WebDocument> saved = saveAndRead();
    const Diagram* page = firstPage(saved);
    ASSERT_NE(page, nullptr) << "the saved project does not load";
    EXPECT_EQ(kem::core::wideToUtf8(left.keywords ? page->getKeywords() : page->getTitle()).c_str(),
              std::string("Rye1"));
    keep(X.capture(Main), std::string("app-open-row-") + left.name + ".png",
         "Rye1 typed into a page row and left without Return is saved");
    closeAndExpectCleanEnd(Main);
}

INSTANTIATE_TEST_SUITE_P(Leaving, OpenRowLeft,
                         ::testing::Values(SLeaveCase{"TitleBySave", false, ELeave::Save},
                                           SLeaveCase{"KeywordsBySave", true, ELeave::Save},
                                           SLeaveCase{"TitleByClosing", false, ELeave::CloseWindow},
                                           SLeaveCase{"KeywordsByCanvasClick", true, ELeave::ClickCanvas},
                                           SLeaveCase{"TitleByUndoAndRedo", false, ELeave::UndoRedo}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the keyboard after Undo ---

// What is pressed once Undo has taken the shape's nudge back.
enum class EAfterUndo
{
    Nudge,        // Right moves the shape again
    CopyAndPaste, // Ctrl+C copies the shape; a click on it and Ctrl+V paste it
};

struct SAfterUndoCase
{
    const char* name;
    EAfterUndo after;
};

using KeyboardAfterUndo = KeysCase<SAfterUndoCase>;

TEST_P(KeyboardAfterUndo, StaysWithTheCanvas)
{
    const EAfterUndo after = GetParam().after;
    saveProject();
    startWithProject();
    const wxPoint shape = Page + shapeAt;
    ASSERT_TRUE(waitForShapeAt(shape)) << "the shape is not on the canvas";
    X.click(Main, shape.x + shapeSize / 2, shape.y + shapeSize / 2);
    findPageRows();
    X.typeKeys({}, XK_Right);
    ASSERT_TRUE(waitForShapeAt(shape + wxPoint(1, 0))) << "Right does not nudge the selected shape";
    ASSERT_TRUE(waitUntilModified()) << title();
    X.typeKeys({XK_Control_L}, XK_z);
    ASSERT_TRUE(waitForShapeAt(shape)) << "Ctrl+Z does not take the nudge back";
    ASSERT_TRUE(waitForTitle("Quillfold - " + Path.string())) << title();

    switch (after)
    {
    case EAfterUndo::Nudge:
        X.typeKeys({}, XK_Right);
        EXPECT_TRUE(waitForShapeAt(shape + wxPoint(1, 0))) << "Right after Ctrl+Z does not nudge";
        break;
    case EAfterUndo::CopyAndPaste:
        X.typeKeys({XK_Control_L}, XK_c);
        // The click gives the canvas the keyboard whatever had it; the
        // paste then shows what the copy took.
        X.click(Main, shape.x + shapeSize / 2, shape.y + shapeSize / 2);
        X.typeKeys({XK_Control_L}, XK_v);
        break;
    }
    EXPECT_TRUE(waitUntilModified()) << "the keys after Ctrl+Z changed nothing: " << title();
    if (after != EAfterUndo::Nudge)
    {
        const kem::RefPtr<WebDocument> saved = saveAndRead();
        WebElementList boxes;
        if (saved)
            saved->collectAllOfType(ElementType::ResponsiveContainer, boxes, false);
        // The marker, the shape and its pasted copy.
        EXPECT_EQ(boxes.size(), 3u);
    }
    keep(X.capture(Main), std::string("app-keys-after-undo-") + GetParam().name + ".png",
         "after Ctrl+Z the keys act on the canvas at once");
    if (after == EAfterUndo::Nudge)
        closeGivingUpChangesAndExpectCleanEnd(Main);
    else
        closeAndExpectCleanEnd(Main);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardAfterUndo,
                         ::testing::Values(SAfterUndoCase{"Nudge", EAfterUndo::Nudge},
                                           SAfterUndoCase{"CopyAndPaste", EAfterUndo::CopyAndPaste}),
                         [](const auto& info) { return std::string(info.param.name); });
// --- Tab in an edited text ---

// A plain text and a navigation menu, each on a background of its own colour.
constexpr kem::u32 textColour = 0xffffe080;
const wxPoint textAt(40, 200);
constexpr kem::u32 menuColour = 0xff80e0ff;
const wxPoint menuAt(40, 320);

enum class EEdited
{
    Text,      // a plain text, clicked twice: its caret at the end of "Apple"
    MenuEntry, // a menu's placeholder, clicked: a new entry, "Home" typed
};

struct STabCase
{
    const char* name;
    EEdited edited;
};

using TabInEditedText = KeysCase<STabCase>;

TEST_P(TabInEditedText, KeepsTheNextWordInTheText)
{
    const EEdited edited = GetParam().edited;
    saveProject(
        [](Diagram& page)
        {
            auto* text = static_cast<WebDocumentTextNode*>(createElementByType(ElementType::TextNode, &page, nullptr));
            text->drop();
            text->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
            text->setPosition(textAt.x, textAt.y, nullptr);
            text->setSize(200, 60, nullptr);
            text->setBackgroundColor(textColour, nullptr);
            text->setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
            text->insertText(u"Apple", 0, nullptr);
            auto* menu = static_cast<WebDocumentNode*>(createElementByType(ElementType::Menu, &page, nullptr));
            menu->drop();
            menu->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
            menu->setPosition(menuAt.x, menuAt.y, nullptr);
        });
    startWithProject();
    const auto shotOf = [&](wxPoint at) { return X.capture(Main).GetSubImage(wxRect(Page + at, wxSize(300, 60))); };
    const wxPoint at = edited == EEdited::Text ? textAt : menuAt;
    wxImage before = shotOf(at);
    const auto waitForChange = [&]
    {
        const bool changed = waitForSettledChange([&] { return shotOf(at); }, before);
        before = shotOf(at);
        return changed;
    };
    if (edited == EEdited::Text)
    {
        const wxRect text = boundsOf(X.capture(Main), textColour & 0xffffff);
        ASSERT_FALSE(text.IsEmpty()) << "the text is not on the canvas";
        // The first click selects the text, the second puts the caret after
        // "Apple", at the line's right.
        X.click(Main, text.GetRight() - 10, text.y + 8);
        ASSERT_TRUE(waitForChange()) << "the text is not selected";
        X.click(Main, text.GetRight() - 10, text.y + 8);
        X.typeKeys({}, XK_End);
    }
    else
    {
        // A click selects the menu; another on its placeholder's first
        // letters makes an entry whose text is selected, and typing
        // replaces it.
        X.click(Main, Page.x + menuAt.x + 30, Page.y + menuAt.y + 19);
        ASSERT_TRUE(waitForChange()) << "the menu is not selected";
        X.click(Main, Page.x + menuAt.x + 30, Page.y + menuAt.y + 19);
        ASSERT_TRUE(waitForChange()) << "no entry made in the menu";
        X.typeText("Home");
        ASSERT_TRUE(waitForChange()) << "the entry's name does not show";
    }
    X.typeKeys({}, XK_Tab);
    X.typeText("Quokka");
    EXPECT_TRUE(waitForChange()) << "the word typed after Tab does not show";
    keep(X.capture(Main), std::string("app-tab-in-") + GetParam().name + ".png",
         "Quokka typed after Tab appears in the edited text");
    X.typeKeys({}, XK_Escape);

    const kem::RefPtr<WebDocument> saved = saveAndRead();
    ASSERT_TRUE(saved) << "the saved project does not load";
    std::string texts;
    WebElementList found;
    saved->collectAllOfType(edited == EEdited::Text ? ElementType::TextNode : ElementType::MenuEntry, found, false);
    for (WebHierarchicalElement* element : found)
        texts +=
            std::string(kem::core::wideToUtf8(static_cast<WebDocumentTextNode*>(element)->getText()).c_str()) + "|";
    EXPECT_NE(texts.find(edited == EEdited::Text ? "AppleQuokka" : "HomeQuokka"), std::string::npos) << texts;
    closeAndExpectCleanEnd(Main);
}

INSTANTIATE_TEST_SUITE_P(Edited, TabInEditedText,
                         ::testing::Values(STabCase{"Text", EEdited::Text}, STabCase{"MenuEntry", EEdited::MenuEntry}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
} // namespace keysandopenrowstest
