/*
 * Gives out site paths for pictures, linked files and scripts while pages are being made, and
 * later puts the files there. A registered file only joins a list, which copyFilesToBePublished
 * works through after settling the question about outside files; a drawn picture is saved as soon
 * as it is published. Both lists and the log in SiteOutputFiles are searched before a path is
 * given out, which keeps names distinct within a run. The images folder and trusted folders must
 * be set before files are registered, because paths and marks are fixed then.
 */
#include "model/output/SiteExtraFiles.h"

#include "core/files/FileHelpers.h"
#include "core/files/FilesBelowFolder.h"
#include "core/files/ResourceTable.h"
#include "core/text/kemFileNameText.h"
#include "core/text/kemUtf.h"
#include "core/platform/kemReplacementFile.h"
#include "core/platform/kemSystemFiles.h"
#include "model/output/IConfirmOutsideFilesCallback.h"
#include "model/output/SPublishReport.h"
#include "model/output/SiteOutputFiles.h"
#include "render/WebImage.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

using kem::u32;
using kem::core::stringc;
using kem::core::stringw;

namespace
{

// The runtime scripts the program carries, and where its resources keep
// them. Any other name is not a script of ours.
struct SRuntimeScript
{
    const char16_t* name;
    const char* resource;
};
constexpr SRuntimeScript runtimeScripts[] = {
    {u"qfd_menu.js", "scripts/qfd_menu.js"},
    {u"qfd_gallery.js", "scripts/qfd_gallery.js"},
    {u"qfd_slideshow.js", "scripts/qfd_slideshow.js"},
};

// An unknown name answers an empty resource, which copyOneFile reports as MissingResource.
kem::core::SResource runtimeScript(const stringw& name)
{
    for (const SRuntimeScript& script : runtimeScripts)
        if (name == script.name)
            return kem::core::findProgramResource(script.resource);
    return {};
}

// The path with ".", ".." and symbolic links resolved as far as it exists;
// empty for a relative path or one that cannot be resolved.
stringw resolvedPath(const stringw& path)
{
    const std::filesystem::path given(kem::core::wideToUtf8(path).c_str());
    // A relative path would depend on the program's working directory, so it is refused and later
    // counts as outside the trusted folders.
    if (path.empty() || !given.is_absolute())
        return stringw();
    std::error_code error;
    // weakly_canonical accepts a path whose last parts do not exist, so a missing file still
    // resolves through its existing parents. File system errors arrive in error instead of as an
    // exception.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(given, error);
    if (error)
        return stringw();
    stringw text = kem::core::utf8ToWide(stringc(resolved.string().c_str()));
    // "/home/a/" becomes "/home/a", since isInsideTrustedFolder looks for the separator right
    // after the folder's text. The size test keeps "/" itself from becoming empty.
    while (text.size() > 1 && text.lastChar() == u'/')
        text = text.subString(0, static_cast<kem::s32>(text.size()) - 1);
    return text;
}
} // namespace

SiteExtraFiles::SiteExtraFiles(SiteOutputFiles& files) : Files(files) {}

void SiteExtraFiles::setImageSubDirectory(const stringw& folderName)
{
    ImagesFolderName = kem::core::makeSafeFileBaseName(folderName);
}

bool SiteExtraFiles::isTargetPathTaken(const stringw& fullPath) const
{
    for (const SFileToBePublished& file : FilesToBePublished)
        if (file.fullPath == fullPath)
            return true;
    // Pictures count even when they were declined or could not be saved, because their path has
    // been given out already.
    for (const STemporaryGeneratedImagePublished& image : GeneratedImages)
        if (image.fullPath == fullPath)
            return true;
    // A page written already keeps its name: a copied file called like it
    // would replace it.
    return Files.isLogged(fullPath);
}

