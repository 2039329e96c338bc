/*
 * Tests how a site folder is named, addressed and edited. A folder has a stored name, kept as
 * typed unless a checked rename adapts it, and a published name derived from it, from which paths
 * and links are built. Siblings may not share a published name, so the uniqueness, renaming and
 * numbering tests compare names after that conversion. The fixture supplies a document root; the
 * helpers hang folders and pages below it and return raw pointers that the tree owns.
 */
#include "model/site/WebFolder.h"

#include "model/TestElements.h"
#include "core/attributes/IAttributes.h"
#include "model/tree/UndoManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace webfoldertest
{
using kem::core::stringw;

namespace
{
// Copies the text into a standard string, so that EXPECT_EQ compares characters with a literal.
// Two raw pointers would be compared by address.
std::u16string u16(const stringw& text)
{
    return text.c_str();
}

// A folder under `parent`, owned by the parent alone.
WebFolder* addFolder(WebHierarchicalElement* parent, const char16_t* name)
{
    auto* folder = new WebFolder(parent);
    folder->setName(name);
    // Gives up the reference from new. The returned pointer is borrowed: it dangles once the
    // folder leaves its parent and nothing else holds it.
    folder->drop();
    return folder;
}

TestElement* addPage(WebHierarchicalElement* parent, const char16_t* name)
{
    // The list names further types the element answers to, so this page also counts as a text and
    // as a node.
    TestElement* page = addElement(parent, typePage, nullptr, {typeText, typeNode});
    // Assigned directly, so no uniqueness check stands in the way of the sibling a test wants.
    page->Name = name;
    return page;
}

class WebFolderTest : public ::testing::Test
{
protected:
    // Undo records may hold elements of the tree: release them first.
    void TearDown() override { UndoManager::destroyInstance(); }

    // Held by value, so it is destroyed with the fixture object, after TearDown has released the
    // undo records.
    TestElement Root{typeDocument};
};
} // namespace

TEST_F(WebFolderTest, NewFolderIsExpandedAndUnnamed)
{
    WebFolder* folder = addFolder(&Root, u"");
    EXPECT_TRUE(folder->isExpanded());
    EXPECT_TRUE(folder->getName().empty());
    // A folder does not support clone(), so callers must be ready for null.
    EXPECT_EQ(folder->clone(), nullptr);
}

TEST_F(WebFolderTest, PublishedNameIsLowerCasedAndFileNameSafe)
{
    // Spaces, slashes and the non-ASCII letter each become one underscore, while "-" and an inner
    // "." survive. "." and ".." would name directories, so they give "unnamed". A leading dot gets
    // an underscore in front.
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"News", u"news"}, {u"My Folder", u"my_folder"}, {u"a/b\\c", u"a_b_c"},   {u"..", u"unnamed"},
        {u".", u"unnamed"}, {u".hidden", u"_.hidden"},    {u"\u00dcber", u"_ber"}, {u"Shop-2.0", u"shop-2.0"},
    };
    for (const auto& [name, published] : cases)
    {
        WebFolder* folder = addFolder(&Root, name.c_str());
        EXPECT_EQ(u16(folder->getPublishedName()), published);
        // The stored name stays as entered.
        EXPECT_EQ(u16(folder->getName()), name);
        // The parent held the last reference, so the folder is gone after this and the next case
        // starts without a sibling.
        folder->removeFromParent(nullptr);
    }
}

TEST_F(WebFolderTest, UnnamedFolderPublishesUnderItsId)
{
    WebFolder* shop = addFolder(&Root, u"Shop");
    WebFolder* unnamed = addFolder(shop, u"");
    unnamed->setId(12345);
    TestElement* rootPage = addPage(&Root, u"index.html");
    TestElement* shopPage = addPage(shop, u"index.html");

    EXPECT_EQ(u16(unnamed->getPublishedName()), u"12345");
    EXPECT_EQ(u16(unnamed->getFolderPath()), u"shop/12345");
    // The linking page lies in the folder's own parent, so the last segment is enough. The root
    // page below needs the whole path.
    EXPECT_EQ(u16(unnamed->getRelativePathFrom(shopPage)), u"12345");
    EXPECT_EQ(u16(unnamed->getRelativePathFrom(rootPage)), u"shop/12345");
}

TEST_F(WebFolderTest, FolderPathJoinsPublishedNamesOutermostFirst)
{
    WebFolder* shop = addFolder(&Root, u"Shop");
    WebFolder* myFolder = addFolder(shop, u"My Folder");
    WebFolder* news = addFolder(shop, u"News");
    EXPECT_EQ(u16(shop->getFolderPath()), u"shop");
    EXPECT_EQ(u16(myFolder->getFolderPath()), u"shop/my_folder");
    // For a folder the site path equals the folder path, with no slash at either end.
    EXPECT_EQ(u16(news->getSitePath()), u"shop/news");
}

