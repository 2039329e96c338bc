#include "app/platform/SettingsFile.h"

#include "core/files/FileHelpers.h"
#include "core/text/UiTexts.h"
#include "core/platform/kemReplacementFile.h"
#include "core/platform/kemSystemFiles.h"
#include "render/wx/WxText.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cerrno>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace kem::app
{
namespace
{
using core::stringc;
using core::stringw;

// Far beyond what the program writes (a layout of 10240 units, a few paths):
// a bigger file is not ours.
constexpr s32 maxFileBytes = 1024 * 1024;
constexpr int setAsideAttempts = 100;

struct SMessages
{
    std::function<void(const stringw&)> handler;
    stringw pending;
    // Files already reported in this run: one whose renaming was refused is
    // met at every access, but the user hears of it once.
    std::set<std::u16string> reported;
};

SMessages& messages()
{
    static SMessages instance;
    return instance;
}

// Tells the user once per file and kind of message: a file met at every
// access is reported at its first.
void tell(const char16_t* text, const stringw& file, const stringw& shownPath)
{
    SMessages& state = messages();
    std::u16string key(text);
    key.append(file.c_str(), file.size());
    if (!state.reported.insert(key).second)
        return;
    stringw message(text);
    message += shownPath;
    if (state.handler)
        state.handler(message);
    else if (state.pending.empty())
        state.pending = message;
}

// The file was set aside under keptAs: the defaults apply, and the next
// write starts a new file.
void reportKeptAside(const stringw& file, const stringw& keptAs)
{
    tell(texts::sSettingsFileUnreadable, file, keptAs);
}

// No setting can be stored: the file (or the folder it should be in) takes
// no write, and it could not be set aside either.
void reportNotStored(const stringw& file)
{
    tell(texts::sSettingsFileNotStored, file, file);
}

bool isBlank(wxUniChar c)
{
    return c == ' ' || c == '\t';
}

// What the toolkit's INI reader takes without complaint, for the lines the
// program writes and what a careful hand adds: blank lines, comments, group
// headers ("[name]", a comment after it), and name=value with a name without
// blanks. A backslash takes the next character as it is, as the reader does.
bool isParsableLine(const wxString& line)
{
    size_t i = 0;
    while (i < line.length() && isBlank(line[i]))
        ++i;
    if (i == line.length() || line[i] == ';' || line[i] == '#')
        return true;
    if (line[i] == '[')
    {
        for (++i; i < line.length() && line[i] != ']'; ++i)
            if (line[i] == '\\')
                ++i;
        if (i >= line.length())
            return false;
        for (++i; i < line.length() && isBlank(line[i]); ++i)
        {
        }
        return i == line.length() || line[i] == ';' || line[i] == '#';
    }
    const size_t nameStart = i;
    for (; i < line.length() && line[i] != '=' && !isBlank(line[i]); ++i)
        if (line[i] == '\\')
            ++i;
    if (i == nameStart || i >= line.length())
        return false;
    while (i < line.length() && isBlank(line[i]))
        ++i;
    return i < line.length() && line[i] == '=';
}

bool isParsable(const std::string& bytes, wxString& text)
{
    if (bytes.size() > static_cast<size_t>(maxFileBytes) || bytes.find('\0') != std::string::npos)
        return false;
    text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() != bytes.empty())
        return false;
    size_t start = 0;
    while (start <= text.length())
    {
        size_t end = text.find('\n', start);
        if (end == wxString::npos)
            end = text.length();
        wxString line = text.substr(start, end - start);
        if (line.EndsWith("\r"))
            line.RemoveLast();
        if (!isParsableLine(line))
            return false;
        start = end + 1;
    }
    return true;
}

enum class EFileState
{
    Missing, // none there (or set aside just now): the defaults apply
    Loaded,
    Unavailable, // there, but this process cannot read it: defaults, and no writing over it
};

// True when the file now lies under another name beside its place.
bool setAside(const stringw& path)
{
    for (int attempt = 1; attempt <= setAsideAttempts; ++attempt)
    {
        stringw keptAs = path + u".unreadable";
        if (attempt > 1)
        {
            keptAs += u"-";
            keptAs.appendNumber(static_cast<s32>(attempt));
        }
        if (platform::renameWithoutReplacing(path, keptAs))
        {
            reportKeptAside(path, keptAs);
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    // It stays where it is, and so no new file can take its place.
    reportNotStored(path);
    return false;
}

std::unique_ptr<wxFileConfig> parse(const std::string& bytes)
{
    // The reader logs what it skips; what reaches it has been checked, and the
    // log would show a box of its own.
    wxLogNull quiet;
    wxMemoryInputStream input(bytes.data(), bytes.size());
    auto config = std::make_unique<wxFileConfig>(input, wxConvUTF8);
    config->DisableAutoSave();
    // "$HOME" in a stored path is the user's text, not a variable.
    config->SetExpandEnvVars(false);
    return config;
}

// Whether something that is no folder stands where the file's folder (or a
// folder above it) should be.
bool folderIsNoFolder(const stringw& path)
{
    core::stringc storage;
    const char* name = platform::systemPathOrNull(path, storage);
    struct stat info
    {
    };
    return name && ::stat(name, &info) != 0 && errno == ENOTDIR;
}

// The file's values, or null with the reason in state.
std::unique_ptr<wxFileConfig> load(const stringw& path, EFileState& state)
{
    state = EFileState::Missing;
    if (path.empty())
        return nullptr;
    if (!platform::isAnythingAt(path))
    {
        // No file can ever be made below a file in the folder's place.
        if (folderIsNoFolder(path))
        {
            reportNotStored(path);
            state = EFileState::Unavailable;
        }
        return nullptr;
    }
    s32 size = 0;
    platform::UniqueFile file = platform::openRegularFile(path, platform::EFileAccess::Read, false, size);
    if (!file)
    {
        // Something that is no readable file (a folder, a pipe, a dangling
        // link, a file this user may not read) would take every write: it is
        // set aside like a file that does not parse, and a new file begins.
        if (!setAside(path))
            state = EFileState::Unavailable;
        return nullptr;
    }
    std::string bytes;
    if (size <= maxFileBytes)
    {
        bytes.resize(static_cast<size_t>(size));
        if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        {
            state = EFileState::Unavailable;
            return nullptr;
        }
        // A UTF-8 byte-order mark from an editor is not part of the text.
        if (bytes.starts_with("\xEF\xBB\xBF"))
            bytes.erase(0, 3);
    }
    wxString text;
    if (size > maxFileBytes || !isParsable(bytes, text))
    {
        file.reset();
        if (!setAside(path))
            state = EFileState::Unavailable;
        return nullptr;
    }
    state = EFileState::Loaded;
    return parse(bytes);
}

// The values a SettingsReadOnce keeps: of the user's file, read at the first
// read while it lives.
struct SReadOnce
{
    bool active = false;
    bool loaded = false;
    stringw path;
    EFileState state = EFileState::Missing;
    std::unique_ptr<wxFileConfig> config;
};

SReadOnce& readOnce()
{
    static SReadOnce instance;
    return instance;
}

// The file's values for a read: those kept while a SettingsReadOnce lives,
// else the file as it is now. Null with the reason in state.
const wxFileConfig* loadForReading(const stringw& path, EFileState& state, std::unique_ptr<wxFileConfig>& own)
{
    SReadOnce& kept = readOnce();
    if (!kept.active || path.empty() || path != kept.path)
    {
        own = load(path, state);
        return own.get();
    }
    if (!kept.loaded)
    {
        kept.config = load(path, kept.state);
        kept.loaded = true;
    }
    state = kept.state;
    return kept.config.get();
}

bool storeBytes(const stringw& path, const wxMemoryOutputStream& output)
{
    const s32 slash = path.findLast(u'/');
    if (slash > 0 && !core::createDirectory(path.subString(0, slash)))
        return false;
    platform::removeAbandonedScratchFiles(path);
    platform::ReplacementFile replacement(path);
    if (!replacement.isOpen())
        return false;
    const wxStreamBuffer* buffer = output.GetOutputStreamBuffer();
    const size_t length = output.GetLength();
    if (length > 0 && platform::writeStream(replacement.stream(), buffer->GetBufferStart(), length) != length)
        return false;
    return replacement.commit();
}
} // namespace

SettingsFile::SettingsFile() : Path(userFilePath()) {}

SettingsFile::SettingsFile(stringw path) : Path(std::move(path)) {}

stringw SettingsFile::userFilePath()
{
    // Made here with mode 0700 when missing, as the XDG rules ask; the
    // program's own folder below it is made by the first write.
    const stringw base = core::getXdgBaseFolder("XDG_CONFIG_HOME", ".config", true);
    if (base.empty())
        return stringw();
    return base + u"/quillfold/settings.ini";
}

bool SettingsFile::read(const char* name, stringw& text) const
{
    EFileState state;
    std::unique_ptr<wxFileConfig> own;
    const wxFileConfig* config = loadForReading(Path, state, own);
    wxString value;
    if (!config || !config->Read(wxString::FromAscii(name), &value))
        return false;
    text = render::fromWx(value);
    return true;
}

bool SettingsFile::write(std::initializer_list<SSettingValue> values) const
{
    return write(values.begin(), static_cast<u32>(values.size()));
}

bool SettingsFile::write(const SSettingValue* values, u32 count) const
{
    if (Path.empty())
        return false;
    EFileState state;
    std::unique_ptr<wxFileConfig> config = load(Path, state);
    if (state == EFileState::Unavailable)
        return false;
    if (!config)
        config = parse(std::string());
    for (u32 i = 0; i < count; ++i)
        if (!config->Write(wxString::FromAscii(values[i].name), render::toWx(values[i].text)))
            return false;
    wxMemoryOutputStream output;
    {
        wxLogNull quiet;
        if (!config->Save(output, wxConvUTF8))
            return false;
    }
    if (storeBytes(Path, output))
    {
        // The next read kept takes the file as written.
        if (readOnce().path == Path)
            readOnce().loaded = false;
        return true;
    }
    // A file or folder that takes no write loses every setting at every run
    // unless the user hears of it.
    reportNotStored(Path);
    return false;
}

SettingsReadOnce::SettingsReadOnce()
{
    SReadOnce& kept = readOnce();
    kept = SReadOnce();
    kept.active = true;
    kept.path = SettingsFile::userFilePath();
}

SettingsReadOnce::~SettingsReadOnce()
{
    readOnce() = SReadOnce();
}

void setSettingsMessageHandler(std::function<void(const stringw& message)> handler)
{
    SMessages& state = messages();
    state.handler = std::move(handler);
    if (state.handler && !state.pending.empty())
        state.handler(std::exchange(state.pending, stringw()));
}
} // namespace kem::app