stringw SiteExtraFiles::inImagesFolder(const stringw& baseName, const stringw& extension) const
{
    // "qfd_images", "photo" and "jpg" give "qfd_images/photo.jpg"; without a folder and an
    // extension the result is just "photo".
    stringw relativePath = ImagesFolderName;
    if (!relativePath.empty())
        relativePath.append(u'/');
    relativePath.append(baseName);
    if (!extension.empty())
    {
        relativePath.append(u'.');
        relativePath.append(extension);
    }
    return relativePath;
}

stringw SiteExtraFiles::addFileToBePublished(const stringw& sourcePath, kem::render::WebImage* owner, bool builtIn)
{
    // All three must match. One photo.jpg registered as a picture and again as a linked file has
    // two owners, so it gets two entries, such as photo.jpg and photo1.jpg.
    for (const SFileToBePublished& file : FilesToBePublished)
        if (file.sourcePath == sourcePath && file.owner == owner && file.builtIn == builtIn)
            return file.relativePath;

    stringw extension;
    stringw name = kem::core::makeSafeFileBaseName(kem::core::getFileBasename(sourcePath, false, &extension));
    // The extension is project text too: only letters, digits and '_' may
    // reach the site's file names.
    extension = kem::core::makeSafeFileBaseName(extension);
    // Nothing left of the name (".htaccess", "  .jpg") would make a hidden
    // file.
    if (name.empty())
        name = u"unnamed";

    SFileToBePublished file;
    // The bare name is tried first, then the numbers from 1: with photo.jpg and photo1.jpg taken,
    // n = 2 gives photo2.jpg.
    for (u32 n = 0;; ++n)
    {
        stringw numbered = name;
        if (n > 0)
            numbered.append(stringw(n));
        file.relativePath = inImagesFolder(numbered, extension);
        file.fullPath = Files.getTargetFolder() + file.relativePath;
        if (!isTargetPathTaken(file.fullPath))
            break;
    }
    file.sourcePath = sourcePath;
    file.owner = owner;
    file.builtIn = builtIn;
    // A missing source is not noticed here; it shows when copyOneFile tries to copy it.
    FilesToBePublished.push_back(file);
    return file.relativePath;
}

stringw SiteExtraFiles::addLinkedFileToBePublished(const stringw& sourcePath)
{
    // Registration comes first, because the marking only reaches entries already in the list.
    const stringw relativePath = addFileToBePublished(sourcePath, nullptr, false);
    if (!isInsideTrustedFolder(sourcePath))
        requireConfirmationBeforeCopying(sourcePath);
    return relativePath;
}

void SiteExtraFiles::setTrustedSourceFolders(const kem::core::array<stringw>& folders)
{
    TrustedSourceFolders.clear();
    for (const stringw& folder : folders)
    {
        // An unresolved folder must not enter the list as an empty text: that is a prefix of every
        // path, so every absolute path would pass as trusted.
        const stringw resolved = resolvedPath(folder);
        if (!resolved.empty())
            TrustedSourceFolders.push_back(resolved);
    }
}

bool SiteExtraFiles::isInsideTrustedFolder(const stringw& path) const
{
    // Resolving before comparing turns "/home/a/site/../private.txt" into "/home/a/private.txt",
    // which is outside "/home/a/site". A path that cannot be resolved counts as outside, so doubt
    // leads to the question.
    const stringw resolved = resolvedPath(path);
    if (resolved.empty())
        return false;
    for (const stringw& folder : TrustedSourceFolders)
    {
        // "/home/a/site" holds "/home/a/site/x" but not "/home/a/site2/x".
        if (folder == u"/")
            return true;
        // The size test keeps the index in range and means the folder itself is not inside itself.
        // The root needs its own case above because it keeps its final '/'.
        if (resolved.startsWith(folder.c_str()) && resolved.size() > folder.size() && resolved[folder.size()] == u'/')
            return true;
    }
    return false;
}

stringw SiteExtraFiles::publishImage(kem::render::WebImage* image)
{
    if (!image)
        return stringw();
    // The same image object shares one copy between pages, while two objects for one file get a
    // name each. The object must live until the copying ends, as copyOneFile may ask it to save
    // itself.
    return addFileToBePublished(image->fileName, image, false);
}