TEST_F(WebFolderTest, LinksClimbOutOfTheLinkingPagesFolders)
{
    WebFolder* shop = addFolder(&Root, u"Shop");
    WebFolder* news = addFolder(shop, u"News");
    WebFolder* other = addFolder(&Root, u"Other");

    struct SCase
    {
        const WebHierarchicalElement* fromPage;
        std::u16string link;
    };
    // Without a page the link is just the published name, and likewise from a page in the parent
    // folder. Elsewhere it is one "../" for each folder around the page, then the full path from
    // the root. Shared folders are not cut out: a page inside News is two deep, so it gets
    // "../../shop/news".
    const std::vector<SCase> cases = {
        {nullptr, u"news"},
        {addPage(&Root, u"index.html"), u"shop/news"},
        {addPage(shop, u"a.html"), u"news"},
        {addPage(other, u"b.html"), u"../shop/news"},
        {addPage(news, u"c.html"), u"../../shop/news"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(u16(news->getRelativePathFrom(c.fromPage)), c.link);
}

TEST_F(WebFolderTest, NewFolderTakesTheSmallestFreeNumber)
{
    addFolder(&Root, u"Folder1");
    addFolder(&Root, u"Folder3");
    WebFolder* folder = addFolder(&Root, u"");
    // Number 1 is taken, so the search stops at 2, the gap before Folder3.
    folder->setUniqueName(u"Folder", u"", true, false);
    EXPECT_EQ(u16(folder->getName()), u"Folder2");

    // Now 1, 2 and 3 are in use, which leaves 4.
    WebFolder* next = addFolder(&Root, u"");
    next->setUniqueName(u"Folder", u"", true, false);
    EXPECT_EQ(u16(next->getName()), u"Folder4");
}

TEST_F(WebFolderTest, NamesDifferingOnlyInCaseCannotBeSiblings)
{
    WebFolder* news = addFolder(&Root, u"News");
    WebFolder* other = addFolder(&Root, u"Other");

    // "news" publishes into the directory "News" already uses.
    EXPECT_FALSE(other->isNameUnique(u"news", true));
    EXPECT_FALSE(other->renameWithUndo(u"news", nullptr, true));
    EXPECT_FALSE(other->renameWithUndo(u"NEWS", nullptr, true));
    // A refused rename leaves the stored name untouched.
    EXPECT_EQ(u16(other->getName()), u"Other");

    // A folder may change the case of its own name.
    EXPECT_TRUE(news->renameWithUndo(u"NEWS", nullptr, true));
    EXPECT_EQ(u16(news->getName()), u"NEWS");

    // Names that differ but publish alike collide too.
    EXPECT_FALSE(other->isNameUnique(u"nEwS", true));
    addFolder(&Root, u"My Folder");
    // "My Folder" publishes as "my_folder", so the two collide although their stored names differ
    // by more than case.
    EXPECT_FALSE(other->renameWithUndo(u"my_folder", nullptr, true));

    // Pages are siblings too: a page file name is a published name.
    addPage(&Root, u"contact");
    EXPECT_FALSE(other->renameWithUndo(u"Contact", nullptr, true));
    // The preview writes the page "Blog" as the file "blog.html".
    addPage(&Root, u"Blog");
    EXPECT_FALSE(other->isNameUnique(u"blog.html", true));
    EXPECT_FALSE(other->renameWithUndo(u"Blog.HTML", nullptr, true));

    // Without the check the caller takes responsibility.
    EXPECT_TRUE(other->renameWithUndo(u"news", nullptr, false));
    EXPECT_EQ(u16(other->getName()), u"news");
}

TEST_F(WebFolderTest, CheckedRenameMakesTheNameFileNameSafe)
{
    WebFolder* folder = addFolder(&Root, u"Old");
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"My Folder", u"My_Folder"}, {u"", u"unnamed"}, {u"..", u"unnamed"}, {u".git", u"_.git"}, {u"../x", u"_.._x"},
    };
    // One folder goes through all cases. Both "" and ".." give "unnamed", so the second of them
    // meets the folder's own current name, which must not count as a collision.
    for (const auto& [requested, stored] : cases)
    {
        // The requested names are ASCII, so narrowing them for the failure message loses nothing.
        EXPECT_TRUE(folder->renameWithUndo(requested.c_str(), nullptr, true))
            << std::string(requested.begin(), requested.end());
        // Unlike the published name, the stored one keeps its case. For "../x" the slash becomes
        // an underscore and the leading dot gets another in front: "_.._x".
        EXPECT_EQ(u16(folder->getName()), stored);
    }
    // Without the check the name is stored as given, space included.
    EXPECT_TRUE(folder->renameWithUndo(u"My Folder", nullptr, false));
    EXPECT_EQ(u16(folder->getName()), u"My Folder");
}

TEST_F(WebFolderTest, UndoRestoresTheOldName)
{
    WebFolder* folder = addFolder(&Root, u"Products");
    UndoManager* undo = UndoManager::get(true);
    {
        // The step closes at the end of this block, before the test asks the manager for something
        // to undo.
        UndoManager::ScopedUndoStep step;
        EXPECT_TRUE(folder->renameWithUndo(u"Catalogue", undo, true));
    }
    EXPECT_EQ(u16(folder->getName()), u"Catalogue");
    ASSERT_TRUE(undo->canUndo());

    undo->undo();
    EXPECT_EQ(u16(folder->getName()), u"Products");
    undo->redo();
    EXPECT_EQ(u16(folder->getName()), u"Catalogue");
}

