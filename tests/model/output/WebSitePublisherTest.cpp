/*
 * Tests how the publisher routes, encodes and logs its output, mostly against memory files instead
 * of a disk. Text goes to the page file unless beginStyle has switched it to the CSS file in
 * external mode, and endStyle switches it back, so calls come in pairs and their order decides
 * where bytes land. Shared class numbers, the indent level and the first write error are state
 * inside the publisher, so tests start with a fresh one and check sequences of calls. The last
 * groups use a temporary folder to check which paths are opened, asked about, refused or logged.
 */
#include "model/output/WebSitePublisher.h"

#include "model/TestElements.h"
#include "core/files/CMemoryWriteFile.h"
#include "core/files/IWriteFile.h"
#include "model/output/IAskUserForOverwriteFileCallback.h"
#include "render/TextStyle.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace websitepublishertest
{
using kem::s32;
using kem::u32;
using kem::core::stringc;
using kem::core::stringw;

namespace
{
std::string bytesOf(const CMemoryWriteFile& file)
{
    // The size is passed along because the file's data is raw bytes: a zero byte stays in the
    // text, and no terminator is needed.
    return std::string(reinterpret_cast<const char*>(file.getData()), static_cast<size_t>(file.getSize()));
}

// A publisher that writes no files, with a page and a CSS memory file.
struct MemoryOutput
{
    explicit MemoryOutput(bool externalCss = false)
    {
        // Members are initialised in the order of their declaration, so the publisher and both
        // files exist here. The publisher takes a reference of its own to each file, so a file can
        // be swapped out in a test and still be read through page or css.
        publisher->setUseExternalCss(externalCss);
        publisher->setPageOutputFile(page.get());
        publisher->setCssOutputFile(css.get());
    }
    std::string pageText() const { return bytesOf(*page); }
    std::string cssText() const { return bytesOf(*css); }

    // The second argument is the target folder, the fifth turns file output off, and the last is
    // the overwrite question. Tests that need real files pass false as the fifth.
    kem::RefPtr<WebSitePublisher> publisher =
        kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
    kem::RefPtr<CMemoryWriteFile> page = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    kem::RefPtr<CMemoryWriteFile> css = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
};

// Model classes arrive in higher layers; the publisher only compares and
// hands on their pointers, so distinct addresses stand in for them.
template <class T> T* fakeObject(int& storage)
{
    // The result may be compared and passed on but not dereferenced, as there is only an int
    // behind it. The int has to outlive the pointer.
    return reinterpret_cast<T*>(&storage);
}

// A page element with the HTML id "n7", and one without an id.
struct StyledElements
{
    // A rule head is built from HtmlId and not from the numeric id. That is why unnamed has the id
    // 8 but still counts as an element without an id for external styles.
    StyledElements()
    {
        named.setId(7);
        named.HtmlId = u"n7";
        unnamed.setId(8);
    }
    TestElement named{ElementType::DocumentNode};
    TestElement unnamed{ElementType::DocumentNode};
};

// Takes only half of every write, like a disk that fills up, and can refuse
// its flush.
class ShortWriteFile : public kem::io::IWriteFile
{
public:
    explicit ShortWriteFile(bool shortWrites, bool flushFails = false)
        : ShortWrites(shortWrites), FlushFails(flushFails)
    {
    }
    s32 write(const void*, u32 sizeToWrite) override
    {
        // Calls are counted, not bytes, so a write of size zero shows up as well. No data is kept.
        ++Calls;
        // The division rounds down: 6 bytes are reported as 3, and a single byte as 0. Callers can
        // notice the loss only by comparing the result with the size they asked for.
        return static_cast<s32>(ShortWrites ? sizeToWrite / 2 : sizeToWrite);
    }
    bool seek(s32, bool) override { return false; }
    s32 getPos() const override { return 0; }
    const char* getFileName() const override { return "/site/full.html"; }
    const char16_t* getFileNameW() const override { return u"/site/full.html"; }
    bool flush() override { return !FlushFails; }

    int Calls = 0;

private:
    bool ShortWrites;
    bool FlushFails;
};

// Exposes the log so that a failed file can be seen leaving it.
class LoggingPublisher : public WebSitePublisher
{
public:
    LoggingPublisher() : WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr) {}
    using WebSitePublisher::logPublishedFile;
};

// Gives a fixed answer that the test can change between calls, and keeps the path of each question
// in order. Cancelling is a separate flag, so a test can cancel while Answer is still true.
class FakeOverwriteQuestion : public IAskUserForOverwriteFileCallback
{
public:
    bool askOverwriteFile(const stringw& fullPath) override
    {
        Asked.push_back(fullPath);
        return Answer;
    }
    bool wasCancelled() override { return Cancelled; }

    bool Answer = false;
    bool Cancelled = false;
    kem::core::array<stringw> Asked;
};

std::string readFile(const std::string& path)
{
    // Binary mode keeps line ends as they are on disk. A missing file reads as an empty string, so
    // a test that expects empty text has to prove by other means that the file was opened.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string narrow(const stringw& text)
{
    // The std::string copies the characters before the temporary stringc is destroyed at the end
    // of the statement.
    return stringc(text).c_str();
}
} // namespace

// --- defaults and settings ---

TEST(WebSitePublisher, StartsWithHtml5AndEveryFlagOff)
{
    MemoryOutput out;
    WebSitePublisher& p = *out.publisher;
    EXPECT_EQ(p.getHTMLVersion(), 2);
    EXPECT_FALSE(p.usesExternalCss());
    EXPECT_FALSE(p.isPreviewMode());
    // This one is true because MemoryOutput asks for it in the constructor; it is not a default
    // like the values around it.
    EXPECT_TRUE(p.isNoFileOutput());
    EXPECT_FALSE(p.isIndentAlways());
    EXPECT_FALSE(p.isPluginContentDisabled());
    EXPECT_EQ(p.getRenderer(), nullptr);
    EXPECT_EQ(p.getIndentLevel(), 0);
    EXPECT_EQ(narrow(p.getImageSubDirectory()), "qfd_images");
    EXPECT_FALSE(p.hadWriteError());
}

TEST(WebSitePublisher, BasePublishWritesNothingAndAnswersEmptyText)
{
    MemoryOutput out;
    EXPECT_TRUE(out.publisher->publish().empty());
    EXPECT_EQ(out.page->getSize(), 0);
    EXPECT_EQ(out.publisher->getPublishedFileCount(), 0);
}

TEST(WebSitePublisher, TargetFolderGetsSlashSeparatorsAndFinalSlash)
{
    // Backslashes become slashes and a final slash is added unless there is one: C:\site gives
    // C:/site/. The empty folder has to stay empty, since a slash added to it would name the root
    // folder.
    const struct
    {
        const char16_t* given;
        const char* expected;
    } cases[] = {
        {u"/srv/site", "/srv/site/"},
        {u"/srv/site/", "/srv/site/"},
        {u"C:\\site", "C:/site/"},
        // The two-character rule is for drive letters; here a folder is a folder.
        {u"/a", "/a/"},
        {u"a", "a/"},
        {u"/", "/"},
        {u"", ""},
    };
    for (const auto& c : cases)
    {
        WebSitePublisher p(nullptr, c.given, nullptr, false, true, nullptr);
        EXPECT_EQ(narrow(p.getTargetFolder()), c.expected) << narrow(stringw(c.given));
    }
}

// --- write routing and encoding ---

TEST(WebSitePublisher, UnicodeEncodingTable)
{
    // With encoding on, characters beyond ASCII become decimal references while markup passes
    // unchanged. A surrogate pair is joined first: D83D DE00 is 65536 + 61 * 1024 + 512 = 128512.
    // A surrogate without its partner becomes U+FFFD, which is 65533. In the row with two high
    // surrogates the first is alone and the second pairs with the low one.
    const struct
    {
        const char16_t* text;
        bool encode;
        bool raw;
        const char* expected;
    } cases[] = {
        {u"\u00FC", true, false, "&#252;"},
        {u"caf\u00E9", true, false, "caf&#233;"},
        {u"<a href=\"x\">", true, false, "<a href=\"x\">"},
        {u"\U0001F600", true, false, "&#128512;"},
        {u"x\xD83D", true, false, "x&#65533;"}, // high surrogate at the end
        {u"\xDE00y", true, false, "&#65533;y"}, // low surrogate alone
        {u"\xD83D\xD83D\xDE00", true, false, "&#65533;&#128512;"},
        {u"\u00FC", false, false, "\xC3\xBC"},
        {u"\u00FC", true, true, "\xC3\xBC"},         // raw is plain UTF-8
        {u"x\xD83D", false, false, "x\xEF\xBF\xBD"}, // UTF-8 has no surrogates: U+FFFD
        {u"", true, false, ""},
        {u"", false, false, ""},
    };
    for (const auto& c : cases)
    {
        // The overload for engine strings and the one for C strings have to give the same bytes,
        // so each row runs through both, with a new publisher each time.
        for (const bool engineString : {false, true})
        {
            MemoryOutput out;
            out.publisher->setEncodeUnicodeCharacters(c.encode);
            if (engineString)
                out.publisher->write(stringw(c.text), c.raw);
            else
                out.publisher->write(c.text, c.raw);
            // The row number is the distance of c from the start of the array, which works only
            // because c is a reference into the array and not a copy.
            EXPECT_EQ(out.pageText(), c.expected)
                << "case " << (&c - cases) << (engineString ? " engine string" : " C string");
        }
    }
}

TEST(WebSitePublisher, EmptyAndNullTextsReachNoFile)
{
    MemoryOutput out;
    // A memory file would have size 0 after an empty write too. Counting the calls shows that the
    // publisher doesn't even pass such a text on.
    auto counting = kem::RefPtr<ShortWriteFile>::adopt(new ShortWriteFile(false));
    out.publisher->setPageOutputFile(counting.get());
    out.publisher->write(stringw(), false);
    out.publisher->write(u"", false);
    // The cast picks the overload that receives the null pointer; the narrow one gets its turn
    // below.
    out.publisher->write(static_cast<const char16_t*>(nullptr), false);
    out.publisher->write(stringc());
    out.publisher->write("");
    out.publisher->write(static_cast<const char*>(nullptr));
    EXPECT_EQ(counting->Calls, 0);
}

// The encoding setting applies to wide text only. Narrow text is taken as finished UTF-8, so the
// bytes C3 BC stay two bytes and do not become a reference.
TEST(WebSitePublisher, NarrowTextIsWrittenByteForByteEvenWithEncodingOn)
{
    MemoryOutput out;
    out.publisher->setEncodeUnicodeCharacters(true);
    out.publisher->write("<p>\xC3\xBC");
    out.publisher->write(stringc("</p>"));
    EXPECT_EQ(out.pageText(), "<p>\xC3\xBC</p>");
}

TEST(WebSitePublisher, TextToANullFileIsDropped)
{
    MemoryOutput out;
    out.publisher->setPageOutputFile(nullptr);
    out.publisher->write("<p>");
    out.publisher->write(u"text", false);
    EXPECT_EQ(out.page->getSize(), 0);
    // A null page file is a valid state in which text is discarded, so it must not count as a
    // failed write.
    EXPECT_FALSE(out.publisher->hadWriteError());
}

TEST(WebSitePublisher, CssRuleTextIsNeverEncoded)
{
    MemoryOutput out(true);
    out.publisher->setEncodeUnicodeCharacters(true);
    // In external mode the text that follows goes to the CSS file. Character references mean
    // nothing in CSS, so the setting is ignored there: the same letter comes out as UTF-8 inside
    // the rule and as &#252; in the page after endStyle.
    out.publisher->beginStyle(true, nullptr, u"n1");
    out.publisher->write(u"content:\"\u00FC\";", false);
    out.publisher->endStyle(true);
    out.publisher->write(u"\u00FC", false);
    EXPECT_EQ(out.cssText(), "#n1 { content:\"\xC3\xBC\"; }\n");
    EXPECT_EQ(out.pageText(), "&#252;");
}

// --- beginStyle / endStyle ---

TEST(WebSitePublisher, InlineStyleIsAStyleAttributeInThePage)
{
    MemoryOutput out;
    out.publisher->write("<div");
    // The result tells whether the style goes to the CSS file. Here it is false: beginStyle writes
    // the attribute's name and opening quote into the page, and endStyle writes the closing quote.
    EXPECT_FALSE(out.publisher->beginStyle(true, nullptr, nullptr));
    out.publisher->write("color:red;");
    out.publisher->endStyle(true);
    out.publisher->write(" id=\"n1\">");
    EXPECT_EQ(out.pageText(), "<div style=\"color:red;\" id=\"n1\">");
    EXPECT_EQ(out.css->getSize(), 0);
}

TEST(WebSitePublisher, StyleSequencesOfElementsAndPageAlwaysClose)
{
    // The element writers let the publisher open and close; the page's body
    // and centring container write their own opener between a silent
    // beginStyle and an emitting endStyle.
    struct SSequence
    {
        const char* name;
        const char* tagStart;
        bool emitOnBegin;
        const char* openerInline;
        const char* openerExternal;
        // Both arrays are indexed with the external flag: entry 0 is the inline result and entry 1
        // the external one.
        const char* expectedPage[2];
        const char* expectedCss[2];
    };
    // In the last row the tag start ends with a space, as the style attribute is to follow it. In
    // external mode the attribute goes away and the space stays, hence the space before the
    // closing bracket.
    const SSequence sequences[] = {
        {"element", "<div", true, "", "", {"<div style=\"margin: 0;\">", "<div>"}, {"", "#n7 { margin: 0; }\n"}},
        {"body",
         "<body",
         false,
         " style=\"",
         "body { ",
         {"<body style=\"margin: 0;\">", "<body>"},
         {"", "body { margin: 0; }\n"}},
        {"centring container",
         "<div id=\"centerContentContainer\" ",
         false,
         "style=\"",
         "#centerContentContainer { ",
         {"<div id=\"centerContentContainer\" style=\"margin: 0;\">", "<div id=\"centerContentContainer\" >"},
         {"", "#centerContentContainer { margin: 0; }\n"}},
    };
    StyledElements elements;
    for (const SSequence& sequence : sequences)
        for (const bool external : {false, true})
        {
            MemoryOutput out(external);
            out.publisher->write(sequence.tagStart);
            // With emitOnBegin false nothing is written here, not even the element's id, but the
            // routing is switched all the same. So the opener written next lands in the right
            // file, and endStyle(true) closes it with a quote or a brace.
            out.publisher->beginStyle(sequence.emitOnBegin, &elements.named, nullptr);
            out.publisher->write(external ? sequence.openerExternal : sequence.openerInline);
            out.publisher->write("margin: 0;");
            out.publisher->endStyle(true);
            out.publisher->write(">");
            EXPECT_EQ(out.pageText(), sequence.expectedPage[external]) << sequence.name << " external " << external;
            EXPECT_EQ(out.cssText(), sequence.expectedCss[external]) << sequence.name << " external " << external;
        }
}

TEST(WebSitePublisher, ExternalStyleIsARuleInTheCssFile)
{
    MemoryOutput out(true);
    StyledElements elements;
    out.publisher->write("<div");
    // True means that the text now goes to the CSS file. The head is made of #, the id and an
    // opening brace; the page gets no part of the style, so its tag continues directly with the id
    // attribute.
    EXPECT_TRUE(out.publisher->beginStyle(true, &elements.named, nullptr));
    out.publisher->write("color:red;");
    out.publisher->endStyle(true);
    out.publisher->write(" id=\"n7\">");
    EXPECT_EQ(out.cssText(), "#n7 { color:red; }\n");
    EXPECT_EQ(out.pageText(), "<div id=\"n7\">");
}

TEST(WebSitePublisher, ExternalStyleIdTextWinsOverTheElementsId)
{
    MemoryOutput out(true);
    StyledElements elements;
    out.publisher->beginStyle(true, &elements.named, u"menu1");
    out.publisher->endStyle(true);
    // The two spaces are the one after the opening brace and the one before the closing brace,
    // with no declarations between them. An opened rule is closed even when it is empty.
    EXPECT_EQ(out.cssText(), "#menu1 {  }\n");
}

TEST(WebSitePublisher, ExternalStyleWithoutIdWritesNoRuleHeadAndNoCloser)
{
    StyledElements elements;
    // Neither element nor id text, and an element whose id is empty.
    const WebHierarchicalElement* cases[] = {nullptr, &elements.unnamed};
    for (const WebHierarchicalElement* element : cases)
    {
        MemoryOutput out(true);
        out.publisher->beginStyle(true, element, nullptr);
        out.publisher->write("color:red;");
        // The closer is asked for but left out, because beginStyle had no id to write a head with.
        // A brace alone would break the CSS that follows. The routing still has to return to the
        // page.
        out.publisher->endStyle(true);
        out.publisher->write("<p>");
        // The declarations still go to the CSS file until endStyle.
        EXPECT_EQ(out.cssText(), "color:red;") << (element ? "unnamed" : "null");
        EXPECT_EQ(out.pageText(), "<p>") << (element ? "unnamed" : "null");
    }
}

TEST(WebSitePublisher, ExternalStyleWithoutEmitRoutesTextToTheCssFile)
{
    MemoryOutput out(true);
    // With false on both calls the pair only switches the routing, so the caller writes complete
    // rules itself.
    out.publisher->beginStyle(false, nullptr, nullptr);
    out.publisher->write("body { margin:0; }\n");
    out.publisher->endStyle(false);
    out.publisher->write("<body>");
    EXPECT_EQ(out.cssText(), "body { margin:0; }\n");
    EXPECT_EQ(out.pageText(), "<body>");
}

// --- writeStyle ---

TEST(WebSitePublisher, InlineWriteStyleWritesClassThenStyleAttribute)
{
    MemoryOutput out;
    out.publisher->writeStyle(stringw(u"color:red;"), u"thumb");
    // A null class name leaves the class attribute out.
    out.publisher->writeStyle("color:blue;", nullptr);
    EXPECT_EQ(out.pageText(), " class=\"thumb\" style=\"color:red;\" style=\"color:blue;\"");
    EXPECT_EQ(out.css->getSize(), 0);
}

TEST(WebSitePublisher, ExternalWriteStyleSharesOneClassPerDeclarations)
{
    MemoryOutput out(true);
    WebSitePublisher& p = *out.publisher;
    // The rule goes to the CSS file and only a class to the page, with the caller's class behind
    // the shared one. The second red style finds the equal declarations and reuses qfd1 without a
    // new rule; blue is new and gets qfd2.
    p.writeStyle(stringw(u"color:red;"), u"thumb");
    p.write("|");
    p.writeStyle(stringw(u"color:red;"), nullptr);
    p.write("|");
    p.writeStyle("color:blue;", nullptr);
    p.write("|");
    p.writeStyle(stringw(u"COLOR:red;"), nullptr); // compared case-sensitively
    EXPECT_EQ(out.pageText(), " class=\"qfd1 thumb\"| class=\"qfd1\"| class=\"qfd2\"| class=\"qfd3\"");
    EXPECT_EQ(out.cssText(), ".qfd1 { color:red; }\n.qfd2 { color:blue; }\n.qfd3 { COLOR:red; }\n");
}

TEST(WebSitePublisher, SharedClassesStartAgainForEachCssFileAndPage)
{
    MemoryOutput out(true);
    WebSitePublisher& p = *out.publisher;
    p.writeStyle(stringw(u"color:red;"), nullptr);
    p.writeStyle(stringw(u"color:blue;"), nullptr);

    auto nextCss = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    // The new file has none of the earlier rules, so the known classes must be forgotten. Blue was
    // qfd2 in the first file; here it is written again and becomes qfd1.
    p.setCssOutputFile(nextCss.get());
    p.writeStyle(stringw(u"color:blue;"), nullptr);
    EXPECT_EQ(bytesOf(*nextCss), ".qfd1 { color:blue; }\n");

    // Starting a page forgets the classes as well, although the CSS file stays the same. The rule
    // is therefore written a second time under the same number.
    p.resetPageState();
    p.writeStyle(stringw(u"color:blue;"), nullptr);
    EXPECT_EQ(bytesOf(*nextCss), ".qfd1 { color:blue; }\n.qfd1 { color:blue; }\n");
}

TEST(WebSitePublisher, ClassesOfTextRunsAndUtf8DeclarationsStartAgainForEachCssFileAndPage)
{
    MemoryOutput out(true);
    WebSitePublisher& p = *out.publisher;
    const kem::render::TextStyle style;
    // The expected declarations are taken from the style itself, so the test holds for whatever a
    // default style contains.
    const std::string runCss = narrow(style.toCss(true, false, true));
    // Plain declarations and text runs draw from one counter, giving 1, 2 and 3. The flag adds the
    // nowrap declaration, so the same style needs a second class. The last two calls repeat known
    // styles and must find 2 and 1 again without a new rule.
    const auto writeAll = [&p, &style]
    {
        p.writeStyle("color:red;", nullptr);
        p.writeTextRunStyle(style, false);
        p.writeTextRunStyle(style, true);
        p.writeTextRunStyle(style, false);
        p.writeStyle("color:red;", nullptr);
    };
    const std::string rules =
        ".qfd1 { color:red; }\n.qfd2 { " + runCss + " }\n.qfd3 { " + runCss + " white-space: nowrap; }\n";
    const std::string classes = " class=\"qfd1\" class=\"qfd2\" class=\"qfd3\" class=\"qfd2\" class=\"qfd1\"";

    writeAll();
    EXPECT_EQ(out.cssText(), rules);
    EXPECT_EQ(out.pageText(), classes);

    auto nextCss = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    p.setCssOutputFile(nextCss.get());
    writeAll();
    EXPECT_EQ(bytesOf(*nextCss), rules);

    p.resetPageState();
    writeAll();
    EXPECT_EQ(bytesOf(*nextCss), rules + rules);
    // Neither the change of the CSS file nor the reset touches the page file, so the classes of
    // all three rounds stand there one after the other.
    EXPECT_EQ(out.pageText(), classes + classes + classes);
}

TEST(WebSitePublisher, SharedClassNumbersHaveNoUpperLimit)
{
    MemoryOutput out(true);
    for (s32 i = 1; i <= 10001; ++i)
    {
        // The number leads so that the search for an equal rule stays quick.
        stringc css(i);
        css.append(":x");
        out.publisher->writeStyle(css.c_str(), nullptr);
    }
    const std::string page = out.pageText();
    // Finding both classes side by side shows that the numbering goes on without a gap when it
    // gains a fifth digit.
    EXPECT_NE(page.find(" class=\"qfd9999\" class=\"qfd10000\""), std::string::npos);
    const std::string last = " class=\"qfd10001\"";
    EXPECT_EQ(page.substr(page.size() - last.size()), last);
    const std::string css = out.cssText();
    // The expected last rule is 22 characters long: 9 for the selector, 3 for the opening brace
    // with its spaces, 7 for the declaration, 2 for the closer and 1 for the line end.
    EXPECT_EQ(css.substr(css.size() - 22), ".qfd10001 { 10001:x }\n");
}

// Without declarations the given class name is dropped too, so a caller can't rely on writeStyle
// to put a class on an element that has no style.
TEST(WebSitePublisher, EmptyDeclarationsWriteNothingInBothModes)
{
    for (const bool external : {false, true})
    {
        MemoryOutput out(external);
        out.publisher->writeStyle(stringw(), u"thumb");
        out.publisher->writeStyle("", u"thumb");
        out.publisher->writeStyle(static_cast<const char*>(nullptr), u"thumb");
        EXPECT_EQ(out.page->getSize(), 0) << external;
        EXPECT_EQ(out.css->getSize(), 0) << external;
    }
}

TEST(WebSitePublisher, ExternalWriteStyleInsideAnOpenRuleKeepsTheRuleOpen)
{
    MemoryOutput out(true);
    out.publisher->beginStyle(false, nullptr, nullptr);
    // The class has to go to the page while the open rule keeps the text routed to the CSS file.
    // So writeStyle must put the earlier routing back and not simply return to the page; otherwise
    // the text written next would land in the page.
    out.publisher->writeStyle(stringw(u"color:red;"), nullptr);
    out.publisher->write("p { }\n");
    out.publisher->endStyle(false);
    EXPECT_EQ(out.cssText(), ".qfd1 { color:red; }\np { }\n");
    EXPECT_EQ(out.pageText(), " class=\"qfd1\"");
}

TEST(WebSitePublisher, WriteStyleDeclarationsInUtf8AreEncodedInThePage)
{
    MemoryOutput out;
    out.publisher->setEncodeUnicodeCharacters(true);
    // Unlike narrow text given to write, UTF-8 declarations follow the encoding setting in the
    // page: the bytes C3 BC are the character FC, which is 252.
    out.publisher->writeStyle("font-family:'F\xC3\xBC';", nullptr);
    EXPECT_EQ(out.pageText(), " style=\"font-family:'F&#252;';\"");
}

// --- indentation ---

TEST(WebSitePublisher, IndentationSequence)
{
    MemoryOutput out;
    WebSitePublisher& p = *out.publisher;
    const auto step = [&out](auto action, const std::string& written, s32 level)
    {
        // Only what the action adds is compared, so each step states its own output and not the
        // whole page so far.
        const size_t before = out.pageText().size();
        action();
        EXPECT_EQ(out.pageText().substr(before), written);
        EXPECT_EQ(out.publisher->getIndentLevel(), level);
    };
    // Both calls write two spaces per level before they change the level: indent at level 1 writes
    // two spaces and goes to 2, and unindent(true) at level 2 writes four and goes to 1.
    // unindent(false) changes the level only.
    step([&p] { p.indent(); }, "", 1);
    step([&p] { p.indent(); }, "  ", 2);
    step([&p] { p.unindent(true); }, "    ", 1);
    step([&p] { p.unindent(false); }, "", 0);
    // The level may fall below zero and is not held at 0; negative levels write no spaces. Surplus
    // unindents are thus balanced by the same number of indents later.
    step([&p] { p.unindent(false); }, "", -1);
    step([&p] { p.unindent(true); }, "", -2);
    step([&p] { p.indent(); }, "", -1);
    step([&p] { p.indent(); }, "", 0);
    step([&p] { p.indent(); }, "", 1);
}

TEST(WebSitePublisher, IndentationGoesToThePageEvenInsideACssRule)
{
    MemoryOutput out(true);
    out.publisher->indent();
    out.publisher->beginStyle(false, nullptr, nullptr);
    // The level is 1 by now, so this call writes two spaces. They go to the page although text
    // written with write would go to the CSS file at this point.
    out.publisher->indent();
    out.publisher->endStyle(false);
    EXPECT_EQ(out.pageText(), "  ");
    EXPECT_EQ(out.css->getSize(), 0);
}

// --- queries ---

TEST(WebSitePublisher, WritingPhpPageFollowsThePageFilesName)
{
    // The end of the file's name decides, in upper or lower case, and only while PHP pages are
    // enabled. A folder with .php in its name doesn't count, and without a page file the answer is
    // false.
    const struct
    {
        const char* fileName; // null: no page file
        bool phpEnabled;
        bool expected;
    } cases[] = {
        {"Index.PHP", true, true}, {"shop/order.php", true, true}, {"index.html", true, false},
        {nullptr, true, false},    {"index.php", false, false},    {"/srv/site.php.old/index.html", true, false},
    };
    for (const auto& c : cases)
    {
        MemoryOutput out;
        out.publisher->setPhpPagesEnabled(c.phpEnabled);
        if (c.fileName)
            out.page->setFileName(c.fileName);
        else
            out.publisher->setPageOutputFile(nullptr);
        EXPECT_EQ(out.publisher->isWritingPhpPage(), c.expected) << (c.fileName ? c.fileName : "(none)");
    }
}

TEST(WebSitePublisher, PageOutputFileCanBeSwappedAndRestored)
{
    MemoryOutput out;
    WebSitePublisher& p = *out.publisher;
    auto menu = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    // The getter adds no reference. The pointer stays valid through the swap because out.page
    // holds the file; a caller without a reference of its own has to grab it first.
    kem::io::IWriteFile* old = p.getPageOutputFile();
    EXPECT_EQ(old, out.page.get());
    p.setPageOutputFile(menu.get());
    p.write("<ul>");
    p.setPageOutputFile(old);
    p.write("<p>");
    EXPECT_EQ(bytesOf(*menu), "<ul>");
    EXPECT_EQ(out.pageText(), "<p>");
    EXPECT_EQ(menu->getReferenceCount(), 1); // the publisher let go of it
    // One reference belongs to the test and one to the publisher, so swapping back and forth has
    // neither lost nor leaked one.
    EXPECT_EQ(out.page->getReferenceCount(), 2);
}

TEST(WebSitePublisher, ResolveTemplatePageFollowsTheSubstitution)
{
    int a = 0, b = 0, c = 0;
    Diagram* templatePage = fakeObject<Diagram>(a);
    Diagram* page = fakeObject<Diagram>(b);
    Diagram* otherPage = fakeObject<Diagram>(c);
    MemoryOutput out;
    WebSitePublisher& p = *out.publisher;

    EXPECT_EQ(p.resolveTemplatePage(templatePage), templatePage);
    p.setTemplateSubstitution(templatePage, page);
    EXPECT_EQ(p.getTemplateBeingWritten(), templatePage);
    EXPECT_EQ(p.getPageBeingWritten(), page);
    EXPECT_EQ(p.resolveTemplatePage(templatePage), page);
    // Only the template being written is replaced; another page, or null, comes back as it was
    // given.
    EXPECT_EQ(p.resolveTemplatePage(otherPage), otherPage);
    EXPECT_EQ(p.resolveTemplatePage(nullptr), nullptr);
    // Two nulls end the substitution, after which the template stands for itself again.
    p.setTemplateSubstitution(nullptr, nullptr);
    EXPECT_EQ(p.resolveTemplatePage(templatePage), templatePage);
}

// --- write failures ---

TEST(WebSitePublisher, ShortWriteIsRememberedWithTheFilesName)
{
    MemoryOutput out;
    auto shortFile = kem::RefPtr<ShortWriteFile>::adopt(new ShortWriteFile(true));
    out.publisher->setPageOutputFile(shortFile.get());
    out.publisher->write(u"<p>text</p>", false);
    EXPECT_TRUE(out.publisher->hadWriteError());
    EXPECT_EQ(narrow(out.publisher->getFirstFailedFile()), "/site/full.html");
}

TEST(WebSitePublisher, FlushFailureOnReleaseIsRemembered)
{
    MemoryOutput out;
    auto file = kem::RefPtr<ShortWriteFile>::adopt(new ShortWriteFile(false, true));
    out.publisher->setCssOutputFile(file.get());
    // No style is open, so this goes to the page and the CSS file gets no bytes. The error below
    // can therefore come only from the flush, which happens when the publisher lets go of the
    // file.
    out.publisher->write("x");
    EXPECT_FALSE(out.publisher->hadWriteError());
    out.publisher->setCssOutputFile(nullptr);
    EXPECT_TRUE(out.publisher->hadWriteError());
}

TEST(WebSitePublisher, FileThatWasCutShortLeavesThePublishedFileLog)
{
    auto publisher = kem::RefPtr<LoggingPublisher>::adopt(new LoggingPublisher);
    publisher->logPublishedFile(stringw(u"a.html"), stringw(u"/site/a.html"));
    publisher->logPublishedFile(stringw(u"full.html"), stringw(u"/site/full.html"));
    auto shortFile = kem::RefPtr<ShortWriteFile>::adopt(new ShortWriteFile(true));
    publisher->setPageOutputFile(shortFile.get());
    // The short write takes the file's entry out of the log at once, before the file is released.
    // The entry is found by the full path that the file reports as its name.
    publisher->write("<html>");
    ASSERT_EQ(publisher->getPublishedFileCount(), 1);
    EXPECT_EQ(narrow(publisher->getPublishedFileFullPath(0)), "/site/a.html");
}

// --- openOutputFile and the published-file log ---

TEST(WebSitePublisher, OpenOutputFileCreatesAndLogsTheFile)
{
    filetest::TempFolder folder;
    auto p = kem::RefPtr<WebSitePublisher>::adopt(
        new WebSitePublisher(nullptr, folder.wide().c_str(), nullptr, false, false, nullptr));
    // The folder has to be there first, as openOutputFile does not create missing folders.
    std::filesystem::create_directory(folder.path("shop"));

    kem::io::IWriteFile* file = p->openOutputFile(stringw(u"shop/order.php"));
    ASSERT_NE(file, nullptr);
    p->setPageOutputFile(file);
    // openOutputFile hands its caller a reference. The publisher has taken its own by now, so the
    // caller's must be dropped, or the file would stay open after the publisher lets go of it.
    file->drop();
    p->setPhpPagesEnabled(true);
    EXPECT_TRUE(p->isWritingPhpPage());
    p->write(u"<p>\u00FC</p>", false);
    // Letting go of the file comes before reading it back, so that all bytes have reached the
    // disk.
    p->setPageOutputFile(nullptr);
    EXPECT_EQ(readFile(folder.path("shop/order.php")), "<p>\xC3\xBC</p>");

    kem::io::IWriteFile* again = p->openOutputFile(stringw(u"shop/order.php"));
    ASSERT_NE(again, nullptr);
    again->drop();
    ASSERT_EQ(p->getPublishedFileCount(), 1); // no repeats
    EXPECT_EQ(narrow(p->getPublishedFileRelativePath(0)), "shop/order.php");
    EXPECT_EQ(narrow(p->getPublishedFileFullPath(0)), folder.path("shop/order.php"));
    // An index outside the log, above or below, gives empty text.
    EXPECT_TRUE(p->getPublishedFileRelativePath(1).empty());
    EXPECT_TRUE(p->getPublishedFileFullPath(-1).empty());
    EXPECT_FALSE(p->hadWriteError());
}

TEST(WebSitePublisher, OpenOutputFileRefusesPathsOutsideTheTargetFolder)
{
    filetest::TempFolder folder;
    // The target is a folder inside the temporary one, so a path that climbed out by one level
    // would leave its file where the check at the end looks for it.
    std::filesystem::create_directory(folder.path("site"));
    auto p = kem::RefPtr<WebSitePublisher>::adopt(
        new WebSitePublisher(nullptr, stringw((folder.path("site")).c_str()).c_str(), nullptr, false, false, nullptr));
    // Each path has a part between separators that is empty or made of dots only, and a backslash
    // counts as a separator too. So a leading, doubled or final slash is refused just like a step
    // upwards.
    const char16_t* refused[] = {
        u"",
        u"../escape.html",
        u"a/../../escape.html",
        u"/etc/escape.html",
        u".",
        u"...",
        u"a//b.html",
        u"a/./b.html",
        u"a/",
        u"..\\escape.html",
    };
    for (const char16_t* path : refused)
    {
        kem::io::IWriteFile* file = p->openOutputFile(stringw(path));
        EXPECT_EQ(file, nullptr) << narrow(stringw(path));
        if (file)
            file->drop();
    }
    EXPECT_EQ(p->getPublishedFileCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path("escape.html")));
}

