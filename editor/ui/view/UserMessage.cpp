/*
 * Shows a message through the dialogs registered in viewDialogsSlot, looked up at each call, or
 * else through wxMessageBox.
 */
#include "ui/view/UserMessage.h"

#include "core/text/UiTexts.h"
#include "render/wx/WxText.h"
#include "ui/view/IViewDialogs.h"

#include <wx/msgdlg.h>

void tellUser(wxWindow* parent, const char16_t* text)
{
    if (IViewDialogs* dialogs = viewDialogsSlot.get())
        dialogs->showMessage(parent, text);
    else
        wxMessageBox(kem::render::toWx(text), kem::render::toWx(kem::texts::sAppTitleShort), wxOK, parent);
}
