#include "model/projectfile/WebDeserializer.h"

#include "core/attributes/CAttributes.h"
#include "core/files/FileHelpers.h"
#include "core/files/IReadFile.h"
#include "core/files/MD5.h"
#include "core/text/kemFileNameText.h"
#include "core/files/kemFileSystem.h"
#include "core/kemHeapPages.h"
#include "model/projectfile/ILoadProgress.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/WebHierarchicalElement.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

using kem::f32;
using kem::s32;
using kem::u16;
using kem::u32;
using kem::u8;
using kem::core::stringw;

namespace
{
constexpr u32 readBufferSize = 256 * 1024;
// What a fill reads while the embedded files are gone through: a chunk
// header, the flags, the name and the size of each, with the data skipped.
constexpr u32 skippingFillSize = 4 * 1024;
// Past this many names a new store is begun (the old one lives on in the
// sets that use it), so a file of ever new names grows no table without end.
constexpr std::size_t knownNamesLimit = 4096;
// A set reserves room for no more entries than this at first.
constexpr u32 reservedEntriesLimit = 1024;
// The fewest bytes an attribute takes in the file: type and name count.
constexpr u32 smallestAttributeSize = 8;

// The units before the first NUL among count little-endian units.
u32 unitsBeforeNul(const u8* bytes, u32 count)
{
    u32 length = 0;
    // Four units at a time while none of them is 0 (a 16-bit lane of the
    // word is 0 whatever the byte order).
    for (; length + 4 <= count; length += 4)
    {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + 2 * length, sizeof(word));
        if ((word - 0x0001000100010001u) & ~word & 0x8000800080008000u)
            break;
    }
    while (length < count && (bytes[2 * length] | bytes[2 * length + 1]) != 0)
        ++length;
    return length;
}

void decodeUnits(const u8* bytes, u32 count, char16_t* units)
{
    if constexpr (std::endian::native == std::endian::little)
    {
        std::memcpy(units, bytes, static_cast<std::size_t>(count) * 2);
    }
    else
    {
        for (u32 i = 0; i < count; ++i)
            units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
}

// The low bytes of the units before the first whose low byte is 0: what the
// narrow engine string of the text holds as a C string.
u32 narrowLength(const u8* bytes, u32 count)
{
    u32 length = 0;
    while (length < count && bytes[2 * length] != 0)
        ++length;
    return length;
}

// Hex digits of the first four bytes of the name's MD5: tells apart two
// files of one name from different folders, the same way on every load.
stringw shortDigestOf(const stringw& text)
{
    kem::core::MD5 md5;
    md5.update(text.c_str(), text.size() * sizeof(char16_t));
    md5.finalize();
    return stringw(md5.hexDigest().subString(0, 8));
}

// Made with the first file extracted, so a project without any leaves no
// trace in the data folder.
bool makeFolderAndParent(const stringw& folder)
{
    const s32 slash = folder.subString(0, static_cast<s32>(folder.size()) - 1).findLast(u'/');
    return (slash < 0 || kem::core::createDirectory(folder.subString(0, slash + 1))) &&
           kem::core::createDirectory(folder);
}
} // namespace

WebDeserializer::WebDeserializer(kem::io::IReadFile* file) : File(file)
{
    File->grab();
    FileSize = File->getSize();
    Limit = FileSize;
    // The buffer is likely the first block of a fresh step of the heap:
    // advised before it is cleared, it is faulted in as one huge page
    // rather than as 64 small ones.
    // A file smaller than the buffer (a clipboard copy, a small project)
    // fills only its own size: clearing more would cost more than reading it.
    const u32 size = std::min(readBufferSize, static_cast<u32>(std::max(FileSize, 1)));
    Buffer.reserve(size);
    kem::core::adviseHugePagesForHeapGrowth();
    Buffer.resize(size);
    FillSize = size;
}

WebDeserializer::~WebDeserializer()
{
    // The copying thread reads the stream until it is done.
    Copier.finish();
    File->drop();
}

s32 WebDeserializer::position() const
{
    return Pos;
}

void WebDeserializer::stop()
{
    Stopped = true;
    Damaged = true;
}

