// The container with columns placed with its tool: the user's answers to its
// question decide how many columns it holds and below which screen widths
// they wrap; the whole insertion is one undo step, and a cancelled question
// inserts nothing.

#include "ui/PageEditorTestSupport.h"

#include "core/text/kemUtf.h"
#include "model/element/WebBreakPoint.h"
#include "model/element/WebBreakPointAttributeValue.h"
#include "model/element/WebBreakPointDataContainer.h"

#include <string>
#include <vector>

namespace columnscontainerinsertiontest
{
using editortest::EditorFixture;
using kem::s32;
using kem::core::stringw;

namespace
{
class ColumnsContainerInsertion : public EditorFixture
{
protected:
    ColumnsContainerInsertion() : EditorFixture(ElementType::ResponsivePage) {}

    // Inserts with the tool armed and Ctrl held: the question puts the tool
    // away all the same.
    void insertWithTool()
    {
        host.tool = ElementType::ColumnsContainer;
        canvas()->insertElementAt(ElementType::ColumnsContainer, 40, 30, false);
        EXPECT_EQ(host.tool, ElementType::Unknown);
    }

    // The page elements directly under parent, in child order.
    static std::vector<WebDocumentNode*> elementsUnder(WebHierarchicalElement* parent)
    {
        std::vector<WebDocumentNode*> elements;
        for (WebHierarchicalElement* child : parent->getChildren())
            if (child->isOfType(ElementType::DocumentNode))
                elements.push_back(static_cast<WebDocumentNode*>(child));
        return elements;
    }
};

// A breakpoint as a column holds it: below screenWidth the column is
// widthPercent of the row wide.
struct SColumnBreakPoint
{
    s32 screenWidth;
    s32 widthPercent;
    bool operator==(const SColumnBreakPoint&) const = default;
};

std::vector<SColumnBreakPoint> breakPointsOf(WebDocumentNode* column)
{
    std::vector<SColumnBreakPoint> found;
    auto* data = static_cast<WebBreakPointDataContainer*>(column->getBreakPointData());
    if (!data)
        return found;
    for (s32 i = 0; i < data->getBreakPointCount(); ++i)
    {
        WebBreakPoint* breakPoint = data->getBreakPoint(i);
        // Each holds one width in percent and nothing else.
        EXPECT_EQ(breakPoint->getValueCount(), 1);
        WebBreakPointAttributeValue* value = breakPoint->getValue(0);
        EXPECT_EQ(value->getKind(), EBPVK_WIDTH);
        EXPECT_TRUE(value->getBoolValue());
        found.push_back({breakPoint->getScreenWidth(), value->getIntValue()});
    }
    return found;
}
} // namespace

TEST_F(ColumnsContainerInsertion, TheAnswersDecideTheColumnsAndWhereTheyWrap)
{
    struct SCase
    {
        std::vector<stringw> typed;
        s32 columns;
        s32 widthPercent;
        // In the order the container keeps them: widest screen first.
        std::vector<SColumnBreakPoint> breakPoints;
    };
    const std::vector<SCase> cases = {
        // The texts shown first, taken as they are.
        {{}, 3, 33, {{600, 100}}},
        {{u"1", u"200"}, 1, 100, {{200, 100}}},
        // Four columns go two to a row before each takes the row.
        {{u"4", u"150"}, 4, 25, {{600, 50}, {300, 100}}},
        {{u"6", u"100"}, 6, 16, {{600, 100}}},
        // Clamped to 1 .. 6 columns and 1 .. 1000 pixels.
        {{u"9", u"5000"}, 6, 16, {{6000, 100}}},
        {{u"0", u"-20"}, 1, 100, {{1, 100}}},
        // Read as atoi reads: text that is no number counts as 0, and a
        // number ends at its first other character.
        {{u"three", u"wide"}, 1, 100, {{1, 100}}},
        {{u" 2.9", u"250px"}, 2, 50, {{500, 100}}},
    };
    open(700, 400);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.typed.empty() ? std::string("(as shown)")
                                     : kem::core::wideToUtf8(c.typed[0]).c_str() + std::string(" / ") +
                                           kem::core::wideToUtf8(c.typed[1]).c_str());
        host.typedAnswers = c.typed;
        insertWithTool();
        const std::vector<WebDocumentNode*> onPage = elementsUnder(site.page);
        ASSERT_EQ(onPage.size(), 1u);
        WebDocumentNode* container = onPage[0];
        EXPECT_EQ(host.getSelectedElement(), container);
        const std::vector<WebDocumentNode*> columns = elementsUnder(container);
        ASSERT_EQ(columns.size(), static_cast<size_t>(c.columns));
        for (WebDocumentNode* column : columns)
        {
            EXPECT_TRUE(column->isOfType(ElementType::ResponsiveContainer));
            EXPECT_TRUE(column->isSizeXInPercent());
            EXPECT_EQ(column->getSize().Width, c.widthPercent);
            EXPECT_EQ(column->getSize().Height, -1);
            EXPECT_EQ(breakPointsOf(column), c.breakPoints);
        }

