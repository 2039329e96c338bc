#pragma once

#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "core/platform/kemFileStamp.h"
#include "model/output/IUploadSettingsStore.h"
#include "model/tree/ElementClass.h"
#include "model/tree/WebHierarchicalElement.h"

#include <cstdio>

namespace kem::io
{
class IReadFile;
class IWriteFile;
} // namespace kem::io

namespace ProjectFile
{
enum ELoadResult : kem::s32;
} // namespace ProjectFile

class Diagram;
class ILoadProgress;

// One file uploaded so far and the MD5 digest of its content at that upload.
struct SWebUploadedFileData
{
    // The file's path relative to the published site.
    kem::core::stringw fileName;
    // 32 lower-case hexadecimal digits.
    kem::core::stringw hash;
    // The upload location (server address and login, as the upload names it)
    // the digest belongs to; empty for digests kept without one.
    kem::core::stringw location;
};

// One login of the password-protected pages.
struct SUserAndPasswordData
{
    kem::core::stringw userName;
    // A bcrypt hash ("$2y$..."), never the password itself; empty when the
    // user has no usable password.
    kem::core::stringw password;
};

// The login page and the logins of the password-protected pages.
struct SPasswordProtectionData
{
    // The Id of the page holding the login element; -1 for none.
    kem::s32 pageId = -1;
    kem::core::array<SUserAndPasswordData> users;
};

