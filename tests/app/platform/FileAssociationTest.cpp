/*
 * Checks that writeFileAssociation puts a MIME package, a desktop entry and an icon into the
 * user's data folder, and then has the matching databases updated. Most tests run with a PATH that
 * holds just a private bin folder, where small scripts can take the place of the updaters and log
 * their calls. Results are read back as text from the data folder and from that log. Files already
 * present must survive a second call, so a test that wants one written anew removes it first.
 */
#include "app/platform/FileAssociation.h"

#include "app/SettingsTestSupport.h"

#include <sys/stat.h>

namespace fileassociationtest
{
using kem::core::stringw;
using namespace kem::app;

namespace
{
constexpr const char* mimePackagePath = "mime/packages/quillfold.xml";
constexpr const char* desktopEntryPath = "applications/quillfold.desktop";

class FileAssociationTest : public SettingsTest
{
protected:
    // Folder belongs to the base class and is ready before Path is built from it. With PATH
    // reduced to this folder, updaters installed on the system are not found through it.
    FileAssociationTest() : Path("PATH", Folder.path("bin"))
    {
        std::filesystem::create_directories(Folder.path("bin"));
    }

    // A stand-in for a database updater that notes how it was called.
    void addUpdater(const char* name) const
    {
        const std::string script = Folder.path("bin/") + name;
        // Each run appends one line with the script's name and first argument. The script names
        // its shell by full path and uses the built-in echo, so it works with the reduced PATH.
        filetest::writeText(script,
                            "#!/bin/sh\necho \"" + std::string(name) + " $1\" >> " + Folder.path("calls") + "\n");
        ::chmod(script.c_str(), 0755);
    }
    std::string calls() const { return filetest::readText(Folder.path("calls")); }
    std::string data(const char* name) const { return filetest::readText(dataPath(name)); }

