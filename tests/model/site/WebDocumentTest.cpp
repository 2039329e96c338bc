/*
 * Exercises the site document: its settings and how they are stored, upload digests, page logins,
 * the protected upload password, names for new children, font counts and saving. The fixture gives
 * each test a new document, a temporary folder and its own data folder, where the protection key
 * is created. Storage tests save to bytes or to a file and load the result into a second document,
 * so the values compared have gone through the file format. The undo manager, the element type
 * registry and the UI texts live outside the document, so whatever changes them must put them
 * back.
 */
#include "model/site/WebDocument.h"

#include "model/ProjectFileTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "model/page/Diagram.h"
#include "model/platform/ProtectedText.h"
#include "model/richtext/WebTextSpan.h"
#include "model/site/WebFolder.h"
#include "model/tree/UndoManager.h"
#include "support/FileTestSupport.h"
#include "support/model/StoredAttributesElement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace webdocumenttest
{
using namespace projectfile;
using kem::s32;
using kem::core::stringw;

namespace
{
// A bcrypt hash as the password-protection element stores one.
constexpr char16_t someHash[] = u"$2y$10$abcdefghijklmnopqrstuuJ5R1mZ6Gvb8lH7sW3hQ0E9rO2nX1yK.";

std::string u8(const stringw& text)
{
    return filetest::narrow(text);
}

// "name=value" for every attribute, in order (values as wide text).
std::vector<std::string> listAttributes(WebHierarchicalElement& element, const SAttributeOptions* options)
{
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    element.serializeAttributes(attributes.get(), options);
    std::vector<std::string> out;
    for (s32 i = 0; i < static_cast<s32>(attributes->getAttributeCount()); ++i)
    {
        const std::string name = attributes->getAttributeName(i);
        // Lists the id by name alone, since its value is not fixed from one element to the next.
        // The other values are read as text, so a flag appears as "false" and a missing page as
        // "-1".
        out.push_back(name == "Id" ? name : name + "=" + u8(attributes->getStringW(i)));
    }
    return out;
}

SAttributeOptions optionsWith(s32 flags)
{
    SAttributeOptions options;
    options.flags = flags;
    return options;
}

// The order of the members matters: they are built from top to bottom and destroyed in reverse, so
// the document goes first and the registered types last.
class WebDocumentTest : public ::testing::Test
{
protected:
    // Runs before the members are destroyed, so undo records let go of their elements while the
    // document and the types still exist.
    void TearDown() override { UndoManager::destroyInstance(); }

    ScopedStoredElementTypes Types;
    // Must stand before DataHome, whose initialiser asks it for a path.
    filetest::TempFolder Folder;
    // The protection key goes into a private data folder of the test.
    filetest::ScopedEnv DataHome{"XDG_DATA_HOME", Folder.path("data")};
    kem::RefPtr<WebDocument> Document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
};

std::vector<std::string> namesOf(const WebHierarchicalElement& parent)
{
    std::vector<std::string> names;
    for (const WebHierarchicalElement* child : parent.getChildren())
        names.push_back(u8(child->getName()));
    return names;
}
} // namespace

// The option flags choose the audience. The project file gets the full list, the property window
// four of the settings. Names and order are compared literally, so a renamed or moved key fails
// here.
TEST_F(WebDocumentTest, NewDocumentWritesItsSettingsInOrder)
{
    const SAttributeOptions file = optionsWith(SAttributeOptions::EAOF_PROJECT_FILE);
    const std::vector<std::string> expected = {
        "Id",
        "ActivePageId=-1",
        "LocalPublishTarget=",
        "InternetUploadAdress=",
        "InternetUploadUserName=",
        "InternetUploadPassword=",
        "InternetUploadSavePassword=false",
        "InternetSkipBigFileUpload=false",
        "InternetSkipOldFileUpload=true",
        "ImageSubDirectory=qfd_images",
        "UseExternalCSS=false",
        "HTMLEncodeUnicodeCharacters=true",
        "PwdProtDataPageId=-1",
    };
    EXPECT_EQ(listAttributes(*Document, &file), expected);

    const SAttributeOptions window = optionsWith(SAttributeOptions::EAOF_PROPERTY_WINDOW);
    const std::vector<std::string> shown = {"LocalPublishTarget=", "ImageSubDirectory=qfd_images",
                                            "UseExternalCSS=false", "HTMLEncodeUnicodeCharacters=true"};
    EXPECT_EQ(listAttributes(*Document, &window), shown);
    EXPECT_EQ(Document->getHTMLVersion(), 2);
    EXPECT_EQ(Document->getType(), ElementType::Document);
    EXPECT_TRUE(Document->isOfType(ElementType::Unknown));
    EXPECT_FALSE(Document->isOfType(ElementType::Page));
}

// Blanks at the ends are cut off, letters become lower case, and each other unfit character turns
// into one underscore. So " My Images! " gives "my_images_", and "../up" gives three underscores
// before "up", which can no longer climb out of the folder. A name of blanks alone becomes empty.
TEST_F(WebDocumentTest, ImageSubDirectoryIsNormalised)
{
    const std::vector<std::pair<std::u16string, std::string>> cases = {
        {u" My Images! ", "my_images_"}, {u"\t\r\n", ""},     {u"../up", "___up"},
        {u"Bilder\u00c4", "bilder_"},    {u"a.b/c", "a_b_c"}, {u"qfd_images", "qfd_images"},
    };
    for (const auto& [given, expected] : cases)
    {
        Document->setImageSubDirectory(given.c_str(), nullptr);
        EXPECT_EQ(u8(Document->getImageSubDirectory()), expected);
    }
    // A set without the key brings the default back.
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    Document->deserializeAttributes(attributes.get(), nullptr);
    EXPECT_EQ(u8(Document->getImageSubDirectory()), "qfd_images");
}

TEST_F(WebDocumentTest, UndoingThePublishTargetLeavesDigestsAndLoginsAlone)
{
    UndoManager* undo = UndoManager::get(true);
    // Without an undo manager the change is not recorded, so this sets the state that the undo
    // must return to.
    Document->setLocalPublishTarget(u"/srv/old", nullptr);
    {
        UndoManager::ScopedUndoStep step;
        Document->setLocalPublishTarget(u"/srv/new", undo);
    }
    // Added after the recorded step and outside it. An undo that restored a snapshot of all
    // settings would lose this digest and the login below.
    Document->setUploadedFileHash(u"index.html", u"d41d8cd98f00b204e9800998ecf8427e");
    Document->getPasswordProtectionData().users.push_back({u"ann", someHash});
    undo->undo();
    EXPECT_EQ(u8(Document->getLocalPublishTarget()), "/srv/old");
    EXPECT_EQ(Document->getUploadedFiles().size(), 1u);
    EXPECT_EQ(Document->getPasswordProtectionData().users.size(), 1u);
}

// A digest is found by location and name together, with letter case counting. The third call
// replaces the first, "a.html" from 1 to 3, "A.html" is a second entry and the located "a.html" a
// third, which makes 3.
TEST_F(WebDocumentTest, UploadedFileDigestsAreKeptPerNameAndLocation)
{
    Document->setUploadedFileHash(u"a.html", u"1");
    Document->setUploadedFileHash(u"A.html", u"2");
    Document->setUploadedFileHash(u"a.html", u"3");
    Document->setUploadedFileHash(u"ftp://host/site", u"a.html", u"4");
    EXPECT_EQ(Document->getUploadedFiles().size(), 3u);
    EXPECT_EQ(u8(Document->getUploadedFileHash(u"a.html")), "3");
    EXPECT_EQ(u8(Document->getUploadedFileHash(u"A.html")), "2");
    EXPECT_EQ(u8(Document->getUploadedFileHash(u"ftp://host/site", u"a.html")), "4");
    // An unknown location gives an empty digest; it does not fall back to the entry stored without
    // a location.
    EXPECT_EQ(u8(Document->getUploadedFileHash(u"ftp://other/", u"a.html")), "");
    EXPECT_EQ(u8(Document->getUploadedFileHash(u"b.html")), "");

    // Through the project file, located digests included.
    auto loaded = loadDocument(savedBytes(Document.get()));
    EXPECT_EQ(u8(loaded->getUploadedFileHash(u"A.html")), "2");
    EXPECT_EQ(u8(loaded->getUploadedFileHash(u"ftp://host/site", u"a.html")), "4");
}

TEST_F(WebDocumentTest, NumberedListsEndAtTheFirstMissingNumber)
{
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    attributes->addStringW("UploadedFileDataName1", u"one.html");
    attributes->addStringW("UploadedFileDataHash1", u"h1");
    // Number 2 is missing, so reading stops after 1 and this entry is never reached.
    attributes->addStringW("UploadedFileDataName3", u"three.html");
    attributes->addStringW("PwdProtDataName1", u"ann");
    attributes->addStringW("PwdProtDataPwd1", someHash);
    // Has a name but no password. The name decides whether the entry exists, so the login is kept
    // with an empty password.
    attributes->addStringW("PwdProtDataName2", u"bob");
    // The numbered lists are read under this flag; without it the same attributes would leave them
    // untouched.
    const SAttributeOptions file = optionsWith(SAttributeOptions::EAOF_PROJECT_FILE);
    Document->deserializeAttributes(attributes.get(), &file);
    // Stops the test on a wrong size, before the element access below could go out of range.
    ASSERT_EQ(Document->getUploadedFiles().size(), 1u);
    EXPECT_EQ(u8(Document->getUploadedFiles()[0].hash), "h1");
    ASSERT_EQ(Document->getPasswordProtectionData().users.size(), 2u);
    EXPECT_EQ(Document->getPasswordProtectionData().users[0].password, stringw(someHash));
    EXPECT_TRUE(Document->getPasswordProtectionData().users[1].password.empty());

    // Outside the project file both lists stay as they are.
    auto empty = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    Document->deserializeAttributes(empty.get(), nullptr);
    EXPECT_EQ(Document->getUploadedFiles().size(), 1u);
    EXPECT_EQ(Document->getPasswordProtectionData().users.size(), 2u);
}

TEST_F(WebDocumentTest, PagePasswordsTravelOnlyAsBcryptHashes)
{
    // A reference into the document, so the logins added here are the ones that get saved.
    SPasswordProtectionData& data = Document->getPasswordProtectionData();
    data.pageId = 777;
    data.users.push_back({u"ann", someHash});
    data.users.push_back({u"bob", u"clear text"});
    // Starts like a bcrypt hash but is too short. The prefix alone must not get it through.
    data.users.push_back({u"cy", u"$2y$10$short"});
    const Bytes bytes = savedBytes(Document.get());
    const std::string text(bytes.begin(), bytes.end());
    // Text is stored with two bytes per character, so the search pattern has a zero byte between
    // the letters. The length of 9 is given because the first zero would otherwise end the pattern
    // after "c".
    EXPECT_EQ(text.find(std::string("c\0l\0e\0a\0r", 9)), std::string::npos);

    auto loaded = loadDocument(bytes);
    const SPasswordProtectionData& read = loaded->getPasswordProtectionData();
    EXPECT_EQ(read.pageId, 777);
    // Logins with a refused password are kept by name; just the password is emptied.
    ASSERT_EQ(read.users.size(), 3u);
    EXPECT_EQ(u8(read.users[1].userName), "bob");
    EXPECT_EQ(read.users[0].password, stringw(someHash));
    EXPECT_TRUE(read.users[1].password.empty());
    EXPECT_TRUE(read.users[2].password.empty());
}

TEST_F(WebDocumentTest, UploadPasswordIsSavedOnlyOnRequestAndOnlyProtected)
{
    Document->setUploadAddress(u"sftp://example.org/www");
    Document->setUploadUserName(u"ann");
    Document->setUploadPassword(u"s3cr\u00e9t");
    // Searches the raw bytes for the text as it lies in memory, two bytes per character, so the
    // length is doubled.
    auto contains = [](const Bytes& bytes, const std::u16string& text)
    {
        const std::string haystack(bytes.begin(), bytes.end());
        const std::string needle(reinterpret_cast<const char*>(text.data()), text.size() * 2);
        return haystack.find(needle) != std::string::npos;
    };

    // Saving the password is off by default, so at first the file must hold neither the text nor a
    // protected form of it.
    const Bytes unsaved = savedBytes(Document.get());
    // Looks for the letters before the accented one, which is enough to recognise the password.
    EXPECT_FALSE(contains(unsaved, u"s3cr"));
    EXPECT_TRUE(loadDocument(unsaved)->getUploadPassword().empty());

    Document->setSaveUploadPassword(true);
    const Bytes saved = savedBytes(Document.get());
    EXPECT_FALSE(contains(saved, u"s3cr"));
    // Shows that a protected value was really written; the missing plain text alone would also fit
    // a password that was left out.
    EXPECT_TRUE(contains(saved, ProtectedText::Prefix));
    auto loaded = loadDocument(saved);
    EXPECT_EQ(loaded->getUploadPassword(), stringw(u"s3cr\u00e9t"));
    EXPECT_TRUE(loaded->getSaveUploadPassword());

    // The key is this user's alone.
    struct stat info
    {
    };
    // The key file came into being during the save above, below the data folder the fixture set.
    ASSERT_EQ(::stat(Folder.path("data/Loomtrace/protection.key").c_str(), &info), 0);
    // The mask strips the file type bits. What remains must be read and write for the owner and
    // nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Another user's (another key's) value is unreadable, not a password.
    filetest::ScopedEnv otherUser("XDG_DATA_HOME", Folder.path("other"));
    // The new data folder holds no matching key, so opening the value fails and the password reads
    // as empty, not as garbled text.
    EXPECT_TRUE(loadDocument(saved)->getUploadPassword().empty());
}

TEST_F(WebDocumentTest, PasswordToKeepThatCannotBeProtectedFailsTheSave)
{
    const stringw path = Folder.wide("site.qfdd");
    // Puts a good file in place first, with no password to keep, so that the failing save has
    // something to spoil.
    ASSERT_TRUE(Document->saveAs(path, 0));
    const std::string old = filetest::readText(Folder.path("site.qfdd"));
    Document->setUploadPassword(u"s3cret");
    Document->setSaveUploadPassword(true);
    {
        // No data folder, so no key.
        filetest::writeText(Folder.path("not-a-folder"), "");
        // Points at a plain file, because a folder that is merely missing could be created. The
        // setting ends with this block, and the fixture's data folder applies again.
        filetest::ScopedEnv noKey("XDG_DATA_HOME", Folder.path("not-a-folder"));
        auto memory = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile());
        // The save reports failure although it has written a document that can be loaded. Callers
        // must go by the return value, not by whether bytes arrived.
        EXPECT_FALSE(Document->save(memory.get(), 0));
        // What was written does not claim a kept password.
        EXPECT_FALSE(loadDocument(bytesOf(*memory))->getSaveUploadPassword());
        // The same failure with a path must leave the file on disk alone, which the comparison
        // after the block confirms byte for byte.
        EXPECT_FALSE(Document->saveAs(path, 0));
    }
    EXPECT_EQ(filetest::readText(Folder.path("site.qfdd")), old);

    // With a key at hand the same save keeps the password.
    ASSERT_TRUE(Document->saveAs(path, 0));
    auto loaded = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    ASSERT_EQ(loaded->loadFromFile(path), ProjectFile::ELR_LOADED);
    EXPECT_EQ(loaded->getUploadPassword(), stringw(u"s3cret"));
}

