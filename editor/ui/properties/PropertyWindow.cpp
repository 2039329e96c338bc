/*
 * Shows one element's attributes in a property grid and turns an edit back into a changed
 * attribute set that the element takes over. refresh empties the page, takes a snapshot of the
 * attributes and builds rows from it; a row's place in the row list is its attribute index. A
 * typed value, a file, code or colour choice, or an image move finds that index, takes a fresh
 * snapshot, changes it and hands it to applyAttributes. Advanced settings go another way, through
 * a session around their dialog. While inChangeEvent is set, refresh waits for a timer, so rows
 * are not deleted while the grid still uses them.
 */
#include "ui/properties/PropertyWindow.h"

#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "core/threads/kemClock.h"
#include "elements/code/WebDocumentNodeWebCodeElement.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/site/PublishedNames.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/WebHierarchicalElement.h"
#include "render/TextStyle.h"
#include "render/wx/WxText.h"
#include "ui/canvas/IEditorHost.h"
#include "ui/colour/ColourText.h"
#include "ui/colour/FloatColorSelectionDialog.h"
#include "ui/colour/FloatColorSelectionTransientWindow.h"
#include "ui/properties/AdvancedSettingsSession.h"
#include "ui/properties/IPropertyDialogs.h"
#include "ui/properties/IPropertyWindowChangeReceiver.h"
#include "ui/properties/ImageListEntries.h"
#include "ui/properties/NumberRowText.h"
#include "ui/properties/PropertyEdit.h"
#include "ui/properties/PropertyRows.h"
#include "ui/properties/PropertyWindowRows.h"
#include "ui/view/IViewDialogs.h"
#include "ui/view/UserMessage.h"

#include <wx/display.h>
#include <wx/menu.h>
#include <wx/propgrid/advprops.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <charconv>

using kem::s32;
using kem::u32;
using kem::core::stringw;
using kem::io::IAttributes;
using kem::render::fromWx;
using kem::render::toWx;

// Events are matched by these ids, so the constructor must give the same ids to the grid and the
// timer, and the right-click menu to its two items.
wxBEGIN_EVENT_TABLE(PropertyWindow, wxPropertyGridManager)
    EVT_PG_CHANGED(PropertyWindow::GridId, PropertyWindow::onPropertyGridChanged)
        EVT_PG_RIGHT_CLICK(PropertyWindow::GridId, PropertyWindow::onPropertyGridRightClick)
            EVT_TIMER(PropertyWindow::RefreshTimerId, PropertyWindow::onRefreshTimer)
                EVT_MENU(PropertyWindow::MoveImageUpId, PropertyWindow::onMoveImageUp)
                    EVT_MENU(PropertyWindow::MoveImageDownId, PropertyWindow::onMoveImageDown) wxEND_EVENT_TABLE()

