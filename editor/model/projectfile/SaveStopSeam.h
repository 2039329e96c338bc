#pragma once

// Where a test kills the started program in the middle of a save and finds
// the old project whole, however fast the build writes. Compiled into test
// builds only (QF_TEST_SEAMS); in the program a user runs both are nothing.
// With QF_STOP_DURING_SAVE=writing in its environment the program stops
// itself (SIGSTOP) while a save's new bytes are still going into the scratch
// file beside the project; with QF_STOP_DURING_SAVE=replacing, once all of
// them are there and before they replace the project.

#include "core/IReferenceCounted.h"
#include "core/files/IWriteFile.h"

#include <cstdio>

namespace ProjectFile
{
#ifdef QF_TEST_SEAMS
// file itself, or a writer over it that stops the program part way through
// the bytes when asked to.
kem::RefPtr<kem::io::IWriteFile> stopWhileWritingWhenAsked(kem::io::IWriteFile* file);
// Stops the program when asked to, stream's bytes handed to the system first.
void stopBeforeReplacingWhenAsked(std::FILE* stream);
#else
inline kem::RefPtr<kem::io::IWriteFile> stopWhileWritingWhenAsked(kem::io::IWriteFile* file)
{
    return kem::RefPtr<kem::io::IWriteFile>::share(file);
}
inline void stopBeforeReplacingWhenAsked(std::FILE*) {}
#endif
} // namespace ProjectFile
