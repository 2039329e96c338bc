#pragma once

#include "core/IReferenceCounted.h"
#include "core/kemArray.h"
#include "core/kemMap.h"
#include "core/kemRecentEntries.h"
#include "core/kemString.h"
#include "core/kemTypes.h"
#include "model/SPublishReport.h"
#include "render/TextStyle.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace kem::io
{
class IWriteFile;
} // namespace kem::io

namespace kem::render
{
class WebImage;
class WebRenderer;
} // namespace kem::render

class Diagram;
class IAskUserForOverwriteFileCallback;
class IConfirmOutsideFilesCallback;
class SiblingPageNames;
class SiteIndexes;
class WebDocument;
class WebHierarchicalElement;

// A file copied (or, for a runtime script, written from the program's
// resources) into the site at the end of the run.
struct SFileToBePublished
{
    // Path of the file to copy; for a runtime script the script's file name.
    kem::core::stringw sourcePath;
    // Image that can write the file itself when copying fails; not counted, may be null.
    kem::render::WebImage* owner = nullptr;
    // Target folder followed by relativePath.
    kem::core::stringw fullPath;
    // Below the target folder, '/' separators.
    kem::core::stringw relativePath;
    // One of the runtime scripts carried in the program's resources.
    bool builtIn = false;
    // A file a link names from outside the folders the run trusts: the run
    // asks the user before copying it.
    bool askBeforeCopying = false;
};

// A picture generated during the run, written once per key.
struct STemporaryGeneratedImagePublished
{
    kem::core::stringw key;
    kem::core::stringw relativePath;
    kem::core::stringw fullPath;
};

// One file written or copied by the run; the uploader sends these.
struct SLoggedPublishedFile
{
    kem::core::stringw relativePath;
    kem::core::stringw fullPath;
};

// A shared CSS class already written into the current page's CSS file.
struct SWrittenMergeableCSSStyle
{
    // The declarations exactly as written.
    kem::core::stringw css;
    // "qfd" followed by a decimal number.
    kem::core::stringw className;
};

// The website generator and, while a page is written, the output context of
// every HTML and CSS writer of the model: pages and elements write all their
// text through it. One publisher serves one run. Starts with one reference.
//
// Text goes to the page output file, or to the CSS output file while an
// external stylesheet is in use and a style is open (beginStyle .. endStyle).
// A null destination swallows the text. A file that takes fewer bytes than it
// was given (or fails its flush when it is released) is remembered: see
// hadWriteError and getReport. While a page is written (beginPageWrite ..
// endPageWrite) the text reaches the files openOutputFile made for it in
// larger pieces: each has all of it, in order, when the page write ends or
// the file is replaced. A file the caller sets has its text at once.
//
// Every file of the site is written below the target folder, without
// following a symbolic link on the way (core/FilesBelowFolder.h); a path from
// the project that would leave the folder is refused and reported.
class WebSitePublisher : public kem::IReferenceCounted
{
public:
    // site and currentPage are not counted and may be null. targetFolder null
    // means the program's private preview folder ("quillfold_preview/" in the
    // temporary folder; none when noFileOutput is set). The folder gets '/'
    // separators and a final '/', and is created (one level) unless
    // noFileOutput is set. overwriteCallback is not owned and may be null:
    // existing files are then replaced without asking.
    WebSitePublisher(WebDocument* site, const char16_t* targetFolder, Diagram* currentPage, bool previewMode,
                     bool noFileOutput, IAskUserForOverwriteFileCallback* overwriteCallback);
    ~WebSitePublisher() override;

    // Generates the whole site and answers the full path of the current
    // page's file; empty when nothing was written. This base form writes
    // nothing.
    virtual kem::core::stringw publish();

