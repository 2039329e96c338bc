// The text-format tools of the page view: every change goes through the
// text-attribute access of the elements concerned, one undo step per
// command, and the toolbar is then read back from the attributes.

#include "ui/view/WebDocumentView.h"

#include "core/text/UiTexts.h"
#include "core/threads/kemClock.h"
#include "model/element/WebDocumentNode.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebBulletListData.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/richtext/WebTextAttributesChangeAccess.h"
#include "model/richtext/WebTextSpan.h"
#include "model/site/WebDocument.h"
#include "model/tree/UndoManager.h"
#include "render/TextStyle.h"
#include "render/wx/WxText.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/canvas/WebDocumentEditor.h"
#include "ui/colour/ColorConversions.h"
#include "ui/colour/ColorPickerButton.h"
#include "ui/colour/FloatColorSelectionTransientWindow.h"
#include "ui/shell/NamedBitmaps.h"
#include "ui/view/IViewDialogs.h"
#include "ui/view/MainView.h"
#include "ui/view/STextShadow.h"
#include "ui/view/TextToolbarRules.h"
#include "ui/widgets/FontIconComboBox.h"
#include "ui/widgets/InstalledFaceNames.h"

#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/toolbar.h>

#include <string>
#include <vector>

using kem::s32;
using kem::u32;
using kem::core::stringw;
using kem::render::TextStyle;
using namespace texttoolbar;

namespace
{
// One toolbar button. The tooltip is the address of a text variable, not the text, so the tables
// can be compile-time constants while addTool looks the text up when the button is made.
struct SToolRow
{
    int id;
    bool toggle;
    const char16_t* const* tooltip;
    const char* smallIcon;
    const char* largeIcon;
};

// The first row, after the position list.
constexpr SToolRow styleTools[] = {
    {hyperlinkToolId, false, &kem::texts::sTextInsertEditLink, "link", "png_link"},
    {alignLeftToolId, true, &kem::texts::sTextFormatLeft, "text_align_left", "png_text_align_left"},
    {alignCenterToolId, true, &kem::texts::sTextFormatCenter, "text_align_center", "png_text_align_center"},
    {alignRightToolId, true, &kem::texts::sTextFormatRight, "text_align_right", "png_text_align_right"},
    {justifyToolId, true, &kem::texts::sTextFormatJustify, "text_align_justify", "png_text_align_justify"},
    {boldToolId, true, &kem::texts::sTextFormatBold, "text_bold", "png_text_bold"},
    {italicToolId, true, &kem::texts::sTextFormatItalic, "text_italic", "png_text_italic"},
    {underlineToolId, true, &kem::texts::sTextFormatUnderline, "text_underline", "png_text_align_underline"},
    {textShadowToolId, false, &kem::texts::sTextEditShadow, "shadow", "png_shadow"},
    {boxShadowToolId, false, &kem::texts::sEditBoxShadow, "boxshadow", "boxshadow"},
};

// These go to formatBar, the others to toolBar. Code that reads or sets a tool's state has to ask
// the bar that holds it.
constexpr SToolRow listTools[] = {
    {bulletListToolId, true, &kem::texts::sToolNameList, "comp_list", "png_comp_list"},
    {orderedListToolId, true, &kem::texts::sToolNameListOrdered, "comp_list_ordered", "png_comp_list_ordered"},
    {outdentToolId, false, &kem::texts::sToolNameOutdent, "indent_out", "png_indent_out"},
    {indentToolId, false, &kem::texts::sToolNameIndent, "indent", "png_indent"},
};

constexpr SToolRow invisibleCharactersTool = {invisibleCharactersToolId, true,
                                              &kem::texts::sToolNameShowInvisibleCharacters, "invisible_characters",
                                              "png_invisible_characters"};

// The colour popup's options: the palette, the shades and the hex field.
constexpr int colourPopupStyle = 0x13;
// A click on the colour button this soon after the popup was dismissed is
// the click that dismissed it.
constexpr u32 reopenDelayMs = 200;
constexpr s32 colourMergeMs = 1000;

// A toggle row becomes a check tool, whose pressed state updateTextToolbar sets and onTextTool
// reads back with GetToolState.
void addTool(wxToolBar* toolBar, const SToolRow& row, int iconSize)
{
    toolBar->AddTool(row.id, wxEmptyString, getNamedBitmapForSize(row.smallIcon, row.largeIcon, iconSize),
                     kem::render::toWx(*row.tooltip), row.toggle ? wxITEM_CHECK : wxITEM_NORMAL);
}

// A null node counts as no text, so callers can pass the selection unchecked.
bool isRichText(const WebDocumentNode* node)
{
    return node && node->isOfType(ElementType::TextNode);
}

bool inTextFlow(const WebDocumentNode* node)
{
    return node && node->getPositionType() == WebDocumentNode::EPT_IN_TEXT_FLOW;
}

// The element that carries a link of its own, for a selected node that can.
WebDocumentNode* linkOwnerOf(WebDocumentNode* node)
{
    if (!node)
        return nullptr;
    // An image inside a menu entry hands the link to the entry: selecting the picture edits the
    // entry's link. An image elsewhere falls through to the loop below and carries its own.
    if (node->getType() == ElementType::Image && node->getParent() &&
        node->getParent()->getType() == ElementType::MenuEntry)
        return static_cast<WebDocumentNode*>(node->getParent());
    for (ElementTypeCode code : {ElementType::Image, ElementType::Shape, ElementType::FlexibleShape,
                                 ElementType::MenuEntry})
        if (node->getType() == code)
            return node;
    // Text elements end here too. For them editHyperlink goes on to the link under the caret or
    // the selected characters.
    return nullptr;
}
} // namespace