namespace
{
// The grid's gap before a cell's text, with room for its edge.
constexpr int cellTextIndent = 6;

// Sets a flag for the time of one change, so that refresh requests made
// meanwhile wait for the timer.
class ScopedChangeEvent
{
public:
    // Remembers the earlier value instead of assuming false: editRowInDialog holds the flag while
    // openAdvancedSettings or setImageFiles sets it again, and the end of the inner scope must not
    // clear it for the outer one.
    explicit ScopedChangeEvent(bool& flag) : Flag(flag), Old(flag) { Flag = true; }
    ~ScopedChangeEvent() { Flag = Old; }
    ScopedChangeEvent(const ScopedChangeEvent&) = delete;
    ScopedChangeEvent& operator=(const ScopedChangeEvent&) = delete;

private:
    bool& Flag;
    bool Old;
};

// The inverse of descriptionFromFont as far as a wxFont can go: size, three style flags and the
// first family of the list. The colour in the text is not carried.
wxFont fontFromDescription(const stringw& text)
{
    kem::render::TextStyle style;
    style.fromCss(text);
    using kem::render::TextStyle;
    wxFontInfo info(style.size);
    info.Italic((style.flags & TextStyle::Italic) != 0)
        .Bold((style.flags & TextStyle::Bold) != 0)
        .Underlined((style.flags & TextStyle::Underline) != 0)
        .FaceName(toWx(kem::render::getFirstFontFamily(style.fontFamily)));
    return wxFont(info);
}

// The row's font over the old description: what the font cannot carry (the
// colour, further families of the list) stays.
stringw descriptionFromFont(const wxFont& font, const stringw& old)
{
    using kem::render::TextStyle;
    TextStyle style;
    style.fromCss(old);
    // A font without a usable point size keeps the size from the old description.
    style.size = font.GetPointSize() > 0 ? font.GetPointSize() : style.size;
    const stringw face = fromWx(font.GetFaceName());
    // The family list is replaced only when the face really differs from its first entry. With
    // "Arial, sans-serif" and the face still Arial the whole list stays; choosing Verdana replaces
    // it with Verdana alone.
    if (!face.empty() && face != kem::render::getFirstFontFamily(style.fontFamily))
        style.fontFamily = face;
    // The three flags are cleared first and then set from the font, so that switching one off in
    // the row takes effect. Other flag bits pass through untouched.
    style.flags &= ~(TextStyle::Italic | TextStyle::Bold | TextStyle::Underline);
    if (font.GetStyle() == wxFONTSTYLE_ITALIC)
        style.flags |= TextStyle::Italic;
    // Weights from bold (700) upwards count as bold; a semi-bold 600 ends up as not bold, since
    // the description has just one flag for it.
    if (font.GetWeight() >= wxFONTWEIGHT_BOLD)
        style.flags |= TextStyle::Bold;
    if (font.GetUnderlined())
        style.flags |= TextStyle::Underline;
    return fontDescriptionText(style);
}

// The colour chooser's style: every part of the pane.
constexpr int colourChooserStyle = 19;

// Packs the colour as 0xAARRGGBB with the alpha forced to FF. Components are clamped to 0..1 and
// then truncated, not rounded: 0.5 gives 127.5 and so 127, and 1.2 gives 255.
u32 opaqueFromFloats(const kem::core::colorf& colour)
{
    const auto byte = [](float component) { return static_cast<u32>(std::clamp(component, 0.0f, 1.0f) * 255.0f); };
    return 0xFF000000u | byte(colour.r) << 16 | byte(colour.g) << 8 | byte(colour.b);
}

kem::core::colorf floatsFromOpaque(u32 argb)
{
    constexpr float byteScale = 0.003921569f;
    return kem::core::colorf{((argb >> 16) & 0xFF) * byteScale, ((argb >> 8) & 0xFF) * byteScale,
                             (argb & 0xFF) * byteScale, 1.0f};
}

// Beside the grid, kept on the grid's display; bottomMargin leaves room
// below a dialog.
wxPoint besideGrid(wxWindow* grid, const wxSize& size, int bottomMargin)
{
    // Starts at the grid's top right corner in screen coordinates.
    wxPoint at = grid->GetScreenPosition() + wxPoint(grid->GetSize().x, 0);
    const int display = wxDisplay::GetFromWindow(grid);
    // A grid that lies on no display falls back to the first one, as wxDisplay needs a valid
    // index.
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    if (area.width > 0 && area.height > 0)
    {
        // The upper limit is applied first and the lower one last, so a window larger than the
        // display keeps its left and top edges visible. With a display from 0 to 1920, a grid
        // ending at 1700 and a dialog 400 wide, x becomes 1920 - 1 - 400 = 1519.
        at.x = std::max(std::min(at.x, area.x + area.width - 1 - size.x), area.x);
        at.y = std::max(std::min(at.y, area.y + area.height - bottomMargin - size.y), area.y);
    }
    return at;
}

// What a number row holds as the text its reader takes: what was typed, or
// a number set by the program, written independent of the locale.
stringw typedNumberText(const wxVariant& value)
{
    // Typed text is passed on as it is, so that the reader can judge exactly what the user wrote.
    if (value.GetType() == wxPG_VARIANT_TYPE_STRING)
        return fromWx(value.GetString());
    char digits[64];
    // to_chars writes a point as decimal separator whatever the locale, and the shortest digits
    // that read back as the same double; 0.1 gives "0.1".
    const std::to_chars_result written = value.GetType() == wxPG_VARIANT_TYPE_DOUBLE
                                             ? std::to_chars(digits, digits + sizeof digits, value.GetDouble())
                                             : std::to_chars(digits, digits + sizeof digits, value.GetLong());
    // to_chars adds no terminating zero, so the end comes from written.ptr.
    return stringw(std::string(digits, written.ptr).c_str());
}

// Labels are translated and may repeat, so the grid gets a name made from the index, which is
// unique within one build: index 3 gives "attribute3".
wxString rowName(s32 index)
{
    return wxString::Format("attribute%d", index);
}

// Makes the row for one attribute without adding it to the grid; the caller appends it, and the
// grid then owns it. Returns null for NoRow. The kind must come from propertyRowKind for the same
// attribute, because it decides which getter is used here and which setter writeRowValue uses
// later.
wxPGProperty* makeRow(EPropertyRowKind kind, const wxString& label, s32 index, IAttributes& attributes,
                      bool modalColourDialog)
{
    const wxString name = rowName(index);
    switch (kind)
    {
    case EPropertyRowKind::Integer:
        return new IntegerRow(label, name, attributes.getInt(index));
    case EPropertyRowKind::Float:
        return new FloatRow(label, name, attributes.getFloat(index));
    case EPropertyRowKind::Text:
        return new wxStringProperty(label, name, toWx(attributes.getStringW(index)));
    case EPropertyRowKind::FileName:
    case EPropertyRowKind::Code:
        return new PropertyDialogRow(label, name, toWx(attributes.getStringW(index)));
    case EPropertyRowKind::Font:
        return new wxFontProperty(label, name, fontFromDescription(attributes.getStringW(index)));
    case EPropertyRowKind::Advanced:
    {
        // This row's constructor is given just the label, so the name is set afterwards.
        auto* row = new KemAdvancedSettingsProperty(label);
        row->SetName(name);
        return row;
    }
    case EPropertyRowKind::CheckBox:
    {
        auto* row = new wxBoolProperty(label, name, attributes.getBool(index));
        row->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
        return row;
    }
    case EPropertyRowKind::Choice:
    {
        // Each choice gets its literal's position as value, and that position is what
        // writeRowValue stores. If the attribute has no text or one that matches no literal, the
        // row shows as unspecified instead of pretending that the first literal is set. Should a
        // literal occur twice, the last match is selected.
        kem::core::array<stringw> literals;
        attributes.getEnumLiterals(index, literals);
        wxPGChoices choices;
        int current = -1;
        const char16_t* text = attributes.getEnum(index);
        for (u32 i = 0; i < literals.size(); ++i)
        {
            choices.Add(toWx(literals[i]), static_cast<int>(i));
            if (text && literals[i] == text)
                current = static_cast<int>(i);
        }
        auto* row = new wxEnumProperty(label, name, choices, 0);
        if (current < 0)
            row->SetValueToUnspecified();
        else
            row->SetChoiceSelection(current);
        return row;
    }
    case EPropertyRowKind::Colour:
        return new HTMLColorProperty(label, name, toWx(formatColourText(attributes.getColor(index))),
                                     modalColourDialog);
    case EPropertyRowKind::NoRow:
        break;
    }
    return nullptr;
}
} // namespace

