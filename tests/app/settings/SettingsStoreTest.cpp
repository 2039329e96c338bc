/*
 * Exercises the settings store through its public getters and setters on a real settings.ini in a
 * temporary configuration folder. The tests go from plain values and their limits, over the recent
 * files list and dates, to files that cannot be parsed, read or written. In those cases the store
 * sets the bad file aside under an ".unreadable" name, or reports that nothing can be saved, and
 * tells the user through the message handler, whose texts arrive in Messages. Tests that damage
 * the file in several ways give each row a fresh folder, since one row's leftovers would change
 * the names and messages of the next.
 */
#include "app/settings/SettingsStore.h"

#include "app/SettingsTestSupport.h"
#include "core/containers/kemArray.h"
#include "support/OtherUser.h"

#include <atomic>
#include <functional>
#include <sys/stat.h>
#include <filesystem>
#include <optional>
#include <thread>

namespace settingsstoretest
{
using kem::core::array;
using kem::core::stringw;
using namespace kem::app;

namespace
{
stringw wide(const std::string& utf8)
{
    return stringw(utf8.c_str());
}

std::vector<std::string> toStrings(const array<stringw>& list)
{
    std::vector<std::string> out;
    for (const stringw& entry : list)
        out.push_back(filetest::narrow(entry));
    return out;
}

// Reads a key past the getters, which return an empty text both for a missing key and for an empty
// value. Here a missing key is nullopt and an empty value is "".
std::optional<std::string> storedValue(const char* name)
{
    stringw text;
    if (!SettingsFile().read(name, text))
        return std::nullopt;
    return filetest::narrow(text);
}

// A fresh settings folder for one row of a table of cases, with the
// messages of the rows before it cleared.
struct SRowHome
{
    explicit SRowHome(std::vector<std::string>& messages) : Config("XDG_CONFIG_HOME", Home.path())
    {
        messages.clear();
    }
    std::string path(const std::string& below) const { return Home.path(below); }
    std::string settingsPath() const { return Home.path("quillfold/settings.ini"); }

