/*
 * Checks the update check from its pure parts up to real transfers. The first three tests call the
 * reply parser, the address builder and the schedule decision directly on literal values, so they
 * need no server. The HttpRequestTest cases start a local server, give it named bodies, then build
 * a request with an address and a certificate authority and poll it until it is done. Results are
 * read only after polling, and the server's log shows what reached it.
 */
#include "app/UpdateServer.h"
#include "app/update/HttpRequest.h"
#include "app/update/UpdateCheckProtocol.h"
#include "app/update/UpdateCheckSchedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace updatechecktest
{
namespace
{
using kem::app::SSettingsDate;

// Polls as the update pane's timer does, only faster, until the request is
// done or well past its own time limit.
void pollToEnd(HttpRequest& request)
{
    // Five seconds beyond the request's own limit, so a stalled transfer can first end as the
    // request's own failure. The loop asserts nothing: a request that is still not done shows up
    // in the caller's checks.
    const auto limit =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(HttpRequest::timeLimitMilliseconds + 5000);
    while (!request.isDone() && std::chrono::steady_clock::now() < limit)
    {
        request.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
} // namespace

TEST(UpdateReply, FlagsBeforeTheFirstLineFeedAndTheTrimmedMessageAfterIt)
{
    // The number counts only if a line feed follows it, so "3 New version without a line feed"
    // gives flags 0 and no message. Reading stops at the first non-digit ("+12abc" gives 12), text
    // without a number gives 0, and 99999999999 is held at 2147483647, the largest 32-bit value.
    // Trimming affects only the ends of the message: "two\nlines" keeps its inner line feed.
    const struct
    {
        const char* body;
        kem::s32 flags;
        const char* message;
    } cases[] = {
        {"3\nNew version", 3, "New version"},
        {"  7  \n \r\n\t word \t\r\n \n", 7, "word"},
        {"3 New version without a line feed", 0, ""},
        {"", 0, ""},
        {"news\nthe message", 0, "the message"},
        {"-2\nx", -2, "x"},
        {"+12abc\ntwo\nlines", 12, "two\nlines"},
        {"99999999999\nbig", 2147483647, "big"},
        {"1\n \r\n\t", 1, ""},
    };
    for (const auto& c : cases)
    {
        const kem::app::SUpdateReply reply = kem::app::parseUpdateReply(c.body);
        EXPECT_EQ(reply.flags, c.flags) << c.body;
        EXPECT_STREQ(reply.message.c_str(), c.message) << c.body;
    }
}

TEST(UpdateCheckUrl, AsksWithTheVersionAndTheLinuxWordOnlyOverHttps)
{
    // The word "linux" follows the version with no separator, inside the same parameter.
    EXPECT_EQ(kem::app::updateCheckUrl(u"https://www.veltrane.com/quillfold/updatecheck.php", u"3.7.1"),
              "https://www.veltrane.com/quillfold/updatecheck.php?version=3.7.1linux");
    // The scheme matches in any letter case and is kept as written. The version is escaped,
    // otherwise its "&" would start a second parameter.
    EXPECT_EQ(kem::app::updateCheckUrl(u"HTTPS://example.org/u", u"3.7 beta&x"),
              "HTTPS://example.org/u?version=3.7%20beta%26xlinux");
    // An empty string is the refusal, for a scheme other than https as well as for a malformed
    // host.
    EXPECT_EQ(kem::app::updateCheckUrl(u"http://www.veltrane.com/quillfold/updatecheck.php", u"3.7.1"), "");
    EXPECT_EQ(kem::app::updateCheckUrl(u"ftp://example.org/u", u"3.7.1"), "");
    EXPECT_EQ(kem::app::updateCheckUrl(u"https://exa mple.org/u", u"3.7.1"), "");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
    // refused address would be empty and give npos.
    EXPECT_EQ(kem::app::updateCheckUrl(kem::app::defaultUpdateCheckAddress, u"1").rfind("https://", 0), 0u);
}

TEST(UpdateCheckSchedule, DueAfterMoreThanThreeDaysOfThirtyOneDayMonths)
{
    const struct
    {
        const char16_t* stored;
        // Day, month, year, the same order as in the stored text.
        SSettingsDate today;
        bool check;
        bool storeToday;
    } cases[] = {
        // The first start keeps today's date and does not ask.
        {u"", {10, 5, 2026}, false, true},
        {u"7 5 2026", {10, 5, 2026}, false, false},
        {u"6 5 2026", {10, 5, 2026}, true, true},
        {u"10 5 2026", {10, 5, 2026}, false, false},
        {u"31 1 2026", {1, 2, 2026}, false, false},
        {u"28 2 2026", {1, 3, 2026}, true, true},
        {u"30 12 2025", {2, 1, 2026}, false, false},
        {u"28 12 2025", {2, 1, 2026}, true, true},
        // The clock was set back.
        {u"11 5 2026", {10, 5, 2026}, true, true},
        {u"1 1 2030", {10, 5, 2026}, true, true},
        // Not a date: due, and rewritten.
        {u"garbage", {10, 5, 2026}, true, true},
        {u"10 5", {10, 5, 2026}, true, true},
        {u"10 13 2026", {10, 5, 2026}, true, true},
        {u"0 5 2026", {10, 5, 2026}, true, true},
        {u"10 5 0", {10, 5, 2026}, true, true},
    };
    // Every month counts as 31 days, and a check is due from a distance of four. From 7 5 to 10 5
    // is 3, so not due; from 6 5 it is 4. Over the new year, 30 12 to 2 1 is 31 - 30 + 2 = 3,
    // while 28 12 gives 5.
    for (const auto& c : cases)
    {
        const kem::app::SUpdateCheckDecision decision = kem::app::decideUpdateCheck(c.stored, c.today);
        const std::string stored(c.stored, c.stored + std::char_traits<char16_t>::length(c.stored));
        EXPECT_EQ(decision.check, c.check) << stored;
        EXPECT_EQ(decision.storeToday, c.storeToday) << stored;
    }
    EXPECT_EQ(kem::app::updateCheckDistance({31, 1, 2026}, {1, 2, 2026}), 1);
    // 31 - 28 + 1 = 4, although the calendar has only one day between these dates in 2026.
    EXPECT_EQ(kem::app::updateCheckDistance({28, 2, 2026}, {1, 3, 2026}), 4);
}

class HttpRequestTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no request runs without its
    // server.
    void SetUp() override { ASSERT_TRUE(Server.started()) << "scripts/peers/update-server did not start"; }

    UpdateServer Server;
};

TEST_F(HttpRequestTest, AReplyOverHttpsGivesStatusFlagsAndMessageAndNamesTheProgram)
{
    Server.serve("check", "3\nNew version");
    HttpRequest request(Server.address("check?version=3.7.1linux"), Server.trustedAuthority());
    // Creating the request must not complete it; the polling does that.
    EXPECT_FALSE(request.isDone());
    pollToEnd(request);
    ASSERT_TRUE(request.isDone());
    EXPECT_FALSE(request.hasFailed()) << request.getFailureText();
    EXPECT_EQ(request.getStatus(), 200);
    EXPECT_EQ(request.getFlags(), 3);
    EXPECT_STREQ(request.getMessage().c_str(), "New version");
    EXPECT_TRUE(Server.sawRequest("request /check?version=3.7.1linux agent=Quillfold/3.7.1 (linux)\n")) << Server.log();
}

TEST_F(HttpRequestTest, FailuresGiveNoReply)
{
    // Two bytes for "1\n" plus the full limit, so the body is two bytes too long.
    Server.serve("big", "1\n" + std::string(HttpRequest::maxReplyBytes, 'x'));
    Server.serve("check", "3\nNew version");
    const struct
    {
        const char* title;
        std::string url;
        std::string authority;
        // 0 where no HTTP answer arrived. The oversized body keeps its 200 yet still counts as
        // failed, so status alone does not tell success.
        kem::s32 status;
        const char* failure; // a part of libcurl's reason
    } cases[] = {
        {"missing page", Server.address("missing"), Server.trustedAuthority(), 404, ""},
        {"body over the limit", Server.address("big"), Server.trustedAuthority(), 200, "longer than"},
        {"unrelated certificate authority", Server.address("check"), Server.unrelatedAuthority(), 0, "certificate"},
        {"host that does not resolve", "https://update.quillfold.invalid/check", Server.trustedAuthority(), 0,
         "resolve"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        HttpRequest request(c.url, c.authority);
        pollToEnd(request);
        // Leaves the whole test, not just this row, so later rows do not run after a request that
        // hangs.
        ASSERT_TRUE(request.isDone());
        EXPECT_TRUE(request.hasFailed());
        EXPECT_EQ(request.getStatus(), c.status);
        EXPECT_EQ(request.getFlags(), 0);
        EXPECT_TRUE(request.getMessage().empty());
        // An empty expected part is found in any text, so the 404 row does not constrain the
        // reason.
        EXPECT_NE(request.getFailureText().find(c.failure), std::string::npos) << request.getFailureText();
    }
}

TEST_F(HttpRequestTest, AReplyOfExactlyTheLimitIsRead)
{
    // The two bytes of "2\n" count towards the limit, which leaves the limit minus 2 for the
    // message.
    const std::string body = "2\n" + std::string(HttpRequest::maxReplyBytes - 2, 'x');
    Server.serve("full", body);
    HttpRequest request(Server.address("full"), Server.trustedAuthority());
    pollToEnd(request);
    EXPECT_FALSE(request.hasFailed()) << request.getFailureText();
    EXPECT_EQ(request.getFlags(), 2);
    EXPECT_EQ(request.getMessage().size(), HttpRequest::maxReplyBytes - 2);
}

TEST_F(HttpRequestTest, APlainHttpAddressIsRefusedWithoutContactingTheServer)
{
    Server.serve("check", "3\nNew version");
    std::string plain = Server.address("plain");
    // Swaps the five characters of "https" for "http" and leaves the rest, so the request still
    // points at the running server and a contact would reach its log.
    plain.replace(0, 5, "http");
    HttpRequest request(plain, Server.trustedAuthority());
    pollToEnd(request);
    EXPECT_TRUE(request.hasFailed());
    EXPECT_EQ(request.getStatus(), 0);
    EXPECT_TRUE(request.getMessage().empty());
    // The server answers one request after the other: once a later one is
    // logged, the plain one would have been too.
    HttpRequest after(Server.address("check"), Server.trustedAuthority());
    pollToEnd(after);
    EXPECT_TRUE(Server.sawRequest("request /check agent="));
    EXPECT_EQ(Server.log().find("request /plain"), std::string::npos) << Server.log();
}

} // namespace updatechecktest
