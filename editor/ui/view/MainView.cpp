/*
 * Finds, adds, retitles, refreshes and closes page tabs by walking the notebook's indexes. Lookups
 * go through viewAt, which gives null for a tab window that is not a WebDocumentView, so the loops
 * test its result before using it. updatePageTitles and closePagesNotUnder both decide with
 * isInside which tabs they touch, and do nothing without a root.
 */
#include "ui/view/MainView.h"

#include "model/page/Diagram.h"
#include "render/wx/WxText.h"
#include "ui/view/OwnFlatTabArt.h"
#include "ui/view/WebDocumentView.h"

wxIMPLEMENT_ABSTRACT_CLASS(MainView, wxAuiNotebook);

namespace
{
// The toolkit's default notebook style with the window-list button.
constexpr long notebookStyle = wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                               wxAUI_NB_WINDOWLIST_BUTTON | wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxAUI_NB_MIDDLE_CLICK_CLOSE;
static_assert(notebookStyle == 0x2B31);

// Whether page lies inside root, root itself counting.
bool isInside(const WebHierarchicalElement* page, const WebHierarchicalElement* root)
{
    // A null page counts as outside, so closePagesNotUnder also closes a tab that has no page.
    return page && root->isAncestorOf(page, true);
}
} // namespace

MainView::MainView(wxWindow* parent, wxWindowID id)
    : wxAuiNotebook(parent, id, wxDefaultPosition, wxDefaultSize, notebookStyle)
{
    // The notebook takes ownership of the art object.
    SetArtProvider(new OwnFlatTabArt);
}

WebDocumentView* MainView::viewAt(size_t index) const
{
    return wxDynamicCast(GetPage(index), WebDocumentView);
}

WebDocumentView* MainView::findViewForPage(Diagram* page, bool create, bool activate)
{
    for (size_t i = 0; i < GetPageCount(); ++i)
    {
        WebDocumentView* view = viewAt(i);
        if (!view || view->getPage() != page)
            continue;
        if (activate)
            SetSelection(i);
        return view;
    }
    if (!create)
        return nullptr;

    auto* view = new WebDocumentView(this, page, wxID_ANY);
    // The count before AddPage is the new tab's index: with three tabs open, the new one is 3.
    const size_t index = GetPageCount();
    AddPage(view, page ? kem::render::toWx(page->getName()) : wxString(), false);
    if (activate)
        SetSelection(index);
    return view;
}

WebDocumentView* MainView::getCurrentView()
{
    // Without a selection this is negative and must be caught before the cast to size_t turns it
    // into a huge index.
    const int selected = GetSelection();
    if (selected < 0)
        return nullptr;
    return viewAt(static_cast<size_t>(selected));
}

void MainView::updatePageTitles(WebHierarchicalElement* root)
{
    if (!root)
        return;
    for (size_t i = 0; i < GetPageCount(); ++i)
    {
        const WebDocumentView* view = viewAt(i);
        const Diagram* page = view ? view->getPage() : nullptr;
        if (!isInside(page, root))
            continue;
        // Setting an unchanged text would still redraw the whole tab row.
        const wxString name = kem::render::toWx(page->getName());
        if (GetPageText(i) != name)
            SetPageText(i, name);
    }
}

void MainView::closePagesNotUnder(WebHierarchicalElement* root)
{
    if (!root)
        return;
    // Only a kept tab advances i. With tabs A, B, C and B outside root, deleting index 1 moves C
    // there and lowers count to 2, so C is tested next.
    size_t count = GetPageCount();
    for (size_t i = 0; i < count;)
    {
        const WebDocumentView* view = viewAt(i);
        if (isInside(view ? view->getPage() : nullptr, root))
        {
            ++i;
            continue;
        }
        // The next tab moves into this index.
        DeletePage(i);
        --count;
    }
}

void MainView::closeAllPages()
{
    // Taken once, because GetPageCount shrinks with each deletion.
    const size_t count = GetPageCount();
    for (size_t i = 0; i < count; ++i)
        DeletePage(0);
}

void MainView::refreshAllViews(bool resetEditor)
{
    for (size_t i = 0; i < GetPageCount(); ++i)
        if (WebDocumentView* view = viewAt(i))
            view->onSelectionChanged(resetEditor);
}

bool MainView::OnDropFiles(wxCoord, wxCoord, const wxArrayString&)
{
    return true;
}
