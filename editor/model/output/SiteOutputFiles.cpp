#include "model/output/SiteOutputFiles.h"

#include "core/files/FileHelpers.h"
#include "core/files/FilesBelowFolder.h"
#include "core/files/IWriteFile.h"
#include "model/output/IAskUserForOverwriteFileCallback.h"

#include <algorithm>
#include <cerrno>

using kem::s32;
using kem::u32;
using kem::core::stringw;
using kem::io::IWriteFile;

SiteOutputFiles::SiteOutputFiles(const stringw& targetFolder, bool noFileOutput,
                                 IAskUserForOverwriteFileCallback* overwriteCallback)
    : TargetFolder(targetFolder), NoFileOutput(noFileOutput), OverwriteCallback(overwriteCallback)
{
}

SiteOutputFiles::~SiteOutputFiles()
{
    passHeldBytes();
    releaseFilesOpenedForPage();
}

bool SiteOutputFiles::mayOpen(const stringw& relativePath, bool madeByRun)
{
    if (NoFileOutput)
        return false;
    const stringw fullPath = TargetFolder + relativePath;
    // Without a folder (the temporary folder could not be had) nothing can
    // be written, and the run must say so.
    if (TargetFolder.empty())
    {
        noteFailure(fullPath, stringw(), EPublishFailure::CannotCreate);
        return false;
    }
    if (!kem::core::isPathBelowFolder(relativePath))
    {
        noteFailure(fullPath, stringw(), EPublishFailure::PathOutsideTarget);
        return false;
    }
    return mayWrite(fullPath, madeByRun);
}

IWriteFile* SiteOutputFiles::opened(const stringw& relativePath, IWriteFile* file)
{
    // Why the system refused the file, before anything else can change it.
    const int systemError = file ? 0 : errno;
    const stringw fullPath = TargetFolder + relativePath;
    if (!file)
    {
        // Not logged: the uploader would send whatever old file is there.
        noteFailure(fullPath, stringw(), EPublishFailure::CannotCreate, systemError);
        return nullptr;
    }
    logPublishedFile(relativePath, fullPath);
    // Ours until the page write ends, so that no other file can take its
    // address while its bytes may be held.
    if (PageWriteDepth > 0)
    {
        file->grab();
        OpenedForPage.push_back(file);
    }
    return file;
}

void SiteOutputFiles::write(IWriteFile* file, const char* bytes, u32 size)
{
    if (!file || size == 0)
        return;
    if (PageWriteDepth == 0 || !isOpenedForPage(file))
    {
        writeToFile(file, bytes, size);
        return;
    }
    // A page is written in thousands of small pieces: they are held and
    // handed to the file together, in the order they came.
    if (file != HeldFile)
    {
        passHeldBytes();
        HeldFile = file;
    }
    HeldBytes.append(bytes, size);
    constexpr size_t heldLimit = 64 * 1024;
    if (HeldBytes.size() >= heldLimit)
        passHeldBytes();
}

void SiteOutputFiles::writeToFile(IWriteFile* file, const char* bytes, u32 size)
{
    const s32 written = file->write(bytes, size);
    if (written < 0 || static_cast<u32>(written) != size)
        noteWriteFailure(file);
}

void SiteOutputFiles::passHeldBytes()
{
    if (HeldFile && !HeldBytes.empty())
        writeToFile(HeldFile, HeldBytes.data(), static_cast<u32>(HeldBytes.size()));
    HeldBytes.clear();
    HeldFile = nullptr;
}

void SiteOutputFiles::release(IWriteFile* file)
{
    // A buffered disk file may refuse bytes only now; a later drop would
    // close it without telling anyone.
    if (!file->flush())
        noteWriteFailure(file);
    file->drop();
}

bool SiteOutputFiles::isOpenedForPage(const IWriteFile* file) const
{
    return std::find(OpenedForPage.begin(), OpenedForPage.end(), file) != OpenedForPage.end();
}

void SiteOutputFiles::releaseFilesOpenedForPage()
{
    for (IWriteFile* file : OpenedForPage)
        file->drop();
    OpenedForPage.clear();
}

void SiteOutputFiles::endPageWrite()
{
    if (--PageWriteDepth == 0)
    {
        passHeldBytes();
        releaseFilesOpenedForPage();
    }
}

bool SiteOutputFiles::wasCancelled() const
{
    return OverwriteCallback && OverwriteCallback->wasCancelled();
}

bool SiteOutputFiles::mayWrite(const stringw& fullPath, bool madeByRun)
{
    if (!OverwriteCallback)
        return true;
    if (!OverwriteCallback->wasCancelled() &&
        (madeByRun || !kem::core::fileExists(fullPath) || OverwriteCallback->askOverwriteFile(fullPath)))
        return true;
    Report.cancelled = Report.cancelled || OverwriteCallback->wasCancelled();
    ++Report.skipped;
    return false;
}

void SiteOutputFiles::logPublishedFile(const stringw& relativePath, const stringw& fullPath)
{
    if (LoggedFullPaths.insert(std::u16string(fullPath.c_str(), fullPath.size())).second)
        PublishedFileLog.push_back({relativePath, fullPath});
}

bool SiteOutputFiles::isLogged(const stringw& fullPath) const
{
    return LoggedFullPaths.count(std::u16string(fullPath.c_str(), fullPath.size())) > 0;
}

s32 SiteOutputFiles::getPublishedFileCount() const
{
    return static_cast<s32>(PublishedFileLog.size());
}

stringw SiteOutputFiles::getPublishedFileRelativePath(s32 index) const
{
    if (index < 0 || static_cast<u32>(index) >= PublishedFileLog.size())
        return stringw();
    return PublishedFileLog[static_cast<u32>(index)].relativePath;
}

stringw SiteOutputFiles::getPublishedFileFullPath(s32 index) const
{
    if (index < 0 || static_cast<u32>(index) >= PublishedFileLog.size())
        return stringw();
    return PublishedFileLog[static_cast<u32>(index)].fullPath;
}

void SiteOutputFiles::noteWriteFailure(const IWriteFile* file)
{
    const char16_t* name = file->getFileNameW();
    noteFailure(stringw(name ? name : u""), stringw(), EPublishFailure::WriteFailed);
}

void SiteOutputFiles::noteFailure(const stringw& fullPath, const stringw& sourcePath, EPublishFailure reason,
                                  int systemError)
{
    if (!WriteError)
    {
        WriteError = true;
        FirstFailedFile = fullPath;
    }
    // A cut-short file must not be uploaded as if it were the page.
    if (LoggedFullPaths.erase(std::u16string(fullPath.c_str(), fullPath.size())) > 0)
        for (u32 i = 0; i < PublishedFileLog.size(); ++i)
            if (PublishedFileLog[i].fullPath == fullPath)
            {
                PublishedFileLog.erase(i);
                break;
            }
    // A file that keeps refusing bytes is one failure, not one per write.
    for (const SPublishFailure& failure : Report.failures)
        if (failure.fullPath == fullPath)
            return;
    Report.failures.push_back({fullPath, sourcePath, reason, systemError});
}
