#include "model/WebSitePublisher.h"

#include "core/FileHelpers.h"
#include "core/FilesBelowFolder.h"
#include "core/IWriteFile.h"
#include "core/ResourceTable.h"
#include "core/kemFileNameText.h"
#include "core/kemFileSystem.h"
#include "core/kemHtmlText.h"
#include "core/kemUtf.h"
#include "core/kemUtf16.h"
#include "core/platform/kemReplacementFile.h"
#include "core/platform/kemSystemFiles.h"
#include "model/Diagram.h"
#include "model/IAskUserForOverwriteFileCallback.h"
#include "model/IConfirmOutsideFilesCallback.h"
#include "model/SiteIndexes.h"
#include "model/WebHierarchicalElement.h"
#include "render/WebImage.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>

using kem::s32;
using kem::u32;
using kem::core::stringc;
using kem::core::stringw;
using kem::io::IWriteFile;

namespace
{

constexpr char16_t previewFolderName[] = u"quillfold_preview/";
constexpr u32 tempPathBufferSize = 2048;

void appendDecimalReference(std::string& out, u32 codePoint)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof(digits), codePoint);
    out += "&#";
    out.append(digits, result.ptr);
    out += ';';
}

// Pure ASCII: every code point above 127 as a decimal character reference.
// An unpaired surrogate is not a character; a reference to it would be
// invalid HTML that browsers show as U+FFFD, so U+FFFD is named directly.
void appendEncodedUnicode(std::string& out, const char16_t* text, u32 size)
{
    for (u32 i = 0; i < size;)
    {
        const kem::core::CodePointAt character = kem::core::codePointAt(text, size, i);
        if (character.codePoint <= 127)
            out += static_cast<char>(character.codePoint);
        else
            appendDecimalReference(out, character.codePoint);
        i += character.units;
    }
}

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
    if (path.empty() || !given.is_absolute())
        return stringw();
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(given, error);
    if (error)
        return stringw();
    stringw text = kem::core::utf8ToWide(stringc(resolved.string().c_str()));
    while (text.size() > 1 && text.lastChar() == u'/')
        text = text.subString(0, static_cast<kem::s32>(text.size()) - 1);
    return text;
}

stringw makeTargetFolder(const char16_t* targetFolder, bool noFileOutput)
{
    stringw folder;
    if (targetFolder)
        folder = targetFolder;
    else if (!noFileOutput) // a publisher that writes nothing needs no folder
    {
        char16_t buffer[tempPathBufferSize] = {};
        if (kem::core::getTempPath(tempPathBufferSize, buffer) == 0)
            return stringw();
        folder = buffer;
        folder.append(previewFolderName);
    }
    for (u32 i = 0; i < folder.size(); ++i)
        if (folder[i] == u'\\')
            folder[i] = u'/';
    if (!folder.empty() && folder.lastChar() != u'/')
        folder.append(u'/');
    return folder;
}
} // namespace

WebSitePublisher::WebSitePublisher(WebDocument* site, const char16_t* targetFolder, Diagram* currentPage,
                                   bool previewMode, bool noFileOutput,
                                   IAskUserForOverwriteFileCallback* overwriteCallback)
    : TargetFolder(makeTargetFolder(targetFolder, noFileOutput)), ImagesFolderName(u"qfd_images"), Site(site),
      CurrentPage(currentPage), PreviewMode(previewMode), NoFileOutput(noFileOutput),
      OverwriteCallback(overwriteCallback), Indexes(std::make_unique<SiteIndexes>())
{
    // An existing folder or a refusal is not reported here: the files inside
    // then fail to open, and that is reported.
    if (!NoFileOutput && !TargetFolder.empty())
        kem::core::createDirectory(TargetFolder);
}

WebSitePublisher::~WebSitePublisher()
{
    passHeldBytes();
    releaseFilesOpenedForPage();
    if (PageOutputFile)
        PageOutputFile->drop();
    if (CssOutputFile)
        CssOutputFile->drop();
}

stringw WebSitePublisher::publish()
{
    return stringw();
}

bool WebSitePublisher::isWritingCssRule() const
{
    return UseExternalCss && WritingCss;
}

IWriteFile* WebSitePublisher::currentDestination() const
{
    return isWritingCssRule() ? CssOutputFile : PageOutputFile;
}