stringw SiteExtraFiles::addRuntimeScript(const stringw& scriptName)
{
    // An unknown script name still gets a path here; the failure is reported only at the end of
    // the run.
    return addFileToBePublished(scriptName, nullptr, true);
}

void SiteExtraFiles::requireConfirmationBeforeCopying(const stringw& sourcePath)
{
    // A picture registered with an owner from the same source stays unmarked, so only the linked
    // copy waits for the user's answer.
    for (SFileToBePublished& file : FilesToBePublished)
        if (file.sourcePath == sourcePath && !file.owner && !file.builtIn)
            file.askBeforeCopying = true;
}

bool SiteExtraFiles::findGeneratedImage(const stringw& key, stringw& relativePath) const
{
    for (const STemporaryGeneratedImagePublished& image : GeneratedImages)
        if (image.key == key)
        {
            relativePath = image.relativePath;
            return true;
        }
    return false;
}

// The key is stored but not looked up here: a second call with the same key makes a second file. A
// caller that wants one file per key asks findGeneratedImage first.
stringw SiteExtraFiles::publishGeneratedImage(kem::render::WebImage* image, const stringw& key,
                                              const stringw& extension)
{
    if (!image)
        return stringw();
    getImagesFolderPath();
    const stringw safeExtension = kem::core::makeSafeFileBaseName(extension);
    STemporaryGeneratedImagePublished generated;
    generated.key = key;
    // If a copied file holds qfd_1.png, the first picture becomes qfd_2.png; the second then
    // starts at 2, finds it taken and becomes qfd_3.png.
    for (u32 n = GeneratedImages.size() + 1;; ++n)
    {
        generated.relativePath = inImagesFolder(u"qfd_" + stringw(n), safeExtension);
        generated.fullPath = Files.getTargetFolder() + generated.relativePath;
        if (!isTargetPathTaken(generated.fullPath))
            break;
    }
    // Recorded before saving, so the key and the name stay reserved whatever the outcome. In a run
    // without file output the check below stops before mayWrite, so no question is asked.
    GeneratedImages.push_back(generated);
    // A picture in the user's folder is replaced only as any other file is:
    // after the overwrite question.
    if (!Files.isNoFileOutput() && Files.mayWrite(generated.fullPath))
    {
        if (saveImageBelowTarget(*image, generated.relativePath))
        {
            Files.logPublishedFile(generated.relativePath, generated.fullPath);
            ++Files.report().filesCopied;
        }
        else
            Files.noteFailure(generated.fullPath, stringw(), EPublishFailure::ImageNotSaved);
    }
    return generated.relativePath;
}

bool SiteExtraFiles::saveImageBelowTarget(kem::render::WebImage& image, const stringw& relativePath)
{
    // The image saves itself by path through the toolkit, which would follow
    // a link planted in the site; it saves into the program's private folder
    // instead, and the bytes are then copied below the target.
    const stringw folder = kem::core::getTempFolder();
    if (folder.empty())
        return false;
    stringw extension;
    kem::core::getFileBasename(relativePath, false, &extension);
    stringw scratch = folder + stringw(kem::platform::randomScratchName().c_str());
    if (!extension.empty())
        scratch += u"." + extension;
    // The copy is tried only after a successful save, and the result is kept so that the scratch
    // file is removed either way.
    const bool saved =
        image.saveToFile(scratch) && kem::core::copyFileBelow(scratch, Files.getTargetFolder(), relativePath);
    kem::platform::removeFile(scratch);
    return saved;
}

stringw SiteExtraFiles::getImagesFolderPath()
{
    const stringw& targetFolder = Files.getTargetFolder();
    if (!ImagesFolderMade && !Files.isNoFileOutput() && !targetFolder.empty() && !ImagesFolderName.empty())
    {
        // A failure shows in the files that cannot be written inside.
        kem::core::createDirectoriesBelow(targetFolder, ImagesFolderName);
        ImagesFolderMade = true;
    }
    return targetFolder + ImagesFolderName;
}

