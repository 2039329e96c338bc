/*
 * Turns marked-up text into a sequence of nodes. Construction drains the callback, picks an
 * encoding from the byte-order mark and leaves one zero-terminated UTF-8 buffer that is not
 * changed afterwards. Each read then moves the shared cursor P over one construct and overwrites
 * the shared node state: type, name, attributes and empty flag. The accessors only look at that
 * state, so what they answer belongs to the latest read. The factory functions at the end wrap a
 * stream or a memory block in a short-lived callback for the constructor.
 */
#include "core/text/CXMLReaderImpl.h"

#include "core/files/CFileReadCallBack.h"
#include "core/files/CMemoryReadCallBack.h"
#include "core/PixelRounding.h"
#include "core/text/kemParseFloat.h"
#include "core/text/kemUtf.h"
#include "core/text/kemUtf16.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kem::io
{
namespace
{
// Converting UTF-16 to UTF-8 can grow the text by half; this keeps the
// converted text within the s32 text size.
constexpr std::size_t maxInputBytes = std::size_t(1) << 30;

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads until the source has no more data: its announced size is only where
// we start, a file may have shrunk or grown since it was measured.
// Input beyond maxInputBytes is refused as a whole (empty answer).
std::vector<char> readAll(IFileReadCallBack& callback)
{
    const s32 announced = callback.getSize();
    // One byte more than announced, so an input of the announced size fits without growing: for
    // 100 bytes the buffer is 101, the first read can fill 100 and the next one, asking for 1,
    // finds the end.
    std::vector<char> data(announced > 0 ? std::min<std::size_t>(announced, maxInputBytes) + 1 : 4096);
    std::size_t used = 0;
    for (;;)
    {
        if (used == data.size())
        {
            // The buffer may grow to one byte beyond the limit. Filling that extra byte proves the
            // input is too large, while an input of exactly maxInputBytes still passes.
            if (used > maxInputBytes)
                return {};
            data.resize(std::min(data.size() * 2, maxInputBytes + 1));
        }
        const s32 wanted = static_cast<s32>(std::min<std::size_t>(data.size() - used, std::numeric_limits<s32>::max()));
        const s32 got = callback.read(data.data() + used, wanted);
        // A zero or negative answer ends the loop, and the bytes collected before it are kept.
        if (got <= 0)
            break;
        // Clamped so that used cannot pass data.size(), even if the callback reports more than it
        // was asked for; the subtraction above relies on that.
        used += static_cast<std::size_t>(std::min(got, wanted));
    }
    data.resize(used);
    return data;
}

struct ByteOrderMark
{
    ETEXT_FORMAT format;
    unsigned char bytes[4];
    // How many entries of bytes count; the shorter marks leave the rest zero, and those zeros must
    // not be compared.
    std::size_t length;
};

// UTF-32 first: FF FE 00 00 would otherwise pass for UTF-16 little-endian.
constexpr ByteOrderMark byteOrderMarks[] = {
    {ETF_UTF32_BE, {0x00, 0x00, 0xFE, 0xFF}, 4},
    {ETF_UTF32_LE, {0xFF, 0xFE, 0x00, 0x00}, 4},
    {ETF_UTF16_BE, {0xFE, 0xFF}, 2},
    {ETF_UTF16_LE, {0xFF, 0xFE}, 2},
    {ETF_UTF8, {0xEF, 0xBB, 0xBF}, 3},
};

const ByteOrderMark* findByteOrderMark(const std::vector<char>& data)
{
    // The first match wins, so the order of the table decides. The size test comes first to keep
    // memcmp inside inputs shorter than the mark.
    for (const ByteOrderMark& mark : byteOrderMarks)
        if (data.size() >= mark.length && std::memcmp(data.data(), mark.bytes, mark.length) == 0)
            return &mark;
    return nullptr;
}

// Units from `begin` up to the first 0 unit or the end of the data; an
// incomplete unit at the end becomes U+FFFD.
std::vector<char> utf16ToUtf8(const std::vector<char>& data, std::size_t begin, bool bigEndian)
{
    // Read as unsigned: where char is signed, a byte such as 0xE9 would be sign-extended and spoil
    // the upper bits of the combined unit.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    std::vector<char16_t> units;
    units.reserve((data.size() - begin) / 2 + 1);
    std::size_t i = begin;
    for (; i + 1 < data.size(); i += 2)
    {
        const char16_t unit = bigEndian ? static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1])
                                        : static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    // True only when the loop ran out with a single byte left. With 3 bytes after the mark, i
    // stops on the third; a stop at a 0 unit leaves at least two bytes, so nothing is added then.
    if (i + 1 == data.size())
        units.push_back(static_cast<char16_t>(core::replacementCharacter));
    const core::stringc utf8 = core::wideToUtf8(core::stringw(units.data(), static_cast<u32>(units.size())));
    return std::vector<char>(utf8.c_str(), utf8.c_str() + utf8.size());
}

std::vector<char> utf32ToUtf8(const std::vector<char>& data, std::size_t begin, bool bigEndian)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    std::vector<char> out;
    out.reserve(data.size() - begin);
    std::size_t i = begin;
    for (; i + 3 < data.size(); i += 4)
    {
        // Each byte is widened to u32 before shifting, because a byte of 0x80 or more shifted by
        // 24 would not fit a signed int. Bytes 00 00 20 AC give 0x20AC in big-endian order.
        const u32 unit =
            bigEndian
                ? (u32(bytes[i]) << 24) | (u32(bytes[i + 1]) << 16) | (u32(bytes[i + 2]) << 8) | u32(bytes[i + 3])
                : u32(bytes[i]) | (u32(bytes[i + 1]) << 8) | (u32(bytes[i + 2]) << 16) | (u32(bytes[i + 3]) << 24);
        if (unit == 0)
            break;
        core::appendUtf8(out, unit);
    }
    // One to three bytes left over yield a single replacement character. After a stop at a 0 unit,
    // i + 3 is still inside the data, so the test fails.
    if (i < data.size() && i + 3 >= data.size())
        core::appendUtf8(out, core::replacementCharacter);
    return out;
}
} // namespace

