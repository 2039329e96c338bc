#pragma once

#include "core/text/kemString.h"

struct SPublishReport;

// What the user is told when a Preview or Publish run has ended: success
// only when the run says so, else what was cancelled, not written or left
// out, each file with its reason.
namespace kem::app
{
enum class EPublishRoad
{
    Preview,
    LocalFolder,
    Internet,
};

// Empty when there is nothing to say (the user went back before the run
// wrote anything; a preview or an upload run that
// succeeded: the browser or the upload speaks for itself; a local publish
// that succeeded without an open page, so pagePath is empty).
core::stringw describePublishOutcome(const SPublishReport& report, EPublishRoad road, const core::stringw& folder,
                                     const core::stringw& pagePath);
} // namespace kem::app
