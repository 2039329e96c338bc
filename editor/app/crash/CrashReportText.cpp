#include "app/crash/CrashReportText.h"

#include <csignal>

namespace kem::app
{
namespace
{
// si_code value that stands for "any code of this signal".
constexpr int anyCode = -1000;

struct SCrashNameRow
{
    int signal;
    int code;
    const char* name;
};

// Searched in order; the first row whose signal and code match names the
// crash. The names are those support knows from the program's other builds.
constexpr SCrashNameRow crashNames[] = {
    {SIGFPE, FPE_INTDIV, "Integer divide by zero"},
    {SIGFPE, FPE_INTOVF, "Integer overflow"},
    {SIGFPE, FPE_FLTDIV, "Float divide by zero"},
    {SIGFPE, FPE_FLTOVF, "Float overflow"},
    {SIGFPE, FPE_FLTUND, "Float underflow"},
    {SIGFPE, FPE_FLTRES, "Float inexcat result"},
    {SIGFPE, FPE_FLTINV, "Float invalid operation"},
    {SIGFPE, FPE_FLTSUB, "Array bounds exceeded"},
    {SIGILL, ILL_PRVOPC, "Priv instruction"},
    {SIGILL, ILL_PRVREG, "Priv instruction"},
    {SIGILL, anyCode, "Illegal instruction"},
    {SIGBUS, BUS_ADRALN, "Datatype misalignment"},
    // A mapped file that shrank or a device error: the page could not be
    // brought in.
    {SIGBUS, BUS_ADRERR, "Page error"},
    {SIGBUS, BUS_OBJERR, "Page error"},
    {SIGTRAP, TRAP_BRKPT, "Breakpoint"},
    {SIGTRAP, TRAP_TRACE, "Single step"},
    {SIGSEGV, anyCode, "Access Violation"},
};

// How far below the stack pointer a function's first push or its frame may
// reach, and how far above it a large frame's locals lie.
constexpr std::uintptr_t stackPointerReach = 64 * 1024;
// The stack's end: the kernel's guard gap below it and a page above.
constexpr std::uintptr_t stackLimitReachBelow = 1024 * 1024 + 64 * 1024;
constexpr std::uintptr_t stackLimitReachAbove = 64 * 1024;

bool within(std::uintptr_t value, std::uintptr_t centre, std::uintptr_t below, std::uintptr_t above)
{
    const std::uintptr_t low = centre > below ? centre - below : 0;
    return value >= low && value - low <= below + above;
}
} // namespace

const char* crashName(int signal, int code, bool stackOverflow)
{
    if (signal == SIGSEGV && stackOverflow)
        return "Stack overflow";
    for (const SCrashNameRow& row : crashNames)
    {
        if (row.signal == signal && (row.code == anyCode || row.code == code))
            return row.name;
    }
    return "none";
}

bool isStackOverflowFault(std::uintptr_t faultAddress, std::uintptr_t stackPointer, std::uintptr_t stackLimit)
{
    if (stackPointer != 0 && within(faultAddress, stackPointer, stackPointerReach, stackPointerReach))
        return true;
    return stackLimit != 0 && within(faultAddress, stackLimit, stackLimitReachBelow, stackLimitReachAbove);
}

CrashText& CrashText::append(const char* text)
{
    for (; text && *text && Used + 1 < capacity; ++text)
        Text[Used++] = *text;
    Text[Used] = 0;
    return *this;
}

CrashText& CrashText::appendAddress(std::uintptr_t value)
{
    char digits[2 + 2 * sizeof(value) + 1] = {'0', 'x'};
    constexpr int count = 2 * sizeof(value);
    for (int i = 0; i < count; ++i)
        digits[2 + i] = "0123456789abcdef"[(value >> (4 * (count - 1 - i))) & 0xF];
    digits[2 + count] = 0;
    return append(digits);
}

CrashText& CrashText::appendDecimal(long long value)
{
    char digits[24];
    int at = sizeof(digits) - 1;
    digits[at] = 0;
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    do
    {
        digits[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        digits[--at] = '-';
    return append(digits + at);
}

CrashText& CrashText::appendLowBytes(const char16_t* text)
{
    for (; text && *text && Used + 1 < capacity; ++text)
        Text[Used++] = static_cast<char>(*text & 0xFF);
    Text[Used] = 0;
    return *this;
}

void composeCrashInformation(CrashText& out, const char16_t* version, const SCrashFacts& facts)
{
    // A SIGSEGV that another process sent (kill, sigqueue, tgkill) names no
    // access of ours: its address field holds the sender's process id.
    const bool accessViolation = facts.signal == SIGSEGV && !facts.stackOverflow && isRaisedByFault(facts.code);
    const char* accessMode = "unavailable";
    if (accessViolation && facts.writeAccess >= 0)
        accessMode = facts.writeAccess ? "write" : "read";
    out.append("version:").appendLowBytes(version).append(", Exception: ");
    out.append(crashName(facts.signal, facts.code, facts.stackOverflow));
    out.append("\nAdress: ").appendAddress(facts.instructionAddress);
    out.append("\nAVinfo (").append(accessViolation ? "" : "not ").append("available): access mode:");
    out.append(accessMode).append(", adress of data:").appendAddress(accessViolation ? facts.dataAddress : 0);
    if (facts.exception)
        out.append("\nexception: ").append(facts.exception).append("\n");
    else
        out.append("\nsignal: ").appendDecimal(facts.signal).append(", code: ").appendDecimal(facts.code).append("\n");
}

void composeCrashMessage(CrashText& out, const char* information, const char* reportPath)
{
    out.append("Please send the following text to support@veltrane.com (you can press Ctrl+C to copy it to the "
               "clipboard now):\n");
    out.append(information);
    out.append("\nIf you remember, please also shortly describe what you clicked or did before the app crashed. "
               "Thanks!\n");
    if (reportPath && *reportPath)
        out.append("\nThe whole report was saved as ").append(reportPath).append(", please send it as well.\n");
    else
        out.append("\nThe report could not be saved to a file.\n");
}

std::string_view crashInformationOfReport(std::string_view report)
{
    const std::size_t end = report.find(crashReportBacktraceTitle);
    if (end == std::string_view::npos || !report.starts_with("version:"))
        return {};
    // The information's own last line break is kept.
    return report.substr(0, end + 1);
}
} // namespace kem::app
