// The main window's edit commands on an open project: the clipboard in the
// program's own format through the toolkit's real clipboard, delete, undo,
// and what Copy takes and Paste chooses.

#include "app/MainFrameTestSupport.h"
#include "app/commands/CustomLineHeight.h"
#include "app/commands/ElementClipboard.h"
#include "elements/forms/LoginPageBuilder.h"
#include "elements/table/WebDocumentNodeTable.h"
#include "elements/table/WebDocumentNodeTableCell.h"
#include "model/element/WebDocumentNode.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/php/PhpPeer.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "support/Utf8Text.h"
#include "ui/PageEditorTestSupport.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/explorer/DocGraphExplorer.h"
#include "ui/view/WebDocumentView.h"

#include <gtest/gtest.h>

#include <wx/aui/framemanager.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <set>

namespace editcommandstest
{
namespace
{
using namespace mainframetest;
using editortest::MessageRecorder;
using editortest::settleUntil;

WebHierarchicalElement* childAt(WebHierarchicalElement* parent, int index)
{
    auto it = parent->getChildren().begin();
    while (index-- > 0)
        ++it;
    return *it;
}

TEST(CustomLineHeight, ReadsTheNumberAndHoldsItBetweenOneThousandthAndEight)
{
    const struct
    {
        const char* typed;
        float value;
    } cases[] = {{"1.5", 1.5f}, {"2x", 2.0f},   {"12", 8.0f},       {"letters", 0.001f}, {"", 0.001f},
                 {"0", 0.001f}, {"-3", 0.001f}, {"0.0004", 0.001f}, {"8", 8.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(parseCustomLineHeight(c.typed), c.value) << c.typed;
}

// Three boxes on a page; the second and third hold a box each.
struct SBoxes
{
    WebHierarchicalElement* page;
    WebHierarchicalElement* boxes[3];
    WebHierarchicalElement* inner[2];
};

SBoxes addBoxes(WebDocument& project)
{
    SBoxes made{};
    made.page = project.addPage(nullptr, nullptr, false);
    for (int i = 0; i < 3; ++i)
    {
        made.boxes[i] = createElementByType(ElementType::Shape, made.page, nullptr);
        static_cast<WebDocumentNode*>(made.boxes[i])->setPositionAxes(20 + 120 * i, 30, true, true, nullptr);
        static_cast<WebDocumentNode*>(made.boxes[i])->setSize(100, 80, nullptr);
        made.boxes[i]->drop();
    }
    for (int i = 0; i < 2; ++i)
    {
        made.inner[i] = createElementByType(ElementType::Shape, made.boxes[i + 1], nullptr);
        made.inner[i]->drop();
    }
    return made;
}

// Copying one element of a multi-selection whose other members sit inside
// sibling containers copies those containers whole, in page order, once.
TEST(ElementClipboard, CopyTakesTheSiblingsThatHoldTheOtherSelectedElementsInPageOrder)
{
    registerModelElementTypes();
    registerPageElementTypes();
    auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    const SBoxes made = addBoxes(*project);
    kem::core::array<WebHierarchicalElement*> selection;
    selection.push_back(made.inner[1]);
    selection.push_back(made.inner[0]);
    selection.push_back(made.boxes[2]);
    const std::vector<WebHierarchicalElement*> copied = kem::app::elementsToCopy(*made.boxes[2], selection);
    EXPECT_EQ(copied, (std::vector<WebHierarchicalElement*>{made.boxes[1], made.boxes[2]}));

    // Pasted onto a box that cannot take pages, pages go to its parent.
    std::vector<kem::u8> bytes;
    ASSERT_TRUE(kem::app::writeElementsForClipboard(copied, bytes));
    kem::RefPtr<WebDocument> loaded = kem::app::loadClipboardProject(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getChildren().size(), 2u);
    const kem::app::SPasteTarget where = kem::app::choosePasteTarget(*made.inner[0], loaded->getChildren());
    EXPECT_FALSE(where.textPaste);

    // Bytes that are no project, or a project cut short, paste nothing.
    const std::string foreign = "not a project";
    EXPECT_FALSE(kem::app::loadClipboardProject(foreign.data(), foreign.size()));
    EXPECT_FALSE(kem::app::loadClipboardProject(bytes.data(), bytes.size() / 2));
}

class EditCommands : public MainFrameWithProject
{
protected:
    void openBoxes()
    {
        openFromCommandLine(saveProject("site.qfdd", [](WebDocument& project) { addBoxes(project); }));
        ASSERT_TRUE(Frame->getDocument());
        Frame->Show();
        Page = Frame->getCurrentPage();
        ASSERT_TRUE(Page);
        ASSERT_EQ(Page->getChildren().size(), 3u);
        Box = *Page->getChildren().begin();
    }
    // The canvas has the keyboard focus, as after a click on it.
    void focusCanvas()
    {
        WebDocumentEditor* editor = Frame->getCurrentEditor();
        ASSERT_TRUE(editor);
        editor->SetFocus();
        settleUntil([&] { return wxWindow::FindFocus() == editor; });
        ASSERT_EQ(wxWindow::FindFocus(), editor);
    }
    std::set<kem::s32> ids()
    {
        std::set<kem::s32> found;
        WebElementList all;
        Frame->getDocument()->collectAllOfType(ElementType::DocumentNode, all, false);
        for (WebHierarchicalElement* element : all)
            found.insert(element->getId());
        return found;
    }

    // A project whose page holds a 2 x 2 table; the table.
    WebDocumentNodeTable* openTable()
    {
        openFromCommandLine(saveProject("site.qfdd",
                                        [](WebDocument& project)
                                        {
                                            auto* page = project.addPage(nullptr, nullptr, false);
                                            auto* table = static_cast<WebDocumentNodeTable*>(
                                                createElementByType(ElementType::Table, page, nullptr));
                                            table->drop();
                                            table->createCells(2, 2);
                                        }));
        if (!Frame->getDocument())
            return nullptr;
        Frame->Show();
        return static_cast<WebDocumentNodeTable*>(Frame->getCurrentPage()->findChildOfType(ElementType::Table));
    }

    WebHierarchicalElement* Page = nullptr;
    WebHierarchicalElement* Box = nullptr;
};

// Copy an element, paste it twice: two independent copies with new Ids at
// the same place, each paste one undo step.
TEST_F(EditCommands, CopyAndPasteTwiceMakesTwoCopiesWithNewIdsOneUndoStepEach)
{
    openBoxes();
    focusCanvas();
    Frame->setSelectedElement(Box, true, true);
    const std::size_t elementsBefore = ids().size();
    command(6024);
    UndoManager* undo = UndoManager::get(true);
    const auto stepBefore = undo->getLastCompletedStep();
    command(6025);
    const auto stepAfterFirst = undo->getLastCompletedStep();
    command(6025);
    EXPECT_NE(stepAfterFirst, stepBefore);
    EXPECT_NE(undo->getLastCompletedStep(), stepAfterFirst);
    ASSERT_EQ(Page->getChildren().size(), 5u);
    EXPECT_EQ(ids().size(), elementsBefore + 2);
    auto* first = static_cast<WebDocumentNode*>(childAt(Page, 3));
    auto* second = static_cast<WebDocumentNode*>(childAt(Page, 4));
    EXPECT_EQ(first->getPosition().X, static_cast<WebDocumentNode*>(Box)->getPosition().X);
    EXPECT_EQ(second->getPosition().Y, static_cast<WebDocumentNode*>(Box)->getPosition().Y);
    EXPECT_EQ(Frame->getSelectedElement(), second);

    command(6020);
    EXPECT_EQ(Page->getChildren().size(), 4u);
    command(6020);
    EXPECT_EQ(Page->getChildren().size(), 3u);
}

// The password protection copied from the members page of one project and
// pasted onto the page of another guards that page as placing it with the
// editor does: the page becomes index.php, the project gets its login page,
// and the user is told both. Published, PHP's own server sends a visitor of
// the page to the login page and shows none of its content.
TEST_F(EditCommands, APastedProtectionGuardsThePublishedPageAndTheUserIsTold)
{
    openFromCommandLine(saveProject("members.qfdd",
                                    [](WebDocument& project)
                                    {
                                        auto* page = static_cast<Diagram*>(project.addPage(nullptr, nullptr, false));
                                        page->setName(u"members.php");
                                        WebHierarchicalElement* protection =
                                            createElementByType(ElementType::PasswordProtection, page, nullptr);
                                        protection->drop();
                                        protectPagesOf(*protection, nullptr);
                                    }));
    ASSERT_TRUE(Frame->getDocument());
    Frame->Show();
    focusCanvas();
    WebHierarchicalElement* copied = Frame->getDocument()->findFirstOfType(ElementType::PasswordProtection, false);
    ASSERT_TRUE(copied);
    Frame->setSelectedElement(copied, true, true);
    command(6024);

    openFromCommandLine(saveProject("ours.qfdd",
                                    [](WebDocument& project)
                                    {
                                        auto* page = static_cast<Diagram*>(project.addPage(nullptr, nullptr, false));
                                        page->setName(u"index.html");
                                        page->setTitle(u"Minutes");
                                        page->insertText(u"The minutes of our last meeting.", 0, nullptr);
                                    }));
    ASSERT_TRUE(Frame->getDocument());
    Diagram* ours = page(u"index.html");
    ASSERT_TRUE(ours);
    focusCanvas();
    Frame->setSelectedElement(nullptr, true, true);
    MessageRecorder recorder;
    command(6025);
    ASSERT_TRUE(ours->findFirstOfType(ElementType::PasswordProtection, false));
    EXPECT_EQ(utf8(ours->getName()), "index.php");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_NE(recorder.messages[0].find("changed to .PHP"), std::string::npos) << recorder.messages[0];
    EXPECT_NE(recorder.messages[0].find("A new web page has been added"), std::string::npos) << recorder.messages[0];

    // Published as the Publish command publishes.
    const std::string site = Folder.path("site");
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(Frame->getDocument(), wide(site).c_str(), ours, false, false, nullptr));
    run->setPhpPagesEnabled(true);
    run->publish();
    EXPECT_TRUE(run->getReport().succeeded());
    std::filesystem::create_directories(Folder.path("sessions"));
    phppeer::PhpServer php(site, Folder.path("sessions"), Folder.path("php.log"));
    ASSERT_TRUE(php.running());
    const phppeer::Visitor visitor(Folder.path("jar"));
    const auto answer = visitor.get(php.url("/index.php"));
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.location, php.url("/login.php"));
    EXPECT_EQ(answer.body.find("minutes"), std::string::npos) << answer.body;
    EXPECT_EQ(visitor.get(php.url("/index.html")).status, 404);
    EXPECT_EQ(visitor.get(php.url("/login.php")).status, 200);
}

// Cells copied from a table and pasted with a cell of it selected come in
// as new rows of the table after its own, in one undo step.
TEST_F(EditCommands, CellsPastedIntoATableFormNewRows)
{
    WebDocumentNodeTable* table = openTable();
    ASSERT_TRUE(table);
    focusCanvas();
    // A click on a cell starts editing its text; Ctrl+click lists another.
    auto* first = static_cast<WebDocumentNodeTableCell*>(childAt(table, 0));
    Frame->setSelectedElement(first, true, true);
    Frame->getCurrentEditor()->setTextEditingElement(first);
    Frame->addToSelection(childAt(table, 1));
    command(6024);
    Frame->getCurrentEditor()->setTextEditingElement(nullptr);
    Frame->setSelectedElement(childAt(table, 3), true, true);
    command(6025);
    ASSERT_EQ(table->getChildren().size(), 6u);
    EXPECT_EQ(table->getRowCount(), 3);
    EXPECT_EQ(static_cast<WebDocumentNodeTableCell*>(childAt(table, 4))->getRowNumber(), 2);
    EXPECT_EQ(static_cast<WebDocumentNodeTableCell*>(childAt(table, 5))->getRowNumber(), 2);
    command(6020);
    EXPECT_EQ(table->getChildren().size(), 4u);
}

// The main window's table commands act on the selected cell's table: a
// merge takes the listed cells with the selected one, a row goes in below,
// and each is undone in one step.
TEST_F(EditCommands, TableCommandsOfTheMainWindowEditTheSelectedCellsTable)
{
    WebDocumentNodeTable* table = openTable();
    ASSERT_TRUE(table);
    focusCanvas();
    auto* first = static_cast<WebDocumentNodeTableCell*>(childAt(table, 0));
    Frame->setSelectedElement(first, true, true);
    Frame->addToSelection(childAt(table, 3));
    command(6075);
    EXPECT_EQ(first->getColSpan(), 2);
    EXPECT_EQ(first->getRowSpan(), 2);
    EXPECT_EQ(Frame->getSelectedElement(), first);
    command(6067);
    EXPECT_EQ(table->getRowCount(), 3);
    command(6020);
    EXPECT_EQ(table->getRowCount(), 2);
    command(6020);
    EXPECT_EQ(first->getColSpan(), 1);
}

// Cut takes the element off the page and onto the clipboard; undo puts it
// back, and a paste brings the clipboard's copy.
TEST_F(EditCommands, CutThenUndoRestoresAndThePasteBringsACopy)
{
    openBoxes();
    focusCanvas();
    Frame->setSelectedElement(Box, true, true);
    const kem::s32 id = Box->getId();
    command(6023);
    EXPECT_EQ(Page->getChildren().size(), 2u);
    EXPECT_EQ(Frame->getSelectedElement(), nullptr);
    command(6020);
    ASSERT_EQ(Page->getChildren().size(), 3u);
    EXPECT_EQ((*Page->getChildren().begin())->getId(), id);
    Frame->setSelectedElement(Page, true, true);
    command(6025);
    EXPECT_EQ(Page->getChildren().size(), 4u);
}

// Cut deletes only what the copy took: of a multi-selection, the entries
// under another parent than the selected element's stay where they are.
TEST_F(EditCommands, CutDeletesOnlyWhatWentOnTheClipboard)
{
    openBoxes();
    focusCanvas();
    WebHierarchicalElement* outer = childAt(Page, 1);
    ASSERT_EQ(outer->getChildren().size(), 1u);
    WebHierarchicalElement* inner = *outer->getChildren().begin();
    Frame->setSelectedElement(inner, true, true);
    Frame->addToSelection(inner);
    Frame->addToSelection(Box);
    command(6023);
    EXPECT_TRUE(outer->getChildren().empty());
    EXPECT_EQ(Box->getParent(), Page) << "an element that was not copied was cut";
    Frame->setSelectedElement(Page, true, true);
    command(6025);
    EXPECT_EQ(Page->getChildren().size(), 4u);
}

// With a text field focused, the menu's Cut, Copy and Paste work on its text.
TEST_F(EditCommands, CutCopyAndPasteWorkInAFocusedTextField)
{
    openBoxes();
    auto* field = new wxTextCtrl(Frame, wxID_ANY, "abcd");
    field->SetFocus();
    settleUntil([&] { return wxWindow::FindFocus() == field; });
    ASSERT_EQ(wxWindow::FindFocus(), field);
    field->SetSelection(1, 3);
    command(6024);
    EXPECT_EQ(field->GetValue(), "abcd");
    field->SetInsertionPointEnd();
    command(6025);
    EXPECT_EQ(field->GetValue(), "abcdbc");
    field->SetSelection(0, 1);
    command(6023);
    EXPECT_EQ(field->GetValue(), "bcdbc");
    EXPECT_EQ(Page->getChildren().size(), 3u);
    field->Destroy();
}

// Delete leaves the project root, and a page while the site explorer is not
// active; a text field with the focus loses the character after the caret.
TEST_F(EditCommands, DeleteSparesThePageAndDeletesInAFocusedTextField)
{
    openBoxes();
    focusCanvas();
    Frame->setSelectedElement(Page, true, true);
    command(6026);
    EXPECT_TRUE(Page->getParent());
    Frame->setSelectedElement(Frame->getDocument(), true, true);
    command(6026);

    // Each element once, even when it is selected and in the multi-selection
    // with an element inside it.
    Frame->setSelectedElement(Box, true, true);
    Frame->addToSelection(Box);
    Frame->addToSelection(childAt(Page, 1));
    command(6026);
    EXPECT_EQ(Page->getChildren().size(), 1u);
    command(6020);
    EXPECT_EQ(Page->getChildren().size(), 3u);

    auto* field = new wxTextCtrl(Frame, wxID_ANY, "abcd");
    field->SetFocus();
    settleUntil([&] { return wxWindow::FindFocus() == field; });
    field->SetInsertionPoint(1);
    command(6026);
    EXPECT_EQ(field->GetValue(), "acd");
    field->SetSelection(0, 2);
    command(6026);
    EXPECT_EQ(field->GetValue(), "d");
    field->Destroy();
}

// A page joins the multi-selection while the site explorer has the
// keyboard; Delete on the canvas afterwards takes the selected box and
// leaves the page.
TEST_F(EditCommands, DeleteOnTheCanvasLeavesAPageListedWhileTheExplorerWasActive)
{
    openBoxes();
    WebHierarchicalElement* second = Frame->getDocument()->addPage(nullptr, nullptr, false);
    wxWindow* explorer = nullptr;
    wxAuiPaneInfoArray& panes = Frame->getAuiManager().GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (dynamic_cast<DocGraphExplorer*>(panes[i].window))
            explorer = panes[i].window;
    ASSERT_TRUE(explorer);
    explorer->SetFocus();
    settleUntil([&] { return Frame->isDocumentExplorerActive(); });
    ASSERT_TRUE(Frame->isDocumentExplorerActive());
    Frame->setSelectedElement(Box, true, true);
    Frame->addToSelection(second);
    ASSERT_TRUE(Frame->isInSelection(second));

    focusCanvas();
    command(6026);
    EXPECT_TRUE(second->getParent());
    EXPECT_FALSE(Box->getParent());
}

// Add Page in a project without pages adds index.html without asking.
TEST_F(EditCommands, TheFirstPageIsIndexHtmlAndFoldersAndTemplatesAreNumbered)
{
    openFromCommandLine(saveProject("empty.qfdd", [](WebDocument&) {}));
    ASSERT_TRUE(Frame->getDocument());
    command(6084);
    EXPECT_TRUE(page(u"index.html"));
    command(6086);
    command(6085);
    EXPECT_TRUE(Frame->getDocument()->findByTypeAndName(ElementType::Folder, u"Folder1", false));
    EXPECT_TRUE(Frame->getDocument()->findByTypeAndName(ElementType::StylePage, u"PageTemplate1", false));
}
} // namespace

namespace
{
// Copy with a text selection puts the plain text and the styled runs on the
// clipboard; pasted into another text being edited, the runs replace its
// selection at its caret.
TEST_F(EditCommands, SelectedTextCopiesAsTextAndRunsAndPastesIntoTheEditedText)
{
    openBoxes();
    focusCanvas();
    auto* from = dynamic_cast<WebDocumentTextNode*>(Box);
    auto* into = dynamic_cast<WebDocumentTextNode*>(childAt(Page, 1));
    ASSERT_TRUE(from && into);
    from->insertText(stringw(u"Hello world"), 0, nullptr);
    into->insertText(stringw(u"abcXYZ"), 0, nullptr);
    WebDocumentEditor* editor = Frame->getCurrentEditor();
    editor->setTextEditingElement(from);
    from->setSelection(6, 11);
    command(6024);

    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject plain;
    EXPECT_TRUE(wxTheClipboard->GetData(plain));
    EXPECT_EQ(plain.GetText(), "world");
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(kem::app::elementClipboardFormat)));
    wxTheClipboard->Close();

    editor->setTextEditingElement(into);
    into->setSelection(3, 6);
    command(6025);
    EXPECT_EQ(filetest::narrow(into->getText()), "abcworld");
    EXPECT_EQ(filetest::narrow(from->getText()), "Hello world");
    command(6020);
    EXPECT_EQ(filetest::narrow(into->getText()), "abcXYZ");
}
} // namespace

} // namespace editcommandstest