// Fills both bars, which must exist by now. Until it has made the two combo boxes,
// updateTextToolbar returns without doing anything.
void WebDocumentView::createTextTools()
{
    // Two rows, so that a page view beside the side panes of a laptop-wide
    // main window shows every tool (GTK moves what does not fit into an
    // overflow menu): the paragraph, character and shadow tools and the
    // marks after the position list, then the fields and the lists.
    const int iconSize = FromDIP(16);
    for (const SToolRow& row : styleTools)
        addTool(toolBar, row, iconSize);
    addTool(toolBar, invisibleCharactersTool, iconSize);

    wxArrayString sizes;
    for (const char* size : sizeItems())
        sizes.Add(size);
    // GTK cannot draw the size field 40 pixels wide: it widens it to its
    // own minimum, where the drop-down button leaves the text no room to
    // show a size or take a typed one.
    sizeCombo = new wxComboBox(formatBar, sizeComboId, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(70, -1)), sizes,
                               wxTE_PROCESS_ENTER, wxDefaultValidator, "comboBox");
    // Index 2 is the third entry of sizeItems, shown until updateTextToolbar writes the size of a
    // selection.
    sizeCombo->SetSelection(2);
    formatBar->AddControl(sizeCombo, wxEmptyString);
    formatBar->AddSeparator();

    fontCombo = new FontIconComboBox(formatBar, familyComboId, wxEmptyString, wxDefaultPosition,
                                     FromDIP(wxSize(220, -1)), 0, nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    fontCombo->setMaxItemWidth(FromDIP(300));
    // The list must be filled before an entry can be selected, and the count is checked because an
    // empty list has no entry 0.
    fillFontList();
    if (fontCombo->GetCount() > 0)
        fontCombo->SetSelection(0);
    formatBar->AddControl(fontCombo, wxEmptyString);
    formatBar->AddSeparator();

    colourButton = new ColorPickerButton(formatBar, wxDefaultPosition, colourButtonId, "A");
    formatBar->AddControl(colourButton, wxEmptyString);
    formatBar->AddSeparator();

    for (const SToolRow& row : listTools)
        addTool(formatBar, row, iconSize);
}

// Finds the bar by tool id, since the tools are spread over two. Returns null for an id that
// neither bar has, and skips a bar that is not there yet.
wxToolBar* WebDocumentView::getToolBarHolding(int id) const
{
    for (wxToolBar* bar : {toolBar, formatBar})
        if (bar && bar->FindById(id))
            return bar;
    return nullptr;
}

