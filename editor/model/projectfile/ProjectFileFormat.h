#pragma once

#include "core/kemTypes.h"

// The fixed values of the project file, shared by its writer (WebSerializer)
// and its reader (WebDeserializer). The same format holds projects, templates
// and clipboard copies of elements. Everything is little-endian and written
// field by field.
//
//   header   int32 magic "qfdT", 4 version bytes "0510", int32 0
//   chunk    uint16 id, int32 length (bytes after the length field), content
//   2        element: int32 type code, int32 Id, [chunk 4], child chunks 2
//   4        attributes: int32 count, entries (type id, name, value)
//   5        embedded files: chunks 6
//   6        embedded file: int32 flags, name, [int32 size, bytes]
//   7        end: int32 0
namespace ProjectFile
{
// "qfdT" read as a little-endian int32; readers also take "qfdt".
constexpr kem::s32 Magic = 0x54646671;
constexpr kem::s32 MagicLowerCaseT = 0x74646671;
// Compared byte by byte in file order: a greater byte means a newer format.
constexpr kem::u8 Version[4] = {'0', '5', '1', '0'};
constexpr kem::u32 HeaderSize = 12;
constexpr kem::u32 ChunkHeaderSize = 6;

enum EChunkId : kem::u16
{
    ECI_ELEMENT = 2,
    ECI_ATTRIBUTES = 4,
    ECI_EMBEDDED_FILES = 5,
    ECI_EMBEDDED_FILE = 6,
    ECI_END = 7,
};

// Bit 0 of an embedded file's flags: the entry carries the file's bytes.
constexpr kem::s32 EmbeddedFileHasData = 1;

// What a reader accepts; the writer writes nothing beyond it.
constexpr kem::u32 MaxStringUnits = 104857600;
constexpr kem::s32 MaxEmbeddedFileSize = 599999999;
// Element chunks nested deeper than this are skipped whole.
constexpr kem::s32 MaxElementDepth = 128;
// The elements one page holds at most, its text runs and the elements
// nested in others counted: far more than any page shows, few enough that
// laying the page out and drawing it stays a matter of seconds. Those
// beyond are skipped whole.
constexpr kem::u32 MaxElementsPerPage = 100000;

// Save flags of WebDocument::save and friends.
enum ESaveFlags : kem::s32
{
    // Afterwards the written file's name becomes the project's file name.
    ESF_TAKE_FILE_NAME = 1,
    // Embed the bytes of the files the elements show (images).
    ESF_EMBED_FILES = 2,
};

// WebDocument::load results.
enum ELoadResult : kem::s32
{
    ELR_NO_FILE = 0,
    ELR_NOT_A_PROJECT = 1,
    ELR_NEWER_VERSION = 2,
    ELR_LOADED = 3,
    // The caller's progress hook asked to stop: the document holds nothing
    // of the file.
    ELR_CANCELLED = 4,
};
} // namespace ProjectFile
