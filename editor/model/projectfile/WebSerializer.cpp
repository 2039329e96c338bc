#include "model/projectfile/WebSerializer.h"

#include "core/files/FileHelpers.h"
#include "core/attributes/IAttributes.h"
#include "core/files/IReadFile.h"
#include "core/files/IWriteFile.h"
#include "core/text/kemFileNameText.h"
#include "core/files/kemFileSystem.h"
#include "core/platform/kemSystemFiles.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/WebHierarchicalElement.h"
#include "render/WebImage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

using kem::f32;
using kem::s16;
using kem::s32;
using kem::u16;
using kem::u32;
using kem::u8;
using kem::core::stringw;

namespace
{
// Embedded files are copied through a buffer of this size.
constexpr u32 copyPieceSize = 1024 * 1024;
// Output collects up to this many bytes before it goes to the stream, so
// fields are not one stream call apiece and most chunk lengths are patched
// in memory.
constexpr std::size_t pendingLimit = 256 * 1024;
// Wide text is encoded in pieces of this many units.
constexpr u32 textPieceUnits = 4096;

void putU16(u8* out, u16 value)
{
    out[0] = static_cast<u8>(value & 0xFF);
    out[1] = static_cast<u8>(value >> 8);
}

// A unit as the wide engine string widens it: narrow bytes sign-extended.
u16 wideUnit(char16_t unit)
{
    return static_cast<u16>(unit);
}

u16 wideUnit(char unit)
{
    return static_cast<u16>(static_cast<s16>(static_cast<signed char>(unit)));
}

void putU32(u8* out, u32 value)
{
    out[0] = static_cast<u8>(value & 0xFF);
    out[1] = static_cast<u8>((value >> 8) & 0xFF);
    out[2] = static_cast<u8>((value >> 16) & 0xFF);
    out[3] = static_cast<u8>(value >> 24);
}

// A copy of the owner image in the program's private temporary folder, made
// when the image's own file is gone; empty when it cannot be made.
stringw saveOwnerImageCopy(kem::render::WebImage& image)
{
    stringw path = kem::core::getTempFolder();
    if (path.empty())
        return stringw();
    path += u"loomtrace_tmp/";
    if (!kem::core::createDirectory(path))
        return stringw();
    // The same rule as extraction: no name of the image's reaches outside
    // the folder or names the folder itself.
    path += kem::core::safeFileNameOf(image.fileName);
    return image.saveToFile(path) ? path : stringw();
}
} // namespace

WebSerializer::WebSerializer(kem::io::IWriteFile* file) : File(file)
{
    File->grab();
    PendingStart = File->getPos();
    // Sized once: fields are written into it where they go, without the
    // zeroing a growing vector would do first.
    Pending = std::make_unique_for_overwrite<u8[]>(pendingLimit);
    PendingCapacity = pendingLimit;
}

WebSerializer::~WebSerializer()
{
    flushPending();
    File->drop();
}

void WebSerializer::writeBytes(const void* data, u32 count)
{
    const u8* bytes = static_cast<const u8*>(data);
    if (count >= pendingLimit)
    {
        // File contents go straight to the stream.
        flushPending();
        if (File->write(bytes, count) != static_cast<s32>(count))
            Failed = true;
        PendingStart += static_cast<s32>(count);
        return;
    }
    std::memcpy(append(count), bytes, count);
}

u8* WebSerializer::append(u32 count)
{
    // Fields are appended where they go; the buffer goes to the stream once
    // it holds enough.
    if (PendingSize + count > pendingLimit)
        flushPending();
    if (count > PendingCapacity)
    {
        // Empty after the flush above: nothing to keep.
        Pending = std::make_unique_for_overwrite<u8[]>(count);
        PendingCapacity = count;
    }
    const std::size_t at = PendingSize;
    PendingSize += count;
    return Pending.get() + at;
}

void WebSerializer::flushPending()
{
    if (PendingSize == 0)
        return;
    if (File->write(Pending.get(), static_cast<u32>(PendingSize)) != static_cast<s32>(PendingSize))
        Failed = true;
    PendingStart += static_cast<s32>(PendingSize);
    PendingSize = 0;
}

s32 WebSerializer::position() const
{
    return PendingStart + static_cast<s32>(PendingSize);
}

void WebSerializer::patchInt32(s32 at, s32 value)
{
    u8 bytes[4];
    putU32(bytes, static_cast<u32>(value));
    if (at >= PendingStart && at + 4 <= position())
    {
        // The usual case: the chunk is small and still in the buffer.
        std::memcpy(Pending.get() + (at - PendingStart), bytes, 4);
        return;
    }
    flushPending();
    const s32 end = PendingStart;
    if (!File->seek(at) || File->write(bytes, 4) != 4 || !File->seek(end))
        Failed = true;
}