bool WebDeserializer::askToGoOn()
{
    // Nothing is read yet of what progress counts (the elements): a project
    // of many files still lets its user, or the session ending, stop it.
    if (Progress && !Cancelled && !Progress->goOn(0, FileSize))
    {
        Cancelled = true;
        Stopped = true;
    }
    return !Cancelled;
}

bool WebDeserializer::tellProgress()
{
    // Each position is told once: what progress sees only grows.
    if (Pos > LastToldPosition)
    {
        LastToldPosition = Pos;
        if (!Progress->goOn(Pos, FileSize))
        {
            Cancelled = true;
            Stopped = true;
        }
    }
    return !Stopped;
}

void WebDeserializer::seekTo(s32 target)
{
    if (target < 0 || target > FileSize)
        stop();
    else
        Pos = target;
}

const u8* WebDeserializer::takeRefilling(u32 count)
{
    if (Stopped || count > static_cast<u32>(bytesLeft()))
    {
        stop();
        return nullptr;
    }
    // Fields are a few bytes each: they come out of a buffer filled in large
    // reads, not one stream call apiece, and are decoded where they lie.
    if (Pos < BufferStart || Pos > BufferEnd || static_cast<u32>(BufferEnd - Pos) < count)
    {
        // Once per fill, so a load without progress pays one test per buffer.
        if (Progress && !InEmbeddedFiles && !tellProgress())
            return nullptr;
        // A field that runs past the buffer's end keeps the bytes it has
        // there, and the rest is read on from where the last fill ended: a
        // seek back to the field would cost a system call or two and a read
        // of its own, and a large project fills the buffer hundreds of times
        // in a row.
        const bool readingOn = Pos >= BufferStart && Pos <= BufferEnd && StreamPos == BufferEnd;
        const u32 kept = readingOn ? static_cast<u32>(BufferEnd - Pos) : 0;
        if (!readingOn && Pos != StreamPos && !File->seek(Pos))
        {
            stop();
            return nullptr;
        }
        // A value larger than the buffer: the buffer keeps what it held.
        const bool large = count > Buffer.size();
        if (large)
            Scratch.resize(count);
        u8* target = large ? Scratch.data() : Buffer.data();
        if (kept > 0)
            std::memmove(target, Buffer.data() + (Pos - BufferStart), kept);
        const u32 room = large ? count : std::max(count, FillSize);
        const s32 readFrom = Pos + static_cast<s32>(kept);
        const s32 got = File->read(target + kept, room - kept);
        StreamPos = got >= 0 && got <= FileSize - readFrom ? readFrom + got : -1;
        if (got < 0 || kept + static_cast<u32>(got) < count)
        {
            stop();
            return nullptr;
        }
        if (large)
        {
            Pos += static_cast<s32>(count);
            return Scratch.data();
        }
        BufferStart = Pos;
        BufferEnd = readFrom + got;
    }
    const u8* bytes = Buffer.data() + (Pos - BufferStart);
    Pos += static_cast<s32>(count);
    return bytes;
}

bool WebDeserializer::readBytes(void* buffer, u32 count)
{
    const u8* bytes = take(count);
    if (bytes && count > 0)
        std::memcpy(buffer, bytes, count);
    return bytes != nullptr;
}

const u8* WebDeserializer::takeCountedUnits(u32 count)
{
    // Counted against the bytes that are really there before anything is
    // allocated.
    if (count > ProjectFile::MaxStringUnits || count > static_cast<u32>(bytesLeft()) / 2)
    {
        stop();
        return nullptr;
    }
    return take(count * 2);
}

WebDeserializer::SWindow WebDeserializer::window() const
{
    if (Stopped || Pos < BufferStart || Pos > BufferEnd)
        return SWindow();
    const s32 end = std::max(std::min(BufferEnd, Limit), Pos);
    return SWindow{Buffer.data() + (Pos - BufferStart), Buffer.data() + (end - BufferStart)};
}

void WebDeserializer::leave(const SWindow& from)
{
    if (from.at)
        Pos = BufferStart + static_cast<s32>(from.at - Buffer.data());
}

const u8* WebDeserializer::takeOutside(SWindow& from, u32 count)
{
    leave(from);
    const u8* bytes = take(count);
    from = window();
    return bytes;
}

