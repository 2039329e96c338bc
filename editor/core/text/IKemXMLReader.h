#pragma once

#include "core/kemTypes.h"

#include <cstddef>
#include <cstdio>

namespace kem::io
{
// Kind of the node a reader stands on.
enum XMLNodeType
{
    EXN_NONE = 0,        // before the first read
    EXN_ELEMENT = 1,     // an opening tag
    EXN_ELEMENT_END = 2, // a closing tag
    EXN_TEXT = 3,
    EXN_COMMENT = 4,
    EXN_CDATA = 5,
    EXN_DECLARATION = 6, // '<?...?>': an XML declaration or processing instruction
};

// Encoding of a reader's input (by its byte-order mark) or of its parser's characters.
enum ETEXT_FORMAT
{
    ETF_ASCII = 0, // no byte-order mark: the bytes are taken as they are
    ETF_UTF8 = 1,
    ETF_UTF16_BE = 2,
    ETF_UTF16_LE = 3,
    ETF_UTF32_BE = 4,
    ETF_UTF32_LE = 5,
};

inline bool isLittleEndian(ETEXT_FORMAT format)
{
    return format == ETF_ASCII || format == ETF_UTF8 || format == ETF_UTF16_LE || format == ETF_UTF32_LE;
}

class IXMLBase
{
};

// Pull reader over XML-like text; the parser works on UTF-8 bytes. Not
// reference-counted: whoever creates a reader deletes it. Texts answered for
// the current node stay valid until the next read.
class IKemXMLReader : public IXMLBase
{
public:
    virtual ~IKemXMLReader() = default;

    // Moves to the next node; false at the end of the input, and from then on.
    virtual bool read() = 0;
    virtual XMLNodeType getNodeType() const = 0;

    virtual s32 getAttributeCount() const = 0;
    // Null for an index outside 0 .. count - 1.
    virtual const char* getAttributeName(s32 index) const = 0;
    // Null when the current element has no attribute of exactly that name.
    virtual const char* getAttributeValue(const char* name) const = 0;
    virtual const char* getAttributeValue(s32 index) const = 0;
    // The empty text when the attribute is absent.
    // Kept for the documented interface, though nothing in the program calls it.
    virtual const char* getAttributeValueSafe(const char* name) const = 0;
    // 0 when the attribute is absent; the value goes through single precision.
    virtual s32 getAttributeValueAsInt(s32 index) const = 0;
    virtual s32 getAttributeValueAsInt(const char* name) const = 0;
    virtual f32 getAttributeValueAsFloat(s32 index) const = 0;
    virtual f32 getAttributeValueAsFloat(const char* name) const = 0;

    // The element name, or the text of a text, comment or CDATA node.
    virtual const char* getNodeName() const = 0;
    virtual const char* getNodeData() const = 0;
    virtual bool isEmptyElement() const = 0;

    virtual ETEXT_FORMAT getSourceFormat() const = 0;
    virtual ETEXT_FORMAT getParserFormat() const = 0;
};

// Reads the whole of `file` from its start, now; the caller keeps the stream and
// closes it whenever it likes. A null or empty stream gives a reader whose first
// read answers false. The caller deletes the reader.
// Kept for the documented interface, though nothing in the program calls it.
IKemXMLReader* createXMLReader(std::FILE* file);

// Copies `size` bytes from `data` at once; the caller keeps its buffer.
IKemXMLReader* createXMLReaderFromMemory(const void* data, std::size_t size);
} // namespace kem::io
