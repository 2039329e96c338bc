/*
 * Builds and runs a modal dialog that offers an empty page and the template projects found in the
 * given folders. The constructor lays out the controls, then fills them: each folder is scanned
 * into entries, their pictures go into one shared image list, the joined entries are sorted and
 * the empty page is put in front. From then on a row's index in the list control is also its index
 * in Entries, which is how the selection is turned back into a file path. OK only ends the modal
 * loop, and the caller reads the selection afterwards.
 */
#include "dialogs/WebsiteFromTemplateDialog.h"

#include "core/files/FileHelpers.h"
#include "core/text/UiTexts.h"
#include "dialogs/DialogIds.h"
#include "dialogs/TemplateListing.h"
#include "render/wx/WxText.h"
#include "ui/shell/NamedBitmaps.h"
#include "ui/widgets/DialogLayout.h"
#include "ui/widgets/ImageListControl.h"

#include <wx/button.h>
#include <wx/dir.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <string>

using kem::s32;
using kem::core::stringw;
namespace listing = templatelisting;

// Every constructor needs arguments, so the class gets run-time type information without dynamic
// creation.
wxIMPLEMENT_CLASS(WebsiteFromTemplateDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(WebsiteFromTemplateDialog, wxDialog)
    EVT_BUTTON(dialogid::ok, WebsiteFromTemplateDialog::onOk)
    EVT_SIZE(WebsiteFromTemplateDialog::onSize)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// The list's least size on wide screens and on others, in DIPs.
constexpr int wideScreen = 1900;
const wxSize wideListSize(580, 370);
const wxSize narrowListSize(450, 250);

// A description holds two short keys; a larger file is not one.
constexpr kem::u32 maxDescriptionBytes = 1024 * 1024;
} // namespace

WebsiteFromTemplateDialog::WebsiteFromTemplateDialog(wxWindow* parent, const stringw& title, const stringw& message,
                                                     const kem::core::array<stringw>& templatesFolders)
    : wxDialog(parent, wxID_ANY, kem::render::toWx(title), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER)
{
    // Must be set before the list is filled, because the scan and the empty page both use it.
    DefaultPicture = getNamedBitmap("prefab_no_icon", 0);

    auto* top = new wxBoxSizer(wxVERTICAL);
    if (!message.empty())
        top->Add(CreateTextSizer(kem::render::toWx(message)), 0, wxALL, dialogBorder);
    List = new ImageListControl(this, listing::cellWidth, listing::cellHeight, false, false, false);
    // The parent tells which display the dialog will appear on. A window on no display yields
    // wxNOT_FOUND, and display 0 is measured instead.
    const int display = wxDisplay::GetFromWindow(parent ? parent : this);
    const int screenWidth =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetGeometry().GetWidth();
    // A display 1920 wide gives 580 by 370, one 1680 wide gives 450 by 250; FromDIP then scales
    // the result for the window.
    List->SetMinSize(FromDIP(screenWidth >= wideScreen ? wideListSize : narrowListSize));
    // Proportion 1 gives the list the height gained when the user enlarges the dialog.
    top->Add(List, 1, wxEXPAND | wxALL, dialogBorder);
    addSeparatorLine(*this, *top);
    addButtonRow(*top, createButtonRow(*this));
    // The dialog uses its own button ids, so wxWidgets has to be told which one accepts and which
    // one Escape and the close box stand for.
    SetAffirmativeId(dialogid::ok);
    SetEscapeId(dialogid::cancel);
    finishDialogLayout(*this, top);

    // Filling ends with arrangeItems, which reads the list's client width, so the sizers are set
    // up first.
    fillTemplateList(templatesFolders);
    // The list has the keyboard from the start, so that Return takes the
    // default button, OK, rather than the button GTK would focus first.
    List->SetFocus();
}

namespace
{
// Wraps the folder in an array as a single expression, which the delegating constructor below
// needs in its initializer list.
kem::core::array<stringw> oneFolder(const stringw& folder)
{
    kem::core::array<stringw> folders;
    folders.push_back(folder);
    return folders;
}
} // namespace

WebsiteFromTemplateDialog::WebsiteFromTemplateDialog(wxWindow* parent, const stringw& title, const stringw& message,
                                                     const stringw& templatesFolder)
    : WebsiteFromTemplateDialog(parent, title, message, oneFolder(templatesFolder))
{
}

WebsiteFromTemplateDialog::~WebsiteFromTemplateDialog() = default;

// Orders by priority and label, and falls back to the path when both are equal, as with two
// folders that each hold a template labelled "Blog". The fallback passes 0 as both priorities so
// that only the paths count.
bool WebsiteFromTemplateDialog::SPrefab::operator<(const SPrefab& other) const
{
    if (priority == other.priority && displayName == other.displayName)
        // Equal keys would otherwise land in an order of the heap's making.
        return listing::comesBefore(0, filePath, 0, other.filePath);
    return listing::comesBefore(priority, displayName, other.priority, other.displayName);
}

// Row 0 is the empty page, whose path is empty, so it gives the same result as having no valid
// selection.
stringw WebsiteFromTemplateDialog::getSelectedTemplatePath() const
{
    const s32 selection = List->getSelection();
    if (selection < 0 || static_cast<kem::u32>(selection) >= Entries.size())
        return stringw();
    return Entries[static_cast<kem::u32>(selection)].filePath;
}

