/*
 * Gives page and element writers one object to talk to during a run and forwards most of their
 * calls to four parts it owns: Files, Text, ExtraFiles and Indexes. Text and ExtraFiles hold a
 * reference to the Files object, so the order in which these are built and replaced matters.
 * Opening a file first looks among the files opened ahead of time, then asks Files for permission,
 * creates the file and registers it with Files. In a draft publisher, names handed out for needed
 * files are also noted for the run, while questions that a draft cannot answer mark it as spoiled
 * and get an empty or false answer where possible.
 */
#include "model/output/WebSitePublisher.h"

#include "core/files/FileHelpers.h"
#include "core/files/FilesBelowFolder.h"
#include "core/files/IWriteFile.h"
#include "core/text/kemHtmlText.h"
#include "model/output/SiteExtraFiles.h"
#include "model/output/SiteIndexes.h"
#include "model/output/SiteOutputFiles.h"
#include "model/output/SiteTextOutput.h"
#include "render/WebImage.h"

#include <utility>

using kem::s32;
using kem::u32;
using kem::core::stringc;
using kem::core::stringw;
using kem::io::IWriteFile;

namespace
{
constexpr char16_t previewFolderName[] = u"quillfold_preview/";

// Brings the folder into the one form that relative paths can be appended to directly:
// "C:\out\site" becomes "C:/out/site/". A given targetFolder is used even when noFileOutput is
// set. An empty result means there is no folder, and the constructor then creates none.
stringw makeTargetFolder(const char16_t* targetFolder, bool noFileOutput)
{
    stringw folder;
    if (targetFolder)
        folder = targetFolder;
    else if (!noFileOutput) // a publisher that writes nothing needs no folder
    {
        folder = kem::core::getTempFolder();
        // Stopping here matters: going on would leave just the preview folder's name, a relative
        // path that would land in whatever the working directory happens to be.
        if (folder.empty())
            return stringw();
        // No separator is put between the two, so the temporary folder has to come with its own at
        // the end. The steps below turn backslashes around and close the end of the whole path,
        // but do not mend a join in the middle.
        folder.append(previewFolderName);
    }
    for (u32 i = 0; i < folder.size(); ++i)
        if (folder[i] == u'\\')
            folder[i] = u'/';
    // The test for empty comes first because an empty string has no last character, and because
    // adding a slash to it would turn "no folder" into the root of the file system.
    if (!folder.empty() && folder.lastChar() != u'/')
        folder.append(u'/');
    return folder;
}
} // namespace

// Members are initialised in the order the class declares them, not in the order written here.
// Files is declared before Text and ExtraFiles, so dereferencing it for them is valid; moving the
// declarations would break this.
WebSitePublisher::WebSitePublisher(WebDocument* site, const char16_t* targetFolder, Diagram* currentPage,
                                   bool previewMode, bool noFileOutput,
                                   IAskUserForOverwriteFileCallback* overwriteCallback)
    : Site(site), CurrentPage(currentPage), PreviewMode(previewMode),
      Files(std::make_unique<SiteOutputFiles>(makeTargetFolder(targetFolder, noFileOutput), noFileOutput,
                                              overwriteCallback)),
      Text(std::make_unique<SiteTextOutput>(*Files)), ExtraFiles(std::make_unique<SiteExtraFiles>(*Files)),
      Indexes(std::make_unique<SiteIndexes>())
{
    // An existing folder or a refusal is not reported here: the files inside
    // then fail to open, and that is reported.
    if (!noFileOutput && !getTargetFolder().empty())
        kem::core::createDirectory(getTargetFolder());
}

// Defined here and not in the header, where the part classes are merely declared: unique_ptr needs
// the complete type to delete its object. Members go in reverse order of declaration, so Files is
// destroyed after the parts that refer to it.
WebSitePublisher::~WebSitePublisher() = default;

stringw WebSitePublisher::publish()
{
    return stringw();
}

// Copies the settings once, so a setting changed on the run afterwards does not reach the draft.
// The renderer and the template substitution are not taken over. Nothing sets Drafting back to
// false, so the publisher remains a draft publisher from here on.
void WebSitePublisher::draftFor(const WebSitePublisher& run)
{
    Drafting = true;
    DraftSpoiled = false;
    Site = run.Site;
    CurrentPage = run.CurrentPage;
    PreviewMode = run.PreviewMode;
    IndentAlways = run.IndentAlways;
    PhpPagesEnabled = run.PhpPagesEnabled;
    PluginContentDisabled = run.PluginContentDisabled;
    HTMLVersion = run.HTMLVersion;
    takeFreshParts(run);
    // Indexes is not among the parts that takeFreshParts replaces, so what is shared here stays in
    // place from one drafted page to the next.
    Indexes->shareLinkTargets(*run.Indexes);
}

