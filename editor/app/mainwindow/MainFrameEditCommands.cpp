// The main window's edit commands: undo and redo, the clipboard, delete,
// symbols, line height, text float, z-order, table and hyperlink commands,
// and new pages, page templates and folders.

#include "app/commands/CustomLineHeight.h"
#include "app/commands/ElementClipboard.h"
#include "app/mainwindow/MainFrame.h"
#include "core/text/UiTexts.h"
#include "core/text/kemCssText.h"
#include "dialogs/CustomButtonMsgBoxDialog.h"
#include "dialogs/UserInputDialog.h"
#include "dialogs/UserSelectPageDialog.h"
#include "model/element/ChoiceLabelLists.h"
#include "model/element/WebDocumentNode.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "model/site/WebDocument.h"
#include "model/tree/UndoManager.h"
#include "render/wx/WxText.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/explorer/DocGraphExplorer.h"
#include "ui/view/MainView.h"
#include "ui/view/WebDocumentView.h"

#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/textctrl.h>

#include <algorithm>

using kem::RefPtr;
using kem::s32;

namespace
{
// Copy and paste both ask here for the format, so what one puts on the clipboard is found by the
// other under the same name.
wxDataFormat elementFormat()
{
    return wxDataFormat(kem::app::elementClipboardFormat);
}

// The clipboard open for the length of a scope.
class OpenClipboard
{
public:
    // Opening can fail, for instance while another program holds the clipboard, so users of this
    // class test the object before they touch the clipboard.
    OpenClipboard() : Opened(wxTheClipboard->Open()) {}
    ~OpenClipboard()
    {
        // A failed Open gets no matching Close.
        if (Opened)
            wxTheClipboard->Close();
    }
    // A copied object would close the same clipboard a second time.
    OpenClipboard(const OpenClipboard&) = delete;
    OpenClipboard& operator=(const OpenClipboard&) = delete;
    explicit operator bool() const { return Opened; }

private:
    bool Opened;
};

// A text field has the keyboard focus: it copies, cuts and
// pastes its own text.
// The text field or editable list that has the focus, or null: the edit
// commands work on its text through its own calls.
wxTextEntry* focusedTextEntry()
{
    // May be null when no window of the program has the focus; both casts then give null too,
    // which callers read as "no text field".
    wxWindow* focus = wxWindow::FindFocus();
    if (auto* text = dynamic_cast<wxTextCtrl*>(focus))
        return text;
    return dynamic_cast<wxComboBox*>(focus);
}

// Null when the keyboard focus is anywhere but on a canvas, such as in the site explorer. Callers
// use this to tell canvas commands from the others.
WebDocumentEditor* focusedEditor()
{
    return dynamic_cast<WebDocumentEditor*>(wxWindow::FindFocus());
}
} // namespace

void MainFrame::refreshAllPanes()
{
    updateViews(true, true, true, false);
}

void MainFrame::refreshAfterUndoOrRedo()
{
    refreshAllPanes();
    // The step brought back its page and then its selection; each canvas now
    // edits text only where that selection does, as after a click on it.
    // Left as the page's showing made it, the page itself stayed in text
    // editing with the restored element selected, and the keys went to its
    // caret: the arrows, Copy and Paste did nothing until the next click.
    if (mainView)
        mainView->refreshAllViews(true);
}

void MainFrame::onUndo(wxCommandEvent&)
{
    UndoManager::get(true)->undo();
    refreshAfterUndoOrRedo();
}

void MainFrame::onRedo(wxCommandEvent&)
{
    UndoManager::get(true)->redo();
    refreshAfterUndoOrRedo();
}

