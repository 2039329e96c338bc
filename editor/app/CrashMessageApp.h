#pragma once

// The program started only to show a crash's message (the crash handler
// starts it so, see platform/CrashHandler.h): the toolkit's message box with
// the information and where the report was saved, then the end. The exit
// status: 0 once shown, 1 when there is no display (the message is then only
// on the standard error output).
int runCrashMessageApp(char* program, const char* reportPath, const char* information);