// Call this before each page of a draft. References obtained earlier from text(), files() or
// extraFiles() are dangling afterwards, since those objects are replaced; indexes() stays the same
// object.
void WebSitePublisher::beginDraftedPage()
{
    DraftSpoiled = false;
    DraftedNames.clear();
    // The parts of a run that has written nothing else: the names are those
    // it would give for this page alone (the run asks its own at hand-over),
    // and no earlier draft's files or failures count.
    takeFreshParts(*this);
}

void WebSitePublisher::takeFreshParts(const WebSitePublisher& settingsOf)
{
    // Made before the old ones go, which settingsOf may be.
    auto files = std::make_unique<SiteOutputFiles>(settingsOf.getTargetFolder(), settingsOf.isNoFileOutput(), nullptr);
    auto text = std::make_unique<SiteTextOutput>(*files);
    // Carries over the external stylesheet and Unicode encoding settings and nothing else: the new
    // text output has no destination files, no shared classes, and indentation level 0.
    text->copySettingsFrom(*settingsOf.Text);
    auto extraFiles = std::make_unique<SiteExtraFiles>(*files);
    extraFiles->copySettingsFrom(*settingsOf.ExtraFiles);
    // The parts write through Files: they go first.
    ExtraFiles.reset();
    Text.reset();
    // This assignment destroys the old output files. The new text and extraFiles refer to the
    // object itself and not to the pointer that owned it, so they remain valid when ownership
    // moves.
    Files = std::move(files);
    Text = std::move(text);
    ExtraFiles = std::move(extraFiles);
}

// The test for Drafting sits here so that callers can note a name unconditionally. Names are kept
// in the order they were asked for, repeats included.
void WebSitePublisher::noteDraftedName(SDraftedFileName name)
{
    if (Drafting)
        DraftedNames.push_back(std::move(name));
}

// The answer tells whether an entry existed, not whether there is a file: true with file set to
// null means that opening was already tried and failed. When the answer is false, file is left
// untouched.
bool WebSitePublisher::takeFileToReopen(const stringw& relativePath, IWriteFile*& file)
{
    for (auto kept = FilesToReopen.begin(); kept != FilesToReopen.end(); ++kept)
        if (kept->first == relativePath)
        {
            file = kept->second;
            // Removing the entry passes its reference on to the caller and makes a second request
            // for the same path take the normal route. erase invalidates the iterator, so the file
            // is read before it and the loop is left right after.
            FilesToReopen.erase(kept);
            return true;
        }
    return false;
}

// --- the text output ---

void WebSitePublisher::write(const char16_t* text, bool raw)
{
    Text->write(text, raw);
}

void WebSitePublisher::write(const stringw& text, bool raw)
{
    Text->write(text, raw);
}

void WebSitePublisher::writeHtmlText(const stringw& text)
{
    Text->writeHtmlText(text);
}

void WebSitePublisher::writeHtmlCode(const stringw& code)
{
    Text->writeHtmlCode(code);
}

void WebSitePublisher::writeUserAttributes(const stringw& attributes)
{
    if (attributes.empty())
        return;
    // Straight after our closing quote, `data-x="1"` would make
    // `id="..."data-x="1"`: browsers read it, validators reject it.
    const char16_t first = attributes[0];
    if (first != u' ' && first != u'\t' && first != u'\n' && first != u'\r')
        write(" ");
    // Passing false for raw sends the attributes through the Unicode encoding like other page
    // text: with that setting on, an "é" in a value is written as "&#233;".
    write(kem::core::withLessThanWrittenAs(attributes, u"&lt;"), false);
}

void WebSitePublisher::beginRawTextElement()
{
    Text->beginRawTextElement();
}

bool WebSitePublisher::isInRawTextElement() const
{
    return Text->isInRawTextElement();
}

void WebSitePublisher::endRawTextElement()
{
    Text->endRawTextElement();
}

void WebSitePublisher::write(const stringc& text)
{
    Text->write(text);
}

