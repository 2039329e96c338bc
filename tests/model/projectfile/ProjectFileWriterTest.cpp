/*
 * Checks the exact bytes of a saved project file. The tests build small element trees or attribute
 * sets in memory, pass them through savedBytes or a WebSerializer over a CMemoryWriteFile, and
 * compare the outcome with bytes put together by hand or with ByteWriter. A whole file is a
 * header, the element chunks, the embedded files chunk and the end chunk. Tests that drive a
 * WebSerializer themselves keep one order: construct it on a file, write, call finish, and only
 * then read the bytes back.
 */
#include "model/projectfile/WebSerializer.h"

#include "model/ProjectFileTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "model/tree/ElementFactory.h"
#include "support/FileTestSupport.h"
#include "support/model/StoredAttributesElement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace projectfilewritertest
{
using namespace projectfile;
using kem::s32;
using kem::core::stringw;

namespace
{
// An element of type `code` holding exactly the given int attributes after
// its "Id", owned by `parent` when one is given.
StoredAttributesElement* makeElement(const char* code, s32 id,
                                     const std::vector<std::pair<const char*, s32>>& ints = {},
                                     WebHierarchicalElement* parent = nullptr)
{
    auto* element = new StoredAttributesElement(codeOf(code), parent, nullptr);
    element->setId(id);
    for (const auto& [name, value] : ints)
        element->stored().addInt(name, value);
    // With a parent, the parent holds the element and the reference from new is released, so the
    // returned pointer is only borrowed. Without one, the caller gets that reference and has to
    // adopt it.
    if (parent)
        element->drop();
    return element;
}

// The bytes in rest directly follow the attribute chunk, the place where child chunks stand in an
// element's content.
Bytes withIdAttribute(s32 id, const Bytes& rest = {})
{
    return ByteWriter().bytes(intAttributes({{u"Id", id}})).bytes(rest).data();
}

// A write stream that takes `capacity` bytes and then refuses, as a full disk.
class FullDiskFile : public CMemoryWriteFile
{
public:
    explicit FullDiskFile(s32 capacity) : Capacity(capacity) {}
    s32 write(const void* buffer, kem::u32 size) override
    {
        // With a capacity of 11 and the position at 8, a write of 4 bytes finds room for 3 and
        // passes only those on. The caller gets a count below what it asked for, and the next
        // write gets 0.
        const s32 room = Capacity - getPos();
        // The test for room <= 0 has to come before the cast, because a negative room turned
        // unsigned would look like a huge one.
        const kem::u32 taken = room <= 0 ? 0u : (size < static_cast<kem::u32>(room) ? size : room);
        return taken ? CMemoryWriteFile::write(buffer, taken) : 0;
    }

private:
    s32 Capacity;
};

// A picture whose file is gone but which can save itself again.
class SelfSavingImage : public kem::render::WebImage
{
public:
    explicit SelfSavingImage(const char* bytes) : WebImage(false), Bytes(bytes) {}
    s32 getWidth() const override { return 1; }
    s32 getHeight() const override { return 1; }
    bool hasAlpha() const override { return false; }
    bool saveToFile(const stringw& path) override
    {
        // The path is kept so that the test can compare where the copy went. The bytes really go
        // to disk, since the serializer has to read them back from there.
        SavedTo = path;
        filetest::writeText(filetest::narrow(path), Bytes);
        return true;
    }

    std::string Bytes;
    stringw SavedTo;
};

class ProjectFileWriterTest : public ::testing::Test
{
protected:
    ScopedStoredElementTypes Types;
    filetest::TempFolder Folder;
};
} // namespace

TEST_F(ProjectFileWriterTest, EmptyFileIsHeaderEmptyEmbeddedFilesAndEndChunk)
{
    // A chunk starts with a 16-bit id and a 32-bit length, both little-endian, and the length
    // leaves out these 6 bytes. The empty save is therefore 12 bytes of header, 6 of an empty list
    // and 10 of the end chunk, 28 in all.
    const Bytes expected = {
        'q', 'f', 'd', 'T', '0', '5', '1', '0', 0, 0, 0, 0, // header
        5,   0,   0,   0,   0,   0,                         // embedded files, empty
        7,   0,   4,   0,   0,   0,   0,   0,   0,   0,     // end
    };
    EXPECT_EQ(savedBytes(WebElementList()), expected);
    // The embed flag changes nothing when no element names a file.
    EXPECT_EQ(savedBytes(WebElementList(), ProjectFile::ESF_EMBED_FILES), expected);
}

TEST_F(ProjectFileWriterTest, BreakPointContainerWithOnlyItsIdIsFortyBytes)
{
    auto container =
        kem::RefPtr<WebHierarchicalElement>::adopt(createElementByType(ElementType::BreakPointData, nullptr, nullptr));
    ASSERT_TRUE(container);
    // Four different bytes make the byte order visible: the Id has to appear as 4, 3, 2, 1.
    container->setId(0x01020304);
    // The lengths add up from the inside. The attributes take 4 for the count, 4 for the type, 8
    // for the name and 4 for the value, which is 20. The element takes 4 for the code, 4 for the
    // Id, 6 for the attribute chunk's start and those 20, which is 34.
    const Bytes expected = {
        2, 0, 34, 0, 0, 0,                      // element chunk, 34 bytes follow
        'b', 'r', 'k', 'd', 4, 3, 2, 1,         // type code, Id
        4, 0, 20, 0, 0, 0,                      // attribute chunk, 20 bytes follow
        1, 0, 0, 0,                             // one attribute
        0, 0, 0, 0,                             // int
        2, 0, 0, 0, 'I', 0, 'd', 0,             // "Id"
        4, 3, 2, 1,                             // its value
    };
    ASSERT_EQ(expected.size(), 40u);
    const Bytes file = savedBytes(container.get());
    EXPECT_EQ(Bytes(file.begin() + 12, file.begin() + 52), expected);
}

TEST_F(ProjectFileWriterTest, AttributeEntriesAreWrittenByType)
{
    struct SCase
    {
        const char* name;
        std::function<void(kem::io::IAttributes&)> add;
        Bytes entry; // type id, name, value
    };
    kem::core::matrix identity;
    // The type ids are literal numbers, so renumbering the attribute types fails here. Matrix,
    // string array and user pointer entries end after the name, without a value. Binary data
    // travels as a string of lowercase hex digits, so the bytes 01 AB become the four characters
    // "01ab".
    const std::vector<SCase> cases = {
        {"int", [](auto& a) { a.addInt("a", -2); }, ByteWriter().i32(0).wstr(u"a").i32(-2).data()},
        {"float", [](auto& a) { a.addFloat("a", 1.5f); }, ByteWriter().i32(1).wstr(u"a").f32(1.5f).data()},
        {"string", [](auto& a) { a.addStringW("a", u"x\u20acy"); },
         ByteWriter().i32(2).wstr(u"a").wstr(u"x\u20acy").data()},
        {"bool", [](auto& a) { a.addBool("a", true); }, ByteWriter().i32(3).wstr(u"a").u8(1).data()},
        {"enum", [](auto& a) { a.addEnum("a", "two", static_cast<const char* const*>(nullptr)); },
         ByteWriter().i32(4).wstr(u"a").wstr(u"two").data()},
        {"colour", [](auto& a) { a.addColor("a", 0x80FF0000u); },
         ByteWriter().i32(5).wstr(u"a").i32(static_cast<std::int32_t>(0x80FF0000u)).data()},
        {"float colour", [](auto& a) { a.addColorf("a", {0.5f, 0.25f, 1.0f, 0.0f}); },
         ByteWriter().i32(6).wstr(u"a").f32(0.5f).f32(0.25f).f32(1.0f).f32(0.0f).data()},
        {"vector", [](auto& a) { a.addVector3d("a", {1.0f, -2.0f, 3.0f}); },
         ByteWriter().i32(7).wstr(u"a").f32(1.0f).f32(-2.0f).f32(3.0f).data()},
        {"position", [](auto& a) { a.addPosition("a", {7, -8}); }, ByteWriter().i32(8).wstr(u"a").i32(7).i32(-8).data()},
        {"rectangle", [](auto& a) { a.addRect("a", {1, 2, 3, 4}); },
         ByteWriter().i32(10).wstr(u"a").i32(1).i32(2).i32(3).i32(4).data()},
        {"matrix", [&](auto& a) { a.addMatrix("a", identity); }, ByteWriter().i32(11).wstr(u"a").data()},
        {"string array", [](auto& a) { a.addStringArray("a", {}); }, ByteWriter().i32(18).wstr(u"a").data()},
        {"binary", [](auto& a) { a.addBinary("a", "\x01\xAB", 2); },
         ByteWriter().i32(21).wstr(u"a").wstr(u"01ab").data()},
        {"user pointer", [](auto& a) { a.addUserPointer("a", nullptr); }, ByteWriter().i32(23).wstr(u"a").data()},
    };
    for (const SCase& c : cases)
    {
        auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        c.add(*attributes);
        auto file = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile());
        auto serializer = kem::RefPtr<WebSerializer>::adopt(new WebSerializer(file.get()));
        serializer->writeAttributes(attributes.get());
        ASSERT_TRUE(serializer->finish());
        // The leading 1 is the attribute count, as each case puts a single attribute into a set of
        // its own.
        EXPECT_EQ(bytesOf(*file), ByteWriter().i32(1).bytes(c.entry).data()) << c.name;
    }
}

