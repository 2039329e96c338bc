/*
 * Checks how the names of pages and folders are cleaned, kept apart from their siblings and turned
 * into output paths, links and CSS file names. A name can arrive when a page is added, from
 * project file attributes, from the property window or through a rename, and the tests pin down
 * what each way lets through. Most work through a table of cases on a site built for the test, and
 * siblings matter there because several results depend on which names are already in the same
 * folder. Later tests cover the lookup of master pages, the copying of page kinds and the defaults
 * of a new page.
 */
#include "model/page/Diagram.h"

#include "model/PageTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "model/site/PublishedNames.h"
#include "model/site/WebFolder.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"

#include <gtest/gtest.h>

#include <string>

namespace diagramnamestest
{
using kem::s32;
using kem::core::stringw;
using namespace pagetest;

namespace
{
// Folders B/A and B/C and a top folder D, each with a page x.html; pages
// index.html and Home in the root.
struct SNestedSite
{
    SNestedSite()
    {
        // Folders come before their content, since A and C need b as their parent. The page in D
        // is called y.html, unlike the two below B.
        b = site.addFolder(nullptr, u"B");
        a = site.addFolder(b, u"A");
        c = site.addFolder(b, u"C");
        d = site.addFolder(nullptr, u"D");
        inA = site.addPage(a, u"x.html");
        inC = site.addPage(c, u"x.html");
        inD = site.addPage(d, u"y.html");
        index = site.addPage(nullptr, u"index.html");
        home = site.addPage(nullptr, u"Home");
    }
    SSite site;
    // These pointers only borrow elements of the site and are valid as long as it lives.
    WebFolder* b = nullptr;
    WebFolder* a = nullptr;
    WebFolder* c = nullptr;
    WebFolder* d = nullptr;
    Diagram* inA = nullptr;
    Diagram* inC = nullptr;
    Diagram* inD = nullptr;
    Diagram* index = nullptr;
    Diagram* home = nullptr;
};

// Acts like an edit of one field in the property window: all attributes of the page are written
// out, the file name alone is replaced and the whole list is read back. The other properties
// therefore return with the values they had.
void readPropertyWindowName(Diagram& page, const char16_t* name)
{
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    page.serializeAttributes(attributes.get(), nullptr);
    attributes->setStringW("FileName", name);
    const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    page.deserializeAttributes(attributes.get(), &grid);
}
} // namespace

TEST(DiagramNames, FileNameIsLoweredAndGetsHtmlOnlyWhenAsked)
{
    SSite site;
    // The check for an existing ending ignores case, so "Index.HTML" gets no second one even when
    // its case is kept. Any other ending counts as part of the name, which makes "shop.php" into
    // "shop.php.html".
    const struct
    {
        const char16_t* name;
        bool lower;
        bool addHtml;
        const char* expected;
    } cases[] = {
        {u"Home", true, true, "home.html"},         {u"home", true, true, "home.html"},
        {u"index.html", true, true, "index.html"},  {u"Index.HTML", true, true, "index.html"},
        {u"Index.HTML", false, true, "Index.HTML"}, {u"Home", false, false, "Home"},
        {u"shop.php", true, true, "shop.php.html"}, {u"Home", true, false, "home"},
    };
    for (const auto& c : cases)
    {
        // Pages with equal names pile up in this site, as "Home" comes three times; getFileName
        // looks at the name alone and gives them no numbers.
        Diagram* page = site.addPage(nullptr, c.name);
        EXPECT_EQ(utf8(page->getFileName(c.lower, c.addHtml)), c.expected) << utf8(stringw(c.name));
    }
}

TEST(DiagramNames, OutputPathsLinksAndLabelsFollowTheFolders)
{
    SNestedSite s;
    // The output path is lowered, folders included, while the display path keeps the letters as
    // they were typed.
    const struct
    {
        const char* name;
        Diagram* page;
        const char* outputPath;
        const char* displayPath;
    } paths[] = {
        {"in B/A", s.inA, "b/a/x.html", "B/A/x.html"},
        {"in B/C", s.inC, "b/c/x.html", "B/C/x.html"},
        {"in D", s.inD, "d/y.html", "D/y.html"},
        {"index", s.index, "index.html", "index.html"},
        {"Home", s.home, "home", "Home"},
    };
    for (const auto& p : paths)
    {
        EXPECT_EQ(utf8(p.page->getOutputPath(false)), p.outputPath) << p.name;
        EXPECT_EQ(utf8(p.page->getDisplayPath()), p.displayPath) << p.name;
    }
    EXPECT_EQ(utf8(s.home->getOutputPath(true)), "home.html");

    // A link climbs to the root with one "../" for each folder of the starting page and then
    // descends. From B/C to B/A this gives "../../b/a/x.html", although both lie in B. A page
    // linking to itself needs just its file name, and without a starting page the link is the path
    // from the root.
    const struct
    {
        Diagram* to;
        Diagram* from;
        const char* link;
    } links[] = {
        {s.inA, s.index, "b/a/x.html"},     {s.inA, s.inD, "../b/a/x.html"},      {s.inA, s.inA, "x.html"},
        {s.inA, s.inC, "../../b/a/x.html"}, {s.index, s.inA, "../../index.html"}, {s.index, nullptr, "index.html"},
        {s.home, s.index, "home"},
    };
    for (const auto& l : links)
        EXPECT_EQ(utf8(l.to->getRelativePathFrom(l.from, false)), l.link)
            << utf8(l.to->getDisplayPath()) << " from " << (l.from ? utf8(l.from->getDisplayPath()) : "null");
    EXPECT_EQ(utf8(s.home->getRelativePathFrom(s.index, true)), "home.html");

    // One "../" for each folder above the page, hence an empty text in the root.
    EXPECT_EQ(utf8(s.inA->getRelativePathToRoot()), "../../");
    EXPECT_EQ(utf8(s.inD->getRelativePathToRoot()), "../");
    EXPECT_EQ(utf8(s.index->getRelativePathToRoot()), "");
}

TEST(DiagramNames, UnsafeOrEmptyNamesNeverReachThePublishedPath)
{
    SSite site;
    // Slashes become '_', so no name can lead into another directory, and a name with a leading
    // dot gets a '_' in front. "../../etc/passwd" first turns into ".._.._etc_passwd" and with the
    // prefix into "_.._.._etc_passwd".
    const struct
    {
        const char16_t* name;
        const char* outputPath;
    } cases[] = {
        {u"..", "unnamed"},
        {u".htaccess", "_.htaccess"},
        {u"../../etc/passwd", "_.._.._etc_passwd"},
        {u"My Page.html", "my_page.html"},
    };
    for (const auto& c : cases)
    {
        Diagram* page = site.addPage(nullptr, c.name);
        EXPECT_EQ(utf8(page->getOutputPath(false)), c.outputPath) << utf8(stringw(c.name));
    }
    // Without a name the page is published under its Id, never as ".html".
    Diagram* unnamed = site.addPage(nullptr, u"");
    // A fixed Id makes the expected file name predictable. The ending is there even when no .html
    // is asked for.
    unnamed->setId(4711);
    EXPECT_EQ(utf8(unnamed->getOutputPath(false)), "4711.html");
    EXPECT_EQ(utf8(unnamed->getOutputPath(true)), "4711.html");
    EXPECT_EQ(utf8(unnamed->getRelativePathFrom(nullptr, true)), "4711.html");
}

TEST(DiagramNames, NamesAreReadFileNameSafe)
{
    SSite site;
    Diagram* page = site.addPage(nullptr, u"a.html");
    // Here the stored name itself is cleaned, and its upper case letters stay. All cases go
    // through the same page, so the empty name meets a page that already has one and becomes
    // "unnamed".
    const struct
    {
        const char16_t* read;
        const char* name;
    } cases[] = {
        {u"My Page?.html", "My_Page_.html"},
        {u"..", "unnamed"},
        {u".htaccess", "_.htaccess"},
        {u"", "unnamed"},
        {u"x/../y", "x_.._y"},
    };
    for (const auto& c : cases)
    {
        auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        attributes->addStringW("FileName", c.read);
        const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
        page->deserializeAttributes(attributes.get(), &file);
        EXPECT_EQ(utf8(page->getName()), c.name) << utf8(stringw(c.read));
    }
    // A page that never had a name keeps none: it loads as it was saved.
    Diagram* unnamed = site.addPage(nullptr, u"");
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    attributes->addStringW("FileName", u"");
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    unnamed->deserializeAttributes(attributes.get(), &file);
    EXPECT_EQ(utf8(unnamed->getName()), "");
}

TEST(DiagramNames, PropertyWindowKeepsTheOldNameWhenASiblingHasTheNew)
{
    SSite site;
    Diagram* page = site.addPage(nullptr, u"a.html");
    site.addPage(nullptr, u"Taken.html");
    site.addFolder(nullptr, u"folder.html");
    // Taken.html differs only in case and still blocks the name, and the folder below does the
    // same: pages and folders share one set of names. A refused name leaves the old one in place,
    // while an accepted one is still cleaned, as the space in the last case shows.
    readPropertyWindowName(*page, u"taken.html");
    EXPECT_EQ(utf8(page->getName()), "a.html");
    readPropertyWindowName(*page, u"FOLDER.html");
    EXPECT_EQ(utf8(page->getName()), "a.html");
    readPropertyWindowName(*page, u"free page.html");
    EXPECT_EQ(utf8(page->getName()), "free_page.html");
}

TEST(DiagramNames, FileNameUniquenessIgnoresLetterCaseAndCountsEverySibling)
{
    SSite site;
    WebFolder* folder = site.addFolder(nullptr, u"News");
    Diagram* page = site.addPage(nullptr, u"index.html");
    site.addPage(folder, u"inner.html");
    // With skipSelf false the page's own name counts as taken, also in other letters. "inner.html"
    // is free because it lies inside the folder and is no sibling, and an accented letter is not
    // the same as the plain one.
    const struct
    {
        const char16_t* name;
        bool skipSelf;
        bool unique;
    } cases[] = {
        {u"index.html", true, true},      {u"index.html", false, false}, {u"INDEX.html", false, false},
        {u"news", true, false},           {u"NEWS", true, false},        {u"inner.html", true, true},
        {u"ind\u00E9x.html", true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(page->isFileNameUnique(c.name, c.skipSelf), c.unique) << utf8(stringw(c.name)) << " " << c.skipSelf;
    // Without a parent there are no siblings, so any name is free.
    Diagram detached;
    EXPECT_TRUE(detached.isFileNameUnique(u"anything", false));
}

TEST(DiagramNames, RenameWithCheckRefusesASiblingsNameAndRecordsUndo)
{
    SSite site;
    Diagram* page = site.addPage(nullptr, u"Index.html");
    Diagram* other = site.addPage(nullptr, u"other.html");
    site.addFolder(nullptr, u"folder.html");
    // A refused rename returns false and changes nothing, which the check of the name after both
    // attempts confirms.
    EXPECT_FALSE(other->renameWithUndo(u"index.html", nullptr, true));
    EXPECT_FALSE(other->renameWithUndo(u"folder.html", nullptr, true));
    EXPECT_EQ(utf8(other->getName()), "other.html");
    // Without the check the text is taken as it is.
    EXPECT_TRUE(other->renameWithUndo(u"my page", nullptr, false));
    EXPECT_EQ(utf8(other->getName()), "my page");

    UndoManager* undo = UndoManager::get(true);
    {
        // The inner block ends the step before undo is called below, so the rename is a complete
        // step by then.
        UndoManager::ScopedUndoStep step;
        EXPECT_TRUE(page->renameWithUndo(u"start page.html", undo, true));
    }
    EXPECT_EQ(utf8(page->getName()), "start_page.html");
    // Brings back the name with its capital letter, not a cleaned or lowered form.
    undo->undo();
    EXPECT_EQ(utf8(page->getName()), "Index.html");
    // The manager is shared by all tests. It goes while the site still exists, and the next test
    // doesn't find this test's step.
    UndoManager::destroyInstance();
}

// A page's own name is cleaned unit by unit, so a character outside the
// basic plane leaves two '_' and the name keeps its length; the page is
// published under that name. A name that reached the page unchecked is
// published with one '_' per character.
TEST(DiagramNames, ANameTypedWithACharacterOutsideTheBasicPlaneKeepsItsLength)
{
    SSite site;
    Diagram* page = site.addPage(nullptr, u"start.html");
    // The character takes two UTF-16 units, and each of them becomes one '_'.
    EXPECT_TRUE(page->renameWithUndo(u"smile\U0001F600.html", nullptr, true));
    EXPECT_EQ(utf8(page->getName()), "smile__.html");
    EXPECT_EQ(utf8(page->getOutputPath(false)), "smile__.html");

    readPropertyWindowName(*page, u"\U0001F600");
    EXPECT_EQ(utf8(page->getName()), "__");
    EXPECT_EQ(utf8(page->getOutputPath(true)), "__.html");

    // Without the check the name stays as typed, and only the output path cleans it, this time by
    // whole characters.
    EXPECT_TRUE(page->renameWithUndo(u"x\U0001F600y.html", nullptr, false));
    EXPECT_EQ(utf8(page->getOutputPath(false)), "x_y.html");
}

// A name whose published file or directory would be longer than a file
// system holds (255 bytes with the page's ".html") is refused wherever the
// user names a page or folder: renamed in the explorer or typed into the
// property window. One byte less is taken.
TEST(DiagramNames, ANameNoFileSystemHoldsIsRefusedWhereverItIsTyped)
{
    SSite site;
    Diagram* page = site.addPage(nullptr, u"start.html");
    WebFolder* folder = site.addFolder(nullptr, u"News");
    // The letter n takes one byte in UTF-8 and is left alone by the cleaning, so the length is the
    // number of bytes and an accepted name can be compared with the typed one directly.
    const auto typedName = [](std::size_t length, const char16_t* extension)
    { return std::u16string(length, u'n') + extension; };
    // The limit applies to the published name: 250 letters and ".html" make 255 and pass, 251 make
    // 256 and fail, whether the ending is typed or added later. A folder gets no ending and may
    // use all 255 itself.
    const struct
    {
        const char* what;
        std::u16string name;
        bool forFolder;
        bool taken;
    } cases[] = {
        {"page name filling the file name", typedName(250, u".html"), false, true},
        {"page name a byte too long", typedName(251, u".html"), false, false},
        {"page name without extension, .html added", typedName(250, u""), false, true},
        {"page name without extension, a byte too long", typedName(251, u""), false, false},
        {"ten thousand characters", typedName(10000, u""), false, false},
        {"folder name filling the name", typedName(255, u""), true, true},
        {"folder name a byte too long", typedName(256, u""), true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both kinds are handled through their common base class, so page and folder take exactly
        // the same steps. The cast gives the two branches one type.
        WebHierarchicalElement& named = c.forFolder ? static_cast<WebHierarchicalElement&>(*folder) : *page;
        const stringw before = named.getName();
        EXPECT_EQ(named.renameWithUndo(stringw(c.name.c_str()), nullptr, true), c.taken);
        EXPECT_EQ(named.getName() == stringw(c.name.c_str()), c.taken);
        // Back to the old name before the second way is tried. Otherwise an accepted name would
        // still be there and the comparison below would hold even if the attributes were ignored.
        named.setName(before);

        auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        named.serializeAttributes(attributes.get(), nullptr);
        // Folders keep their name under another attribute than pages do.
        attributes->setStringW(c.forFolder ? "Name" : "FileName", c.name.c_str());
        // Asked before the attributes are read, while the element still has its old name: the
        // answer depends on the name in the list.
        EXPECT_EQ(namesTooLongIn(named, *attributes), !c.taken);
        const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
        named.deserializeAttributes(attributes.get(), &grid);
        EXPECT_EQ(named.getName() == stringw(c.name.c_str()), c.taken);
        named.setName(before);
    }
}

TEST(DiagramNames, MakeNameUniqueNumbersTheBaseBeforeTheExtension)
{
    // The number goes before the last ending, so "a.b.html" becomes "a.b1.html", and counting goes
    // on until a free name is found: with index.html and index1.html taken, the result is
    // index2.html. Siblings are compared without regard to case, but the page keeps its own
    // capitals. A name that is already free is not changed.
    const struct
    {
        const char16_t* name;
        std::vector<const char16_t*> siblings;
        const char* expected;
    } cases[] = {
        {u"index.html", {u"index.html", u"index1.html"}, "index2.html"},
        {u"about", {u"about"}, "about1"},
        {u"Index.html", {u"INDEX.HTML"}, "Index1.html"},
        {u"free.html", {u"index.html"}, "free.html"},
        {u"a.b.html", {u"a.b.html"}, "a.b1.html"},
    };
    for (const auto& c : cases)
    {
        SSite site;
        for (const char16_t* sibling : c.siblings)
            site.addPage(nullptr, sibling);
        // The page is first added under the taken name, so the clash is there when makeNameUnique
        // runs.
        Diagram* page = site.addPage(nullptr, c.name);
        page->makeNameUnique();
        EXPECT_EQ(utf8(page->getName()), c.expected) << utf8(stringw(c.name));
    }
}

TEST(DiagramNames, SetFileExtensionReplacesTheLastExtension)
{
    // The result tells whether the name changed. "contact.PHP" counts as a change because the
    // ending is compared with its case. The dot at the start of ".hidden" does not begin an
    // ending, so the new one is appended, and in "a.b.html" only the last ending is replaced.
    const struct
    {
        const char16_t* name;
        const char16_t* ext;
        bool changed;
        const char* expected;
    } cases[] = {
        {u"contact.html", u"php", true, "contact.php"}, {u"contact", u"php", true, "contact.php"},
        {u"contact.php", u"php", false, "contact.php"}, {u"contact.PHP", u"php", true, "contact.php"},
        {u".hidden", u"php", true, ".hidden.php"},      {u"a.b.html", u"php", true, "a.b.php"},
    };
    for (const auto& c : cases)
    {
        SSite site;
        Diagram* page = site.addPage(nullptr, c.name);
        EXPECT_EQ(page->setFileExtension(c.ext, nullptr), c.changed) << utf8(stringw(c.name));
        EXPECT_EQ(utf8(page->getName()), c.expected) << utf8(stringw(c.name));
    }
}

TEST(DiagramNames, CssFileNamesChangeOnlyTheFileNameAndNeverClash)
{
    SSite site;
    WebFolder* shop = site.addFolder(nullptr, u"shop");
    WebFolder* odd = site.addFolder(nullptr, u"x.html");
    // The dot of the page's ending turns into '_' and the name is lowered, so "Report.HTM" gives
    // "report_htm.css". Dots in a folder name stay, since the path must still lead to the real
    // folder "x.html".
    const struct
    {
        WebHierarchicalElement* folder;
        const char16_t* name;
        const char* css;
    } cases[] = {
        {nullptr, u"about.html", "about_html.css"}, {shop, u"cart.php", "shop/cart_php.css"},
        {nullptr, u"notes", "notes.css"},           {odd, u"page", "x.html/page.css"},
        {nullptr, u"Report.HTM", "report_htm.css"},
    };
    for (const auto& c : cases)
    {
        Diagram* page = site.addPage(c.folder, c.name);
        EXPECT_EQ(utf8(page->getCssFileName()), c.css) << utf8(stringw(c.name));
    }

    // "about_html" would share "about_html.css" with "about.html"; a page
    // named like another page's CSS file would be overwritten by it.
    SSite clash;
    Diagram* about = clash.addPage(nullptr, u"about.html");
    // Fixed Ids make the suffixes below predictable.
    about->setId(1001);
    Diagram* aboutHtml = clash.addPage(nullptr, u"about_html");
    aboutHtml->setId(1002);
    Diagram* named = clash.addPage(nullptr, u"index_html.css");
    named->setId(1003);
    Diagram* index = clash.addPage(nullptr, u"index.html");
    index->setId(1004);
    // Read only after all four pages exist, because the answer depends on the siblings. Both pages
    // of a clashing pair get their Id, not just the later one, so the result doesn't hang on their
    // order.
    EXPECT_EQ(utf8(about->getCssFileName()), "about_html_1001.css");
    EXPECT_EQ(utf8(aboutHtml->getCssFileName()), "about_html_1002.css");
    EXPECT_EQ(utf8(index->getCssFileName()), "index_html_1004.css");
    // The ending .css is not turned into '_' like .html, so this page's own CSS file clashes with
    // nothing and needs no Id.
    EXPECT_EQ(utf8(named->getCssFileName()), "index_html.css.css");
}

TEST(DiagramNames, MasterPageLookup)
{
    SSite site;
    Diagram* page = site.addPage(nullptr, u"page.html");
    auto* plainTemplate = site.addPage<WebStylePage>(nullptr, u"Template1");
    auto* chained = site.addPage<WebStylePage>(nullptr, u"Template2");
    // Template2 now has a master page itself, which is what makes it chained for the last two
    // cases.
    useMaster(chained, plainTemplate);
    auto* mindMap = site.addPage<WebMindMap>(nullptr, u"map");
    WebFolder* folder = site.addFolder(nullptr, u"folder");

    struct SCase
    {
        const char* name;
        s32 id;
        bool use;
        bool rejectChained;
        Diagram* expected;
    };
    // An Id counts only if use is set and it belongs to another page that can serve as a master.
    // The page itself, a folder and an Id that no element has all give null instead of an error. A
    // chained template is found or refused depending on the flag alone.
    const SCase cases[] = {
        {"none", -1, true, true, nullptr},
        {"not used", plainTemplate->getId(), false, true, nullptr},
        {"template", plainTemplate->getId(), true, true, plainTemplate},
        {"mind map", mindMap->getId(), true, true, mindMap},
        {"itself", page->getId(), true, true, nullptr},
        {"a folder", folder->getId(), true, true, nullptr},
        {"deleted", 99999, true, true, nullptr},
        {"chained, rejected", chained->getId(), true, true, nullptr},
        {"chained, accepted", chained->getId(), true, false, chained},
    };
    for (const SCase& c : cases)
    {
        // The same page serves all cases, so both settings are written each time and nothing is
        // left over from the case before.
        page->setMasterPageId(c.id);
        page->setUseMasterPage(c.use);
        EXPECT_EQ(page->getMasterPage(c.rejectChained), c.expected) << c.name;
    }
}

TEST(DiagramNames, PageKindsAnswerTheirCodesAndCopyAsTheyShould)
{
    SSite site;
    struct SKind
    {
        ElementTypeCode code;
        std::vector<ElementTypeCode> answers;
        ElementTypeCode copyType;
        bool responsive;
    };
    // A kind answers to its own code and to those of its bases. Copies keep their kind with one
    // exception: a style page is copied as an ordinary page.
    const SKind kinds[] = {
        {ElementType::Page,
         {ElementType::Page, ElementType::DocumentNode, ElementType::TextNode, ElementType::Unknown},
         ElementType::Page,
         false},
        {ElementType::ResponsivePage,
         {ElementType::ResponsivePage, ElementType::Page, ElementType::DocumentNode, ElementType::TextNode},
         ElementType::ResponsivePage,
         true},
        {ElementType::StylePage,
         {ElementType::StylePage, ElementType::Page, ElementType::TextNode},
         ElementType::Page,
         false},
        {ElementType::MindMap,
         {ElementType::MindMap, ElementType::Page, ElementType::DocumentNode},
         ElementType::MindMap,
         false},
    };
    for (const SKind& kind : kinds)
    {
        WebHierarchicalElement* element = createElementByType(kind.code, site.root.get(), nullptr);
        ASSERT_NE(element, nullptr);
        // The root holds its own reference to the new child, so the one returned by the creation
        // is given up and the element lives on in the site.
        element->drop();
        EXPECT_EQ(element->getType(), kind.code);
        for (ElementTypeCode code : kind.answers)
            EXPECT_TRUE(element->isOfType(code));
        EXPECT_FALSE(element->isOfType(ElementType::Folder));
        // The cast is valid because each kind in the table answers to the code of a page, as just
        // checked.
        auto* page = static_cast<Diagram*>(element);
        EXPECT_EQ(page->isResponsive(), kind.responsive);
        page->setName(u"copied.html");
        page->setTitle(u"Copied");
        // The clone comes with a reference of its own, which adopt takes over without adding
        // another. It has no parent, so it belongs to no site until someone inserts it.
        auto copy = kem::RefPtr<WebHierarchicalElement>::adopt(page->clone());
        EXPECT_EQ(copy->getType(), kind.copyType);
        EXPECT_EQ(copy->getParent(), nullptr);
        EXPECT_EQ(utf8(copy->getName()), "copied.html");
        EXPECT_EQ(utf8(static_cast<Diagram&>(*copy).getTitle()), "Copied");
    }
}

TEST(DiagramNames, NewPageHasThePageDefaults)
{
    // Built without a parent or a site, so the values read here come from the constructor alone.
    Diagram page;
    EXPECT_EQ(page.getBackgroundMode(), WebDocumentNode::EBM_COLOR);
    EXPECT_EQ(page.getPositionType(), WebDocumentNode::EPT_FILL);
    EXPECT_EQ(page.getBorderWidth(), 0);
    EXPECT_TRUE(page.getAcceptsDraggedLayoutChildren());
    EXPECT_EQ(page.getLinkColor(), 0xFFA01FCB);
    EXPECT_EQ(page.getLinkColorActive(), 0xFF8018CB);
    EXPECT_EQ(page.getLinkColorHover(), 0x00E3B4F3u);
    EXPECT_EQ(page.getLinkColorVisited(), 0xFF800080);
    EXPECT_EQ(page.getLinkTextFlags(), 4);
    EXPECT_EQ(page.getMasterPageId(), -1);
    EXPECT_FALSE(page.getUseMasterPage());
    // The page keeps filling its parent whatever it is told.
    page.setPositionType(WebDocumentNode::EPT_FREE, nullptr);
    EXPECT_EQ(page.getPositionType(), WebDocumentNode::EPT_FILL);
    EXPECT_FALSE(page.hasUserPositionAndSize());
    EXPECT_FALSE(page.canHaveBoxShadow());
    EXPECT_EQ(page.editorHelperOutlineMask(), 0);
}

} // namespace diagramnamestest