void WebSitePublisher::write(const char* text)
{
    Text->write(text);
}

bool WebSitePublisher::beginStyle(bool emit, const WebHierarchicalElement* element, const char16_t* idText)
{
    return Text->beginStyle(emit, element, idText);
}

void WebSitePublisher::endStyle(bool emit)
{
    Text->endStyle(emit);
}

void WebSitePublisher::writeStyle(const stringw& css, const char16_t* extraClass)
{
    Text->writeStyle(css, extraClass);
}

void WebSitePublisher::writeStyle(const char* cssUtf8, const char16_t* extraClass)
{
    Text->writeStyle(cssUtf8, extraClass);
}

void WebSitePublisher::writeTextRunStyle(const kem::render::TextStyle& style, bool noWrap, bool linkColoured)
{
    Text->writeTextRunStyle(style, noWrap, linkColoured);
}

void WebSitePublisher::indent()
{
    Text->indent();
}

void WebSitePublisher::unindent(bool write)
{
    Text->unindent(write);
}

s32 WebSitePublisher::getIndentLevel() const
{
    return Text->getIndentLevel();
}

IWriteFile* WebSitePublisher::getPageOutputFile() const
{
    return Text->getPageOutputFile();
}

void WebSitePublisher::setPageOutputFile(IWriteFile* file)
{
    Text->setPageOutputFile(file);
}

IWriteFile* WebSitePublisher::getCssOutputFile() const
{
    return Text->getCssOutputFile();
}

void WebSitePublisher::setCssOutputFile(IWriteFile* file)
{
    Text->setCssOutputFile(file);
}

void WebSitePublisher::resetPageState()
{
    Text->resetPageState();
}

// --- run settings ---

void WebSitePublisher::setUseExternalCss(bool use)
{
    Text->setUseExternalCss(use);
}

void WebSitePublisher::setEncodeUnicodeCharacters(bool encode)
{
    Text->setEncodeUnicodeCharacters(encode);
}

void WebSitePublisher::setImageSubDirectory(const stringw& folderName)
{
    ExtraFiles->setImageSubDirectory(folderName);
}

bool WebSitePublisher::usesExternalCss() const
{
    return Text->usesExternalCss();
}

bool WebSitePublisher::isNoFileOutput() const
{
    return Files->isNoFileOutput();
}

const stringw& WebSitePublisher::getTargetFolder() const
{
    return Files->getTargetFolder();
}

const stringw& WebSitePublisher::getImageSubDirectory() const
{
    return ExtraFiles->getImageSubDirectory();
}

bool WebSitePublisher::isWritingPhpPage() const
{
    const IWriteFile* pageFile = Text->getPageOutputFile();
    if (!PhpPagesEnabled || !pageFile)
        return false;
    // The name comes from the open file itself, so the answer changes as soon as another page file
    // is set. A file without a name counts as not PHP.
    const char16_t* name = pageFile->getFileNameW();
    if (!name)
        return false;
    // Only the file's own name counts: a folder such as "site.php.old/" does
    // not make its pages PHP.
    stringw baseName = kem::core::getFileBasename(stringw(name), true);
    baseName.make_lower();
    // Looks for ".php" anywhere in the name, not just at its end: "Index.PHP" is lower-cased and
    // matches at position 5, and "page.php.html" matches as well. A negative position means not
    // found.
    return baseName.find(".php") >= 0;
}

// --- the page being written ---

void WebSitePublisher::beginPageWrite()
{
    Files->beginPageWrite();
    Indexes->beginPageWrite();
}

void WebSitePublisher::endPageWrite()
{
    // Closes in the reverse order of beginPageWrite, so the indexes' page scope lies inside that
    // of the files.
    Indexes->endPageWrite();
    Files->endPageWrite();
}

bool WebSitePublisher::mayIndentChildrenOf(const WebHierarchicalElement& parent)
{
    return Indexes->mayIndentChildrenOf(parent);
}

void WebSitePublisher::setTemplateSubstitution(Diagram* templatePage, Diagram* page)
{
    TemplateBeingWritten = templatePage;
    PageBeingWritten = page;
}

// While template T is written for page P, asking for T gives P and asking for any other page gives
// that page back. Both pointers must be set for the exchange to happen, and a null page stays
// null.
Diagram* WebSitePublisher::resolveTemplatePage(Diagram* page) const
{
    if (page && TemplateBeingWritten && PageBeingWritten && page == TemplateBeingWritten)
        return PageBeingWritten;
    return page;
}