// Picks what to copy from the focus: selected text, the element in text editing or selected on the
// canvas, or a page or folder in the site explorer. The bytes are written before the clipboard is
// opened, so a failure up to there leaves its old content alone. The result tells a cut what to
// delete, and the optional list is filled only once the clipboard has accepted elements; for
// selected text it stays empty.
MainFrame::ECopied MainFrame::putSelectionOnClipboard(std::vector<RefPtr<WebHierarchicalElement>>* copied)
{
    if (!document)
        return ECopied::Nothing;
    std::vector<kem::u8> bytes;
    wxString plainText;
    bool hasPlainText = false;
    std::vector<WebHierarchicalElement*> elements;
    if (WebDocumentEditor* editor = focusedEditor())
    {
        WebDocumentView* view = getCurrentView();
        WebDocumentTextNode* editing = view ? view->getTextEditElement() : nullptr;
        if (editing && editing->hasSelection())
        {
            // Selected text is kept twice: as plain text, and in the program's own format in the
            // byte buffer.
            plainText = kem::render::toWx(editing->getSelectedText());
            hasPlainText = true;
            if (!kem::app::writeSelectedTextForClipboard(*editing, bytes))
                return ECopied::Nothing;
        }
        else if (editing)
        {
            // A page in text editing with a bare caret is not copied as a whole, unless the site
            // explorer is active and the page itself is what the user means.
            if (editing->isOfType(ElementType::Page) && !isDocumentExplorerActive())
                return ECopied::Nothing;
            elements = kem::app::elementsToCopy(*editing, selection.getList());
        }
        else
        {
            WebDocumentNode* selected = editor->getSelectedNodeOnPage(false, true, false);
            if (!selected)
                return ECopied::Nothing;
            elements = kem::app::elementsToCopy(*selected, selection.getList());
        }
    }
    else
    {
        // Without a focused canvas, only a page or folder can be copied, and only while the site
        // explorer is active.
        WebHierarchicalElement* selected = selection.getSelected();
        const bool pageOrFolder =
            selected && (selected->isOfType(ElementType::Page) || selected->isOfType(ElementType::Folder));
        if (!pageOrFolder || !isDocumentExplorerActive())
            return ECopied::Nothing;
        elements = kem::app::elementsToCopy(*selected, selection.getList());
    }
    // For selected text the bytes are written already and the element list is empty, so this step
    // is skipped.
    if (!hasPlainText && !kem::app::writeElementsForClipboard(elements, bytes))
        return ECopied::Nothing;

    OpenClipboard clipboard;
    if (!clipboard)
        return ECopied::Nothing;
    // From here on the previous content is gone, even if the new data is refused below.
    wxTheClipboard->Clear();
    // One object carries both formats: other programs can take the plain text, while this one
    // finds its own format.
    auto* data = new wxDataObjectComposite();
    if (hasPlainText)
        data->Add(new wxTextDataObject(plainText));
    auto* elementData = new wxCustomDataObject(elementFormat());
    // The data object makes its own copy of the bytes, so the local buffer may go when the method
    // ends.
    elementData->SetData(bytes.size(), bytes.data());
    // Marked as the preferred format, ahead of the plain text added before it.
    data->Add(elementData, true);
    // The clipboard owns what it accepted, and nothing it refused.
    if (!wxTheClipboard->SetData(data))
    {
        delete data;
        return ECopied::Nothing;
    }
    // Shared references keep the elements alive while a cut takes them out of the tree.
    if (copied)
        for (WebHierarchicalElement* element : elements)
            copied->push_back(RefPtr<WebHierarchicalElement>::share(element));
    return hasPlainText ? ECopied::SelectedText : ECopied::Elements;
}

void MainFrame::copySelection(wxCommandEvent&)
{
    if (wxTextEntry* entry = focusedTextEntry())
        entry->Copy();
    else
        putSelectionOnClipboard();
}

void MainFrame::cutSelection(wxCommandEvent&)
{
    if (wxTextEntry* entry = focusedTextEntry())
    {
        entry->Cut();
        return;
    }
    // Only what really reached the clipboard is deleted. In text editing
    // with nothing selected the copy took the whole element, so the element
    // goes, not the character after the caret; of the multi-selection only
    // the entries copied with the element (those under its parent) go.
    std::vector<RefPtr<WebHierarchicalElement>> copied;
    switch (putSelectionOnClipboard(&copied))
    {
    case ECopied::Nothing:
        break;
    case ECopied::SelectedText:
        // The selected text belongs to the focused canvas, so the deletion goes by focus again and
        // reaches its text editing.
        deleteWhereFocused();
        break;
    case ECopied::Elements:
        deleteElements(copied);
        break;
    }
}

