#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>

class ImageListControl;
class wxImageList;

// "New Website": the entry "Empty Page" and every template project of the
// templates folders, each a picture with its label in a scrolling grid. The
// caller builds it on the stack, shows it modally and, on OK (5100), asks for
// the chosen template's path; Cancel, Escape and the close box give 5101.
class WebsiteFromTemplateDialog : public wxDialog
{
public:
    // One entry of the list, in display order.
    struct SPrefab
    {
        // Empty for "Empty Page".
        kem::core::stringw filePath;
        kem::core::stringw displayName;
        wxBitmap icon;
        kem::s32 priority = 0;
        kem::s32 imageIndex = 0;

        // The list's order: the smaller priority first, then the label (as
        // templatelisting::comesBefore), then the path.
        bool operator<(const SPrefab& other) const;
    };

    // templatesFolders: where the template projects (*.qfdt) lie, with their
    // pictures (.bmp, any format the toolkit reads) and descriptions (.txt),
    // listed together in one order; the program passes the folder beside
    // itself and the user's own. A missing folder adds nothing; with none,
    // "Empty Page" stands alone. message: shown above the list unless empty.
    WebsiteFromTemplateDialog(wxWindow* parent, const kem::core::stringw& title, const kem::core::stringw& message,
                              const kem::core::array<kem::core::stringw>& templatesFolders);
    // The templates of one folder.
    WebsiteFromTemplateDialog(wxWindow* parent, const kem::core::stringw& title, const kem::core::stringw& message,
                              const kem::core::stringw& templatesFolder);
    ~WebsiteFromTemplateDialog() override;

    // The selected template's file path; empty for "Empty Page" and when
    // nothing valid is selected: the caller then starts an empty project.
    kem::core::stringw getSelectedTemplatePath() const;

    ImageListControl* getList() const { return List; }
    const kem::core::array<SPrefab>& getEntries() const { return Entries; }

    // The templates in folder, sorted, each with its picture (the default
    // picture where it has none or it cannot be read, others scaled to the
    // cell size) appended to images; "Empty Page" is not among them.
    static kem::core::array<SPrefab> scanTemplates(const kem::core::stringw& folder, wxImageList& images,
                                                   const wxBitmap& defaultPicture);
    // A template's picture at the cell size: null when file is missing or
    // cannot be read.
    static wxBitmap loadPicture(const kem::core::stringw& file);

private:
    void fillTemplateList(const kem::core::array<kem::core::stringw>& folders);
    void arrangeItems();
    void onOk(wxCommandEvent& event);
    void onSize(wxSizeEvent& event);

    ImageListControl* List = nullptr;
    kem::core::array<SPrefab> Entries;
    wxBitmap DefaultPicture;

    wxDECLARE_CLASS(WebsiteFromTemplateDialog);
    wxDECLARE_EVENT_TABLE();
};