TEST_F(WebFolderTest, RefusedRenameRecordsNothing)
{
    addFolder(&Root, u"News");
    WebFolder* folder = addFolder(&Root, u"Other");
    UndoManager* undo = UndoManager::get(true);
    {
        UndoManager::ScopedUndoStep step;
        EXPECT_FALSE(folder->renameWithUndo(u"news", undo, true));
    }
    // An opened step that received no record must not leave an empty entry to undo.
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(WebFolderTest, ExpandedStateChangesWithUndo)
{
    WebFolder* folder = addFolder(&Root, u"Shop");
    UndoManager* undo = UndoManager::get(true);
    {
        UndoManager::ScopedUndoStep step;
        folder->setExpanded(false, undo);
    }
    EXPECT_FALSE(folder->isExpanded());
    undo->undo();
    EXPECT_TRUE(folder->isExpanded());
}

TEST_F(WebFolderTest, MakeNameUniqueAppendsTheFirstFreeNumber)
{
    addFolder(&Root, u"Images");
    WebFolder* copy = addFolder(&Root, u"Images");
    // "Images" is taken by the first folder, so the number 1 is appended without a separator.
    copy->makeNameUnique();
    EXPECT_EQ(u16(copy->getName()), u"Images1");

    // Lower case does not help: "images" and "images1" publish like the two folders already there,
    // so the number goes on to 2. The folder's own spelling is kept.
    WebFolder* third = addFolder(&Root, u"images");
    third->makeNameUnique();
    EXPECT_EQ(u16(third->getName()), u"images2");

    WebFolder* unique = addFolder(&Root, u"Other");
    unique->makeNameUnique();
    EXPECT_EQ(u16(unique->getName()), u"Other");
}

TEST_F(WebFolderTest, AttributesInFileAndPropertyWindowForms)
{
    WebFolder* folder = addFolder(&Root, u"Shop");
    folder->setExpanded(false, nullptr);

    kem::RefPtr<kem::io::IAttributes> file = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    // Null options select the file form, which carries the id and the expanded state.
    folder->serializeAttributes(file.get(), nullptr);
    EXPECT_TRUE(file->existsAttribute("Id"));
    EXPECT_EQ(u16(file->getStringW("Name")), u"Shop");
    // Checked first, so that the false read next is known to be a stored value.
    ASSERT_TRUE(file->existsAttribute("IsExpanded"));
    EXPECT_FALSE(file->getBool("IsExpanded"));

    SAttributeOptions grid;
    grid.flags = SAttributeOptions::EAOF_PROPERTY_WINDOW;
    kem::RefPtr<kem::io::IAttributes> shown = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    // The property window form offers the name but leaves out the id and the expanded state.
    folder->serializeAttributes(shown.get(), &grid);
    EXPECT_FALSE(shown->existsAttribute("Id"));
    EXPECT_TRUE(shown->existsAttribute("Name"));
    EXPECT_FALSE(shown->existsAttribute("IsExpanded"));

    WebFolder copy;
    copy.deserializeAttributes(file.get(), nullptr);
    // Reading takes over the stored id as well, so both folders now answer to the same one.
    EXPECT_EQ(copy.getId(), folder->getId());
    EXPECT_EQ(u16(copy.getName()), u"Shop");
    EXPECT_FALSE(copy.isExpanded());
}

TEST_F(WebFolderTest, PropertyWindowKeepsTheOldNameWhenASiblingPublishesUnderTheNew)
{
    addFolder(&Root, u"News");
    WebFolder* folder = addFolder(&Root, u"Other");
    kem::RefPtr<kem::io::IAttributes> attributes =
        kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    attributes->addStringW("Name", u"news");

    SAttributeOptions grid;
    grid.flags = SAttributeOptions::EAOF_PROPERTY_WINDOW;
    // The refusal is silent: the call reports nothing and the old name simply stays.
    folder->deserializeAttributes(attributes.get(), &grid);
    EXPECT_EQ(u16(folder->getName()), u"Other");

    // Taken as entered (not made file-name safe) when unique.
    attributes->setStringW("Name", u"Latest News");
    folder->deserializeAttributes(attributes.get(), &grid);
    // A checked rename would have stored "Latest_News" here.
    EXPECT_EQ(u16(folder->getName()), u"Latest News");

    // A project file is taken as written.
    attributes->setStringW("Name", u"news");
    SAttributeOptions projectFile;
    projectFile.flags = SAttributeOptions::EAOF_PROJECT_FILE;
    folder->deserializeAttributes(attributes.get(), &projectFile);
    // No uniqueness check runs for a project file, so two siblings now publish as "news".
    EXPECT_EQ(u16(folder->getName()), u"news");
}

} // namespace webfoldertest