TEST_F(WebDocumentTest, ProtectedValuesOpenOnlyWhole)
{
    stringw sealed;
    ASSERT_TRUE(ProtectedText::protect(u"pw", sealed));
    stringw opened;
    EXPECT_TRUE(ProtectedText::unprotect(sealed, opened));
    EXPECT_EQ(opened, stringw(u"pw"));

    stringw changed = sealed;
    // Swaps one character near the end, picking A or B so that it is sure to differ from the one
    // it replaces.
    changed[changed.size() - 3] = changed[changed.size() - 3] == u'A' ? u'B' : u'A';
    // One value each for an altered seal, text without the prefix, the bare prefix, a prefix with
    // unreadable text behind it, and a seal cut short by four characters.
    const std::vector<stringw> unreadable = {changed, stringw(u"pw"), stringw(u"qfp1:"), stringw(u"qfp1:!!!!"),
                                             sealed.subString(0, static_cast<s32>(sealed.size()) - 4)};
    for (const stringw& value : unreadable)
    {
        // Filled beforehand to show that a failed call empties the output instead of leaving the
        // old text in it.
        opened = u"left over";
        EXPECT_FALSE(ProtectedText::unprotect(value, opened)) << u8(value);
        EXPECT_TRUE(opened.empty());
    }
    // Empty stays empty; two seals of one text differ.
    EXPECT_TRUE(ProtectedText::protect(stringw(), sealed));
    // The variable still held the earlier seal, so this also shows that it was overwritten.
    EXPECT_TRUE(sealed.empty());
    stringw first, second;
    ProtectedText::protect(u"pw", first);
    ProtectedText::protect(u"pw", second);
    // Because equal texts give different seals, comparing two seals cannot tell whether a password
    // has changed.
    EXPECT_NE(first, second);
}