// Gathers what a text command acts on: the selected node's access first, then those of the other
// selected elements. The result is empty when the selected node has no text attributes. The
// parameter whole is written for a rich text node alone, so callers must set it to true
// beforehand.
std::vector<WebTextAttributesChangeAccess*> WebDocumentView::collectTextAccessors(bool& whole) const
{
    std::vector<WebTextAttributesChangeAccess*> accessors;
    WebDocumentNode* node = editor ? editor->getSelectedNodeOnPage(true, false, false) : nullptr;
    WebTextAttributesChangeAccess* first = node ? node->getTextAttributesChangeAccess() : nullptr;
    if (!first)
        return accessors;
    if (isRichText(node))
    {
        // A text counts as whole unless it is the one being edited and has characters selected.
        // With a bare caret the command therefore applies to the whole text.
        const WebDocumentTextNode* edited = editor->getTextEditingElement();
        whole = edited != node || !edited->hasSelection();
    }
    accessors.push_back(first);
    IEditorHost* host = getEditorHost();
    // A command on selected characters concerns that one text, so the other selected elements are
    // left out.
    if (!whole || !host)
        return accessors;
    const kem::core::array<WebHierarchicalElement*>& list = host->getSelectionList();
    for (kem::u32 i = 0; i < list.size(); ++i)
    {
        WebHierarchicalElement* element = list[i];
        // The selection list belongs to the host and can hold elements of other pages or elements
        // that are not document nodes. The type check also has to come before the cast below.
        if (!element || element == node || !element->isOfType(ElementType::DocumentNode) ||
            element->getPage(true) != page.get())
            continue;
        WebTextAttributesChangeAccess* access =
            static_cast<WebDocumentNode*>(element)->getTextAttributesChangeAccess();
        // Two elements may answer with the same access. Taking it twice would apply the change
        // twice within one undo step.
        if (access && std::find(accessors.begin(), accessors.end(), access) == accessors.end())
            accessors.push_back(access);
    }
    return accessors;
}

// Tells whether the alignment tools move the element within the text around it, rather than align
// its own content. A text element is moved as long as it is not being edited; another element
// needs text attributes of its own and an empty selection list. An element without text attributes
// gives false here and is handled by the no-access branches of updateTextToolbar and onTextTool.
bool WebDocumentView::isAnchoredSelection() const
{
    WebDocumentNode* node = editor ? editor->getSelectedNodeOnPage(true, false, false) : nullptr;
    if (!inTextFlow(node))
        return false;
    if (isRichText(node))
        return editor->getTextEditingElement() != node;
    IEditorHost* host = getEditorHost();
    return node->getTextAttributesChangeAccess() && (!host || host->getSelectionList().empty());
}

