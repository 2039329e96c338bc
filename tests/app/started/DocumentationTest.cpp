// Help > "Open documentation..." in the started program: the guide shipped
// beside the program goes to the desktop's default program (here a stand-in
// for xdg-open that notes what it was given); a program without its guide
// says where the guide belongs instead of opening nothing.

#include "StartedProgram.h"

#include <X11/keysym.h>

#include <sys/stat.h>

namespace documentationtest
{
namespace
{
using namespace startedtest;

class Documentation : public StartedProgram
{
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        if (HasFatalFailure())
            return;
        Opened = Home / "opened.txt";
        // The desktop's opener, replaced by one that notes its argument.
        const fs::path bin = Home / "bin";
        fs::create_directories(bin);
        std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << Opened.string() << ".part'\nmv '"
                                        << Opened.string() << ".part' '" << Opened.string() << "'\n";
        ::chmod((bin / "xdg-open").c_str(), 0755);
        const char* path = std::getenv("PATH");
        Environment = {"PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin")};
    }

    // Help, then up from wherever the menu starts to its first item: About
    // is last, the documentation first, with two separators between.
    void openDocumentationFromTheHelpMenu(Window main)
    {
        X.focus(main);
        X.typeKeys({XK_Alt_L}, XK_h);
        for (int i = 0; i < 4; ++i)
            X.typeKeys({}, XK_Up);
        X.typeKeys({}, XK_Return);
    }

    // Where the opener notes what it was given.
    fs::path Opened;
    std::vector<std::string> Environment;
};

TEST_F(Documentation, HelpOpensTheGuideShippedBesideTheProgram)
{
    start({}, Environment);
    const Window main = waitForMainWindow();
    ASSERT_NE(main, None) << readFile(ErrorLog);
    cancelNewSiteDialog();

    openDocumentationFromTheHelpMenu(main);
    ASSERT_TRUE(waitFor([&] { return fs::exists(Opened); }, stepTimeLimit)) << "nothing was opened";
    const fs::path guide = fs::path(QF_EDITOR_EXECUTABLE).parent_path() / "doc" / "index.html";
    EXPECT_EQ(fs::path(readFile(Opened)), guide);
    const std::string page = readFile(guide);
    for (const char* part : {"id=\"starting\"", "id=\"templates\"", "id=\"elements\"", "id=\"publishing\"",
                             "id=\"preview\"", "id=\"upload\""})
        EXPECT_NE(page.find(part), std::string::npos) << "the guide has no part " << part;
    EXPECT_EQ(dialogTitled("Quillfold"), None) << "a message came as well";
    closeAndExpectCleanEnd(main);
}

TEST_F(Documentation, WithoutItsGuideTheProgramSaysSo)
{
    // The program in a folder of its own, its templates beside it but no
    // guide; nothing is installed below the prefix either.
    const fs::path folder = Home / "program";
    fs::create_directories(folder);
    std::error_code error;
    fs::create_hard_link(QF_EDITOR_EXECUTABLE, folder / "quillfold", error);
    if (error)
        fs::copy_file(QF_EDITOR_EXECUTABLE, folder / "quillfold");
    fs::create_directory_symlink(fs::path(QF_EDITOR_EXECUTABLE).parent_path() / "templates", folder / "templates");
    Program = folder / "quillfold";
    start({}, Environment);
    const Window main = waitForMainWindow();
    ASSERT_NE(main, None) << readFile(ErrorLog);
    cancelNewSiteDialog();

    openDocumentationFromTheHelpMenu(main);
    const Window message = waitForDialog("Quillfold");
    ASSERT_NE(message, None) << "no message about the missing guide";
    save(X.capture(message), "app-documentation-missing.png");
    EXPECT_FALSE(fs::exists(Opened)) << readFile(Opened);
    ASSERT_TRUE(clickButton(message, 0, 1));
    ASSERT_TRUE(waitUntilDialogGone("Quillfold"));
    closeAndExpectCleanEnd(main);
}
} // namespace

} // namespace documentationtest
