/*
 * Runs isSafeExternalLink over a table of links with /opt/quillfold/doc as the documentation
 * folder: web, mail and documentation links are expected to pass, while other schemes, relative
 * paths, blanks, line breaks and paths that leave the folder are expected to be refused.
 */
#include "dialogs/ExternalLink.h"

#include <gtest/gtest.h>
#include <wx/string.h>

namespace externallinktest
{
namespace
{
struct SLinkCase
{
    const char* link;
    bool safe;
};

class ExternalLink : public ::testing::TestWithParam<SLinkCase>
{
};

TEST_P(ExternalLink, OnlyWebMailAndOwnDocumentationAreOpened)
{
    EXPECT_EQ(isSafeExternalLink(wxString::FromUTF8(GetParam().link), "/opt/quillfold/doc"), GetParam().safe)
        << GetParam().link;
}

// A scheme in capitals passes too. "/opt/quillfold/docs/other.html" begins with the folder's text
// but lies beside it, so a bare prefix comparison would accept it.
INSTANTIATE_TEST_SUITE_P(
    Links, ExternalLink,
    ::testing::Values(SLinkCase{"https://example.test/help", true}, SLinkCase{"HTTP://example.test/", true},
                      SLinkCase{"mailto:support@example.test", true},
                      SLinkCase{"file:///opt/quillfold/doc/index.html", true},
                      SLinkCase{"/opt/quillfold/doc/upload.html", true}, SLinkCase{"", false},
                      SLinkCase{"javascript:alert(1)", false}, SLinkCase{"ftp://example.test/", false},
                      SLinkCase{"https://example.test/a b", false}, SLinkCase{"https://example.test/\n", false},
                      SLinkCase{"file:///etc/passwd", false},
                      SLinkCase{"/opt/quillfold/doc/../../../etc/passwd", false},
                      SLinkCase{"/opt/quillfold/docs/other.html", false}, SLinkCase{"/opt/quillfold/doc", false},
                      SLinkCase{"doc/index.html", false}, SLinkCase{"xdg-open; rm -rf ~", false}));
} // namespace

} // namespace externallinktest