// A C string ends at its NUL; a string is counted by its length, so nothing
// it holds cuts it short.
TEST_F(ProjectFileWriterTest, NullAttributeSetWritesCountZeroAndOnlyACStringStopsAtNul)
{
    auto file = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile());
    auto serializer = kem::RefPtr<WebSerializer>::adopt(new WebSerializer(file.get()));
    serializer->writeAttributes(nullptr);
    // The cast gives the null the type of a C string. It is written like an empty string, as a
    // length of 0 with no characters.
    serializer->writeWideString(static_cast<const char16_t*>(nullptr));
    serializer->writeWideString(u"ab\0cd");
    serializer->writeWideString(kem::core::stringw(u"ab\0cd", 5));
    ASSERT_TRUE(serializer->finish());
    EXPECT_EQ(bytesOf(*file), ByteWriter().i32(0).i32(0).wstr(u"ab").wstr(std::u16string(u"ab\0cd", 5)).data());
}

TEST_F(ProjectFileWriterTest, ChildChunksNestInTheirParentAfterItsAttributes)
{
    auto parent = kem::RefPtr<StoredAttributesElement>::adopt(makeElement("text", 200, {{"W", 5}}));
    makeElement("imge", 201, {}, parent.get());
    StoredAttributesElement* shape = makeElement("shap", 202, {}, parent.get());
    makeElement("line", 203, {}, shape);

    // The expected bytes are built from the inside out, because a chunk's length covers the chunks
    // nested in it. The "line" chunk takes 40 bytes, so "shap" has 34 bytes of its own content
    // plus 40 and takes 80 with its 6-byte start.
    const Bytes image = ByteWriter().chunk(elementChunk, elementContent("imge", 201, withIdAttribute(201))).data();
    const Bytes line = ByteWriter().chunk(elementChunk, elementContent("line", 203, withIdAttribute(203))).data();
    const Bytes shapeChunk =
        ByteWriter().chunk(elementChunk, elementContent("shap", 202, ByteWriter().bytes(withIdAttribute(202)).bytes(line).data())).data();
    const Bytes parentChunk =
        ByteWriter()
            .chunk(elementChunk,
                   elementContent("text", 200,
                                  ByteWriter().bytes(intAttributes({{u"Id", 200}, {u"W", 5}})).bytes(image).bytes(shapeChunk).data()))
            .data();
    const Bytes expected = ByteWriter().header().bytes(parentChunk).emptyEmbeddedFiles().endChunk().data();
    EXPECT_EQ(savedBytes(parent.get()), expected);
}

