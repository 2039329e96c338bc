#pragma once

#include <wx/aui/auibook.h>
#include <wx/dnd.h>

class Diagram;
class WebDocumentView;
class WebHierarchicalElement;

// The main window's notebook of open pages, one WebDocumentView per tab. It
// keeps no list of its own: tab, view and page are read from the notebook.
class MainView : public wxAuiNotebook, public wxFileDropTarget
{
public:
    static constexpr int windowId = 6125;

    MainView(wxWindow* parent, wxWindowID id);

    // The view showing page; with create a new last tab when none does;
    // with activate its tab becomes the selected one. Null when none shows
    // it and create is false.
    WebDocumentView* findViewForPage(Diagram* page, bool create, bool activate);
    // The view of the selected tab, or null.
    WebDocumentView* getCurrentView();
    // Retitles the tabs of the pages inside root whose name changed.
    void updatePageTitles(WebHierarchicalElement* root);
    // Closes the tabs of the pages no longer inside root.
    void closePagesNotUnder(WebHierarchicalElement* root);
    void closeAllPages();
    // Every open view's selection-changed refresh.
    void refreshAllViews(bool resetEditor);

    // Accepts dropped files and does nothing: the canvases take drops.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& fileNames) override;

private:
    WebDocumentView* viewAt(size_t index) const;

    wxDECLARE_ABSTRACT_CLASS(MainView);
};