    // The order of these two members matters: Config is initialised from Home.path(), so Home has
    // to be declared first. On destruction Config goes first, while the folder object still
    // exists.
    filetest::TempFolder Home;
    filetest::ScopedEnv Config;
};

// How something at the settings file's place is made, for a table of cases.
struct SSettingsPlaceCase
{
    const char* name;
    // Called with the settings file's full path, whose parent folder already exists.
    std::function<void(const std::string& path)> make;
};

// Every name the settings file could be set aside under, taken.
void makeAtSettingsPlace(const SSettingsPlaceCase& row, const std::string& path)
{
    // Only the parent is made; what stands at the path itself, and of what kind, is left to the
    // row.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    row.make(path);
}

// Fills 100 names: ".unreadable" and then ".unreadable-2" to ".unreadable-100". The cases using it
// expect the store to give up after these, so a larger range there needs a larger loop here.
void takeEveryAsideName(const std::string& path)
{
    filetest::writeText(path + ".unreadable", "taken");
    for (int n = 2; n <= 100; ++n)
        filetest::writeText(path + ".unreadable-" + std::to_string(n), "taken");
}
} // namespace

TEST_F(SettingsTest, AFreshAccountReadsEveryDefaultAndWritesNothing)
{
    array<stringw> recent;
    // An entry from before the call shows that loading replaces the list instead of appending to
    // it.
    recent.push_back(stringw(u"left over"));
    loadRecentFiles(recent);

    EXPECT_TRUE(recent.empty());
    EXPECT_TRUE(getLanguageSetting().empty());
    EXPECT_TRUE(getLastSaveFolder().empty());
    EXPECT_TRUE(getUpdateCheckLastDate().empty());
    EXPECT_TRUE(getWindowLayout().empty());
    EXPECT_TRUE(getDoNotStoreWindowPositions());
    // Reading alone must not even create the settings folder.
    EXPECT_FALSE(std::filesystem::exists(Folder.path("config/quillfold")));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(SettingsTest, EveryTextValueRoundTripsWithoutChange)
{
    // Texts the INI form has to escape: blanks at the ends, quotes,
    // backslashes, comment and assignment characters, a line break, "$HOME"
    // (never expanded), characters beyond the BMP.
    const char16_t* texts[] = {
        u"/home/u/Sites",
        u"  two blanks before and after  ",
        u"quote \" backslash \\ semicolon ; hash # equals = [group]",
        u"line\nbreak\tand tab",
        u"$HOME/${USER}/%PATH%",
        u"caf\u00e9 \u65e5\u672c \U0001F600",
        u"",
    };
    for (const char16_t* text : texts)
    {
        SCOPED_TRACE(filetest::narrow(stringw(text)));
        // The same text goes into three keys before any is read back, so a badly escaped value
        // that spills into a neighbouring line would show in the others.
        setLastSaveFolder(text);
        setUpdateCheckLastDate(text);
        setWindowLayout(text);
        EXPECT_EQ(getLastSaveFolder(), stringw(text));
        EXPECT_EQ(getUpdateCheckLastDate(), stringw(text));
        EXPECT_EQ(getWindowLayout(), stringw(text));
    }
    setLanguageSetting(u"de");
    EXPECT_EQ(getLanguageSetting(), stringw(u"de"));
    setDoNotStoreWindowPositions(false);
    EXPECT_FALSE(getDoNotStoreWindowPositions());
    setDoNotStoreWindowPositions(true);
    EXPECT_TRUE(getDoNotStoreWindowPositions());

    // Each writer kept the others' values.
    EXPECT_EQ(getLanguageSetting(), stringw(u"de"));
    EXPECT_EQ(storedValue("DoNotStoreWindowPositions"), "1");
    EXPECT_TRUE(Messages.empty());
}

// A text of exactly the longest length comes back whole. With one unit more it reads as empty, not
// as a shortened text, which for a path would name some other place.
TEST_F(SettingsTest, ATextLongerThanItsBufferReadsAsMissing)
{
    struct SCase
    {
        // Plain function pointers let one loop drive both pairs of setter and getter with their
        // different limits.
        void (*set)(const stringw&);
        stringw (*get)();
        kem::u32 longest;
    };
    const SCase cases[] = {
        {setLastSaveFolder, getLastSaveFolder, maxSettingTextUnits},
        {setWindowLayout, getWindowLayout, maxWindowLayoutUnits},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.longest);
        const std::string longest(row.longest, 'x');
        row.set(wide(longest));
        EXPECT_EQ(filetest::narrow(row.get()), longest);
        row.set(wide(longest + "x"));
        EXPECT_TRUE(row.get().empty());
    }
}

// Blanks, tabs and line breaks are trimmed first and the cut to two characters follows. That is
// why "d e" gives "d " with its blank kept, while " de " gives "de".
TEST_F(SettingsTest, LanguageCodeIsTrimmedToTwoCharacters)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u" de ", u"de"}, {u"\t\r\nde\r\n", u"de"}, {u"german", u"ge"},       {u"d", u"d"}, {u" \t\r\n", u""},
        {u"", u""},       {u"d e", u"d "},          {u"\u00e9s", u"\u00e9s"},
    };
    for (const auto& [stored, expected] : cases)
    {
        SCOPED_TRACE(filetest::narrow(stringw(stored)));
        setLanguageSetting(stored);
        EXPECT_EQ(getLanguageSetting(), stringw(expected));
    }
}

// The start reads its values from one reading of the file: a change by
// another program meanwhile is seen by the next start, a write of its own at
// once.
TEST_F(SettingsTest, WhileReadOnceTheFileIsReadAtTheFirstReadAndAfterOwnWrites)
{
    writeSettingsFile("Language=de\nLastSaveFilePath=/sites\n");
    {
        // Reading once lasts as long as this object, so the inner block decides when the next
        // getter goes back to the file.
        const SettingsReadOnce once;
        EXPECT_EQ(getLanguageSetting(), stringw(u"de"));
        // Plays the other program: it writes the file directly, so the store has no sign that its
        // values are out of date.
        writeSettingsFile("Language=fr\nLastSaveFilePath=/elsewhere\n");
        EXPECT_EQ(getLanguageSetting(), stringw(u"de"));
        EXPECT_EQ(getLastSaveFolder(), stringw(u"/sites"));

        // The store's own write works on the file as it now stands. The other program's "fr"
        // therefore survives it and becomes visible together with the new date.
        setUpdateCheckLastDate(u"1 2 2026");
        EXPECT_EQ(getLanguageSetting(), stringw(u"fr"));
        EXPECT_EQ(getUpdateCheckLastDate(), stringw(u"1 2 2026"));
        // After that write the values are held again, so this second outside change stays unseen
        // until the block ends.
        writeSettingsFile("Language=it\n");
        EXPECT_EQ(getLanguageSetting(), stringw(u"fr"));
    }
    EXPECT_EQ(getLanguageSetting(), stringw(u"it"));
    EXPECT_TRUE(Messages.empty());
}

