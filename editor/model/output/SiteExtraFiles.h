#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"
#include "model/output/SFileToBePublished.h"

namespace kem::render
{
class WebImage;
} // namespace kem::render

class IConfirmOutsideFilesCallback;
class SiteOutputFiles;
enum class EPublishFailure;

// A picture generated during the run, written once per key.
struct STemporaryGeneratedImagePublished
{
    kem::core::stringw key;
    kem::core::stringw relativePath;
    kem::core::stringw fullPath;
};

// The files the site needs besides its pages: files the elements name
// (pictures, linked files, the runtime scripts), copied into the images
// folder when the run ends, and pictures the elements draw, saved at once.
// Each gets a name of its own in the run; what was written, skipped or
// failed goes into the run's output files (log and report).
class SiteExtraFiles
{
public:
    // files is not owned and outlives this; its target folder receives the
    // files.
    explicit SiteExtraFiles(SiteOutputFiles& files);
    SiteExtraFiles(const SiteExtraFiles&) = delete;
    SiteExtraFiles& operator=(const SiteExtraFiles&) = delete;

    // Made file-name safe (makeSafeFileBaseName) like the document setting;
    // empty puts copied files into the target folder itself.
    void setImageSubDirectory(const kem::core::stringw& folderName);
    const kem::core::stringw& getImageSubDirectory() const { return ImagesFolderName; }

    // Registers sourcePath to be copied into the site when the run ends and
    // answers its path below the target folder. The same source, owner and
    // flag answer the same path again. Otherwise: the images folder, then
    // the file's name and extension made safe (makeSafeFileBaseName;
    // "unnamed" for a name with nothing left), numbered name, name1, name2 ...
    // past every path the run has given out or written:
    // "C:\Photos\My Holiday.JPG" -> "qfd_images/my_holiday.jpg". owner (not
    // counted, may be null) can write the file itself when copying fails;
    // builtIn marks one of the runtime scripts.
    kem::core::stringw addFileToBePublished(const kem::core::stringw& sourcePath, kem::render::WebImage* owner,
                                            bool builtIn);
    // addFileToBePublished for a file a hyperlink names. A file outside the
    // trusted folders is marked askBeforeCopying: a project from elsewhere
    // must not publish the user's private files unasked.
    kem::core::stringw addLinkedFileToBePublished(const kem::core::stringw& sourcePath);
    // The project's folder and the folders the user chose; links to files
    // inside them (after "..", "." and symbolic links are resolved) are
    // copied without asking. Empty at first.
    void setTrustedSourceFolders(const kem::core::array<kem::core::stringw>& folders);
    bool isInsideTrustedFolder(const kem::core::stringw& path) const;
    // The settings above (the images folder, the trusted folders as
    // resolved), for the files of another run of the same site.
    void copySettingsFrom(const SiteExtraFiles& other)
    {
        ImagesFolderName = other.ImagesFolderName;
        TrustedSourceFolders = other.TrustedSourceFolders;
    }
    // Marks every copy of sourcePath registered without owner and not built
    // in to be confirmed before it is copied.
    void requireConfirmationBeforeCopying(const kem::core::stringw& sourcePath);
    // addFileToBePublished for the image's file with the image as owner;
    // empty for null.
    kem::core::stringw publishImage(kem::render::WebImage* image);
    // One of the runtime scripts the program carries ("qfd_menu.js",
    // "qfd_gallery.js", "qfd_slideshow.js"), written from its resources.
    kem::core::stringw addRuntimeScript(const kem::core::stringw& scriptName);
    kem::s32 getFileToBePublishedCount() const { return static_cast<kem::s32>(FilesToBePublished.size()); }
    const kem::core::array<SFileToBePublished>& getFilesToBePublished() const { return FilesToBePublished; }

    // True, with the path below the target folder, when a picture was
    // published under key in this run.
    bool findGeneratedImage(const kem::core::stringw& key, kem::core::stringw& relativePath) const;
    // Gives a picture the elements drew a new name in the images folder,
    // "qfd_<n>.<extension>" with the first free n from the number of pictures
    // so far + 1, saves it there at once (unless no files are written; an
    // existing file goes through the overwrite question), records it under
    // key and logs it. Answers its path below the target folder, empty for a
    // null image; the path is answered even when the file was not written
    // (declined, cancelled, failed: see the report).
    kem::core::stringw publishGeneratedImage(kem::render::WebImage* image, const kem::core::stringw& key,
                                             const kem::core::stringw& extension);

    // The images folder with the target folder before it (the target folder
    // alone without one); the first call of a run makes it unless no files
    // are written.
    kem::core::stringw getImagesFolderPath();

    // Copies, or writes from the program's resources, every registered file,
    // in registration order, after the last page. Files marked to be asked
    // about are put to the outside-files callback first, all at once (left
    // out without one). An existing file goes through the overwrite question;
    // Cancel there stops the copying. Only files written whole are logged;
    // the rest are counted in the report.
    void copyFilesToBePublished();

    // Asked before files from outside the project's folders are copied; not
    // owned, may be null (such files are then left out).
    void setOutsideFilesCallback(IConfirmOutsideFilesCallback* callback) { OutsideFilesCallback = callback; }

private:
    // Whether fullPath was given out to a file or picture, or written, in
    // this run already.
    bool isTargetPathTaken(const kem::core::stringw& fullPath) const;
    // The images folder, '/', then baseName and "." + extension when there
    // is one.
    kem::core::stringw inImagesFolder(const kem::core::stringw& baseName, const kem::core::stringw& extension) const;
    // Writes one registered file; false with the reason (and the system's
    // error number, where it gave one) when it is not there afterwards.
    bool copyOneFile(const SFileToBePublished& file, EPublishFailure& reason, int& systemError);
    // The picture saved in its own format to target folder + relativePath.
    bool saveImageBelowTarget(kem::render::WebImage& image, const kem::core::stringw& relativePath);

    SiteOutputFiles& Files;
    kem::core::stringw ImagesFolderName = u"qfd_images";
    bool ImagesFolderMade = false;
    IConfirmOutsideFilesCallback* OutsideFilesCallback = nullptr;
    kem::core::array<SFileToBePublished> FilesToBePublished;
    // Absolute, resolved, without a final '/'.
    kem::core::array<kem::core::stringw> TrustedSourceFolders;
    kem::core::array<STemporaryGeneratedImagePublished> GeneratedImages;
};
