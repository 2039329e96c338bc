/*
 * Checks, over a table of paths, when a name typed for a document gets the given extension and
 * when it stays as it is.
 */
#include "app/documents/DocumentFileChooser.h"

#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

namespace documentfilechoosertest
{
TEST(DocumentFileChooser, ANameWithoutExtensionGetsTheProjectExtension)
{
    // Only a dot after the first character of the last path part counts: "v1.2/site" and ".site"
    // get ".qfdd", "site.backup" stays.
    struct SCase
    {
        const char16_t* typed;
        const char16_t* extension;
        const char* saved;
    } cases[] = {
        {u"/home/ann/site", u"qfdd", "/home/ann/site.qfdd"},
        {u"/home/ann/site", u"qfdt", "/home/ann/site.qfdt"},
        {u"/home/ann/site.qfdd", u"qfdd", "/home/ann/site.qfdd"},
        {u"/home/ann/site.backup", u"qfdd", "/home/ann/site.backup"},
        {u"/home/ann/v1.2/site", u"qfdd", "/home/ann/v1.2/site.qfdd"},
        {u"/home/ann/.site", u"qfdd", "/home/ann/.site.qfdd"},
    };
    for (const SCase& row : cases)
        EXPECT_EQ(filetest::narrow(withExtensionWhenMissing(row.typed, row.extension)), row.saved);
}

} // namespace documentfilechoosertest
