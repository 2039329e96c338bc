#pragma once

#include "core/IReferenceCounted.h"
#include "core/containers/kemArray.h"
#include "core/text/kemString.h"
#include "core/kemTypes.h"

#include <memory>
#include <vector>

namespace kem::io
{
class IAttributes;
class IWriteFile;
} // namespace kem::io

namespace kem::render
{
class WebImage;
} // namespace kem::render

class WebHierarchicalElement;

// One file whose bytes go into the project file's embedded-file chunk.
// Ordered by source path (UTF-16 units from the start; a prefix first).
struct SEmbeddedFileName
{
    // Bit 0: the owner image can supply the bytes when the file cannot be read.
    enum EFlags : kem::s32
    {
        EEF_OWNER_CAN_SUPPLY = 1,
    };

    kem::core::stringw sourcePath;
    // The name the project knows the file by; written as the chunk's name.
    kem::core::stringw storedName;
    kem::s32 flags = 0;
    // Not counted; may be null. Valid while the save runs.
    kem::render::WebImage* owner = nullptr;

    bool operator<(const SEmbeddedFileName& other) const { return sourcePath < other.sourcePath; }
};

// Writes the chunked project file (see ProjectFileFormat.h) into a write
// stream, disk or memory alike. Output is collected and handed to the stream
// in large pieces; chunk lengths are patched in that buffer or, for a chunk
// that began before it, by seeking back in the stream. Nobody else may write
// to or move the stream while the serializer lives; finish() (or the
// destructor) hands over the last bytes.
//
// Every write is checked: a stream that takes fewer bytes than given, or a
// seek that fails, makes hasFailed() true for good; the writer goes on so the
// caller decides once, at the end.
class WebSerializer : public kem::IReferenceCounted
{
public:
    // Grabs the stream (not null) for the serializer's lifetime.
    explicit WebSerializer(kem::io::IWriteFile* file);
    ~WebSerializer() override;

    void writeHeader();
    // Writes the id and a placeholder length; endChunk patches it.
    void beginChunk(kem::u16 id);
    // Closes the newest open chunk; nothing when none is open.
    void endChunk();

    void writeInt32(kem::s32 value);
    void writeUInt16(kem::u16 value);
    void writeFloat(kem::f32 value);
    void writeBytes(const void* data, kem::u32 count);
    // int32 count and the UTF-16 units: of a C string those up to its first
    // NUL (null: count 0), of a string all of its length. Text longer than a
    // reader accepts is cut to that length.
    void writeWideString(const char16_t* text);
    void writeWideString(const kem::core::stringw& text);
    // The count and the entries in index order; a null set writes count 0.
    void writeAttributes(kem::io::IAttributes* attributes);

    // The element's chunk (type, Id, attributes in project-file mode, then
    // the children's chunks); with skipSelf only the children's chunks, each
    // at this level. Elements register their files while being written.
    void writeElement(WebHierarchicalElement* element, bool skipSelf);

    // Registers an image the element shows: its file name as source and
    // stored name, the image as owner. Nothing for null.
    void addEmbeddedImage(kem::render::WebImage* image);
    // Each source path is listed once, with the values of its first
    // registration.
    void addEmbeddedFile(const kem::core::stringw& sourcePath, const kem::core::stringw& storedName, kem::s32 flags,
                         kem::render::WebImage* owner);
    const kem::core::array<SEmbeddedFileName>& getEmbeddedFiles() const { return EmbeddedFiles; }

    // Chunk 5; with withData one chunk 6 per registered file (its bytes when
    // they can be had and a reader would accept their size).
    void writeEmbeddedFiles(bool withData);
    // Chunk 7.
    void writeEndChunk();

    // Hands the collected bytes to the stream; false when any write failed.
    bool finish();
    bool hasFailed() const { return Failed; }

private:
    struct SOpenChunk
    {
        kem::u16 id = 0;
        // The stream position right after the chunk's length field.
        kem::s32 contentStart = 0;
    };

    void writeEmbeddedFile(const SEmbeddedFileName& entry);
    // Room for count more bytes at the end of the output, to be filled now.
    kem::u8* append(kem::u32 count);
    // int32 count and the units (narrow ones widened as the wide engine
    // string widens them).
    template <typename T> void writeUnits(const T* text, kem::u32 count);
    void flushPending();
    // The stream position the next byte lands at.
    kem::s32 position() const;
    // Overwrites 4 bytes written earlier.
    void patchInt32(kem::s32 at, kem::s32 value);
    // The next writes land at `at` (earlier than the current position).
    void rewindTo(kem::s32 at);
    // The int32 size and the bytes of the file at path; false, having written
    // nothing, when it cannot be read or a reader would refuse its size.
    bool writeFileData(const kem::core::stringw& path);

    kem::io::IWriteFile* File = nullptr;
    // The attributes of the element being written (made with the first).
    kem::RefPtr<kem::io::IAttributes> Attributes;
    kem::core::array<SOpenChunk> OpenChunks;
    kem::core::array<SEmbeddedFileName> EmbeddedFiles;
    // Output not yet handed to the stream: its first PendingSize bytes.
    // Left uninitialised: a clipboard copy or a small project fills a few
    // bytes of it, and clearing all of it would cost more than writing them.
    std::unique_ptr<kem::u8[]> Pending;
    std::size_t PendingCapacity = 0;
    std::size_t PendingSize = 0;
    // The stream position of Pending's first byte.
    kem::s32 PendingStart = 0;
    bool Failed = false;
};