const u8* WebDeserializer::takeWideString(u32& count)
{
    const u8* bytes = takeUnits(count);
    // The text ends at the first NUL unit.
    count = bytes ? unitsBeforeNul(bytes, count) : 0;
    return bytes;
}

void WebDeserializer::readWideString(stringw& out)
{
    u32 length = 0;
    const u8* bytes = takeWideString(length);
    if (!bytes)
        return;
    out = stringw::filledBy(length, [&](char16_t* units) { decodeUnits(bytes, length, units); });
}

void WebDeserializer::readWideString(std::u16string& out)
{
    u32 length = 0;
    const u8* bytes = takeWideString(length);
    if (!bytes)
        return;
    out.resize(length);
    decodeUnits(bytes, length, out.data());
}

void WebDeserializer::readNarrowString(std::string& out)
{
    u32 count = 0;
    const u8* bytes = takeUnits(count);
    if (!bytes)
        return;
    const u32 length = narrowLength(bytes, count);
    out.resize(length);
    for (u32 i = 0; i < length; ++i)
        out[i] = static_cast<char>(bytes[2 * i]);
}

bool WebDeserializer::readHeader(u8 (&version)[4])
{
    const s32 magic = readInt32();
    if (Stopped || (magic != ProjectFile::Magic && magic != ProjectFile::MagicLowerCaseT))
        return false;
    if (!readBytes(version, 4))
        return false;
    readInt32();
    return !Stopped;
}

void WebDeserializer::rewind()
{
    Stopped = false;
    Limit = FileSize;
    seekTo(0);
}

bool WebDeserializer::isAtEnd() const
{
    return position() >= FileSize;
}

bool WebDeserializer::readChunkHeader(u16& id, s32& chunkEnd)
{
    if (Stopped || position() >= Limit)
        return false;
    u8 bytes[ProjectFile::ChunkHeaderSize];
    if (!readBytes(bytes, sizeof(bytes)))
        return false;
    id = static_cast<u16>(bytes[0] | bytes[1] << 8);
    const s32 length = static_cast<s32>(littleEndian32(bytes + 2));
    if (length < 0)
    {
        stop();
        return false;
    }
    if (length > bytesLeft())
    {
        // A chunk running past its parent (a truncated file): read what is
        // there.
        Damaged = true;
        chunkEnd = Limit;
    }
    else
    {
        chunkEnd = position() + length;
    }
    return true;
}

kem::io::IAttributes* WebDeserializer::readAttributes()
{
    kem::io::CAttributes* attributes = new kem::io::CAttributes();
    if (readAttributesInto(*attributes))
        return attributes;
    attributes->drop();
    return nullptr;
}

const kem::io::CAttributeNames::SName& WebDeserializer::nameNotExpected(const u8* bytes, u32 count)
{
    const u32 size = count * 2;
    if (SKnownName& previous = KnownNames[PreviousName]; previous.nextBefore != 0)
    {
        const u32 other = previous.nextBefore;
        const SKnownName& known = KnownNames[other];
        if (isNamed(known, bytes, size))
        {
            std::swap(previous.next, previous.nextBefore);
            PreviousName = other;
            return known.name;
        }
    }
    const u32 hash = kem::io::CAttributeNames::hashOf(reinterpret_cast<const char*>(bytes), size);
    u32 found = 0;
    if (!KnownNameSlots.empty())
    {
        const std::size_t mask = KnownNameSlots.size() - 1;
        for (std::size_t slot = hash & mask; KnownNameSlots[slot] != 0; slot = (slot + 1) & mask)
        {
            // The empty name has no bytes to compare (and may have no place
            // either).
            const SKnownName& known = KnownNames[KnownNameSlots[slot] - 1];
            if (known.hash == hash && isNamed(known, bytes, size))
            {
                found = KnownNameSlots[slot] - 1;
                break;
            }
        }
    }
    if (found == 0)
    {
        if (!Names || KnownNames.size() > knownNamesLimit)
        {
            Names = kem::RefPtr<kem::io::CAttributeNames>::adopt(new kem::io::CAttributeNames());
            ++NameStoresBegun;
            KnownNames.resize(1);
            KnownNames[0].next = 0;
            KnownNames[0].nextBefore = 0;
            KnownNameBytes.clear();
            KnownNameSlots.assign(2 * knownNamesLimit, 0);
            PreviousName = 0;
        }
        // The name as the narrow engine string of the wide name holds it.
        const u32 length = narrowLength(bytes, count);
        ValueText.resize(length);
        for (u32 i = 0; i < length; ++i)
            ValueText[i] = static_cast<char>(bytes[2 * i]);
        SKnownName known;
        known.start = static_cast<u32>(KnownNameBytes.size());
        known.size = size;
        known.hash = hash;
        known.name = Names->add(ValueText.data(), length);
        known.narrowsAlone = length == count;
        for (u32 i = 0; i < count && known.narrowsAlone; ++i)
            known.narrowsAlone = bytes[2 * i + 1] == 0;
        KnownNameBytes.insert(KnownNameBytes.end(), bytes, bytes + size);
        found = static_cast<u32>(KnownNames.size());
        KnownNames.push_back(known);
        const std::size_t mask = KnownNameSlots.size() - 1;
        std::size_t slot = hash & mask;
        while (KnownNameSlots[slot] != 0)
            slot = (slot + 1) & mask;
        KnownNameSlots[slot] = found + 1;
    }
    SKnownName& previous = KnownNames[PreviousName];
    if (previous.next != found)
    {
        previous.nextBefore = previous.next;
        previous.next = found;
    }
    PreviousName = found;
    return KnownNames[found].name;
}

