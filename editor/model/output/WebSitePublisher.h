#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"
#include "model/output/SDraftedFileName.h"
#include "model/output/SFileToBePublished.h"
#include "model/output/SPublishReport.h"

#include <memory>
#include <utility>
#include <vector>

namespace kem::io
{
class IWriteFile;
} // namespace kem::io

namespace kem::render
{
class TextStyle;
class WebImage;
class WebRenderer;
} // namespace kem::render

class Diagram;
class IAskUserForOverwriteFileCallback;
class IConfirmOutsideFilesCallback;
class IKnownPasswordsQuestion;
class SiblingPageNames;
class SiteExtraFiles;
class SiteIndexes;
class SiteOutputFiles;
class SiteTextOutput;
class WebDocument;
class WebHierarchicalElement;

// The website generator and, while a page is written, the output context of
// every HTML and CSS writer of the model: pages and elements write all their
// text through it. One publisher serves one run. Starts with one reference.
//
// It holds the run (the site, its settings, the page and template being
// written, the renderer) and four parts, each with a job of its own, whose
// operations it offers under the names the writers use: the text output of
// the page being written (text(): encoding, styles, shared classes,
// indentation), the files the run writes (files(): held bytes, failures, the
// log), the files the site needs besides its pages (extraFiles(): copies,
// generated pictures, trusted folders) and what it gathers about the site's
// tree (indexes(): link targets, CSS clash names). A writer that uses one
// part may take it from here and read as what it uses.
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

    // The parts; they live as long as the publisher.
    SiteTextOutput& text() { return *Text; }
    const SiteTextOutput& text() const { return *Text; }
    SiteOutputFiles& files() { return *Files; }
    const SiteOutputFiles& files() const { return *Files; }
    SiteExtraFiles& extraFiles()
    {
        refuseWhileDrafting();
        return *ExtraFiles;
    }
    const SiteExtraFiles& extraFiles() const { return *ExtraFiles; }
    SiteIndexes& indexes() { return *Indexes; }
    const SiteIndexes& indexes() const { return *Indexes; }

    // --- the text output (SiteTextOutput has the contracts) ---

    virtual void write(const char16_t* text, bool raw);
    virtual void write(const kem::core::stringw& text, bool raw);
    virtual void writeHtmlText(const kem::core::stringw& text);
    void writeHtmlCode(const kem::core::stringw& code);
    // Attributes the user typed for an open tag, written after one of ours
    // with the blank between them the user may have left out; as typed but
    // for '<', written "&lt;" (the same in a value, where nothing else may
    // hold it), so that no PHP starts in them. Nothing for an empty text.
    void writeUserAttributes(const kem::core::stringw& attributes);
    void beginRawTextElement();
    void endRawTextElement();
    // Whether the text written now goes into the page's style element.
    bool isInRawTextElement() const;
    virtual void write(const kem::core::stringc& text);
    virtual void write(const char* text);

    virtual bool beginStyle(bool emit, const WebHierarchicalElement* element, const char16_t* idText);
    virtual void endStyle(bool emit);
    virtual void writeStyle(const kem::core::stringw& css, const char16_t* extraClass);
    virtual void writeStyle(const char* cssUtf8, const char16_t* extraClass);
    void writeTextRunStyle(const kem::render::TextStyle& style, bool noWrap, bool linkColoured = false);

    void indent();
    void unindent(bool write);
    kem::s32 getIndentLevel() const;

    kem::io::IWriteFile* getPageOutputFile() const;
    void setPageOutputFile(kem::io::IWriteFile* file);
    kem::io::IWriteFile* getCssOutputFile() const;
    void setCssOutputFile(kem::io::IWriteFile* file);
    void resetPageState();

    // Run settings.
    void setUseExternalCss(bool use);
    void setEncodeUnicodeCharacters(bool encode);
    void setHTMLVersion(kem::s32 version) { HTMLVersion = version; }
    void setImageSubDirectory(const kem::core::stringw& folderName);
    void setPhpPagesEnabled(bool enabled) { PhpPagesEnabled = enabled; }
    void setIndentAlways(bool always) { IndentAlways = always; }

    bool usesExternalCss() const;
    // 2 for HTML5, any other value for HTML 4.01 Transitional.
    kem::s32 getHTMLVersion() const { return HTMLVersion; }
    bool isPreviewMode() const { return PreviewMode; }
    // No files are written at all (the HTML code dialog's single page).
    bool isNoFileOutput() const;
    bool isIndentAlways() const { return IndentAlways; }
    // Always false: no setting turns plug-in content off yet.
    bool isPluginContentDisabled() const { return PluginContentDisabled; }
    // The renderer of the run; null outside publish. Not counted.
    kem::render::WebRenderer* getRenderer() const
    {
        refuseWhileDrafting();
        return Renderer;
    }
    // Folder that receives the site, ending with '/' (empty when the
    // temporary folder could not be had).
    const kem::core::stringw& getTargetFolder() const;
    const kem::core::stringw& getImageSubDirectory() const;

    // PHP pages are enabled and the page file's name (not its folders),
    // lower-cased, contains ".php".
    // Kept for the documented interface, though nothing in the program calls it.
    bool isWritingPhpPage() const;

    // A page is being written: the output files hold its bytes and the
    // indexes remember what the page's elements ask (see the parts).
    void beginPageWrite();
    void endPageWrite();
    bool mayIndentChildrenOf(const WebHierarchicalElement& parent);

    // Which page template is being written on behalf of which page; (null,
    // null) ends it. Neither is counted.
    void setTemplateSubstitution(Diagram* templatePage, Diagram* page);
    Diagram* getTemplateBeingWritten() const { return TemplateBeingWritten; }
    Diagram* getPageBeingWritten() const { return PageBeingWritten; }
    // The page being written when page is the template being written for it,
    // else page itself.
    Diagram* resolveTemplatePage(Diagram* page) const;

    // A new file at target folder + relativePath, one reference for the
    // caller, logged for the upload; made by createOutputFile. Null when
    // SiteOutputFiles::mayOpen refuses it or it cannot be made (reported).
    kem::io::IWriteFile* openOutputFile(const kem::core::stringw& relativePath);

    // --- files the site needs besides its pages (SiteExtraFiles) ---

    kem::core::stringw addFileToBePublished(const kem::core::stringw& sourcePath, kem::render::WebImage* owner,
                                            bool builtIn);
    kem::core::stringw addLinkedFileToBePublished(const kem::core::stringw& sourcePath);
    void setTrustedSourceFolders(const kem::core::array<kem::core::stringw>& folders);
    bool isInsideTrustedFolder(const kem::core::stringw& path) const;
    virtual kem::core::stringw publishImage(kem::render::WebImage* image);
    kem::core::stringw addRuntimeScript(const kem::core::stringw& scriptName);
    kem::s32 getFileToBePublishedCount() const;
    const kem::core::array<SFileToBePublished>& getFilesToBePublished() const;
    bool findGeneratedImage(const kem::core::stringw& key, kem::core::stringw& relativePath) const;
    kem::core::stringw publishGeneratedImage(kem::render::WebImage* image, const kem::core::stringw& key,
                                             const kem::core::stringw& extension);
    kem::core::stringw getImagesFolderPath();
    void copyFilesToBePublished();
    void setOutsideFilesCallback(IConfirmOutsideFilesCallback* callback);
    // Asked before a run that writes files, when logins still have a
    // template's password; not owned, may be null (nothing is asked).
    void setKnownPasswordsQuestion(IKnownPasswordsQuestion* question) { KnownPasswordsQuestion = question; }

    // --- the files written (SiteOutputFiles) ---

    const SPublishReport& getReport() const;
    kem::s32 getPublishedFileCount() const;
    kem::core::stringw getPublishedFileRelativePath(kem::s32 index) const;
    kem::core::stringw getPublishedFileFullPath(kem::s32 index) const;
    bool hadWriteError() const;
    const kem::core::stringw& getFirstFailedFile() const;

    // --- the site's indexes (SiteIndexes) ---

    WebHierarchicalElement* findLinkTarget(WebHierarchicalElement& root, kem::s32 id);
    const SiblingPageNames& getCssClashNames(const WebHierarchicalElement& folder);
    void forgetSiteIndexes();

    // Logins the login page could not offer because they have no usable
    // password; the run's report names each once, so the user is warned.
    void addLoginLeftOut(const kem::core::stringw& userName);
    const kem::core::array<kem::core::stringw>& getLoginsLeftOut() const { return LoginsLeftOut; }

    // A draft publisher writes one page at a time into memory, on a thread
    // of its own, for the run to hand the bytes over in page order. The
    // names of the files the page needs depend on the pages before: it gives
    // them as a run that had written nothing else would, and notes them for
    // the run to ask again (getDraftedNames). What else depends on the pages
    // before (generated pictures, the report) or on the renderer it cannot
    // answer: a writer asking for any of it spoils the draft, and the run
    // writes that page itself instead.
    bool isDrafting() const { return Drafting; }
    bool isDraftSpoiled() const { return DraftSpoiled; }
    const std::vector<SDraftedFileName>& getDraftedNames() const { return DraftedNames; }