PropertyWindow::PropertyWindow(wxWindow* parent, int mode, const wxSize& size, bool localRefresh, bool recordUndo,
                               bool modalColourDialog, bool advanced)
    : wxPropertyGridManager(parent, GridId, wxDefaultPosition, size, wxPG_SPLITTER_AUTO_CENTER | wxPG_HIDE_MARGIN,
                            "wxPropertyGridManager"),
      mode(mode), localRefresh(localRefresh), recordUndo(recordUndo), modalColourDialog(modalColourDialog),
      advanced(advanced), refreshTimer(this, RefreshTimerId), openRow(*GetGrid())
{
    // The one page that refresh clears as page 0 and fills again.
    AddPage(wxEmptyString);
    GetGrid()->SetVerticalSpacing(1);
    // The grid's own tips (wxPG_TOOLTIPS) set a tip for a cut-off text but
    // never take it away, so a row whose text fits showed the tip of another
    // row or of a value since renamed. Mouse moves reach the grid, not this
    // manager, hence no entry in the event table.
    GetGrid()->Bind(wxEVT_MOTION, &PropertyWindow::onGridMouseMove, this);
    // The handler is a member of this window, so the destructor has to take it off the grid again.
    GetGrid()->PushEventHandler(&menuKeys);
}

PropertyWindow::~PropertyWindow()
{
    // Members die before the base class destroys the child grid. A handler still in the grid's
    // chain at that point would be a dangling pointer.
    GetGrid()->RemoveEventHandler(&menuKeys);
    refreshTimer.Stop();
    // The popup was given this window as its receiver, so it must not outlast it.
    if (colourPopup)
        colourPopup->Destroy();
}

void PropertyWindow::setShownElement(WebHierarchicalElement* element)
{
    if (element == shownElement.get())
        return;
    shownElement = kem::RefPtr<WebHierarchicalElement>::share(element);
}

