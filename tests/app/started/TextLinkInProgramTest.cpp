// Text links and the text toolbar's floating windows in the running program
// under a window manager: a word selected in a text box on the canvas is
// linked to the site's other page through the hyperlink dialog and its page
// picker, Ctrl+Z and Ctrl+Y take the link away and bring it back, the saved
// project is opened again and published, and in Chromium the word leads to
// the other page. The colour button's popup opens below the button, and the
// two shadow panes both stay in reach. Screenshots of each stage go to the
// test results (and, with QF_SHOTS_DIR set, there too, captioned).

#include "StartedProgram.h"
#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "support/HeadlessChromium.h"

#include <X11/keysym.h>

#include <cstdlib>

namespace textlinkinprogramtest
{
namespace
{
using namespace startedtest;

constexpr kem::u32 markerColour = 0xffc83296;
const wxPoint markerAt(20, 10);
// The text box on the first page; its first word is the one linked.
const wxPoint textAt(40, 80);
constexpr char16_t words[] = u"Products and more";
constexpr int linkedLength = 8;
// Only the text has this colour: the colour button shows it while the text
// is selected.
constexpr kem::u32 textColour = 0xff1a6b3c;

class TextLinkInProgram : public StartedProgram
{
protected:
    static WebDocumentTextNode* addText(WebHierarchicalElement* page, wxPoint at, const char16_t* text)
    {
        auto* node = static_cast<WebDocumentTextNode*>(createElementByType(ElementType::TextNode, page, nullptr));
        node->drop();
        node->setPosition(at.x, at.y, nullptr);
        node->setSizeWithUndo(400, -1, nullptr);
        node->insertText(text, 0, nullptr);
        STextAttributeChange font;
        font.fontFamily = u"DejaVu Sans";
        font.changeFontFamily = true;
        font.fontSize = 20;
        font.changeFontSize = true;
        font.color = textColour;
        font.changeColor = true;
        node->changeTextAttributes(nullptr, true, font);
        return node;
    }

    // index.html with the marker and the text; second.html with a text of
    // its own.
    std::string saveProject()
    {
        registerModelElementTypes();
        registerPageElementTypes();
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        WebHierarchicalElement* first = project->addPage(nullptr, nullptr, false);
        first->setName(u"index.html");
        addColouredBox(first, markerAt.x, markerAt.y, 60, 20, markerColour);
        addText(first, textAt, words);
        WebHierarchicalElement* second = project->addPage(nullptr, nullptr, false);
        second->setName(u"second.html");
        addText(second, textAt, u"The second page");
        const std::string path = (Home / "links.qfdd").string();
        EXPECT_TRUE(project->saveAs(kem::core::utf8ToWide(path.c_str()), 0));
        UndoManager::destroyInstance();
        return path;
    }

    // The link on the first word as the saved project holds it: "none",
    // "page " and the linked page's name, or "url " and the address.
    static std::string linkSavedIn(const std::string& path)
    {
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        if (project->loadFromFile(kem::core::utf8ToWide(path.c_str())) != ProjectFile::ELR_LOADED)
            return "(not loaded)";
        WebElementList texts;
        project->collectAllOfType(ElementType::TextNode, texts, false);
        for (WebHierarchicalElement* element : texts)
        {
            auto* text = static_cast<WebDocumentTextNode*>(element);
            if (text->getText() != kem::core::stringw(words))
                continue;
            const WebHyperlinkData* link = text->getHyperlinkAt(2);
            if (!link)
                return "none";
            if (link->getHyperlinkType() != WebHyperlinkData::EHT_PAGE)
                return std::string("url ") + kem::core::wideToUtf8(link->getURL()).c_str();
            const WebHierarchicalElement* page = project->findById(link->getLinkedPage(), true);
            return std::string("page ") + (page ? kem::core::wideToUtf8(page->getName()).c_str() : "(gone)");
        }
        return "(no text)";
    }

