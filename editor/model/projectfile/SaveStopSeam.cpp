#include "model/projectfile/SaveStopSeam.h"

#ifdef QF_TEST_SEAMS

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace ProjectFile
{
namespace
{
bool askedToStop(const char* where)
{
    const char* asked = std::getenv("QF_STOP_DURING_SAVE");
    return asked && std::strcmp(asked, where) == 0;
}

// Hands every write on; once the bytes written pass a threshold (the first
// part of a project of some size), hands them to the system and stops the
// program, so the scratch file holds some of the new bytes and not all.
class StoppingWriteFile : public kem::io::IWriteFile
{
public:
    explicit StoppingWriteFile(kem::io::IWriteFile* file) : File(kem::RefPtr<kem::io::IWriteFile>::share(file)) {}

    kem::s32 write(const void* buffer, kem::u32 sizeToWrite) override
    {
        const kem::s32 written = File->write(buffer, sizeToWrite);
        Written += written > 0 ? static_cast<kem::u64>(written) : 0;
        if (!Stopped && Written >= stopAfterBytes)
        {
            Stopped = true;
            File->flush();
            std::raise(SIGSTOP);
        }
        return written;
    }
    bool seek(kem::s32 finalPos, bool relativeMovement) override { return File->seek(finalPos, relativeMovement); }
    kem::s32 getPos() const override { return File->getPos(); }
    const char* getFileName() const override { return File->getFileName(); }
    const char16_t* getFileNameW() const override { return File->getFileNameW(); }
    bool flush() override { return File->flush(); }

private:
    static constexpr kem::u64 stopAfterBytes = 256 * 1024;

    kem::RefPtr<kem::io::IWriteFile> File;
    kem::u64 Written = 0;
    bool Stopped = false;
};
} // namespace

kem::RefPtr<kem::io::IWriteFile> stopWhileWritingWhenAsked(kem::io::IWriteFile* file)
{
    if (!askedToStop("writing"))
        return kem::RefPtr<kem::io::IWriteFile>::share(file);
    return kem::RefPtr<kem::io::IWriteFile>::adopt(new StoppingWriteFile(file));
}

void stopBeforeReplacingWhenAsked(std::FILE* stream)
{
    if (!askedToStop("replacing"))
        return;
    std::fflush(stream);
    std::raise(SIGSTOP);
}
} // namespace ProjectFile

#endif