// Looked up anew on each call. In mode 0 the answer follows the selection, so it can differ from
// the element the rows were built for; refresh compares ids for that reason. Null without a host
// or in an unknown mode.
WebHierarchicalElement* PropertyWindow::getTarget() const
{
    if (mode == 1)
        return shownElement.get();
    if (mode != 0)
        return nullptr;
    IEditorHost* host = getEditorHost();
    return host ? propertyTargetFor(host->getSelectedElement()) : nullptr;
}

// Edits change the returned set, and the element sees nothing of them until applyAttributes runs.
// Callers check their row index against the new set's count, since the target may have changed
// since the last rebuild.
kem::RefPtr<IAttributes> PropertyWindow::takeSnapshot(bool withTypeRow)
{
    WebHierarchicalElement* target = getTarget();
    if (!target)
        return {};
    if (withTypeRow && mode == 0)
    {
        const char16_t* typeName = isLayoutContainer(*target) ? kem::texts::sToolNameBorderedArea
                                                              : getElementTypeDisplayName(target->getType());
        // The Type row never enters the row list, so rowIndexOf gives -1 for it and the attribute
        // indices are not shifted by one. It is disabled because it is display text with no
        // attribute behind it.
        wxPGProperty* typeRow = Append(new wxStringProperty(toWx(propertyLabel("Type")), "Type", toWx(typeName)));
        typeRow->Enable(false);
    }
    return takePropertySnapshot(*target, advanced);
}

void PropertyWindow::refresh()
{
    // Rebuilding deletes the row objects, and the grid may still be working with one of them. A
    // running timer is left alone, so several requests fold into one rebuild; a tick that finds a
    // change still in progress, such as an open dialog, starts the timer again.
    if (inChangeEvent)
    {
        if (!refreshTimer.IsRunning())
            refreshTimer.StartOnce(10);
        return;
    }
    // Whatever rebuilds the rows while one is open takes its text first,
    // into the element the rows were built for.
    if (const WebHierarchicalElement* target = getTarget(); target && target->getId() == rowsTargetId)
        openRow.commit();
    ++rebuilds;
    wxWindowUpdateLocker frozenWindow(this);
    wxPropertyGrid* grid = GetGrid();
    int viewX = 0;
    int viewY = 0;
    grid->GetViewStart(&viewX, &viewY);
    {
        // The grid is frozen as well as the manager, so the emptied page is not painted before the
        // new rows are in.
        wxWindowUpdateLocker frozenGrid(grid);
        // Clearing the page deletes the rows, so the borrowed pointers in the list must go at the
        // same moment.
        ClearPage(0);
        rows.clear();
        grid->UnsetToolTip();
        const WebHierarchicalElement* target = getTarget();
        // Remembered for the next rebuild, which takes over text from an open row only if the
        // target still has this id.
        rowsTargetId = target ? target->getId() : -1;
        if (kem::RefPtr<IAttributes> snapshot = takeSnapshot(true))
            buildRows(*snapshot);
    }
    // The names fit when the pane allows, but the values keep at least two
    // fifths of it.
    grid->SetSplitterLeft(false);
    // In a pane 300 wide the splitter stops at 180. A pane without a width yet gives 0 and keeps
    // its splitter.
    const int widest = grid->GetClientSize().x * 3 / 5;
    if (widest > 0 && grid->GetSplitterPosition() > widest)
        grid->SetSplitterPosition(widest);
    Refresh();
    if (inPostEditRefresh)
        grid->Scroll(viewX, viewY);
}

// Adds exactly one list entry per attribute, null where the kind has no row, so that list position
// and attribute index stay equal. Category rows are appended to the grid but not to the list, for
// the same reason.
void PropertyWindow::buildRows(IAttributes& attributes)
{
    for (s32 i = 0; i < static_cast<s32>(attributes.getAttributeCount()); ++i)
    {
        const char* name = attributes.getAttributeName(i);
        const stringw category = propertyCategoryBefore(name);
        if (!category.empty())
            Append(new wxPropertyCategory(toWx(category)));
        const EPropertyRowKind kind = propertyRowKind(attributes.getAttributeType(i), name);
        wxPGProperty* row = makeRow(kind, toWx(propertyLabel(name)), i, attributes, modalColourDialog);
        // Append hands the row to the grid; the list merely borrows the pointer until the next
        // rebuild.
        rows.push_back(row ? Append(row) : nullptr);
    }
}

