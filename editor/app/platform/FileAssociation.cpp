#include "app/platform/FileAssociation.h"

#include "core/files/FileHelpers.h"
#include "core/files/ResourceTable.h"
#include "core/platform/kemConfinedFiles.h"
#include "core/platform/kemReplacementFile.h"
#include "core/platform/kemSystemFiles.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "ui/shell/NamedBitmaps.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kem::app
{
namespace
{
using core::stringc;
using core::stringw;

constexpr const char* projectExtension = "qfdd";
constexpr const char* projectDescription = "Quillfold Document";

// bytes into a new file at path, in one step and never over something that
// is there by then (a scratch file renamed without replacing).
bool writeNewFile(const stringw& folder, const stringw& path, const std::string& bytes)
{
    stringc folderStorage;
    const char* folderName = platform::systemPathOrNull(folder, folderStorage);
    if (!folderName)
        return false;
    for (int attempt = 0; attempt < platform::scratchNameAttempts; ++attempt)
    {
        const stringc scratchName = stringc(folderName) + "/" + platform::randomScratchName();
        platform::UniqueFd fd(::open(scratchName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!fd)
        {
            if (errno == EEXIST)
                continue;
            return false;
        }
        stringw scratch;
        const bool written = platform::writeDescriptor(fd.get(), bytes.data(), bytes.size()) == bytes.size() &&
                             ::close(fd.release()) == 0 && platform::fromSystemPath(scratchName.c_str(), scratch) &&
                             platform::renameWithoutReplacing(scratch, path);
        if (!written)
            ::unlink(scratchName.c_str());
        return written;
    }
    return false;
}

// The running program; empty when the system does not say.
std::string runningProgram()
{
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
    if (length <= 0 || static_cast<size_t>(length) >= target.size())
        return std::string();
    return std::string(target.data(), static_cast<size_t>(length));
}

std::string xmlEscaped(const char* text)
{
    std::string out;
    for (; *text; ++text)
    {
        switch (*text)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += *text;
        }
    }
    return out;
}

// The project file's first four bytes, as it stores its magic number.
std::string magicText(s32 magic)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((static_cast<u32>(magic) >> shift) & 0xFF);
    return bytes;
}

std::string mimePackage()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    xml += "  <mime-type type=\"" + xmlEscaped(projectMimeType) + "\">\n";
    xml += "    <comment>" + xmlEscaped(projectDescription) + "</comment>\n";
    xml += "    <glob pattern=\"*." + xmlEscaped(projectExtension) + "\"/>\n";
    xml += "    <magic priority=\"50\">\n";
    for (const s32 magic : {ProjectFile::Magic, ProjectFile::MagicLowerCaseT})
        xml += "      <match type=\"string\" offset=\"0\" value=\"" + xmlEscaped(magicText(magic).c_str()) + "\"/>\n";
    xml += "    </magic>\n  </mime-type>\n</mime-info>\n";
    return xml;
}

// The program as the first word of a desktop entry's Exec key: quoted, with
// the characters the entry format reserves inside quotes escaped, then the
// backslashes of that escaped again as the key's string value needs, and "%"
// doubled so no field code is read into it. Empty for a path the format
// cannot hold (a line break, not absolute).
std::string execWord(const std::string& program)
{
    if (program.empty() || program[0] != '/' || program.find_first_of("\r\n") != std::string::npos)
        return std::string();
    std::string quoted = "\"";
    for (const char c : program)
    {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (const char c : quoted)
    {
        if (c == '\\')
            value += "\\\\";
        else if (c == '%')
            value += "%%";
        else
            value += c;
    }
    return value;
}

std::string desktopEntry(const std::string& exec)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Quillfold\n"
           "GenericName=Website Editor\n"
           "Comment=Design websites and publish them\n"
           "Exec=" +
           exec +
           " %f\n"
           "Icon=quillfold\n"
           "Terminal=false\n"
           "Categories=Development;WebDevelopment;\n"
           "MimeType=" +
           std::string(projectMimeType) + ";\n";
}

// name in a folder of PATH (absolute entries only: a relative one would run
// whatever the current folder holds); empty when none has it.
std::string findProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return std::string();
    std::string entries(path);
    size_t start = 0;
    while (start <= entries.size())
    {
        size_t end = entries.find(':', start);
        if (end == std::string::npos)
            end = entries.size();
        const std::string folder = entries.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder[0] != '/')
            continue;
        const std::string candidate = folder + "/" + name;
        struct stat info
        {
        };
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

// Runs the system's database updater on folder when there is one; its
// outcome does not matter to the program (the desktop reads the package or
// entry at its next scan anyway).
void runUpdater(const char* name, const stringw& folder)
{
    const std::string program = findProgram(name);
    stringc folderBytes;
    if (program.empty() || !platform::toSystemPath(folder, folderBytes))
        return;
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return;
    for (const int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    std::string argument0 = program;
    std::string argument1 = folderBytes.c_str();
    char* arguments[] = {argument0.data(), argument1.data(), nullptr};
    pid_t child = 0;
    const bool started = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started)
        return;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
}

// The file at folder/name with bytes unless something is there; true when a
// file is there afterwards. written tells whether it was this call.
bool placeFile(const stringw& base, const char16_t* folder, const char16_t* name, const std::string& bytes,
               bool& written)
{
    written = false;
    const stringw folderPath = base + u"/" + folder;
    const stringw path = folderPath + u"/" + name;
    if (platform::isAnythingAt(path))
        return true;
    if (!platform::makeFoldersBelow(base, stringw(folder)))
        return false;
    written = writeNewFile(folderPath, path, bytes);
    return written || platform::isAnythingAt(path);
}
} // namespace

bool writeFileAssociation(const stringw& programPath)
{
    std::string program;
    if (programPath.empty())
    {
        program = runningProgram();
    }
    else
    {
        stringc bytes;
        if (platform::toSystemPath(programPath, bytes))
            program = bytes.c_str();
    }
    const stringw base = core::getXdgBaseFolder("XDG_DATA_HOME", ".local/share", true);
    if (base.empty())
        return false;

    bool written = false;
    const bool mimeThere = placeFile(base, u"mime/packages", u"quillfold.xml", mimePackage(), written);
    if (written)
        runUpdater("update-mime-database", base + u"/mime");

    // Desktop entries are UTF-8; a name that is not cannot be written into one.
    stringw programName;
    const std::string exec = platform::fromSystemPath(program.c_str(), programName) ? execWord(program) : std::string();
    if (exec.empty())
        return false;
    const bool desktopThere = placeFile(base, u"applications", u"quillfold.desktop", desktopEntry(exec), written);
    if (written)
        runUpdater("update-desktop-database", base + u"/applications");

    // The entry's "Icon=quillfold", as the icon theme looks it up.
    const core::SResource icon = core::findProgramResource(programIconResource);
    const bool iconThere = icon && placeFile(base, u"icons/hicolor/scalable/apps", u"quillfold.svg",
                                             std::string(icon.text()), written);
    return mimeThere && desktopThere && iconThere;
}
} // namespace kem::app
