// The rich text element's golden HTML through the Nu HTML checker: every
// paragraph and list combination must nest validly (lists closed before the
// paragraph that holds them, nested lists inside an item).

#include "RichTextHtmlCases.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace
{
// Where the test command's npm install puts the checker; QF_VNU_JAR overrides.
std::string checkerPath()
{
    if (const char* path = std::getenv("QF_VNU_JAR"))
        return path;
    return QF_VNU_JAR;
}

TEST(RichTextHtmlValidity, GoldenHtmlPassesTheNuChecker)
{
    const std::string checker = checkerPath();
    ASSERT_TRUE(std::ifstream(checker).good()) << "the Nu HTML checker is missing at " << checker
                                               << " (scripts/install-deps installs it with npm)";
    filetest::TempFolder folder;
    std::string files;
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
        files += " '" + path + "'";
    }
    // One run for all files: the checker's start-up is the slow part.
    const std::string command = "java -jar '" + checker + "' --errors-only" + files + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string report;
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        report.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << report;
    EXPECT_EQ(report, "");
}
} // namespace