        // One undo step takes the container with its columns away.
        UndoManager::get(true)->undo();
        EXPECT_TRUE(elementsUnder(site.page).empty());
        EXPECT_FALSE(UndoManager::get(true)->canUndo());
    }
}

TEST_F(ColumnsContainerInsertion, AsksForColumnsAndTheirMinimumWidth)
{
    open(700, 400);
    host.typedAnswers = {u"2", u"300"};
    insertWithTool();
    EXPECT_EQ(host.askedTitle, stringw(u"Container with Columns"));
    ASSERT_EQ(host.askedFields.size(), 2u);
    EXPECT_EQ(stringw(host.askedFields[0].label), stringw(u"Amount of Columns:"));
    EXPECT_EQ(host.askedFields[0].text, stringw(u"3"));
    EXPECT_EQ(stringw(host.askedFields[1].label),
              stringw(u"Minimal width for a column:\n(Will jump to next line if space is smaller)"));
    EXPECT_EQ(host.askedFields[1].text, stringw(u"200"));
}

TEST_F(ColumnsContainerInsertion, CancelInsertsNothingAndLeavesNoUndoStep)
{
    open(700, 400);
    host.answerOk = false;
    insertWithTool();
    EXPECT_TRUE(elementsUnder(site.page).empty());
    EXPECT_EQ(host.getSelectedElement(), nullptr);
    EXPECT_FALSE(UndoManager::get(true)->canUndo());
}

TEST_F(ColumnsContainerInsertion, RedoBringsTheColumnsBackWithTheirBreakPoints)
{
    open(700, 400);
    host.typedAnswers = {u"4", u"200"};
    insertWithTool();
    UndoManager::get(true)->undo();
    ASSERT_TRUE(elementsUnder(site.page).empty());
    UndoManager::get(true)->redo();
    const std::vector<WebDocumentNode*> onPage = elementsUnder(site.page);
    ASSERT_EQ(onPage.size(), 1u);
    const std::vector<WebDocumentNode*> columns = elementsUnder(onPage[0]);
    ASSERT_EQ(columns.size(), 4u);
    for (WebDocumentNode* column : columns)
        EXPECT_EQ(breakPointsOf(column), (std::vector<SColumnBreakPoint>{{800, 50}, {400, 100}}));
}

// The canvas lays the page out at its own width: the columns share a row
// while it is at least columns x minimum width wide, and each takes the row
// of its own below that.
TEST_F(ColumnsContainerInsertion, TheColumnsShareARowUntilTheCanvasIsNarrowerThanTheirMinimumWidths)
{
    open(700, 500);
    const s32 canvasWidth = canvas()->GetClientSize().x;
    ASSERT_GT(canvasWidth, 3 * 200);
    ASSERT_LT(canvasWidth, 3 * 250);

    host.typedAnswers = {u"3", u"200"};
    insertWithTool();
    std::vector<WebDocumentNode*> columns = elementsUnder(elementsUnder(site.page)[0]);
    ASSERT_EQ(columns.size(), 3u);
    for (size_t i = 1; i < columns.size(); ++i)
    {
        EXPECT_EQ(columns[i]->getLayoutRect().y1, columns[0]->getLayoutRect().y1);
        EXPECT_GE(columns[i]->getLayoutRect().x1, columns[i - 1]->getLayoutRect().x2);
    }
    UndoManager::get(true)->undo();

    host.typedAnswers = {u"3", u"250"};
    insertWithTool();
    columns = elementsUnder(elementsUnder(site.page)[0]);
    ASSERT_EQ(columns.size(), 3u);
    for (size_t i = 1; i < columns.size(); ++i)
    {
        EXPECT_EQ(columns[i]->getLayoutRect().x1, columns[0]->getLayoutRect().x1);
        EXPECT_GE(columns[i]->getLayoutRect().y1, columns[i - 1]->getLayoutRect().y2);
    }
}

} // namespace columnscontainerinsertiontest