void WebSerializer::rewindTo(s32 at)
{
    if (at >= PendingStart)
    {
        PendingSize = static_cast<std::size_t>(at - PendingStart);
        return;
    }
    // Bytes already in the file past this point are overwritten by the
    // writes that follow (the end chunk always does).
    flushPending();
    if (!File->seek(at))
        Failed = true;
    PendingStart = at;
}

bool WebSerializer::finish()
{
    flushPending();
    return !Failed;
}

void WebSerializer::writeInt32(s32 value)
{
    putU32(append(4), static_cast<u32>(value));
}

void WebSerializer::writeUInt16(u16 value)
{
    putU16(append(2), value);
}

void WebSerializer::writeFloat(f32 value)
{
    writeInt32(static_cast<s32>(std::bit_cast<u32>(value)));
}

void WebSerializer::writeHeader()
{
    writeInt32(ProjectFile::Magic);
    writeBytes(ProjectFile::Version, 4);
    writeInt32(0);
}

void WebSerializer::beginChunk(u16 id)
{
    writeUInt16(id);
    writeInt32(0);
    OpenChunks.push_back({id, position()});
}

void WebSerializer::endChunk()
{
    if (OpenChunks.empty())
        return;
    const SOpenChunk chunk = OpenChunks.getLast();
    OpenChunks.erase(OpenChunks.size() - 1);
    patchInt32(chunk.contentStart - 4, position() - chunk.contentStart);
}

void WebSerializer::writeWideString(const char16_t* text)
{
    u32 count = 0;
    if (text)
        while (text[count] && count < ProjectFile::MaxStringUnits)
            ++count;
    writeUnits(text, count);
}

void WebSerializer::writeWideString(const stringw& text)
{
    // The count the format stores is the text's length, not the place of a
    // terminator: a text is saved whole whatever it holds.
    writeUnits(text.c_str(), text.size() < ProjectFile::MaxStringUnits ? text.size() : ProjectFile::MaxStringUnits);
}

template <typename T> void WebSerializer::writeUnits(const T* text, u32 count)
{
    writeInt32(static_cast<s32>(count));
    for (u32 done = 0; done < count;)
    {
        const u32 units = count - done < textPieceUnits ? count - done : textPieceUnits;
        u8* out = append(units * 2);
        for (u32 i = 0; i < units; ++i)
            putU16(out + 2 * i, wideUnit(text[done + i]));
        done += units;
    }
}

void WebSerializer::writeAttributes(kem::io::IAttributes* attributes)
{
    using namespace kem::io;
    if (!attributes)
    {
        writeInt32(0);
        return;
    }
    const s32 count = static_cast<s32>(attributes->getAttributeCount());
    writeInt32(count);
    for (s32 i = 0; i < count; ++i)
    {
        const AttributeType type = attributes->getAttributeType(i);
        writeInt32(type);
        // The name as its wide text, without making one.
        const char* name = attributes->getAttributeName(i);
        const std::size_t length = std::strlen(name);
        writeUnits(name, length < ProjectFile::MaxStringUnits ? static_cast<u32>(length) : ProjectFile::MaxStringUnits);
        switch (type)
        {
        case EAT_INT:
            writeInt32(attributes->getInt(i));
            break;
        case EAT_FLOAT:
            writeFloat(attributes->getFloat(i));
            break;
        case EAT_STRING:
        case EAT_ENUM:
        case EAT_BINARY:
            writeWideString(attributes->getStringW(i));
            break;
        case EAT_BOOL:
        {
            const u8 value = attributes->getBool(i) ? 1 : 0;
            writeBytes(&value, 1);
            break;
        }
        case EAT_COLOR:
            writeInt32(static_cast<s32>(attributes->getColor(i)));
            break;
        case EAT_COLORF:
        {
            const kem::core::colorf c = attributes->getColorf(i);
            writeFloat(c.r);
            writeFloat(c.g);
            writeFloat(c.b);
            writeFloat(c.a);
            break;
        }
        case EAT_VECTOR3D:
        {
            const kem::core::vector3df v = attributes->getVector3d(i);
            writeFloat(v.X);
            writeFloat(v.Y);
            writeFloat(v.Z);
            break;
        }
        case EAT_POSITION2D:
        {
            const kem::core::position2di p = attributes->getPosition(i);
            writeInt32(p.X);
            writeInt32(p.Y);
            break;
        }
        case EAT_RECT:
        {
            const kem::core::recti r = attributes->getRect(i);
            writeInt32(r.x1);
            writeInt32(r.y1);
            writeInt32(r.x2);
            writeInt32(r.y2);
            break;
        }
        default:
            // The other kinds have no value encoding: type and name only.
            break;
        }
    }
}