// Sets every control from the selection, so it can be called after any change of selection or
// attributes. With keepSizeText the size field keeps what it shows, which setFontSizeFromCombo
// uses to leave a typed size as it stands.
void WebDocumentView::updateTextToolbar(bool keepSizeText)
{
    if (!editor || !toolBar || !formatBar || !sizeCombo || !fontCombo)
        return;
    WebDocumentNode* node = editor->getSelectedNodeOnPage(true, false, false);
    WebTextAttributesChangeAccess* access = node ? node->getTextAttributesChangeAccess() : nullptr;
    WebDocumentTextNode* edited = editor->getTextEditingElement();
    // The list tools need a text in editing, not just a selected one, because lists are changed at
    // the caret.
    const bool listsApply = access && edited;
    if (access)
    {
        TextStyle style;
        access->getTextAttributes(style);
        // An element without a family of its own shows the default family, not an empty field.
        fontCombo->SetValue(kem::render::toWx(style.fontFamily.empty() ? stringw(defaultFamily) : style.fontFamily));
        if (!keepSizeText)
            sizeCombo->SetValue(std::to_string(style.size));
        s32 alignment = shownAlignment(style.flags);
        // For an element placed in text the buttons show its position there, matching what
        // onTextTool will change for the same selection.
        if (isAnchoredSelection())
            alignment = node->getAlignmentWhenAnchoredInText();
        // Check tools do not release one another, so all four are set and at most the matching one
        // stays pressed.
        for (int tool : {alignLeftToolId, alignRightToolId, alignCenterToolId, justifyToolId})
            toolBar->ToggleTool(tool, alignmentOfTool(tool) == alignment);
        toolBar->ToggleTool(boldToolId, (style.flags & TextStyle::Bold) != 0);
        toolBar->ToggleTool(italicToolId, (style.flags & TextStyle::Italic) != 0);
        toolBar->ToggleTool(underlineToolId, (style.flags & TextStyle::Underline) != 0);
        // The colour is packed as alpha, red, green, blue, and alpha is dropped: 0xff3366cc gives
        // 0x33, 0x66 and 0xcc, that is 51, 102 and 204.
        colourButton->SetColour(wxColour((style.color >> 16) & 0xff, (style.color >> 8) & 0xff, style.color & 0xff));
        // Without a list at the caret both list buttons are released; with one, exactly one of
        // them is pressed.
        const WebBulletListData* list = edited ? edited->getListAtCursor() : nullptr;
        formatBar->ToggleTool(bulletListToolId, list && list->isUnordered());
        formatBar->ToggleTool(orderedListToolId, list && !list->isUnordered());
        fontCombo->Enable();
        sizeCombo->Enable();
        // Counts through the ids, so those from alignLeftToolId to underlineToolId must stay
        // consecutive and hold nothing but text-format tools.
        for (int tool = alignLeftToolId; tool <= underlineToolId; ++tool)
            toolBar->EnableTool(tool, true);
    }
    else
    {
        fontCombo->SetSelection(wxNOT_FOUND);
        fontCombo->SetValue(wxEmptyString);
        sizeCombo->SetSelection(wxNOT_FOUND);
        sizeCombo->SetValue(wxEmptyString);
        fontCombo->Disable();
        sizeCombo->Disable();
        for (int tool = alignLeftToolId; tool <= underlineToolId; ++tool)
            toolBar->ToggleTool(tool, false);
        // An element without text attributes can still sit in a text flow, so left, right and
        // centre stay usable to place it. The flag is false for a null node, which protects the
        // access to node in the loop below.
        const bool anchored = inTextFlow(node);
        for (int tool : {alignLeftToolId, alignRightToolId, alignCenterToolId})
        {
            toolBar->EnableTool(tool, anchored);
            toolBar->ToggleTool(tool, anchored && alignmentOfTool(tool) == node->getAlignmentWhenAnchoredInText());
        }
        // Runs after the placement tools were enabled and relies on justifyToolId lying behind all
        // three of them; otherwise it would disable them again.
        for (int tool = justifyToolId; tool <= underlineToolId; ++tool)
            toolBar->EnableTool(tool, false);
        formatBar->ToggleTool(bulletListToolId, false);
        formatBar->ToggleTool(orderedListToolId, false);
    }
    // The list tools act on the text being edited only.
    for (int tool = bulletListToolId; tool <= outdentToolId; ++tool)
        formatBar->EnableTool(tool, listsApply);
    toolBar->EnableTool(textShadowToolId, access != nullptr);
    toolBar->EnableTool(boxShadowToolId, node && node->canHaveBoxShadow());
    // Enabled for any selected node, even one that cannot take a link; onHyperlinkTool then tells
    // the user what to select.
    toolBar->EnableTool(hyperlinkToolId, node != nullptr);
    formatBar->EnableTool(colourButtonId, access != nullptr);
    colourButton->Enable(access != nullptr);

    // The host owns the setting for invisible characters, so the button shows the host's state and
    // is released when there is no host.
    IEditorHost* host = getEditorHost();
    toolBar->ToggleTool(invisibleCharactersToolId, host && host->isShowingInvisibleCharacters());
    // Every open page refreshes its toolbar after an edit, but the panes
    // show the selection of the page being worked on: another page's (most
    // often none) would empty them.
    MainView* pages = host ? host->getMainView() : nullptr;
    if (host && (!pages || pages->getCurrentView() == this))
    {
        host->updateTextShadowPane(node);
        host->updateBoxShadowPane(node);
    }
}

// Applies one change to all collected accesses as a single undo step. Returns false, with nothing
// changed and no step made, when the selection has no text attributes. A null mergedAttribute
// keeps the change a step of its own; a name lets it join the step before it.
bool WebDocumentView::changeSelectedText(const STextAttributeChange& change, const char* mergedAttribute)
{
    bool whole = true;
    const std::vector<WebTextAttributesChangeAccess*> accessors = collectTextAccessors(whole);
    if (accessors.empty())
        return false;
    UndoManager* undo = UndoManager::get(true);
    // Only a step of the same kind made here just before takes this one in:
    // a colour picked right after a family change is a step of its own.
    const bool mayMerge = mergedAttribute && lastMergeableStep != 0 && undo->getLastCompletedStep() == lastMergeableStep;
    {
        // The inner block ends the step before getLastCompletedStep is read below. Read inside the
        // block, it would still name an earlier step.
        UndoManager::ScopedUndoStep step;
        for (WebTextAttributesChangeAccess* access : accessors)
            access->changeTextAttributes(undo, whole, change);
        if (mayMerge)
            undo->mergeRepeatedAttributeChange(mergedAttribute, colourMergeMs);
    }
    // Remembers the step that a following change may join. If a first colour is completed as step
    // 7, the next colour finds 7 still the last step and may merge; a bold command in between sets
    // this to 0, which rules merging out.
    lastMergeableStep = mergedAttribute ? undo->getLastCompletedStep() : 0;
    return true;
}