    // Wide text is written as UTF-8. Unless raw is set, page text (not CSS,
    // not inside a raw-text element: see beginRawTextElement) goes through
    // the Unicode encoding when it is on: every code point above
    // 127 becomes "&#<decimal>;" and an unpaired surrogate "&#65533;" (a
    // reference to a surrogate is invalid HTML). With the encoding off, or
    // raw, an unpaired surrogate becomes the UTF-8 bytes of U+FFFD. Null and
    // empty texts write nothing.
    virtual void write(const char16_t* text, bool raw);
    virtual void write(const kem::core::stringw& text, bool raw);
    // Page text as escapeHtml makes it (entities, a line feed as "<br/>"),
    // then written as above; no escaped copy is made.
    virtual void writeHtmlText(const kem::core::stringw& text);
    // The author's own HTML (head code and the like): page text as write
    // gives it, except the contents of its script and style elements (and
    // the other raw-text elements), where browsers decode no character
    // reference: those are always written as UTF-8.
    void writeHtmlCode(const kem::core::stringw& code);
    // While the page's own style element is written (between the two calls,
    // which do not nest), page text is written as UTF-8 as in the CSS file:
    // "&#233;" would mean those six characters there. resetPageState ends it.
    void beginRawTextElement() { InRawTextElement = true; }
    void endRawTextElement() { InRawTextElement = false; }
    // Narrow text is written byte for byte.
    virtual void write(const kem::core::stringc& text);
    virtual void write(const char* text);

    // Opens an element's style. With an external stylesheet the following
    // writes go to the CSS file, and with emit set "#<id> { " is written
    // there: id is idText when given and not empty, else element's
    // getHTMLId (element may be null); with no id nothing is written. Without an
    // external stylesheet, emit writes ` style="` into the page. Answers
    // whether an external stylesheet is in use.
    //
    // Without emit the caller writes its own opener (the page writes
    // "body { " or ` style="`) or none at all (rules routed into the CSS
    // file), and says which by the emit flag of endStyle.
    virtual bool beginStyle(bool emit, const WebHierarchicalElement* element, const char16_t* idText);
    // Closes the style: with emit set, writes " }\n" (external) or '"'
    // (inline), unless beginStyle had no id to open a rule with; then
    // writing returns to the page file.
    virtual void endStyle(bool emit);

    // Declarations several elements may share. Inline: an optional
    // class="extraClass" and style="css" in the page. External: identical
    // declarations share one class "qfdN" of the current CSS file, whose rule
    // is written there once, and the page gets class="qfdN[ extraClass]".
    // Empty declarations write nothing at all; extraClass may be null.
    virtual void writeStyle(const kem::core::stringw& css, const char16_t* extraClass);
    // The same with UTF-8 declarations; null writes nothing.
    virtual void writeStyle(const char* cssUtf8, const char16_t* extraClass);
    // writeStyle of style.toCss(true, false, true), as a text run's style
    // attribute gives it, with " white-space: nowrap;" added when noWrap is
    // set.
    void writeTextRunStyle(const kem::render::TextStyle& style, bool noWrap);

    // Two spaces per level into the page file: indent writes the current
    // level (nothing at 0 or below) and raises it; unindent writes the level
    // before lowering when write is set and the level is above 0, then lowers
    // it, also below 0.
    void indent();
    void unindent(bool write);
    kem::s32 getIndentLevel() const { return IndentLevel; }

    // Run settings.
    void setUseExternalCss(bool use) { UseExternalCss = use; }
    void setEncodeUnicodeCharacters(bool encode) { EncodeUnicode = encode; }
    void setHTMLVersion(kem::s32 version) { HTMLVersion = version; }
    // Made file-name safe (makeSafeFileBaseName) like the document setting;
    // empty puts copied files into the target folder itself.
    void setImageSubDirectory(const kem::core::stringw& folderName);
    void setPhpPagesEnabled(bool enabled) { PhpPagesEnabled = enabled; }
    void setIndentAlways(bool always) { IndentAlways = always; }

    bool usesExternalCss() const { return UseExternalCss; }
    // 2 for HTML5, any other value for HTML 4.01 Transitional.
    kem::s32 getHTMLVersion() const { return HTMLVersion; }
    bool isPreviewMode() const { return PreviewMode; }
    // No files are written at all (the HTML code dialog's single page).
    bool isNoFileOutput() const { return NoFileOutput; }
    bool isIndentAlways() const { return IndentAlways; }
    // Always false: no setting turns plug-in content off yet.
    bool isPluginContentDisabled() const { return PluginContentDisabled; }
    // The renderer of the run; null outside publish. Not counted.
    kem::render::WebRenderer* getRenderer() const { return Renderer; }
    // Folder that receives the site, ending with '/' (empty when the
    // temporary folder could not be had).
    const kem::core::stringw& getTargetFolder() const { return TargetFolder; }
    const kem::core::stringw& getImageSubDirectory() const { return ImagesFolderName; }