void WebSitePublisher::writeBytes(IWriteFile* file, const char* bytes, u32 size)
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

void WebSitePublisher::writeToFile(IWriteFile* file, const char* bytes, u32 size)
{
    const s32 written = file->write(bytes, size);
    if (written < 0 || static_cast<u32>(written) != size)
        noteWriteFailure(file);
}

bool WebSitePublisher::isOpenedForPage(const IWriteFile* file) const
{
    return std::find(OpenedForPage.begin(), OpenedForPage.end(), file) != OpenedForPage.end();
}

void WebSitePublisher::releaseFilesOpenedForPage()
{
    for (IWriteFile* file : OpenedForPage)
        file->drop();
    OpenedForPage.clear();
}

void WebSitePublisher::passHeldBytes()
{
    if (HeldFile && !HeldBytes.empty())
        writeToFile(HeldFile, HeldBytes.data(), static_cast<u32>(HeldBytes.size()));
    HeldBytes.clear();
    HeldFile = nullptr;
}

void WebSitePublisher::appendConverted(const char16_t* text, u32 size, bool raw)
{
    // CSS has its own escapes; character references mean nothing there, nor
    // in the page's style element.
    if (EncodeUnicode && !raw && !isWritingCssRule() && !InRawTextElement)
        appendEncodedUnicode(ConvertedText, text, size);
    else
        kem::core::appendUtf8(ConvertedText, text, size);
}

void WebSitePublisher::writeUnits(const char16_t* text, u32 size, bool raw)
{
    IWriteFile* file = currentDestination();
    if (!file || size == 0)
        return;
    ConvertedText.clear();
    appendConverted(text, size, raw);
    writeBytes(file, ConvertedText.data(), static_cast<u32>(ConvertedText.size()));
}

void WebSitePublisher::writeHtmlText(const stringw& text)
{
    IWriteFile* file = currentDestination();
    if (!file || text.empty())
        return;
    ConvertedText.clear();
    // Entities are ASCII and replace ASCII units, and every other ASCII unit
    // is its own byte however the rest is converted: only the runs of other
    // units go through the conversion (a surrogate pair is never cut).
    const char16_t* units = text.c_str();
    const u32 size = text.size();
    const auto plain = [units](u32 i) { return units[i] < 0x80 && !kem::core::htmlEscapeFor(units[i], true); };
    for (u32 i = 0; i < size;)
    {
        u32 end = i;
        while (end < size && plain(end))
            ++end;
        if (end > i)
        {
            const size_t at = ConvertedText.size();
            ConvertedText.resize(at + (end - i));
            for (u32 k = i; k < end; ++k)
                ConvertedText[at + (k - i)] = static_cast<char>(units[k]);
        }
        else if (units[i] < 0x80)
        {
            ConvertedText += kem::core::htmlEscapeFor(units[i], true);
            ++end;
        }
        else
        {
            while (end < size && units[end] >= 0x80)
                ++end;
            appendConverted(units + i, end - i, false);
        }
        i = end;
    }
    writeBytes(file, ConvertedText.data(), static_cast<u32>(ConvertedText.size()));
}

void WebSitePublisher::writeHtmlCode(const stringw& code)
{
    u32 written = 0;
    for (const kem::core::SUnitRange& content : kem::core::findRawTextContents(code))
    {
        writeUnits(code.c_str() + written, content.begin - written, false);
        writeUnits(code.c_str() + content.begin, content.end - content.begin, true);
        written = content.end;
    }
    writeUnits(code.c_str() + written, code.size() - written, false);
}

void WebSitePublisher::write(const stringw& text, bool raw)
{
    writeUnits(text.c_str(), text.size(), raw);
}

void WebSitePublisher::write(const char16_t* text, bool raw)
{
    if (text)
        writeUnits(text, static_cast<u32>(std::char_traits<char16_t>::length(text)), raw);
}

void WebSitePublisher::write(const stringc& text)
{
    writeBytes(currentDestination(), text.c_str(), text.size());
}

void WebSitePublisher::write(const char* text)
{
    if (text)
        writeBytes(currentDestination(), text, static_cast<u32>(std::char_traits<char>::length(text)));
}