// What ties a project to one place is cleared: file name, publish target, upload login and
// digests. A setting of the site itself, such as the image folder, is kept.
TEST_F(WebDocumentTest, ProjectFromATemplateForgetsWhereItWasPublished)
{
    Document->setFileName(u"/home/a/template.qfdt");
    Document->setLocalPublishTarget(u"/srv/www", nullptr);
    Document->setUploadAddress(u"ftp://example.org/");
    Document->setUploadUserName(u"ann");
    Document->setUploadPassword(u"pw");
    Document->setUploadedFileHash(u"index.html", u"h");
    Document->setImageSubDirectory(u"pics", nullptr);
    Document->startFromTemplate();
    EXPECT_TRUE(Document->getFileName().empty());
    EXPECT_TRUE(Document->getLocalPublishTarget().empty());
    EXPECT_TRUE(Document->getUploadAddress().empty());
    EXPECT_TRUE(Document->getUploadUserName().empty());
    EXPECT_TRUE(Document->getUploadPassword().empty());
    EXPECT_TRUE(Document->getUploadedFiles().empty());
    EXPECT_EQ(u8(Document->getImageSubDirectory()), "pics");
}

// The first page is index.html. Later ones take "UntitledPage" without a number first, then from 2
// upwards, while folders and templates count from 1.
TEST_F(WebDocumentTest, NewFoldersPagesAndTemplatesGetUniqueNames)
{
    UndoManager* undo = UndoManager::get(true);
    WebHierarchicalElement* first = nullptr;
    {
        UndoManager::ScopedUndoStep step;
        first = Document->addPage(undo, nullptr, false);
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getReferenceCount(), 2); // the parent and the undo record
    EXPECT_EQ(u8(first->getName()), "index.html");
    // The last argument differs here, yet the page draws its name from the same sequence as the
    // others.
    Document->addPage(nullptr, nullptr, true);
    Document->addPage(nullptr, nullptr, false);
    WebHierarchicalElement* folder = Document->addFolder(nullptr, nullptr);
    Document->addFolder(nullptr, nullptr);
    // Nested in Folder1 but still named Folder3, because names are compared across the whole site
    // and not just among siblings.
    WebHierarchicalElement* inner = Document->addFolder(nullptr, folder);
    Document->addPage(nullptr, inner, false);
    Document->addPageTemplate(nullptr);
    Document->addPageTemplate(nullptr);
    EXPECT_EQ(namesOf(*Document), (std::vector<std::string>{"index.html", "UntitledPage.html", "UntitledPage2.html",
                                                            "Folder1", "Folder2", "PageTemplate1", "PageTemplate2"}));
    EXPECT_EQ(u8(inner->getName()), "Folder3");
    // Pages of every kind and folder count, letter case aside.
    EXPECT_EQ(namesOf(*inner), (std::vector<std::string>{"UntitledPage3.html"}));
}