void MainFrame::deleteSelection(wxCommandEvent&)
{
    deleteWhereFocused();
}

// True means a text field has the focus and the key is used up, even if nothing was removed.
// Returning false in those cases would let the deletion go on to the selected elements.
bool MainFrame::deleteInTextField()
{
    wxTextEntry* entry = focusedTextEntry();
    if (!entry)
        return false;
    // A read-only field swallows the key and keeps its text.
    if (!entry->IsEditable())
        return true;
    long from = 0;
    long to = 0;
    entry->GetSelection(&from, &to);
    // Equal ends mean a caret without a selection; the character after it is taken. With the caret
    // at 3, the range becomes 3 to 4.
    if (from == to)
        to = from + 1;
    // The caret stands at the end, with nothing after it: in a text of 5 characters, from is 5 and
    // to becomes 6, past the last position.
    if (to > entry->GetLastPosition())
        return true;
    entry->Remove(from, to);
    entry->SetInsertionPoint(from);
    return true;
}

// Tries three places in order and stops at the first that takes the key: a focused text field,
// text editing on a focused canvas, then the selected elements. Changing the order could delete an
// element while the user is typing.
void MainFrame::deleteWhereFocused()
{
    if (deleteInTextField())
        return;
    if (WebDocumentEditor* editor = focusedEditor(); editor && editor->deleteInTextEditing())
        return;
    deleteSelectedElements();
}

void MainFrame::deleteSelectedElements()
{
    // The main selection decides whether anything goes at all: with none, with the project or a
    // table cell, or with a page while the explorer is inactive, the other listed elements stay
    // too.
    RefPtr<WebHierarchicalElement> selected = RefPtr<WebHierarchicalElement>::share(selection.getSelected());
    if (!selected || selected->isOfType(ElementType::Document) || selected->isOfType(ElementType::TableCell) ||
        (selected->isOfType(ElementType::Page) && !isDocumentExplorerActive()))
        return;
    std::vector<RefPtr<WebHierarchicalElement>> doomed;
    // Pages listed while the site explorer was active stay once it is not:
    // the user deletes on the canvas what the canvas shows selected.
    const bool pagesToo = isDocumentExplorerActive();
    // References are gathered first, because the deletion clears the selection this list was made
    // from.
    const kem::core::array<WebHierarchicalElement*> listed = selection.elementsToDetach();
    for (kem::u32 i = 0; i < listed.size(); ++i)
        if (pagesToo || !listed[i]->isOfType(ElementType::Page))
            doomed.push_back(RefPtr<WebHierarchicalElement>::share(listed[i]));
    deleteElements(doomed);
}

// Removes the elements as one undo step and clears the selection. The caller's references keep the
// elements alive through the loop and the change of selection.
void MainFrame::deleteElements(const std::vector<RefPtr<WebHierarchicalElement>>& doomed)
{
    UndoManager* undo = UndoManager::get(true);
    {
        UndoManager::ScopedUndoStep step(undo);
        for (const RefPtr<WebHierarchicalElement>& element : doomed)
        {
            // The project and a table's cells never go on their own.
            if (element->isOfType(ElementType::Document) || element->isOfType(ElementType::TableCell))
                continue;
            // An element inside another doomed one leaves with it. If a container and its child
            // are both listed, only the container is detached and the child stays inside it, so
            // undo has one removal to reverse.
            const bool goesWithAncestor = std::any_of(
                doomed.begin(), doomed.end(), [&](const auto& other) { return element->hasAncestor(other.get()); });
            // Without a parent the element is already out of the tree.
            if (!goesWithAncestor && element->getParent())
                element->removeFromParent(undo);
        }
        // Cleared within the step, and also when every element was skipped, so the selection can't
        // go on naming detached elements.
        selection.clearList();
        setSelectedElement(nullptr, true, true);
    }
    refreshAllPanes();
}

