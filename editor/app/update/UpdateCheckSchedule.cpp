/*
 * Decides from a stored date and today's date whether an update check is due and whether today
 * must be stored. The distance is a rough day count that needs no calendar, and the decision
 * compares it with the interval. Nothing is read from or written to the settings here; the caller
 * acts on the two answers.
 */
#include "app/update/UpdateCheckSchedule.h"

#include "core/threads/kemClock.h"

namespace kem::app
{
namespace
{
bool isDate(const SSettingsDate& date)
{
    return date.day >= 1 && date.day <= 31 && date.month >= 1 && date.month <= 12 && date.year >= 1;
}
} // namespace

s32 updateCheckDistance(const SSettingsDate& since, const SSettingsDate& today)
{
    // Widened before subtracting, so extreme years cannot overflow. From 28 February to 1 March
    // this gives 31 + (1 - 28) = 4, though fewer real days have passed.
    const long long months = (static_cast<long long>(today.year) - since.year) * 12 + (today.month - since.month);
    const long long days = months * 31 + (today.day - since.day);
    // Only the sign and small values matter; a wild stored year stays wild.
    if (days > 1000000000LL)
        return 1000000000;
    if (days < -1000000000LL)
        return -1000000000;
    return static_cast<s32>(days);
}

SUpdateCheckDecision decideUpdateCheck(const core::stringw& storedDate, const SSettingsDate& today)
{
    if (storedDate.empty())
        return {false, true};
    const SSettingsDate since = parseSettingsDate(storedDate);
    if (!isDate(since))
        return {true, true};
    const s32 distance = updateCheckDistance(since, today);
    // The interval itself is not enough: a distance of 3 is not due, 4 is.
    const bool due = distance > updateCheckIntervalDays || distance < 0;
    return {due, due};
}

SSettingsDate localToday()
{
    const core::SLocalDate today = core::localDate();
    return {today.day, today.month, today.year};
}
} // namespace kem::app
