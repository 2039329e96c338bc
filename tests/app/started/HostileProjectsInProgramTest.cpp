// Project files that no program of ours wrote, or that another program
// changed, opened and saved in the program as a user does: a file of
// thousands of embedded files of one name still lets the session end it
// while it opens, and Ctrl+S asks before it writes over a file that another
// program replaced since it was opened.

#include "StartedProgram.h"
#include "core/text/kemUtf.h"

#include <X11/keysym.h>

#include <csignal>
#include <cstdint>
#include <iterator>

namespace hostileprojectsinprogramtest
{
namespace
{
using namespace startedtest;

constexpr kem::u32 boxColour = 0xffc83296;

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void putI32(Bytes& out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void putChunk(Bytes& out, std::uint16_t id, const Bytes& content)
{
    out.push_back(static_cast<std::uint8_t>(id & 0xff));
    out.push_back(static_cast<std::uint8_t>(id >> 8));
    putI32(out, static_cast<std::int32_t>(content.size()));
    out.insert(out.end(), content.begin(), content.end());
}

// A saved project whose embedded-files chunk holds count files of one stored
// name, each with bytes that are no picture.
Bytes withEmbeddedFilesOfOneName(const Bytes& saved, int count)
{
    // A project saved without files ends with the empty files chunk and the
    // end chunk.
    constexpr std::size_t tail = 2 * ProjectFile::ChunkHeaderSize + 4;
    Bytes out(saved.begin(), saved.end() - tail);
    Bytes entry;
    putI32(entry, ProjectFile::EmbeddedFileHasData);
    const std::u16string name = u"/gone/picture.png";
    putI32(entry, static_cast<std::int32_t>(name.size()));
    for (char16_t unit : name)
    {
        entry.push_back(static_cast<std::uint8_t>(unit & 0xff));
        entry.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    putI32(entry, 64);
    entry.insert(entry.end(), 64, 0x5a);
    Bytes files;
    for (int i = 0; i < count; ++i)
        putChunk(files, ProjectFile::ECI_EMBEDDED_FILE, entry);
    putChunk(out, ProjectFile::ECI_EMBEDDED_FILES, files);
    Bytes end;
    putI32(end, 0);
    putChunk(out, ProjectFile::ECI_END, end);
    return out;
}

std::size_t filesIn(const fs::path& folder)
{
    std::error_code error;
    std::size_t count = 0;
    for (fs::directory_iterator it(folder, error), last; !error && it != last; it.increment(error))
        ++count;
    return count;
}

class HostileProjectsInProgram : public StartedProgram
{
};
} // namespace

// Each file of one name is extracted under a name of its own; tens of
// thousands of them once took the square of their number to name, with the
// program deaf to the session ending all the while.
TEST_F(HostileProjectsInProgram, TheSessionEndsTheProgramWhileItOpensThousandsOfFilesOfOneName)
{
    const fs::path saved = Home / "saved.qfdd";
    ASSERT_TRUE(saveProjectWithBox(saved, wxPoint(40, 30), 200, 120, boxColour));
    const fs::path project = Home / "many.qfdd";
    writeBytes(project, withEmbeddedFilesOfOneName(bytesOf(saved), 20000));

    start({project.string()}, {"QF_NO_SPLASH_WAIT=1"});
    ASSERT_NE(waitForMainWindow(), None) << readFile(ErrorLog);
    const fs::path extracted = Home / "data/Loomtrace/templatedata/many";
    ASSERT_TRUE(waitFor([&] { return filesIn(extracted) >= 500 || !running(); }, startTimeLimit))
        << "no files extracted";
    ASSERT_TRUE(running()) << readFile(ErrorLog);
    ::kill(Child, SIGTERM);
    EXPECT_EQ(waitForExit(), 0);
    expectNoSanitizerReport();
}

// Another program (an editor in another window, a backup restored) replaced
// the project's file after it was opened: Ctrl+S asks, Cancel on the left,
// Overwrite on the right; Cancel keeps the other program's file, Overwrite
// saves, and the next save, over the program's own file, asks nothing.
TEST_F(HostileProjectsInProgram, SavingOverAFileAnotherProgramReplacedAsksFirst)
{
    ASSERT_TRUE(startWindowManager()) << Manager->output();
    const fs::path project = Home / "site.qfdd";
    ASSERT_TRUE(saveProjectWithBox(project, wxPoint(40, 30), 200, 120, boxColour));
    start({project.string()}, {"QF_NO_SPLASH_WAIT=1"});
    const Window main = waitForMainWindow();
    ASSERT_NE(main, None) << readFile(ErrorLog);
    ASSERT_TRUE(waitForBox(main, boxColour, 200, 120)) << "the page did not show";

    // Saved by another program the way editors save: a new file renamed
    // over the old one.
    const fs::path other = Home / "other.qfdd";
    ASSERT_TRUE(saveProjectWithBox(other, wxPoint(300, 200), 50, 50, 0xff20a040));
    const Bytes theirs = bytesOf(other);
    fs::rename(other, project);

    const std::string caption = "File changed on disk";
    X.focus(main);
    X.typeKeys({XK_Control_L}, XK_s);
    answer(caption,
           [&](Window question)
           {
               keep(X.capture(question), "app-save-over-changed-file.png",
                    "Ctrl+S over a project file another program replaced: Cancel or Overwrite");
               EXPECT_TRUE(clickButton(question, 0, 2));
           });
    EXPECT_EQ(bytesOf(project), theirs) << "Cancel wrote over the other program's file";

    X.focus(main);
    X.typeKeys({XK_Control_L}, XK_s);
    answer(caption, [&](Window question) { EXPECT_TRUE(clickButton(question, 1, 2)); });
    ASSERT_TRUE(waitFor([&] { return bytesOf(project) != theirs; }, stepTimeLimit))
        << "Overwrite did not save the project";

    // The program's own file now: saved again without a question.
    const auto before = fs::last_write_time(project);
    X.focus(main);
    X.typeKeys({XK_Control_L}, XK_s);
    EXPECT_TRUE(waitFor([&] { return fs::last_write_time(project) != before; }, stepTimeLimit));
    EXPECT_EQ(dialogTitled(caption), None);
    closeAndExpectCleanEnd(main);
}

} // namespace hostileprojectsinprogramtest