bool WebDeserializer::readAttributesInto(kem::io::CAttributes& attributes)
{
    using namespace kem::io;
    const s32 count = readInt32();
    if (Stopped || count == 0)
        return false;
    // No program writes a negative count: the element keeps its defaults,
    // and the user is told the file is damaged.
    if (count < 0)
        Damaged = true;
    if (count > 0)
        attributes.reserveEntries(std::min(
            {static_cast<u32>(count), static_cast<u32>(bytesLeft()) / smallestAttributeSize, reservedEntriesLimit}));
    PreviousName = 0;
    // Whether a name comes twice in the set: each known name keeps the last
    // filling that held it (names of the file that narrow to one text are
    // told apart by their units only, so one that may is never taken as
    // distinct). The counter starting again clears those marks.
    if (++FillsStarted == 0)
    {
        for (SKnownName& known : KnownNames)
            known.lastFill = 0;
        FillsStarted = 1;
    }
    const bool startedEmpty = attributes.getAttributeCount() == 0;
    const u32 storesBefore = NameStoresBegun;
    bool namesDistinct = true;
    SWindow from = window();
    // Each entry takes at least 8 bytes, so a stopped read ends the loop
    // long before a huge count could. Names come from the names met before;
    // texts are decoded straight into the set.
    for (s32 i = 0; i < count && !Stopped; ++i)
    {
        const s32 type = readInt32(from);
        u32 nameUnits = 0;
        const u8* nameBytes = takeUnits(from, nameUnits);
        if (!nameBytes)
            break;
        const CAttributeNames::SName& name = nameOf(nameBytes, nameUnits);
        SKnownName& known = KnownNames[PreviousName];
        namesDistinct = namesDistinct && known.narrowsAlone && known.lastFill != FillsStarted;
        known.lastFill = FillsStarted;
        CAttributeNames& names = *Names;
        switch (type)
        {
        case EAT_INT:
        {
            const s32 value = readInt32(from);
            if (!Stopped)
                attributes.addInt(names, name, value);
            break;
        }
        case EAT_FLOAT:
        {
            const f32 value = std::bit_cast<f32>(static_cast<u32>(readInt32(from)));
            if (!Stopped)
                attributes.addFloat(names, name, value);
            break;
        }
        case EAT_STRING:
        {
            u32 length = 0;
            const u8* bytes = takeUnits(from, length);
            // The text ends at the first NUL unit.
            length = bytes ? unitsBeforeNul(bytes, length) : 0;
            if (bytes)
                attributes.addStringW(names, name, length,
                                      [bytes, length](char16_t* units) { decodeUnits(bytes, length, units); });
            break;
        }
        case EAT_BOOL:
        {
            const u8* value = take(from, 1);
            if (value)
                attributes.addBool(names, name, *value != 0);
            break;
        }
        case EAT_ENUM:
        {
            // The narrow text of the value, widened as a narrow enumeration
            // text is.
            u32 units = 0;
            if (const u8* bytes = takeUnits(from, units))
            {
                const u32 length = narrowLength(bytes, units);
                attributes.addEnum(names, name, length,
                                   [bytes, length](char16_t* widened)
                                   {
                                       for (u32 i = 0; i < length; ++i)
                                           widened[i] = static_cast<char16_t>(
                                               static_cast<kem::s16>(static_cast<signed char>(bytes[2 * i])));
                                   });
            }
            break;
        }
        case EAT_COLOR:
        {
            const u32 value = static_cast<u32>(readInt32(from));
            if (!Stopped)
                attributes.addColor(names, name, value);
            break;
        }
        case EAT_COLORF:
        {
            kem::core::colorf value;
            value.r = std::bit_cast<f32>(static_cast<u32>(readInt32(from)));
            value.g = std::bit_cast<f32>(static_cast<u32>(readInt32(from)));
            value.b = std::bit_cast<f32>(static_cast<u32>(readInt32(from)));
            value.a = std::bit_cast<f32>(static_cast<u32>(readInt32(from)));
            if (!Stopped)
                attributes.addColorf(name.text, value);
            break;
        }
        case EAT_VECTOR3D:
        {
            kem::core::vector3df value;
            value.X = std::bit_cast<f32>(static_cast<u32>(readInt32(from)));
            value.Y = std::bit_cast<f32>(static_cast<u32>(readInt32(from)));
            value.Z = std::bit_cast<f32>(static_cast<u32>(readInt32(from)));
            if (!Stopped)
                attributes.addVector3d(name.text, value);
            break;
        }
        case EAT_POSITION2D:
        {
            kem::core::position2di value;
            value.X = readInt32(from);
            value.Y = readInt32(from);
            if (!Stopped)
                attributes.addPosition(names, name, value);
            break;
        }
        case EAT_RECT:
        {
            kem::core::recti value;
            value.x1 = readInt32(from);
            value.y1 = readInt32(from);
            value.x2 = readInt32(from);
            value.y2 = readInt32(from);
            if (!Stopped)
                attributes.addRect(names, name, value);
            break;
        }
        case EAT_BINARY:
        {
            // Comes back as a string holding the value's text form.
            leave(from);
            readNarrowString(ValueText);
            from = window();
            if (!Stopped)
                attributes.addString(name.text, ValueText.c_str());
            break;
        }
        default:
            // No value encoding: the attribute is dropped.
            break;
        }
    }
    leave(from);
    // Names met anew after the known ones were let go carry no marks.
    if (startedEmpty && namesDistinct && NameStoresBegun == storesBefore)
        attributes.markNamesDistinct();
    return true;
}

