// The files a site needs besides its pages: names given out by the
// publisher, generated pictures, copying at the end of a run, the overwrite
// question and what the run reports.
#include "model/output/WebSitePublisher.h"

#include "core/files/IWriteFile.h"
#include "core/files/ResourceTable.h"
#include "support/FileTestSupport.h"
#include "support/model/PublishTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace publishedfilestest
{
using kem::core::stringw;
using publishtest::narrow;
using publishtest::SavingImage;
using publishtest::ScriptedOverwriteQuestion;
using EAnswer = OverwriteQuestion::EAnswer;

namespace
{
// A publisher over a temporary target folder "site/", with a "sources/"
// folder beside it for the files to copy.
struct PublishedFiles
{
    // Only "sources" is created here. The target folder is left to the publisher, which lets a
    // test check that a run without file output never makes it.
    explicit PublishedFiles(IAskUserForOverwriteFileCallback* question = nullptr, bool noFileOutput = false)
    {
        std::filesystem::create_directories(folder.path("sources"));
        publisher = kem::RefPtr<WebSitePublisher>::adopt(
            new WebSitePublisher(nullptr, folder.wide("site").c_str(), nullptr, false, noFileOutput, question));
    }
    std::string site(const std::string& name) const { return folder.path("site/" + name); }
    // Writes the bytes to disk first and returns the full path, so the result can be handed
    // straight to the publisher as a readable source.
    stringw source(const std::string& name, const std::string& bytes) const
    {
        filetest::writeText(folder.path("sources/" + name), bytes);
        return folder.wide("sources/" + name);
    }
    // Returns the relative paths in log order and checks on the way that each full path is the
    // target folder plus the relative one. EXPECT is needed here because ASSERT does not compile
    // in a function that returns a value.
    std::vector<std::string> log() const
    {
        std::vector<std::string> paths;
        for (kem::s32 i = 0; i < publisher->getPublishedFileCount(); ++i)
        {
            EXPECT_EQ(narrow(publisher->getPublishedFileFullPath(i)),
                      folder.path("site/") + narrow(publisher->getPublishedFileRelativePath(i)));
            paths.push_back(narrow(publisher->getPublishedFileRelativePath(i)));
        }
        return paths;
    }
    const SPublishReport& report() const { return publisher->getReport(); }

    // Declared before the publisher so that it is destroyed after it: the publisher is gone before
    // the folder is removed.
    filetest::TempFolder folder;
    kem::RefPtr<WebSitePublisher> publisher;
};

// A publisher that can mark files from outside the trusted folders, as
// links to such files do.
class MarkingPublisher : public WebSitePublisher
{
public:
    using WebSitePublisher::requireConfirmationBeforeCopying;
    using WebSitePublisher::WebSitePublisher;
};

// Returns false when the publisher refuses to open the file, whether through a failure, a Cancel
// or a link in the way. In that case nothing is set or written.
bool writePage(WebSitePublisher& publisher, const char16_t* relativePath, const char* text)
{
    kem::io::IWriteFile* file = publisher.openOutputFile(stringw(relativePath));
    if (!file)
        return false;
    publisher.setPageOutputFile(file);
    // The publisher writes to the file after this, so it must hold its own reference. Setting the
    // page file to null afterwards gives that one up, before a test reads the file or starts the
    // next page.
    file->drop();
    publisher.write(text);
    publisher.setPageOutputFile(nullptr);
    return true;
}
} // namespace

// --- names ---

TEST(PublishedFiles, CopiedFilesGetSafeLowerCaseNamesNumberedPastTakenOnes)
{
    // One publisher takes all the cases in turn, so their order matters: a name is taken by the
    // cases before it. The name is the part after the last slash of either kind, trimmed and
    // lower-cased, with characters such as a space, hyphen, # or accented letter turned into
    // underscores. Dots before the last one become underscores too, and an empty stem becomes
    // "unnamed". A number goes before the extension, so "x.P G" collides with x.p_g and becomes
    // x1.p_g.
    PublishedFiles f;
    struct Case
    {
        const char16_t* source;
        const char16_t* relativePath;
    } cases[] = {
        {u"C:\\Photos\\My Holiday.JPG", u"qfd_images/my_holiday.jpg"},
        {u"D:\\my holiday.jpg", u"qfd_images/my_holiday1.jpg"},
        {u"/home/a/My-Holiday.jpg", u"qfd_images/my_holiday2.jpg"},
        {u"C:\\Photos\\My Holiday.JPG", u"qfd_images/my_holiday.jpg"}, // the same source again
        {u"/home/a/ Tab\t.png ", u"qfd_images/tab.png"},
        {u"/home/a/.htaccess", u"qfd_images/unnamed.htaccess"},
        {u"/home/a/  .gif", u"qfd_images/unnamed.gif"},
        {u"/home/a/archive.tar.gz", u"qfd_images/archive_tar.gz"},
        {u"/home/a/noextension", u"qfd_images/noextension"},
        {u"/home/a/trailing.", u"qfd_images/trailing"},
        {u"/home/a/x.p#g", u"qfd_images/x.p_g"},
        {u"/home/a/x.P G", u"qfd_images/x1.p_g"},
        {u"../../etc/passwd", u"qfd_images/passwd"},
        {u"/home/a/\u00C9t\u00E9.jpg", u"qfd_images/_t_.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(narrow(f.publisher->addFileToBePublished(stringw(c.source), nullptr, false)),
                  narrow(stringw(c.relativePath)))
            << narrow(stringw(c.source));
    // Fourteen cases give thirteen files, because the repeated source gets its first name back and
    // adds no entry.
    EXPECT_EQ(f.publisher->getFileToBePublishedCount(), static_cast<kem::s32>(std::size(cases)) - 1);
    for (const SFileToBePublished& file : f.publisher->getFilesToBePublished())
        EXPECT_EQ(narrow(file.fullPath), f.site(narrow(file.relativePath)));
}

TEST(PublishedFiles, SameSourceWithAndWithoutOwnerGetsTwoNames)
{
    PublishedFiles f;
    // The picture and the bare path share one source file but are kept as two entries, since a
    // picture can still write itself when its file is gone and a bare path cannot. The first takes
    // photo.png and the second moves on to photo1.png.
    SavingImage image(2, 2, 0xFF336699);
    image.fileName = f.source("photo.png", "png bytes");
    const stringw withOwner = f.publisher->publishImage(&image);
    const stringw withoutOwner = f.publisher->addFileToBePublished(image.fileName, nullptr, false);
    EXPECT_EQ(narrow(withOwner), "qfd_images/photo.png");
    EXPECT_EQ(narrow(withoutOwner), "qfd_images/photo1.png");
    // Asking again with the same picture finds the existing entry. Null gives an empty name and
    // adds nothing, so the count stays at 2.
    EXPECT_EQ(f.publisher->publishImage(&image), withOwner);
    EXPECT_TRUE(f.publisher->publishImage(nullptr).empty());
    EXPECT_EQ(f.publisher->getFileToBePublishedCount(), 2);
}

TEST(PublishedFiles, RuntimeScriptsGoIntoTheImagesFolderUnderTheirOwnNames)
{
    // A script is requested by name and has no source path, so a user's file with an equal name
    // must not be taken for it. The script came first and keeps the plain name, on the second
    // request as well, and the copied file gets the number.
    PublishedFiles f;
    EXPECT_EQ(narrow(f.publisher->addRuntimeScript(stringw(u"qfd_menu.js"))), "qfd_images/qfd_menu.js");
    // A copied file of the same name is another file.
    EXPECT_EQ(narrow(f.publisher->addFileToBePublished(f.source("qfd_menu.js", "mine"), nullptr, false)),
              "qfd_images/qfd_menu1.js");
    EXPECT_EQ(narrow(f.publisher->addRuntimeScript(stringw(u"qfd_menu.js"))), "qfd_images/qfd_menu.js");
    // Two entries for three requests: the repeated script added none. The first entry is the
    // script, as entries keep the order of the requests.
    ASSERT_EQ(f.publisher->getFileToBePublishedCount(), 2);
    EXPECT_TRUE(f.publisher->getFilesToBePublished()[0].builtIn);
}

TEST(PublishedFiles, ImagesFolderNameIsMadeSafeAndMayBeEmpty)
{
    PublishedFiles f;
    // The two dots and the slash each turn into an underscore, which makes "../" into "___". The
    // folder therefore stays inside the target instead of stepping out of it.
    f.publisher->setImageSubDirectory(stringw(u"../My Images"));
    EXPECT_EQ(narrow(f.publisher->addRuntimeScript(stringw(u"qfd_gallery.js"))), "___my_images/qfd_gallery.js");

    // With an empty name the pictures lie directly in the target folder, and relative paths carry
    // no leading slash. The images folder path is then the target folder itself, still ending in a
    // slash.
    PublishedFiles root;
    root.publisher->setImageSubDirectory(stringw());
    SavingImage picture(1, 1, 0xFF000000);
    EXPECT_EQ(narrow(root.publisher->addFileToBePublished(root.source("a b.jpg", "x"), nullptr, false)), "a_b.jpg");
    EXPECT_EQ(narrow(root.publisher->publishGeneratedImage(&picture, stringw(u"k"), stringw(u"png"))), "qfd_1.png");
    EXPECT_EQ(narrow(root.publisher->getImagesFolderPath()), root.folder.path("site/"));
    EXPECT_TRUE(std::filesystem::exists(root.site("qfd_1.png")));
}

TEST(PublishedFiles, NamesStayClearOfPagesWrittenInTheRun)
{
    PublishedFiles f;
    f.publisher->setImageSubDirectory(stringw());
    // Opening a page reserves its name. Index.HTML lower-cases to index.html and would otherwise
    // replace the page when files are copied at the end, so it becomes index1.html.
    ASSERT_TRUE(writePage(*f.publisher, u"index.html", "<html>"));
    EXPECT_EQ(narrow(f.publisher->addFileToBePublished(f.source("Index.HTML", "copy"), nullptr, false)), "index1.html");
}

// --- generated pictures ---

TEST(PublishedFiles, GeneratedPicturesAreNumberedFromOneSkippingTakenNames)
{
    PublishedFiles f;
    // A copied file that is itself called qfd_3.png takes that name first.
    EXPECT_EQ(narrow(f.publisher->addFileToBePublished(f.source("qfd_3.png", "copied"), nullptr, false)),
              "qfd_images/qfd_3.png");
    // Red and green get 1 and 2. Number 3 is held by the copied file, so blue goes on to 4. The
    // extension is lower-cased as well, which turns PNG into png.
    SavingImage red(2, 1, 0xFFFF0000), green(1, 2, 0xFF00FF00), blue(1, 1, 0xFF0000FF);
    EXPECT_EQ(narrow(f.publisher->publishGeneratedImage(&red, stringw(u"shadow-red"), stringw(u"png"))),
              "qfd_images/qfd_1.png");
    EXPECT_EQ(narrow(f.publisher->publishGeneratedImage(&green, stringw(u"shadow-green"), stringw(u"png"))),
              "qfd_images/qfd_2.png");
    EXPECT_EQ(narrow(f.publisher->publishGeneratedImage(&blue, stringw(u"shadow-blue"), stringw(u"PNG"))),
              "qfd_images/qfd_4.png");
    EXPECT_TRUE(f.publisher->publishGeneratedImage(nullptr, stringw(u"none"), stringw(u"png")).empty());

    // Saved at once, logged in that order.
    EXPECT_EQ(filetest::readText(f.site("qfd_images/qfd_1.png")), red.ppmBytes());
    EXPECT_EQ(filetest::readText(f.site("qfd_images/qfd_4.png")), blue.ppmBytes());
    // The copied qfd_3.png is absent because copying has not run yet, while generated pictures are
    // saved as they are published. They count as copied files in the report.
    EXPECT_EQ(f.log(),
              (std::vector<std::string>{"qfd_images/qfd_1.png", "qfd_images/qfd_2.png", "qfd_images/qfd_4.png"}));
    EXPECT_EQ(f.report().filesCopied, 3);

    // The key given when publishing is what finds a picture again, so a caller can reuse it
    // without drawing it a second time. An unknown key returns false.
    stringw found;
    EXPECT_TRUE(f.publisher->findGeneratedImage(stringw(u"shadow-green"), found));
    EXPECT_EQ(narrow(found), "qfd_images/qfd_2.png");
    EXPECT_FALSE(f.publisher->findGeneratedImage(stringw(u"shadow-black"), found));
}

TEST(PublishedFiles, GeneratedPictureThatCannotBeSavedIsReportedAndNotLogged)
{
    PublishedFiles f;
    SavingImage broken(1, 1, 0xFF000000);
    // The name is handed out even though saving fails, so the caller cannot tell from the returned
    // path. The report is the place where the failure shows.
    broken.FailSaving = true;
    EXPECT_EQ(narrow(f.publisher->publishGeneratedImage(&broken, stringw(u"k"), stringw(u"png"))),
              "qfd_images/qfd_1.png");
    EXPECT_TRUE(f.log().empty());
    ASSERT_EQ(f.report().failed(), 1);
    EXPECT_EQ(f.report().failures[0].reason, EPublishFailure::ImageNotSaved);
    EXPECT_EQ(narrow(f.report().failures[0].fullPath), f.site("qfd_images/qfd_1.png"));
    EXPECT_FALSE(f.report().succeeded());
}

TEST(PublishedFiles, GeneratedPictureGoesThroughTheOverwriteQuestion)
{
    // Two answers are enough for three pictures: qfd_3.png does not exist yet, so nothing is asked
    // about it.
    ScriptedOverwriteQuestion question{EAnswer::No, EAnswer::Yes};
    PublishedFiles f(&question);
    std::filesystem::create_directories(f.site("qfd_images"));
    filetest::writeText(f.site("qfd_images/qfd_1.png"), "old one");
    filetest::writeText(f.site("qfd_images/qfd_2.png"), "old two");
    SavingImage one(1, 1, 0xFF111111), two(1, 1, 0xFF222222), three(1, 1, 0xFF333333);

    // After a No the path is still returned and the old file stays on disk, so a page that uses
    // the path shows the old picture.
    EXPECT_EQ(narrow(f.publisher->publishGeneratedImage(&one, stringw(u"1"), stringw(u"png"))), "qfd_images/qfd_1.png");
    EXPECT_EQ(narrow(f.publisher->publishGeneratedImage(&two, stringw(u"2"), stringw(u"png"))), "qfd_images/qfd_2.png");
    f.publisher->publishGeneratedImage(&three, stringw(u"3"), stringw(u"png"));

    EXPECT_EQ(question.Asked,
              (std::vector<std::string>{f.site("qfd_images/qfd_1.png"), f.site("qfd_images/qfd_2.png")}));
    EXPECT_EQ(filetest::readText(f.site("qfd_images/qfd_1.png")), "old one");
    EXPECT_EQ(filetest::readText(f.site("qfd_images/qfd_2.png")), two.ppmBytes());
    EXPECT_EQ(filetest::readText(f.site("qfd_images/qfd_3.png")), three.ppmBytes());
    EXPECT_EQ(f.log(), (std::vector<std::string>{"qfd_images/qfd_2.png", "qfd_images/qfd_3.png"}));
    // A No counts as skipped and not as a failure, which is why the run still succeeds. The
    // skipped file is missing from the log.
    EXPECT_EQ(f.report().skipped, 1);
    EXPECT_EQ(f.report().filesCopied, 2);
    EXPECT_TRUE(f.report().succeeded());
}

// --- copying at the end of the run ---

TEST(PublishedFiles, CopyingWritesEveryFileWholeAndLogsItAfterThePages)
{
    PublishedFiles f;
    ASSERT_TRUE(writePage(*f.publisher, u"index.html", "<html>"));
    // The explicit length of 10 keeps the zero byte and what follows it. Built from the literal
    // alone, the string would end after "jpeg", and a copy that stops at a zero byte would go
    // unnoticed.
    const stringw a = f.source("A.jpg", std::string("jpeg\0bytes", 10));
    const stringw b = f.source("b.css", "body {}");
    f.publisher->addFileToBePublished(a, nullptr, false);
    f.publisher->addFileToBePublished(b, nullptr, false);
    f.publisher->copyFilesToBePublished();

    EXPECT_EQ(filetest::readText(f.site("qfd_images/a.jpg")), std::string("jpeg\0bytes", 10));
    EXPECT_EQ(filetest::readText(f.site("qfd_images/b.css")), "body {}");
    // The page was logged when it was written. The copies follow in the order they were added, as
    // they are made only by the final call.
    EXPECT_EQ(f.log(), (std::vector<std::string>{"index.html", "qfd_images/a.jpg", "qfd_images/b.css"}));
    EXPECT_EQ(f.report().filesCopied, 2);
    EXPECT_TRUE(f.report().succeeded());
}

TEST(PublishedFiles, FailedCopiesAreReportedAndNeverLogged)
{
    PublishedFiles f;
    // Neither picture has a file on disk, so copying has to fall back on the loaded image. This
    // one can save itself, the next one fails there too.
    SavingImage loaded(3, 1, 0xFF445566);
    loaded.fileName = f.folder.wide("sources/gone.png"); // deleted since it was loaded
    SavingImage broken(1, 1, 0xFF000000);
    broken.fileName = f.folder.wide("sources/also-gone.png");
    broken.FailSaving = true;

    f.publisher->addFileToBePublished(f.folder.wide("sources/missing.jpg"), nullptr, false);
    f.publisher->publishImage(&loaded);
    f.publisher->publishImage(&broken);
    f.publisher->addFileToBePublished(f.source("fine.txt", "fine"), nullptr, false);
    // The name matches no resource of the program, so this entry fails with a reason of its own
    // instead of an unreadable source.
    f.publisher->addRuntimeScript(stringw(u"not_ours.js"));
    f.publisher->copyFilesToBePublished();

    // The picture that was loaded writes itself when its file is gone.
    EXPECT_EQ(filetest::readText(f.site("qfd_images/gone.png")), loaded.ppmBytes());
    // A failure does not end the run: fine.txt was added after two files that fail and is still
    // copied.
    EXPECT_EQ(f.log(), (std::vector<std::string>{"qfd_images/gone.png", "qfd_images/fine.txt"}));
    EXPECT_FALSE(std::filesystem::exists(f.site("qfd_images/missing.jpg")));
    EXPECT_FALSE(std::filesystem::exists(f.site("qfd_images/also_gone.png")));

    const SPublishReport& report = f.report();
    EXPECT_EQ(report.filesCopied, 2);
    // Failures are listed in the order the files were added, and the checks below index them, so
    // the count must be right first.
    ASSERT_EQ(report.failed(), 3);
    EXPECT_EQ(narrow(report.failures[0].fullPath), f.site("qfd_images/missing.jpg"));
    EXPECT_EQ(narrow(report.failures[0].sourcePath), f.folder.path("sources/missing.jpg"));
    EXPECT_EQ(report.failures[0].reason, EPublishFailure::SourceUnreadable);
    EXPECT_EQ(narrow(report.failures[1].fullPath), f.site("qfd_images/also_gone.png"));
    // The reason names the missing source although the picture's own saving failed as well.
    // ImageNotSaved is what a generated picture reports.
    EXPECT_EQ(report.failures[1].reason, EPublishFailure::SourceUnreadable);
    EXPECT_EQ(narrow(report.failures[2].fullPath), f.site("qfd_images/not_ours.js"));
    EXPECT_EQ(report.failures[2].reason, EPublishFailure::MissingResource);
    EXPECT_FALSE(report.succeeded());
}

TEST(PublishedFiles, RuntimeScriptIsWrittenFromTheProgramsResources)
{
    PublishedFiles f;
    f.publisher->addRuntimeScript(stringw(u"qfd_slideshow.js"));
    f.publisher->copyFilesToBePublished();
    // The script is requested by its bare name but looked up under "scripts/". Both branches are
    // valid results, so the test holds whether or not the program carries this script.
    const kem::core::SResource script = kem::core::findProgramResource("scripts/qfd_slideshow.js");
    if (script)
    {
        EXPECT_EQ(filetest::readText(f.site("qfd_images/qfd_slideshow.js")), script.text());
        EXPECT_EQ(f.log(), std::vector<std::string>{"qfd_images/qfd_slideshow.js"});
    }
    else
    {
        // Until the script arrives with its element, the run says it is missing.
        ASSERT_EQ(f.report().failed(), 1);
        EXPECT_EQ(f.report().failures[0].reason, EPublishFailure::MissingResource);
        EXPECT_TRUE(f.log().empty());
    }
}

TEST(PublishedFiles, OverwriteAnswersYesNoYesToAllAndCancel)
{
    // Three answers serve five files. Yes to All is given for c.txt and also covers d.txt and
    // e.txt, so a fourth question would show up as an extra entry in Asked.
    ScriptedOverwriteQuestion question{EAnswer::Yes, EAnswer::No, EAnswer::YesToAll};
    PublishedFiles f(&question);
    std::filesystem::create_directories(f.site("qfd_images"));
    const char* names[] = {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"};
    for (const char* name : names)
    {
        // The old file has to exist in the target first, because a question is asked only when
        // something would be overwritten.
        filetest::writeText(f.site(std::string("qfd_images/") + name), "old");
        f.publisher->addFileToBePublished(f.source(name, "new"), nullptr, false);
    }
    f.publisher->copyFilesToBePublished();

    // Yes to All answers for every later file without a question.
    EXPECT_EQ(question.Asked, (std::vector<std::string>{f.site("qfd_images/a.txt"), f.site("qfd_images/b.txt"),
                                                        f.site("qfd_images/c.txt")}));
    const char* expected[] = {"new", "old", "new", "new", "new"};
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(filetest::readText(f.site(std::string("qfd_images/") + names[i])), expected[i]) << names[i];
    EXPECT_EQ(f.log(), (std::vector<std::string>{"qfd_images/a.txt", "qfd_images/c.txt", "qfd_images/d.txt",
                                                 "qfd_images/e.txt"}));
    // Four files are written, a, c, d and e, and the one skipped is b.txt.
    EXPECT_EQ(f.report().filesCopied, 4);
    EXPECT_EQ(f.report().skipped, 1);
    EXPECT_TRUE(f.report().succeeded());

    // The next run asks again; Cancel leaves that file and every later one.
    question.clearAnswers();
    question.Asked.clear();
    question.Answers = {EAnswer::Cancel};
    PublishedFiles second(&question);
    std::filesystem::create_directories(second.site("qfd_images"));
    filetest::writeText(second.site("index.html"), "old page");
    for (const char* name : names)
    {
        filetest::writeText(second.site(std::string("qfd_images/") + name), "old");
        second.publisher->addFileToBePublished(second.source(name, "new"), nullptr, false);
    }
    second.publisher->copyFilesToBePublished();
    EXPECT_EQ(question.Asked, std::vector<std::string>{second.site("qfd_images/a.txt")});
    for (const char* name : names)
        EXPECT_EQ(filetest::readText(second.site(std::string("qfd_images/") + name)), "old") << name;
    // Cancel holds for pages opened later too. It even stops new.html, which does not exist and
    // would not have raised a question.
    EXPECT_FALSE(writePage(*second.publisher, u"index.html", "new page"));
    EXPECT_FALSE(writePage(*second.publisher, u"new.html", "new page"));
    EXPECT_FALSE(std::filesystem::exists(second.site("new.html")));
    EXPECT_TRUE(second.log().empty());
    EXPECT_TRUE(second.report().cancelled);
    // Five files to copy plus the two refused pages make seven. Skipping alone leaves a run
    // successful, as above, but a cancelled run does not count as one.
    EXPECT_EQ(second.report().skipped, 7);
    EXPECT_FALSE(second.report().succeeded());
}

TEST(PublishedFiles, FilesFromOutsideAreConfirmedOnceBeforeAnythingIsCopied)
{
    // Both answers run through the same steps in a fresh folder, so the checks below can be
    // written in terms of the answer.
    for (const bool answer : {false, true})
    {
        filetest::TempFolder folder;
        std::filesystem::create_directories(folder.path("private"));
        filetest::writeText(folder.path("private/notes.txt"), "private");
        filetest::writeText(folder.path("site.css"), "css");
        publishtest::FakeOutsideFilesQuestion question(answer);
        auto publisher = kem::RefPtr<MarkingPublisher>::adopt(
            new MarkingPublisher(nullptr, folder.wide("site").c_str(), nullptr, false, false, nullptr));
        publisher->setOutsideFilesCallback(&question);
        const stringw notes = folder.wide("private/notes.txt");
        publisher->addFileToBePublished(folder.wide("site.css"), nullptr, false);
        publisher->addFileToBePublished(notes, nullptr, false);
        // The mark goes by source path and is set after the file was added, so it must be in place
        // before copying starts. The unmarked site.css is neither listed in the question nor held
        // back by a refusal.
        publisher->requireConfirmationBeforeCopying(notes);
        publisher->copyFilesToBePublished();

        EXPECT_EQ(question.Questions, 1);
        EXPECT_EQ(question.Listed, std::vector<std::string>{folder.path("private/notes.txt")});
        EXPECT_TRUE(std::filesystem::exists(folder.path("site/qfd_images/site.css")));
        EXPECT_EQ(std::filesystem::exists(folder.path("site/qfd_images/notes.txt")), answer);
        // With a yes both files are published. With a no just site.css is, and notes.txt is
        // counted as skipped and listed as unconfirmed.
        EXPECT_EQ(publisher->getPublishedFileCount(), answer ? 2 : 1);
        EXPECT_EQ(publisher->getReport().skipped, answer ? 0 : 1);
        EXPECT_EQ(publisher->getReport().unconfirmedOutsideFiles.size(), answer ? 0u : 1u);
    }
}

TEST(PublishedFiles, FilesFromOutsideAreLeftOutWhenNobodyCanBeAsked)
{
    PublishedFiles f;
    // The fixture lends its folders, and this second publisher does the work. No outside-files
    // callback is set on it, and having nobody to ask is treated like a no.
    auto publisher = kem::RefPtr<MarkingPublisher>::adopt(
        new MarkingPublisher(nullptr, f.folder.wide("site").c_str(), nullptr, false, false, nullptr));
    const stringw notes = f.source("notes.txt", "private");
    publisher->addFileToBePublished(notes, nullptr, false);
    publisher->requireConfirmationBeforeCopying(notes);
    publisher->copyFilesToBePublished();
    EXPECT_FALSE(std::filesystem::exists(f.site("qfd_images/notes.txt")));
    EXPECT_EQ(publisher->getPublishedFileCount(), 0);
    ASSERT_EQ(publisher->getReport().unconfirmedOutsideFiles.size(), 1u);
    // The report names the source path here, not the place in the site where the file would have
    // gone.
    EXPECT_EQ(narrow(publisher->getReport().unconfirmedOutsideFiles[0]), f.folder.path("sources/notes.txt"));
}

TEST(PublishedFiles, ReadOnlyTargetGivesReportedFailuresAndAnHonestLog)
{
    PublishedFiles f;
    publishtest::ScopedReadOnlyFolder readOnly(f.folder.path("site"));
    // Taking away write permission does not bind every process, root for example, so the test is
    // skipped where the folder can still be written to.
    if (!readOnly.isReadOnly())
        GTEST_SKIP() << "the file system cannot make a folder read-only here";
    SavingImage picture(1, 1, 0xFF000000);
    EXPECT_FALSE(writePage(*f.publisher, u"index.html", "<html>"));
    f.publisher->addFileToBePublished(f.source("a.jpg", "a"), nullptr, false);
    // The picture is saved at once, whereas a.jpg waits for the final copy. That is why the
    // picture comes before a.jpg in the failures although it was published later.
    f.publisher->publishGeneratedImage(&picture, stringw(u"k"), stringw(u"png"));
    f.publisher->copyFilesToBePublished();

    // Names were handed out, but the log lists only what reached the disk, so it stays empty.
    EXPECT_EQ(f.publisher->getPublishedFileCount(), 0);
    const SPublishReport& report = f.report();
    EXPECT_EQ(report.filesCopied, 0);
    ASSERT_EQ(report.failed(), 3);
    EXPECT_EQ(narrow(report.failures[0].fullPath), f.site("index.html"));
    EXPECT_EQ(report.failures[0].reason, EPublishFailure::CannotCreate);
    EXPECT_EQ(narrow(report.failures[1].fullPath), f.site("qfd_images/qfd_1.png"));
    EXPECT_EQ(narrow(report.failures[2].fullPath), f.site("qfd_images/a.jpg"));
    EXPECT_FALSE(report.succeeded());
}

TEST(PublishedFiles, WithoutFileOutputNamesAreGivenButNothingIsWritten)
{
    // Paths are still computed as in a normal run, so pages can refer to these files. The picture
    // is not even asked to save itself.
    PublishedFiles f(nullptr, true);
    SavingImage picture(1, 1, 0xFF000000);
    EXPECT_EQ(narrow(f.publisher->addFileToBePublished(f.source("a.jpg", "a"), nullptr, false)), "qfd_images/a.jpg");
    EXPECT_EQ(narrow(f.publisher->publishGeneratedImage(&picture, stringw(u"k"), stringw(u"png"))),
              "qfd_images/qfd_1.png");
    f.publisher->copyFilesToBePublished();
    EXPECT_EQ(picture.Saves, 0);
    // An empty name gives the target folder itself, so this checks that the folder was not created
    // either.
    EXPECT_FALSE(std::filesystem::exists(f.site("")));
    EXPECT_TRUE(f.log().empty());
    EXPECT_TRUE(f.report().succeeded());
}

TEST(PublishedFiles, PreviewGoesIntoThePrivateFolderAndNeverThroughALink)
{
    filetest::TempFolder cache;
    // This must be set before the publisher is made, because its constructor gets no target folder
    // and takes the preview location from the cache folder.
    filetest::ScopedEnv xdg("XDG_CACHE_HOME", cache.path());
    auto preview =
        kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(nullptr, nullptr, nullptr, true, false, nullptr));
    EXPECT_EQ(narrow(preview->getTargetFolder()), cache.path("quillfold/quillfold_preview/"));
    // The masked permissions must be exactly read, write and search for the owner, with nothing
    // for group or others.
    EXPECT_EQ(std::filesystem::status(cache.path("quillfold")).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    filetest::writeText(cache.path("elsewhere.html"), "elsewhere");
    // The link sits under the name the page is about to use. A publisher that followed it would
    // write the page into elsewhere.html, outside the preview folder, so opening must be refused
    // and reported as a failure.
    std::filesystem::create_symlink(cache.path("elsewhere.html"), cache.path("quillfold/quillfold_preview/a.html"));
    EXPECT_FALSE(writePage(*preview, u"a.html", "<html>"));
    EXPECT_EQ(filetest::readText(cache.path("elsewhere.html")), "elsewhere");
    EXPECT_EQ(preview->getReport().failed(), 1);
}

} // namespace publishedfilestest
