#include "publish/CurlUploadTransport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace serverreplytest
{
namespace
{
struct SReplyCase
{
    std::string line;
    bool isReply;
    // The error reply afterwards; it was "before".
    std::string errorReply;
};

class ServerReply : public ::testing::TestWithParam<SReplyCase>
{
};

TEST_P(ServerReply, KeepsTheTextOfTheLastReplyWhenItIsAnError)
{
    const SReplyCase& c = GetParam();
    // Exactly the line's bytes on the heap, without a terminator, so reading
    // one byte too many is caught.
    auto data = std::make_unique<char[]>(c.line.size());
    std::copy(c.line.begin(), c.line.end(), data.get());
    kem::core::stringc reply("before");

    EXPECT_EQ(kem::publish::readServerReply(data.get(), c.line.size(), reply), c.isReply);
    EXPECT_EQ(std::string(reply.c_str()), c.errorReply);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ServerReply,
    ::testing::Values(SReplyCase{"550 Permission denied\r\n", true, "Permission denied\r"},
                      SReplyCase{"530 Login incorrect.\r\n", true, "Login incorrect.\r"},
                      SReplyCase{"425 Can't open data connection.", true, "Can't open data connection."},
                      SReplyCase{"631 protected\nsecond line", true, "protected"},
                      SReplyCase{"226 Transfer complete.\r\n", true, ""},
                      SReplyCase{"150 Ok to send data.\r\n", true, ""},
                      SReplyCase{"750 no such class\r\n", false, "before"},
                      SReplyCase{"050 no such class\r\n", false, "before"},
                      SReplyCase{"550-continued\r\n", false, "before"}, SReplyCase{"55 short\r\n", false, "before"},
                      SReplyCase{"550 ", false, "before"}, SReplyCase{"5x0 odd\r\n", false, "before"},
                      SReplyCase{"553 " + std::string(600, 'n') + "\r\n", true, std::string(512, 'n')}));

TEST(ServerReplyNull, NoDataIsNoReply)
{
    kem::core::stringc reply("before");
    EXPECT_FALSE(kem::publish::readServerReply(nullptr, 10, reply));
    EXPECT_STREQ(reply.c_str(), "before");
}
} // namespace

} // namespace serverreplytest
