#include "model/output/SiteTextOutput.h"

#include "core/files/IWriteFile.h"
#include "core/text/kemHtmlText.h"
#include "core/text/kemUtf.h"
#include "core/text/kemUtf16.h"
#include "model/output/SiteOutputFiles.h"
#include "model/tree/WebHierarchicalElement.h"

#include <bit>
#include <charconv>
#include <string>

using kem::s32;
using kem::u32;
using kem::core::stringc;
using kem::core::stringw;
using kem::io::IWriteFile;

namespace
{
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
} // namespace

SiteTextOutput::SiteTextOutput(SiteOutputFiles& files) : Files(files) {}

SiteTextOutput::~SiteTextOutput()
{
    if (PageOutputFile)
        PageOutputFile->drop();
    if (CssOutputFile)
        CssOutputFile->drop();
}

void SiteTextOutput::appendConverted(const char16_t* text, u32 size, bool raw)
{
    // CSS has its own escapes; character references mean nothing there, nor
    // in the page's style element.
    if (EncodeUnicode && !raw && !isWritingCssRule() && !InRawTextElement)
        appendEncodedUnicode(ConvertedText, text, size);
    else
        kem::core::appendUtf8(ConvertedText, text, size);
}

void SiteTextOutput::writeUnits(const char16_t* text, u32 size, bool raw)
{
    IWriteFile* file = currentDestination();
    if (!file || size == 0)
        return;
    ConvertedText.clear();
    appendConverted(text, size, raw);
    Files.write(file, ConvertedText.data(), static_cast<u32>(ConvertedText.size()));
}

void SiteTextOutput::writeHtmlText(const stringw& text)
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
    Files.write(file, ConvertedText.data(), static_cast<u32>(ConvertedText.size()));
}

void SiteTextOutput::writeHtmlCode(const stringw& code)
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

void SiteTextOutput::write(const stringw& text, bool raw)
{
    writeUnits(text.c_str(), text.size(), raw);
}

void SiteTextOutput::write(const char16_t* text, bool raw)
{
    if (text)
        writeUnits(text, static_cast<u32>(std::char_traits<char16_t>::length(text)), raw);
}

void SiteTextOutput::write(const stringc& text)
{
    Files.write(currentDestination(), text.c_str(), text.size());
}

void SiteTextOutput::write(const char* text)
{
    if (text)
        Files.write(currentDestination(), text, static_cast<u32>(std::char_traits<char>::length(text)));
}

bool SiteTextOutput::beginStyle(bool emit, const WebHierarchicalElement* element, const char16_t* idText)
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
        Files.write(CssOutputFile, ConvertedText.data(), static_cast<u32>(ConvertedText.size()));
        return true;
    }
    if (emit)
        write(" style=\"");
    return false;
}

void SiteTextOutput::endStyle(bool emit)
{
    if (emit && !StyleCloserWithheld)
        write(UseExternalCss ? " }\n" : "\"");
    StyleCloserWithheld = false;
    WritingCss = false;
}

void SiteTextOutput::writeStyle(const stringw& css, const char16_t* extraClass)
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

u32 SiteTextOutput::sharedClassFor(const stringw& css)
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
    Files.write(CssOutputFile, ConvertedText.data(), static_cast<u32>(ConvertedText.size()));
    return index;
}

void SiteTextOutput::appendClassName(std::string& out, u32 index) const
{
    const stringw& className = WrittenMergeableStyles[index].className;
    kem::core::appendUtf8(out, className.c_str(), className.size());
}

void SiteTextOutput::writeClassAttribute(u32 index, const char16_t* extraClass)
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
    Files.write(PageOutputFile, ConvertedText.data(), static_cast<u32>(ConvertedText.size()));
    WritingCss = wasWritingCss;
}

SiteTextOutput::STextRunCss& SiteTextOutput::textRunEntry(const kem::render::TextStyle& style, bool linkColoured)
{
    // Equal line heights may still be written differently (0 and -0).
    const auto sameLineHeight = [&style](const kem::render::TextStyle& kept)
    { return std::bit_cast<kem::u32>(kept.lineHeight) == std::bit_cast<kem::u32>(style.lineHeight); };
    if (STextRunCss* kept = TextRunCss.find(
            [&](const STextRunCss& entry)
            { return entry.style == style && entry.linkColoured == linkColoured && sameLineHeight(entry.style); }))
        return *kept;
    return TextRunCss.add(STextRunCss{style, linkColoured, style.toCss(true, false, true, !linkColoured)});
}

void SiteTextOutput::writeTextRunStyle(const kem::render::TextStyle& style, bool noWrap, bool linkColoured)
{
    STextRunCss& entry = textRunEntry(style, linkColoured);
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

void SiteTextOutput::writeStyle(const char* cssUtf8, const char16_t* extraClass)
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

void SiteTextOutput::writeIndentation(s32 level)
{
    if (level <= 0 || !PageOutputFile)
        return;
    // Indentation is page layout, so it never lands in an open CSS rule.
    static constexpr char blanks[] = "                                                                ";
    constexpr u32 blankCount = sizeof(blanks) - 1;
    for (u32 left = static_cast<u32>(level) * 2; left > 0;)
    {
        const u32 piece = left < blankCount ? left : blankCount;
        Files.write(PageOutputFile, blanks, piece);
        left -= piece;
    }
}

void SiteTextOutput::indent()
{
    writeIndentation(IndentLevel);
    ++IndentLevel;
}

void SiteTextOutput::unindent(bool writeSpaces)
{
    if (writeSpaces)
        writeIndentation(IndentLevel);
    --IndentLevel;
}

void SiteTextOutput::replaceOutputFile(IWriteFile*& slot, IWriteFile* file)
{
    // The held bytes belong to one of the files held now.
    Files.passHeldBytes();
    if (file)
        file->grab();
    IWriteFile* old = slot;
    slot = file;
    if (!old)
        return;
    if (old == file)
        old->drop();
    else
        Files.release(old);
}

void SiteTextOutput::setPageOutputFile(IWriteFile* file)
{
    replaceOutputFile(PageOutputFile, file);
}

void SiteTextOutput::setCssOutputFile(IWriteFile* file)
{
    replaceOutputFile(CssOutputFile, file);
    forgetSharedStyles();
}

void SiteTextOutput::resetPageState()
{
    WritingCss = false;
    StyleCloserWithheld = false;
    InRawTextElement = false;
    forgetSharedStyles();
    IndentLevel = 0;
}

void SiteTextOutput::forgetSharedStyles()
{
    WrittenMergeableStyles.clear();
    WrittenMergeableStyleIndex.clear();
    NarrowSharedClasses.clear();
    ++SharedStylesGeneration;
}
