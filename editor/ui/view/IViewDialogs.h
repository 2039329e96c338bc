#pragma once

#include "core/kemRegisteredSlot.h"

#include <functional>

class UndoManager;
class WebHierarchicalElement;
class WebHyperlinkData;
class wxWindow;

// The dialogs the page view's text toolbar opens, which live in the layer
// above it: the application registers the program's dialogs at start-up,
// tests register them or fakes. With none registered the toolbar's link
// tool and its questions do nothing.
class IViewDialogs
{
public:
    // Called after OK inside the dialog's one undo step with the link the
    // dialog edited and the undo manager to record into.
    using AttachLink = std::function<void(WebHyperlinkData& link, UndoManager* undo)>;

    virtual ~IViewDialogs() = default;

    // The hyperlink dialog over link (null: the dialog makes a new one) with
    // the project's link styles of root (may be null), the style page only
    // with withStylePage. On OK, in one undo step, the edited link styles
    // replace the project's, the changes of an existing link are recorded and
    // attach (may be empty) is called. True for OK.
    virtual bool editLink(wxWindow* parent, WebHyperlinkData* link, WebHierarchicalElement* root,
                          bool withStylePage, const AttachLink& attach) = 0;
    // A message with an OK button, captioned with the program's short name.
    virtual void showMessage(wxWindow* parent, const char16_t* text) = 0;
    // A question with Yes, No and Cancel: 5103, 5104 or 5101.
    virtual int askYesNoCancel(wxWindow* parent, const char16_t* text) = 0;
};

inline constinit kem::core::RegisteredSlot<IViewDialogs> viewDialogsSlot;