protected:
    // Makes this publisher a draft publisher with run's settings (not its
    // overwrite question: the run asks that when it hands a draft over).
    void draftFor(const WebSitePublisher& run);
    // A new page is drafted: nothing spoiled or noted yet, and the files and
    // their names start afresh, with the same settings.
    void beginDraftedPage();
    // The files opened for a page before it is written: openOutputFile hands
    // each out again, once, for its path, without asking or logging anew.
    // Each entry carries the reference openOutputFile would give; a null
    // one stands for a file that could not be opened (asked, reported).
    void setFilesToReopen(std::vector<std::pair<kem::core::stringw, kem::io::IWriteFile*>> files)
    {
        FilesToReopen = std::move(files);
    }
    // Those not handed out again.
    std::vector<std::pair<kem::core::stringw, kem::io::IWriteFile*>> takeFilesNotReopened()
    {
        return std::exchange(FilesToReopen, {});
    }
    // In a draft publisher, spoils the draft and answers true.
    bool refuseWhileDrafting() const
    {
        if (Drafting)
            DraftSpoiled = true;
        return Drafting;
    }
    // Makes the file openOutputFile hands out: base, opened on disk now (null
    // when it cannot be).
    virtual kem::io::IWriteFile* createOutputFile(const kem::core::stringw& relativePath);
    // Whether the file openOutputFile is opening was made new by this run
    // ahead of its turn (see SiteOutputFiles::mayOpen): base, never.
    virtual bool isMadeAhead() const { return false; }
    void logPublishedFile(const kem::core::stringw& relativePath, const kem::core::stringw& fullPath);
    bool isLogged(const kem::core::stringw& fullPath) const;
    void requireConfirmationBeforeCopying(const kem::core::stringw& sourcePath);
    // For the run: the project being published (may be null), the renderer
    // it lays pages out with, and a page written whole.
    WebDocument* getSite() const { return Site; }
    Diagram* getCurrentPage() const { return CurrentPage; }
    void setRenderer(kem::render::WebRenderer* renderer) { Renderer = renderer; }
    void notePageWritten();
    void noteRefusedLoginPage(const kem::core::stringw& displayPath);
    void noteUnguardedLoginPage(const kem::core::stringw& displayPath);
    void noteTurnedBack();
    IKnownPasswordsQuestion* getKnownPasswordsQuestion() const { return KnownPasswordsQuestion; }
    bool mayWrite(const kem::core::stringw& fullPath);
    bool wasCancelled() const;
    void noteFailure(const kem::core::stringw& fullPath, const kem::core::stringw& sourcePath, EPublishFailure reason);
    void indexSite(WebHierarchicalElement& root, kem::core::array<WebHierarchicalElement*>& folders,
                   kem::core::array<WebHierarchicalElement*>& pages);