// A language file repoints the texts new pages, folders and templates are
// named from; a blank in a translation is no blank in a file name.
TEST_F(WebDocumentTest, NewFoldersPagesAndTemplatesAreNamedFromTheUiTexts)
{
    // These pointers are shared by the whole program. They are saved here and put back before the
    // check, so other tests see the English names again.
    const char16_t* const englishPage = kem::texts::sUntitledPage;
    const char16_t* const englishFolder = kem::texts::sUntitledFolder;
    const char16_t* const englishTemplate = kem::texts::sUntitledStylePage;
    kem::texts::sUntitledPage = u"Neue Seite";
    kem::texts::sUntitledFolder = u"Ordner";
    kem::texts::sUntitledStylePage = u"Vorlage";
    // Three pages are needed: the first becomes index.html in any language, the second shows the
    // bare translated name and the third the numbered one.
    Document->addPage(nullptr, nullptr, false);
    Document->addPage(nullptr, nullptr, false);
    Document->addPage(nullptr, nullptr, false);
    Document->addFolder(nullptr, nullptr);
    Document->addPageTemplate(nullptr);
    kem::texts::sUntitledPage = englishPage;
    kem::texts::sUntitledFolder = englishFolder;
    kem::texts::sUntitledStylePage = englishTemplate;
    EXPECT_EQ(namesOf(*Document),
              (std::vector<std::string>{"index.html", "Neue_Seite.html", "Neue_Seite2.html", "Ordner1", "Vorlage1"}));
}