bool WebDeserializer::readElements(WebHierarchicalElement* parent)
{
    const s32 levelEnd = Limit;
    bool attributesHandedOver = false;
    u16 id = 0;
    s32 chunkEnd = 0;
    while (readChunkHeader(id, chunkEnd))
    {
        Limit = chunkEnd;
        if (id == ProjectFile::ECI_ELEMENT)
        {
            readElementChunk(parent);
        }
        else if (id == ProjectFile::ECI_END && Depth == 0)
        {
            SawEndChunk = true;
        }
        else if (id == ProjectFile::ECI_ATTRIBUTES)
        {
            // One set serves every element, unless an element keeps it.
            if (!Attributes || Attributes->getReferenceCount() > 1)
                Attributes = kem::RefPtr<kem::io::CAttributes>::adopt(new kem::io::CAttributes());
            Attributes->clear();
            if (readAttributesInto(*Attributes))
            {
                SAttributeOptions options;
                options.flags = SAttributeOptions::EAOF_PROJECT_FILE | SAttributeOptions::EAOF_SET_HANDED_OVER;
                parent->deserializeAttributes(Attributes.get(), &options);
                attributesHandedOver = true;
                if (options.refusedValue)
                    Damaged = true;
            }
            // A written attribute block ends exactly at its chunk's end.
            if (!Stopped && position() != chunkEnd)
                Damaged = true;
        }
        Limit = levelEnd;
        // Whatever the chunk held (an attribute count short of its bytes, an
        // unknown id), the next chunk starts at its end.
        if (!Stopped)
            seekTo(chunkEnd);
    }
    // Every file the program writes ends with the end chunk: a file cut
    // where a chunk ends (its embedded files lost, or everything after the
    // header) reads without a fault, yet is not whole.
    if (Depth == 0 && !Stopped && !SawEndChunk)
        Damaged = true;
    return attributesHandedOver;
}