// A focused text field pastes for itself. Otherwise the program's own format comes first, and
// plain text is taken only while a focused canvas is in text editing.
void MainFrame::pasteFromClipboard(wxCommandEvent&)
{
    if (wxTextEntry* entry = focusedTextEntry())
    {
        entry->Paste();
        return;
    }
    if (!document || !mainView)
        return;
    OpenClipboard clipboard;
    if (!clipboard)
        return;
    WebDocumentView* view = getCurrentView();
    WebDocumentTextNode* editing = view ? view->getTextEditElement() : nullptr;
    if (wxTheClipboard->IsSupported(elementFormat()))
    {
        // The target is the text being edited, else the selected element, else the page shown in
        // the current view.
        WebHierarchicalElement* target = editing ? editing : selection.getSelected();
        if (!target && view)
            target = view->getPage();
        wxCustomDataObject data(elementFormat());
        if (!target || !wxTheClipboard->GetData(data))
            return;
        // The bytes belong to the local data object, so they are used before it goes out of scope.
        // Once the own format is present, the plain text is not tried, even if these bytes fail to
        // load.
        pasteElements(*target, editing, data.GetData(), data.GetSize());
        return;
    }
    WebDocumentEditor* editor = focusedEditor();
    if (!editor || !editing)
        return;
    wxTextDataObject text;
    if (!wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || !wxTheClipboard->GetData(text))
        return;
    if (editing->replaceSelection(kem::render::fromWx(text.GetText()), UndoManager::get(true)))
        editor->refreshView(false, false);
}

// Loads the bytes as a separate temporary project, then inserts its children where the target
// allows. The editing text may be null; it matters for the selection afterwards.
void MainFrame::pasteElements(WebHierarchicalElement& target, WebDocumentTextNode* editing, const void* bytes,
                              std::size_t size)
{
    UndoManager* undo = UndoManager::get(true);
    // Open until the method returns, so the insertion and the protection of pages are undone
    // together.
    UndoManager::ScopedUndoStep step(undo);
    // Null when the bytes give no project; nothing has been changed by then.
    RefPtr<WebDocument> pasted = kem::app::loadClipboardProject(bytes, size);
    if (!pasted)
        return;
    const kem::app::SPasteTarget where = kem::app::choosePasteTarget(target, pasted->getChildren());
    const std::vector<WebHierarchicalElement*> inserted = kem::app::pasteElements(*pasted, where, undo);
    // A pasted protection guards its page as one placed with the editor does.
    WebDocumentEditor::protectPagesOf(inserted, undo, this);
    // Pasted text spans become part of a text, so the text being edited stays selected instead of
    // the span. Other elements are selected themselves.
    if (!inserted.empty() && !inserted.front()->isOfType(ElementType::TextSpan))
    {
        // The first element replaces the selection and the rest join it: of three pasted, number 0
        // is selected here, and 1 and 2 are added if they are document nodes.
        setSelectedElement(inserted.front(), true, false);
        for (std::size_t i = 1; i < inserted.size(); ++i)
            if (inserted[i]->isOfType(ElementType::DocumentNode))
                addToSelection(inserted[i]);
    }
    else if (editing)
    {
        setSelectedElement(editing, true, false);
    }
    // Drops this reference to the temporary project before the panes are rebuilt.
    pasted = {};
    refreshAllPanes();
}

void MainFrame::onInsertSymbol(wxCommandEvent& event)
{
    WebDocumentView* view = getCurrentView();
    WebDocumentTextNode* editing = view ? view->getTextEditElement() : nullptr;
    // Zero stands for a menu id without a symbol, and the command then does nothing.
    const char16_t symbol = specialCharacterForMenuId(event.GetId());
    if (!editing || !symbol)
        return;
    {
        UndoManager* undo = UndoManager::get(true);
        UndoManager::ScopedUndoStep step(undo);
        editing->insertCharacter(symbol, editing->getCaretPosition(), undo);
    }
    updateViews(false, false, true, false);
}