// A setting that is not empty wins even when it is only "e". U+0164 has the low byte 0x64, the
// letter d, so U+0164 followed by e is taken as "de".
TEST(LanguageChoice, TheSettingWinsOverTheSystemsLanguage)
{
    struct SCase
    {
        const char16_t* setting;
        const char* system;
        const char* expected;
    } cases[] = {
        {u"de", "fr", "de"},
        {u"", "fr", "fr"},
        {u"", "en", "en"},
        {u"e", "fr", "e"},
        // Only each character's low byte counts.
        {u"\u0164e", "fr", "de"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(kem::app::chooseLanguageCode(kem::core::stringw(c.setting), c.system), c.expected) << c.expected;
}

// Only a text that parses to a number of zero or less gives false. 4294967295 has the bits of -1
// and 2147483648 those of the lowest negative number, so both count as negative. 4294967296 no
// longer fits 32 bits and falls back to the default true, as do texts with a leading blank or a
// hex prefix.
TEST_F(SettingsTest, WindowPositionsAreKeptOnlyForAStoredNumberNotAboveZero)
{
    // The stored text -> "do not store"; numbers are signed 32-bit, and one
    // written unsigned reads as the signed number of the same bits.
    const std::pair<std::optional<const char16_t*>, bool> cases[] = {
        {std::nullopt, true},    {u"0", false},          {u"1", true},           {u"7", true},
        {u"-1", false},          {u"4294967295", false}, {u"2147483648", false}, {u"2147483647", true},
        {u"-2147483648", false}, {u"4294967296", true},  {u"-2147483649", true}, {u"", true},
        {u"yes", true},          {u" 0", true},          {u"0x0", true},         {u"-", true},
    };
    for (const auto& [stored, doNotStore] : cases)
    {
        SCOPED_TRACE(stored ? filetest::narrow(stringw(*stored)) : "(missing)");
        // Starting without a file keeps the missing case truly missing and stops one row's value
        // from reaching the next.
        std::filesystem::remove(settingsPath());
        if (stored)
            writeSettingString("DoNotStoreWindowPositions", *stored);
        EXPECT_EQ(getDoNotStoreWindowPositions(), doNotStore);
    }
}

// Loading stops at the first unusable value, so a path behind a gap is not reached. Usable paths
// are kept exactly as stored, outer blanks included, and a seventh is not read.
TEST_F(SettingsTest, RecentFilesEndAtTheFirstMissingEmptyOrBlankValue)
{
    using Values = std::vector<std::optional<std::string>>;
    struct SCase
    {
        const char* name;
        Values stored; // recentFile1, recentFile2, ...
        std::vector<std::string> loaded;
    };
    // The slash and maxRecentFileUnits - 1 letters make exactly the longest path allowed; the row
    // with one more "p" is the first length that is refused.
    const std::string longestPath = "/" + std::string(maxRecentFileUnits - 1, 'p');
    const SCase cases[] = {
        {"none", {}, {}},
        {"three blanks end it", {"/a.qfdd", "   ", "/b.qfdd"}, {"/a.qfdd"}},
        {"tabs and line breaks end it", {"/a.qfdd", "\t\r\n", "/b.qfdd"}, {"/a.qfdd"}},
        {"empty ends it", {"/a.qfdd", "", "/b.qfdd"}, {"/a.qfdd"}},
        {"a gap ends it", {"/a.qfdd", std::nullopt, "/b.qfdd"}, {"/a.qfdd"}},
        {"first missing", {std::nullopt, "/b.qfdd"}, {}},
        {"kept as stored", {" /a b.qfdd ", "/c.qfdd"}, {" /a b.qfdd ", "/c.qfdd"}},
        {"the longest path is kept", {"/a.qfdd", longestPath, "/b.qfdd"}, {"/a.qfdd", longestPath, "/b.qfdd"}},
        {"a longer one ends it", {"/a.qfdd", longestPath + "p", "/b.qfdd"}, {"/a.qfdd"}},
        {"six of seven", {"/1", "/2", "/3", "/4", "/5", "/6", "/7"}, {"/1", "/2", "/3", "/4", "/5", "/6"}},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(settingsPath());
        for (size_t i = 0; i < row.stored.size(); ++i)
            if (row.stored[i])
                writeSettingString(("recentFile" + std::to_string(i + 1)).c_str(), wide(*row.stored[i]));
        array<stringw> list;
        loadRecentFiles(list);
        EXPECT_EQ(toStrings(list), row.loaded);
    }
}

// The empty value written after the last path is what ends the list on the next load. Without it,
// paths of an older and longer list would appear behind the new ones.
TEST_F(SettingsTest, SavingRecentFilesEndsTheListWithOneEmptyValue)
{
    // Seven values are stored though only six are loaded, so there is one beyond the end marker to
    // check.
    for (int i = 1; i <= 7; ++i)
        writeSettingString(("recentFile" + std::to_string(i)).c_str(), wide("/old" + std::to_string(i)));
    array<stringw> list;
    loadRecentFiles(list);
    ASSERT_EQ(list.size(), 6u);
    // What opening a file does to the list: newest first, five kept.
    list.insert(stringw(u"/new.qfdd"), 0);
    // The insertion makes seven entries, so this removes 7 - 5 = 2 from index 5 on and leaves the
    // new path and the four newest old ones.
    list.erase(5, list.size() - 5);
    saveRecentFiles(list);

    array<stringw> reloaded;
    loadRecentFiles(reloaded);
    EXPECT_EQ(toStrings(reloaded), (std::vector<std::string>{"/new.qfdd", "/old1", "/old2", "/old3", "/old4"}));
    // Five paths were saved, so the marker lands on the sixth key and replaces "/old6".
    EXPECT_EQ(storedValue("recentFile6"), "");
    // Beyond the empty one nothing is touched, and nothing reads it.
    EXPECT_EQ(storedValue("recentFile7"), "/old7");

    std::filesystem::remove(settingsPath());
    // An empty list still writes its marker, in the first key, and nothing after it.
    saveRecentFiles(array<stringw>());
    EXPECT_EQ(storedValue("recentFile1"), "");
    EXPECT_EQ(storedValue("recentFile2"), std::nullopt);
}

// Parsing reads up to three numbers from the left and stops at the first thing that is none,
// leaving the rest at 0: "5 x 2024" keeps the day 5 only. A number too large for its field is
// stricter and clears the whole date. The values are not checked as a calendar date, as the month
// -3 shows.
TEST_F(SettingsTest, DatesAreDayMonthYearAsPercentDTimesThree)
{
    EXPECT_EQ(formatSettingsDate({5, 3, 2024}), stringw(u"5 3 2024"));
    EXPECT_EQ(formatSettingsDate({31, 12, 1999}), stringw(u"31 12 1999"));

    struct SCase
    {
        const char16_t* text;
        SSettingsDate date;
    };
    const SCase cases[] = {
        {u"5 3 2024", {5, 3, 2024}},
        {u" 7  12\t1999", {7, 12, 1999}},
        {u"05 03 2024", {5, 3, 2024}},
        {u"5 3", {5, 3, 0}},
        {u"5", {5, 0, 0}},
        {u"", {0, 0, 0}},
        {u"5 x 2024", {5, 0, 0}},
        {u"+5 -3 2024", {5, -3, 2024}},
        {u"5 3 2024 extra", {5, 3, 2024}},
        {u"99999999999 3 2024", {0, 0, 0}},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(filetest::narrow(stringw(row.text)));
        const SSettingsDate date = parseSettingsDate(row.text);
        EXPECT_EQ(date.day, row.date.day);
        EXPECT_EQ(date.month, row.date.month);
        EXPECT_EQ(date.year, row.date.year);
    }
}

TEST_F(SettingsTest, AnUnparsableFileIsKeptAsideOnceAndTheDefaultsApply)
{
    struct SCase
    {
        const char* name;
        // A std::string with an explicit length, since a plain literal would end at the NUL in one
        // row. Its 13 bytes are the 11 of "Language=de", the NUL and the line break.
        std::string bytes;
    };
    const SCase cases[] = {
        {"not UTF-8", "Language=\xff\xfe\n"},
        {"a NUL byte", std::string("Language=de\0\n", 13)},
        {"unclosed group", "[settings\nLanguage=de\n"},
        {"text after a group", "[settings] more\nLanguage=de\n"},
        {"a line without =", "Language=de\nwindowPositions\n"},
        {"a name with a blank", "my Language=de\n"},
        {"far too large", "Language=de\n;" + std::string(2 * 1024 * 1024, 'x') + "\n"},
    };
    // Most of these files also hold a readable Language line, yet the getter must return the
    // default: a file is taken whole or not at all.
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        const SRowHome home(Messages);
        std::filesystem::create_directories(home.path("quillfold"));
        filetest::writeText(home.path("quillfold/settings.ini"), row.bytes);

        // This first read is what sets the file aside. The second getter then finds no file, gives
        // its default and adds no message.
        EXPECT_TRUE(getLanguageSetting().empty());
        EXPECT_TRUE(getDoNotStoreWindowPositions());
        // The folder holds the kept file alone, so the original was moved and not copied, and
        // reading made no new settings.ini.
        EXPECT_EQ(filetest::listFolder(home.path("quillfold")), (std::vector<std::string>{"settings.ini.unreadable"}));
        EXPECT_EQ(filetest::readText(home.path("quillfold/settings.ini.unreadable")), row.bytes);
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_NE(Messages[0].find(home.path("quillfold/settings.ini.unreadable")), std::string::npos);

        // The next write starts afresh beside the kept file; no second message.
        setLanguageSetting(u"fr");
        EXPECT_EQ(getLanguageSetting(), stringw(u"fr"));
        EXPECT_EQ(filetest::readText(home.path("quillfold/settings.ini.unreadable")), row.bytes);
        EXPECT_EQ(Messages.size(), 1u);
    }
}

// A byte order mark, mixed line ends, comments, blank lines and blanks around the equals sign are
// all accepted. The values come back without the blank or the carriage return.
TEST_F(SettingsTest, AHandEditedFileThatTheToolkitReadsIsKept)
{
    const std::string bytes = "\xEF\xBB\xBF; edited by hand\r\n"
                              "# another comment\n"
                              "\n"
                              "Language = de\r\n"
                              "LastSaveFilePath=/home/u/Sites\n"
                              "[Other]\n"
                              "kept=yes\n";
    writeSettingsFile(bytes);
    EXPECT_EQ(getLanguageSetting(), stringw(u"de"));
    EXPECT_EQ(getLastSaveFolder(), stringw(u"/home/u/Sites"));
    // Reading must leave the user's file byte for byte as it was; only a write may change it.
    EXPECT_EQ(filetest::readText(settingsPath()), bytes);
    setUpdateCheckLastDate(u"1 2 2025");
    EXPECT_EQ(getLanguageSetting(), stringw(u"de"));
    // A group and its key are addressed as "Other/kept". The store itself does not use this key,
    // and its writes have to carry it over.
    EXPECT_EQ(storedValue("Other/kept"), "yes");
    EXPECT_TRUE(Messages.empty());
}

TEST_F(SettingsTest, ASecondUnparsableFileIsKeptBesideTheFirst)
{
    writeSettingsFile("first broken\n");
    EXPECT_TRUE(getLanguageSetting().empty());
    // The first file has been moved away by now, so this creates a new settings.ini instead of
    // overwriting it.
    writeSettingsFile("second broken\n");
    EXPECT_TRUE(getLanguageSetting().empty());
    EXPECT_EQ(filetest::readText(settingsPath() + ".unreadable"), "first broken\n");
    // The second aside name ends in -2, not -1, and the first kept file is not replaced.
    EXPECT_EQ(filetest::readText(settingsPath() + ".unreadable-2"), "second broken\n");
}

TEST_F(SettingsTest, AMessageBeforeAnyHandlerWaitsForTheHandler)
{
    // Takes the fixture's handler away, so the message has nowhere to go when the broken file is
    // found.
    kem::app::setSettingsMessageHandler(nullptr);
    writeSettingsFile("broken\n");
    EXPECT_TRUE(getLanguageSetting().empty());
    EXPECT_TRUE(Messages.empty());
    kem::app::setSettingsMessageHandler([this](const stringw& message)
                                        { Messages.push_back(filetest::narrow(message)); });
    // The waiting message is handed over while the handler is being set, with no further settings
    // call needed.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("settings.ini.unreadable"), std::string::npos);
}

TEST_F(SettingsTest, AFailedWriteLeavesTheOldFileWholeAndNoScratchFile)
{
    setWindowLayout(u"old layout");
    const std::string before = filetest::readText(settingsPath());
    {
        // 100 bytes more than the old file but far fewer than the 4000 letters to be written, so
        // the write can begin and fails partway. The limit ends with the block, before the results
        // are checked.
        filetest::ScopedFileSizeLimit limit(before.size() + 100);
        setWindowLayout(wide(std::string(4000, 'n')));
    }
    EXPECT_EQ(filetest::readText(settingsPath()), before);
    EXPECT_EQ(getWindowLayout(), stringw(u"old layout"));
    // A leftover scratch file would show up here as a second name.
    EXPECT_EQ(filetest::listFolder(Folder.path("config/quillfold")), (std::vector<std::string>{"settings.ini"}));
}

TEST_F(SettingsTest, AReaderNeverSeesHalfOfAWrite)
{
    const stringw layoutA = wide(std::string(maxWindowLayoutUnits, 'a'));
    // Half as long and with another letter, so a mixture or a shortened form of the two files
    // equals neither of them.
    const stringw layoutB = wide(std::string(maxWindowLayoutUnits / 2, 'b'));
    setWindowLayout(layoutA);
    // The complete bytes of both files are recorded before the reader starts; anything else it
    // sees counts as torn.
    const std::string fileA = filetest::readText(settingsPath());
    setWindowLayout(layoutB);
    const std::string fileB = filetest::readText(settingsPath());

    // Atomic because the reader thread and the test use these three at the same time.
    std::atomic<bool> writing{true};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};
    std::thread reader(
        [&]
        {
            while (writing)
            {
                const std::string seen = filetest::readText(settingsPath());
                if (seen != fileA && seen != fileB)
                    ++torn;
                ++reads;
            }
        });
    // Layout B is stored when the loop starts and the first write is A, so each of the 200 writes
    // changes the file.
    for (int i = 0; i < 200; ++i)
        setWindowLayout(i % 2 ? layoutB : layoutA);
    // Has to come before join(), as the reader loops until it sees this.
    writing = false;
    reader.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    // Without a single read, a torn count of zero would prove nothing.
    EXPECT_GT(reads, 0);
}