CXMLReaderImpl::CXMLReaderImpl(IFileReadCallBack* callback)
{
    // The first character of an entry is the output and the rest is what must follow an '&' in the
    // text, so "<lt;" turns "&lt;" into '<'.
    const char* const entities[] = {"&amp;", "<lt;", ">gt;", "\"quot;", "'apos;"};
    for (const char* entity : entities)
        specialCharacters.push_back(entity);
    if (callback)
        load(callback);
}

void CXMLReaderImpl::load(IFileReadCallBack* callback)
{
    std::vector<char> data = readAll(*callback);
    // Leaves textBegin null, which read() takes as the end of the input.
    if (data.empty())
        return;

    const ByteOrderMark* mark = findByteOrderMark(data);
    sourceFormat = mark ? mark->format : ETF_ASCII;
    const std::size_t markLength = mark ? mark->length : 0;
    const bool bigEndian = !isLittleEndian(sourceFormat);

    std::size_t offset = 0;
    switch (sourceFormat)
    {
    case ETF_UTF16_BE:
    case ETF_UTF16_LE:
        textData = utf16ToUtf8(data, markLength, bigEndian);
        break;
    case ETF_UTF32_BE:
    case ETF_UTF32_LE:
        textData = utf32ToUtf8(data, markLength, bigEndian);
        break;
    case ETF_ASCII:
    case ETF_UTF8:
        // The buffer is taken over without copying, so a UTF-8 mark stays at its front and offset
        // skips it. The UTF-16 and UTF-32 conversions have already left their mark out and keep
        // offset at 0.
        textData = std::move(data);
        offset = markLength;
        break;
    }

    // A 0 byte ends the text: every string made from it stops there anyway.
    const auto textEnd = std::find(textData.begin() + static_cast<std::ptrdiff_t>(offset), textData.end(), '\0');
    textData.erase(textEnd, textData.end());
    textData.push_back('\0');

    // Set only after the last change to textData, since erase and push_back can move or invalidate
    // what these pointers refer to. textSize leaves out both the mark and the terminator.
    textBegin = textData.data() + offset;
    textSize = static_cast<s32>(textData.size() - 1 - offset);
    P = textBegin;
}

