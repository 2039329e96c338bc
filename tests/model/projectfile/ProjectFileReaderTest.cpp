/*
 * Checks how a project file is read, by building files byte by byte, loading them into a document
 * and comparing the resulting tree, attributes, extracted pictures and damage flag with what is
 * expected. Small builders nest into one another: attribute blocks go into elements, elements into
 * a whole file, and that goes into a load from memory or from disk. The tree is compared as a line
 * of text holding type codes and Ids in order. Two fixtures hold the state a load depends on: the
 * registered element types and, for embedded pictures, a temporary data folder and a renderer in
 * the global slot. Both must be in place before a load starts.
 */
#include "model/projectfile/WebDeserializer.h"

#include "model/ProjectFileTestSupport.h"
#include "core/files/FileHelpers.h"
#include "core/attributes/IAttributes.h"
#include "model/element/WebBreakPoint.h"
#include "model/projectfile/ILoadProgress.h"
#include "model/site/WebFolder.h"
#include "support/DiskImageRenderer.h"
#include "support/FileTestSupport.h"
#include "support/ScopedRegistration.h"
#include "support/model/StoredAttributesElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

namespace projectfilereadertest
{
using namespace projectfile;
using kem::s32;
using kem::core::stringw;

namespace
{
// The tree below `element` as "code#id(children)", children in order.
std::string describe(const WebHierarchicalElement& element)
{
    const ElementTypeCode type = element.getType();
    std::string text(reinterpret_cast<const char*>(&type), 4);
    text += "#" + std::to_string(element.getId());
    // An element without children gets no brackets, so childListOf can tell an empty document by
    // the missing '('.
    if (!element.getChildren().empty())
    {
        text += "(";
        bool first = true;
        for (const WebHierarchicalElement* child : element.getChildren())
        {
            text += (first ? "" : ",") + describe(*child);
            first = false;
        }
        text += ")";
    }
    return text;
}

// What describe gives for the children alone, without the element's own code and Id, which for a
// loaded document may be random. The first '(' belongs to the element itself and the last
// character is its ')', so both are cut off: "docw#1(text#301)" has 16 characters with '(' at 6,
// and substr(7, 8) leaves "text#301". No children give an empty string.
std::string childListOf(const WebHierarchicalElement& element)
{
    const std::string all = describe(element);
    const auto open = all.find('(');
    return open == std::string::npos ? std::string() : all.substr(open + 1, all.size() - open - 2);
}

// One element chunk: the code, the Id in the element's head and then `rest`, which may hold
// attribute chunks and further element chunks. The loaded element takes its Id from an "Id"
// attribute in `rest`; without one the Id in the head is not used and the element keeps a random
// one.
Bytes element(const char* code, s32 id, const Bytes& rest = {})
{
    return ByteWriter().chunk(elementChunk, elementContent(code, id, rest)).data();
}

// A file that counts as complete: header, the given top-level chunks, an embedded files chunk
// without entries and the end chunk. Leaving off either of the last two makes the load report
// damage, so tests that expect an undamaged load build their file here or in projectWithFiles.
Bytes fileOf(const Bytes& chunks)
{
    return ByteWriter().header().bytes(chunks).emptyEmbeddedFiles().endChunk().data();
}

// Narrows the text so that a failed comparison prints readable characters and can be made against
// plain literals.
std::string u8(const stringw& text)
{
    return filetest::narrow(text);
}

// Keeps the stored element types registered from before the test body until after it. The casts of
// loaded elements to StoredAttributesElement rest on this registration.
class ProjectFileReaderTest : public ::testing::Test
{
protected:
    ScopedStoredElementTypes Types;
};

// Adds what extracting embedded files needs. The order of the members matters: DataHome takes its
// value from Data, and RegisteredRenderer points at Renderer, so each is declared after what it
// uses. Destruction runs the other way round, and the renderer leaves the global slot before it is
// destroyed.
class EmbeddedFilesTest : public ProjectFileReaderTest
{
protected:
    // Where a load puts the files of a project: a folder per project below the data folder set
    // through XDG_DATA_HOME. An empty name gives the folder itself.
    std::string extracted(const std::string& project, const std::string& name = "") const
    {
        return Data.path("Loomtrace/templatedata/" + project + (name.empty() ? "" : "/" + name));
    }
    // Paths of the regular files at any depth, relative to `folder`, so that they can be compared
    // between temporary folders. They are sorted because directory iteration has no fixed order.
    std::vector<std::string> filesUnder(const std::string& folder) const
    {
        std::vector<std::string> names;
        // A folder that was not made counts as empty; the iterator would throw on it.
        if (std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
                if (entry.is_regular_file())
                    names.push_back(std::filesystem::relative(entry.path(), folder).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    filetest::TempFolder Data;
    filetest::ScopedEnv DataHome{"XDG_DATA_HOME", Data.path()};
    kem::test::DiskImageRenderer Renderer;
    ScopedRegistration<kem::render::WebRenderer> RegisteredRenderer{kem::render::globalRendererSlot, &Renderer};
};

// One entry as the writer leaves it: flags, name, size, data. With flags 0 the entry is not
// extracted, which one test uses. The data is passed on as a C string while the size counts the
// whole string, so `bytes` must not contain a zero byte, or size and data would no longer match.
Bytes embeddedFile(const std::u16string& name, const std::string& bytes, s32 flags = 1)
{
    ByteWriter content;
    content.i32(flags).wstr(name).i32(static_cast<std::int32_t>(bytes.size())).text(bytes.c_str());
    return ByteWriter().chunk(ProjectFile::ECI_EMBEDDED_FILE, content.data()).data();
}

// Like fileOf, but with entries in the embedded files chunk. That chunk comes after the elements,
// although elements may need the pictures in it while they are read.
Bytes projectWithFiles(const Bytes& elements, const Bytes& files)
{
    return ByteWriter().header().bytes(elements).chunk(ProjectFile::ECI_EMBEDDED_FILES, files).endChunk().data();
}

// An attribute block starts with its count; then each attribute gives its kind, its name and its
// value. Here there are two: kind 0 is the integer "Id" and kind 2 the string "ImageFile", the
// name under which the picture is looked up.
Bytes imageElement(s32 id, const std::u16string& file)
{
    const Bytes attributes =
        ByteWriter()
            .chunk(attributeChunk,
                   ByteWriter().i32(2).i32(0).wstr(u"Id").i32(id).i32(2).wstr(u"ImageFile").wstr(file).data())
            .data();
    return element("imge", id, attributes);
}
} // namespace

TEST_F(ProjectFileReaderTest, MagicAndVersionDecideWhetherTheFileIsRead)
{
    struct SCase
    {
        const char* magic;
        const char* version;
        ProjectFile::ELoadResult result;
    };
    // The last letter of the magic may be small, but a magic in capitals is refused. Versions up
    // to 0510 load; 0511 is refused just as 0600 and 1510 are, so a step in the last digit is
    // enough to count as newer.
    const SCase cases[] = {
        {"qfdT", "0510", ProjectFile::ELR_LOADED},
        {"qfdt", "0510", ProjectFile::ELR_LOADED},
        {"qfdT", "0509", ProjectFile::ELR_LOADED},
        {"qfdT", "0500", ProjectFile::ELR_LOADED},
        {"qfdT", "0511", ProjectFile::ELR_NEWER_VERSION},
        {"qfdT", "0600", ProjectFile::ELR_NEWER_VERSION},
        {"qfdT", "1510", ProjectFile::ELR_NEWER_VERSION},
        {"QFDT", "0510", ProjectFile::ELR_NOT_A_PROJECT},
        {"PK\x03\x04", "0510", ProjectFile::ELR_NOT_A_PROJECT},
    };
    for (const SCase& c : cases)
    {
        // The header is written out by hand here, since header() gives no choice of magic and
        // version. Four more bytes follow the version and belong to the header: a file that ends
        // before them is not taken for a project.
        const Bytes bytes = ByteWriter()
                                .text(c.magic)
                                .text(c.version)
                                .i32(0)
                                .bytes(element("fold", 300, intAttributes({{u"Id", 300}})))
                                .emptyEmbeddedFiles()
                                .endChunk()
                                .data();
        // Starts as a result that none of the cases expects, so a load that did not report its
        // result would fail the comparison.
        ProjectFile::ELoadResult result = ProjectFile::ELR_NO_FILE;
        auto document = loadDocument(bytes, &result);
        EXPECT_EQ(result, c.result) << c.magic << c.version;
        // A refused file gives the document nothing.
        EXPECT_EQ(document->getChildren().size(), c.result == ProjectFile::ELR_LOADED ? 1u : 0u)
            << c.magic << c.version;
    }
}

TEST_F(ProjectFileReaderTest, MissingFileIsResultZero)
{
    filetest::TempFolder folder;
    auto document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    EXPECT_EQ(document->load(nullptr), ProjectFile::ELR_NO_FILE);
    EXPECT_EQ(document->loadFromFile(stringw()), ProjectFile::ELR_NO_FILE);
    EXPECT_EQ(document->loadFromFile(folder.wide("missing.qfdd")), ProjectFile::ELR_NO_FILE);
    // The folder itself as the path: it exists, but is no file that can be read, and gives the
    // same result as a missing one.
    EXPECT_EQ(document->loadFromFile(folder.wide()), ProjectFile::ELR_NO_FILE);
}

TEST_F(ProjectFileReaderTest, ChunksTheReaderDoesNotKnowAreSkippedWithTheirContent)
{
    // Two unknown things lie between two known elements: a chunk of kind 9, and an element of the
    // unregistered code "zzzz" with a text inside. The text 303 is of a known kind, yet goes with
    // its parent instead of moving up to the document. Image 304 shows that reading goes on
    // exactly behind the skipped content.
    const Bytes bytes = fileOf(ByteWriter()
                                   .bytes(element("text", 301, intAttributes({{u"Id", 301}})))
                                   .chunk(9, ByteWriter().i32(1).i32(2).data())
                                   .bytes(element("zzzz", 302, element("text", 303)))
                                   .bytes(element("imge", 304, intAttributes({{u"Id", 304}})))
                                   .data());
    auto document = loadDocument(bytes);
    EXPECT_EQ(childListOf(*document), "text#301,imge#304");
    // Unknown content is no damage: the user is not warned about it.
    EXPECT_FALSE(document->wasLastLoadDamaged());
}

TEST_F(ProjectFileReaderTest, AttributeChunkWithCountZeroChangesNothing)
{
    // The empty block follows a filled one in the same element, so a reader that cleared or
    // replaced the attributes on each block would lose W = 5.
    const Bytes bytes = fileOf(element("text", 301,
                                       ByteWriter()
                                           .bytes(intAttributes({{u"Id", 301}, {u"W", 5}}))
                                           .chunk(attributeChunk, ByteWriter().i32(0).data())
                                           .data()));
    auto document = loadDocument(bytes);
    ASSERT_EQ(document->getChildren().size(), 1u);
    auto* text = static_cast<StoredAttributesElement*>(*document->getChildren().begin());
    EXPECT_EQ(text->stored().getInt("W"), 5);
}

TEST_F(ProjectFileReaderTest, DocumentChunkFillsADocumentButBuildsNothingInAPage)
{
    auto source = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    source->setId(4000);
    source->setLocalPublishTarget(u"/srv/site", nullptr);
    auto* folder = new WebFolder(source.get());
    folder->setName(u"News");
    // Gives up the reference from `new`; from here the parent's child list keeps the folder alive.
    folder->drop();
    const Bytes bytes = savedBytes(source.get());

    auto document = loadDocument(bytes);
    EXPECT_EQ(document->getId(), 4000);
    EXPECT_EQ(u8(document->getLocalPublishTarget()), "/srv/site");
    ASSERT_EQ(document->getChildren().size(), 1u);
    EXPECT_EQ(u8((*document->getChildren().begin())->getName()), "News");

    // Pasting a whole project into a page.
    auto page =
        kem::RefPtr<StoredAttributesElement>::adopt(new StoredAttributesElement(ElementType::Page, nullptr, nullptr));
    // Works with the reader directly, without a document's load around it, to choose the element
    // that the content is read into.
    auto reader = kem::RefPtr<WebDeserializer>::adopt(new WebDeserializer(readFileOver(bytes).get()));
    kem::u8 version[4];
    // The header has to be read first: readElements goes on from the current position and expects
    // a chunk there.
    ASSERT_TRUE(reader->readHeader(version));
    reader->readElements(page.get());
    // The page is no document, so the document chunk has nothing to fill. The News folder inside
    // it must not end up in the page either.
    EXPECT_TRUE(page->getChildren().empty());
}

// Takes a tree with one attribute of many kinds through save and load, and compares structure,
// document settings and values. The structure includes the Ids, so a load that renewed Ids without
// need would fail here.
TEST_F(ProjectFileReaderTest, WrittenProjectReadsBackAsAnEqualTree)
{
    auto source = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    source->setImageSubDirectory(u"pics", nullptr);
    source->setUploadedFileHash(u"index.html", u"0123456789abcdef0123456789abcdef");
    auto* folder = static_cast<WebFolder*>(source->addFolder(nullptr, nullptr));
    WebHierarchicalElement* page = source->addPage(nullptr, folder, false);
    source->addPageTemplate(nullptr);
    auto* text = new StoredAttributesElement(ElementType::TextNode, page, nullptr);
    kem::io::IAttributes& a = text->stored();
    a.addInt("Int", -7);
    a.addFloat("Float", 0.1f);
    a.addStringW("Text", u"caf\u00e9 \U0001F600");
    a.addBool("Bool", true);
    a.addEnum("Enum", u"Middle", static_cast<const char16_t* const*>(nullptr));
    a.addColor("Color", 0x80123456u);
    a.addColorf("Colorf", {0.1f, 0.2f, 0.3f, 0.4f});
    a.addVector3d("Vector", {1.5f, -2.5f, 3.5f});
    a.addPosition("Position", {-3, 4});
    a.addRect("Rect", {1, 2, 300, 400});
    // The length is given because the first of the two bytes is zero. The value comes back below
    // as the text "00ff", two hexadecimal digits for a byte.
    a.addBinary("Binary", "\x00\xff", 2);
    a.addMatrix("Matrix", kem::core::matrix());
    auto* breakPoints = createElementByType(ElementType::BreakPointData, text, nullptr);
    auto* breakPoint = static_cast<WebBreakPoint*>(createElementByType(ElementType::BreakPoint, breakPoints, nullptr));
    breakPoint->setScreenWidth(480);
    // The elements are released from the inside out. Each drop gives up the creator's reference,
    // while the parent still holds its own.
    breakPoint->drop();
    breakPoints->drop();
    text->drop();

    const Bytes first = savedBytes(source.get(), ProjectFile::ESF_EMBED_FILES);
    ProjectFile::ELoadResult result = ProjectFile::ELR_NO_FILE;
    auto loaded = loadDocument(first, &result);
    ASSERT_EQ(result, ProjectFile::ELR_LOADED);
    EXPECT_FALSE(loaded->wasLastLoadDamaged());
    // Holds for nested elements as well: describe goes down the whole tree, so the break point
    // below its data element below the text is compared too.
    EXPECT_EQ(describe(*loaded), describe(*source));
    EXPECT_EQ(u8(loaded->getImageSubDirectory()), "pics");
    EXPECT_EQ(u8(loaded->getUploadedFileHash(u"index.html")), "0123456789abcdef0123456789abcdef");

    WebElementList texts;
    loaded->collectAllOfType(ElementType::TextNode, texts, false);
    WebHierarchicalElement* loadedText = nullptr;
    for (WebHierarchicalElement* e : texts)
        if (e->getType() == ElementType::TextNode)
            loadedText = e;
    ASSERT_NE(loadedText, nullptr);
    kem::io::IAttributes& b = static_cast<StoredAttributesElement*>(loadedText)->stored();
    EXPECT_EQ(b.getInt("Int"), -7);
    // Exact equality is meant: the float must come back bit for bit, without a detour through
    // decimal text that could round it.
    EXPECT_EQ(b.getFloat("Float"), 0.1f);
    EXPECT_EQ(b.getStringW("Text"), stringw(u"caf\u00e9 \U0001F600"));
    EXPECT_TRUE(b.getBool("Bool"));
    EXPECT_EQ(b.getAttributeType("Enum"), kem::io::EAT_ENUM);
    EXPECT_EQ(b.getStringW("Enum"), stringw(u"Middle"));
    EXPECT_EQ(b.getColor("Color"), 0x80123456u);
    EXPECT_EQ(b.getColorf("Colorf").b, 0.3f);
    EXPECT_EQ(b.getVector3d("Vector").Y, -2.5f);
    EXPECT_EQ(b.getPosition("Position"), kem::core::position2di(-3, 4));
    EXPECT_EQ(b.getRect("Rect"), kem::core::recti(1, 2, 300, 400));
    // A binary value comes back as the string of its text; kinds without a
    // value encoding do not come back.
    EXPECT_EQ(b.getAttributeType("Binary"), kem::io::EAT_STRING);
    EXPECT_EQ(b.getString("Binary"), kem::core::stringc("00ff"));
    EXPECT_FALSE(b.existsAttribute("Matrix"));
    auto* loadedBreakPoint = static_cast<WebBreakPoint*>(loaded->findFirstOfType(ElementType::BreakPoint, false));
    ASSERT_NE(loadedBreakPoint, nullptr);
    EXPECT_EQ(loadedBreakPoint->getScreenWidth(), 480);

    // From here on the file is stable: what was read is written again as is.
    const Bytes second = savedBytes(loaded.get(), ProjectFile::ESF_EMBED_FILES);
    EXPECT_EQ(savedBytes(loadDocument(second).get(), ProjectFile::ESF_EMBED_FILES), second);
}

TEST_F(ProjectFileReaderTest, SavedFileLoadsUnderItsNameAndSaveTakesTheNameOnRequest)
{
    filetest::TempFolder folder;
    auto source = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    source->addPage(nullptr, nullptr, true);
    ASSERT_TRUE(source->saveAs(folder.wide("site.qfdd"), ProjectFile::ESF_EMBED_FILES));
    // Saving under a path leaves the document's own name alone; the next save, with
    // ESF_TAKE_FILE_NAME, sets it. Loading from a path sets it as well.
    EXPECT_TRUE(source->getFileName().empty());
    ASSERT_TRUE(
        source->saveAs(folder.wide("named.qfdd"), ProjectFile::ESF_TAKE_FILE_NAME | ProjectFile::ESF_EMBED_FILES));
    EXPECT_EQ(u8(source->getFileName()), folder.path("named.qfdd"));

    auto loaded = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    ASSERT_EQ(loaded->loadFromFile(folder.wide("site.qfdd")), ProjectFile::ELR_LOADED);
    EXPECT_EQ(u8(loaded->getFileName()), folder.path("site.qfdd"));
    EXPECT_EQ(u8(loaded->getName()), folder.path("site.qfdd"));
    EXPECT_EQ(describe(*loaded), describe(*source));
}

// Broken files, each with the children that must survive and the damage flag. The faults sit in
// lengths, counts and cuts. Where an intact element follows the fault, the expected children tell
// whether reading goes on behind it: after a nested length past its parent it does, after a
// negative length it does not.
TEST_F(ProjectFileReaderTest, MalformedFilesKeepWhatWasReadAndNeverReadPastTheData)
{
    // An intact element put before or after a fault. If it comes second after another element with
    // Id 301, its own Id is renewed and it shows as plain "text", as in the case "nested length
    // past its parent".
    const Bytes good = element("text", 301, intAttributes({{u"Id", 301}, {u"W", 5}}));
    // The integer attribute "Id" with its value but without a count before it, so that a case can
    // put any count in front. An element that still shows as "imge#302" had this attribute read
    // before the fault was met.
    const Bytes attributesHead = ByteWriter().i32(0).wstr(u"Id").i32(302).data();
    // `children` is in the form of childListOf, with Ids other than 301 and 302 taken out. Two of
    // the cases end with an end chunk and still expect damage, so there the flag comes from the
    // fault itself; files without an end chunk are damaged for that reason alone.
    struct SCase
    {
        const char* name;
        Bytes bytes;
        ProjectFile::ELoadResult result;
        std::string children;
        bool damaged;
    };
    // In the case with length -6, a reader that trusted the length would skip the 6 bytes of the
    // chunk header and then go back 6, to the same chunk, for ever. A length past the end is
    // different: the content that is there is still read, and image 302 is kept.
    std::vector<SCase> cases = {
        {"truncated header", ByteWriter().text("qfdT0510").data(), ProjectFile::ELR_NOT_A_PROJECT, "", false},
        {"only a magic", ByteWriter().text("qfdT").data(), ProjectFile::ELR_NOT_A_PROJECT, "", false},
        {"empty", Bytes(), ProjectFile::ELR_NOT_A_PROJECT, "", false},
        // Everything after the header is lost: nothing fails as it is read,
        // yet the end chunk of every written file is missing.
        {"header only", ByteWriter().header().data(), ProjectFile::ELR_LOADED, "", true},
        {"header and end", ByteWriter().header().emptyEmbeddedFiles().endChunk().data(), ProjectFile::ELR_LOADED, "",
         false},
        {"negative length", ByteWriter().header().bytes(good).u16(2).i32(-6).bytes(good).data(),
         ProjectFile::ELR_LOADED, "text#301", true},
        {"length past the end",
         ByteWriter()
             .header()
             .bytes(good)
             .u16(2)
             .i32(100000)
             .text("imge")
             .i32(302)
             .bytes(intAttributes({{u"Id", 302}}))
             .data(),
         ProjectFile::ELR_LOADED, "text#301,imge#302", true},
        {"nested length past its parent",
         ByteWriter()
             .header()
             .chunk(elementChunk, ByteWriter()
                                      .bytes(elementContent("text", 301, intAttributes({{u"Id", 301}})))
                                      .u16(2)
                                      .i32(5000)
                                      .text("imge")
                                      .i32(302)
                                      .data())
             .bytes(good)
             .data(),
         ProjectFile::ELR_LOADED, "text#301(imge),text", true},
        {"huge string count",
         ByteWriter()
             .header()
             .bytes(good)
             .chunk(elementChunk,
                    ByteWriter()
                        .text("imge")
                        .i32(302)
                        .chunk(attributeChunk, ByteWriter().i32(2).bytes(attributesHead).i32(2).i32(0x7FFFFFF0).data())
                        .data())
             .data(),
         ProjectFile::ELR_LOADED, "text#301,imge#302", true},
        {"string count past the chunk",
         ByteWriter()
             .header()
             .chunk(elementChunk,
                    ByteWriter()
                        .text("imge")
                        .i32(302)
                        .chunk(attributeChunk, ByteWriter().i32(2).bytes(attributesHead).i32(2).i32(20).u16('x').data())
                        .data())
             .bytes(good)
             .data(),
         ProjectFile::ELR_LOADED, "imge#302", true},
        {"huge attribute count",
         ByteWriter()
             .header()
             .chunk(elementChunk, ByteWriter()
                                      .text("imge")
                                      .i32(302)
                                      .chunk(attributeChunk, ByteWriter().i32(0x7FFFFFFF).bytes(attributesHead).data())
                                      .data())
             .data(),
         ProjectFile::ELR_LOADED, "imge#302", true},
        {"negative attribute count",
         ByteWriter()
             .header()
             .bytes(element("imge", 302, ByteWriter().chunk(attributeChunk, ByteWriter().i32(-5).data()).data()))
             .bytes(good)
             .emptyEmbeddedFiles()
             .endChunk()
             .data(),
         ProjectFile::ELR_LOADED, "imge,text#301", true},
        {"attribute block shorter than its chunk",
         ByteWriter()
             .header()
             .bytes(element("imge", 302,
                            ByteWriter()
                                .chunk(attributeChunk, ByteWriter().i32(1).bytes(attributesHead).i32(77).i32(78).data())
                                .data()))
             .bytes(good)
             .emptyEmbeddedFiles()
             .endChunk()
             .data(),
         ProjectFile::ELR_LOADED, "imge#302,text#301", true},
        {"cut in an element header", ByteWriter().header().bytes(good).u16(2).i32(8).text("im").data(),
         ProjectFile::ELR_LOADED, "text#301", true},
        {"cut in a chunk header", ByteWriter().header().bytes(good).u16(2).u8(1).data(), ProjectFile::ELR_LOADED,
         "text#301", true},
    };
    // Nesting far deeper than any project: the deep part is skipped whole.
    Bytes deep = element("text", 999, intAttributes({{u"Id", 999}}));
    // Wraps the innermost text 999 a thousand times, so the outermost element has the Id 1999 and
    // 1001 elements lie inside one another.
    for (int i = 0; i < 1000; ++i)
        deep = element("text", 1000 + i, deep);
    // The children are left empty here because this case is checked by its depth further down, not
    // by comparing text.
    cases.push_back(
        {"deep nesting", ByteWriter().header().bytes(deep).bytes(good).data(), ProjectFile::ELR_LOADED, "", true});
    // Document chunks inside document chunks fill the one document, so they
    // build nothing, but they nest all the same: far more of them than the
    // stack has room for.
    ByteWriter documents;
    // The chunks are written as heads one after another instead of wrapping finished bytes 20000
    // times, which would copy the growing content at each level.
    documents.header();
    constexpr std::int32_t documentLevels = 20000;
    // A level takes 14 bytes: 6 of chunk header, 4 of code, 4 of Id. Its length covers its own 8
    // bytes of content and the 14 of each level inside it: the innermost gets 8, the outermost 8 +
    // 19999 * 14 = 279994. All levels therefore end at the same byte, and the intact element after
    // them is again a child of the document.
    for (std::int32_t level = 0; level < documentLevels; ++level)
        documents.u16(elementChunk).i32(8 + (documentLevels - 1 - level) * 14).text("docw").i32(level);
    cases.push_back({"deep document chunks", documents.bytes(good).data(), ProjectFile::ELR_LOADED, "text#301", true});

    for (const SCase& c : cases)
    {
        // An exact-size copy, so that reading past the data would be seen by
        // the address sanitizer.
        auto* copy = new kem::u8[c.bytes.size() + 1];
        std::copy(c.bytes.begin(), c.bytes.end(), copy);
        // Nothing here deletes the copy: the last argument, true, leaves that to the memory file.
        auto file = kem::RefPtr<kem::io::IReadFile>::adopt(
            kem::io::createMemoryReadFile(copy, static_cast<s32>(c.bytes.size()), "broken.qfdd", true));
        auto document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
        EXPECT_EQ(document->load(file.get()), c.result) << c.name;
        // Checked by walking down the first children instead of by text. The levels up to the
        // limit are kept, what lies deeper is gone, and the intact element behind the whole nest
        // is still read as the document's last child.
        if (std::string(c.name) == "deep nesting")
        {
            const WebHierarchicalElement* e = document.get();
            s32 depth = 0;
            while (!e->getChildren().empty())
            {
                e = *e->getChildren().begin();
                ++depth;
            }
            EXPECT_EQ(depth, ProjectFile::MaxElementDepth) << c.name;
            EXPECT_EQ(describe(**document->getChildren().getLast()), "text#301") << c.name;
        }
        else
        {
            std::string children = childListOf(*document);
            // Elements whose "Id" was not read keep a fresh random Id.
            for (const char* code : {"imge", "text"})
            {
                const std::string prefix = std::string(code) + "#";
                // Takes random Ids out of the text, because they differ from run to run. Both
                // codes have four letters, so the '#' is at `at` + 4 and the Id at `at` + 5, up to
                // the next bracket, comma or the end. "text#301(imge#87654),text#99" becomes
                // "text#301(imge),text". The search goes on from `at` + 1, which is still right
                // after an erase, since that removes only characters behind it.
                for (auto at = children.find(prefix); at != std::string::npos; at = children.find(prefix, at + 1))
                {
                    auto end = children.find_first_of(",()", at);
                    const std::string id =
                        children.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
                    // 301 and 302 are the Ids the cases write into attributes; another one means
                    // that the "Id" was not read or was renewed as a repeat. The '#' is erased
                    // together with the digits.
                    if (id != "301" && id != "302")
                        children.erase(at + 4, id.size() + 1);
                }
            }
            EXPECT_EQ(children, c.children) << c.name;
        }
        EXPECT_EQ(document->wasLastLoadDamaged(), c.damaged) << c.name;
    }
}

// A page is laid out and drawn whole each time it shows: the elements
// beyond the most a page holds are left out, the file is damaged, and the
// next page starts counting anew.
TEST_F(ProjectFileReaderTest, ElementsBeyondTheMostAPageHoldsAreLeftOut)
{
    // Exactly the limit must load without damage; two more must be cut back to the limit and
    // reported. Together they pin down the side on which the boundary lies.
    for (const kem::u32 count : {ProjectFile::MaxElementsPerPage, ProjectFile::MaxElementsPerPage + 2})
    {
        SCOPED_TRACE(count);
        ByteWriter children;
        // Has no attributes, so its children get random Ids and the 0 in the head causes no clash.
        const Bytes child = element("text", 0);
        for (kem::u32 i = 0; i < count; ++i)
            children.bytes(child);
        auto document =
            loadDocument(fileOf(ByteWriter()
                                    .bytes(element("page", 1, children.data()))
                                    .bytes(element("page", 2, ByteWriter().bytes(child).bytes(child).data()))
                                    .data()));
        ASSERT_EQ(document->getChildren().size(), 2u);
        EXPECT_EQ((*document->getChildren().begin())->getChildren().size(), ProjectFile::MaxElementsPerPage);
        // Two elements fit into the second page even after a full first one: the count belongs to
        // a page, not to the file.
        EXPECT_EQ((*document->getChildren().getLast())->getChildren().size(), 2u);
        EXPECT_EQ(document->wasLastLoadDamaged(), count > ProjectFile::MaxElementsPerPage);
    }
}

// A file cut exactly where a chunk ends reads without a fault, yet it lost
// its embedded files, its end or everything after the header: it is
// damaged, so the user is told before a save makes the loss permanent.
TEST_F(ProjectFileReaderTest, AFileCutWhereAChunkEndsIsDamaged)
{
    auto source = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    source->addFolder(nullptr, nullptr);
    const Bytes whole = fileOf(ByteWriter()
                                   .bytes(element("fold", 300, intAttributes({{u"Id", 300}})))
                                   .bytes(element("text", 301, intAttributes({{u"Id", 301}})))
                                   .data());
    // Where each top-level chunk ends: the end of the header, of each
    // element, of the embedded files and of the end chunk (the whole file).
    std::vector<std::size_t> ends{ProjectFile::HeaderSize};
    // Walks the file from chunk to chunk by the lengths alone, without going into nested chunks,
    // until the last end reaches the size of the file.
    while (ends.back() < whole.size())
    {
        const std::size_t at = ends.back();
        // The length is the four bytes after the two of the chunk's kind, lowest byte first. The
        // top byte is made unsigned before the shift, because a value of 128 or more moved up by
        // 24 does not fit into an int.
        const auto length = static_cast<std::size_t>(whole[at + 2] | whole[at + 3] << 8 | whole[at + 4] << 16 |
                                                     static_cast<std::uint32_t>(whole[at + 5]) << 24);
        ends.push_back(at + ProjectFile::ChunkHeaderSize + length);
    }
    // The header, two elements, the embedded files and the end chunk. A walk that went wrong would
    // be noticed here, before its cuts are used.
    ASSERT_EQ(ends.size(), 5u);
    ASSERT_EQ(ends.back(), whole.size());
    for (std::size_t cut : ends)
    {
        SCOPED_TRACE(cut);
        ProjectFile::ELoadResult result = ProjectFile::ELR_NO_FILE;
        auto document = loadDocument(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)), &result);
        EXPECT_EQ(result, ProjectFile::ELR_LOADED);
        // The last of the cuts keeps the whole file and is the one that must load undamaged; the
        // four before it each lose at least the end chunk.
        EXPECT_EQ(document->wasLastLoadDamaged(), cut != whole.size());
    }
    // A written project with its pictures embedded, cut before them.
    const Bytes saved = savedBytes(source.get(), ProjectFile::ESF_EMBED_FILES);
    // Takes off the last 16 bytes: the end chunk, which is a bare header of 6, and the embedded
    // files chunk with its header of 6 and 4 bytes of content. This fits because the project has
    // no pictures to embed.
    const Bytes withoutFiles(saved.begin(), saved.end() - 2 * ProjectFile::ChunkHeaderSize - 4);
    EXPECT_FALSE(loadDocument(saved)->wasLastLoadDamaged());
    EXPECT_TRUE(loadDocument(withoutFiles)->wasLastLoadDamaged());
}

TEST_F(ProjectFileReaderTest, DuplicateIdsAreRenewedAndReferencesInTheirPageFollow)
{
    // A line stands for any element that refers to another one by Id: FromID names the shape it
    // starts at.
    auto lineTo = [](s32 id, s32 to) { return element("line", id, intAttributes({{u"Id", id}, {u"FromID", to}})); };
    // Page 500 holds shape 600 and a line to it. Page 700 repeats both Ids and has a second shape
    // 600 after its line, so the reference there could mean either shape.
    const Bytes bytes = fileOf(ByteWriter()
                                   .bytes(element("page", 500,
                                                  ByteWriter()
                                                      .bytes(intAttributes({{u"Id", 500}}))
                                                      .bytes(element("shap", 600, intAttributes({{u"Id", 600}})))
                                                      .bytes(lineTo(601, 600))
                                                      .data()))
                                   .bytes(element("page", 700,
                                                  ByteWriter()
                                                      .bytes(intAttributes({{u"Id", 700}}))
                                                      .bytes(element("shap", 600, intAttributes({{u"Id", 600}})))
                                                      .bytes(lineTo(601, 600))
                                                      .bytes(element("shap", 600, intAttributes({{u"Id", 600}})))
                                                      .data()))
                                   .data());
    auto document = loadDocument(bytes);
    WebElementList all;
    document->collectAllOfType(ElementType::Unknown, all, true);
    std::vector<s32> ids;
    for (WebHierarchicalElement* e : all)
        ids.push_back(e->getId());
    // Once sorted, equal Ids would stand side by side, and adjacent_find would stop at them.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << describe(*document);

    // The child at a position within the page at a position, both counted from 0. Positions are
    // used because the renewed Ids are not known beforehand.
    auto nth = [&](s32 page, s32 child)
    {
        auto it = document->getChildren().begin();
        for (s32 i = 0; i < page; ++i)
            ++it;
        auto c = (*it)->getChildren().begin();
        for (s32 i = 0; i < child; ++i)
            ++c;
        return static_cast<StoredAttributesElement*>(*c);
    };
    // The first element with an Id keeps it, and so the reference in the first page stays 600.
    EXPECT_EQ(nth(0, 0)->getId(), 600);
    EXPECT_EQ(nth(0, 1)->stored().getInt("FromID"), 600);
    const s32 renewed = nth(1, 0)->getId();
    // New Ids are expected above 100, here and in the tests below.
    EXPECT_GT(renewed, 100);
    EXPECT_NE(renewed, 600);
    // The line in the second page must follow the shape of its own page, not stay with 600 in the
    // first. With two shapes 600 in that page, it goes to the first one, which also lies before
    // the line.
    EXPECT_EQ(nth(1, 1)->stored().getInt("FromID"), renewed);
    EXPECT_NE(nth(1, 2)->getId(), 600);
    EXPECT_NE(nth(1, 2)->getId(), renewed);
}

TEST_F(ProjectFileReaderTest, AnElementRepeatingTheDocumentsOwnIdIsRenewed)
{
    // The document's Id comes from its attributes, read after the element
    // that repeats it; the element is renewed, the document keeps its Id.
    const Bytes bytes = fileOf(ByteWriter()
                                   .bytes(element("page", 600, intAttributes({{u"Id", 600}})))
                                   .bytes(intAttributes({{u"Id", 600}}))
                                   .data());
    auto document = loadDocument(bytes);
    ASSERT_EQ(document->getChildren().size(), 1u);
    EXPECT_EQ(document->getId(), 600);
    EXPECT_NE((*document->getChildren().begin())->getId(), 600);
}

TEST_F(ProjectFileReaderTest, IdsOfAnyValueStayWhileUniqueAndOnlyRepeatedOnesAreRenewed)
{
    // Many elements, Ids at the ends of the range among them; the last one
    // repeats an Id of the first hundred, or none.
    const std::vector<s32> special = {std::numeric_limits<s32>::min(), -1, 0, 1, std::numeric_limits<s32>::max()};
    for (const bool repeat : {false, true})
    {
        std::vector<s32> ids = special;
        // Spreads 2000 Ids over 1000 to 101002 in no sorted order. They differ from one another
        // because 7919 and 100003 have no common divisor and i stays below 100003. The largest
        // product, 1999 * 7919 = 15830081, fits into an s32. The page's own Id 500 lies outside
        // this range.
        for (s32 i = 0; i < 2000; ++i)
            ids.push_back(1000 + i * 7919 % 100003);
        // Index 70 lies behind the 5 special values, so it is i = 65: 65 * 7919 = 514735, which
        // leaves 14720 when divided by 100003, and the Id is 15720. The 5 of the other run occurs
        // nowhere else in the list.
        ids.push_back(repeat ? ids[70] : 5);
        ByteWriter page;
        page.bytes(intAttributes({{u"Id", 500}}));
        for (s32 id : ids)
            page.bytes(element("shap", id, intAttributes({{u"Id", id}})));
        auto document = loadDocument(fileOf(element("page", 500, page.data())));
        ASSERT_EQ(document->getChildren().size(), 1u);
        const WebElementList& children = (*document->getChildren().begin())->getChildren();
        ASSERT_EQ(children.size(), ids.size());
        std::vector<s32> loaded;
        for (const WebHierarchicalElement* child : children)
            loaded.push_back(child->getId());
        // All but the last must come back unchanged and in order, also the negative ones, 0 and
        // both ends of the range: a strange value is no reason to renew an Id.
        EXPECT_TRUE(std::equal(ids.begin(), ids.end() - 1, loaded.begin())) << repeat;
        if (repeat)
        {
            // The earlier element has kept the Id, and the repeating one at the end has a
            // different one.
            EXPECT_EQ(std::count(loaded.begin(), loaded.end(), ids[70]), 1);
            EXPECT_GT(loaded.back(), 100);
        }
        else
        {
            EXPECT_EQ(loaded.back(), 5);
        }
    }
    // Two of the Id that no other value can stand for.
    const s32 lowest = std::numeric_limits<s32>::min();
    auto document = loadDocument(fileOf(ByteWriter()
                                            .bytes(element("shap", lowest, intAttributes({{u"Id", lowest}})))
                                            .bytes(element("shap", lowest, intAttributes({{u"Id", lowest}})))
                                            .data()));
    ASSERT_EQ(document->getChildren().size(), 2u);
    EXPECT_EQ((*document->getChildren().begin())->getId(), lowest);
    EXPECT_GT((*document->getChildren().getLast())->getId(), 100);
}

TEST_F(ProjectFileReaderTest, AttributeNamesMetAgainInAnyOrderOrEverNewAllComeBack)
{
    auto attributes = [](const std::vector<std::pair<std::u16string, s32>>& ints, const std::u16string& enumName,
                         const std::u16string& enumValue)
    {
        // Writes the integers in the given order, repeated names included, and the enumeration
        // last; the count is therefore one more than the integers.
        ByteWriter w;
        w.i32(static_cast<std::int32_t>(ints.size() + 1));
        for (const auto& [name, value] : ints)
            w.i32(kem::io::EAT_INT).wstr(name).i32(value);
        w.i32(kem::io::EAT_ENUM).wstr(enumName).wstr(enumValue);
        return ByteWriter().chunk(attributeChunk, w.data()).data();
    };
    // More names than the reader keeps apart at once.
    std::vector<std::pair<std::u16string, s32>> many = {{u"Id", 303}};
    // The three letters are the digits of i to the base 26, lowest first, so no two names are
    // equal: i = 700 gives 24, 0 and 1, thus "NameYAB". The last letter gets no further than H,
    // since 4999 / 676 is 7.
    for (s32 i = 0; i < 5000; ++i)
        many.emplace_back(u"Name" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                              std::u16string(1, static_cast<char16_t>(u'A' + i / 26 % 26)) +
                              std::u16string(1, static_cast<char16_t>(u'A' + i / 676)),
                          i);
    const Bytes bytes = fileOf(
        ByteWriter()
            .bytes(element("text", 301,
                           attributes({{u"", 9}, {u"Id", 301}, {u"Width", 1}, {u"Height", 2}}, u"Mode", u"on")))
            .bytes(element("text", 302,
                           attributes({{u"Height", 4}, {u"Id", 302}, {u"Width", 3}, {u"Width", 5}}, u"Mode", u"off")))
            .bytes(element("text", 303, attributes(many, u"Mode", u"café")))
            // Names that differ only where the narrow name keeps nothing.
            .bytes(element("text", 304,
                           attributes({{u"Id", 304}, {u"Width", 6}, {u"WidŴh", 7}, {u"WiĀx", 8}}, u"Wi", u"x")))
            .data());
    auto document = loadDocument(bytes);
    EXPECT_FALSE(document->wasLastLoadDamaged());
    std::vector<StoredAttributesElement*> texts;
    for (WebHierarchicalElement* child : document->getChildren())
        texts.push_back(static_cast<StoredAttributesElement*>(child));
    ASSERT_EQ(texts.size(), 4u);

    // The Id is the element's own, not kept among the attributes.
    kem::io::IAttributes& first = texts[0]->stored();
    EXPECT_EQ(texts[0]->getId(), 301);
    // A copy left among the attributes would be a second Id that could differ from the element's
    // own after a renewal.
    EXPECT_FALSE(first.existsAttribute("Id"));
    EXPECT_EQ(first.getInt("Width"), 1);
    EXPECT_EQ(first.getInt("Height"), 2);
    EXPECT_EQ(u8(first.getStringW("Mode")), "on");
    // An empty name is a name too: the attribute stays and can be found by it.
    EXPECT_EQ(first.getInt(""), 9);

    kem::io::IAttributes& second = texts[1]->stored();
    EXPECT_EQ(texts[1]->getId(), 302);
    // Height, Width, Width and Mode: the order is that of this element, not that of the one
    // before, and a repeated name is kept twice. Looked up by name the first Width answers with 3;
    // the second, with 5, is reached by its index 2.
    ASSERT_EQ(second.getAttributeCount(), 4u);
    EXPECT_STREQ(second.getAttributeName(0), "Height");
    EXPECT_EQ(second.getInt("Width"), 3);
    EXPECT_EQ(second.getInt(2), 5);
    EXPECT_EQ(u8(second.getStringW("Mode")), "off");

    // In its Mode the letter é, U+00E9, becomes the char -23 when narrowed, and widening that with
    // its sign gives U+FFE9, the character expected below.
    kem::io::IAttributes& third = texts[2]->stored();
    // The 5000 numbered names and Mode; the Id at the front of `many` is not among them. The loop
    // below skips it too by reading from index i + 1.
    ASSERT_EQ(third.getAttributeCount(), 5001u);
    for (s32 i = 0; i < 5000; ++i)
        ASSERT_EQ(third.getInt(std::string(many[static_cast<std::size_t>(i) + 1].first.begin(),
                                           many[static_cast<std::size_t>(i) + 1].first.end())
                                   .c_str()),
                  i);
    // An enumeration's text is narrowed and widened again, as the narrow
    // text of an enumeration is.
    EXPECT_EQ(third.getStringW("Mode"), stringw(u"caf￩"));

    // A name keeps the low bytes of its units up to the first unit whose
    // low byte is 0: names that differ in the file may read alike, and then
    // the first of them answers.
    kem::io::IAttributes& fourth = texts[3]->stored();
    // Width, Width, Wi and Wi. The second unit list has U+0174, whose low byte 0x74 is 't', so it
    // reads as Width as well. In the third, U+0100 has the low byte 0 and ends the name after
    // "Wi", the same name as that of the enumeration behind it.
    ASSERT_EQ(fourth.getAttributeCount(), 4u);
    EXPECT_STREQ(fourth.getAttributeName(1), "Width");
    EXPECT_STREQ(fourth.getAttributeName(2), "Wi");
    EXPECT_EQ(fourth.getInt("Width"), 6);
    EXPECT_EQ(fourth.getInt("Wi"), 8);
    EXPECT_EQ(fourth.getAttributeType("Wi"), kem::io::EAT_INT);

    // What was read is written again as it was read.
    const Bytes saved = savedBytes(document.get());
    EXPECT_EQ(savedBytes(loadDocument(saved).get()), saved);
}

// Sets read one after another with the names met before, each name looked
// up twice running (the second lookup tried right after the first one's
// answer first): every lookup answers the first attribute of its name, also
// where two names of the file narrow to one.
TEST_F(ProjectFileReaderTest, EachLookupOfASetReadFindsTheFirstAttributeOfItsName)
{
    // The second and fourth sets repeat the one before, so a guess based on the last set is right
    // there. The third and the fifth differ from theirs after a common beginning, so the same
    // guess goes wrong: in the third, Height moves from index 2 to 3, and in the fifth it is
    // missing.
    const std::vector<std::vector<std::u16string>> sets = {
        {u"Alpha", u"Width", u"Height"},
        {u"Alpha", u"Width", u"Height"},
        {u"Alpha", u"Width", u"Wid\u0174h", u"Height"},
        {u"Alpha", u"Width", u"Wid\u0174h", u"Height"},
        {u"Alpha", u"Width", u"Alpha", u"Width"},
    };
    // Bare attribute blocks one after another, without chunks or a file header: each call of
    // readAttributes takes one block and leaves the reader at the next. The value of an attribute
    // is its index in the set.
    ByteWriter w;
    for (const std::vector<std::u16string>& names : sets)
    {
        w.i32(static_cast<std::int32_t>(names.size()));
        for (std::size_t i = 0; i < names.size(); ++i)
            w.i32(kem::io::EAT_INT).wstr(names[i]).i32(static_cast<std::int32_t>(i));
    }
    const Bytes bytes = w.data();
    auto reader = kem::RefPtr<WebDeserializer>::adopt(new WebDeserializer(readFileOver(bytes).get()));
    for (std::size_t s = 0; s < sets.size(); ++s)
    {
        auto set = kem::RefPtr<kem::io::IAttributes>::adopt(reader->readAttributes());
        ASSERT_TRUE(set) << "set " << s;
        for (const char* name : {"Alpha", "Width", "Height"})
        {
            s32 first = -1;
            // Runs from the back, so the last hit stored is the lowest index. If there is none, as
            // for Height in the last set, -1 remains, which is also what findAttribute must
            // answer.
            for (s32 i = static_cast<s32>(set->getAttributeCount()) - 1; i >= 0; --i)
                if (std::string(set->getAttributeName(i)) == name)
                    first = i;
            EXPECT_EQ(set->findAttribute(name), first) << "set " << s << " " << name;
            // The same question again: the first answer must not change what the reader's or the
            // set's memory of names gives for the second.
            EXPECT_EQ(set->findAttribute(name), first) << "set " << s << " " << name << " again";
        }
    }
}

TEST_F(ProjectFileReaderTest, NamesThatWouldPublishToOneFileOrFolderAreMadeUnique)
{
    // A page's name comes from the attribute "FileName", a folder's from "Name"; the two helpers
    // differ in this and in the content a folder takes.
    auto page = [](s32 id, const std::u16string& name)
    {
        const Bytes attributes =
            ByteWriter()
                .chunk(attributeChunk,
                       ByteWriter().i32(2).i32(0).wstr(u"Id").i32(id).i32(2).wstr(u"FileName").wstr(name).data())
                .data();
        return element("page", id, attributes);
    };
    auto folder = [](s32 id, const std::u16string& name, const Bytes& content)
    {
        const Bytes attributes =
            ByteWriter()
                .chunk(attributeChunk,
                       ByteWriter().i32(2).i32(0).wstr(u"Id").i32(id).i32(2).wstr(u"Name").wstr(name).data())
                .data();
        return element("fold", id, ByteWriter().bytes(attributes).bytes(content).data());
    };
    // Names are compared without regard to case, and within one parent. The two index.html in
    // different folders therefore do not clash, while News and news do.
    const Bytes bytes =
        fileOf(ByteWriter()
                   .bytes(folder(400, u"News", page(401, u"index.html")))
                   .bytes(folder(402, u"news", page(403, u"index.html")))
                   .bytes(page(404, u"Index.html"))
                   .bytes(page(405, u"index.html"))
                   .bytes(element("prps", 406,
                                  ByteWriter()
                                      .chunk(attributeChunk,
                                             ByteWriter().i32(1).i32(2).wstr(u"FileName").wstr(u"INDEX.html").data())
                                      .data()))
                   .data());
    // The earlier element keeps its name and the later one gets a number, in its own spelling.
    // INDEX.html meets Index.html and then index1.html, which was itself just renamed, so the
    // number 1 is taken and it becomes INDEX2.html.
    auto document = loadDocument(bytes);
    std::vector<std::string> names;
    for (const WebHierarchicalElement* child : document->getChildren())
    {
        names.push_back(u8(child->getName()));
        for (const WebHierarchicalElement* grandChild : child->getChildren())
            names.push_back(u8(child->getName()) + "/" + u8(grandChild->getName()));
    }
    // The responsive page clashes with both pages before it.
    const std::vector<std::string> expected = {"News",       "News/index.html", "news1",      "news1/index.html",
                                               "Index.html", "index1.html",     "INDEX2.html"};
    EXPECT_EQ(names, expected);
}

TEST_F(EmbeddedFilesTest, EmbeddedImagesAreExtractedAndFoundByTheirStoredNames)
{
    // Six entries, four of which become files. Only the last part of a stored path counts, after a
    // slash or a backslash, so the path with ".." steps still ends as escape.png inside the
    // project's folder. A last part of ".." is no usable name and becomes "unnamed". The entry
    // without a name and the one with flags 0 are left out.
    const Bytes bytes = projectWithFiles(ByteWriter().bytes(imageElement(301, u"/home/author/site/logo.png")).data(),
                                         ByteWriter()
                                             .bytes(embeddedFile(u"/home/author/site/logo.png", "PNG-ONE"))
                                             .bytes(embeddedFile(u"C:\\old\\pics\\logo.png", "PNG-TWO"))
                                             .bytes(embeddedFile(u"/x/../../../escape.png", "PNG-UP"))
                                             .bytes(embeddedFile(u"/pics/..", "DOTS"))
                                             .bytes(embeddedFile(u"", "NO-NAME"))
                                             .bytes(embeddedFile(u"/pics/noflag.png", "NOFLAG", 0))
                                             .data());
    ProjectFile::ELoadResult result = ProjectFile::ELR_NO_FILE;
    auto document = loadDocument(bytes, &result, "ignored.qfdd");
    ASSERT_EQ(result, ProjectFile::ELR_LOADED);

    // Memory files have no name of their own.
    const std::string folder = extracted("unnamed");
    const std::vector<std::string> files = filesUnder(Data.path());
    // An assertion that ends the test, so that the searches below work on the expected four files;
    // on failure it prints the list.
    ASSERT_EQ(files.size(), 4u) << ::testing::PrintToString(files);
    for (const std::string& file : files)
        EXPECT_EQ(file.rfind("Loomtrace/templatedata/unnamed/", 0), 0u) << file;
    EXPECT_EQ(filetest::readText(folder + "/logo.png"), "PNG-ONE");
    EXPECT_EQ(filetest::readText(folder + "/escape.png"), "PNG-UP");
    EXPECT_EQ(filetest::readText(folder + "/unnamed"), "DOTS");
    // The second logo.png is kept beside the first.
    const auto second = std::find_if(files.begin(), files.end(),
                                     [](const std::string& f) {
                                         // The rest of the second file's name is left open; it has
                                         // to begin with "logo_" and keep its ending. The check of
                                         // the size comes first because size() - 4 would wrap
                                         // round for a shorter path.
                                         return f.find("/logo_") != std::string::npos && f.size() > 4 &&
                                                f.substr(f.size() - 4) == ".png";
                                     });
    ASSERT_NE(second, files.end());
    EXPECT_EQ(filetest::readText(Data.path(*second)), "PNG-TWO");

    // The element found its picture under the stored name during the load;
    // the names are gone afterwards.
    auto* image = static_cast<StoredAttributesElement*>(document->findFirstOfType(ElementType::Image, false));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->image(), nullptr);
    // The element asked for the stored path of another machine and got the image of the extracted
    // copy.
    EXPECT_EQ(u8(image->image()->fileName), folder + "/logo.png");
    EXPECT_EQ(Renderer.getImage(u"/home/author/site/logo.png", false), nullptr);
}

TEST_F(EmbeddedFilesTest, FileThatThisMachineHasIsNotExtracted)
{
    filetest::TempFolder site;
    filetest::writeText(site.path("logo.png"), "LOCAL");
    const Bytes bytes = projectWithFiles(imageElement(301, std::u16string(site.wide("logo.png").c_str())),
                                         embeddedFile(std::u16string(site.wide("logo.png").c_str()), "EMBEDDED"));
    auto document = loadDocument(bytes);
    // Nothing to extract: not even the folder for extracted files is made.
    EXPECT_FALSE(std::filesystem::exists(Data.path("Loomtrace/templatedata")));
    // The local file has other bytes than the embedded one under the same path, so replacing it
    // would show here.
    EXPECT_EQ(filetest::readText(site.path("logo.png")), "LOCAL");
    auto* image = static_cast<StoredAttributesElement*>(document->findFirstOfType(ElementType::Image, false));
    ASSERT_NE(image->image(), nullptr);
    EXPECT_EQ(u8(image->image()->fileName), site.path("logo.png"));
}

TEST_F(EmbeddedFilesTest, FilesGoIntoAFolderNamedAfterTheProjectFile)
{
    filetest::TempFolder site;
    const Bytes bytes = projectWithFiles(imageElement(301, u"/gone/a.png"),
                                         ByteWriter().bytes(embeddedFile(u"/gone/a.png", "A")).data());
    // Written with its full length from begin to end, because the bytes of a project contain
    // zeros.
    filetest::writeText(site.path("My Site.qfdd"), std::string(bytes.begin(), bytes.end()));
    auto document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    ASSERT_EQ(document->loadFromFile(site.wide("My Site.qfdd")), ProjectFile::ELR_LOADED);
    // The folder's name is the file's without its ending, and the space has become an underscore.
    EXPECT_EQ(filetest::readText(extracted("My_Site", "a.png")), "A");
}

TEST_F(EmbeddedFilesTest, EntriesWithoutDataOrOfImpossibleSizeAreNotExtracted)
{
    ByteWriter files;
    // Flags and name only, as the writer leaves a file it could not read.
    files.chunk(ProjectFile::ECI_EMBEDDED_FILE, ByteWriter().i32(1).wstr(u"/a/missing.png").data());
    // A size field cut to two bytes.
    files.chunk(ProjectFile::ECI_EMBEDDED_FILE, ByteWriter().i32(1).wstr(u"/a/cut.png").u16(5).data());
    // A size larger than the chunk, and a negative one.
    files.chunk(ProjectFile::ECI_EMBEDDED_FILE, ByteWriter().i32(1).wstr(u"/a/big.png").i32(1000).text("xx").data());
    // Taken as an unsigned number, -1 would be a huge size; it has to be refused as negative.
    files.chunk(ProjectFile::ECI_EMBEDDED_FILE, ByteWriter().i32(1).wstr(u"/a/neg.png").i32(-1).text("xx").data());
    // A size of 0 is consistent, but there is nothing to write out, so no file is made for it
    // either.
    files.chunk(ProjectFile::ECI_EMBEDDED_FILE, ByteWriter().i32(1).wstr(u"/a/zero.png").i32(0).data());
    ProjectFile::ELoadResult result = ProjectFile::ELR_NO_FILE;
    auto document = loadDocument(projectWithFiles(imageElement(301, u"/a/missing.png"), files.data()), &result);
    EXPECT_EQ(result, ProjectFile::ELR_LOADED);
    // Nothing to extract: not even the folder for extracted files is made.
    EXPECT_FALSE(std::filesystem::exists(Data.path("Loomtrace/templatedata")));
    EXPECT_EQ(document->getChildren().size(), 1u);
}

// Only an entry as the writer leaves it reads as whole: one whose size does
// not match its data says the file is damaged, and the entries after it are
// still extracted.
TEST_F(EmbeddedFilesTest, AnEntryWhoseSizeDoesNotMatchItsDataIsDamaged)
{
    // Takes the content as raw bytes, where embeddedFile would write a size that fits. That is how
    // the sizes that do not match get in.
    const auto entry = [](const Bytes& content)
    { return ByteWriter().chunk(ProjectFile::ECI_EMBEDDED_FILE, content).data(); };
    const struct
    {
        const char* name;
        Bytes entry;
        bool damaged;
    } cases[] = {
        {"as written", embeddedFile(u"/a/one.png", "ONE"), false},
        {"flags and name only", entry(ByteWriter().i32(1).wstr(u"/a/missing.png").data()), false},
        {"an empty file", embeddedFile(u"/a/empty.png", ""), false},
        {"a size cut to two bytes", entry(ByteWriter().i32(1).wstr(u"/a/cut.png").u16(5).data()), true},
        {"a size past the data", entry(ByteWriter().i32(1).wstr(u"/a/big.png").i32(1000).text("xx").data()), true},
        {"a negative size", entry(ByteWriter().i32(1).wstr(u"/a/neg.png").i32(-1).text("xx").data()), true},
        {"bytes after the data", entry(ByteWriter().i32(1).wstr(u"/a/more.png").i32(1).text("xx").data()), true},
    };
    // Each broken entry is followed by an intact one. Its extraction shows that the reader goes on
    // at the end of the broken entry's chunk, whatever size the entry itself claims.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto document = loadDocument(
            projectWithFiles(imageElement(301, u"/a/after.png"),
                             ByteWriter().bytes(c.entry).bytes(embeddedFile(u"/a/after.png", "AFTER")).data()));
        EXPECT_EQ(document->wasLastLoadDamaged(), c.damaged);
        EXPECT_EQ(filetest::readText(extracted("unnamed", "after.png")), "AFTER");
    }
}