// Gives the keyboard back to the page after a click in a bar, redraws, and then reads the toolbar
// from the changed attributes. The size field is left alone if keepSizeText is set.
void WebDocumentView::afterTextCommand(bool keepSizeText)
{
    if (!editor)
        return;
    editor->SetFocus();
    editor->refreshView(false, false);
    updateTextToolbar(keepSizeText);
}

// Serves the alignment and the character tools. Alignment either places the element in the
// surrounding text or changes the text's own attributes; isAnchoredSelection decides which.
void WebDocumentView::onTextTool(wxCommandEvent& event)
{
    const int tool = event.GetId();
    bool whole = true;
    // Only whether something was found matters here; changeSelectedText collects the accesses
    // again for the change.
    const bool noAccessor = collectTextAccessors(whole).empty();
    const bool placesElement = tool == alignLeftToolId || tool == alignRightToolId || tool == alignCenterToolId;
    if (noAccessor || (placesElement && isAnchoredSelection()))
    {
        WebDocumentNode* node = editor ? editor->getSelectedNodeOnPage(true, false, false) : nullptr;
        if (placesElement && inTextFlow(node))
        {
            UndoManager::ScopedUndoStep step;
            node->setAlignmentWhenAnchoredInText(alignmentOfTool(tool), UndoManager::get(true));
        }
        // A tool that changed nothing must not stay pressed.
        afterTextCommand(false);
        return;
    }
    STextAttributeChange change;
    // The toolkit has already flipped a check tool when its event arrives, so this is the state
    // the user wants, not the old one.
    const bool pressed = toolBar->GetToolState(tool);
    switch (tool)
    {
    case boldToolId:
        change.bold = pressed;
        change.changeBold = true;
        break;
    case italicToolId:
        change.italic = pressed;
        change.changeItalic = true;
        break;
    case underlineToolId:
        change.underline = pressed;
        change.changeUnderline = true;
        break;
    default:
        // The pressed state is ignored: clicking the alignment already in force sets it again, and
        // the refresh presses its button again. A tool without an alignment gives 0, which leaves
        // the change flag off.
        change.alignment = alignmentOfTool(tool);
        change.changeAlignment = change.alignment != 0;
        break;
    }
    changeSelectedText(change, nullptr);
    afterTextCommand(false);
}

void WebDocumentView::onListTool(wxCommandEvent& event)
{
    // The reference keeps the text element alive until the command is through. Without a text in
    // editing the command does nothing.
    kem::RefPtr<WebDocumentTextNode> edited = kem::RefPtr<WebDocumentTextNode>::share(getTextEditElement());
    if (!edited)
        return;
    UndoManager* undo = UndoManager::get(true);
    switch (event.GetId())
    {
    case bulletListToolId:
        edited->toggleBulletList(true, undo);
        break;
    case orderedListToolId:
        edited->toggleBulletList(false, undo);
        break;
    case indentToolId:
        edited->changeListIndent(true, undo);
        break;
    default:
        edited->changeListIndent(false, undo);
        break;
    }
    afterTextCommand(false);
}

void WebDocumentView::setFontSizeFromCombo()
{
    // Text that is not a usable size is ignored: the attributes stay as they are and the field
    // keeps what was typed.
    const std::optional<s32> size = parseFontSize(kem::render::fromWx(sizeCombo->GetValue()));
    if (!size)
        return;
    STextAttributeChange change;
    change.fontSize = *size;
    change.changeFontSize = true;
    if (changeSelectedText(change, nullptr))
        afterTextCommand(true);
}

void WebDocumentView::onFontSize(wxCommandEvent&)
{
    setFontSizeFromCombo();
}

