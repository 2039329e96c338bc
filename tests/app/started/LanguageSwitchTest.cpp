// A language chosen in the Options dialog of the running program takes
// effect at the next start: a language file of the program's own folder
// gives the File menu's title and the page's "Title" row much wider texts,
// which the menu bar and the Properties pane show after the restart. The
// file's entries that are no translation, and its broken end, neither stop
// the start nor the entries before them.

#include "StartedProgram.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <map>

namespace languageswitchtest
{
namespace
{
using namespace startedtest;

constexpr const char* wideWord = "WWWWWWWWWW";

// Wide texts for the File menu (Alt+W opens it) and the page's Title row,
// New with the shortcut as a German translation writes it; among them
// entries the loader passes over, and a file cut off in a tag.
const std::string languageFile = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                             "<language lang=\"xw\" name=\"Wide\" oname=\"Wwide\">\n"
                                             "  <str name=\"sMenuFile\">&amp;") +
                                 wideWord +
                                 "</str>\n"
                                 "  <str name=\"sMenuFileNew\">Neu\tStrg+N</str>\n"
                                 "  <str name=\"sNoSuchText\">ignored</str>\n"
                                 "  <str>no name</str>\n"
                                 "  <str name=\"pTitle\">" +
                                 wideWord +
                                 "</str>\n"
                                 "  <str name=\"sMenuEdit\"";

// The middle of the Options dialog's language list: the face (a run of
// another colour than the page's, 30 pixels or wider) right of the first
// label below the tabs, on that label's middle row.
std::optional<wxPoint> languageList(const wxImage& dialog)
{
    const std::map<int, STextLine> lines = linesOfText(dialog, dialog.GetWidth() / 2);
    if (lines.size() < 2)
        return std::nullopt;
    const STextLine& label = std::next(lines.begin())->second;
    const int y = (label.top + label.bottom) / 2;
    const int labelEnd = label.left + label.width + 10;
    const unsigned char* page = dialog.GetData() + 3 * (y * dialog.GetWidth() + labelEnd);
    int begin = -1;
    for (int x = labelEnd; x < dialog.GetWidth(); ++x)
    {
        const unsigned char* rgb = dialog.GetData() + 3 * (y * dialog.GetWidth() + x);
        const bool face = !std::equal(rgb, rgb + 3, page);
        if (face && begin < 0)
            begin = x;
        else if (!face && begin >= 0)
        {
            if (x - begin >= 30)
                return wxPoint((begin + x) / 2, y);
            begin = -1;
        }
    }
    return std::nullopt;
}

class LanguageSwitch : public StartedProgram
{
protected:
    // The program runs from a folder of the test's own, so that its
    // language folder is the test's; the templates are the built ones.
    void SetUp() override
    {
        StartedProgram::SetUp();
        if (HasFatalFailure())
            return;
        const fs::path built = QF_EDITOR_EXECUTABLE;
        const fs::path folder = Home / "program";
        fs::create_directories(folder / "language");
        std::error_code error;
        fs::create_hard_link(built, folder / "quillfold", error);
        if (error)
            fs::copy_file(built, folder / "quillfold");
        fs::create_directory_symlink(built.parent_path() / "templates", folder / "templates");
        std::ofstream(folder / "language" / "quillfold_language_xw.xml") << languageFile;
        Program = folder / "quillfold";
    }

    // Whether the window shows the same picture twice, 300 ms apart, in
    // time; shot is the picture.
    bool waitForSettled(Window window, wxImage& shot)
    {
        shot = wxImage();
        return waitFor(
            [&]
            {
                const wxImage previous = shot;
                shot = X.capture(window);
                return looksPainted(shot) && sameImage(previous, shot);
            },
            stepTimeLimit, std::chrono::milliseconds(300));
    }

    // The main window once it shows the empty site and has settled.
    wxImage startAndCapture(Window& main)
    {
        start({}, {"QF_NO_SPLASH_WAIT=1"});
        main = waitForMainWindow();
        EXPECT_NE(main, None) << readFile(ErrorLog);
        if (main == None)
            return wxImage();
        cancelNewSiteDialog();
        wxImage shot;
        EXPECT_TRUE(waitForSettled(main, shot)) << "the main window does not settle";
        return shot;
    }
};
} // namespace