bool WebSitePublisher::beginStyle(bool emit, const WebHierarchicalElement* element, const char16_t* idText)
{
    StyleCloserWithheld = false;
    if (UseExternalCss)
    {
        WritingCss = true;
        if (!emit)
            return true;
        stringw elementId;
        const char16_t* id = idText;
        u32 idSize = id ? static_cast<u32>(std::char_traits<char16_t>::length(id)) : 0;
        if (idSize == 0)
        {
            if (element)
                elementId = element->getHTMLId();
            id = elementId.c_str();
            idSize = elementId.size();
        }
        // Without an id there is no selector, and a bare " { ... }" would
        // break the rules after it.
        if (idSize == 0)
        {
            StyleCloserWithheld = true;
            return true;
        }
        ConvertedText.clear();
        ConvertedText += '#';
        appendConverted(id, idSize, false);
        ConvertedText += " { ";
        writeBytes(CssOutputFile, ConvertedText.data(), static_cast<u32>(ConvertedText.size()));
        return true;
    }
    if (emit)
        write(" style=\"");
    return false;
}

void WebSitePublisher::endStyle(bool emit)
{
    if (emit && !StyleCloserWithheld)
        write(UseExternalCss ? " }\n" : "\"");
    StyleCloserWithheld = false;
    WritingCss = false;
}

void WebSitePublisher::writeStyle(const stringw& css, const char16_t* extraClass)
{
    if (css.empty())
        return;
    if (!UseExternalCss)
    {
        if (extraClass && *extraClass)
        {
            write(" class=\"");
            write(extraClass, false);
            write("\"");
        }
        write(" style=\"");
        write(css, false);
        write("\"");
        return;
    }
    writeClassAttribute(sharedClassFor(css), extraClass);
}

u32 WebSitePublisher::sharedClassFor(const stringw& css)
{
    if (const auto* known = WrittenMergeableStyleIndex.find(css))
        return known->getValue();
    // Classes are only ever added, so the next number is always free.
    const u32 index = WrittenMergeableStyles.size();
    stringw className = u"qfd";
    className.append(stringw(index + 1));
    WrittenMergeableStyleIndex.insert(css, index);
    WrittenMergeableStyles.push_back({css, std::move(className)});
    // The rule goes into the style sheet in one piece.
    ConvertedText.clear();
    ConvertedText += '.';
    appendClassName(ConvertedText, index);
    ConvertedText += " { ";
    kem::core::appendUtf8(ConvertedText, css.c_str(), css.size());
    ConvertedText += " }\n";
    writeBytes(CssOutputFile, ConvertedText.data(), static_cast<u32>(ConvertedText.size()));
    return index;
}

void WebSitePublisher::appendClassName(std::string& out, u32 index) const
{
    const stringw& className = WrittenMergeableStyles[index].className;
    kem::core::appendUtf8(out, className.c_str(), className.size());
}

void WebSitePublisher::writeClassAttribute(u32 index, const char16_t* extraClass)
{
    // The attribute belongs to the page even while a rule is open.
    const bool wasWritingCss = WritingCss;
    WritingCss = false;
    ConvertedText.clear();
    ConvertedText += " class=\"";
    appendClassName(ConvertedText, index);
    if (extraClass && *extraClass)
    {
        ConvertedText += ' ';
        appendConverted(extraClass, static_cast<u32>(std::char_traits<char16_t>::length(extraClass)), false);
    }
    ConvertedText += '"';
    writeBytes(PageOutputFile, ConvertedText.data(), static_cast<u32>(ConvertedText.size()));
    WritingCss = wasWritingCss;
}

WebSitePublisher::STextRunCss& WebSitePublisher::textRunEntry(const kem::render::TextStyle& style)
{
    // Equal line heights may still be written differently (0 and -0).
    const auto sameLineHeight = [&style](const kem::render::TextStyle& kept)
    { return std::bit_cast<kem::u32>(kept.lineHeight) == std::bit_cast<kem::u32>(style.lineHeight); };
    if (STextRunCss* kept = TextRunCss.find([&](const STextRunCss& entry)
                                            { return entry.style == style && sameLineHeight(entry.style); }))
        return *kept;
    return TextRunCss.add(STextRunCss{style, style.toCss(true, false, true)});
}

