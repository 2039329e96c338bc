#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

#include <memory>

class HttpRequest;
class wxButton;
class wxTextCtrl;
class wxUpdateUIEvent;

// The main window's update pane: checks with the maker's update service
// every few days (UpdateCheckSchedule.h) and, when the service answers with
// a message, shows it and asks the main window to show the pane. The check
// runs from the pane's timer after the main window is up, a request at a
// time that is only polled, so start-up and the GUI thread never wait for
// the network.
class UpdateCheckWindow : public wxPanel
{
public:
    enum
    {
        idClose = 6000,
        idWebsite = 6001,
        idRemindLater = 6002,
        idTimer = 6003,
    };
    // Timer periods: waiting for the first request (and for a network
    // connection), then polling the request.
    struct SPeriods
    {
        int waitMilliseconds = 5000;
        int pollMilliseconds = 500;
    };

    explicit UpdateCheckWindow(wxWindow* parent);
    ~UpdateCheckWindow() override;

    // Periods other than the program's, for whoever cannot wait seconds for
    // the check (the pane's tests); a check that is still waiting starts its
    // wait again with the new period.
    void setPeriods(const SPeriods& periods);

    // The check is due in this run (the timer runs).
    bool isCheckScheduled() const { return Timer.IsRunning() || RequestSent; }
    // The request has been sent (it may have ended since).
    bool isRequestSent() const { return RequestSent; }
    // The request has been answered or has failed: nothing more happens.
    bool isCheckOver() const { return RequestSent && !Timer.IsRunning(); }
    wxString getShownMessage() const;

private:
    void schedule();
    // The message field and the buttons, made when there is a message to
    // show: most runs never show the pane, and the multi-line field is
    // costly to make during start-up.
    void buildContent();
    void onTimer(wxTimerEvent& event);
    // The request ended: the reply is shown, or the failure noted.
    void finishRequest();
    void onClose(wxCommandEvent& event);
    void onWebsite(wxCommandEvent& event);
    // The buttons' ids are also main command ids: their update events stop
    // here instead of asking the main window about its commands.
    void onUpdateButtons(wxUpdateUIEvent& event);

    std::unique_ptr<HttpRequest> Request;
    wxTextCtrl* MessageField = nullptr;
    wxTimer Timer;
    SPeriods Periods;
    wxButton* RemindLaterButton = nullptr;
    wxButton* WebsiteButton = nullptr;
    wxButton* CloseButton = nullptr;
    bool RequestSent = false;
    int Ticks = 0;

    wxDECLARE_EVENT_TABLE();
};