// A settings file that is no readable file would take no write: each is set
// aside as an unparsable file is, the user hears of it once, and the
// settings are kept in a new file from then on.
TEST_F(SettingsTest, ASettingsFileThatTakesNoWriteIsSetAsideOnceAndSettingsAreKept)
{
    // Three things that are not regular files. The folder has content, so it can only be kept by
    // moving it. The pipe has no writer, so an ordinary blocking open for reading would hang the
    // test instead of failing it.
    const SSettingsPlaceCase cases[] = {
        {"a folder",
         [](const std::string& path)
         {
             std::filesystem::create_directories(path);
             filetest::writeText(path + "/inside", "kept");
         }},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a dangling link",
         [](const std::string& path) { std::filesystem::create_symlink("/nonexistent/qf-settings.ini", path); }},
    };
    for (const SSettingsPlaceCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        const SRowHome home(Messages);
        const std::string path = home.settingsPath();
        makeAtSettingsPlace(row, path);
        // symlink_status looks at the link itself. Following the dangling link would report that
        // nothing is there, and the comparison after the move would mean nothing.
        const auto kind = std::filesystem::symlink_status(path).type();

        EXPECT_TRUE(getLanguageSetting().empty());
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_NE(Messages[0].find(path + ".unreadable"), std::string::npos) << Messages[0];
        // The same kind of thing under the new name shows that it was moved as it was, not
        // replaced by a copy of its content.
        EXPECT_EQ(std::filesystem::symlink_status(path + ".unreadable").type(), kind);

        setLanguageSetting(u"fr");
        EXPECT_EQ(getLanguageSetting(), stringw(u"fr"));
        // The write went into a new regular file, not through whatever stood there before.
        EXPECT_TRUE(std::filesystem::is_regular_file(path));
        EXPECT_EQ(Messages.size(), 1u);
    }
}