void WebSitePublisher::writeTextRunStyle(const kem::render::TextStyle& style, bool noWrap)
{
    STextRunCss& entry = textRunEntry(style);
    if (noWrap)
    {
        writeStyle(entry.css + u" white-space: nowrap;", nullptr);
        return;
    }
    if (!UseExternalCss || entry.css.empty())
    {
        writeStyle(entry.css, nullptr);
        return;
    }
    // Most runs of a page share a style: its class is kept with its CSS, as
    // long declarations are slow to look up.
    if (entry.sharedClassGeneration != SharedStylesGeneration)
    {
        entry.sharedClass = sharedClassFor(entry.css);
        entry.sharedClassGeneration = SharedStylesGeneration;
    }
    writeClassAttribute(entry.sharedClass, nullptr);
}

void WebSitePublisher::writeStyle(const char* cssUtf8, const char16_t* extraClass)
{
    if (!cssUtf8 || !*cssUtf8)
        return;
    if (!UseExternalCss)
    {
        writeStyle(kem::core::utf8ToWide(stringc(cssUtf8)), extraClass);
        return;
    }
    // A page's paragraphs and lists give the same few declarations again and
    // again: their classes are found by the bytes, without a wide copy.
    u32 index = 0;
    if (const SNarrowSharedClass* known =
            NarrowSharedClasses.find([cssUtf8](const SNarrowSharedClass& entry) { return entry.css == cssUtf8; }))
        index = known->index;
    else
    {
        index = sharedClassFor(kem::core::utf8ToWide(stringc(cssUtf8)));
        NarrowSharedClasses.add(SNarrowSharedClass{cssUtf8, index});
    }
    writeClassAttribute(index, extraClass);
}

void WebSitePublisher::writeIndentation(s32 level)
{
    if (level <= 0 || !PageOutputFile)
        return;
    // Indentation is page layout, so it never lands in an open CSS rule.
    static constexpr char blanks[] = "                                                                ";
    constexpr u32 blankCount = sizeof(blanks) - 1;
    for (u32 left = static_cast<u32>(level) * 2; left > 0;)
    {
        const u32 piece = left < blankCount ? left : blankCount;
        writeBytes(PageOutputFile, blanks, piece);
        left -= piece;
    }
}

void WebSitePublisher::indent()
{
    writeIndentation(IndentLevel);
    ++IndentLevel;
}

void WebSitePublisher::unindent(bool writeSpaces)
{
    if (writeSpaces)
        writeIndentation(IndentLevel);
    --IndentLevel;
}

bool WebSitePublisher::isWritingPhpPage() const
{
    if (!PhpPagesEnabled || !PageOutputFile)
        return false;
    const char16_t* name = PageOutputFile->getFileNameW();
    if (!name)
        return false;
    // Only the file's own name counts: a folder such as "site.php.old/" does
    // not make its pages PHP.
    stringw baseName = kem::core::getFileBasename(stringw(name), true);
    baseName.make_lower();
    return baseName.find(".php") >= 0;
}

void WebSitePublisher::replaceOutputFile(IWriteFile*& slot, IWriteFile* file)
{
    // The held bytes belong to one of the files held now.
    passHeldBytes();
    if (file)
        file->grab();
    IWriteFile* old = slot;
    slot = file;
    if (!old)
        return;
    // A buffered disk file may refuse bytes only now; a later drop would
    // close it without telling anyone.
    if (old != file && !old->flush())
        noteWriteFailure(old);
    old->drop();
}

void WebSitePublisher::setPageOutputFile(IWriteFile* file)
{
    replaceOutputFile(PageOutputFile, file);
}

void WebSitePublisher::setCssOutputFile(IWriteFile* file)
{
    replaceOutputFile(CssOutputFile, file);
    forgetSharedStyles();
}

void WebSitePublisher::resetPageState()
{
    WritingCss = false;
    StyleCloserWithheld = false;
    InRawTextElement = false;
    forgetSharedStyles();
    IndentLevel = 0;
}

bool WebSitePublisher::mayIndentChildrenOf(const WebHierarchicalElement& parent)
{
    return Indexes->mayIndentChildrenOf(parent);
}

void WebSitePublisher::beginPageWrite()
{
    ++PageWriteDepth;
    Indexes->beginPageWrite();
}