IWriteFile* WebSitePublisher::openOutputFile(const stringw& relativePath)
{
    // A kept null entry is returned as null at once, so a file that already failed to open is
    // neither asked about nor reported a second time.
    if (IWriteFile* kept = nullptr; takeFileToReopen(relativePath, kept))
        return kept;
    if (!Files->mayOpen(relativePath, isMadeAhead()))
        return nullptr;
    // createOutputFile is virtual, but its result goes through Files here in any case, so an
    // override changes how the file is made without having to repeat the permission check or the
    // logging. A null result is passed on too.
    return Files->opened(relativePath, createOutputFile(relativePath));
}

IWriteFile* WebSitePublisher::createOutputFile(const stringw& relativePath)
{
    return kem::io::createWriteFileBelow(getTargetFolder(), relativePath);
}

// --- files the site needs besides its pages ---

stringw WebSitePublisher::addFileToBePublished(const stringw& sourcePath, kem::render::WebImage* owner, bool builtIn)
{
    const stringw answer = ExtraFiles->addFileToBePublished(sourcePath, owner, builtIn);
    // Notes the arguments together with the answer, because the run needs them to put the same
    // question to its own ExtraFiles when it takes the page over.
    noteDraftedName({SDraftedFileName::EAsked::File, sourcePath, owner, builtIn, answer});
    return answer;
}

stringw WebSitePublisher::addLinkedFileToBePublished(const stringw& sourcePath)
{
    const stringw answer = ExtraFiles->addLinkedFileToBePublished(sourcePath);
    noteDraftedName({SDraftedFileName::EAsked::LinkedFile, sourcePath, nullptr, false, answer});
    return answer;
}

void WebSitePublisher::setTrustedSourceFolders(const kem::core::array<stringw>& folders)
{
    ExtraFiles->setTrustedSourceFolders(folders);
}

bool WebSitePublisher::isInsideTrustedFolder(const stringw& path) const
{
    return ExtraFiles->isInsideTrustedFolder(path);
}

stringw WebSitePublisher::publishImage(kem::render::WebImage* image)
{
    const stringw answer = ExtraFiles->publishImage(image);
    // noteDraftedName tests Drafting as well; testing it here avoids building the note and reading
    // the image's size in an ordinary run.
    if (Drafting)
    {
        // The source path stays empty because the image pointer identifies what was asked. The
        // size is read after publishImage has answered, and a null image is still noted, with the
        // default width and height.
        SDraftedFileName asked{SDraftedFileName::EAsked::Image, stringw(), image, false, answer};
        if (image)
        {
            asked.width = image->getWidth();
            asked.height = image->getHeight();
        }
        noteDraftedName(std::move(asked));
    }
    return answer;
}

stringw WebSitePublisher::addRuntimeScript(const stringw& scriptName)
{
    const stringw answer = ExtraFiles->addRuntimeScript(scriptName);
    noteDraftedName({SDraftedFileName::EAsked::RuntimeScript, scriptName, nullptr, true, answer});
    return answer;
}

s32 WebSitePublisher::getFileToBePublishedCount() const
{
    // The 0 is a placeholder, not a count: the refusal spoils the draft, and the run then writes
    // that page itself. This works in a const method because DraftSpoiled is mutable.
    if (refuseWhileDrafting())
        return 0;
    return ExtraFiles->getFileToBePublishedCount();
}

const kem::core::array<SFileToBePublished>& WebSitePublisher::getFilesToBePublished() const
{
    // The result is ignored because a reference has to be returned either way. In a draft the
    // caller gets the draft's own list, and the page is marked as spoiled.
    refuseWhileDrafting();
    return ExtraFiles->getFilesToBePublished();
}

void WebSitePublisher::requireConfirmationBeforeCopying(const stringw& sourcePath)
{
    if (refuseWhileDrafting())
        return;
    ExtraFiles->requireConfirmationBeforeCopying(sourcePath);
}

bool WebSitePublisher::findGeneratedImage(const stringw& key, stringw& relativePath) const
{
    // relativePath is not touched in this case, so callers must go by the returned value.
    if (refuseWhileDrafting())
        return false;
    return ExtraFiles->findGeneratedImage(key, relativePath);
}