// Works on the text being edited, else on a selected text element. The value is settled first and
// the undo step opened after it, so a cancelled dialog leaves no step behind.
void MainFrame::onLineHeight(wxCommandEvent& event)
{
    WebDocumentView* view = getCurrentView();
    WebDocumentEditor* editor = view ? view->getEditor() : nullptr;
    WebDocumentTextNode* target = view ? view->getTextEditElement() : nullptr;
    // The cast gives null for a selected element that holds no text, and the command ends below.
    if (!target && editor)
        target = dynamic_cast<WebDocumentTextNode*>(editor->getSelectedNodeOnPage(true, true, false));
    WebTextAttributesChangeAccess* access = target ? target->getTextAttributesChangeAccess() : nullptr;
    if (!access)
        return;
    // Without selected text the height applies to the whole text, as when the element is merely
    // selected on the canvas.
    const bool wholeText = !target->hasSelection();
    // Kept for any id not listed in the switch, which makes it the single line height.
    float lineHeight = 1.0f;
    switch (event.GetId())
    {
    case 6041:
        lineHeight = 1.5f;
        break;
    case 6042:
        lineHeight = 2.0f;
        break;
    case 6043:
    {
        // The dialog opens with the present height filled in, so the user adjusts that value.
        kem::render::TextStyle current;
        access->getTextAttributes(current);
        const wxString shown = wxString::FromUTF8(kem::core::floatToTrimmedText(current.lineHeight).c_str());
        UserInputDialog ask(UserInputDialog::Standard, this, kem::render::toWx(kem::texts::sTextFormatLineHeight),
                            kem::render::toWx(kem::texts::sTextFormatLineHeight), shown);
        if (ask.ShowModal() != wxID_OK)
            return;
        lineHeight = parseCustomLineHeight(ask.Value1.utf8_string());
        break;
    }
    default:
        break;
    }
    {
        UndoManager* undo = UndoManager::get(true);
        UndoManager::ScopedUndoStep step(undo);
        STextAttributeChange change;
        change.lineHeight = lineHeight;
        // The value comes with its own flag; this is the one attribute the command sets in the
        // change.
        change.changeLineHeight = true;
        access->changeTextAttributes(undo, wholeText, change);
    }
    updateViews(false, false, true, false);
}

void MainFrame::onTextFloat(wxCommandEvent& event)
{
    WebDocumentView* view = getCurrentView();
    WebDocumentEditor* editor = view ? view->getEditor() : nullptr;
    WebDocumentNode* selected = editor ? editor->getSelectedNodeOnPage(true, true, false) : nullptr;
    if (!selected || !selected->isInTextFlow())
        return;
    {
        UndoManager* undo = UndoManager::get(true);
        UndoManager::ScopedUndoStep step(undo);
        // The float value is the distance of the menu id from 6044: 6044 gives 0 and 6045 gives 1.
        // The ids must therefore stay consecutive and in the order of the float values.
        selected->setFloat(event.GetId() - 6044, undo);
    }
    updateViews(false, false, true, false);
}

// Null without a current view or when the view has no editor, so callers test the result.
WebDocumentEditor* MainFrame::getCurrentEditor() const
{
    WebDocumentView* view = getCurrentView();
    return view ? view->getEditor() : nullptr;
}

void MainFrame::onMoveToFront(wxCommandEvent&)
{
    if (WebDocumentEditor* editor = getCurrentEditor())
        editor->moveSelectionToFront();
}

void MainFrame::onMoveToBack(wxCommandEvent&)
{
    if (WebDocumentEditor* editor = getCurrentEditor())
        editor->moveSelectionToBack();
}

void MainFrame::onMoveForward(wxCommandEvent&)
{
    if (WebDocumentEditor* editor = getCurrentEditor())
        editor->moveSelectionForward();
}

void MainFrame::onMoveBackward(wxCommandEvent&)
{
    if (WebDocumentEditor* editor = getCurrentEditor())
        editor->moveSelectionBackward();
}

void MainFrame::onRemoveHyperlink(wxCommandEvent&)
{
    // A missing editor and a removal that returns false both lead to the message below.
    if (WebDocumentEditor* editor = getCurrentEditor(); editor && editor->removeHyperlink())
        return;
    if (mainView)
        showMessage(kem::core::stringw(kem::texts::sPleaseSelectHyperlinkForDeleting), kem::texts::sAppTitleShort);
}