void PropertyWindow::onGridMouseMove(wxMouseEvent& event)
{
    // Skipped so that the grid still gets the mouse move for its own handling.
    event.Skip();
    wxPropertyGrid* grid = GetGrid();
    const wxPropertyGridHitTestResult hit = grid->HitTest(event.GetPosition());
    const wxPGProperty* row = hit.GetProperty();
    const int column = hit.GetColumn();
    wxString tip;
    if (row && !row->IsCategory() && (column == 0 || column == 1))
    {
        // The text the cell shows now; a tip only when the cell cuts it off.
        tip = column == 0 ? row->GetLabel() : row->GetDisplayedString();
        // The label cell ends at the splitter and the value cell takes the rest. With the splitter
        // at 120, a label 116 wide needs 116 + 6 = 122, counts as cut off and keeps its tip.
        const int splitter = grid->GetSplitterPosition();
        const int room = column == 0 ? splitter : grid->GetClientSize().x - splitter;
        if (grid->GetTextExtent(tip).x + cellTextIndent <= room)
            tip.clear();
    }
    // Set only when the text differs, so moving within one cell does not restart the tip.
    if (tip.empty())
        grid->UnsetToolTip();
    else if (grid->GetToolTipText() != tip)
        grid->SetToolTip(tip);
}

int PropertyWindow::rowIndexOf(const wxPGProperty* row) const
{
    // The list holds null for attributes without a row, so a null argument would otherwise match
    // one of those entries and give a wrong index.
    if (!row)
        return -1;
    for (u32 i = 0; i < rows.size(); ++i)
        if (rows[i] == row)
            return static_cast<int>(i);
    return -1;
}

int PropertyWindow::getSelectedRowIndex() const
{
    return rowIndexOf(GetGrid()->GetSelection());
}

// Changes only the attribute set passed in; the caller applies it to the element. The kind is
// worked out again from the set, so it follows the same table that built the row.
bool PropertyWindow::writeRowValue(IAttributes& attributes, s32 index, wxPGProperty* row, const wxVariant& value)
{
    const kem::io::AttributeType type = attributes.getAttributeType(index);
    const char* name = attributes.getAttributeName(index);
    const EPropertyRowKind kind = propertyRowKind(type, name);
    // Text rows come here too when their text is a set of numbers, so their input is checked
    // before it is stored.
    if (const std::optional<SNumberRow> numbers = numberRowFor(type, name);
        numbers &&
        (kind == EPropertyRowKind::Integer || kind == EPropertyRowKind::Float || kind == EPropertyRowKind::Text))
    {
        const stringw typed = kind == EPropertyRowKind::Text ? fromWx(value.GetString()) : typedNumberText(value);
        // The reader also gets the attribute's present text. If it gives no value, the user is
        // told the reason and the set stays as it was.
        const SNumberRowReading reading =
            readNumberRow(typed, *numbers, propertyLabel(name), attributes.getStringW(index));
        if (!reading.value)
        {
            showRowProblem(reading.problem);
            return false;
        }
        // Single-number rows take the first number read. Text rows store the text returned by the
        // reader, not the typed one.
        if (kind == EPropertyRowKind::Integer)
            attributes.setInt(index, static_cast<s32>(reading.numbers[0]));
        else if (kind == EPropertyRowKind::Float)
            attributes.setFloat(index, static_cast<float>(reading.numbers[0]));
        else
            attributes.setStringW(index, reading.value->c_str());
        return true;
    }
    switch (kind)
    {
    // Number rows that have no number description are refused rather than stored unchecked.
    case EPropertyRowKind::Integer:
    case EPropertyRowKind::Float:
        return false;
    case EPropertyRowKind::CheckBox:
        attributes.setBool(index, value.GetBool());
        return true;
    case EPropertyRowKind::Choice:
        // Choice values are literal positions, so the selected position is the number to store.
        attributes.setInt(index, row->GetChoiceSelection());
        return true;
    case EPropertyRowKind::Colour:
    {
        // Text that is no colour is refused without a message; the rebuild after the edit brings
        // the old colour back into the row.
        const std::optional<u32> argb = parseColourText(fromWx(value.GetString()));
        if (!argb)
            return false;
        constexpr float byteScale = 0.003921569f;
        attributes.setColorf(index,
                             kem::core::colorf{((*argb >> 16) & 0xFF) * byteScale, ((*argb >> 8) & 0xFF) * byteScale,
                                               (*argb & 0xFF) * byteScale, 1.0f});
        return true;
    }
    case EPropertyRowKind::Font:
    {
        // The old description is passed along, since the font alone would lose the colour and the
        // further families.
        wxFont font;
        font << value;
        attributes.setStringW(index, descriptionFromFont(font, attributes.getStringW(index)).c_str());
        return true;
    }
    case EPropertyRowKind::Code:
    case EPropertyRowKind::Text:
    case EPropertyRowKind::FileName:
    case EPropertyRowKind::Advanced:
        attributes.setStringW(index, fromWx(value.GetString()).c_str());
        return true;
    case EPropertyRowKind::NoRow:
        break;
    }
    return false;
}