    // Ctrl+S, then whether the saved link becomes expected.
    bool savedWith(const std::string& path, const std::string& expected)
    {
        X.typeKeys({XK_Control_L}, XK_s);
        return waitFor([&] { return linkSavedIn(path) == expected; }, stepTimeLimit);
    }

    // Starts the program with the project under the window manager; false
    // when the page does not come on the screen.
    bool startWithProject(const std::string& path)
    {
        if (!startWindowManager())
        {
            ADD_FAILURE() << Manager->output();
            return false;
        }
        const std::optional<wxRect> marker = startShowingBox(path, Main, markerColour & 0xffffff, 60, 20);
        if (!marker)
            return false;
        Page = marker->GetTopLeft() - markerAt;
        return true;
    }

    // The text's first line on the canvas, with room around it.
    wxImage textArea() const
    {
        const wxImage shot = X.capture(Main);
        const wxRect area(Page + textAt - wxPoint(4, 4), wxSize(420, 40));
        return shot.IsOk() ? shot.GetSubImage(area.Intersect(wxRect(shot.GetSize()))) : wxImage();
    }

    // Does what act does and waits until the text's line shows a change.
    bool andTextChanges(const std::function<void()>& act)
    {
        const wxImage before = textArea();
        act();
        return waitFor([&] { return !sameImage(textArea(), before); }, stepTimeLimit);
    }

    // Whether the canvas draws the first word as a link: the rest of the
    // line shows the text's own colour, the word none of it.
    bool wordDrawnAsLink() const
    {
        const wxImage shot = X.capture(Main);
        const wxRect word(Page + textAt, wxSize(100, 30));
        const wxRect rest(Page + textAt + wxPoint(120, 0), wxSize(150, 30));
        return shot.IsOk() && !boundsOf(shot, textColour & 0xffffff, rest).IsEmpty() &&
               boundsOf(shot, textColour & 0xffffff, word).IsEmpty();
    }

    // The text clicked into for editing, its first word selected with
    // Home and Shift+Right.
    void selectFirstWord()
    {
        X.focus(Main);
        const wxPoint inText = Page + textAt + wxPoint(30, 12);
        ASSERT_TRUE(andTextChanges([&] { X.click(Main, inText.x, inText.y); })) << "the text is not selected";
        X.click(Main, inText.x, inText.y);
        ASSERT_TRUE(andTextChanges(
            [&]
            {
                press(XK_Home);
                for (int i = 0; i < linkedLength; ++i)
                    X.typeKeys({XK_Shift_L}, XK_Right);
            }))
            << "no selection in the text";
    }

