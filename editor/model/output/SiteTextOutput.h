#pragma once

#include "core/containers/kemArray.h"
#include "core/containers/kemMap.h"
#include "core/containers/kemRecentEntries.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"
#include "render/TextStyle.h"

#include <string>

namespace kem::io
{
class IWriteFile;
} // namespace kem::io

class SiteOutputFiles;
class WebHierarchicalElement;

// A shared CSS class already written into the current page's CSS file.
struct SWrittenMergeableCSSStyle
{
    // The declarations exactly as written.
    kem::core::stringw css;
    // "qfd" followed by a decimal number.
    kem::core::stringw className;
};

// The text of the page being written: where it goes (the page output file,
// or the CSS output file while an external stylesheet is in use and a style
// is open: beginStyle .. endStyle), how wide text becomes bytes (the Unicode
// encoding), element styles and the classes they share, and indentation. A
// null destination swallows the text. The bytes reach their files through
// the run's output files, which hold them while a page is written.
class SiteTextOutput
{
public:
    // files is not owned and outlives this.
    explicit SiteTextOutput(SiteOutputFiles& files);
    // Drops the output files it holds.
    ~SiteTextOutput();
    SiteTextOutput(const SiteTextOutput&) = delete;
    SiteTextOutput& operator=(const SiteTextOutput&) = delete;

    // The settings below (the external stylesheet, the Unicode encoding).
    void copySettingsFrom(const SiteTextOutput& other)
    {
        UseExternalCss = other.UseExternalCss;
        EncodeUnicode = other.EncodeUnicode;
    }
    void setUseExternalCss(bool use) { UseExternalCss = use; }
    bool usesExternalCss() const { return UseExternalCss; }
    void setEncodeUnicodeCharacters(bool encode) { EncodeUnicode = encode; }

    // The output files hold their own reference; the previous file is flushed
    // and dropped. Null is valid and ends the output to that file. Setting the
    // CSS file also forgets the shared classes, which live per CSS file.
    kem::io::IWriteFile* getPageOutputFile() const { return PageOutputFile; }
    void setPageOutputFile(kem::io::IWriteFile* file);
    kem::io::IWriteFile* getCssOutputFile() const { return CssOutputFile; }
    void setCssOutputFile(kem::io::IWriteFile* file);

    // Called before each page: no style is open, no shared classes, level 0.
    void resetPageState();

    // Wide text is written as UTF-8. Unless raw is set, page text (not CSS,
    // not inside a raw-text element: see beginRawTextElement) goes through
    // the Unicode encoding when it is on: every code point above
    // 127 becomes "&#<decimal>;" and an unpaired surrogate "&#65533;" (a
    // reference to a surrogate is invalid HTML). With the encoding off, or
    // raw, an unpaired surrogate becomes the UTF-8 bytes of U+FFFD. Null and
    // empty texts write nothing.
    void write(const char16_t* text, bool raw);
    void write(const kem::core::stringw& text, bool raw);
    // Page text as escapeHtml makes it (entities, a line feed as "<br/>"),
    // then written as above; no escaped copy is made.
    void writeHtmlText(const kem::core::stringw& text);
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
    bool isInRawTextElement() const { return InRawTextElement; }
    // Narrow text is written byte for byte.
    void write(const kem::core::stringc& text);
    void write(const char* text);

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
    bool beginStyle(bool emit, const WebHierarchicalElement* element, const char16_t* idText);
    // Closes the style: with emit set, writes " }\n" (external) or '"'
    // (inline), unless beginStyle had no id to open a rule with; then
    // writing returns to the page file.
    void endStyle(bool emit);

    // Declarations several elements may share. Inline: an optional
    // class="extraClass" and style="css" in the page. External: identical
    // declarations share one class "qfdN" of the current CSS file, whose rule
    // is written there once, and the page gets class="qfdN[ extraClass]".
    // Empty declarations write nothing at all; extraClass may be null.
    void writeStyle(const kem::core::stringw& css, const char16_t* extraClass);
    // The same with UTF-8 declarations; null writes nothing.
    void writeStyle(const char* cssUtf8, const char16_t* extraClass);
    // writeStyle of style.toCss(true, false, true), as a text run's style
    // attribute gives it, with " white-space: nowrap;" added when noWrap is
    // set; without the colour for a run inside a link's <a>, whose colour
    // (in every state of the link) is the link's.
    void writeTextRunStyle(const kem::render::TextStyle& style, bool noWrap, bool linkColoured = false);

    // Two spaces per level into the page file: indent writes the current
    // level (nothing at 0 or below) and raises it; unindent writes the level
    // before lowering when write is set and the level is above 0, then lowers
    // it, also below 0.
    void indent();
    void unindent(bool write);
    kem::s32 getIndentLevel() const { return IndentLevel; }

private:
    bool isWritingCssRule() const { return UseExternalCss && WritingCss; }
    kem::io::IWriteFile* currentDestination() const { return isWritingCssRule() ? CssOutputFile : PageOutputFile; }
    // Appends the bytes write(text, raw) would write to ConvertedText.
    void appendConverted(const char16_t* text, kem::u32 size, bool raw);
    void writeUnits(const char16_t* text, kem::u32 size, bool raw);
    void writeIndentation(kem::s32 level);
    void replaceOutputFile(kem::io::IWriteFile*& slot, kem::io::IWriteFile* file);

    struct STextRunCss
    {
        kem::render::TextStyle style;
        bool linkColoured = false;
        kem::core::stringw css;
        // The shared class css got in the current CSS file, when
        // sharedClassGeneration is SharedStylesGeneration.
        kem::u32 sharedClass = 0;
        kem::u64 sharedClassGeneration = 0;
    };
    // The CSS of a text run's style; the last few are kept, as most runs of
    // a site share a style.
    STextRunCss& textRunEntry(const kem::render::TextStyle& style, bool linkColoured);
    // The index of the shared class for css in WrittenMergeableStyles; a new
    // class writes its rule into the CSS file.
    kem::u32 sharedClassFor(const kem::core::stringw& css);
    // ` class="qfdN[ extraClass]"` into the page.
    void writeClassAttribute(kem::u32 index, const char16_t* extraClass);
    void appendClassName(std::string& out, kem::u32 index) const;
    void forgetSharedStyles();

    SiteOutputFiles& Files;
    kem::io::IWriteFile* PageOutputFile = nullptr;
    kem::io::IWriteFile* CssOutputFile = nullptr;
    bool UseExternalCss = false;
    bool WritingCss = false;
    // beginStyle was asked for a rule but had no id to name it: endStyle
    // then has nothing to close.
    bool StyleCloserWithheld = false;
    bool EncodeUnicode = false;
    bool InRawTextElement = false;
    kem::s32 IndentLevel = 0;
    // The bytes of the wide text being written, kept from one write to the
    // next: pages are written in thousands of small pieces.
    std::string ConvertedText;

    kem::core::array<SWrittenMergeableCSSStyle> WrittenMergeableStyles;
    // Declarations -> position in WrittenMergeableStyles, so that a page with
    // thousands of shared classes is not searched linearly for each one.
    kem::core::map<kem::core::stringw, kem::u32> WrittenMergeableStyleIndex;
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
};