void WebSitePublisher::endPageWrite()
{
    Indexes->endPageWrite();
    if (--PageWriteDepth == 0)
    {
        passHeldBytes();
        releaseFilesOpenedForPage();
    }
}

void WebSitePublisher::forgetSharedStyles()
{
    WrittenMergeableStyles.clear();
    WrittenMergeableStyleIndex.clear();
    NarrowSharedClasses.clear();
    ++SharedStylesGeneration;
}

void WebSitePublisher::setTemplateSubstitution(Diagram* templatePage, Diagram* page)
{
    TemplateBeingWritten = templatePage;
    PageBeingWritten = page;
}

Diagram* WebSitePublisher::resolveTemplatePage(Diagram* page) const
{
    if (page && TemplateBeingWritten && PageBeingWritten && page == TemplateBeingWritten)
        return PageBeingWritten;
    return page;
}

IWriteFile* WebSitePublisher::openOutputFile(const stringw& relativePath)
{
    if (NoFileOutput)
        return nullptr;
    const stringw fullPath = TargetFolder + relativePath;
    // Without a folder (the temporary folder could not be had) nothing can
    // be written, and the run must say so.
    if (TargetFolder.empty())
    {
        noteFailure(fullPath, stringw(), EPublishFailure::CannotCreate);
        return nullptr;
    }
    if (!kem::core::isPathBelowFolder(relativePath))
    {
        noteFailure(fullPath, stringw(), EPublishFailure::PathOutsideTarget);
        return nullptr;
    }
    if (!mayWrite(fullPath))
        return nullptr;
    IWriteFile* file = createOutputFile(relativePath);
    if (!file)
    {
        // Not logged: the uploader would send whatever old file is there.
        noteFailure(fullPath, stringw(), EPublishFailure::CannotCreate);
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

IWriteFile* WebSitePublisher::createOutputFile(const stringw& relativePath)
{
    return kem::io::createWriteFileBelow(TargetFolder, relativePath);
}

bool WebSitePublisher::wasCancelled() const
{
    return OverwriteCallback && OverwriteCallback->wasCancelled();
}

bool WebSitePublisher::mayWrite(const stringw& fullPath)
{
    if (!OverwriteCallback)
        return true;
    if (!OverwriteCallback->wasCancelled() &&
        (!kem::core::fileExists(fullPath) || OverwriteCallback->askOverwriteFile(fullPath)))
        return true;
    Report.cancelled = Report.cancelled || OverwriteCallback->wasCancelled();
    ++Report.skipped;
    return false;
}

void WebSitePublisher::logPublishedFile(const stringw& relativePath, const stringw& fullPath)
{
    if (LoggedFullPaths.insert(std::u16string(fullPath.c_str(), fullPath.size())).second)
        PublishedFileLog.push_back({relativePath, fullPath});
}

bool WebSitePublisher::isLogged(const stringw& fullPath) const
{
    return LoggedFullPaths.count(std::u16string(fullPath.c_str(), fullPath.size())) > 0;
}

s32 WebSitePublisher::getPublishedFileCount() const
{
    return static_cast<s32>(PublishedFileLog.size());
}

stringw WebSitePublisher::getPublishedFileRelativePath(s32 index) const
{
    if (index < 0 || static_cast<u32>(index) >= PublishedFileLog.size())
        return stringw();
    return PublishedFileLog[static_cast<u32>(index)].relativePath;
}

stringw WebSitePublisher::getPublishedFileFullPath(s32 index) const
{
    if (index < 0 || static_cast<u32>(index) >= PublishedFileLog.size())
        return stringw();
    return PublishedFileLog[static_cast<u32>(index)].fullPath;
}

void WebSitePublisher::noteWriteFailure(const IWriteFile* file)
{
    const char16_t* name = file->getFileNameW();
    noteFailure(stringw(name ? name : u""), stringw(), EPublishFailure::WriteFailed);
}

void WebSitePublisher::noteFailure(const stringw& fullPath, const stringw& sourcePath, EPublishFailure reason)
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
    Report.failures.push_back({fullPath, sourcePath, reason});
}

// --- files the site needs besides its pages ---

void WebSitePublisher::setImageSubDirectory(const stringw& folderName)
{
    ImagesFolderName = kem::core::makeSafeFileBaseName(folderName);
}

bool WebSitePublisher::isTargetPathTaken(const stringw& fullPath) const
{
    for (const SFileToBePublished& file : FilesToBePublished)
        if (file.fullPath == fullPath)
            return true;
    for (const STemporaryGeneratedImagePublished& image : GeneratedImages)
        if (image.fullPath == fullPath)
            return true;
    // A page written already keeps its name: a copied file called like it
    // would replace it.
    return isLogged(fullPath);
}

stringw WebSitePublisher::inImagesFolder(const stringw& baseName, const stringw& extension) const
{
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

stringw WebSitePublisher::addFileToBePublished(const stringw& sourcePath, kem::render::WebImage* owner, bool builtIn)
{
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
    for (u32 n = 0;; ++n)
    {
        stringw numbered = name;
        if (n > 0)
            numbered.append(stringw(n));
        file.relativePath = inImagesFolder(numbered, extension);
        file.fullPath = TargetFolder + file.relativePath;
        if (!isTargetPathTaken(file.fullPath))
            break;
    }
    file.sourcePath = sourcePath;
    file.owner = owner;
    file.builtIn = builtIn;
    FilesToBePublished.push_back(file);
    return file.relativePath;
}

stringw WebSitePublisher::addLinkedFileToBePublished(const stringw& sourcePath)
{
    const stringw relativePath = addFileToBePublished(sourcePath, nullptr, false);
    if (!isInsideTrustedFolder(sourcePath))
        requireConfirmationBeforeCopying(sourcePath);
    return relativePath;
}

void WebSitePublisher::setTrustedSourceFolders(const kem::core::array<stringw>& folders)
{
    TrustedSourceFolders.clear();
    for (const stringw& folder : folders)
    {
        const stringw resolved = resolvedPath(folder);
        if (!resolved.empty())
            TrustedSourceFolders.push_back(resolved);
    }
}

bool WebSitePublisher::isInsideTrustedFolder(const stringw& path) const
{
    const stringw resolved = resolvedPath(path);
    if (resolved.empty())
        return false;
    for (const stringw& folder : TrustedSourceFolders)
    {
        // "/home/a/site" holds "/home/a/site/x" but not "/home/a/site2/x".
        if (folder == u"/")
            return true;
        if (resolved.startsWith(folder.c_str()) && resolved.size() > folder.size() && resolved[folder.size()] == u'/')
            return true;
    }
    return false;
}

stringw WebSitePublisher::publishImage(kem::render::WebImage* image)
{
    if (!image)
        return stringw();
    return addFileToBePublished(image->fileName, image, false);
}

stringw WebSitePublisher::addRuntimeScript(const stringw& scriptName)
{
    return addFileToBePublished(scriptName, nullptr, true);
}

void WebSitePublisher::requireConfirmationBeforeCopying(const stringw& sourcePath)
{
    for (SFileToBePublished& file : FilesToBePublished)
        if (file.sourcePath == sourcePath && !file.owner && !file.builtIn)
            file.askBeforeCopying = true;
}

bool WebSitePublisher::findGeneratedImage(const stringw& key, stringw& relativePath) const
{
    for (const STemporaryGeneratedImagePublished& image : GeneratedImages)
        if (image.key == key)
        {
            relativePath = image.relativePath;
            return true;
        }
    return false;
}

stringw WebSitePublisher::publishGeneratedImage(kem::render::WebImage* image, const stringw& key,
                                                const stringw& extension)
{
    if (!image)
        return stringw();
    getImagesFolderPath();
    const stringw safeExtension = kem::core::makeSafeFileBaseName(extension);
    STemporaryGeneratedImagePublished generated;
    generated.key = key;
    for (u32 n = GeneratedImages.size() + 1;; ++n)
    {
        generated.relativePath = inImagesFolder(u"qfd_" + stringw(n), safeExtension);
        generated.fullPath = TargetFolder + generated.relativePath;
        if (!isTargetPathTaken(generated.fullPath))
            break;
    }
    GeneratedImages.push_back(generated);
    // A picture in the user's folder is replaced only as any other file is:
    // after the overwrite question.
    if (!NoFileOutput && mayWrite(generated.fullPath))
    {
        if (saveImageBelowTarget(*image, generated.relativePath))
        {
            logPublishedFile(generated.relativePath, generated.fullPath);
            ++Report.filesCopied;
        }
        else
            noteFailure(generated.fullPath, stringw(), EPublishFailure::ImageNotSaved);
    }
    return generated.relativePath;
}

bool WebSitePublisher::saveImageBelowTarget(kem::render::WebImage& image, const stringw& relativePath)
{
    // The image saves itself by path through the toolkit, which would follow
    // a link planted in the site; it saves into the program's private folder
    // instead, and the bytes are then copied below the target.
    char16_t buffer[tempPathBufferSize] = {};
    if (kem::core::getTempPath(tempPathBufferSize, buffer) == 0)
        return false;
    stringw extension;
    kem::core::getFileBasename(relativePath, false, &extension);
    stringw scratch = stringw(buffer) + stringw(kem::platform::randomScratchName().c_str());
    if (!extension.empty())
        scratch += u"." + extension;
    const bool saved = image.saveToFile(scratch) && kem::core::copyFileBelow(scratch, TargetFolder, relativePath);
    kem::platform::removeFile(scratch);
    return saved;
}

stringw WebSitePublisher::getImagesFolderPath()
{
    if (!ImagesFolderMade && !NoFileOutput && !TargetFolder.empty() && !ImagesFolderName.empty())
    {
        // A failure shows in the files that cannot be written inside.
        kem::core::createDirectoriesBelow(TargetFolder, ImagesFolderName);
        ImagesFolderMade = true;
    }
    return TargetFolder + ImagesFolderName;
}

void WebSitePublisher::copyFilesToBePublished()
{
    if (FilesToBePublished.empty() || NoFileOutput)
        return;
    getImagesFolderPath();
    // After Cancel the run stops: nothing more is asked or copied.
    if (wasCancelled())
    {
        Report.skipped += static_cast<kem::s32>(FilesToBePublished.size());
        Report.cancelled = true;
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
    const bool outsideConfirmed =
        !outside.empty() && OutsideFilesCallback && OutsideFilesCallback->confirmOutsideFiles(outside);
    if (!outside.empty() && !outsideConfirmed)
        Report.unconfirmedOutsideFiles = outside;

    for (u32 i = 0; i < FilesToBePublished.size(); ++i)
    {
        const SFileToBePublished& file = FilesToBePublished[i];
        // Cancel in the question for an earlier file stops the copying.
        if (wasCancelled())
        {
            Report.skipped += static_cast<kem::s32>(FilesToBePublished.size() - i);
            Report.cancelled = true;
            return;
        }
        if (file.askBeforeCopying && !outsideConfirmed)
        {
            ++Report.skipped;
            continue;
        }
        // A page of this run took the name after the file was registered.
        if (isLogged(file.fullPath))
        {
            noteFailure(file.fullPath, file.sourcePath, EPublishFailure::TargetTaken);
            continue;
        }
        if (!mayWrite(file.fullPath))
            continue;
        EPublishFailure reason = EPublishFailure::CannotCreate;
        if (copyOneFile(file, reason))
        {
            logPublishedFile(file.relativePath, file.fullPath);
            ++Report.filesCopied;
        }
        else
            noteFailure(file.fullPath, file.builtIn ? stringw() : file.sourcePath, reason);
    }
}

bool WebSitePublisher::copyOneFile(const SFileToBePublished& file, EPublishFailure& reason)
{
    if (file.builtIn)
    {
        const kem::core::SResource script = runtimeScript(file.sourcePath);
        if (!script)
        {
            reason = EPublishFailure::MissingResource;
            return false;
        }
        reason = EPublishFailure::CannotCreate;
        return kem::core::writeFileBelow(script.data, script.size, TargetFolder, file.relativePath);
    }
    if (kem::core::copyFileBelow(file.sourcePath, TargetFolder, file.relativePath))
        return true;
    // A picture that was loaded, or made, can still write itself.
    if (file.owner && saveImageBelowTarget(*file.owner, file.relativePath))
        return true;
    reason = kem::core::fileExists(file.sourcePath) ? EPublishFailure::CannotCreate : EPublishFailure::SourceUnreadable;
    return false;
}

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
