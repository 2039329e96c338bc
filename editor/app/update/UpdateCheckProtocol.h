#pragma once

#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <string>
#include <string_view>

// What the update check sends to the maker's update service and how its
// answer reads.
namespace kem::app
{
// The service's address when the settings name none.
inline constexpr const char16_t* defaultUpdateCheckAddress = u"https://www.veltrane.com/quillfold/updatecheck.php";
// The platform word the service is told after the version.
inline constexpr const char* updateCheckPlatform = "linux";

// The request's address: the service's address, "?version=" and the version
// (each UTF-16 unit cut to its low byte) followed by the platform word,
// percent-encoded where a query needs it. Empty when the address does not
// start with "https://": the check goes nowhere else.
std::string updateCheckUrl(const core::stringw& serviceAddress, const char16_t* version);

// The flag bits of a reply.
inline constexpr s32 updateReplyHidesRemindLater = 1;
inline constexpr s32 updateReplyHidesWebsite = 2;

struct SUpdateReply
{
    s32 flags = 0;
    core::stringc message;
};

// The reply body: before the first line feed the flags, a decimal number as
// the C library's atoi reads it (0 without one); after it the message, up to
// a zero byte if there is one, cut of blanks, tabs, line feeds and carriage
// returns at both ends. Without a line feed: flags 0 and no message.
SUpdateReply parseUpdateReply(std::string_view body);
} // namespace kem::app