TEST_F(WebDocumentTest, NewNamesAvoidClashesInAnyLetterCaseAndWithFolders)
{
    auto* renamed = static_cast<WebFolder*>(Document->addFolder(nullptr, nullptr));
    // Frees "Folder1" and occupies "Folder2" in other letters. The next folder therefore takes
    // "Folder1" again, which the last check of this test confirms.
    renamed->setName(u"FOLDER2");
    Document->addFolder(nullptr, nullptr);
    auto* clash = static_cast<WebFolder*>(Document->addFolder(nullptr, nullptr));
    // A folder now holds the name the first page would get. Pages and folders share one set of
    // names, so that page becomes index2.html.
    clash->setName(u"index.html");
    WebHierarchicalElement* page = Document->addPage(nullptr, nullptr, false);
    EXPECT_EQ(u8(page->getName()), "index2.html");
    WebHierarchicalElement* other = Document->addPage(nullptr, nullptr, false);
    // Differs from the default page name in letter case alone, yet still counts as taken, so the
    // next page gets the number 2.
    other->setName(u"UNTITLEDPAGE.HTML");
    EXPECT_EQ(u8(Document->addPage(nullptr, nullptr, false)->getName()), "UntitledPage2.html");
    EXPECT_EQ(namesOf(*Document)[1], "Folder1");
}