private:
    WebDocument* Site = nullptr;
    Diagram* CurrentPage = nullptr;
    bool PreviewMode = false;
    bool IndentAlways = false;
    bool PhpPagesEnabled = false;
    bool PluginContentDisabled = false;
    kem::s32 HTMLVersion = 2;
    Diagram* TemplateBeingWritten = nullptr;
    Diagram* PageBeingWritten = nullptr;
    kem::render::WebRenderer* Renderer = nullptr;
    kem::core::array<kem::core::stringw> LoginsLeftOut;
    IKnownPasswordsQuestion* KnownPasswordsQuestion = nullptr;
    // New output files, text output and extra files with the settings of
    // settingsOf's (this publisher's own too); no overwrite question.
    void takeFreshParts(const WebSitePublisher& settingsOf);
    void noteDraftedName(SDraftedFileName name);
    // The entry for relativePath taken out of FilesToReopen, if any.
    bool takeFileToReopen(const kem::core::stringw& relativePath, kem::io::IWriteFile*& file);

    bool Drafting = false;
    mutable bool DraftSpoiled = false;
    std::vector<SDraftedFileName> DraftedNames;
    std::vector<std::pair<kem::core::stringw, kem::io::IWriteFile*>> FilesToReopen;
    // Files comes first: the others write through it.
    std::unique_ptr<SiteOutputFiles> Files;
    std::unique_ptr<SiteTextOutput> Text;
    std::unique_ptr<SiteExtraFiles> ExtraFiles;
    std::unique_ptr<SiteIndexes> Indexes;
};
