/*
 * Checks which elements a SelectionState accepts into its multi-selection and which it hands out
 * for detaching. Site supplies the elements from one small project: a page, a folder, two headings
 * and a table cell. The tests build their own Site and pass its elements to a SelectionState
 * through add and select, so they share no state.
 */
#include "app/mainwindow/SelectionState.h"

#include "elements/support/ElementClasses.h"
#include "model/element/WebDocumentNode.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementClass.h"
#include "model/tree/ElementFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace selectionstatetest
{
namespace
{
// A table cell, as far as the selection can tell.
class CellForTest : public ElementClass<CellForTest, WebDocumentNode, ElementType::TableCell>
{
public:
    using ElementClass::ElementClass;
};

struct Site
{
    Site()
    {
        // Member initialisers run before this body, so project exists by the time a page is added
        // to it. The types are registered before createElementByType is asked for a Heading.
        registerModelElementTypes();
        registerPageElementTypes();
        page = project->addPage(nullptr, nullptr, false);
        folder = project->addFolder(nullptr, nullptr);
        heading = createElementByType(ElementType::Heading, page, nullptr);
        heading->drop();
        other = createElementByType(ElementType::Heading, page, nullptr);
        other->drop();
        cell = new CellForTest(page, nullptr);
        cell->drop();
    }
    kem::RefPtr<WebDocument> project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    WebHierarchicalElement* page = nullptr;
    WebHierarchicalElement* folder = nullptr;
    WebHierarchicalElement* heading = nullptr;
    WebHierarchicalElement* other = nullptr;
    WebHierarchicalElement* cell = nullptr;
};
} // namespace

TEST(SelectionState, TheMultiSelectionHoldsEachElementOnce)
{
    Site site;
    struct SCase
    {
        const char* name;
        WebHierarchicalElement* element;
        // The page is in the table twice, so this flag alone decides its case: refused with false,
        // added with true.
        bool allowPages;
        bool added;
    } cases[] = {
        {"a page element", site.heading, false, true},
        {"a folder", site.folder, false, true},
        {"the root", site.project.get(), true, false},
        // Listed for a merge.
        {"a table cell", site.cell, true, true},
        {"a page", site.page, false, false},
        {"a page while the explorer is active", site.page, true, true},
        {"nothing", nullptr, true, false},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Each row gets a new selection, so the list size can only be 0 or 1 whatever earlier rows
        // added.
        SelectionState selection;
        EXPECT_EQ(selection.add(row.element, row.allowPages), row.added);
        EXPECT_EQ(selection.getList().size(), row.added ? 1u : 0u);
        // A second addition adds nothing.
        EXPECT_FALSE(selection.add(row.element, row.allowPages));
        EXPECT_EQ(selection.getList().size(), row.added ? 1u : 0u);
    }
}

// A deletion detaches every element once, the selected element among them
// even when it is also listed.
TEST(SelectionState, EveryElementIsDetachedOnce)
{
    Site site;
    SelectionState selection;
    selection.add(site.heading, false);
    selection.add(site.other, false);
    // The heading is now both listed and selected. Counting it twice would give three elements;
    // two are expected, the heading first.
    selection.select(site.heading);
    const kem::core::array<WebHierarchicalElement*> elements = selection.elementsToDetach();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0], site.heading);
    EXPECT_EQ(elements[1], site.other);

    selection.clearList();
    // With the list empty the selected element alone makes up the result, and this selection has
    // replaced the heading's.
    selection.select(site.other);
    ASSERT_EQ(selection.elementsToDetach().size(), 1u);
    EXPECT_EQ(selection.elementsToDetach()[0], site.other);
}

} // namespace selectionstatetest