// Extracting thousands of files takes a while: the user (or the session
// ending) can stop the load there too, and nothing of it stays.
TEST_F(EmbeddedFilesTest, ALoadStoppedWhileFilesAreExtractedIsCancelled)
{
    // Answers true to the first two calls and false from the third on, and keeps the `done` value
    // of each call for the check afterwards.
    class StopAtThird : public ILoadProgress
    {
    public:
        bool goOn(kem::s64 done, kem::s64) override
        {
            doneTold.push_back(done);
            return doneTold.size() < 3;
        }
        std::vector<kem::s64> doneTold;
    };
    ByteWriter files;
    // Ten entries a0.png to a9.png; one digit is enough for the name as long as i stays below 10.
    for (char16_t i = 0; i < 10; ++i)
        files.bytes(embeddedFile(u"/gone/a" + std::u16string(1, u'0' + i) + u".png", "A"));
    StopAtThird progress;
    auto document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    const Bytes bytes = projectWithFiles(imageElement(301, u"/gone/a0.png"), files.data());
    EXPECT_EQ(document->load(readFileOver(bytes).get(), &progress), ProjectFile::ELR_CANCELLED);
    // Three calls and no more: after the refusal the load does not ask again. The 0 each time
    // shows that progress had not yet moved on while the files were being copied.
    EXPECT_EQ(progress.doneTold, (std::vector<kem::s64>{0, 0, 0}));
    // Two files for two calls answered with true: the third refusal came before a third file was
    // copied. Files already copied remain on disk, while the document and the names of the images
    // are cleared, as the next two checks show.
    EXPECT_EQ(filesUnder(extracted("unnamed")).size(), 2u);
    EXPECT_TRUE(document->getChildren().empty());
    EXPECT_EQ(Renderer.getImage(u"/gone/a0.png", false), nullptr);
}