    // PHP pages are enabled and the page file's name (not its folders),
    // lower-cased, contains ".php".
    bool isWritingPhpPage() const;

    // The output files hold their own reference; the previous file is flushed
    // and dropped. Null is valid and ends the output to that file. Setting the
    // CSS file also forgets the shared classes, which live per CSS file.
    kem::io::IWriteFile* getPageOutputFile() const { return PageOutputFile; }
    void setPageOutputFile(kem::io::IWriteFile* file);
    kem::io::IWriteFile* getCssOutputFile() const { return CssOutputFile; }
    void setCssOutputFile(kem::io::IWriteFile* file);

    // Called before each page: no style is open, no shared classes, level 0.
    void resetPageState();

    // Whether the children of parent may stand on lines of their own: white
    // space between in-flow children sized in percent would change their
    // layout. Remembered for each parent while a page is written (between
    // beginPageWrite and endPageWrite, which may nest), as the page does not
    // change meanwhile; otherwise asked anew.
    bool mayIndentChildrenOf(const WebHierarchicalElement& parent);
    void beginPageWrite();
    void endPageWrite();

    // Which page template is being written on behalf of which page; (null,
    // null) ends it. Neither is counted.
    void setTemplateSubstitution(Diagram* templatePage, Diagram* page);
    Diagram* getTemplateBeingWritten() const { return TemplateBeingWritten; }
    Diagram* getPageBeingWritten() const { return PageBeingWritten; }
    // The page being written when page is the template being written for it,
    // else page itself.
    Diagram* resolveTemplatePage(Diagram* page) const;

    // A new file at target folder + relativePath, one reference for the
    // caller, logged for the upload. Null when no files are written, the user
    // cancelled the run or declined to overwrite an existing file (counted as
    // skipped), the path would leave the target folder (absolute, empty or
    // dot-only parts such as "..", a link on the way) or the file cannot be
    // created (both reported as failures; when createOutputFile has files
    // filled later, one that then does not take all its bytes is reported and
    // taken out of the log then).
    kem::io::IWriteFile* openOutputFile(const kem::core::stringw& relativePath);

    // --- files the site needs besides its pages ---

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
    // addFileToBePublished for the image's file with the image as owner;
    // empty for null.
    virtual kem::core::stringw publishImage(kem::render::WebImage* image);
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
    // (declined, cancelled, failed: see getReport).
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

    // What the run did so far: pages and files written, skipped and failed.
    const SPublishReport& getReport() const { return Report; }

    // Every file written or copied in the run, without repeats; a file whose
    // writing failed is taken out again. An index outside gives empty text.
    kem::s32 getPublishedFileCount() const;
    kem::core::stringw getPublishedFileRelativePath(kem::s32 index) const;
    kem::core::stringw getPublishedFileFullPath(kem::s32 index) const;

    // The page, folder or named anchor with this Id under root (what links of
    // the site name by Id), or null. The first call indexes them, so a site
    // of many linked pages is not searched once per link: the elements a run
    // makes or removes (menu entries and the like) are never link targets.
    WebHierarchicalElement* findLinkTarget(WebHierarchicalElement& root, kem::s32 id);
    // Diagram::cssClashNamesIn(folder), gathered on the first call for the
    // folder: the pages of a site are not renamed while it is written, and
    // each page of a folder of many would otherwise ask all the others.
    const SiblingPageNames& getCssClashNames(const WebHierarchicalElement& folder);
    // Drops what findLinkTarget and getCssClashNames gathered: a publisher
    // used for another run sees the site as it is then, and a folder made at
    // the address of a removed one is not taken for it.
    void forgetSiteIndexes();

    // Logins the login page could not offer because they have no usable
    // password; the run warns about them.
    void addLoginLeftOut(const kem::core::stringw& userName) { LoginsLeftOut.push_back(userName); }
    const kem::core::array<kem::core::stringw>& getLoginsLeftOut() const { return LoginsLeftOut; }

