#pragma once

#include "core/threads/BackgroundWindowCopier.h"
#include "core/attributes/CAttributeNames.h"
#include "core/IReferenceCounted.h"
#include "core/text/kemNameBytesEqual.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"
#include "model/projectfile/ProjectFileFormat.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kem::render
{
class WebImage;
} // namespace kem::render

namespace kem::io
{
class CAttributes;
class IAttributes;
class IReadFile;
} // namespace kem::io

class ILoadProgress;
class WebHierarchicalElement;

// Reads the chunked project file (see ProjectFileFormat.h) and rebuilds
// elements through the element factory.
//
// The file is outside input. Every read is bounded by the innermost chunk
// being read (a chunk's end is clamped to its enclosing chunk's, the file's
// end at the top), so no count or length read from the file makes the reader
// read outside the data or allocate more than the data holds. A value that
// runs past its bounds, a negative chunk length or a truncated file stops the
// read where it is: what was read stays, and isDamaged() tells. Element chunks
// nested deeper than ProjectFile::MaxElementDepth are skipped whole, and so
// are the elements of a page beyond ProjectFile::MaxElementsPerPage.
class WebDeserializer : public kem::IReferenceCounted
{
public:
    // Grabs the stream (not null) for the reader's lifetime.
    explicit WebDeserializer(kem::io::IReadFile* file);
    ~WebDeserializer() override;

    // Reads the magic; false (nothing more read) unless it is "qfdT" or
    // "qfdt". Then the version's four bytes in file order and the reserved
    // field.
    bool readHeader(kem::u8 (&version)[4]);
    // Back to the start of the file; a stopped read may go on from there.
    void rewind();
    // Kept for the documented interface, though nothing in the program calls it.
    bool isAtEnd() const;

    // The chunks up to the end of the current level into parent: element
    // chunks become new children of parent (a document chunk read into a
    // document fills that document), attribute chunks are read into parent
    // in project-file mode, other chunks are skipped. Whether parent was
    // handed an attribute set.
    bool readElements(WebHierarchicalElement* parent);

    // Pass 1 over the top level: the embedded files are extracted into
    // targetFolder (which ends with '/'; it and its parent are made when a
    // file is extracted, the folder above them must exist) and registered
    // with the application renderer under their stored names. Nothing
    // without a renderer. With besideElements, a file whose image the
    // renderer tells from its header (WebRenderer::getImageAhead) is
    // registered at once and copied on a thread while the elements are
    // read, when the stream can be read by position; finishEmbeddedFiles
    // then waits for those copies.
    void readEmbeddedFiles(const kem::core::stringw& targetFolder, bool besideElements = false);
    // Waits for the copies begun beside the elements. True when every one
    // wrote its file whole and no image made ahead of its file was used
    // before the file was whole: the elements then found what pass 1 alone
    // would have given them. Else false, with every name pass 1 registered
    // and every image made ahead taken back from the renderer: the project
    // is to be read again without besideElements (by a new reader), as
    // elements may hold such an image.
    bool finishEmbeddedFiles();

    // From here on progress (null: none) is told the position before each
    // fill of the read buffer, which moves forward only while the elements
    // are read, and 0 before each embedded file; its false answer stops the
    // read, which wasCancelled() then tells (rewind does not undo that).
    void setProgress(ILoadProgress* progress) { Progress = progress; }
    bool wasCancelled() const { return Cancelled; }

    // Set when the file was not as this program writes it: a value or chunk
    // past its bounds, a negative length, a truncated file (also one cut
    // where a chunk ends: a top level read to its end without the end
    // chunk), too deep nesting, too many elements on a page, a value an
    // element refused as beyond what it can hold.
    bool isDamaged() const { return Damaged; }
    // The elements made so far (not the ones a document chunk filled).
    kem::u32 elementsMade() const { return ElementsMade; }

    // --- field reads; each answers false (or 0), reading nothing, when the
    // value does not fit in the current bounds, and stops the read ---

