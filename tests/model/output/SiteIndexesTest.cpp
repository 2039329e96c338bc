#include "model/output/SiteIndexes.h"

#include "model/TestElements.h"
#include "model/tree/UndoManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace siteindexestest
{
using Root = kem::RefPtr<TestElement>;

namespace
{
std::vector<WebHierarchicalElement*> toVector(const kem::core::array<WebHierarchicalElement*>& elements)
{
    return std::vector<WebHierarchicalElement*>(elements.begin(), elements.end());
}

// The first page, folder or named anchor of the Id in a search of the tree.
WebHierarchicalElement* firstLinkTarget(WebHierarchicalElement& element, kem::s32 id)
{
    if (element.getId() == id &&
        (element.isOfType(typePage) || element.isOfType(typeFolder) || element.getType() == ElementType::NamedAnchor))
        return &element;
    for (WebHierarchicalElement* child : element.getChildren())
        if (WebHierarchicalElement* found = firstLinkTarget(*child, id))
            return found;
    return nullptr;
}
} // namespace

// The pages' elements are looked through on several threads: the folders
// and pages come in the order of one walk through the tree, and of two link
// targets of one Id the first in that order wins, whether it stands on a
// page or outside.
TEST(SiteIndexes, IndexesTheSiteInTheOrderOfOneWalkThroughItsTree)
{
    Root root = Root::adopt(new TestElement(typeDocument));
    std::vector<TestElement*> made;
    kem::s32 nextId = 1;
    const auto add = [&](WebHierarchicalElement* parent, ElementTypeCode type)
    {
        TestElement* element = addElement(parent, type);
        element->setId(nextId++);
        made.push_back(element);
        return element;
    };
    TestElement* news = add(root.get(), typeFolder);
    for (int i = 0; i < 40; ++i)
    {
        TestElement* page = add(i % 3 == 0 ? root.get() : news, typePage);
        TestElement* text = add(page, typeText);
        if (i % 5 == 0)
            add(text, ElementType::NamedAnchor);
        if (i == 7)
            add(page, typeFolder);
        // A page inside a page (a template's placeholder, say) counts too.
        if (i == 9)
            add(text, typePage);
    }
    TestElement* archive = add(news, typeFolder);
    add(archive, typePage);
    // Ids taken twice: a page inside a folder before an anchor on a page
    // of the site's own, and a folder before a page.
    WebHierarchicalElement* anchor = made[3];
    ASSERT_EQ(anchor->getType(), ElementType::NamedAnchor);
    made.back()->setId(anchor->getId());
    archive->setId(made[1]->getId());

    SiteIndexes indexes;
    kem::core::array<WebHierarchicalElement*> folders;
    kem::core::array<WebHierarchicalElement*> pages;
    indexes.indexSite(*root, folders, pages);

    WebElementList allFolders;
    WebElementList allPages;
    root->collectAllOfType(typeFolder, allFolders, false);
    root->collectAllOfType(typePage, allPages, false);
    EXPECT_EQ(toVector(folders), ::toVector(allFolders));
    EXPECT_EQ(toVector(pages), ::toVector(allPages));
    for (TestElement* element : made)
    {
        if (element->getType() == typeText)
            continue;
        EXPECT_EQ(indexes.findLinkTarget(*root, element->getId()), firstLinkTarget(*root, element->getId()))
            << "Id " << element->getId();
    }
    UndoManager::destroyInstance();
}
} // namespace siteindexestest