bool CXMLReaderImpl::read()
{
    if (!textBegin || P >= textBegin + textSize)
        return false;
    return parseCurrentNode();
}

// Reports one node per call. The tag handlers start with P on the character after '<' and leave it
// behind the construct, or at the end of the text if that is cut off.
bool CXMLReaderImpl::parseCurrentNode()
{
    const char* const end = textBegin + textSize;
    const char* const start = P;
    while (P < end && *P != '<')
        ++P;
    // Characters after the last tag are no node; reporting the previous node
    // again would make callers handle it twice.
    if (P >= end)
        return false;

    // Whitespace between tags is dropped when it is one or two characters long, but three or more
    // are reported: "\n" is skipped, "\n  " becomes a text node. P stays on the '<', so the next
    // call finds no text before it and parses the tag.
    if (P != start && (P - start >= 3 || !std::all_of(start, P, isWhitespace)))
    {
        setText(start, P);
        return true;
    }

    ++P; // the '<'
    // A '<' that ends the text opens a tag cut off before its name: an
    // element with an empty name, as a longer cut-off name is reported.
    switch (P < end ? *P : '\0')
    {
    case '/':
        parseClosingTag();
        break;
    case '?':
        skipDeclaration();
        break;
    case '!':
        if (P + 1 < end && P[1] == '[')
            parseCDATA();
        else
            parseComment();
        break;
    default:
        parseOpeningTag();
        break;
    }
    return true;
}

void CXMLReaderImpl::setText(const char* start, const char* end)
{
    currentNodeType = EXN_TEXT;
    isEmpty = false;
    attributes.clear();
    // Entities are replaced in text nodes and attribute values only; element names, comments and
    // CDATA are copied as written.
    nodeName = replaceSpecialCharacters(core::stringc(start, static_cast<u32>(end - start)));
}

void CXMLReaderImpl::parseClosingTag()
{
    const char* const end = textBegin + textSize;
    currentNodeType = EXN_ELEMENT_END;
    isEmpty = false;
    attributes.clear();

    ++P; // the '/'
    const char* const nameBegin = P;
    while (P < end && *P != '>')
        ++P;
    nodeName = core::stringc(nameBegin, static_cast<u32>(P - nameBegin));
    if (P < end)
        ++P;
}

// The declaration's content is not kept; the previous node's name and
// attributes stay readable.
void CXMLReaderImpl::skipDeclaration()
{
    const char* const end = textBegin + textSize;
    currentNodeType = EXN_DECLARATION;
    while (P < end && *P != '>')
        ++P;
    if (P < end)
        ++P;
}

void CXMLReaderImpl::parseCDATA()
{
    const char* const end = textBegin + textSize;
    currentNodeType = EXN_CDATA;
    isEmpty = false;
    attributes.clear();

    // Past "![CDATA[" without checking the word: any "<![" opens a section.
    P += std::min<std::ptrdiff_t>(8, end - P);
    const char* const textStart = P;
    // The bound keeps q[2] inside the text. For "<![CDATA[a]]>" textStart is on the 'a', q stops
    // at the first ']' and the name becomes "a".
    for (const char* q = P; end - q >= 3; ++q)
    {
        if (q[0] == ']' && q[1] == ']' && q[2] == '>')
        {
            nodeName = core::stringc(textStart, static_cast<u32>(q - textStart));
            P = q + 3;
            return;
        }
    }
    // No "]]>" was found: the section is reported with empty content and the rest of the input is
    // consumed, so the next read answers false.
    nodeName = core::stringc();
    P = end;
}