void PropertyWindow::showRowProblem(const stringw& problem)
{
    if (IViewDialogs* dialogs = viewDialogsSlot.get())
        dialogs->showMessage(this, problem.c_str());
}

void PropertyWindow::onPropertyGridChanged(wxPropertyGridEvent& event)
{
    // Held to the end of the handler, so the refresh asked for at the bottom runs from the timer,
    // after the grid has finished with this row.
    ScopedChangeEvent changing(inChangeEvent);
    const int index = rowIndexOf(event.GetProperty());
    // Rows that stand for no attribute, such as the Type row, end here.
    if (index < 0)
        return;
    kem::RefPtr<IAttributes> snapshot = takeSnapshot(false);
    if (!snapshot || index >= static_cast<int>(snapshot->getAttributeCount()))
        return;
    if (writeRowValue(*snapshot, index, event.GetProperty(), event.GetValue()))
    {
        WebHierarchicalElement* target = getTarget();
        // A set with a name that is too long is dropped as a whole; nothing reaches the element.
        if (target && namesTooLongIn(*target, *snapshot))
            // Told once the grid has ended its own handling of the edit.
            CallAfter([this] { tellUser(this, kem::texts::sNameTooLongForFile); });
        else
            applyAttributes(*snapshot, index, false, false);
    }
    // Also after a value the attribute does not take: the row shows the
    // element's value again.
    refreshAfterEdit();
}

void PropertyWindow::applyAttributes(IAttributes& attributes, s32 index, bool fromFileDialog, bool mergeRepeated)
{
    IEditorHost* host = getEditorHost();
    SPropertyEdit edit;
    edit.target = getTarget();
    edit.attributes = &attributes;
    // Outside mode 0 no index is passed on. Image-list edits pass -1 themselves, because they can
    // change several entries and concern the target alone.
    edit.index = mode == 0 ? index : -1;
    edit.fromFileDialog = fromFileDialog;
    edit.mergeRepeated = mergeRepeated;
    edit.advanced = advanced;
    edit.recordUndo = recordUndo;
    // The other selected elements take part in mode 0 only; a window showing a given element must
    // not touch the main selection.
    edit.others = mode == 0 && host ? &host->getSelectionList() : nullptr;
    edit.afterTarget = [this]
    {
        if (changeReceiver)
            changeReceiver->onPropertyChanged(this);
    };
    applyPropertyEdit(edit);
}

// With localRefresh, or without a host, this window rebuilds itself; otherwise the host updates
// its views. Callers hold inChangeEvent, so a refresh of this window that results from it is put
// off to the timer.
void PropertyWindow::refreshAfterEdit()
{
    ScopedChangeEvent postEdit(inPostEditRefresh);
    IEditorHost* host = getEditorHost();
    if (localRefresh || !host)
        refresh();
    else
        host->updateViews(false, true, true, false);
}

void PropertyWindow::onRefreshTimer(wxTimerEvent&)
{
    refresh();
}