void WebDeserializer::readElementChunk(WebHierarchicalElement* parent)
{
    const ElementTypeCode type = static_cast<ElementTypeCode>(readInt32());
    readInt32(); // the Id: the element's "Id" attribute sets it
    if (Stopped)
        return;
    if (Depth >= ProjectFile::MaxElementDepth)
    {
        Damaged = true;
        return;
    }
    const bool page = type == ElementType::Page || type == ElementType::ResponsivePage ||
                      type == ElementType::StylePage || type == ElementType::MindMap;
    if (InPage && !page)
    {
        // Every element of a page is laid out and drawn each time the page
        // is: beyond what any page holds, the rest are left out.
        if (PageElements >= ProjectFile::MaxElementsPerPage)
        {
            Damaged = true;
            return;
        }
        ++PageElements;
    }
    WebHierarchicalElement* target = parent;
    kem::RefPtr<WebHierarchicalElement> created;
    if (type != ElementType::Document || parent->getType() != ElementType::Document)
    {
        // A large project grows the heap as it is read: what it gains is
        // advised for huge pages before the elements touch it.
        kem::core::adviseHugePagesForHeapGrowth();
        created = kem::RefPtr<WebHierarchicalElement>::adopt(createElementByType(type, parent, nullptr));
        // An unknown code: the subtree is skipped with the chunk.
        if (!created)
            return;
        ++ElementsMade;
        target = created.get();
    }
    // Every element chunk is a level, also a document chunk read into the
    // document it names: a chain of those would otherwise nest without end.
    const bool wasInPage = InPage;
    const u32 elementsBefore = PageElements;
    if (page)
    {
        InPage = true;
        PageElements = 0;
    }
    ++Depth;
    const bool attributesRead = readElements(target);
    --Depth;
    if (page)
    {
        InPage = wasInPage;
        PageElements = elementsBefore;
    }
    // An element whose attribute set was empty, cut off or missing is still
    // one read from a file, not one just placed: it gets what reading any
    // set gives it (a heading's height following its text), so that saving
    // it and opening it again brings back the same element.
    if (created && !attributesRead)
    {
        auto none = kem::RefPtr<kem::io::CAttributes>::adopt(new kem::io::CAttributes());
        SAttributeOptions options;
        options.flags = SAttributeOptions::EAOF_PROJECT_FILE | SAttributeOptions::EAOF_SET_HANDED_OVER;
        created->deserializeAttributes(none.get(), &options);
    }
}

void WebDeserializer::readEmbeddedFiles(const stringw& targetFolder, bool besideElements)
{
    kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer();
    if (!renderer)
        return;
    AlternativesBefore = renderer->getAlternativeImageCount();
    besideElements = besideElements && kem::io::BackgroundWindowCopier::canCopyFrom(*File);
    InEmbeddedFiles = true;
    // The files' bytes are skipped (or copied by their own streams): a full
    // buffer at each file would read most of the project for nothing.
    FillSize = std::min(skippingFillSize, static_cast<u32>(Buffer.size()));
    u16 id = 0;
    s32 chunkEnd = 0;
    while (readChunkHeader(id, chunkEnd))
    {
        if (id == ProjectFile::ECI_EMBEDDED_FILES)
        {
            Limit = chunkEnd;
            u16 fileId = 0;
            s32 fileEnd = 0;
            while (askToGoOn() && readChunkHeader(fileId, fileEnd))
            {
                Limit = fileEnd;
                if (fileId == ProjectFile::ECI_EMBEDDED_FILE)
                    readEmbeddedFile(targetFolder, besideElements);
                Limit = chunkEnd;
                if (!Stopped)
                    seekTo(fileEnd);
            }
            Limit = FileSize;
        }
        if (!Stopped)
            seekTo(chunkEnd);
    }
    FillSize = static_cast<u32>(Buffer.size());
    InEmbeddedFiles = false;
    Copier.start(*File);
}