// A file the user may not read is set aside too; as root every file reads,
// so the case runs as another user, whose settings these are.
TEST_F(SettingsTest, ASettingsFileTheUserMayNotReadIsSetAsideAndSettingsAreKept)
{
    const std::optional<othertest::SAccount> account = othertest::testAccount();
    if (!account)
        GTEST_SKIP() << "acting as another user needs root and useradd";
    // The other user has to pass through the temporary folder to reach the settings below it.
    ASSERT_EQ(::chmod(Folder.path().c_str(), 0755), 0);
    writeSettingsFile("Language=de\n");
    // The file still belongs to root, so mode 0600 shuts the other user out.
    ASSERT_EQ(::chmod(settingsPath().c_str(), 0600), 0);
    // Renaming a file needs write permission on its folder, not on the file. Owning the folders is
    // what lets this user set aside a file he may not read.
    for (const std::string& folder : {Folder.path("config"), Folder.path("config/quillfold")})
        ASSERT_EQ(::chown(folder.c_str(), account->user, account->group), 0);

    // The number returned tells which step failed: 1 for a value read from the closed file, 2 for
    // a setting that was not kept, 3 for a wrong count or text of messages.
    const int result = othertest::runAs(account->user, account->group,
                                        [this]
                                        {
                                            if (!getLanguageSetting().empty())
                                                return 1;
                                            setLanguageSetting(u"fr");
                                            if (getLanguageSetting() != stringw(u"fr"))
                                                return 2;
                                            if (Messages.size() != 1 ||
                                                Messages[0].find(settingsPath() + ".unreadable") == std::string::npos)
                                                return 3;
                                            return 0;
                                        });
    EXPECT_EQ(result, 0);
    // Read outside the other user's call, where the file is readable, to show that its content
    // survived the move.
    EXPECT_EQ(filetest::readText(settingsPath() + ".unreadable"), "Language=de\n");
}

