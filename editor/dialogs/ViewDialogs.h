#pragma once

#include "ui/view/IViewDialogs.h"

// The program's dialogs behind the page view's text toolbar: the hyperlink
// dialog and the program's message box.
class ViewDialogs : public IViewDialogs
{
public:
    bool editLink(wxWindow* parent, WebHyperlinkData* link, WebHierarchicalElement* root, bool withStylePage,
                  const AttachLink& attach) override;
    void showMessage(wxWindow* parent, const char16_t* text) override;
    int askYesNoCancel(wxWindow* parent, const char16_t* text) override;
};
