/*
 * Checks how a page writes its settings into an attribute list and reads them back, under the two
 * option sets a caller can pass: project file and property window. The helpers write a page into a
 * fresh list and turn it into key names in list order, so the tests can look at order, absence and
 * values separately. Reading goes into a second page or back into the same one, and the getters
 * then show what arrived.
 */
#include "model/page/Diagram.h"

#include "model/PageTestSupport.h"
#include "core/attributes/IAttributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagramattributestest
{
using kem::s32;
using kem::core::stringw;
using kem::io::IAttributes;
using namespace pagetest;

namespace
{
using Attributes = kem::RefPtr<IAttributes>;

const SAttributeOptions fileForm{SAttributeOptions::EAOF_PROJECT_FILE};
const SAttributeOptions gridForm{SAttributeOptions::EAOF_PROPERTY_WINDOW};

Attributes written(Diagram& page, const SAttributeOptions* options)
{
    auto attributes = Attributes::adopt(kem::io::createAttributes());
    page.serializeAttributes(attributes.get(), options);
    return attributes;
}

std::vector<std::string> keysOf(const IAttributes& attributes)
{
    std::vector<std::string> keys;
    for (kem::u32 i = 0; i < attributes.getAttributeCount(); ++i)
        keys.push_back(attributes.getAttributeName(static_cast<s32>(i)));
    return keys;
}

// Gives the first index of the key, or -1 when it is absent. The result is signed so that -1
// compares below a real position such as 12.
s32 positionOf(const std::vector<std::string>& keys, const std::string& key)
{
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return static_cast<s32>(i);
    return -1;
}

// A page with its templates: two pages in the root, one in a folder.
struct STemplates
{
    STemplates()
    {
        // The order of these calls shows up in the template choices: First is position 0 and
        // Sub/second.html is position 1.
        page = site.addPage(nullptr, u"page.html");
        first = site.addPage<WebStylePage>(nullptr, u"First");
        folder = site.addFolder(nullptr, u"Sub");
        second = site.addPage(folder, u"second.html");
    }
    SSite site;
    Diagram* page = nullptr;
    Diagram* first = nullptr;
    WebFolder* folder = nullptr;
    Diagram* second = nullptr;
};
} // namespace

TEST(DiagramAttributes, PageKeysComeFirstThenTheTextKeysThenTheMasterPage)
{
    SSite site;
    Diagram* page = site.addPage(nullptr, u"index.html");
    const std::vector<std::string> pageKeys = {
        "FileName",        "Title",          "CenterContent",    "LinkColor",
        "LinkColorActive", "LinkColorHover", "LinkColorVisited", "AdditionalHTMLCodeBeforeHeader",
        "PageWidth",       "PageHeight",     "Keywords",         "Language"};
    const std::vector<std::string> file = keysOf(*written(*page, &fileForm));
    // Twelve page keys plus the two template keys make 14, so this demands at least one text key
    // between them. It has to stop the test, as the range and the size() - 2 below rely on it.
    ASSERT_GT(file.size(), pageKeys.size() + 2);
    EXPECT_EQ(std::vector<std::string>(file.begin(), file.begin() + static_cast<long>(pageKeys.size())), pageKeys);
    EXPECT_GE(positionOf(file, "Padding"), static_cast<s32>(pageKeys.size()));
    EXPECT_EQ(file[file.size() - 2], "Master Page");
    EXPECT_EQ(file[file.size() - 1], "UseMasterPage");

    // The property window shows no head code and asks for the use first.
    const std::vector<std::string> grid = keysOf(*written(*page, &gridForm));
    EXPECT_EQ(positionOf(grid, "AdditionalHTMLCodeBeforeHeader"), -1);
    EXPECT_EQ(grid.back(), "UseMasterPage");
    // Before this call the window list ends with the switch; once it is on, the choice of template
    // follows as the last key. The project file has the two the other way round and holds both
    // from the start.
    page->setUseMasterPage(true);
    const std::vector<std::string> gridWithMaster = keysOf(*written(*page, &gridForm));
    EXPECT_EQ(gridWithMaster[gridWithMaster.size() - 2], "UseMasterPage");
    EXPECT_EQ(gridWithMaster.back(), "Master Page");
}

TEST(DiagramAttributes, ResponsivePageHasNoCentringAndNoContentSize)
{
    SSite site;
    Diagram* page = site.addPage<WebResponsivePage>(nullptr, u"index.html");
    const std::vector<std::string> keys = keysOf(*written(*page, &fileForm));
    for (const char* key : {"CenterContent", "PageWidth", "PageHeight"})
        EXPECT_EQ(positionOf(keys, key), -1) << key;
}

TEST(DiagramAttributes, AutomaticContentSizeIsWrittenAsAutoAndReadAsZero)
{
    SSite site;
    Diagram* page = site.addPage(nullptr, u"index.html");
    // A size of 0 means automatic. The key changes type with its value: 900 is stored as an
    // integer, 0 as the string auto.
    page->setPageSize(900, 0);
    Attributes attributes = written(*page, &fileForm);
    EXPECT_EQ(attributes->getAttributeType("PageWidth"), kem::io::EAT_INT);
    EXPECT_EQ(attributes->getInt("PageWidth"), 900);
    EXPECT_EQ(std::string(attributes->getString("PageHeight").c_str()), "auto");

    const struct
    {
        const char* name;
        std::function<void(IAttributes&)> set;
        s32 width;
    } cases[] = {
        {"number", [](IAttributes& a) { a.setInt("PageWidth", 640); }, 640},
        {"auto", [](IAttributes& a) { a.setString("PageWidth", "auto"); }, 0},
        {"negative", [](IAttributes& a) { a.setInt("PageWidth", -5); }, 0},
    };
    for (const auto& c : cases)
    {
        // A new page for each case, so no width can be left over from the case before. The height
        // is auto in the list each time and must read as 0.
        Diagram copy;
        Attributes read = written(*page, &fileForm);
        c.set(*read);
        copy.deserializeAttributes(read.get(), &fileForm);
        EXPECT_EQ(copy.getPageWidth(), c.width) << c.name;
        EXPECT_EQ(copy.getPageHeight(), 0) << c.name;
    }
}

TEST(DiagramAttributes, FileFormRoundTripKeepsEverySetting)
{
    STemplates s;
    Diagram* page = s.page;
    page->setTitle(u"T\u00EFtle");
    page->setKeywords(u"a, b");
    page->setLanguage(u"de");
    page->setCenterContent(true);
    // The order is link, visited, active, hover, as the getters below show. Four different values
    // catch a swap, and the zero top byte of the last one must survive too.
    page->setLinkColors(0xff010101, 0xff020202, 0xff030303, 0x00040404);
    page->setPageSize(1000, 700);
    page->setAdditionalHTMLCodeBeforeHeader(u"<?php /* x */ ?>");
    useMaster(page, s.first);
    page->setPadding(1, 2, 3, 4, nullptr);

    // The copy stands in no site, so the template's Id must come through without a page to look it
    // up in.
    Diagram copy;
    copy.deserializeAttributes(written(*page, &fileForm).get(), &fileForm);
    EXPECT_EQ(utf8(copy.getName()), "page.html");
    EXPECT_EQ(copy.getTitle(), page->getTitle());
    EXPECT_EQ(utf8(copy.getKeywords()), "a, b");
    EXPECT_EQ(utf8(copy.getLanguage()), "de");
    EXPECT_TRUE(copy.getCenterContent());
    EXPECT_EQ(copy.getLinkColor(), 0xff010101u);
    EXPECT_EQ(copy.getLinkColorVisited(), 0xff020202u);
    EXPECT_EQ(copy.getLinkColorActive(), 0xff030303u);
    EXPECT_EQ(copy.getLinkColorHover(), 0x00040404u);
    EXPECT_EQ(copy.getPageWidth(), 1000);
    EXPECT_EQ(copy.getPageHeight(), 700);
    EXPECT_EQ(utf8(copy.getAdditionalHTMLCodeBeforeHeader()), "<?php /* x */ ?>");
    EXPECT_EQ(copy.getMasterPageId(), s.first->getId());
    EXPECT_TRUE(copy.getUseMasterPage());
    EXPECT_EQ(copy.getPadding()[3], 4);
}

TEST(DiagramAttributes, MasterPageChoicesAreTheOtherPagesByTheirLabels)
{
    STemplates s;
    s.page->setUseMasterPage(true);
    // The page stores an Id, but the window shows labels: the page itself is not offered, a page
    // in a folder carries its path, and an empty entry ends the list.
    s.page->setMasterPageId(s.second->getId());
    Attributes attributes = written(*s.page, &gridForm);
    kem::core::array<stringw> literals;
    attributes->getEnumLiterals("Master Page", literals);
    ASSERT_EQ(literals.size(), 3u);
    EXPECT_EQ(utf8(literals[0]), "First");
    EXPECT_EQ(utf8(literals[1]), "Sub/second.html");
    EXPECT_EQ(utf8(literals[2]), "");
    EXPECT_EQ(utf8(stringw(attributes->getEnum("Master Page"))), "Sub/second.html");
}

TEST(DiagramAttributes, MasterPageIsReadByPositionOrId)
{
    STemplates s;
    // One number can mean two things: 0 and 1 are positions in the list of choices, while the Id
    // of a page selects that page directly. -1 clears the choice, 57 fits neither meaning and
    // changes nothing, and a switch that is off gives -1 whatever the number.
    const struct
    {
        const char* name;
        bool use;
        s32 value;
        s32 expected;
    } cases[] = {
        {"position 0", true, 0, s.first->getId()},
        {"position 1", true, 1, s.second->getId()},
        {"an Id", true, s.second->getId(), s.second->getId()},
        {"none", true, -1, -1},
        {"no such page keeps the choice", true, 57, s.first->getId()},
        {"not used", false, 0, -1},
    };
    for (const auto& c : cases)
    {
        // Every case starts from First, so the outcome does not depend on the case before and the
        // unknown number has a choice to keep.
        s.page->setMasterPageId(s.first->getId());
        // The window hands the chosen position or Id back as a number.
        auto attributes = Attributes::adopt(kem::io::createAttributes());
        attributes->addStringW("FileName", u"page.html");
        attributes->addBool("UseMasterPage", c.use);
        attributes->addInt("Master Page", c.value);
        s.page->deserializeAttributes(attributes.get(), &gridForm);
        EXPECT_EQ(s.page->getMasterPageId(), c.expected) << c.name;
    }
}

} // namespace diagramattributestest