// Where nothing can be set aside or written, the user is told once that the
// settings are not kept, and no message claims a file was kept somewhere.
TEST_F(SettingsTest, WhenNoSettingCanBeStoredTheUserIsToldOnceWithoutAClaimOfAKeptFile)
{
    const SSettingsPlaceCase cases[] = {
        {"the settings folder is a file",
         [](const std::string& path)
         {
             const std::string folder = std::filesystem::path(path).parent_path().string();
             // The folder made by makeAtSettingsPlace is still empty, so a plain remove succeeds
             // and a file can take its name.
             std::filesystem::remove(folder);
             filetest::writeText(folder, "someone's file");
         }},
        {"a folder that cannot be set aside",
         [](const std::string& path)
         {
             std::filesystem::create_directories(path);
             // With all aside names taken, the folder can neither be moved away nor be written as
             // a file.
             takeEveryAsideName(path);
         }},
        {"an unparsable file that cannot be set aside",
         [](const std::string& path)
         {
             filetest::writeText(path, "broken\n");
             takeEveryAsideName(path);
         }},
        {"a file without write permission",
         [](const std::string& path)
         {
             filetest::writeText(path, "Language=de\n");
             // The file can be read and parses well, so there is no reason to set it aside; only
             // saving is refused.
             ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
         }},
    };
    for (const SSettingsPlaceCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        const SRowHome home(Messages);
        const std::string path = home.settingsPath();
        makeAtSettingsPlace(row, path);
        // Stays empty for the rows that have no regular file at the path; the check of the content
        // below skips them.
        const std::string before = std::filesystem::is_regular_file(path) ? filetest::readText(path) : "";

        // One read and two writes all meet the same obstacle, and together they may produce only
        // one message.
        getLanguageSetting();
        setLanguageSetting(u"fr");
        setLastSaveFolder(u"/home/u/Sites");
        ASSERT_EQ(Messages.size(), 1u);
        // rfind with position 0 can match only at the start, so this tests how the message begins.
        EXPECT_EQ(Messages[0].rfind("The settings cannot be saved", 0), 0u) << Messages[0];
        EXPECT_NE(Messages[0].find(path), std::string::npos) << Messages[0];
        EXPECT_EQ(Messages[0].find("kept as"), std::string::npos) << Messages[0];
        if (std::filesystem::is_regular_file(path))
        {
            // An existing file that could not be replaced must keep its bytes, broken or not.
            EXPECT_EQ(filetest::readText(path), before);
        }
        // A value that was not stored must not look stored: the getter may not return the "fr" of
        // the failed write.
        EXPECT_NE(getLanguageSetting(), stringw(u"fr"));
    }
}

} // namespace settingsstoretest
