#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"
#include "model/output/SPublishReport.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace kem::io
{
class IWriteFile;
} // namespace kem::io

class IAskUserForOverwriteFileCallback;

// One file written or copied by the run; the uploader sends these.
struct SLoggedPublishedFile
{
    kem::core::stringw relativePath;
    kem::core::stringw fullPath;
};

// The files a publishing run writes below its target folder: opening them
// (after the overwrite question), handing them their bytes, remembering
// which failed, and the log of those written whole that the uploader reads.
//
// While a page is written (beginPageWrite .. endPageWrite, which may nest)
// the bytes for the files opened for it are held and handed over in larger
// pieces: each file has all of its bytes, in order, when the page write ends
// or passHeldBytes is called. Any other file gets its bytes at once.
class SiteOutputFiles
{
public:
    // targetFolder ends with '/' (empty: nothing can be written);
    // overwriteCallback is not owned and may be null: existing files are
    // then replaced without asking.
    SiteOutputFiles(const kem::core::stringw& targetFolder, bool noFileOutput,
                    IAskUserForOverwriteFileCallback* overwriteCallback);
    // Hands over the held bytes and lets the files opened for a page go.
    ~SiteOutputFiles();
    SiteOutputFiles(const SiteOutputFiles&) = delete;
    SiteOutputFiles& operator=(const SiteOutputFiles&) = delete;

    const kem::core::stringw& getTargetFolder() const { return TargetFolder; }
    // No files are written at all (the HTML code dialog's single page).
    bool isNoFileOutput() const { return NoFileOutput; }

    // Opening a file is two steps around making it (which the publisher
    // leaves to its run). mayOpen: whether target folder + relativePath may
    // be written; false when no files are written, the user cancelled the
    // run or declined to overwrite (counted as skipped), there is no target
    // folder or the path would leave it (absolute, empty or dot-only parts
    // such as "..": reported as failures). opened: file as made for that
    // path, logged for the upload and, while a page is written, kept until
    // the page write ends; null (reported as a failure) when it could not be
    // made. Hands back the caller's reference. madeByRun tells that the file
    // there was made new by this run ahead of its turn: it was not there
    // before, and no one is asked whether to overwrite it.
    bool mayOpen(const kem::core::stringw& relativePath, bool madeByRun = false);
    kem::io::IWriteFile* opened(const kem::core::stringw& relativePath, kem::io::IWriteFile* file);

    // Writes size bytes into file (nothing for null); held while a page is
    // written when the file was opened for it. A file that takes fewer bytes
    // is reported.
    void write(kem::io::IWriteFile* file, const char* bytes, kem::u32 size);
    void passHeldBytes();
    // The file leaves the publisher's hands: flushed (a buffered disk file
    // may refuse bytes only now: reported) and dropped.
    void release(kem::io::IWriteFile* file);

    void beginPageWrite() { ++PageWriteDepth; }
    void endPageWrite();

    // The overwrite question for a file about to be written (true: go on),
    // not asked for a file madeByRun; a refusal or an earlier Cancel counts
    // the file as skipped.
    bool mayWrite(const kem::core::stringw& fullPath, bool madeByRun = false);
    // The user chose Cancel in an overwrite question of this run.
    bool wasCancelled() const;

    // Adds the pair unless a file with this full path is logged already.
    void logPublishedFile(const kem::core::stringw& relativePath, const kem::core::stringw& fullPath);
    bool isLogged(const kem::core::stringw& fullPath) const;
    // Every file written or copied in the run, without repeats; a file whose
    // writing failed is taken out again. An index outside gives empty text.
    kem::s32 getPublishedFileCount() const;
    kem::core::stringw getPublishedFileRelativePath(kem::s32 index) const;
    kem::core::stringw getPublishedFileFullPath(kem::s32 index) const;

    // A file that is not in the site: remembered once, and taken out of the
    // log (a cut-short file must not be uploaded as if it were whole).
    // systemError: the system's error number for it, 0 for none.
    void noteFailure(const kem::core::stringw& fullPath, const kem::core::stringw& sourcePath, EPublishFailure reason,
                     int systemError = 0);
    void noteWriteFailure(const kem::io::IWriteFile* file);
    // Whether a file could not be created, took fewer bytes than it was
    // given, or failed its flush; the run reports the first one.
    bool hadWriteError() const { return WriteError; }
    const kem::core::stringw& getFirstFailedFile() const { return FirstFailedFile; }

    // What the run did so far; the other parts of the publisher add what
    // they wrote, copied and skipped.
    const SPublishReport& getReport() const { return Report; }
    SPublishReport& report() { return Report; }

private:
    void writeToFile(kem::io::IWriteFile* file, const char* bytes, kem::u32 size);
    bool isOpenedForPage(const kem::io::IWriteFile* file) const;
    void releaseFilesOpenedForPage();

    kem::core::stringw TargetFolder;
    bool NoFileOutput = false;
    IAskUserForOverwriteFileCallback* OverwriteCallback = nullptr;
    kem::core::array<SLoggedPublishedFile> PublishedFileLog;
    // The full paths in PublishedFileLog: a run of thousands of files asks
    // for each one whether it is there.
    std::unordered_set<std::u16string> LoggedFullPaths;
    bool WriteError = false;
    kem::core::stringw FirstFailedFile;
    SPublishReport Report;
    kem::s32 PageWriteDepth = 0;
    // While a page is written: bytes not yet handed to HeldFile, which is one
    // of OpenedForPage (not counted here).
    kem::io::IWriteFile* HeldFile = nullptr;
    std::string HeldBytes;
    // The files opened while a page is written, each with a reference of
    // ours until the page write ends, so that no other file can take its
    // address while its bytes may be held. Only their bytes are held: a file
    // a caller sets (a menu swaps a memory file in and reads it before it
    // swaps the page file back) gets its bytes at once.
    std::vector<kem::io::IWriteFile*> OpenedForPage;
};
