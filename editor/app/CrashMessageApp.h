#pragma once

#include <string>

// The program started only to show a crash's message (the crash handler
// starts it so, see platform/CrashHandler.h): the toolkit's message box with
// the information read from the report and where the report was saved, then
// the end. The exit status: 0 once shown, 1 when there is no display (the
// message is then only on the standard error output).
int runCrashMessageApp(char* program, const char* reportPath);

// The message for the report at reportPath: its information (the backtrace
// is left to the file) and where it was saved. A report that cannot be read
// is told as not saved.
std::string crashMessageOfReport(const char* reportPath);