    Window Main = None;
    wxPoint Page;
};
} // namespace

TEST_F(TextLinkInProgram, WordLinkedToTheOtherPageUndoneRedoneSavedAndFollowedInChromium)
{
    const std::string path = saveProject();
    ASSERT_TRUE(startWithProject(path)) << readFile(ErrorLog);
    selectFirstWord();
    keep(X.capture(Main), "link-1-word-selected.png", "\"Products\" selected with Home and Shift+Right in the text");

    // The context menu of the selected word: its hyperlink entry lies seven
    // up from the bottom (outlines, HTML code, box shadow, text shadow, line
    // height, special symbol, hyperlink).
    const wxPoint onWord = Page + textAt + wxPoint(30, 12);
    ASSERT_TRUE(clickOpeningMenu(Main, onWord.x, onWord.y, 3)) << "no context menu";
    keep(screen(), "link-2-context-menu.png", "the context menu of the selected word");
    press(XK_Up, 7);
    keep(screen(), "link-2b-context-menu-entry.png", "the hyperlink entry chosen");
    press(XK_Return);
    const Window dialog = waitForDialog("Create new Hyperlink");
    ASSERT_NE(dialog, None) << "no hyperlink dialog";
    keep(settled(dialog), "link-3-dialog.png", "the hyperlink dialog, the kind list focused");
    // The kind list has the keyboard: one down is "Page in this project",
    // which opens the page picker at once.
    press(XK_Down);
    const Window picker = waitForDialog("Select website");
    ASSERT_NE(picker, None) << "no page picker";
    press(XK_Down, 3);
    keep(settled(picker), "link-4-picker.png", "the page picker, second.html chosen with the arrow keys");
    // Its buttons are Cancel, then OK.
    ASSERT_TRUE(clickButton(picker, 1, 2));
    ASSERT_TRUE(waitUntilDialogGone("Select website"));
    keep(settled(dialog), "link-5-dialog-filled.png", "the hyperlink dialog showing the chosen page");
    // Its buttons too are Cancel, then OK.
    ASSERT_TRUE(clickButton(dialog, 1, 2));
    ASSERT_TRUE(waitUntilDialogGone("Create new Hyperlink"));
    EXPECT_TRUE(waitFor([&] { return wordDrawnAsLink(); }, stepTimeLimit)) << "the word is not drawn as a link";
    keep(X.capture(Main), "link-6-linked.png", "OK: \"Products\" is a link, drawn in the link colour");

    X.focus(Main);
    EXPECT_TRUE(savedWith(path, "page second.html")) << linkSavedIn(path);
    X.typeKeys({XK_Control_L}, XK_z);
    EXPECT_TRUE(savedWith(path, "none")) << "Ctrl+Z: " << linkSavedIn(path);
    EXPECT_TRUE(waitFor([&] { return !wordDrawnAsLink(); }, stepTimeLimit)) << "Ctrl+Z leaves the link drawn";
    keep(X.capture(Main), "link-7-undone.png", "Ctrl+Z: the link is gone");
    X.typeKeys({XK_Control_L}, XK_y);
    EXPECT_TRUE(savedWith(path, "page second.html")) << "Ctrl+Y: " << linkSavedIn(path);
    EXPECT_TRUE(waitFor([&] { return wordDrawnAsLink(); }, stepTimeLimit)) << "Ctrl+Y does not draw the link";
    keep(X.capture(Main), "link-8-redone.png", "Ctrl+Y: the link is back");

    // Opened again: a new empty site first, then Ctrl+O and the saved
    // project's path typed into the file dialog.
    const auto title = [&] { return X.utf8Text(Main, "_NET_WM_NAME"); };
    X.focus(Main);
    X.typeKeys({XK_Control_L}, XK_n);
    // It asks first, whether or not anything is unsaved.
    answerOk();
    const Window newSite = waitForDialog("New Website");
    ASSERT_NE(newSite, None) << "Ctrl+N shows no new-site dialog";
    // "Empty Page" is chosen already; OK is the right-hand button.
    ASSERT_TRUE(clickButton(newSite, 1, 2));
    ASSERT_TRUE(waitFor([&] { return title() == "Quillfold - Unsaved Website"; }, stepTimeLimit)) << title();
    X.focus(Main);
    X.typeKeys({XK_Control_L}, XK_o);
    const Window chooser = waitForDialog("Please choose a file to load");
    ASSERT_NE(chooser, None) << "Ctrl+O shows no file dialog";
    const wxImage untyped = X.capture(chooser);
    X.typeText(path);
    ASSERT_TRUE(waitUntilSettledAfterTyping(chooser, untyped).IsOk()) << "the typed path does not show";
    press(XK_Return);
    ASSERT_TRUE(waitFor([&] { return title() == "Quillfold - " + path; }, stepTimeLimit)) << title();
    ASSERT_TRUE(waitFor([&] { return wordDrawnAsLink(); }, stepTimeLimit)) << "the reopened page shows no link";
    keep(X.capture(Main), "link-9-reopened.png", "the saved project opened again: \"Products\" is still a link");

    // Published; the word is a link to the other page's file.
    const fs::path site = Home / "site";
    fs::create_directories(site);
    publishToFolder(Main, site.string(), false);
    const std::string index = readFile(site / "index.html");
    const std::size_t word = index.find(">Products</a>");
    ASSERT_NE(word, std::string::npos) << index;
    const std::size_t anchor = index.rfind("<a ", word);
    ASSERT_NE(anchor, std::string::npos);
    EXPECT_NE(index.substr(anchor, word - anchor).find("href=\"second.html\""), std::string::npos)
        << index.substr(anchor, word - anchor + 13);
    ASSERT_TRUE(fs::exists(site / "second.html"));
    // The chosen folder is kept with the project, a change left unsaved.
    closeGivingUpChangesAndExpectCleanEnd(Main);

    // Chromium shows the page, then follows the word's link: the other
    // page's file is where it lands.
    const std::string errors = (Home / "chromium-errors.txt").string();
    const std::string picture = (Results / "link-10-chromium.png").string();
    ASSERT_TRUE(chromiumtest::screenshot(Home.string(), (site / "index.html").string(), picture, errors, 800, 600))
        << readFile(errors);
    keepResult("link-10-chromium.png", "the published page in Chromium: \"Products\" a link to second.html");
    std::ofstream(site / "follow.html") << readFile(site / "index.html")
                                        << "<script>window.addEventListener('load', () => "
                                           "[...document.querySelectorAll('a')].find((a) => a.textContent == "
                                           "'Products').click());</script>\n";
    std::ofstream(site / "second.html", std::ios::app)
        << "<script>window.addEventListener('load', () => document.body.insertAdjacentHTML('beforeend', "
           "'<pre id=\"where\">' + location.href + '</pre>'));</script>\n";
    const chromiumtest::SDomDump followed =
        chromiumtest::dumpDom(Home.string(), (site / "follow.html").string(), errors, 800, 600);
    ASSERT_TRUE(followed.exitedCleanly()) << readFile(errors);
    EXPECT_NE(followed.dom.find("<pre id=\"where\">file://" + (site / "second.html").string() + "</pre>"),
              std::string::npos)
        << followed.dom;
}

// The colour button's popup opens right below the button, centred under
// it, and moves half its width aside where it would hide the middle of the
// selected text: either way it lies under the button. As the X server places
// it.
TEST_F(TextLinkInProgram, ColourPopupOpensBelowTheButtonAsPlacedForIt)
{
    ASSERT_TRUE(startWithProject(saveProject())) << readFile(ErrorLog);
    selectFirstWord();
    // The button's swatch shows the text's colour, inside a one-pixel
    // border two pixels in from the button's edges.
    wxRect swatch;
    ASSERT_TRUE(waitFor(
        [&]
        {
            swatch = boundsOf(X.capture(Main), textColour & 0xffffff, wxRect(0, 0, 2000, Page.y - 4));
            return !swatch.IsEmpty();
        },
        stepTimeLimit))
        << "the colour button does not show the text's colour";
    const auto mainRect = X.screenRect(Main);
    ASSERT_TRUE(mainRect);
    const wxPoint origin(mainRect->first.first, mainRect->first.second);
    const wxRect button(origin + swatch.GetTopLeft() - wxPoint(3, 3), wxSize(swatch.width + 6, swatch.height + 6));

    const auto before = X.shownWindows(Child);
    X.click(Main, swatch.x + swatch.width / 2, swatch.y + swatch.height / 2);
    Window popup = None;
    ASSERT_TRUE(waitFor(
        [&]
        {
            for (const auto& [window, type] : X.shownWindows(Child))
                if (std::none_of(before.begin(), before.end(), [&](const auto& old) { return old.first == window; }))
                    popup = window;
            return popup != None && looksPainted(X.capture(popup));
        },
        stepTimeLimit))
        << "no colour popup";
    const auto placed = X.screenRect(popup);
    ASSERT_TRUE(placed);
    // The screen shows it, and it stays until it is closed.
    const wxRect onScreen(placed->first.first, placed->first.second, placed->second.first, placed->second.second);
    wxImage shot;
    EXPECT_TRUE(waitFor(
        [&]
        {
            shot = screen();
            return sameImage(shot.GetSubImage(onScreen), X.capture(popup));
        },
        stepTimeLimit))
        << "the screen does not show the popup";
    keep(shot, "colour-popup.png", "the colour button clicked: its popup opens below it, clear of the selected text");
    // The swatch gives the button's left edge, not its width (the colour's
    // digits beside it), and the button is narrower than the popup: centred
    // or moved half its width aside, the popup starts no further right than
    // half its width past that edge and reaches past it.
    EXPECT_LE(placed->first.first, button.x + placed->second.first / 2) << "button at " << button.x << "," << button.y;
    EXPECT_GT(placed->first.first + placed->second.first, button.x) << "button at " << button.x << "," << button.y;
    EXPECT_EQ(placed->first.second, button.GetBottom() + 1) << "button at " << button.x << "," << button.y;
    EXPECT_EQ(X.shownWindows(Child).size(), before.size() + 1) << "the popup closed by itself";
    press(XK_Escape);
    EXPECT_TRUE(waitFor([&] { return X.shownWindows(Child).size() == before.size(); }, stepTimeLimit))
        << "the popup stays";
}

// The text shadow pane, then the box shadow pane, opened from the text's
// context menu: both are shown, side by side, on the screen.
TEST_F(TextLinkInProgram, BothShadowPanesStayInReach)
{
    ASSERT_TRUE(startWithProject(saveProject())) << readFile(ErrorLog);
    X.focus(Main);
    const wxPoint onText = Page + textAt + wxPoint(30, 12);
    ASSERT_TRUE(andTextChanges([&] { X.click(Main, onText.x, onText.y); })) << "the text is not selected";
    // From the menu's bottom: outlines, HTML code, box shadow, text shadow.
    for (const auto& [ups, title] : {std::pair{4, "Text Shadow"}, std::pair{3, "Box Shadow"}})
    {
        X.focus(Main);
        ASSERT_TRUE(clickOpeningMenu(Main, onText.x, onText.y, 3)) << "no context menu";
        press(XK_Up, ups);
        press(XK_Return);
        ASSERT_TRUE(waitFor([&] { return windowTitled(title) != None; }, stepTimeLimit)) << title << " not shown";
    }
    const auto screenSize = X.size(DefaultRootWindow(X.get()));
    ASSERT_TRUE(screenSize);
    const wxRect onScreen(0, 0, screenSize->first, screenSize->second);
    std::vector<wxRect> panes;
    ASSERT_TRUE(waitFor(
        [&]
        {
            panes.clear();
            for (const char* title : {"Text Shadow", "Box Shadow"})
                if (const Window pane = windowTitled(title); pane != None)
                    if (const auto rect = X.screenRect(pane))
                        panes.emplace_back(rect->first.first, rect->first.second, rect->second.first,
                                           rect->second.second);
            return panes.size() == 2 && looksPainted(screen().GetSubImage(panes[0].Intersect(onScreen)));
        },
        stepTimeLimit))
        << "the text shadow pane is gone once the box shadow pane is shown";
    keep(screen(), "shadow-panes.png", "the text shadow pane, then the box shadow pane opened: side by side");
    // Each about the 250 x 170 the main window gives it (its frame adds a
    // border and a caption), not over most of the page.
    for (const wxRect& pane : panes)
    {
        EXPECT_TRUE(onScreen.Contains(pane)) << pane.x << "," << pane.y << " " << pane.width << "x" << pane.height;
        EXPECT_LT(pane.width, 280);
        EXPECT_LT(pane.height, 220);
    }
    EXPECT_FALSE(panes[0].Intersects(panes[1]))
        << panes[0].x << "," << panes[0].y << " " << panes[0].width << "x" << panes[0].height << " and " << panes[1].x
        << "," << panes[1].y << " " << panes[1].width << "x" << panes[1].height;
}

} // namespace textlinkinprogramtest
