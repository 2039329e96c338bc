#include "core/text/kemJavaScriptText.h"

#include "core/text/kemUtf.h"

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

// What would end the literal, the line or the script element, or open PHP
// code on a page published as PHP, is escaped; everything else, non-BMP
// characters included, stays.
TEST(JavaScriptString, EscapesWhatCouldEndTheStringOrTheScript)
{
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"plain/path.jpg", "plain/path.jpg"},
        {u"it's \"quoted\"", "it\\'s \\\"quoted\\\""},
        {u"a\\b", "a\\\\b"},
        {u"one\r\ntwo", "one\\r\\ntwo"},
        {u"x\u2028y\u2029z", "x\\u2028y\\u2029z"},
        {u"</script><script>", "\\x3C/script>\\x3Cscript>"},
        {u"<!--<SCRIPT>", "\\x3C!--\\x3CSCRIPT>"},
        {u"<span>", "\\x3Cspan>"},
        {u"a/b</", "a/b\\x3C/"},
        {u"x<?=6*7?>.html", "x\\x3C?=6*7?>.html"},
        {u"<?php echo 1; ?><% x %>", "\\x3C?php echo 1; ?>\\x3C% x %>"},
        {u"\U0001F642 & <", "\xF0\x9F\x99\x82 & \\x3C"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(escaped(text), expected) << expected;
}

} // namespace kemjavascripttexttest