    // Whether a file could not be created, took fewer bytes than it was
    // given, or failed its flush; the run reports the first one.
    bool hadWriteError() const { return WriteError; }
    const kem::core::stringw& getFirstFailedFile() const { return FirstFailedFile; }

protected:
    // Makes the file openOutputFile hands out: base, opened on disk now (null
    // when it cannot be).
    virtual kem::io::IWriteFile* createOutputFile(const kem::core::stringw& relativePath);
    // Adds the pair unless a file with this full path is logged already.
    void logPublishedFile(const kem::core::stringw& relativePath, const kem::core::stringw& fullPath);
    bool isLogged(const kem::core::stringw& fullPath) const;
    // Marks every copy of sourcePath registered without owner and not built
    // in to be confirmed before it is copied.
    void requireConfirmationBeforeCopying(const kem::core::stringw& sourcePath);
    // For the run: the project being published (may be null), the renderer
    // it lays pages out with, and a page written whole.
    WebDocument* getSite() const { return Site; }
    Diagram* getCurrentPage() const { return CurrentPage; }
    void setRenderer(kem::render::WebRenderer* renderer) { Renderer = renderer; }
    void notePageWritten() { ++Report.pagesWritten; }
    void noteRefusedLoginPage(const kem::core::stringw& displayPath) { Report.refusedLoginPage = displayPath; }
    // The overwrite question for a file about to be written (true: go on);
    // a refusal or an earlier Cancel counts the file as skipped.
    bool mayWrite(const kem::core::stringw& fullPath);
    // The user chose Cancel in an overwrite question of this run.
    bool wasCancelled() const;
    void noteFailure(const kem::core::stringw& fullPath, const kem::core::stringw& sourcePath, EPublishFailure reason);
    // The folders and the pages below root (not root itself), each before
    // what it holds, as collectAllOfType finds them. The same walk indexes
    // root's link targets for findLinkTarget: a run over a site of many
    // thousand elements goes through it once instead of once for each.
    void indexSite(WebHierarchicalElement& root, kem::core::array<WebHierarchicalElement*>& folders,
                   kem::core::array<WebHierarchicalElement*>& pages);

private:
    bool isWritingCssRule() const;

    struct STextRunCss
    {
        kem::render::TextStyle style;
        kem::core::stringw css;
        // The shared class css got in the current CSS file, when
        // sharedClassGeneration is SharedStylesGeneration.
        kem::u32 sharedClass = 0;
        kem::u64 sharedClassGeneration = 0;
    };
    // The CSS of a text run's style; the last few are kept, as most runs of
    // a site share a style.
    STextRunCss& textRunEntry(const kem::render::TextStyle& style);
    // Counts forgetSharedStyles: shared classes remembered beside the
    // current CSS file's are of an earlier one.
    kem::u64 SharedStylesGeneration = 1;
    kem::core::RecentEntries<STextRunCss, 8> TextRunCss;
    // Declarations given as UTF-8 and the shared class they got on this page.
    struct SNarrowSharedClass
    {
        std::string css;
        kem::u32 index = 0;
    };
    kem::core::RecentEntries<SNarrowSharedClass, 8> NarrowSharedClasses;
    // The index of the shared class for css in WrittenMergeableStyles; a new
    // class writes its rule into the CSS file.
    kem::u32 sharedClassFor(const kem::core::stringw& css);
    // ` class="qfdN[ extraClass]"` into the page.
    void writeClassAttribute(kem::u32 index, const char16_t* extraClass);
    void appendClassName(std::string& out, kem::u32 index) const;
    kem::io::IWriteFile* currentDestination() const;
    void writeBytes(kem::io::IWriteFile* file, const char* bytes, kem::u32 size);
    void writeToFile(kem::io::IWriteFile* file, const char* bytes, kem::u32 size);
    // Writes the bytes held for HeldFile and forgets the file.
    void passHeldBytes();
    // Appends the bytes write(text, raw) would write to ConvertedText.
    void appendConverted(const char16_t* text, kem::u32 size, bool raw);
    void writeUnits(const char16_t* text, kem::u32 size, bool raw);
    void writeIndentation(kem::s32 level);
    void replaceOutputFile(kem::io::IWriteFile*& slot, kem::io::IWriteFile* file);
    void forgetSharedStyles();
    void noteWriteFailure(const kem::io::IWriteFile* file);
    // Whether fullPath was given out to a file or picture, or written, in
    // this run already.
    bool isTargetPathTaken(const kem::core::stringw& fullPath) const;
    // The images folder, '/', then baseName and "." + extension when there
    // is one.
    kem::core::stringw inImagesFolder(const kem::core::stringw& baseName, const kem::core::stringw& extension) const;
    // Writes one registered file; false with the reason when it is not there
    // afterwards.
    bool copyOneFile(const SFileToBePublished& file, EPublishFailure& reason);
    // The picture saved in its own format to target folder + relativePath.
    bool saveImageBelowTarget(kem::render::WebImage& image, const kem::core::stringw& relativePath);