// With no constructor registered for pages, addPage returns null instead of a page, so its callers
// must be ready for that.
TEST_F(WebDocumentTest, WithoutAPageClassNoPageIsMade)
{
    registerElementType(ElementType::Page, nullptr);
    EXPECT_EQ(Document->addPage(nullptr, nullptr, false), nullptr);
    // The registry is not part of the document, so the constructor is put back by hand.
    registerElementType(ElementType::Page, &StoredAttributesElement::construct);
}

TEST_F(WebDocumentTest, FontFamiliesAreListedMostUsedFirst)
{
    kem::core::array<stringw> families;
    // A site without text still reports the default family, so the list is not empty.
    Document->getFontFamiliesUsed(families, 10);
    ASSERT_EQ(families.size(), 1u);
    EXPECT_EQ(u8(families[0]), "Arial, Helvetica, sans-serif");

    WebHierarchicalElement* page = Document->addPage(nullptr, nullptr, false);
    auto* text = new StoredAttributesElement(ElementType::TextNode, page, nullptr);
    // Adds a span that holds its values as plain attributes, so the count has to find the family
    // and the text by their attribute names.
    auto addSpan = [&](const char16_t* family, const char16_t* content)
    {
        auto* span = new StoredAttributesElement(ElementType::TextSpan, text, nullptr);
        span->stored().addStringW("FontFamily", family);
        span->stored().addStringW("Text", content);
        span->drop();
    };
    addSpan(u"Georgia", u"a");
    addSpan(u"Verdana", u"b");
    addSpan(u"Verdana", u"c");
    // A span without text counts for nothing. Otherwise Verdana would have three uses and stand
    // alone at the top.
    addSpan(u"Verdana", u"");
    // Counts for the default family, as the span below does by naming it outright. That makes 2
    // for the default, 2 for Verdana, and 1 each for Georgia and Impact.
    addSpan(u"", u"d");
    addSpan(u"Arial, Helvetica, sans-serif", u"e");
    addSpan(u"Impact", u"f");
    text->drop();

    families.clear();
    // The limit cuts the list after the two most used. Their order is left open below because both
    // have two uses.
    Document->getFontFamiliesUsed(families, 2);
    ASSERT_EQ(families.size(), 2u);
    // Unstyled text counts for the default family: two uses, as Verdana.
    EXPECT_TRUE((u8(families[0]) == "Verdana" && u8(families[1]) == "Arial, Helvetica, sans-serif") ||
                (u8(families[1]) == "Verdana" && u8(families[0]) == "Arial, Helvetica, sans-serif"));
    families.clear();
    Document->getFontFamiliesUsed(families, 10);
    EXPECT_EQ(families.size(), 4u);
}

