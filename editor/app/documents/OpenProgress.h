#pragma once

#include "model/projectfile/ILoadProgress.h"

#include <chrono>
#include <memory>

class wxGenericProgressDialog;
class wxWindow;

// The progress window of opening a project file, with Cancel. It comes up
// only when the load is still running half a second after it began, and
// then moves, and has its Cancel seen, each time the load reports progress.
class OpenProgress : public ILoadProgress
{
public:
    explicit OpenProgress(wxWindow* parent);
    ~OpenProgress() override;
    OpenProgress(const OpenProgress&) = delete;
    OpenProgress& operator=(const OpenProgress&) = delete;

    bool goOn(kem::s64 done, kem::s64 total) override;

private:
    wxWindow* Parent;
    std::unique_ptr<wxGenericProgressDialog> Window;
    std::chrono::steady_clock::time_point Started;
    std::chrono::steady_clock::time_point LastUpdate;
    bool Cancelled = false;
};