    kem::core::stringw TargetFolder;
    kem::core::stringw ImagesFolderName;
    WebDocument* Site = nullptr;
    Diagram* CurrentPage = nullptr;
    bool UseExternalCss = false;
    bool WritingCss = false;
    // beginStyle was asked for a rule but had no id to name it: endStyle
    // then has nothing to close.
    bool StyleCloserWithheld = false;
    bool EncodeUnicode = false;
    bool InRawTextElement = false;
    bool IndentAlways = false;
    bool ImagesFolderMade = false;
    bool PreviewMode = false;
    bool NoFileOutput = false;
    bool PhpPagesEnabled = false;
    bool PluginContentDisabled = false;
    IAskUserForOverwriteFileCallback* OverwriteCallback = nullptr;
    IConfirmOutsideFilesCallback* OutsideFilesCallback = nullptr;
    kem::s32 HTMLVersion = 2;
    kem::io::IWriteFile* PageOutputFile = nullptr;
    kem::io::IWriteFile* CssOutputFile = nullptr;
    Diagram* TemplateBeingWritten = nullptr;
    Diagram* PageBeingWritten = nullptr;
    kem::s32 IndentLevel = 0;
    // The bytes of the wide text being written, kept from one write to the
    // next: pages are written in thousands of small pieces.
    std::string ConvertedText;
    kem::render::WebRenderer* Renderer = nullptr;
    kem::core::array<SFileToBePublished> FilesToBePublished;
    // Absolute, resolved, without a final '/'.
    kem::core::array<kem::core::stringw> TrustedSourceFolders;
    kem::core::array<STemporaryGeneratedImagePublished> GeneratedImages;
    kem::core::array<SLoggedPublishedFile> PublishedFileLog;
    // The full paths in PublishedFileLog: a run of thousands of files asks
    // for each one whether it is there.
    std::unordered_set<std::u16string> LoggedFullPaths;
    kem::core::array<SWrittenMergeableCSSStyle> WrittenMergeableStyles;
    // Declarations -> position in WrittenMergeableStyles, so that a page with
    // thousands of shared classes is not searched linearly for each one.
    kem::core::map<kem::core::stringw, kem::u32> WrittenMergeableStyleIndex;
    bool WriteError = false;
    kem::core::stringw FirstFailedFile;
    SPublishReport Report;
    kem::s32 PageWriteDepth = 0;
    // While a page is written: bytes not yet handed to HeldFile, which is one
    // of OpenedForPage (not counted here).
    kem::io::IWriteFile* HeldFile = nullptr;
    std::string HeldBytes;
    // The files openOutputFile made while a page is written, each with a
    // reference of ours until the page write ends. Only their bytes are
    // held: a file a caller sets (a menu swaps a memory file in and reads it
    // before it swaps the page file back) gets its bytes at once.
    std::vector<kem::io::IWriteFile*> OpenedForPage;
    bool isOpenedForPage(const kem::io::IWriteFile* file) const;
    void releaseFilesOpenedForPage();
    kem::core::array<kem::core::stringw> LoginsLeftOut;
    std::unique_ptr<SiteIndexes> Indexes;
};