stringw WebSitePublisher::publishGeneratedImage(kem::render::WebImage* image, const stringw& key,
                                                const stringw& extension)
{
    if (refuseWhileDrafting())
        return stringw();
    return ExtraFiles->publishGeneratedImage(image, key, extension);
}

stringw WebSitePublisher::getImagesFolderPath()
{
    if (refuseWhileDrafting())
        return stringw();
    return ExtraFiles->getImagesFolderPath();
}

void WebSitePublisher::copyFilesToBePublished()
{
    if (refuseWhileDrafting())
        return;
    ExtraFiles->copyFilesToBePublished();
}

void WebSitePublisher::setOutsideFilesCallback(IConfirmOutsideFilesCallback* callback)
{
    ExtraFiles->setOutsideFilesCallback(callback);
}

// --- the files written ---

const SPublishReport& WebSitePublisher::getReport() const
{
    return Files->getReport();
}

s32 WebSitePublisher::getPublishedFileCount() const
{
    return Files->getPublishedFileCount();
}

stringw WebSitePublisher::getPublishedFileRelativePath(s32 index) const
{
    return Files->getPublishedFileRelativePath(index);
}

stringw WebSitePublisher::getPublishedFileFullPath(s32 index) const
{
    return Files->getPublishedFileFullPath(index);
}

bool WebSitePublisher::hadWriteError() const
{
    return Files->hadWriteError();
}

const stringw& WebSitePublisher::getFirstFailedFile() const
{
    return Files->getFirstFailedFile();
}

void WebSitePublisher::logPublishedFile(const stringw& relativePath, const stringw& fullPath)
{
    Files->logPublishedFile(relativePath, fullPath);
}

bool WebSitePublisher::isLogged(const stringw& fullPath) const
{
    return Files->isLogged(fullPath);
}

void WebSitePublisher::notePageWritten()
{
    ++Files->report().pagesWritten;
}

void WebSitePublisher::noteRefusedLoginPage(const stringw& displayPath)
{
    // Holds a single path: a later call replaces the one noted before.
    Files->report().refusedLoginPage = displayPath;
}

void WebSitePublisher::noteUnguardedLoginPage(const stringw& displayPath)
{
    Files->report().unguardedLoginPage = displayPath;
}

void WebSitePublisher::noteTurnedBack()
{
    Files->report().turnedBack = true;
}

void WebSitePublisher::addLoginLeftOut(const stringw& userName)
{
    if (refuseWhileDrafting())
        return;
    // This list takes each call, duplicates included, unlike the report below. If three protected
    // pages leave out the login "editor", LoginsLeftOut holds three entries and the report one.
    LoginsLeftOut.push_back(userName);
    // Every protected page writes the same logins: the report names a user once.
    kem::core::array<stringw>& named = Files->report().loginsWithoutPassword;
    for (const stringw& name : named)
        if (name == userName)
            return;
    named.push_back(userName);
}

bool WebSitePublisher::mayWrite(const stringw& fullPath)
{
    // In a draft, false does not mean that the user declined: the question is not put at all, and
    // the page is left to the run.
    if (refuseWhileDrafting())
        return false;
    return Files->mayWrite(fullPath);
}

bool WebSitePublisher::wasCancelled() const
{
    return Files->wasCancelled();
}

void WebSitePublisher::noteFailure(const stringw& fullPath, const stringw& sourcePath, EPublishFailure reason)
{
    // The failure is dropped on purpose in a draft: the draft is spoiled, so the run writes the
    // page itself and meets the problem there if it still exists.
    if (refuseWhileDrafting())
        return;
    Files->noteFailure(fullPath, sourcePath, reason);
}

// --- the site's indexes ---

WebHierarchicalElement* WebSitePublisher::findLinkTarget(WebHierarchicalElement& root, s32 id)
{
    return Indexes->findLinkTarget(root, id);
}

const SiblingPageNames& WebSitePublisher::getCssClashNames(const WebHierarchicalElement& folder)
{
    return Indexes->getCssClashNames(folder);
}

void WebSitePublisher::forgetSiteIndexes()
{
    Indexes->forget();
}

void WebSitePublisher::indexSite(WebHierarchicalElement& root, kem::core::array<WebHierarchicalElement*>& folders,
                                 kem::core::array<WebHierarchicalElement*>& pages)
{
    Indexes->indexSite(root, folders, pages);
}
