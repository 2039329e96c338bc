// The rich text element's golden HTML through the Nu HTML checker: every
// paragraph and list combination must nest validly (lists closed before the
// paragraph that holds them, nested lists inside an item).

#include "model/RichTextHtmlCases.h"
#include "support/FileTestSupport.h"
#include "support/NuHtmlChecker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace richtexthtmlvalidatortest
{
namespace
{

TEST(RichTextHtmlValidity, GoldenHtmlPassesTheNuChecker)
{
    const std::string checker = htmlcheck::checkerPath();
    ASSERT_TRUE(std::ifstream(checker).good())
        << "the Nu HTML checker is missing at " << checker << " (scripts/install-deps installs it with npm)";
    filetest::TempFolder folder;
    std::vector<std::string> files;
    int index = 0;
    for (const SHtmlCase& c : richTextHtmlCases())
    {
        RichText text;
        text->setId(0x1f);
        c.build(text);
        const std::string path = folder.path() + "/case" + std::to_string(index++) + ".html";
        std::ofstream out(path);
        out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" << c.name
            << "</title></head><body>\n"
            << writeRichTextHtml(text) << "</body></html>\n";
        files.push_back(path);
    }
    EXPECT_EQ(htmlcheck::runChecker(files), "");
}
} // namespace

} // namespace richtexthtmlvalidatortest