// The flag stays set for as long as the dialog is open, because this runs inside the grid's button
// event and the row must survive until that event ends.
void PropertyWindow::editRowInDialog(wxPGProperty* row)
{
    ScopedChangeEvent changing(inChangeEvent);
    const int index = rowIndexOf(row);
    if (index < 0)
        return;
    IPropertyDialogs* dialogs = propertyDialogsSlot.get();
    kem::RefPtr<IAttributes> snapshot = takeSnapshot(false);
    if (!snapshot || index >= static_cast<int>(snapshot->getAttributeCount()))
        return;
    const char* name = snapshot->getAttributeName(index);
    switch (propertyRowKind(snapshot->getAttributeType(index), name))
    {
    case EPropertyRowKind::FileName:
    {
        if (!dialogs)
            return;
        // Image-list entries let the user pick several files at once; other file names take one.
        const bool imageList = imageListEntryNumber(name).has_value();
        const kem::core::array<stringw> paths =
            dialogs->chooseFiles(this, fileNameWildcard(name), snapshot->getStringW(index), imageList);
        // Several files fill consecutive entries and go as one edit. A single file, even for an
        // image list, takes the ordinary path below.
        if (paths.size() > 1 && imageList)
        {
            setImageFiles(name, paths);
            return;
        }
        // No file chosen: the set is not applied and no rebuild is needed.
        if (paths.empty() || paths[0].empty())
            return;
        snapshot->setStringW(index, paths[0].c_str());
        applyAttributes(*snapshot, index, true, false);
        refreshAfterEdit();
        return;
    }
    case EPropertyRowKind::Code:
    {
        if (!dialogs)
            return;
        // The dialog works on a copy, which is written into the set only when the dialog reports
        // that it was accepted.
        stringw code = snapshot->getStringW(index);
        stringw note;
        if (WebHierarchicalElement* target = getTarget(); target && target->isOfType(ElementType::WebCodeElement))
            note = static_cast<const WebDocumentNodeWebCodeElement*>(target)->getEditorNote();
        if (dialogs->editCode(this, code, note))
        {
            snapshot->setStringW(index, code.c_str());
            applyAttributes(*snapshot, index, false, false);
        }
        refreshAfterEdit();
        return;
    }
    case EPropertyRowKind::Advanced:
        openAdvancedSettings();
        return;
    case EPropertyRowKind::Colour:
        openColourChooser(index);
        return;
    default:
        return;
    }
}

void PropertyWindow::openColourChooser(int index)
{
    kem::RefPtr<IAttributes> snapshot = takeSnapshot(false);
    if (!snapshot || index < 0 || index >= static_cast<int>(snapshot->getAttributeCount()))
        return;
    // The chooser starts from the stored colour with full opacity, whatever alpha the attribute
    // holds.
    const kem::core::colorf start = floatsFromOpaque(snapshot->getColor(index));
    wxPropertyGrid* grid = GetGrid();
    if (modalColourDialog)
    {
        FloatColorSelectionDialog dialog(grid, start, colourChooserStyle);
        // Keeps 51 pixels free below the dialog, against 1 for the popup.
        dialog.Move(besideGrid(grid, dialog.GetSize(), 51));
        if (dialog.ShowModal() != wxID_OK)
            return;
        ScopedChangeEvent changing(inChangeEvent);
        // The chosen colour passes through whole bytes, so the modal dialog stores the same 8-bit
        // steps as the popup does.
        snapshot->setColorf(index, floatsFromOpaque(opaqueFromFloats(dialog.getColorf())));
        applyAttributes(*snapshot, index, false, false);
        refreshAfterEdit();
        return;
    }
    if (colourPopup)
    {
        // The click that dismissed the popup is the one that reached the
        // button: it closes, and nothing opens.
        const u32 dismissed = colourPopup->getDismissTime();
        // The difference is unsigned and so stays right when the clock wraps. Dismissed at 1000
        // and clicked at 1150 gives 150, below 200, so the click just closes; at 1300 a new popup
        // opens.
        const bool justClosed = dismissed != 0 && kem::core::getRealTimeMs() - dismissed < 200;
        colourPopup->Destroy();
        colourPopup = nullptr;
        if (justClosed)
            return;
    }
    colourPopup = new FloatColorSelectionTransientWindow(grid, start, colourChooserStyle, this);
    // The popup reports colours without saying which row they belong to, so the index is kept here
    // for onColorChanged.
    colourRow = index;
    colourPopup->Position(besideGrid(grid, colourPopup->GetSize(), 1), wxSize(0, 0));
    colourPopup->Popup();
}

void PropertyWindow::onColorChanged(kem::core::colorf newColor, kem::core::colorf previousColor)
{
    const u32 chosen = opaqueFromFloats(newColor);
    // Compared as bytes, so movements too small to change the stored colour make no edit: red
    // 0.500 and 0.501 both give 127.
    if (chosen == opaqueFromFloats(previousColor) || colourRow < 0)
        return;
    kem::RefPtr<IAttributes> snapshot = takeSnapshot(false);
    if (!snapshot || colourRow >= static_cast<int>(snapshot->getAttributeCount()))
        return;
    snapshot->setColor(colourRow, chosen);
    // The last argument asks for repeated changes to be merged, so dragging in the popup does not
    // leave an undo step for each movement.
    applyAttributes(*snapshot, colourRow, false, true);
    showColourInRow(colourRow);
    IEditorHost* host = getEditorHost();
    if (!localRefresh && host)
        host->refreshAllEditors();
}