TEST_F(ProjectFileWriterTest, CopyWithSkipSelfWritesOnlyTheChildrenAtTopLevel)
{
    auto parent = kem::RefPtr<StoredAttributesElement>::adopt(makeElement("text", 200, {{"W", 5}}));
    makeElement("imge", 201, {}, parent.get());
    makeElement("line", 203, {}, parent.get());
    // Neither the "text" element nor its "W" attribute may show up, and the children keep their
    // order.
    const Bytes expected = ByteWriter()
                               .header()
                               .chunk(elementChunk, elementContent("imge", 201, withIdAttribute(201)))
                               .chunk(elementChunk, elementContent("line", 203, withIdAttribute(203)))
                               .emptyEmbeddedFiles()
                               .endChunk()
                               .data();
    EXPECT_EQ(savedBytes(parent.get(), ProjectFile::ESF_EMBED_FILES, true), expected);
}

TEST_F(ProjectFileWriterTest, EmbeddedFilesAreListedOncePerPathInPathOrderWithTheirBytes)
{
    filetest::writeText(Folder.path("b.png"), "BBB");
    filetest::writeText(Folder.path("a.png"), "AAAA");
    auto page = kem::RefPtr<StoredAttributesElement>::adopt(makeElement("page", 300));
    // b.png comes first and comes twice, so the test covers both the merging of equal paths and
    // the sorting.
    for (const char* name : {"b.png", "a.png", "b.png"})
    {
        StoredAttributesElement* image = makeElement("imge", 0, {}, page.get());
        image->stored().addStringW("ImageFile", Folder.wide(name).c_str());
    }

    const Bytes file = savedBytes(page.get(), ProjectFile::ESF_EMBED_FILES);
    // An entry with data is the flag 1, the path, the byte count and the bytes. The path is
    // widened char by char, which fits ASCII paths.
    auto fileEntry = [&](const char* name, const char* bytes) {
        const std::string path = Folder.path(name);
        return ByteWriter()
            .chunk(fileChunk, ByteWriter()
                                  .i32(1)
                                  .wstr(std::u16string(path.begin(), path.end()))
                                  .i32(static_cast<std::int32_t>(strlen(bytes)))
                                  .text(bytes)
                                  .data())
            .data();
    };
    const Bytes files = ByteWriter()
                            .chunk(filesChunk, ByteWriter().bytes(fileEntry("a.png", "AAAA")).bytes(fileEntry("b.png", "BBB")).data())
                            .endChunk()
                            .data();
    // Guards the next line, where the iterator would otherwise point before the start of the file.
    ASSERT_GE(file.size(), files.size());
    EXPECT_EQ(Bytes(file.end() - static_cast<long>(files.size()), file.end()), files);

    // Without the embed flag the list stays empty.
    const Bytes plain = savedBytes(page.get(), 0);
    EXPECT_EQ(Bytes(plain.end() - 16, plain.end()), ByteWriter().emptyEmbeddedFiles().endChunk().data());
}

