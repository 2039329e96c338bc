/*
 * Runs one update check per program run from a single timer and shows the service's message in the
 * pane. The constructor decides whether a check is due and starts the timer; each tick first waits
 * for a network connection, then sends the request, then polls it until it is done. RequestSent
 * separates the waiting from the polling phase, and together with the timer's state it tells
 * callers how far the check has come. The message field and buttons do not exist until a message
 * arrives, so code that uses them must call buildContent first.
 */
#include "app/update/UpdateCheckWindow.h"

#include "app/update/HttpRequest.h"
#include "app/mainwindow/MainFrame.h"
#include "app/settings/SettingsStore.h"
#include "app/update/UpdateCheckProtocol.h"
#include "app/update/UpdateCheckSchedule.h"
#include "app/platform/NetworkConnection.h"
#include "core/text/UiTexts.h"
#include "render/wx/WxText.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>

namespace
{
// The certificate authorities to trust: the system's, or those of the file
// that the usual variable names (as OpenSSL's own programs read it).
std::string certificateAuthorities()
{
    // Null when the variable is unset, and a std::string must not be built from null; the empty
    // text stands for no file named.
    const char* file = std::getenv("SSL_CERT_FILE");
    return file ? file : "";
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(UpdateCheckWindow, wxPanel)
    EVT_BUTTON(UpdateCheckWindow::idClose, UpdateCheckWindow::onClose)
    EVT_BUTTON(UpdateCheckWindow::idRemindLater, UpdateCheckWindow::onClose)
    EVT_BUTTON(UpdateCheckWindow::idWebsite, UpdateCheckWindow::onWebsite)
    EVT_UPDATE_UI_RANGE(UpdateCheckWindow::idClose, UpdateCheckWindow::idRemindLater,
                        UpdateCheckWindow::onUpdateButtons)
    EVT_TIMER(UpdateCheckWindow::idTimer, UpdateCheckWindow::onTimer)
wxEND_EVENT_TABLE()
// clang-format on

UpdateCheckWindow::UpdateCheckWindow(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(200, 100), wxBORDER_NONE | wxTAB_TRAVERSAL,
              "UpdateCheckWindow"),
      Timer(this, idTimer)
{
    // Runs after the members' own initialisers, so Periods already holds its default values when
    // the timer starts.
    schedule();
}

// Defined here and not in the header because the unique_ptr needs the complete HttpRequest to
// delete it. The timer stops first, so that no tick arrives for a request that is gone.
UpdateCheckWindow::~UpdateCheckWindow()
{
    Timer.Stop();
    Request.reset();
}

wxString UpdateCheckWindow::getShownMessage() const
{
    return MessageField ? MessageField->GetValue() : wxString();
}

void UpdateCheckWindow::buildContent()
{
    // A second call must not make a second set of controls.
    if (MessageField)
        return;
    using namespace kem::texts;
    // The panel is the parent and destroys these controls with itself, hence the plain pointers.
    MessageField = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, 50),
                                  wxTE_MULTILINE | wxTE_READONLY);
    MessageField->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    RemindLaterButton = new wxButton(this, idRemindLater, kem::render::toWx(sUpdateWindowRemindMeLater));
    WebsiteButton = new wxButton(this, idWebsite, kem::render::toWx(sUpdateWindowGotoVeltraneWebsite));
    CloseButton = new wxButton(this, idClose, kem::render::toWx(sUpdateWindowClose));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton* button : {RemindLaterButton, WebsiteButton, CloseButton})
        buttons->Add(button, 0, wxALL | wxEXPAND, 5);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(MessageField, 1, wxALL | wxEXPAND, 2);
    column->Add(buttons, 0, wxEXPAND);
    SetSizer(column);
}

