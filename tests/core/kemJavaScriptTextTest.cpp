#include "core/kemJavaScriptText.h"

#include "core/kemUtf.h"

#include <gtest/gtest.h>

#include <string>

namespace kemjavascripttexttest
{
namespace
{
std::string escaped(const char16_t* text)
{
    return kem::core::wideToUtf8(kem::core::escapeJavaScriptString(text)).c_str();
}
} // namespace

// What would end the literal, the line or the script element is escaped;
// everything else, non-BMP characters included, stays.
TEST(JavaScriptString, EscapesWhatCouldEndTheStringOrTheScript)
{
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"plain/path.jpg", "plain/path.jpg"},
        {u"it's \"quoted\"", "it\\'s \\\"quoted\\\""},
        {u"a\\b", "a\\\\b"},
        {u"one\r\ntwo", "one\\r\\ntwo"},
        {u"x\u2028y\u2029z", "x\\u2028y\\u2029z"},
        {u"</script><script>", "<\\/script>\\x3Cscript>"},
        {u"<!--<SCRIPT>", "\\x3C!--\\x3CSCRIPT>"},
        {u"<span>", "<span>"},
        {u"a/b</", "a/b<\\/"},
        {u"\U0001F642 & <", "\xF0\x9F\x99\x82 & <"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(escaped(text), expected) << expected;
}

} // namespace kemjavascripttexttest
