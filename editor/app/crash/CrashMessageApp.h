#pragma once

#include <string>
#include <string_view>

// The program started only to show a crash's message (the crash handler
// starts it so, see platform/CrashHandler.h): a message box with the
// information read from the report, or passed on through the standard input
// (a pipe) when the report could not be saved, and where the report was
// saved, then the end. The exit status: 0 once shown, 1 when there is no display (the
// message is then only on the standard error output).
int runCrashMessageApp(char* program, const char* reportPath);

// The message for the report at reportPath: its information (the backtrace
// is left to the file) and where it was saved. A report that cannot be read
// is told as not saved, with the information of passedOn (a report's text
// as the crashed process passed it on).
std::string crashMessageOfReport(const char* reportPath, std::string_view passedOn = {});