// A project on disk is read by position, so its pictures are copied out
// while the elements are read; a stream read only in order has each copied
// before them. Both give the same files and the same images: also for two
// files of one name (from different folders, or the very same name twice), a
// file this machine has, a file cut short, and a copy that fails (a target
// that may not be replaced), which reads the project again.
TEST_F(EmbeddedFilesTest, PicturesCopiedBesideTheElementsAreTheOnesCopiedBeforeThem)
{
    // Counts the images made ahead of the elements that ask for them, which tells the two ways of
    // loading apart although their results are equal.
    class CountingRenderer : public kem::test::DiskImageRenderer
    {
    public:
        kem::render::WebImage* loadImageAhead(const stringw& path, kem::io::IReadFile& content) override
        {
            ++madeAhead;
            return DiskImageRenderer::loadImageAhead(path, content);
        }
        int madeAhead = 0;
    };
    CountingRenderer renderer;
    // Takes the place of the fixture's renderer in the global slot for this test. It is declared
    // after `renderer`, so the slot is released before the renderer is destroyed.
    ScopedRegistration<kem::render::WebRenderer> registered{kem::render::globalRendererSlot, &renderer};
    filetest::TempFolder site;
    filetest::writeText(site.path("local.png"), "LOCAL");
    const std::u16string local(site.wide("local.png").c_str());
    // Two files called a.png from different folders, one plain file, one that exists on this
    // machine, and c.png, for which no entry is embedded.
    const std::vector<std::u16string> names = {u"/site/a.png", u"/old/a.png", u"/site/b.png", local, u"/gone/c.png"};
    ByteWriter elements;
    for (std::size_t i = 0; i < names.size(); ++i)
        elements.bytes(imageElement(301 + static_cast<s32>(i), names[i]));
    // "/site/a.png" comes twice with different bytes, and "/old/a.png" between them wants the same
    // file name.
    const Bytes whole = projectWithFiles(elements.data(), ByteWriter()
                                                              .bytes(embeddedFile(u"/site/a.png", "A-SITE"))
                                                              .bytes(embeddedFile(u"/old/a.png", "A-OLD"))
                                                              .bytes(embeddedFile(u"/site/a.png", "A-AGAIN"))
                                                              .bytes(embeddedFile(local, "EMBEDDED"))
                                                              .bytes(embeddedFile(u"/site/b.png", "B"))
                                                              .data());
    // The end chunk is a bare header, and the last entry's data lies right before it. One byte
    // less, as in the second case, therefore cuts off the single byte "B" as well as the end
    // chunk.
    const std::size_t endOfB = whole.size() - ProjectFile::ChunkHeaderSize;
    struct SCase
    {
        const char* name;
        Bytes bytes;
        // An extracted file there already that may not be replaced.
        bool readOnlyTarget;
        // Part of what both loads leave.
        const char* expected;
    };
    // The first text relies on the sorted list: '.' comes before '_', so a.png is followed
    // directly by a file whose name starts with "a_". The folder is called "site" after site.qfdd.
    const SCase cases[] = {
        {"whole", whole, false, "site/a.png=A-SITE\nLoomtrace/templatedata/site/a_"},
        {"cut in the last file", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(endOfB - 1)), false,
         "image data/Loomtrace/templatedata/site/a.png\n"},
        // The same name again then takes the place of the first.
        {"a copy fails", whole, true, "=A-AGAIN\n"},
    };

    // What a load left: the files in the data folder with their bytes, the
    // file of each element's image (below the data folder), whether damaged.
    auto outcomeOf = [&](const filetest::TempFolder& data, WebDocument& document)
    {
        // Builds one text from everything a load leaves, so that a single comparison covers files,
        // images and the flag. The path of the temporary data folder is replaced by "data",
        // because each load has a folder of its own and the texts would otherwise differ by its
        // name.
        std::string outcome;
        for (const std::string& file : filesUnder(data.path()))
            outcome += file + "=" + filetest::readText(data.path(file)) + "\n";
        WebElementList images;
        document.collectAllOfType(ElementType::Image, images, true);
        for (WebHierarchicalElement* element : images)
        {
            const kem::render::WebImage* image = static_cast<StoredAttributesElement*>(element)->image();
            std::string file = image ? u8(image->fileName) : "none";
            // With the position 0, rfind looks at the beginning only, so this asks whether the
            // path starts with the data folder. The local picture lies elsewhere and keeps its
            // full path, which is the same in both loads.
            if (file.rfind(data.path(), 0) == 0)
                file = "data" + file.substr(data.path().size());
            outcome += "image " + file + "\n";
        }
        return outcome + (document.wasLastLoadDamaged() ? "damaged" : "whole");
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string outcomes[2];
        for (const bool fromDisk : {false, true})
        {
            // A new data folder for each load: files left by the first would change the names that
            // the second gives. The variable is set anew after it and hides the fixture's value
            // during this load.
            filetest::TempFolder data;
            filetest::ScopedEnv dataHome{"XDG_DATA_HOME", data.path()};
            if (c.readOnlyTarget)
            {
                std::filesystem::create_directories(data.path("Loomtrace/templatedata/site"));
                filetest::writeText(data.path("Loomtrace/templatedata/site/a.png"), "OLD");
                std::filesystem::permissions(data.path("Loomtrace/templatedata/site/a.png"),
                                             std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                 std::filesystem::perms::others_read);
            }
            // Both loads read the same path, so both extract into a folder of the same name.
            filetest::writeText(site.path("site.qfdd"), std::string(c.bytes.begin(), c.bytes.end()));
            auto onDisk = kem::RefPtr<kem::io::IReadFile>::adopt(kem::io::createReadFile(site.wide("site.qfdd")));
            ASSERT_TRUE(onDisk);
            // A window of the file reads only in order.
            auto inOrder = kem::RefPtr<kem::io::IReadFile>::adopt(
                kem::io::createLimitReadFile(site.wide("site.qfdd"), onDisk.get(), onDisk->getSize()));
            renderer.madeAhead = 0;
            auto document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
            ASSERT_EQ(document->load(fromDisk ? onDisk.get() : inOrder.get()), ProjectFile::ELR_LOADED);
            // Makes sure that the two loads really took different ways; without this check, the
            // equal outcomes below could come from the same way taken twice.
            EXPECT_EQ(renderer.madeAhead > 0, fromDisk);
            outcomes[fromDisk] = outcomeOf(data, *document);
        }
        EXPECT_EQ(outcomes[1], outcomes[0]);
        // Looking at one of the two is enough, as they were just found equal. It guards against
        // both being equally wrong, for example both empty.
        EXPECT_NE(outcomes[0].find(c.expected), std::string::npos) << outcomes[0];
    }
}

TEST_F(EmbeddedFilesTest, WithoutARendererNothingIsExtracted)
{
    // Empties the slot that the fixture has filled. The elements are still read and the load
    // succeeds; just the pictures are left out.
    ScopedRegistration none(kem::render::globalRendererSlot, nullptr);
    const Bytes bytes = projectWithFiles(imageElement(301, u"/gone/a.png"), embeddedFile(u"/gone/a.png", "A"));
    ProjectFile::ELoadResult result = ProjectFile::ELR_NO_FILE;
    auto document = loadDocument(bytes, &result);
    EXPECT_EQ(result, ProjectFile::ELR_LOADED);
    // Also holds when the folder does not exist at all, since filesUnder gives an empty list for
    // it.
    EXPECT_TRUE(filesUnder(Data.path("Loomtrace")).empty());
}

} // namespace projectfilereadertest