TEST(WebSitePublisher, OpenOutputFileWritesNothingWithoutFileOutput)
{
    filetest::TempFolder folder;
    auto p = kem::RefPtr<WebSitePublisher>::adopt(
        new WebSitePublisher(nullptr, folder.wide().c_str(), nullptr, false, true, nullptr));
    // Null alone doesn't mean failure: with output turned off there is no file and no error
    // either. hadWriteError tells the cases apart.
    EXPECT_EQ(p->openOutputFile(stringw(u"index.html")), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder.path("index.html")));
    EXPECT_FALSE(p->hadWriteError());
}

TEST(WebSitePublisher, OpenOutputFileAsksBeforeReplacingAnExistingFile)
{
    filetest::TempFolder folder;
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the publisher looks at the file.
    std::ofstream(folder.path("index.html")) << "old";
    FakeOverwriteQuestion question;
    auto p = kem::RefPtr<WebSitePublisher>::adopt(
        new WebSitePublisher(nullptr, folder.wide().c_str(), nullptr, false, false, &question));

    question.Answer = false;
    EXPECT_EQ(p->openOutputFile(stringw(u"index.html")), nullptr);
    ASSERT_EQ(question.Asked.size(), 1u);
    EXPECT_EQ(narrow(question.Asked[0]), folder.path("index.html"));
    EXPECT_EQ(readFile(folder.path("index.html")), "old");
    EXPECT_EQ(p->getPublishedFileCount(), 0);
    EXPECT_FALSE(p->hadWriteError()); // declining is no failure

    kem::io::IWriteFile* fresh = p->openOutputFile(stringw(u"new.html"));
    ASSERT_NE(fresh, nullptr); // a new file is not asked about
    fresh->drop();
    EXPECT_EQ(question.Asked.size(), 1u);

    question.Answer = true;
    kem::io::IWriteFile* replaced = p->openOutputFile(stringw(u"index.html"));
    ASSERT_NE(replaced, nullptr);
    replaced->drop();
    // Opening the file already empties it, so the old content is gone before the first write.
    EXPECT_EQ(readFile(folder.path("index.html")), "");
    EXPECT_EQ(p->getPublishedFileCount(), 2);

    // Cancelling stops the output for good, even for a new file that would not be asked about and
    // although Answer is still true.
    question.Cancelled = true;
    EXPECT_EQ(p->openOutputFile(stringw(u"later.html")), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder.path("later.html")));
}