// The root of a website project (type "docw"): its children are the folders,
// pages, page kinds and named link styles. It keeps the project-wide settings
// (publishing, images, upload), the digests of uploaded files, the logins of
// protected pages and the project's file name, makes new folders, pages and
// templates with unique names, and loads and saves the project file.
//
// Secrets at rest: the upload password goes into the file only when the user
// chose to save it, and then only in the per-user protected form
// (ProtectedText); page passwords are kept as bcrypt hashes only.
//
// The upload reads and writes its settings and digests through
// IUploadSettingsStore; its locations are the digests' locations here.
class WebDocument : public ElementClass<WebDocument, WebHierarchicalElement, ElementType::Document>,
                    public IUploadSettingsStore
{
public:
    // A document with the defaults, its Id unique in itself. It is always
    // the root of its tree: parent and undo are not used (the factory's
    // signature has them).
    explicit WebDocument(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);

    // --- settings; the setters record nothing unless they take undo ---

    kem::core::stringw getUploadAddress() const override { return UploadAddress; }
    void setUploadAddress(const kem::core::stringw& address) override { UploadAddress = address; }
    kem::core::stringw getUploadUserName() const override { return UploadUserName; }
    void setUploadUserName(const kem::core::stringw& name) override { UploadUserName = name; }
    // The password as entered, held in memory for the upload.
    kem::core::stringw getUploadPassword() const override { return UploadPassword; }
    void setUploadPassword(const kem::core::stringw& password) override { UploadPassword = password; }
    bool getSaveUploadPassword() const override { return SaveUploadPassword; }
    void setSaveUploadPassword(bool save) override { SaveUploadPassword = save; }
    bool getSkipBigFileUpload() const override { return SkipBigFileUpload; }
    void setSkipBigFileUpload(bool skip) override { SkipBigFileUpload = skip; }
    bool getSkipOldFileUpload() const override { return SkipOldFileUpload; }
    void setSkipOldFileUpload(bool skip) override { SkipOldFileUpload = skip; }
    const kem::core::stringw& getFileName() const { return FileName; }
    // Nothing for null.
    void setFileName(const char16_t* fileName);
    kem::s32 getActivePageId() const { return ActivePageId; }
    void setActivePageId(kem::s32 id) { ActivePageId = id; }
    bool getUseExternalCSS() const { return UseExternalCSS; }
    void setUseExternalCSS(bool use) { UseExternalCSS = use; }
    bool getHTMLEncodeUnicodeCharacters() const { return EncodeUnicodeCharacters; }
    void setHTMLEncodeUnicodeCharacters(bool encode) { EncodeUnicodeCharacters = encode; }
    // 2: HTML 5; anything else: HTML 4.01 Transitional. Never saved.
    kem::s32 getHTMLVersion() const { return HTMLVersion; }
    void setHTMLVersion(kem::s32 version) { HTMLVersion = version; }
    // The options' setters: each records its change in the open undo step
    // when undo is given and the value differs.
    void setUseExternalCSS(bool use, UndoManager* undo);
    void setHTMLEncodeUnicodeCharacters(bool encode, UndoManager* undo);
    void setHTMLVersion(kem::s32 version, UndoManager* undo);
    const kem::core::stringw& getImageSubDirectory() const { return ImageSubDirectory; }
    // Normalised (see normalizeImageSubDirectory); one attribute-change
    // record when undo is given and the text differs.
    void setImageSubDirectory(const kem::core::stringw& folder, UndoManager* undo);
    const kem::core::stringw& getLocalPublishTarget() const { return LocalPublishTarget; }
    void setLocalPublishTarget(const kem::core::stringw& target, UndoManager* undo);

    // Blanks, tabs and line breaks trimmed, every character but A-Z, a-z
    // and 0-9 replaced by '_', A-Z lowered: " My Images! " -> "my_images_".
    static void normalizeImageSubDirectory(kem::core::stringw& folder);

    // --- digests of uploaded files ---

    // The digest of the first entry whose file name equals relativePath
    // exactly (case-sensitive), for the location given (empty: the entries
    // kept without one); empty when none.
    kem::core::stringw getUploadedFileHash(const kem::core::stringw& relativePath) const;
    kem::core::stringw getUploadedFileHash(const kem::core::stringw& location,
                                           const kem::core::stringw& relativePath) const override;
    // Replaces that entry's digest, else appends an entry.
    void setUploadedFileHash(const kem::core::stringw& relativePath, const kem::core::stringw& hash);
    void setUploadedFileHash(const kem::core::stringw& location, const kem::core::stringw& relativePath,
                             const kem::core::stringw& hash) override;
    const kem::core::array<SWebUploadedFileData>& getUploadedFiles() const { return UploadedFiles; }

    // Read and changed in place by the password-protection element.
    SPasswordProtectionData& getPasswordProtectionData() { return PasswordProtection; }

    // While a run writes the site, nothing in it changes, and every link to a
    // page asks for the login page (a guarded page is published as PHP): the
    // page its Id names is looked up once, when this is made, and given to
    // Diagram::findLoginPage until it goes. The pages are written on several
    // threads meanwhile, which only read it.
    class ScopedLoginPageKnown
    {
    public:
        explicit ScopedLoginPageKnown(WebDocument& site);
        ~ScopedLoginPageKnown();
        ScopedLoginPageKnown(const ScopedLoginPageKnown&) = delete;
        ScopedLoginPageKnown& operator=(const ScopedLoginPageKnown&) = delete;

    private:
        WebDocument& Site;
    };
    // The login page looked up for the run writing the site, when the
    // protection names pageId: null when no such page was found. False
    // outside a run.
    bool findKnownLoginPage(kem::s32 pageId, Diagram*& found) const;

    // Appends up to maximum font families used by the text of the project,
    // the most used first. "Arial, Helvetica, sans-serif" (which unstyled
    // text uses) is always among the candidates.
    void getFontFamiliesUsed(kem::core::array<kem::core::stringw>& out, kem::s32 maximum);

    // --- new folders, pages and templates: named uniquely, added with undo
    // and owned by their parent; null when the class is not available ---

    // New names come from the UI texts, so a language file renames them;
    // the English defaults are given below.

    // Under folder, or under the document when folder is null. Named
    // Folder1, Folder2 ... (sUntitledFolder), unique among the folder's
    // siblings by the folder's own rule.
    WebHierarchicalElement* addFolder(UndoManager* undo, WebHierarchicalElement* folder);
    // A responsive page ("prps") or a plain page ("page"). The only page of a
    // project is index.html, others UntitledPage.html, UntitledPage2.html ...
    // (sUntitledPage). Page names never clash with another page's (any kind,
    // any folder, letter case ignored) nor with a folder beside them. The
    // page speaks the language of the page it is added beside (the one the
    // user is on; may be null), or else of the first page of the project that
    // has one.
    WebHierarchicalElement* addPage(UndoManager* undo, WebHierarchicalElement* folder, bool responsive,
                                    const WebHierarchicalElement* beside = nullptr);
    // A page template ("psty") under the document: PageTemplate1, ...
    // (sUntitledStylePage).
    WebHierarchicalElement* addPageTemplate(UndoManager* undo);

    // --- the project file ---

    // Reads a project, template or copy into this document. Embedded images are extracted into the per-user data
    // folder (templatedata/<file's base name>/) when a renderer is set.
    // Afterwards duplicate element Ids are renewed (references within a page
    // follow), clashing folder and page names are made unique, and the file
    // name is the stream's.
    // progress (null: none) is told how far the elements are read and may
    // stop the load: ELR_CANCELLED, the elements read so far are removed and
    // freed, the file name stays; the document's own settings may be the
    // file's, so the caller drops it, as after any load that failed.
    ProjectFile::ELoadResult load(kem::io::IReadFile* file, ILoadProgress* progress = nullptr);
    // ELR_NO_FILE for an empty path or a file that cannot be opened.
    ProjectFile::ELoadResult loadFromFile(const kem::core::stringw& path, ILoadProgress* progress = nullptr);
    // True when the last load met a file that was damaged (truncated,
    // inconsistent): what could be read was kept.
    bool wasLastLoadDamaged() const { return LastLoadDamaged; }
    // True when the file under the project's file name is there and is no
    // longer the one this project last opened or saved there: another program
    // replaced or changed it. False without a file name or such a file.
    bool fileChangedOnDisk() const;
    // For a project opened from a template: forgets the file name and where
    // the template's author published (local target, upload address, login,
    // digests), so the new project does not overwrite that site.
    void startFromTemplate();

    // Saves into file, or, when it is null, to the project's file name
    // (false when there is none). A file on disk is replaced whole only once
    // every byte is written and synced; on any failure it keeps its old
    // bytes. It keeps its owner, group and permissions: a file that this user
    // may write but a new file could not take over (another owner's, shared
    // through the group) is written in place, its old bytes copied beside it
    // ("<name>~") until the new ones are on disk. A save also fails when the user asked to keep the upload
    // password and it cannot be protected (no key can be had): the file
    // would silently lose it. flags: ProjectFile::ESaveFlags.
    bool save(kem::io::IWriteFile* file, kem::s32 flags);
    // save to path, replacing it the same way.
    bool saveAs(const kem::core::stringw& path, kem::s32 flags);
    // Kept for the documented interface, though nothing in the program calls it.
    bool saveElement(kem::io::IWriteFile* file, kem::s32 flags, WebHierarchicalElement* element, bool skipSelf);
    // A whole file: header, each element (with skipSelf only its children),
    // the embedded files (with ESF_EMBED_FILES), the end chunk. False when
    // the stream refused a write.
    static bool saveElements(kem::io::IWriteFile* file, kem::s32 flags, const WebElementList& elements, bool skipSelf);

    // --- element overrides ---

    // The file name.
    const kem::core::stringw& getName() const override;
    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    // The active page and the login page follow renewed Ids.
    void remapIds(const WebElementIdMap& idMap) override;

private:
    bool writeProjectFile(const kem::core::stringw& path, kem::s32 flags);
    // The whole project into file, flushed.
    bool writeProject(kem::io::IWriteFile* file, kem::s32 flags);
    // The same into a stream that stays the caller's; path names the file.
    bool writeProjectInto(std::FILE* stream, const kem::core::stringw& path, kem::s32 flags);
    // After a load: Ids that several elements carry, then names that would
    // publish to one file or folder. expectedElements: about how many the
    // tree holds (the check's table is made that large at once).
    void renewDuplicateIds(std::size_t expectedElements);
    // The children from index first on, removed without undo.
    void removeChildrenFrom(std::size_t first);
    void settleNames();
    void settleNamesUnder(WebHierarchicalElement& parent);
    bool isPageNameFree(const WebHierarchicalElement& page, const kem::core::stringw& candidate) const;
    void nameNewPage(WebHierarchicalElement& page, const char16_t* base, const char16_t* suffix, bool forceNumber);

    kem::core::stringw UploadAddress;
    kem::core::stringw UploadUserName;
    kem::core::stringw UploadPassword;
    bool SaveUploadPassword = false;
    // Set by writing the settings into a project file when the password to
    // keep could not be protected.
    bool UploadPasswordLost = false;
    bool SkipBigFileUpload = false;
    bool SkipOldFileUpload = true;
    kem::core::stringw FileName;
    kem::s32 ActivePageId = -1;
    bool UseExternalCSS = false;
    kem::core::stringw LocalPublishTarget;
    kem::core::stringw ImageSubDirectory;
    bool EncodeUnicodeCharacters = true;
    kem::s32 HTMLVersion = 2;
    kem::core::array<SWebUploadedFileData> UploadedFiles;
    SPasswordProtectionData PasswordProtection;
    bool LastLoadDamaged = false;
    // The file this project last opened or saved, as it was then.
    kem::core::stringw StampedPath;
    kem::platform::SFileStamp FileStamp;
    // Set by ScopedLoginPageKnown.
    bool LoginPageKnown = false;
    kem::s32 KnownLoginPageId = -1;
    Diagram* KnownLoginPage = nullptr;
};