void SiteExtraFiles::copyFilesToBePublished()
{
    if (FilesToBePublished.empty() || Files.isNoFileOutput())
        return;
    // A run that drew no pictures may not have made the images folder yet.
    getImagesFolderPath();
    SPublishReport& report = Files.report();
    // After Cancel the run stops: nothing more is asked or copied.
    if (Files.wasCancelled())
    {
        // Every registered file counts as skipped, none as failed, and the question about outside
        // files is not shown.
        report.skipped += static_cast<kem::s32>(FilesToBePublished.size());
        report.cancelled = true;
        return;
    }

    // One question, before anything is copied, about every file from outside.
    kem::core::array<stringw> outside;
    for (const SFileToBePublished& file : FilesToBePublished)
        if (file.askBeforeCopying)
        {
            bool listed = false;
            for (const stringw& path : outside)
                listed = listed || path == file.sourcePath;
            if (!listed)
                outside.push_back(file.sourcePath);
        }
    // Without a callback the answer is no. A no does not end the run: of five files with two from
    // outside, those two are skipped and the other three go on.
    const bool outsideConfirmed =
        !outside.empty() && OutsideFilesCallback && OutsideFilesCallback->confirmOutsideFiles(outside);
    if (!outside.empty() && !outsideConfirmed)
        report.unconfirmedOutsideFiles = outside;

    for (u32 i = 0; i < FilesToBePublished.size(); ++i)
    {
        const SFileToBePublished& file = FilesToBePublished[i];
        // Cancel in the question for an earlier file stops the copying.
        if (Files.wasCancelled())
        {
            // Counts this file and all after it: with 10 files and i = 4, 6 are added.
            report.skipped += static_cast<kem::s32>(FilesToBePublished.size() - i);
            report.cancelled = true;
            return;
        }
        if (file.askBeforeCopying && !outsideConfirmed)
        {
            ++report.skipped;
            continue;
        }
        // A page of this run took the name after the file was registered.
        if (Files.isLogged(file.fullPath))
        {
            // Tested before mayWrite, so the user is not asked about replacing a page this same
            // run wrote.
            Files.noteFailure(file.fullPath, file.sourcePath, EPublishFailure::TargetTaken);
            continue;
        }
        if (!Files.mayWrite(file.fullPath))
            continue;
        // These values stand when copyOneFile sets nothing else; a missing resource, for one,
        // leaves systemError at 0.
        EPublishFailure reason = EPublishFailure::CannotCreate;
        int systemError = 0;
        if (copyOneFile(file, reason, systemError))
        {
            Files.logPublishedFile(file.relativePath, file.fullPath);
            ++report.filesCopied;
        }
        else
            Files.noteFailure(file.fullPath, file.builtIn ? stringw() : file.sourcePath, reason, systemError);
    }
}

bool SiteExtraFiles::copyOneFile(const SFileToBePublished& file, EPublishFailure& reason, int& systemError)
{
    const stringw& targetFolder = Files.getTargetFolder();
    if (file.builtIn)
    {
        const kem::core::SResource script = runtimeScript(file.sourcePath);
        if (!script)
        {
            reason = EPublishFailure::MissingResource;
            return false;
        }
        reason = EPublishFailure::CannotCreate;
        if (kem::core::writeFileBelow(script.data, script.size, targetFolder, file.relativePath))
            return true;
        systemError = errno;
        return false;
    }
    if (kem::core::copyFileBelow(file.sourcePath, targetFolder, file.relativePath))
        return true;
    // Taken before the picture is tried, since saving it makes further system calls that can
    // change errno. If the picture succeeds, the number goes unused.
    systemError = errno;
    // A picture that was loaded, or made, can still write itself.
    if (file.owner && saveImageBelowTarget(*file.owner, file.relativePath))
        return true;
    // Only the existence of the source decides: a missing file gives SourceUnreadable, one that is
    // there gives CannotCreate.
    reason = kem::core::fileExists(file.sourcePath) ? EPublishFailure::CannotCreate : EPublishFailure::SourceUnreadable;
    return false;
}
