#pragma once

// Shared by the project file tests: a builder of file bytes (for expected
// output and for hand-made, also broken, input) and the streams around it.

#include "core/files/CMemoryWriteFile.h"
#include "core/files/IReadFile.h"
#include "core/files/kemFileSystem.h"
#include "core/text/kemString.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/site/WebDocument.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace projectfile
{
using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint16_t elementChunk = ProjectFile::ECI_ELEMENT;
inline constexpr std::uint16_t attributeChunk = ProjectFile::ECI_ATTRIBUTES;
inline constexpr std::uint16_t filesChunk = ProjectFile::ECI_EMBEDDED_FILES;
inline constexpr std::uint16_t fileChunk = ProjectFile::ECI_EMBEDDED_FILE;

// Little-endian fields appended in order; chunk() wraps content in a chunk
// header with its true length.
class ByteWriter
{
public:
    ByteWriter& u8(std::uint8_t v)
    {
        Data.push_back(v);
        return *this;
    }
    ByteWriter& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    ByteWriter& i32(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        return u16(u & 0xFFFF).u16(u >> 16);
    }
    ByteWriter& f32(float v) { return i32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v))); }
    ByteWriter& text(const char* ascii) { return raw(ascii, std::char_traits<char>::length(ascii)); }
    ByteWriter& raw(const void* bytes, std::size_t count)
    {
        const auto* p = static_cast<const std::uint8_t*>(bytes);
        Data.insert(Data.end(), p, p + count);
        return *this;
    }
    ByteWriter& bytes(const Bytes& more)
    {
        Data.insert(Data.end(), more.begin(), more.end());
        return *this;
    }
    // int32 count and UTF-16 units.
    ByteWriter& wstr(const std::u16string& s)
    {
        i32(static_cast<std::int32_t>(s.size()));
        for (char16_t c : s)
            u16(c);
        return *this;
    }
    ByteWriter& chunk(std::uint16_t id, const Bytes& content)
    {
        u16(id).i32(static_cast<std::int32_t>(content.size()));
        return bytes(content);
    }
    // magic "qfdT", version, reserved 0.
    ByteWriter& header(const char* version = "0510") { return text("qfdT").text(version).i32(0); }
    ByteWriter& emptyEmbeddedFiles() { return chunk(ProjectFile::ECI_EMBEDDED_FILES, {}); }
    ByteWriter& endChunk() { return chunk(ProjectFile::ECI_END, ByteWriter().i32(0).data()); }

    const Bytes& data() const { return Data; }

private:
    Bytes Data;
};

// The type code of four ASCII characters.
inline ElementTypeCode codeOf(const char* code)
{
    return static_cast<ElementTypeCode>(static_cast<unsigned char>(code[0])) |
           static_cast<ElementTypeCode>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<ElementTypeCode>(static_cast<unsigned char>(code[2])) << 16 |
           static_cast<ElementTypeCode>(static_cast<unsigned char>(code[3])) << 24;
}

// The content of an element chunk: type code, Id, then the rest.
inline Bytes elementContent(const char* code, std::int32_t id, const Bytes& rest = {})
{
    return ByteWriter().text(code).i32(id).bytes(rest).data();
}

inline Bytes intAttributes(const std::vector<std::pair<std::u16string, std::int32_t>>& entries)
{
    ByteWriter w;
    w.i32(static_cast<std::int32_t>(entries.size()));
    for (const auto& [name, value] : entries)
        w.i32(0).wstr(name).i32(value);
    return ByteWriter().chunk(ProjectFile::ECI_ATTRIBUTES, w.data()).data();
}

inline kem::RefPtr<kem::io::IReadFile> readFileOver(const Bytes& bytes, const char* name = "project.qfdd")
{
    return kem::RefPtr<kem::io::IReadFile>::adopt(
        kem::io::createMemoryReadFile(bytes.data(), static_cast<kem::s32>(bytes.size()), name, false));
}

inline Bytes bytesOf(const CMemoryWriteFile& file)
{
    return Bytes(file.getData(), file.getData() + file.getSize());
}

// The bytes of saveElements over a memory file.
inline Bytes savedBytes(const WebElementList& elements, kem::s32 flags = 0, bool skipSelf = false)
{
    auto file = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile());
    WebDocument::saveElements(file.get(), flags, elements, skipSelf);
    return bytesOf(*file);
}

inline Bytes savedBytes(WebHierarchicalElement* element, kem::s32 flags = 0, bool skipSelf = false)
{
    WebElementList elements;
    elements.push_back(element);
    return savedBytes(elements, flags, skipSelf);
}

// The saved bytes with the UTF-16 units of `from` replaced, where they first
// stand, by those of `to` (as long): a stored value no program writes. Empty
// when `from` is not there.
inline Bytes withTextReplaced(Bytes bytes, const std::u16string& from, const std::u16string& to)
{
    Bytes needle;
    Bytes replacement;
    for (char16_t c : from)
        needle.insert(needle.end(), {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>(c >> 8)});
    for (char16_t c : to)
        replacement.insert(replacement.end(), {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>(c >> 8)});
    const auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    if (at == bytes.end() || from.size() != to.size())
        return {};
    std::copy(replacement.begin(), replacement.end(), at);
    return bytes;
}

// The saved bytes with the first stored int attribute `name` set to value.
// Empty when there is none.
inline Bytes withIntAttribute(Bytes bytes, const std::u16string& name, std::int32_t value)
{
    const Bytes needle = ByteWriter().i32(0).wstr(name).data();
    const auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    if (at == bytes.end())
        return {};
    const Bytes field = ByteWriter().i32(value).data();
    std::copy(field.begin(), field.end(), at + static_cast<std::ptrdiff_t>(needle.size()));
    return bytes;
}

// A new document loaded from bytes; the result code through `result`.
inline kem::RefPtr<WebDocument> loadDocument(const Bytes& bytes, ProjectFile::ELoadResult* result = nullptr,
                                             const char* name = "project.qfdd")
{
    auto document = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    const ProjectFile::ELoadResult r = document->load(readFileOver(bytes, name).get());
    if (result)
        *result = r;
    return document;
}
} // namespace projectfile