// Uses real text runs, whose family comes from their style object. Georgia has two uses and Impact
// one, so a limit of 1 must leave Georgia.
TEST_F(WebDocumentTest, TextRunsReportTheFamilyOfTheirStyle)
{
    WebHierarchicalElement* page = Document->addPage(nullptr, nullptr, false);
    for (const char16_t* family : {u"Georgia", u"Georgia", u"Impact"})
    {
        auto* run = new WebTextSpan(page, nullptr);
        kem::render::TextStyle style;
        style.fontFamily = family;
        run->setTextStyle(style, nullptr);
        // The run needs some text, or its family would not be counted.
        run->setTextNoUndo(u"x");
        run->drop();
    }
    auto* empty = new WebTextSpan(page, nullptr);
    empty->drop();
    kem::core::array<stringw> families;
    Document->getFontFamiliesUsed(families, 1);
    ASSERT_EQ(families.size(), 1u);
    EXPECT_EQ(u8(families[0]), "Georgia");
}

TEST_F(WebDocumentTest, SaveWithoutAFileNameWritesNothing)
{
    // Neither a file to write to nor a remembered name exists, so there is nowhere to save and the
    // call must fail.
    EXPECT_FALSE(Document->save(nullptr, ProjectFile::ESF_EMBED_FILES));
    EXPECT_FALSE(Document->saveAs(stringw(), 0));
    // The folders on the way are not created for the caller, as the next check shows.
    EXPECT_FALSE(Document->saveAs(Folder.wide("no/such/folder/x.qfdd"), 0));
    EXPECT_FALSE(std::filesystem::exists(Folder.path("no")));
}