    bool readBytes(void* buffer, kem::u32 count);
    // Inline: a project's fields are mostly these, millions of them.
    kem::s32 readInt32()
    {
        const kem::u8* bytes = take(4);
        return bytes ? static_cast<kem::s32>(littleEndian32(bytes)) : 0;
    }
    // Count and units, the text ending at the first NUL unit.
    void readWideString(kem::core::stringw& out);
    void readWideString(std::u16string& out);
    // The wide text's low bytes up to the first that is 0 (what the narrow
    // engine string of the text holds as a C string).
    void readNarrowString(std::string& out);
    // The content of an attribute chunk: a new set (owned by the caller), or
    // null for a count of 0.
    kem::io::IAttributes* readAttributes();

private:
    static kem::u32 littleEndian32(const kem::u8* in)
    {
        return static_cast<kem::u32>(in[0]) | static_cast<kem::u32>(in[1]) << 8 | static_cast<kem::u32>(in[2]) << 16 |
               static_cast<kem::u32>(in[3]) << 24;
    }
    // The next count bytes, moved past: valid until the next read. Null (and
    // the read stopped) when they do not fit in the current bounds. Inline
    // where they are in the buffer already, as they are for nearly every
    // field of a project.
    const kem::u8* take(kem::u32 count)
    {
        if (!Stopped && Pos >= BufferStart && static_cast<kem::s64>(count) <= BufferEnd - Pos &&
            static_cast<kem::s64>(count) <= Limit - Pos)
        {
            const kem::u8* bytes = Buffer.data() + (Pos - BufferStart);
            Pos += static_cast<kem::s32>(count);
            return bytes;
        }
        return takeRefilling(count);
    }
    // take for bytes not in the buffer yet, or past the bounds.
    const kem::u8* takeRefilling(kem::u32 count);
    // A string's count (bounded by the bytes there) and units; null when the
    // read stopped.
    const kem::u8* takeUnits(kem::u32& count)
    {
        count = static_cast<kem::u32>(readInt32());
        return Stopped ? nullptr : takeCountedUnits(count);
    }
    // The units of a string whose count was read.
    const kem::u8* takeCountedUnits(kem::u32 count);

    // The bytes of the buffer an attribute set is read from, held in locals
    // while the set is read: a set's fields number in the millions in a large
    // project, and the reader's own members would be loaded again after
    // every write of a decoded value (bytes may alias anything). Ends at the
    // current bounds; empty once the read has stopped.
    struct SWindow
    {
        const kem::u8* at = nullptr;
        const kem::u8* end = nullptr;
    };
    SWindow window() const;
    // The reader's position moved to where the window stands.
    void leave(const SWindow& from);
    // take, takeUnits and readInt32 through the window: the same answers,
    // the window moved past what they read.
    [[gnu::always_inline]] const kem::u8* take(SWindow& from, kem::u32 count)
    {
        // An empty window has no place to answer a count of 0 with.
        if (count <= static_cast<std::size_t>(from.end - from.at) && (count != 0 || from.at))
        {
            const kem::u8* bytes = from.at;
            from.at += count;
            return bytes;
        }
        return takeOutside(from, count);
    }
    const kem::u8* takeOutside(SWindow& from, kem::u32 count);
    // Always inline: the compiler would otherwise call it for every field of
    // an attribute set.
    [[gnu::always_inline]] kem::s32 readInt32(SWindow& from)
    {
        const kem::u8* bytes = take(from, 4);
        return bytes ? static_cast<kem::s32>(littleEndian32(bytes)) : 0;
    }
    const kem::u8* takeUnits(SWindow& from, kem::u32& count)
    {
        count = static_cast<kem::u32>(readInt32(from));
        // Within the window is within the bounds, so the count is one the
        // bytes hold.
        if (from.at && count <= ProjectFile::MaxStringUnits &&
            count * 2 <= static_cast<std::size_t>(from.end - from.at))
        {
            const kem::u8* bytes = from.at;
            from.at += count * 2;
            return bytes;
        }
        if (Stopped)
            return nullptr;
        leave(from);
        const kem::u8* bytes = takeCountedUnits(count);
        from = window();
        return bytes;
    }
    // The same; count becomes the units before the first NUL.
    const kem::u8* takeWideString(kem::u32& count);
    // readAttributes into the set given; false for a count of 0 or a stopped
    // read.
    bool readAttributesInto(kem::io::CAttributes& attributes);
    // The name whose count units (as they lie in the file) are at bytes, from
    // the names met before when it is one of them. Inline for the name that
    // came after the previous one last time, as it nearly always comes again.
    const kem::io::CAttributeNames::SName& nameOf(const kem::u8* bytes, kem::u32 count)
    {
        if (const kem::u32 next = KnownNames[PreviousName].next; next != 0)
        {
            const SKnownName& known = KnownNames[next];
            if (isNamed(known, bytes, count * 2))
            {
                PreviousName = next;
                return known.name;
            }
        }
        return nameNotExpected(bytes, count);
    }
    const kem::io::CAttributeNames::SName& nameNotExpected(const kem::u8* bytes, kem::u32 count);
    // Reads a chunk header inside the current bounds; false at their end or
    // when the read has stopped. chunkEnd is clamped to the bounds.
    bool readChunkHeader(kem::u16& id, kem::s32& chunkEnd);
    void readElementChunk(WebHierarchicalElement* parent);
    void readEmbeddedFile(const kem::core::stringw& targetFolder, bool besideElements);
    kem::core::stringw extractionPathFor(const kem::core::stringw& targetFolder, const kem::core::stringw& storedName);
    kem::s32 position() const;
    void seekTo(kem::s32 position);
    kem::s32 bytesLeft() const
    {
        const kem::s32 left = Limit - Pos;
        return left > 0 ? left : 0;
    }
    void stop();
    // Progress told of the position before a buffer fill; false when it
    // stopped the read.
    bool tellProgress();
    // Progress asked between two embedded files; false once cancelled.
    bool askToGoOn();