TEST(WebSitePublisher, FileThatCannotBeCreatedIsAWriteErrorAndNotLogged)
{
    filetest::TempFolder folder;
    auto p = kem::RefPtr<WebSitePublisher>::adopt(
        new WebSitePublisher(nullptr, folder.wide().c_str(), nullptr, false, false, nullptr));
    EXPECT_EQ(p->openOutputFile(stringw(u"missing/index.html")), nullptr);
    // A file that can't be created counts as a write error under its full path, unlike a declined
    // question or output that is turned off.
    EXPECT_TRUE(p->hadWriteError());
    EXPECT_EQ(narrow(p->getFirstFailedFile()), folder.path("missing/index.html"));
    EXPECT_EQ(p->getPublishedFileCount(), 0);
}

// A navigation menu, while its page is written, swaps a memory file in as
// the page output file, writes a sub-entry's HTML into it and takes the
// bytes as the entry's text before it puts the page file back: the bytes
// are in the memory file when it reads them, and the page file has the
// page's own bytes only.
TEST(WebSitePublisher, AFileSwappedInWhileAPageIsWrittenHasItsBytesBeforeItIsSwappedOut)
{
    MemoryOutput out;
    WebSitePublisher& p = *out.publisher;
    p.beginPageWrite();
    p.write("<script>menu(\"");
    kem::io::IWriteFile* pageFile = p.getPageOutputFile();
    // The swap below makes the publisher drop its reference to the page file. Grabbing it here
    // keeps the file alive until it is put back, and the drop after that evens the count.
    pageFile->grab();
    auto entry = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    p.setPageOutputFile(entry.get());
    p.write("<span>");
    // This call escapes markup, so & becomes &amp;. The accented letter stays UTF-8 because
    // encoding is off.
    p.writeHtmlText(stringw(u"Caf\u00e9 & Bar"));
    p.write("</span>");
    const std::string entryText = bytesOf(*entry);
    p.setPageOutputFile(pageFile);
    pageFile->drop();
    // The text is narrow and goes in byte for byte, so the &amp; it contains is not escaped a
    // second time.
    p.write(entryText.c_str());
    p.write("\");</script>");
    p.endPageWrite();

    EXPECT_EQ(entryText, "<span>Caf\xc3\xa9 &amp; Bar</span>");
    EXPECT_EQ(out.pageText(), "<script>menu(\"<span>Caf\xc3\xa9 &amp; Bar</span>\");</script>");
}

} // namespace websitepublishertest