void PropertyWindow::showColourInRow(int index)
{
    // The row follows the popup as the canvas does; the grid itself is
    // rebuilt only once the popup closes, which would otherwise take the
    // row the popup belongs to away under it.
    wxPGProperty* row = getRow(static_cast<u32>(index));
    // Read back from the element after the edit, so the row shows what was stored and not what was
    // asked for.
    kem::RefPtr<IAttributes> stored = takeSnapshot(false);
    if (!row || !stored || index >= static_cast<int>(stored->getAttributeCount()))
        return;
    GetGrid()->SetPropertyValue(row, toWx(formatColourText(stored->getColor(index))));
}

void PropertyWindow::onColorWindowClosed()
{
    // Makes up for the rebuild that was held back while the popup belonged to one of the rows.
    refresh();
}

void PropertyWindow::openAdvancedSettings()
{
    ScopedChangeEvent changing(inChangeEvent);
    IPropertyDialogs* dialogs = propertyDialogsSlot.get();
    WebHierarchicalElement* target = getTarget();
    if (!dialogs || !target)
        return;
    IEditorHost* host = getEditorHost();
    // The session must exist before the dialog runs and be committed after it, so that the
    // dialog's edits fall between the two.
    AdvancedSettingsSession session(target, mode == 0 && host ? &host->getSelectionList() : nullptr);
    // Cancel takes nothing back either: what the dialog changed stays, and
    // is one step that Undo takes back.
    dialogs->runAdvancedSettings(this);
    session.commit();
    refreshAfterEdit();
}

void PropertyWindow::setImageFiles(const char* name, const kem::core::array<stringw>& paths)
{
    ScopedChangeEvent changing(inChangeEvent);
    kem::RefPtr<IAttributes> snapshot = takeSnapshot(false);
    // If the paths cannot be put into the list, the element is left alone and no rebuild is asked
    // for.
    if (!snapshot || !setImageListFiles(*snapshot, name, paths))
        return;
    applyAttributes(*snapshot, -1, true, false);
    refreshAfterEdit();
}

bool PropertyWindow::setRightClickedRow(int index)
{
    // Cleared first, so a right click on any other row cannot leave an earlier image row armed for
    // a move.
    rightClickedRow = -1;
    if (index < 0 || static_cast<u32>(index) >= rows.size() || !rows[static_cast<u32>(index)])
        return false;
    kem::RefPtr<IAttributes> snapshot = takeSnapshot(false);
    if (!snapshot || !imageListEntryNumber(snapshot->getAttributeName(index)))
        return false;
    rightClickedRow = index;
    return true;
}

void PropertyWindow::onPropertyGridRightClick(wxPropertyGridEvent& event)
{
    // No menu opens unless the row belongs to an image list.
    if (!setRightClickedRow(rowIndexOf(event.GetProperty())))
        return;
    wxMenu menu;
    // Both items have the same translated word and differ in the arrow: up for the first, down for
    // the second.
    menu.Append(MoveImageUpId, toWx(stringw(kem::texts::sMenuViewMove) + u" \u25B2"), wxEmptyString);
    menu.Append(MoveImageDownId, toWx(stringw(kem::texts::sMenuViewMove) + u" \u25BC"), wxEmptyString);
    PopupMenu(&menu);
}

void PropertyWindow::onMoveImageUp(wxCommandEvent&)
{
    moveImageEntry(false);
}

void PropertyWindow::onMoveImageDown(wxCommandEvent&)
{
    moveImageEntry(true);
}

void PropertyWindow::moveImageEntry(bool down)
{
    if (inChangeEvent || rightClickedRow < 0)
        return;
    const s32 index = rightClickedRow;
    // Used up by one move: the entry now sits elsewhere, so the old index must not serve for a
    // second move without a new right click.
    rightClickedRow = -1;
    kem::RefPtr<IAttributes> snapshot = takeSnapshot(false);
    // The count is tested before the name is read at that index. An entry that cannot be moved
    // that way ends here with no edit made.
    if (!snapshot || index >= static_cast<s32>(snapshot->getAttributeCount()) ||
        !moveImageListEntry(*snapshot, snapshot->getAttributeName(index), down))
        return;
    // Set just before applying, since the checks above change nothing and ask for no refresh.
    ScopedChangeEvent changing(inChangeEvent);
    applyAttributes(*snapshot, -1, false, false);
    refreshAfterEdit();
}
