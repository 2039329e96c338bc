#pragma once

#include "app/settings/SettingsStore.h"

// When the update check runs: every few days, judged from the date of the
// last check kept in the settings.
namespace kem::app
{
// Days between checks; a check is due when more have passed.
inline constexpr s32 updateCheckIntervalDays = 3;

// Days from `since` to `today`, counting 31-day months and 12-month years
// (negative when since lies ahead).
s32 updateCheckDistance(const SSettingsDate& since, const SSettingsDate& today);

struct SUpdateCheckDecision
{
    // A request goes out in this run.
    bool check = false;
    // Today's date is to be stored now (before the request is sent, so a
    // failed check waits the whole interval too).
    bool storeToday = false;
};

// From the stored date text: none (the first start) stores today without a
// check; a text that is not a date (no day 1-31, month 1-12 and year from 1)
// is due and rewritten; else due when more than the interval has passed or
// the date lies ahead (the clock was set back).
SUpdateCheckDecision decideUpdateCheck(const core::stringw& storedDate, const SSettingsDate& today);

// Today's local date from the system clock.
SSettingsDate localToday();
} // namespace kem::app
