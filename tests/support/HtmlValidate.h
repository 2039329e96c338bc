#pragma once

// html-validate (npm, installed by scripts/install-deps into
// tests/htmlvalidate from its lock file; it runs on Node) for the tests that
// validate HTML the program writes, beside the Nu checker: it also asks for
// what the Nu checker lets pass, such as a title on every frame. Its rules
// (the folder's .htmlvalidate.json) are the standard ones, except that a
// page may have no language: the user may leave it out, and HTML allows it.
// The test program is built with QF_HTML_VALIDATE_DIR naming that folder.

#include "support/NuHtmlChecker.h"

#include <string>
#include <vector>

namespace htmlcheck
{
// The errors html-validate finds in the files under the rules of the
// folder's configuration, from one run: empty when every file passes.
inline std::string runHtmlValidate(const std::vector<std::string>& files)
{
    const std::string folder = QF_HTML_VALIDATE_DIR;
    return runOnFiles("node '" + folder +
                          "/node_modules/html-validate/bin/html-validate.mjs' --formatter text --config '" + folder +
                          "/.htmlvalidate.json'",
                      files);
}
} // namespace htmlcheck