void WebSerializer::writeElement(WebHierarchicalElement* element, bool skipSelf)
{
    if (!element)
        return;
    if (!skipSelf)
    {
        beginChunk(ProjectFile::ECI_ELEMENT);
        writeInt32(static_cast<s32>(element->getType()));
        writeInt32(element->getId());

        SAttributeOptions options;
        options.flags = SAttributeOptions::EAOF_PROJECT_FILE;
        // One set for every element, emptied in turn: it keeps its room, and
        // each element's attributes are written before the next one's.
        if (!Attributes)
            Attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        Attributes->clear();
        element->serializeAttributes(Attributes.get(), &options);
        if (Attributes->getAttributeCount() > 0)
        {
            beginChunk(ProjectFile::ECI_ATTRIBUTES);
            writeAttributes(Attributes.get());
            endChunk();
        }
        Attributes->clear();
        element->collectEmbeddedFiles(*this, SAttributeOptions::EAOF_PROJECT_FILE);
    }
    for (WebHierarchicalElement* child : element->getChildren())
        writeElement(child, false);
    if (!skipSelf)
        endChunk();
}

void WebSerializer::addEmbeddedImage(kem::render::WebImage* image)
{
    if (image)
        addEmbeddedFile(image->fileName, image->fileName, SEmbeddedFileName::EEF_OWNER_CAN_SUPPLY, image);
}

void WebSerializer::addEmbeddedFile(const stringw& sourcePath, const stringw& storedName, s32 flags,
                                    kem::render::WebImage* owner)
{
    SEmbeddedFileName entry;
    entry.sourcePath = sourcePath;
    entry.storedName = storedName;
    entry.flags = flags;
    entry.owner = owner;
    // The list is put in order when it is looked up, and a new path goes to
    // its end: all but the newest are in order, so the newest moves into
    // its place (the order a full sort gives, without one per element).
    SEmbeddedFileName* first = EmbeddedFiles.begin();
    SEmbeddedFileName* last = EmbeddedFiles.end();
    if (first != last)
        std::rotate(std::upper_bound(first, last - 1, *(last - 1)), last - 1, last);
    const SEmbeddedFileName* at = std::lower_bound(first, last, entry);
    if (at == last || entry < *at)
        EmbeddedFiles.push_back(entry);
}

void WebSerializer::writeEmbeddedFiles(bool withData)
{
    beginChunk(ProjectFile::ECI_EMBEDDED_FILES);
    if (withData)
        for (const SEmbeddedFileName& entry : EmbeddedFiles)
            writeEmbeddedFile(entry);
    endChunk();
}

void WebSerializer::writeEmbeddedFile(const SEmbeddedFileName& entry)
{
    beginChunk(ProjectFile::ECI_EMBEDDED_FILE);
    // The flags come first but depend on whether bytes follow, so they are
    // written as "no data" and patched once the bytes are there.
    const s32 flagsPosition = position();
    writeInt32(entry.flags & ~ProjectFile::EmbeddedFileHasData);
    writeWideString(entry.storedName);

    bool written = writeFileData(entry.sourcePath);
    if (!written && (entry.flags & SEmbeddedFileName::EEF_OWNER_CAN_SUPPLY) && entry.owner)
    {
        const stringw copy = saveOwnerImageCopy(*entry.owner);
        if (!copy.empty())
        {
            written = writeFileData(copy);
            kem::platform::removeFile(copy);
        }
    }
    if (written)
        patchInt32(flagsPosition, entry.flags | ProjectFile::EmbeddedFileHasData);
    endChunk();
}

bool WebSerializer::writeFileData(const stringw& path)
{
    auto source = kem::RefPtr<kem::io::IReadFile>::adopt(kem::io::createReadFile(path));
    if (!source)
        return false;
    const s32 size = source->getSize();
    // A reader takes no empty and no oversized file: such bytes would only
    // make the project bigger.
    if (size < 1 || size > ProjectFile::MaxEmbeddedFileSize)
        return false;

    const s32 sizePosition = position();
    writeInt32(size);
    std::vector<u8> buffer(static_cast<u32>(size) < copyPieceSize ? static_cast<u32>(size) : copyPieceSize);
    s32 copied = 0;
    while (copied < size)
    {
        const u32 want = static_cast<u32>(size - copied) < buffer.size() ? static_cast<u32>(size - copied)
                                                                         : static_cast<u32>(buffer.size());
        const s32 got = source->read(buffer.data(), want);
        if (got <= 0)
            break;
        writeBytes(buffer.data(), static_cast<u32>(got));
        copied += got;
    }
    if (copied == size)
        return true;
    if (copied == 0)
    {
        // Nothing came: the next writes take the size field's place.
        rewindTo(sizePosition);
        return false;
    }
    // The file shrank while it was read: the size must state what is there.
    patchInt32(sizePosition, copied);
    return true;
}

void WebSerializer::writeEndChunk()
{
    beginChunk(ProjectFile::ECI_END);
    writeInt32(0);
    endChunk();
}
