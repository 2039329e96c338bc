#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The text of a crash report, built inside a signal handler: nothing here
// allocates, locks or calls the C library's formatting.
namespace kem::app
{
// The name a crash is reported under, from the signal and its si_code
// ("Access Violation", "Integer divide by zero", ...); "none" for anything
// the table does not know. stackOverflow (a SIGSEGV at the stack's end) gives
// "Stack overflow". Static text.
const char* crashName(int signal, int code, bool stackOverflow);

// Whether a fault at faultAddress is the stack running out: the address lies
// within a guard's reach of the stack pointer at the fault, or of the lowest
// address the thread's stack may grow to (stackLimit; 0 when unknown).
bool isStackOverflowFault(std::uintptr_t faultAddress, std::uintptr_t stackPointer, std::uintptr_t stackLimit);

// A text in a fixed buffer; what does not fit is cut, and the text always
// ends with a zero.
class CrashText
{
public:
    CrashText& append(const char* text);
    // "0x" and every hexadecimal digit of a pointer-sized value, lower case.
    CrashText& appendAddress(std::uintptr_t value);
    CrashText& appendDecimal(long long value);
    // The UTF-16 text's units cut to their low byte (the version text is
    // ASCII).
    CrashText& appendLowBytes(const char16_t* text);

    const char* c_str() const { return Text; }
    std::size_t size() const { return Used; }

private:
    static constexpr std::size_t capacity = 4096;
    char Text[capacity] = {};
    std::size_t Used = 0;
};

// What the handler learnt about the fault.
struct SCrashFacts
{
    int signal = 0;
    int code = 0;
    bool stackOverflow = false;
    std::uintptr_t instructionAddress = 0;
    std::uintptr_t dataAddress = 0;
    // For an access violation: 1 write, 0 read, -1 not known.
    int writeAccess = -1;
    // For an exception that nothing caught (signal 0): its type and what it
    // says. Null for a signal.
    const char* exception = nullptr;
};

// Whether the signal came from a fault of the process's own (rather than
// kill or raise), so that its address and access tell where it faulted.
constexpr bool isRaisedByFault(int code)
{
    return code > 0;
}

// The three lines support reads: version and crash name, the address of the
// failing instruction, and for an access violation whether it read or wrote
// and where; then the signal and its code, or the exception.
void composeCrashInformation(CrashText& out, const char16_t* version, const SCrashFacts& facts);

// The message the user is shown: whom to send the information to, the
// information, and where the whole report was saved (reportPath empty: it
// could not be saved).
void composeCrashMessage(CrashText& out, const char* information, const char* reportPath);

// What follows the information in a report file, before the backtrace.
inline constexpr std::string_view crashReportBacktraceTitle = "\nBacktrace:\n";

// The information at the start of a report file's text (up to its backtrace);
// empty when the text is not a report.
std::string_view crashInformationOfReport(std::string_view report);

// The message box's caption.
inline constexpr const char* crashCaption = "Quillfold crashed, sorry";
} // namespace kem::app
