// The upload with the project root as its store: what it records is what the
// project file keeps.

#include "UploadTestSupport.h"
#include "model/platform/ProtectedText.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/site/WebDocument.h"
#include "publish/UploadEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace uploadtoprojecttest
{
using kem::core::stringw;
using kem::publish::UploadEngine;
using uploadtest::FakeServer;

namespace
{
constexpr char address[] = "ftp://example.test/www";

// Looks for the text's UTF-16 code units as raw bytes in the machine's own byte order, without a
// terminator. On a little-endian machine u"s3" is searched for as the bytes 73 00 33 00.
bool contains(const std::string& bytes, const std::u16string& text)
{
    const std::string utf16(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    return bytes.find(utf16) != std::string::npos;
}

// In the project file's UTF-16 or in UTF-8.
bool holdsPassword(const std::string& bytes)
{
    // The search stops before the accented letter of the test password, so the same four ASCII
    // letters serve for both encodings.
    return contains(bytes, u"s3cr") || bytes.find("s3cr") != std::string::npos;
}

// The project is the engine's store: uploadCommand lets the engine write into it, and reopened
// passes it through a file. GoogleTest builds a new fixture for each test, so no digests carry
// over between tests.
class UploadToProject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The flag is static and outlives the fixture, so TearDown sets it again for the tests
        // that follow.
        UploadEngine::setShowWarning(true);
        site.write("index.html", "<html>index</html>");
        site.write("shop/order.html", "order");
    }
    void TearDown() override { UploadEngine::setShowWarning(true); }

    // Needs a set of answers queued with ui.answerOptions first. False can mean that the options
    // were not accepted or that the run had nothing to send.
    bool uploadCommand(WebDocument& project)
    {
        UploadEngine engine(nullptr, &project, server.factory());
        if (!engine.askUploadOptions())
            return false;
        engine.setPublisher(site.publisher());
        return engine.run();
    }

    // Saved to a file and loaded into a new project, as after closing and
    // opening it again; the file's bytes go to savedBytes.
    kem::RefPtr<WebDocument> reopened(WebDocument& project)
    {
        // The path is the same on each call, so a second call in a test saves over the first file
        // and savedBytes describes the latest one.
        const std::string path = folder.path("site.qfdd");
        EXPECT_TRUE(project.saveAs(uploadtest::wide(path), 0));
        savedBytes = filetest::readText(path);
        auto loaded = kem::RefPtr<WebDocument>::adopt(new WebDocument());
        EXPECT_EQ(loaded->loadFromFile(uploadtest::wide(path)), ProjectFile::ELR_LOADED);
        return loaded;
    }

    // Declared before dataHome, whose initializer asks it for a path; members are also destroyed
    // in reverse order, so the folder outlasts the variable that names it.
    filetest::TempFolder folder;
    // The protection key of the saved password goes into a private folder.
    filetest::ScopedEnv dataHome{"XDG_DATA_HOME", folder.path("data")};
    uploadtest::ScriptedUploadUi ui;
    FakeServer server;
    uploadtest::PublishedSite site;
    kem::RefPtr<WebDocument> project = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    std::string savedBytes;
};

TEST_F(UploadToProject, DigestsLandInTheProjectAndSkipTheFilesAfterSavingAndLoading)
{
    ui.answerOptions(address, "anna", "secret");
    ASSERT_TRUE(uploadCommand(*project));
    ASSERT_EQ(server.requests.size(), 2u);
    // Digests are kept per address and user, so the lookup needs the same pair that was typed into
    // the options.
    const stringw location = UploadEngine::uploadLocation(uploadtest::wide(address), u"anna");
    // This value belongs to the page that SetUp writes; a change to that page needs a new value
    // here.
    EXPECT_EQ(uploadtest::narrow(project->getUploadedFileHash(location, u"index.html")),
              "633b265aed14daaf83626aa33f0d5d7f");
    EXPECT_EQ(project->getUploadedFiles().size(), 2u);

    kem::RefPtr<WebDocument> loaded = reopened(*project);
    EXPECT_EQ(uploadtest::narrow(loaded->getUploadAddress()), address);
    EXPECT_EQ(uploadtest::narrow(loaded->getUploadUserName()), "anna");
    EXPECT_EQ(loaded->getUploadedFileHash(location, u"index.html"),
              project->getUploadedFileHash(location, u"index.html"));

    // The reopened project sends only what changed since, and changes only
    // by that file's new digest.
    server.requests.clear();
    ui.answerOptions(address, "anna", "secret");
    // False because both digests came back from the file and match the site.
    EXPECT_FALSE(uploadCommand(*loaded));
    EXPECT_TRUE(server.requests.empty());

    site.rewrite("shop/order.html", "order, changed");
    ui.answerOptions(address, "anna", "secret");
    EXPECT_TRUE(uploadCommand(*loaded));
    EXPECT_EQ(server.urls(), std::vector<std::string>{std::string(address) + "/shop/order.html"});
    // Still two: the new digest replaced the old one of the same location and path.
    EXPECT_EQ(loaded->getUploadedFiles().size(), 2u);
}

TEST_F(UploadToProject, DigestsKeptWithoutALocationAreNotTakenForAServers)
{
    // An earlier file's digests say nothing about where they went.
    kem::RefPtr<WebDocument> earlier = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    // This overload takes no location. The value is the one the test above expects for index.html,
    // so taking it for this server's would skip that page.
    earlier->setUploadedFileHash(u"index.html", u"633b265aed14daaf83626aa33f0d5d7f");
    earlier->setUploadedFileHash(u"shop/order.html", u"70a17ffa722a3985b86d30b034ad06d7");
    kem::RefPtr<WebDocument> loaded = reopened(*earlier);

    ui.answerOptions(address, "anna", "secret");
    EXPECT_TRUE(uploadCommand(*loaded));

    EXPECT_EQ(server.requests.size(), 2u);
    // The two entries without a location stay, and the upload adds two with one: 2 + 2 = 4.
    EXPECT_EQ(loaded->getUploadedFiles().size(), 4u);
}

TEST_F(UploadToProject, TheSavedPasswordIsWrittenOnlyProtectedAndOnlyWhenItIsToBeSaved)
{
    // The last argument is the choice to save the password: declined here, accepted in the second
    // round.
    ui.answerOptions(address, "anna", "s3cr\xc3\xa9t", false, true, false);
    ASSERT_TRUE(uploadCommand(*project));
    kem::RefPtr<WebDocument> loaded = reopened(*project);
    EXPECT_FALSE(holdsPassword(savedBytes));
    // Without the prefix in the file, not even a protected form of the password was written.
    EXPECT_FALSE(contains(savedBytes, ProtectedText::Prefix));
    EXPECT_TRUE(loaded->getUploadPassword().empty());
    EXPECT_FALSE(loaded->getSaveUploadPassword());

    ui.answerOptions(address, "anna", "s3cr\xc3\xa9t", false, true, true);
    ASSERT_TRUE(uploadCommand(*project));
    loaded = reopened(*project);
    EXPECT_FALSE(holdsPassword(savedBytes));
    EXPECT_TRUE(contains(savedBytes, ProtectedText::Prefix));
    EXPECT_EQ(loaded->getUploadPassword(), stringw(u"s3cr\u00e9t"));
    EXPECT_TRUE(loaded->getSaveUploadPassword());

    // The options dialog of the reopened project offers it again.
    ui.answerOptions(address, "anna", "s3cr\xc3\xa9t", false, true, true);
    // The files are already recorded as sent, so the run has nothing to do; what matters is what
    // the dialog was given.
    EXPECT_FALSE(uploadCommand(*loaded));
    EXPECT_EQ(uploadtest::narrow(ui.OptionsSeen.back().password), "s3cr\xc3\xa9t");
}
} // namespace

} // namespace uploadtoprojecttest