TEST_F(WebDocumentTest, FailedSaveLeavesTheOldFileAndReportsIt)
{
    Document->addPage(nullptr, nullptr, false);
    const stringw path = Folder.wide("site.qfdd");
    // The flag makes the document remember the path. The later saves pass no file and rely on it.
    ASSERT_TRUE(Document->saveAs(path, ProjectFile::ESF_TAKE_FILE_NAME));
    const std::string old = filetest::readText(Folder.path("site.qfdd"));

    auto* text = new StoredAttributesElement(ElementType::TextNode, *Document->getChildren().begin(), nullptr);
    // At two bytes per character this adds 200000 bytes, far beyond the 1000 spare bytes allowed
    // below, so the write is sure to break off.
    text->stored().addStringW("Text", std::u16string(100000, u'x').c_str());
    text->drop();
    {
        // Limits the file size for this block alone, so the save after it can succeed.
        filetest::ScopedFileSizeLimit limit(old.size() + 1000);
        EXPECT_FALSE(Document->save(nullptr, ProjectFile::ESF_EMBED_FILES));
    }
    EXPECT_EQ(filetest::readText(Folder.path("site.qfdd")), old);
    // No scratch file is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(Folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".quillfold-"), std::string::npos) << entry.path();

    EXPECT_TRUE(Document->save(nullptr, ProjectFile::ESF_EMBED_FILES));
    // The bound is the 200000 bytes of added text, which shows that the second save wrote the new
    // content in full.
    EXPECT_GT(filetest::readText(Folder.path("site.qfdd")).size(), old.size() + 200000);
}

// The map leads from an old id to the element that now stands for it. 555 is in the map, so the
// active page takes that page's present id; 556 is not, so the login page id stays as it was.
TEST_F(WebDocumentTest, ActiveAndLoginPageIdsFollowRenewedIds)
{
    WebElementIdMap map;
    auto* page = Document->addPage(nullptr, nullptr, false);
    Document->setActivePageId(555);
    Document->getPasswordProtectionData().pageId = 556;
    map.insert(555, page);
    Document->remapIds(map);
    EXPECT_EQ(Document->getActivePageId(), page->getId());
    EXPECT_EQ(Document->getPasswordProtectionData().pageId, 556);
}

// While a run writes the site, the login page is looked up once; before and
// after, each question searches the site as it is then.
TEST_F(WebDocumentTest, TheLoginPageKnownForARunIsForgottenWhenItEnds)
{
    auto* folder = new WebFolder(Document.get());
    folder->drop();
    // Lies inside a folder, so the search for the login page has to go below the top level.
    auto* login = new Diagram(folder);
    login->drop();
    auto* other = new Diagram(Document.get());
    other->drop();
    // With equal ids both pages would count as the login page and the checks below would prove
    // nothing.
    ASSERT_NE(login->getId(), other->getId());
    SPasswordProtectionData& protection = Document->getPasswordProtectionData();
    protection.pageId = login->getId();
    {
        // The known page lasts as long as this object and is forgotten at the end of the block.
        const WebDocument::ScopedLoginPageKnown known(*Document);
        EXPECT_TRUE(login->isLoginPage());
        EXPECT_FALSE(other->isLoginPage());
        // Another Id than the one known is searched for.
        protection.pageId = other->getId();
        EXPECT_TRUE(other->isLoginPage());
        // Back to the id that was known at the start, which must still give the right answer for
        // the rest of the run.
        protection.pageId = login->getId();
    }
    // The login page replaced by another of its Id after the run.
    const auto removed = kem::RefPtr<Diagram>::share(login);
    // The shared reference keeps the old page alive outside the tree. Its id can still be read,
    // and the replacement cannot land at the same address, so a page wrongly remembered from the
    // run would show up as a mismatch.
    login->removeFromParent(nullptr);
    auto* replacement = new Diagram(folder);
    replacement->drop();
    // Takes over the old id, so the document's setting now points to this page without being
    // changed.
    replacement->setId(removed->getId());
    EXPECT_TRUE(replacement->isLoginPage());
    EXPECT_FALSE(other->isLoginPage());
    // An Id no page has: no login page, known or not.
    protection.pageId = 999999;
    {
        const WebDocument::ScopedLoginPageKnown known(*Document);
        // A search that found nothing must also hold for the run, without taking some other page
        // for the login page.
        EXPECT_FALSE(replacement->isLoginPage());
        EXPECT_FALSE(other->isLoginPage());
    }
}

} // namespace webdocumenttest
