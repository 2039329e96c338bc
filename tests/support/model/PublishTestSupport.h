#pragma once

// Fakes for the tests of the publishing run: the user's answers to the
// overwrite, outside-files and known-passwords questions, a picture that saves itself, and a
// folder nobody may write into.

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "model/output/IConfirmOutsideFilesCallback.h"
#include "model/output/IKnownPasswordsQuestion.h"
#include "model/output/OverwriteQuestion.h"
#include "support/MemoryImage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace publishtest
{
inline std::string narrow(const kem::core::stringw& text)
{
    return kem::core::stringc(text).c_str();
}

// The overwrite question as the main window asks it, with the user's answers
// given in advance; a question beyond them fails the test.
class ScriptedOverwriteQuestion : public OverwriteQuestion
{
public:
    ScriptedOverwriteQuestion(std::initializer_list<EAnswer> answers = {}) : Answers(answers) {}

    std::deque<EAnswer> Answers;
    // The full paths asked about, in order.
    std::vector<std::string> Asked;

protected:
    EAnswer askUser(const kem::core::stringw& fullPath) override
    {
        Asked.push_back(narrow(fullPath));
        if (Answers.empty())
        {
            ADD_FAILURE() << "unexpected question about " << narrow(fullPath);
            return EAnswer::No;
        }
        const EAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};

// A yes-or-no answer given in advance to a question over a list; the
// entries asked about are kept.
struct ListAnswer
{
    explicit ListAnswer(bool answer) : Answer(answer) {}
    bool answer(const kem::core::array<kem::core::stringw>& entries)
    {
        ++Questions;
        for (const kem::core::stringw& entry : entries)
            Listed.push_back(narrow(entry));
        return Answer;
    }

    bool Answer;
    int Questions = 0;
    std::vector<std::string> Listed;
};

class FakeOutsideFilesQuestion : public IConfirmOutsideFilesCallback, public ListAnswer
{
public:
    using ListAnswer::ListAnswer;
    bool confirmOutsideFiles(const kem::core::array<kem::core::stringw>& sourcePaths) override
    {
        return answer(sourcePaths);
    }
};

// The question about logins that still have a template's password.
class FakeKnownPasswordsQuestion : public IKnownPasswordsQuestion, public ListAnswer
{
public:
    using ListAnswer::ListAnswer;
    bool publishWithKnownPasswords(const kem::core::array<kem::core::stringw>& userNames) override
    {
        return answer(userNames);
    }
};

// A picture that saves itself as a binary PPM whatever the extension says
// (the toolkit's handlers are above this layer); saving can be made to fail.
class SavingImage : public kem::test::MemoryImage
{
public:
    SavingImage(kem::s32 width, kem::s32 height, kem::u32 fill) : MemoryImage(width, height, false, false, fill) {}

    bool saveToFile(const kem::core::stringw& path) override
    {
        ++Saves;
        if (FailSaving)
            return false;
        std::ofstream out(narrow(path), std::ios::binary | std::ios::trunc);
        out << ppmBytes();
        return static_cast<bool>(out);
    }

    std::string ppmBytes() const
    {
        std::string bytes = "P6\n" + std::to_string(getWidth()) + " " + std::to_string(getHeight()) + "\n255\n";
        for (kem::u32 argb : getPixels())
        {
            bytes += static_cast<char>(argb >> 16);
            bytes += static_cast<char>(argb >> 8);
            bytes += static_cast<char>(argb);
        }
        return bytes;
    }

    bool FailSaving = false;
    int Saves = 0;
};

// Makes a folder refuse new entries for the test's lifetime: mode 0555, and
// for root, whom modes do not stop, the immutable attribute as well. Tests
// ask isReadOnly and skip where the file system offers neither.
class ScopedReadOnlyFolder
{
public:
    explicit ScopedReadOnlyFolder(const std::string& path) : Path(path)
    {
        ::chmod(Path.c_str(), 0555);
        if (::geteuid() == 0)
            Immutable = setImmutable(true);
        const std::string probe = Path + "/.probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ReadOnly = fd < 0;
        if (fd >= 0)
        {
            ::close(fd);
            ::unlink(probe.c_str());
        }
    }
    ~ScopedReadOnlyFolder()
    {
        if (Immutable)
            setImmutable(false);
        ::chmod(Path.c_str(), 0755);
    }
    ScopedReadOnlyFolder(const ScopedReadOnlyFolder&) = delete;
    ScopedReadOnlyFolder& operator=(const ScopedReadOnlyFolder&) = delete;

    bool isReadOnly() const { return ReadOnly; }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(Path.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done)
        {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::string Path;
    bool Immutable = false;
    bool ReadOnly = false;
};
} // namespace publishtest