void WebDocumentView::setFontFamilyFromCombo()
{
    // The selection is negative for a typed name, so it is checked before the cast. The entry
    // offering more fonts is recognised by its place and its text: with 20 entries it is index 19,
    // as 19 + 1 equals the count.
    const int chosen = fontCombo->GetSelection();
    if (moreFontsOffered && chosen >= 0 && static_cast<unsigned>(chosen) + 1 == fontCombo->GetCount() &&
        fontCombo->GetString(static_cast<unsigned>(chosen)) == kem::render::toWx(kem::texts::sMoreNonWebsafeFontsEntry))
    {
        IViewDialogs* dialogs = viewDialogsSlot.get();
        // No and Cancel both leave the list as it is.
        if (dialogs && dialogs->askYesNoCancel(this, kem::texts::sMoreNonWebsafeFontsEntryMessage) == wxID_YES)
            offerAllFonts();
        // Puts the selection's real family back into the field, which would otherwise keep showing
        // the text of the entry.
        updateTextToolbar(false);
        return;
    }
    const stringw family = cleanFamilyText(kem::render::fromWx(fontCombo->GetValue()));
    STextAttributeChange change;
    // The change holds a pointer into the local string, so family must live until
    // changeSelectedText has returned.
    change.fontFamily = family.c_str();
    change.changeFontFamily = true;
    if (changeSelectedText(change, nullptr))
        afterTextCommand(false);
}

void WebDocumentView::onFontFamily(wxCommandEvent&)
{
    setFontFamilyFromCombo();
}

void WebDocumentView::onFontListDropDown(wxCommandEvent& event)
{
    // Other edits may have changed the families the document uses, so the list is brought up to
    // date each time it opens. Skip lets the control carry on with its own handling.
    fillFontList();
    event.Skip();
}

// Rebuilds the list from the document's families and the general ones, keeping the selection and
// the shown text.
void WebDocumentView::fillFontList()
{
    if (!fontCombo)
        return;
    kem::core::array<stringw> documentFamilies;
    WebHierarchicalElement* root = page ? page->getRoot() : nullptr;
    if (root && root->getType() == ElementType::Document)
        static_cast<WebDocument*>(root)->getFontFamiliesUsed(documentFamilies, 5);
    // The installed faces are looked up only once moreFontsOffered is off; until then an empty
    // array is passed.
    const kem::core::array<stringw> wanted =
        fontListItems(documentFamilies, moreFontsOffered,
                      moreFontsOffered ? kem::core::array<stringw>() : InstalledFaceNames::system().getFaces());
    // An unchanged list is left untouched, so opening it does not disturb the selection or rebuild
    // the entries.
    bool same = wanted.size() == fontCombo->GetCount();
    for (unsigned i = 0; same && i < wanted.size(); ++i)
        same = fontCombo->GetString(i) == kem::render::toWx(wanted[i]);
    if (same)
        return;
    // Clear loses both the selection and the text, so they are saved first. The text is kept apart
    // because a typed family need not be an entry.
    const int selected = fontCombo->GetSelection();
    const wxString selectedText = selected >= 0 ? fontCombo->GetString(static_cast<unsigned>(selected)) : wxString();
    const wxString shownText = fontCombo->GetValue();
    fontCombo->Clear();
    for (kem::u32 i = 0; i < wanted.size(); ++i)
        fontCombo->Append(kem::render::toWx(wanted[i]), wxNullBitmap);
    // The index is that of the last document family: three families give 2, five or more give 4,
    // and none gives -1.
    fontCombo->setSeparatorIndex(static_cast<int>(std::min<kem::u32>(documentFamilies.size(), 5)) - 1);
    // The entry is searched by its text, as its index may have moved. If it is gone, the shown
    // text is put back without a selection.
    const int again = selectedText.empty() ? wxNOT_FOUND : fontCombo->FindString(selectedText, true);
    if (again != wxNOT_FOUND)
        fontCombo->SetSelection(again);
    else
        fontCombo->SetValue(shownText);
}

// Clearing the flag before the refill is what makes fillFontList ask for the installed faces.
void WebDocumentView::offerAllFonts()
{
    moreFontsOffered = false;
    fillFontList();
}

void WebDocumentView::onColourButton(wxCommandEvent&)
{
    openColourPopup();
}