void CXMLReaderImpl::parseComment()
{
    const char* const end = textBegin + textSize;
    currentNodeType = EXN_COMMENT;
    isEmpty = false;
    attributes.clear();

    // Nested '<' '>' pairs stay inside the comment, so a commented-out tag
    // does not end it early.
    const char* const constructBegin = P - 1;
    // Starts at 1 for the construct's own '<'. In "<!-- <b> -->" the inner tag raises depth to 2
    // and lowers it to 1, and the last '>' brings it to 0.
    s32 depth = 1;
    while (P < end && depth > 0)
    {
        if (*P == '>')
            --depth;
        else if (*P == '<')
            ++depth;
        ++P;
    }
    // Without the "<!--" and "-->" around it.
    const std::ptrdiff_t length = (P - constructBegin) - 7;
    // Seven is the four characters of the opening plus the three of the ending: "<!--a-->" spans
    // 8, leaving 1 character from offset 4, while "<!---->" leaves 0 and gives an empty name.
    nodeName = length > 0 ? core::stringc(constructBegin + 4, static_cast<u32>(length)) : core::stringc();
}

void CXMLReaderImpl::parseOpeningTag()
{
    const char* const end = textBegin + textSize;
    currentNodeType = EXN_ELEMENT;
    isEmpty = false;
    attributes.clear();

    const char* const nameBegin = P;
    while (P < end && !isWhitespace(*P) && *P != '>')
        ++P;
    const char* nameEnd = P;
    // "<br/>": the name scan ran up to the '>' and took the '/' with it.
    if (nameEnd > nameBegin && nameEnd[-1] == '/')
    {
        --nameEnd;
        isEmpty = true;
    }
    // Named before the attributes, so a tag cut off inside an attribute still
    // reports its own name.
    nodeName = core::stringc(nameBegin, static_cast<u32>(nameEnd - nameBegin));

    while (P < end && *P != '>')
    {
        if (isWhitespace(*P))
        {
            ++P;
            continue;
        }
        // Handles "<br />", where a blank separates the slash from the name. P then stands behind
        // the slash, and the final step below consumes the '>'.
        if (*P == '/')
        {
            isEmpty = true;
            ++P;
            break;
        }

        const char* const attributeNameBegin = P;
        while (P < end && !isWhitespace(*P) && *P != '=')
            ++P;
        const char* const attributeNameEnd = P;
        if (P < end)
            ++P; // the '=' (or whatever ended the name)

        // Also passes over an '=' with blanks around it. In a = "x" the name ends at the blank,
        // which is skipped above, and this scan crosses "= " to reach the quote.
        while (P < end && *P != '"' && *P != '\'')
            ++P;
        // P is at the end here, so the element is still reported, with the attributes completed so
        // far, and the next read answers false.
        if (P >= end)
            return;
        // Only the same quote character closes the value, so "it's" stays whole and a '>' inside
        // quotes does not end the tag.
        const char quote = *P++;
        const char* const valueBegin = P;
        while (P < end && *P != quote)
            ++P;
        if (P >= end)
            return;

        SAttribute attribute;
        attribute.Name = core::stringc(attributeNameBegin, static_cast<u32>(attributeNameEnd - attributeNameBegin));
        attribute.Value = replaceSpecialCharacters(core::stringc(valueBegin, static_cast<u32>(P - valueBegin)));
        attributes.push_back(attribute);
        ++P; // the closing quote
    }
    if (P < end)
        ++P;
}