TEST_F(LanguageSwitch, TheLanguageChosenInOptionsTranslatesMenusAndPropertyLabelsAfterARestart)
{
    Window main = None;
    const wxImage english = startAndCapture(main);
    ASSERT_NE(main, None);
    save(english, "language-before.png");

    // Publish > Options by keyboard: File, right to Publish, up to its
    // last item.
    X.focus(main);
    X.typeKeys({XK_Alt_L}, XK_f);
    for (int i = 0; i < 4; ++i)
        X.typeKeys({}, XK_Right);
    X.typeKeys({}, XK_Up);
    X.typeKeys({}, XK_Return);
    const Window options = waitForDialog("Options");
    ASSERT_NE(options, None) << "Publish > Options showed no dialog";
    // The wheel turned over the language list moves it from "Automatic" to
    // the entry below, the test's language, without opening it: keys typed
    // at an opening list can reach the closed list instead.
    wxImage automatic;
    ASSERT_TRUE(waitForSettled(options, automatic));
    const std::optional<wxPoint> list = languageList(automatic);
    ASSERT_TRUE(list.has_value()) << "no language list in the dialog";
    const wxRect face(*list - wxPoint(40, 6), wxSize(80, 12));
    XWarpPointer(X.get(), None, options, 0, 0, 0, 0, list->x, list->y);
    XSync(X.get(), False);
    wxImage hovered;
    ASSERT_TRUE(waitForSettled(options, hovered));
    XTestFakeButtonEvent(X.get(), 5, True, CurrentTime);
    XTestFakeButtonEvent(X.get(), 5, False, CurrentTime);
    XSync(X.get(), False);
    wxImage chosen;
    ASSERT_TRUE(
        waitFor([&] { return !sameImage((chosen = X.capture(options)).GetSubImage(face), hovered.GetSubImage(face)); },
                stepTimeLimit))
        << "the language list still shows \"Automatic\"";
    save(chosen, "language-options.png");
    ASSERT_TRUE(clickButton(options, 1, 2));
    const Window notice = waitForDialog("Quillfold");
    ASSERT_NE(notice, None) << "no restart notice";
    ASSERT_TRUE(clickButton(notice, 0, 1));
    ASSERT_TRUE(waitUntilDialogGone("Options"));
    closeAndExpectCleanEnd(main);
    EXPECT_NE(readFile(Home / "config/quillfold/settings.ini").find("Language=xw\n"), std::string::npos)
        << readFile(Home / "config/quillfold/settings.ini");

    const wxImage translated = startAndCapture(main);
    ASSERT_NE(main, None);
    save(translated, "language-after.png");
    ASSERT_EQ(translated.GetSize(), english.GetSize());

    // The lines of text in the left fifth of the window: the menu bar's and
    // the panes' there. Only two got wider: the first, the File menu's
    // title, and the Title row's label in the Properties pane.
    const int strip = english.GetWidth() / 5;
    const std::map<int, STextLine> before = linesOfText(english, strip);
    const std::map<int, STextLine> after = linesOfText(translated, strip);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.size(), after.size());
    std::vector<int> widened;
    for (const auto& [top, line] : after)
    {
        // Taller letters may start a line a row or two higher.
        const auto old = std::find_if(before.begin(), before.end(),
                                      [&](const auto& other)
                                      { return other.second.top <= line.bottom && line.top <= other.second.bottom; });
        ASSERT_NE(old, before.end()) << "a line at " << top << " that the English start did not have";
        if (line.width > 3 * old->second.width && line.width > old->second.width + 50)
            widened.push_back(top);
        else
            // "Neu" under the toolbar's first button is a little narrower
            // than "New".
            EXPECT_NEAR(line.width, old->second.width, 3) << "line at " << top;
    }
    ASSERT_EQ(widened.size(), 2u);
    EXPECT_EQ(widened[0], after.begin()->first) << "the menu bar's first title is as wide as before";
    EXPECT_GT(widened[1], english.GetHeight() / 3) << "no label in the Properties pane got wider";

    // The translated New keeps its shortcut: it asks before the site goes;
    // Cancel keeps it.
    X.focus(main);
    X.typeKeys({XK_Control_L}, XK_n);
    const Window question = waitForDialog("Quillfold");
    ASSERT_NE(question, None) << "Ctrl+N does not start a new site";
    ASSERT_TRUE(clickButton(question, 1, 2));
    ASSERT_TRUE(waitUntilDialogGone("Quillfold"));

    // The File menu answers its new mnemonic: Quit is its last item.
    X.focus(main);
    X.typeKeys({XK_Alt_L}, XK_w);
    X.typeKeys({}, XK_Up);
    X.typeKeys({}, XK_Return);
    EXPECT_EQ(waitForExit(), 0);
    expectNoSanitizerReport();
}

} // namespace languageswitchtest