    filetest::ScopedEnv Path;
};
} // namespace

TEST_F(FileAssociationTest, AFreshAccountGetsTheTypeAndTheEntryAndTheDatabasesAreUpdated)
{
    addUpdater("update-mime-database");
    addUpdater("update-desktop-database");
    EXPECT_TRUE(writeFileAssociation(u"/opt/quillfold/bin/quillfold"));

    const std::string package = data(mimePackagePath);
    EXPECT_NE(package.find("<mime-type type=\"application/x-quillfold-project\">"), std::string::npos);
    EXPECT_NE(package.find("<comment>Quillfold Document</comment>"), std::string::npos);
    EXPECT_NE(package.find("<glob pattern=\"*.qfdd\"/>"), std::string::npos);
    EXPECT_NE(package.find("value=\"qfdT\""), std::string::npos);
    EXPECT_NE(package.find("value=\"qfdt\""), std::string::npos);

    const std::string entry = data(desktopEntryPath);
    // rfind with position 0 can match only at the start, so a result of 0 means that the entry
    // begins with this header.
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    // The newlines at both ends make this match a whole line, not a part of a longer one.
    EXPECT_NE(entry.find("\nExec=\"/opt/quillfold/bin/quillfold\" %f\n"), std::string::npos);
    EXPECT_NE(entry.find("\nMimeType=application/x-quillfold-project;\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=quillfold\n"), std::string::npos);
    // The icon the entry names, where the icon theme finds it.
    EXPECT_EQ(data("icons/hicolor/scalable/apps/quillfold.svg").rfind("<svg", 0), 0u);

    // Comparing the whole log fixes the order, the folder passed to each updater, and that each
    // ran once.
    EXPECT_EQ(calls(), "update-mime-database " + dataPath("mime") + "\n" + "update-desktop-database " +
                           dataPath("applications") + "\n");
}

TEST_F(FileAssociationTest, FilesThatAreThereAreLeftAsTheUserMadeThem)
{
    addUpdater("update-mime-database");
    addUpdater("update-desktop-database");
    ASSERT_TRUE(writeFileAssociation(u"/usr/bin/quillfold"));
    const std::string package = data(mimePackagePath);
    const std::string edited =
        "[Desktop Entry]\nType=Application\nName=My Quillfold\nExec=/usr/bin/quillfold --mine %f\n";
    filetest::writeText(dataPath(desktopEntryPath), edited);
    // Clears the log of the first call, so that any file found later comes from the second.
    std::filesystem::remove(Folder.path("calls"));

    // A different program path shows that the existing entry is not rewritten, and having nothing
    // to write still counts as success.
    EXPECT_TRUE(writeFileAssociation(u"/somewhere/else/quillfold"));
    EXPECT_EQ(data(desktopEntryPath), edited);
    EXPECT_EQ(data(mimePackagePath), package);
    EXPECT_FALSE(std::filesystem::exists(Folder.path("calls")));

    // Only what is missing is written, and only its database is updated.
    std::filesystem::remove(dataPath(mimePackagePath));
    EXPECT_TRUE(writeFileAssociation(u"/somewhere/else/quillfold"));
    // The package comes out the same although the program path differs from the first call's, so
    // its text does not depend on that path.
    EXPECT_EQ(data(mimePackagePath), package);
    EXPECT_EQ(data(desktopEntryPath), edited);
    EXPECT_EQ(calls(), "update-mime-database " + dataPath("mime") + "\n");
}

TEST_F(FileAssociationTest, WithoutTheUpdatersTheFilesAreStillWritten)
{
    // No updater was added, so the bin folder on PATH is empty, and the call must still report
    // success.
    EXPECT_TRUE(writeFileAssociation(u"/usr/bin/quillfold"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dataPath(mimePackagePath)));
    EXPECT_TRUE(std::filesystem::is_regular_file(dataPath(desktopEntryPath)));
    // The listing must match exactly, so a temporary or second file left beside the entry would
    // fail here.
    EXPECT_EQ(std::vector<std::string>{"quillfold.desktop"},
              [&]
              {
                  std::vector<std::string> names;
                  for (const auto& item : std::filesystem::directory_iterator(dataPath("applications")))
                      names.push_back(item.path().filename().string());
                  return names;
              }());
}

TEST_F(FileAssociationTest, TheProgramPathIsQuotedAsTheDesktopEntryFormatReadsIt)
{
    // Two layers of escaping add up. Inside the quotes, a quote, dollar, backtick or backslash
    // gets a backslash; then each backslash is doubled for the entry's string value. A quote so
    // gets two backslashes before it, and one backslash becomes four. A percent sign is doubled
    // because a single one starts a field code such as %f, while a space needs just the quotes.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"/opt/my programs/quillfold", "Exec=\"/opt/my programs/quillfold\" %f"},
        {u"/opt/a\"b$c`d/quillfold", "Exec=\"/opt/a\\\\\"b\\\\$c\\\\`d/quillfold\" %f"},
        {u"/opt/back\\slash/quillfold", "Exec=\"/opt/back\\\\\\\\slash/quillfold\" %f"},
        {u"/opt/100%/quillfold", "Exec=\"/opt/100%%/quillfold\" %f"},
    };
    for (const auto& [program, exec] : cases)
    {
        SCOPED_TRACE(exec);
        // An entry that exists is left alone, so without this the second row would read the first
        // row's path. On the first pass there is nothing to remove, which is no error.
        std::filesystem::remove(dataPath(desktopEntryPath));
        EXPECT_TRUE(writeFileAssociation(program));
        EXPECT_NE(data(desktopEntryPath).find(std::string("\n") + exec + "\n"), std::string::npos);
    }
}

TEST_F(FileAssociationTest, TheRunningProgramIsTheDefault)
{
    char target[4096] = {};
    // readlink adds no terminator. The zeroed buffer and the size less one keep a zero after the
    // path, and a failure gives -1.
    ASSERT_GT(::readlink("/proc/self/exe", target, sizeof(target) - 1), 0);
    EXPECT_TRUE(writeFileAssociation());
    EXPECT_NE(data(desktopEntryPath).find("\nExec=\"" + std::string(target) + "\" %f\n"), std::string::npos);
}

TEST_F(FileAssociationTest, TheSystemsMimeDatabaseTakesThePackage)
{
    const char* systemPath[] = {"/usr/bin/update-mime-database", "/bin/update-mime-database"};
    // Serves only to decide whether to skip; the program itself is found through the PATH set
    // below.
    const char* found = nullptr;
    for (const char* candidate : systemPath)
        if (::access(candidate, X_OK) == 0)
            found = candidate;
    if (!found)
        GTEST_SKIP() << "update-mime-database (shared-mime-info) is not installed";
    // Replaces the fixture's reduced PATH, so that the real updater runs.
    filetest::ScopedEnv systemPrograms("PATH", "/usr/bin:/bin");

    ASSERT_TRUE(writeFileAssociation(u"/usr/bin/quillfold"));
    // These three files are generated by update-mime-database from the packages, so finding the
    // type in them shows that it parsed the package and accepted its pattern and magic.
    EXPECT_NE(data("mime/globs2").find("application/x-quillfold-project:*.qfdd"), std::string::npos);
    EXPECT_NE(data("mime/magic").find("qfdT"), std::string::npos);
    EXPECT_NE(data("mime/types").find("application/x-quillfold-project"), std::string::npos);
}

} // namespace fileassociationtest