core::stringc CXMLReaderImpl::replaceSpecialCharacters(const core::stringc& text) const
{
    // Text without an '&' is returned unchanged, skipping the piecewise copy below.
    s32 pos = text.findFirst('&');
    if (pos == -1)
        return text;

    const s32 size = static_cast<s32>(text.size());
    core::stringc result;
    s32 oldPos = 0;
    // An '&' among the last two characters cannot start any of the entities.
    while (pos != -1 && pos < size - 2)
    {
        u32 i = 0;
        for (; i < specialCharacters.size(); ++i)
        {
            const core::stringc& entity = specialCharacters[i];
            const s32 nameLength = static_cast<s32>(entity.size()) - 1;
            // The length test comes first so that the comparison stays within the text. For
            // "a&lt;b", pos is 1 and nameLength 3: "a" and '<' are appended, oldPos becomes 5 and
            // the tail adds "b".
            if (size - (pos + 1) >= nameLength &&
                std::memcmp(text.c_str() + pos + 1, entity.c_str() + 1, static_cast<std::size_t>(nameLength)) == 0)
            {
                result.append(text.subString(oldPos, pos - oldPos));
                result.append(entity[0]);
                // Continues behind the whole entity, so replaced output is not scanned again:
                // "&amp;lt;" becomes "&lt;", not '<'.
                oldPos = pos + 1 + nameLength;
                break;
            }
        }
        if (i == specialCharacters.size())
        {
            // An unknown sequence is kept literally: the '&' is copied with the text before it and
            // the search goes on right after it. Numeric references such as "&#65;" therefore stay
            // as they are.
            result.append(text.subString(oldPos, pos - oldPos + 1));
            oldPos = pos + 1;
        }
        pos = text.findNext('&', static_cast<u32>(oldPos));
    }
    if (oldPos < size)
        result.append(text.subString(oldPos, size - oldPos));
    return result;
}

const CXMLReaderImpl::SAttribute* CXMLReaderImpl::attributeAt(s32 index) const
{
    // The single range check behind the index-based accessors; a negative index is rejected before
    // the cast to u32 could make it huge.
    if (index < 0 || index >= getAttributeCount())
        return nullptr;
    return &attributes[static_cast<u32>(index)];
}

const CXMLReaderImpl::SAttribute* CXMLReaderImpl::findAttribute(const char* name) const
{
    if (!name)
        return nullptr;
    // Duplicate names are all stored, and this search answers the first in document order; later
    // ones can be reached by index only.
    for (const SAttribute& attribute : attributes)
        if (attribute.Name == name)
            return &attribute;
    return nullptr;
}

const char* CXMLReaderImpl::getAttributeName(s32 index) const
{
    const SAttribute* attribute = attributeAt(index);
    return attribute ? attribute->Name.c_str() : nullptr;
}

const char* CXMLReaderImpl::getAttributeValue(const char* name) const
{
    const SAttribute* attribute = findAttribute(name);
    return attribute ? attribute->Value.c_str() : nullptr;
}

const char* CXMLReaderImpl::getAttributeValue(s32 index) const
{
    const SAttribute* attribute = attributeAt(index);
    return attribute ? attribute->Value.c_str() : nullptr;
}

const char* CXMLReaderImpl::getAttributeValueSafe(const char* name) const
{
    const SAttribute* attribute = findAttribute(name);
    // Points into a member of the reader rather than a temporary, so the answer outlives this
    // call.
    return attribute ? attribute->Value.c_str() : emptyString.c_str();
}

f32 CXMLReaderImpl::getAttributeValueAsFloat(s32 index) const
{
    f32 value = 0.f;
    if (const SAttribute* attribute = attributeAt(index))
        core::parseFloat(attribute->Value.c_str(), value);
    return value;
}

f32 CXMLReaderImpl::getAttributeValueAsFloat(const char* name) const
{
    f32 value = 0.f;
    if (const SAttribute* attribute = findAttribute(name))
        core::parseFloat(attribute->Value.c_str(), value);
    return value;
}

s32 CXMLReaderImpl::getAttributeValueAsInt(s32 index) const
{
    // Integers above 2^24 can lose their low digits on the way through f32: 16777217 becomes
    // 16777216.
    return core::truncateToInt(getAttributeValueAsFloat(index));
}

s32 CXMLReaderImpl::getAttributeValueAsInt(const char* name) const
{
    return core::truncateToInt(getAttributeValueAsFloat(name));
}

IKemXMLReader* createXMLReader(std::FILE* file)
{
    // A local is enough because the constructor reads everything before it returns and does not
    // keep the pointer.
    CFileReadCallBack callback(file);
    return new CXMLReaderImpl(&callback);
}

IKemXMLReader* createXMLReaderFromMemory(const void* data, std::size_t size)
{
    CMemoryReadCallBack callback(data, size);
    return new CXMLReaderImpl(&callback);
}
} // namespace kem::io