    kem::io::IReadFile* File = nullptr;
    kem::s32 FileSize = 0;
    // Where the next field is read; the stream itself stands wherever the
    // last buffer fill left it, at StreamPos (-1: not known).
    kem::s32 Pos = 0;
    kem::s32 StreamPos = -1;
    std::vector<kem::u8> Buffer;
    // How many bytes a fill reads, at most Buffer's size (a larger value
    // goes to Scratch).
    kem::u32 FillSize = 0;
    // Holds a value larger than Buffer.
    std::vector<kem::u8> Scratch;
    // The file's bytes [BufferStart, BufferEnd) are in Buffer.
    kem::s32 BufferStart = 0;
    kem::s32 BufferEnd = 0;
    // The end of the innermost chunk being read: no read passes it.
    kem::s32 Limit = 0;
    kem::s32 Depth = 0;
    kem::u32 ElementsMade = 0;
    // Reading the elements of a page, and how many of them so far.
    bool InPage = false;
    kem::u32 PageElements = 0;
    bool Stopped = false;
    bool Damaged = false;
    // The top level's end chunk was met.
    bool SawEndChunk = false;
    ILoadProgress* Progress = nullptr;
    kem::s32 LastToldPosition = -1;
    bool Cancelled = false;
    // Pass 1 is going through the embedded files.
    bool InEmbeddedFiles = false;
    // Names taken by files extracted during this read, and for a name that
    // came more than once, the number to try next after it.
    std::unordered_set<std::u16string> ExtractedNames;
    std::unordered_map<std::u16string, kem::s32> NextNumberOf;
    // The files copied beside the elements, in the copier's order, with the
    // image made ahead of each (a reference held) and whether its pixels
    // were still to be read from the file then.
    struct SCopiedBeside
    {
        kem::RefPtr<kem::render::WebImage> image;
        bool waitingToBeRead = false;
    };
    kem::io::BackgroundWindowCopier Copier;
    std::vector<SCopiedBeside> CopiedBeside;
    // The renderer's registered names before pass 1.
    kem::u32 AlternativesBefore = 0;
    // Kept from one attribute chunk to the next: the set, unless an element
    // kept it, and the text being decoded.
    kem::RefPtr<kem::io::CAttributes> Attributes;
    std::string ValueText;
    // The attribute names met so far (a file holds a few dozen, each again
    // and again): stored once in Names, which the sets share, and found by
    // their bytes in the file. For each, the name that came after it last
    // time is tried first, as elements of a kind write their attributes in
    // the same order.
    struct SKnownName
    {
        // Where the name's bytes lie in KnownNameBytes.
        kem::u32 start = 0;
        kem::u32 size = 0;
        kem::u32 hash = 0;
        kem::io::CAttributeNames::SName name;
        // Into KnownNames; 0 for none. The name that came after this one
        // last time, and the one that came the time before, when another:
        // sets of two kinds taking turns (a text and its run) each come
        // with their own first name.
        kem::u32 next = 0;
        kem::u32 nextBefore = 0;
        // The last set (by FillsStarted) that held the name.
        kem::u32 lastFill = 0;
        // Every unit keeps itself in the narrow name (below 0x100, none 0):
        // no other name of the file narrows to the same text.
        bool narrowsAlone = false;
    };
    // Whether the size bytes at bytes (as they lie in the file) are the
    // known name's.
    bool isNamed(const SKnownName& known, const kem::u8* bytes, kem::u32 size) const
    {
        return known.size == size && kem::core::sameBytes(KnownNameBytes.data() + known.start, bytes, size);
    }
    kem::RefPtr<kem::io::CAttributeNames> Names;
    // [0] stands for the start of a set; always there.
    std::vector<SKnownName> KnownNames = std::vector<SKnownName>(1);
    std::vector<kem::u8> KnownNameBytes;
    // Positions in KnownNames plus one by hash, open addressing.
    std::vector<kem::u32> KnownNameSlots;
    kem::u32 PreviousName = 0;
    // Sets filled so far, counting the current one.
    kem::u32 FillsStarted = 0;
    // Stores of names begun so far: a new one holds names without marks.
    kem::u32 NameStoresBegun = 0;
};