void UpdateCheckWindow::schedule()
{
    const kem::app::SSettingsDate today = kem::app::localToday();
    const kem::app::SUpdateCheckDecision decision =
        kem::app::decideUpdateCheck(kem::app::getUpdateCheckLastDate(), today);
    // Stored whether or not a check follows: a first start only records the date.
    if (decision.storeToday)
        kem::app::setUpdateCheckLastDate(kem::app::formatSettingsDate(today));
    if (decision.check)
        Timer.Start(Periods.waitMilliseconds);
}

void UpdateCheckWindow::setPeriods(const SPeriods& periods)
{
    Periods = periods;
    // Starting a running timer restarts it with the new period. A request already sent keeps its
    // polling period, and the ticks counted so far stay counted.
    if (Timer.IsRunning() && !RequestSent)
        Timer.Start(Periods.waitMilliseconds);
}

void UpdateCheckWindow::onTimer(wxTimerEvent&)
{
    ++Ticks;
    if (!RequestSent)
    {
        // The first tick is always let pass, so with the default 5000 ms the request goes out
        // after 10 seconds at the earliest. Without a connection the timer keeps running and the
        // next tick tries again.
        if (Ticks < 2 || Request || !kem::app::hasNetworkConnection())
            return;
        // Set before the address is examined, so that a refused address also counts as a finished
        // check once the timer stops.
        RequestSent = true;
        const std::string url =
            kem::app::updateCheckUrl(kem::app::getUpdateCheckAddress(), kem::texts::sAppRegKeyVersionReal);
        if (url.empty())
        {
            Timer.Stop();
            std::fputs("error contacting update server: its address is not an https address.\n", stderr);
            return;
        }
        Request = std::make_unique<HttpRequest>(url, certificateAuthorities());
        // The same timer now polls; control goes on below, so the first poll happens in this very
        // tick.
        Timer.Start(Periods.pollMilliseconds);
    }
    if (Request)
        Request->poll();
    if (Request && Request->isDone())
        finishRequest();
}

void UpdateCheckWindow::finishRequest()
{
    // Stopped with RequestSent set, which is what makes isCheckOver true, after a failure as well
    // as after an answer.
    Timer.Stop();
    if (Request->hasFailed())
    {
        // Nothing the user needs to act on: only a trace for whoever looks.
        std::fprintf(stderr, "error contacting update server: %s (status %d).\n", Request->getFailureText().c_str(),
                     static_cast<int>(Request->getStatus()));
    }
    else if (const kem::core::stringc message = Request->getMessage(); !message.empty())
    {
        // Each byte one character: the service answers in ASCII.
        wxString text;
        // The step through unsigned char keeps bytes from 0x80 up from turning negative: 0xE9
        // becomes character 0xE9.
        for (kem::u32 i = 0; i < message.size(); ++i)
            text += static_cast<wxChar>(static_cast<unsigned char>(message[i]));
        buildContent();
        MessageField->SetValue(text);
        const kem::s32 flags = Request->getFlags();
        // Flags 0 show both buttons, 1 hides this one, 2 the website button and 3 both. The close
        // button is not affected.
        RemindLaterButton->Show((flags & kem::app::updateReplyHidesRemindLater) == 0);
        WebsiteButton->Show((flags & kem::app::updateReplyHidesWebsite) == 0);
        Layout();
        if (MainFrame* frame = getMainFrame())
            frame->showUpdatePane();
    }
    // Last, because the failure text, the message and the flags are all read from the request
    // above.
    Request.reset();
}

// Serves the close and the remind-later button alike. Neither stores anything: the next check
// depends on the date that schedule has already written.
void UpdateCheckWindow::onClose(wxCommandEvent&)
{
    if (MainFrame* frame = getMainFrame())
        frame->hideUpdatePane();
}

void UpdateCheckWindow::onWebsite(wxCommandEvent&)
{
    if (MainFrame* frame = getMainFrame())
        frame->shellOpen(kem::render::toWx(kem::texts::sAppProductWebsiteURL));
}

// Being handled without Skip() is what ends the event here; removing this empty handler would let
// it travel on to the parent windows.
void UpdateCheckWindow::onUpdateButtons(wxUpdateUIEvent&) {}