TEST_F(ProjectFileWriterTest, FileWithoutReadableBytesIsListedWithoutTheDataFlag)
{
    // Missing, empty, and too big for a reader (a sparse file).
    filetest::writeText(Folder.path("empty.png"), "");
    { std::ofstream big(Folder.path("big.png")); }
    // Growing the file this way sets its size without writing 600 million bytes.
    std::filesystem::resize_file(Folder.path("big.png"), 600000000);
    auto page = kem::RefPtr<StoredAttributesElement>::adopt(makeElement("page", 300));
    for (const char* name : {"missing.png", "empty.png", "big.png"})
    {
        StoredAttributesElement* image = makeElement("imge", 0, {}, page.get());
        image->stored().addStringW("ImageFile", Folder.wide(name).c_str());
    }
    const Bytes file = savedBytes(page.get(), ProjectFile::ESF_EMBED_FILES);
    // Sorted when looked up, so the last one registered stands last.
    ByteWriter entries;
    // They are registered as missing, empty, big. Looking up big.png sorts the two before it into
    // empty, missing; big.png is then appended and no later lookup sorts it in.
    for (const char* name : {"empty.png", "missing.png", "big.png"})
    {
        const std::string path = Folder.path(name);
        // An entry without data stops after the path: flag 0, and neither a byte count nor bytes.
        entries.chunk(fileChunk, ByteWriter().i32(0).wstr(std::u16string(path.begin(), path.end())).data());
    }
    const Bytes tail = ByteWriter().chunk(filesChunk, entries.data()).endChunk().data();
    EXPECT_EQ(Bytes(file.end() - static_cast<long>(tail.size()), file.end()), tail);
}

