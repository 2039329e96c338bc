/*
 * Checks UTF-16 text converted to wxString and back, with unpaired surrogates and null input on
 * the way in.
 */
#include "render/wx/WxText.h"

#include <gtest/gtest.h>
#include <wx/string.h>

namespace wxtexttest
{
using kem::core::stringw;
using kem::render::fromWx;
using kem::render::toWx;

TEST(WxText, RoundTripsBmpAndSurrogatePairs)
{
    // Six UTF-16 units: U+1F600 takes two, which must merge into index 3.
    const stringw text(u"A\u00fc\u20ac\U0001F600z");
    const wxString wx = toWx(text);
    EXPECT_EQ(wx.length(), 5u); // one wchar_t per code point on GTK
    EXPECT_EQ(wx[3].GetValue(), 0x1F600u);
    EXPECT_EQ(fromWx(wx), text);
}

TEST(WxText, LoneSurrogateBecomesReplacementCharacter)
{
    // 0xD800 needs a low surrogate next; 'b' is none, so it must survive as the third character.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    const wxString wx = toWx(lone);
    ASSERT_EQ(wx.length(), 3u);
    EXPECT_EQ(wx[1].GetValue(), 0xFFFDu);
    EXPECT_TRUE(toWx(static_cast<const char16_t*>(nullptr)).empty());
}

} // namespace wxtexttest