void WebDocumentView::openColourPopup()
{
    if (!colourButton)
        return;
    const wxColour shown = colourButton->GetColour();
    // A dismissed popup is kept until the next click, because its dismiss time is needed here; it
    // is destroyed either way. Dismissed at 5000, a click at 5120 is 120 ms later and just leaves
    // it closed, while one at 5300 opens a new popup.
    if (colourPopup)
    {
        const u32 dismissed = colourPopup->getDismissTime();
        const bool justClosed = dismissed != 0 && kem::core::getRealTimeMs() - dismissed < reopenDelayMs;
        colourPopup->Destroy();
        colourPopup = nullptr;
        if (justClosed)
            return;
    }
    const kem::core::colorf start{byteToComponent(shown.Red()), byteToComponent(shown.Green()),
                                  byteToComponent(shown.Blue()), 1.0f};
    colourPopup = new FloatColorSelectionTransientWindow(this, start, colourPopupStyle, this);

    // Asked of the button's own window: the toolbar lays its controls out
    // itself, and the position the button keeps of itself can lie beside
    // where it is shown.
    const wxRect button(colourButton->ClientToScreen(wxPoint(0, 0)), colourButton->GetSize());
    // With a button at 600 that is 40 wide and a popup 300 wide, x becomes 600 - (40 + 300) / 2 =
    // 430, so the popup spans 430 to 730.
    const wxSize size = colourPopup->GetSize();
    // Below the button, reaching out to its left.
    int x = button.x - (button.width + size.x) / 2;
    const int y = button.y + button.height;

    WebDocumentNode* node = editor ? editor->getSelectedNodeOnPage(true, false, false) : nullptr;
    // The spot to keep visible: the caret in a text, the layout rectangle of another element. If
    // it has no width, the popup stays where it was put.
    kem::core::recti aim;
    if (isRichText(node))
        static_cast<WebDocumentTextNode*>(node)->getCaretRect(aim);
    else if (node)
        aim = node->getLayoutRect();
    if (node && aim.getWidth() > 0)
    {
        // The middle is taken in document coordinates, converted in place to the editor window and
        // then to the screen, where the popup's position is measured.
        s32 cx = (aim.x1 + aim.x2) / 2;
        s32 cy = (aim.y1 + aim.y2) / 2;
        editor->docToWindow(cx, cy);
        // A popup over this point moves half its width away from it. Spanning 430 to 730 with the
        // point at 500, left of the middle 580, it moves right by 150 to 580; with the point at
        // 650 it moves left to 280.
        const wxPoint centre = editor->ClientToScreen(wxPoint(cx, cy));
        // The popup must not hide what it colours.
        if (x <= centre.x && centre.x <= x + size.x && y <= centre.y && centre.y <= y + size.y)
            x += centre.x < x + size.x / 2 ? size.x / 2 : -size.x / 2;
    }
    // The window may lie on no display, in which case the first one is used.
    const int displayIndex = wxDisplay::GetFromWindow(colourButton);
    const wxRect display = wxDisplay(displayIndex == wxNOT_FOUND ? 0u : static_cast<unsigned>(displayIndex)).GetGeometry();
    // The display's right edge as the first column past it.
    const int displayRight = display.x + display.width;
    // On a display from 0 to 1920, a popup 300 wide at 1700 would reach 2000, so it is moved to
    // 1919 - 300 = 1619.
    if (x + size.x > displayRight - 1)
        x = displayRight - 1 - size.x;
    // Comes after the right edge, so a popup wider than the display starts at the left edge and
    // runs over on the right.
    if (x < display.x)
        x = display.x;
    colourPopup->Move(x, y);
    colourPopup->Popup();
}

void WebDocumentView::onColorChanged(kem::core::colorf newColor, kem::core::colorf previousColor)
{
    // Compared after rounding to bytes, so a move too small to alter the stored colour makes no
    // undo step.
    const u32 chosen = colorfToArgb(newColor);
    if (chosen == colorfToArgb(previousColor))
        return;
    STextAttributeChange change;
    // Text colour is stored opaque, whatever alpha was picked: 0x803366cc becomes 0xff3366cc.
    change.color = 0xff000000u | (chosen & 0x00ffffffu);
    change.changeColor = true;
    // Naming the attribute lets quick successive picks merge into one undo step. Success also
    // implies that editor is set, as no access is found without it.
    if (!changeSelectedText(change, "fnt_FontColor"))
        return;
    // The popup keeps the focus.
    editor->refreshView(false, false);
    updateTextToolbar(false);
}

void WebDocumentView::applyTextShadow(const STextShadow& shadow)
{
    // The change points at this local array, so it has to be applied before the method returns.
    u32 pair[2];
    shadow.toStylePair(pair);
    STextAttributeChange change;
    change.shadow = pair;
    change.changeShadow = true;
    if (changeSelectedText(change, nullptr))
        afterTextCommand(false);
}