void MainFrame::onTableCommand(wxCommandEvent& event)
{
    // The menu id is passed on unchanged; the editor decides which table command it means.
    if (WebDocumentEditor* editor = getCurrentEditor())
        editor->runTableCommand(event.GetId());
}

// If the project has pages, the user first chooses what to start from: a chosen page of this
// project is cloned with its children, and anything else leads to a new page. A project without
// pages gets one without a question.
void MainFrame::onAddPage(wxCommandEvent&)
{
    if (!document)
        return;
    WebHierarchicalElement* selected = selection.getSelected();
    // The page goes into the selected folder, or to the top of the project when something else is
    // selected.
    WebHierarchicalElement* folder = selected && selected->isOfType(ElementType::Folder) ? selected : nullptr;
    UndoManager* undo = UndoManager::get(true);
    WebElementList pages;
    document->collectAllOfType(ElementType::Page, pages, false);
    if (!pages.empty())
    {
        UserSelectPageDialog choose(this, document.get());
        if (choose.ShowModal() != wxID_OK)
            return;
        WebHierarchicalElement* original = choose.getPageToCopy();
        // No choice, or a page from outside this project, falls through to the creation of a new
        // page below.
        if (original && original->hasAncestor(document.get()))
        {
            auto copy = RefPtr<WebHierarchicalElement>::adopt(original->clone());
            if (!copy)
                return;
            // Done without the undo manager: the copy is not in the project yet, so recording its
            // joining below is enough.
            original->cloneChildrenInto(copy.get(), nullptr, false);
            UndoManager::ScopedUndoStep step(undo);
            copy->setParent(folder ? folder : document.get(), undo);
            // The copy's lines connect the copy's elements, not the
            // original's, which are on another page.
            WebElementIdMap renewed;
            // Fills the map with old and new ids for the whole copy, so it must finish before the
            // remapping. If elements 12 and 15 become 40 and 43, a line in the copy that named 12
            // and 15 then names 40 and 43.
            copy->assignNewIdsRecursive(true, &renewed);
            copy->remapIdsRecursive(renewed);
            copy->makeNameUnique();
            showPage(dynamic_cast<Diagram*>(copy.get()), true);
            updateViews(true, true, false, false);
            return;
        }
    }
    {
        UndoManager::ScopedUndoStep step(undo);
        // A null result means no page was made; there is nothing to show, but the views are still
        // refreshed.
        if (WebHierarchicalElement* page = document->addPage(undo, folder, false, getCurrentPage()))
            showPage(dynamic_cast<Diagram*>(page), true);
    }
    updateViews(true, true, false, false);
}

void MainFrame::onAddPageTemplate(wxCommandEvent&)
{
    if (!document)
        return;
    {
        UndoManager* undo = UndoManager::get(true);
        UndoManager::ScopedUndoStep step(undo);
        document->addPageTemplate(undo);
    }
    updateViews(false, true, true, false);
}

void MainFrame::onAddFolder(wxCommandEvent&)
{
    if (!document)
        return;
    WebHierarchicalElement* selected = selection.getSelected();
    // With a folder selected the new one is nested in it; otherwise null is passed as its parent.
    WebHierarchicalElement* folder = selected && selected->isOfType(ElementType::Folder) ? selected : nullptr;
    {
        UndoManager* undo = UndoManager::get(true);
        UndoManager::ScopedUndoStep step(undo);
        document->addFolder(undo, folder);
    }
    updateViews(false, true, true, false);
}

// Decides whether copy and delete may act on whole pages. Either sign is enough: the docking
// manager marks the explorer's pane as active, or the keyboard focus lies inside it.
bool MainFrame::isDocumentExplorerActive()
{
    if (!docExplorer)
        return false;
    // The manager returns an invalid entry for a window it doesn't manage, hence the IsOk test
    // before the state is read.
    const wxAuiPaneInfo& pane = auiManager.GetPane(docExplorer);
    if (pane.IsOk() && pane.IsShown() && (pane.state & wxAuiPaneInfo::optionActive))
        return true;
    // Climbs from the focused window through its parents, so a focused control inside the explorer
    // counts as the explorer.
    for (wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent())
        if (focus == docExplorer)
            return true;
    return false;
}