TEST_F(ProjectFileWriterTest, ImageWhoseFileIsGoneIsEmbeddedFromAFreshCopy)
{
    // Moves the cache folder into the test's own folder, which makes the path of the copy
    // predictable.
    filetest::ScopedEnv cache("XDG_CACHE_HOME", Folder.path());
    // The copy is named by the rule extraction follows: no name of the
    // image's reaches outside the folder or names the folder itself.
    const std::vector<std::pair<std::u16string, std::string>> cases = {
        {u"/nowhere/pics/logo.png", "logo.png"},
        {u"/nowhere/pics/..", "unnamed"},
        {u"/nowhere/.", "unnamed"},
        {u"/nowhere/", "unnamed"},
        {u"C:\\pics\\.hidden.png", "_.hidden.png"},
    };
    for (const auto& [fileName, copyName] : cases)
    {
        auto image = kem::RefPtr<SelfSavingImage>::adopt(new SelfSavingImage("PIXELS"));
        image->fileName = fileName.c_str();
        auto file = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile());
        {
            auto serializer = kem::RefPtr<WebSerializer>::adopt(new WebSerializer(file.get()));
            serializer->addEmbeddedImage(image.get());
            // A null image is accepted and adds no entry, as the single expected entry shows.
            serializer->addEmbeddedImage(nullptr);
            serializer->writeEmbeddedFiles(true);
            EXPECT_TRUE(serializer->finish());
        }
        // Only the list is written, so there is no header or end chunk. The entry carries the
        // image's original file name, not the path of the temporary copy.
        const Bytes expected =
            ByteWriter()
                .chunk(filesChunk, ByteWriter().chunk(fileChunk, ByteWriter().i32(1).wstr(fileName).i32(6).text("PIXELS").data()).data())
                .data();
        EXPECT_EQ(bytesOf(*file), expected) << copyName;
        // The copy was made in the private temporary folder and is gone again.
        const std::string copy = Folder.path("quillfold/loomtrace_tmp/" + copyName);
        EXPECT_EQ(filetest::narrow(image->SavedTo), copy);
        EXPECT_FALSE(std::filesystem::exists(copy));
    }
}

TEST_F(ProjectFileWriterTest, RefusedWriteIsReported)
{
    auto document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    // A capacity of 0 refuses the first byte and 11 falls one short of the 12-byte header. With 30
    // and 200 the header fits and the refusal comes later, so an error in the middle of a save has
    // to reach the result too.
    for (s32 capacity : {0, 11, 30, 200})
    {
        auto file = kem::RefPtr<FullDiskFile>::adopt(new FullDiskFile(capacity));
        EXPECT_FALSE(document->save(file.get(), 0)) << capacity;
    }
    // The same document saves with a mebibyte of room, which shows that the failures above came
    // from the capacity alone.
    auto roomy = kem::RefPtr<FullDiskFile>::adopt(new FullDiskFile(1 << 20));
    EXPECT_TRUE(document->save(roomy.get(), 0));
}

} // namespace projectfilewritertest