wxBitmap WebsiteFromTemplateDialog::loadPicture(const stringw& file)
{
    const wxString path = kem::render::toWx(file);
    if (!wxFileName::FileExists(path))
        return wxBitmap();
    // A picture that does not decode is the template author's fault, not the
    // user's: the default picture stands in without a message.
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY) || !image.IsOk())
        return wxBitmap();
    // Magenta is transparent in every picture, also in one with its own
    // alpha channel.
    if (image.HasAlpha())
    {
        // wxImage keeps colours as three bytes per pixel and alpha as a separate plane of one byte
        // per pixel, so rgb advances by 3 while i indexes alpha directly.
        unsigned char* rgb = image.GetData();
        unsigned char* alpha = image.GetAlpha();
        for (long i = 0, n = static_cast<long>(image.GetWidth()) * image.GetHeight(); i < n; ++i, rgb += 3)
            if (rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 255)
                alpha[i] = 0;
    }
    else if (!image.HasMask())
        image.SetMaskColour(255, 0, 255);
    // A picture already at the cell size skips the scaling and keeps its pixels as they are.
    if (image.GetWidth() != listing::cellWidth || image.GetHeight() != listing::cellHeight)
    {
        // Smooth scaling would blend the transparent colour into the edges.
        if (image.HasMask())
            image.InitAlpha();
        image.Rescale(listing::cellWidth, listing::cellHeight, wxIMAGE_QUALITY_HIGH);
    }
    return wxBitmap(image);
}

kem::core::array<WebsiteFromTemplateDialog::SPrefab>
WebsiteFromTemplateDialog::scanTemplates(const stringw& folder, wxImageList& images, const wxBitmap& defaultPicture)
{
    kem::core::array<SPrefab> entries;
    const wxString path = kem::render::toWx(folder);
    if (!wxDir::Exists(path))
        return entries;
    wxArrayString files;
    {
        // The block ends the silence right after the directory walk, so later messages are logged
        // as usual.
        wxLogNull quiet;
        // Without wxDIR_DIRS the walk does not enter subfolders, so only files directly in the
        // folder are found.
        wxDir::GetAllFiles(path, &files, wxString(), wxDIR_FILES);
    }
    for (const wxString& file : files)
    {
        const stringw filePath = kem::render::fromWx(file);
        if (!listing::isTemplateFileName(filePath))
            continue;
        SPrefab entry;
        entry.filePath = filePath;
        entry.priority = listing::defaultPriority;
        entry.displayName = listing::labelFromFileName(filePath);
        wxBitmap picture = loadPicture(listing::companionPath(filePath, u"bmp"));
        entry.icon = picture.IsOk() ? picture : defaultPicture;
        // The list of pictures may already hold another folder's.
        entry.imageIndex = images.Add(entry.icon);
        // Regular files only: a folder or a pipe of that name is no
        // description, and reading one would block or take all memory.
        std::string bytes;
        // If the description is missing, too large or unreadable, the default priority and the
        // label from the file name stay in place.
        if (kem::core::readWholeSmallFile(listing::companionPath(filePath, u"txt"), maxDescriptionBytes, bytes))
        {
            // Each key counts on its own: a description with only a priority still shows the file
            // name's label.
            const listing::SDescription description = listing::parseDescription(bytes);
            if (description.hasPriority)
                entry.priority = description.priority;
            if (description.hasLabel)
                entry.displayName = description.label;
        }
        entries.push_back(entry);
    }
    entries.sort();
    return entries;
}

void WebsiteFromTemplateDialog::fillTemplateList(const kem::core::array<stringw>& folders)
{
    // Every entry stores its index into this one list, so sorting the entries later does not
    // separate them from their pictures.
    auto images = std::make_unique<wxImageList>(listing::cellWidth, listing::cellHeight, true);
    for (kem::u32 i = 0; i < folders.size(); ++i)
    {
        const kem::core::array<SPrefab> found = scanTemplates(folders[i], *images, DefaultPicture);
        for (kem::u32 j = 0; j < found.size(); ++j)
            Entries.push_back(found[j]);
    }
    // Sorting each folder is not enough: priorities 1 and 5 from one folder followed by 2 from the
    // next would stay 1, 5, 2.
    Entries.sort();

    // Inserted after the sort, so it comes first whatever priorities the templates have. Its
    // filePath stays empty, which marks it as no template.
    SPrefab empty;
    empty.displayName = kem::texts::sNewWebSiteEmptyPage;
    empty.icon = DefaultPicture;
    empty.priority = listing::defaultPriority;
    empty.imageIndex = images->Add(DefaultPicture);
    Entries.insert(empty, 0);

    // The dialog gives up its hold on the images here, so every Add has to come before this line.
    List->setImageList(images.release());
    for (kem::u32 i = 0; i < Entries.size(); ++i)
        List->addItem(static_cast<s32>(i), Entries[i].displayName, Entries[i].imageIndex, Entries[i].icon);
    // Something is selected from the start, so OK works without a click and then means the empty
    // page.
    List->setSelection(0);
    arrangeItems();
}

// Recomputes every cell position from the item count and the list's current client width; it
// changes neither the entries nor the selection.
void WebsiteFromTemplateDialog::arrangeItems()
{
    const std::vector<listing::SCellPosition> cells =
        listing::arrangeCells(List->getItemCount(), List->GetClientSize().GetWidth());
    for (size_t i = 0; i < cells.size(); ++i)
        List->setItemPosition(static_cast<s32>(i), cells[i].x, cells[i].y);
}

// The dialog object outlives the modal loop, so the caller can still ask for the selected path
// after ShowModal returns.
void WebsiteFromTemplateDialog::onOk(wxCommandEvent&)
{
    EndModal(dialogid::ok);
}

void WebsiteFromTemplateDialog::onSize(wxSizeEvent& event)
{
    // The sizers go first, so that arrangeItems sees the list's new width.
    Layout();
    // A size event can arrive before the constructor has created the list.
    if (List)
        arrangeItems();
    event.Skip();
}