// Tries the element's own link, then the link under the caret, then the selected characters. True
// means the selection could take a link, even if the dialog was cancelled or there is none; false
// makes onHyperlinkTool ask for another selection.
bool WebDocumentView::editHyperlink()
{
    WebDocumentNode* selected = editor ? editor->getSelectedNodeOnPage(true, false, false) : nullptr;
    if (!page || !selected)
        return false;
    IViewDialogs* dialogs = viewDialogsSlot.get();
    WebHierarchicalElement* root = page->getRoot();
    if (WebDocumentNode* owner = linkOwnerOf(selected))
    {
        // Keeps the element alive while the dialog is open, since the callback sets the link on
        // it.
        kem::RefPtr<WebDocumentNode> held = kem::RefPtr<WebDocumentNode>::share(owner);
        if (!dialogs)
            return true;
        bool changed = false;
        // An existing link is passed to the dialog for editing and needs no callback. For a new
        // one the dialog gets null and hands the link it made to the callback, along with the undo
        // manager to record it.
        if (WebHyperlinkData* link = hyperlinkOf(owner))
            changed = dialogs->editLink(this, link, root, false, {});
        else
            changed = dialogs->editLink(this, nullptr, root, false,
                                        [&held](WebHyperlinkData& made, UndoManager* undo)
                                        { held->setHyperlink(&made, undo); });
        if (changed)
            afterTextCommand(false);
        return true;
    }
    kem::RefPtr<WebDocumentTextNode> edited = kem::RefPtr<WebDocumentTextNode>::share(getTextEditElement());
    bool whole = true;
    if (collectTextAccessors(whole).empty() || !edited)
        return false;
    if (WebHyperlinkData* link = edited->getHyperlinkAtCursor())
    {
        // The dialog edits the link under the caret; the other runs of the
        // same link (split off by a look of their own) follow it, or the
        // page would publish the one link with two addresses.
        std::vector<kem::RefPtr<WebTextSpan>> others;
        for (WebTextSpan* run : edited->collectRunsOfLink(link))
            if (hyperlinkOf(run) != link)
                others.push_back(kem::RefPtr<WebTextSpan>::share(run));
        // The callback captures the list by reference, so it has to run before editLink returns.
        if (dialogs && dialogs->editLink(this, link, root, true,
                                         [&others](WebHyperlinkData& made, UndoManager* undo)
                                         {
                                             for (const kem::RefPtr<WebTextSpan>& run : others)
                                                 run->setHyperlink(&made, undo);
                                         }))
            afterTextCommand(false);
        return true;
    }
    // With neither a link at the caret nor characters selected there is nothing to attach a link
    // to.
    if (!edited->hasSelection())
        return false;
    // Applied to the edited text directly, not through changeSelectedText, so the undo manager is
    // the one the dialog passes in.
    if (dialogs && dialogs->editLink(this, nullptr, root, true,
                                     [&edited, whole](WebHyperlinkData& made, UndoManager* undo)
                                     {
                                         STextAttributeChange change;
                                         change.hyperlink = &made;
                                         change.changeHyperlink = true;
                                         edited->changeTextAttributes(undo, whole, change);
                                     }))
        afterTextCommand(false);
    return true;
}

void WebDocumentView::onHyperlinkTool(wxCommandEvent&)
{
    if (editHyperlink())
        return;
    if (IViewDialogs* dialogs = viewDialogsSlot.get())
        dialogs->showMessage(this, kem::texts::sPleaseSelectTextOrElementForHyperlink);
}

void WebDocumentView::onTextShadowTool(wxCommandEvent&)
{
    // Opens the pane and changes no text; the shadow itself is set through applyTextShadow.
    if (IEditorHost* host = getEditorHost())
        host->showTextShadowPane(true);
}

void WebDocumentView::onBoxShadowTool(wxCommandEvent&)
{
    if (IEditorHost* host = getEditorHost())
        host->showBoxShadowPane(true);
}

void WebDocumentView::onInvisibleCharactersTool(wxCommandEvent&)
{
    if (IEditorHost* host = getEditorHost())
        host->setShowInvisibleCharacters(!host->isShowingInvisibleCharacters());
    // Runs without a host too: the click has already flipped the check tool, and the refresh sets
    // it back to the real state.
    afterTextCommand(false);
}

void WebDocumentView::onCanvasInputDone(wxMouseEvent& event)
{
    event.Skip();
    // Deferred until the canvas has handled the event that Skip passes on. Read at once, the
    // toolbar would show the selection from before the click.
    CallAfter([this] { updateTextToolbar(false); });
}

void WebDocumentView::onCanvasKeyDone(wxKeyEvent& event)
{
    event.Skip();
    // As with the mouse, the caret moves or the text changes after this handler, so the toolbar is
    // read once the key has been dealt with.
    CallAfter([this] { updateTextToolbar(false); });
}