bool WebDeserializer::finishEmbeddedFiles()
{
    const std::vector<bool> copied = Copier.finish();
    bool whole = true;
    for (std::size_t i = 0; i < CopiedBeside.size(); ++i)
    {
        const SCopiedBeside& file = CopiedBeside[i];
        // An image read before its file was whole holds what it found then.
        if (!copied[i] || (file.waitingToBeRead && !file.image->isWaitingToBeRead()))
            whole = false;
    }
    if (!whole)
    {
        kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer();
        renderer->removeAlternativeImagesFrom(AlternativesBefore);
        for (const SCopiedBeside& file : CopiedBeside)
            renderer->removeImage(file.image.get());
    }
    CopiedBeside.clear();
    return whole;
}

void WebDeserializer::readEmbeddedFile(const stringw& targetFolder, bool besideElements)
{
    const s32 flags = readInt32();
    stringw storedName;
    readWideString(storedName);
    // A chunk without data ends after the name.
    if (Stopped || bytesLeft() == 0)
        return;
    // The data a written chunk holds is as long as its size says; the files
    // after a damaged one are still extracted.
    const s32 size = bytesLeft() >= 4 ? readInt32() : -1;
    if (size < 0 || size != bytesLeft())
    {
        Damaged = true;
        return;
    }
    if (!(flags & ProjectFile::EmbeddedFileHasData) || size < 1 || size > ProjectFile::MaxEmbeddedFileSize ||
        size > bytesLeft() || storedName.empty())
        return;

    kem::render::WebRenderer* renderer = kem::render::getGlobalRenderer();
    // A file that this machine has (or an image already known) is used as it is.
    if (renderer->getImage(storedName, true))
        return;

    const stringw path = extractionPathFor(targetFolder, storedName);
    if (path.empty())
        return;
    // The window starts where the stream stands, not where the buffer does.
    // Copying moves the stream where no fill knows it.
    StreamPos = -1;
    if (!File->seek(Pos))
        return;
    auto window = kem::RefPtr<kem::io::IReadFile>::adopt(kem::io::createLimitReadFile(path, File, size));
    if (!window)
        return;
    // The elements look their pictures up as they are read: a picture whose
    // header tells its image is registered now, and its bytes are copied
    // while they are read.
    if (besideElements)
    {
        if (kem::render::WebImage* image = renderer->getImageAhead(path, *window))
        {
            renderer->addAlternativeImage(image, storedName);
            Copier.add(Pos, size, path);
            CopiedBeside.push_back(
                SCopiedBeside{kem::RefPtr<kem::render::WebImage>::share(image), image->isWaitingToBeRead()});
            return;
        }
        if (!window->seek(0))
            return;
    }
    if (!kem::core::copyReadFileToPath(window.get(), path))
        return;
    if (kem::render::WebImage* image = renderer->getImage(path, true))
        renderer->addAlternativeImage(image, storedName);
}

stringw WebDeserializer::extractionPathFor(const stringw& targetFolder, const stringw& storedName)
{
    if (!makeFolderAndParent(targetFolder))
        return stringw();
    // Only the last component of the stored path is used, made safe as a
    // file name, so no stored name reaches outside the folder.
    stringw base;
    stringw extension;
    kem::core::safeFileNameOf(storedName, base, extension);
    auto nameWith = [&](const stringw& suffix)
    {
        stringw name = base + suffix;
        if (!extension.empty())
            name += stringw(u".") + extension;
        return name;
    };
    stringw name = nameWith(stringw());
    if (ExtractedNames.count(name.c_str()))
    {
        // Two files of one name from different folders both survive.
        const stringw digest = stringw(u"_") + shortDigestOf(storedName);
        name = nameWith(digest);
        if (ExtractedNames.count(name.c_str()))
        {
            // Numbered on from the last number this name took: a file may
            // hold thousands of entries of one name, and trying every
            // number from the first again for each would take their square.
            s32& next = NextNumberOf[name.c_str()];
            next = std::max(next, 2);
            const stringw numbered = digest + u"_";
            do
                name = nameWith(numbered + stringw(next++));
            while (ExtractedNames.count(name.c_str()));
        }
    }
    ExtractedNames.insert(name.c_str());
    return targetFolder + name;
}
