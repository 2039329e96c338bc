#include "elements/support/ElementClasses.h"
#include "elements/ElementConformance.h"

#include "model/tree/ElementFactory.h"
#include "model/tree/WebHierarchicalElement.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace elementclassestest
{
using kem::u32;

namespace
{
std::string textOf(ElementTypeCode code)
{
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += static_cast<char>((code >> (8 * i)) & 0xff);
    return text;
}

// The factory's constructor for every code it knows, in its table's order.
std::vector<ElementConstructor> registeredConstructors()
{
    std::vector<ElementConstructor> constructors;
    for (u32 i = 0; i < getKnownElementTypeCount(); ++i)
        constructors.push_back(getElementTypeConstructor(getKnownElementTypeCode(i)));
    return constructors;
}
} // namespace

// The start-up order: the model's classes first, then this layer's, which
// take no code the model's classes are built for; registering again (a test
// program's second fixture) changes nothing.
TEST(ElementClasses, RegisteringKeepsTheModelsClassesAndIsIdempotent)
{
    registerModelElementTypes();
    const std::vector<ElementConstructor> modelClasses = registeredConstructors();
    registerPageElementTypes();
    const std::vector<ElementConstructor> registered = registeredConstructors();
    ASSERT_EQ(registered.size(), modelClasses.size());
    for (u32 i = 0; i < registered.size(); ++i)
    {
        if (modelClasses[i])
        {
            EXPECT_EQ(registered[i], modelClasses[i]) << textOf(getKnownElementTypeCode(i));
        }
    }
    registerPageElementTypes();
    EXPECT_EQ(registeredConstructors(), registered);

    // The text element and the page kinds are still built as themselves.
    for (const ElementTypeCode code : {ElementType::TextNode, ElementType::Page, ElementType::ResponsivePage,
                                       ElementType::StylePage, ElementType::MindMap})
    {
        WebHierarchicalElement* element = createElementByType(code, nullptr, nullptr);
        ASSERT_NE(element, nullptr) << textOf(code);
        EXPECT_EQ(element->getType(), code) << textOf(code);
        element->drop();
    }
}

// Every page-element class the program builds has its row in the conformance
// suite: a class registered without one would go unchecked.
TEST(ElementClasses, EveryPageElementClassHasAConformanceRow)
{
    registerModelElementTypes();
    registerPageElementTypes();
    std::set<ElementTypeCode> rows;
    for (const conformance::SConformanceCase& row : conformance::allRows())
        rows.insert(row.code);
    for (u32 i = 0; i < getKnownElementTypeCount(); ++i)
    {
        const ElementTypeCode code = getKnownElementTypeCode(i);
        if (!getElementTypeConstructor(code))
            continue;
        WebHierarchicalElement* element = createElementByType(code, nullptr, nullptr);
        ASSERT_NE(element, nullptr) << textOf(code);
        // A code a class answers for under another name (a preset) is the
        // class's row.
        if (element->isOfType(ElementType::DocumentNode))
        {
            EXPECT_TRUE(rows.count(element->getType())) << textOf(element->getType()) << " has no conformance row";
        }
        element->drop();
    }
}

} // namespace elementclassestest
