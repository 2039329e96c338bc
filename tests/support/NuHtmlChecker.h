#pragma once

// The Nu HTML checker (npm's vnu-jar, installed by scripts/install-deps; it
// runs on Java) for the tests that validate HTML the program writes. The
// test program is built with QF_VNU_JAR naming the installed jar.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace htmlcheck
{
// Where the test command's npm install puts the checker; QF_VNU_JAR in the
// environment overrides.
inline std::string checkerPath()
{
    if (const char* path = std::getenv("QF_VNU_JAR"))
        return path;
    return QF_VNU_JAR;
}

// What the command prints on both outputs when given all the files as
// arguments; a command that cannot start, or fails without a word, says so.
inline std::string runOnFiles(std::string command, const std::vector<std::string>& files)
{
    for (const std::string& file : files)
        command += " '" + file + "'";
    command += " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return "cannot start the checker";
    std::string report;
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        report.append(buffer.data(), n);
    if (::pclose(pipe) != 0 && report.empty())
        report = "the checker failed";
    return report;
}

// The checker's errors for all the files, from one run (its start-up is the
// slow part): empty when every file is valid.
inline std::string runChecker(const std::vector<std::string>& files)
{
    return runOnFiles("java -jar '" + checkerPath() + "' --errors-only", files);
}

} // namespace htmlcheck
