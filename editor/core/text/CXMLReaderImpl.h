#pragma once

#include "core/text/IKemXMLReader.h"
#include "core/containers/kemArray.h"
#include "core/text/kemString.h"

#include <vector>

namespace kem::io
{
class IFileReadCallBack;

// Loads the whole input at construction, converts UTF-16 and UTF-32 to UTF-8,
// and then parses the buffer node by node without building a tree. Malformed
// markup is never an error: the scanning rules decide what is reported, and no
// scan passes the end of the text.
class CXMLReaderImpl : public IKemXMLReader
{
public:
    // `callback` is read to its end here and not kept; the caller still owns
    // it. Null gives a reader whose first read answers false.
    explicit CXMLReaderImpl(IFileReadCallBack* callback);

    bool read() override;
    XMLNodeType getNodeType() const override { return currentNodeType; }

    s32 getAttributeCount() const override { return static_cast<s32>(attributes.size()); }
    const char* getAttributeName(s32 index) const override;
    const char* getAttributeValue(const char* name) const override;
    const char* getAttributeValue(s32 index) const override;
    const char* getAttributeValueSafe(const char* name) const override;
    s32 getAttributeValueAsInt(s32 index) const override;
    s32 getAttributeValueAsInt(const char* name) const override;
    f32 getAttributeValueAsFloat(s32 index) const override;
    f32 getAttributeValueAsFloat(const char* name) const override;

    const char* getNodeName() const override { return nodeName.c_str(); }
    const char* getNodeData() const override { return nodeName.c_str(); }
    bool isEmptyElement() const override { return isEmpty; }

    ETEXT_FORMAT getSourceFormat() const override { return sourceFormat; }
    ETEXT_FORMAT getParserFormat() const override { return targetFormat; }

    struct SAttribute
    {
        core::stringc Name;
        core::stringc Value;
    };

private:
    void load(IFileReadCallBack* callback);
    bool parseCurrentNode();
    void setText(const char* start, const char* end);
    void parseClosingTag();
    void skipDeclaration();
    void parseCDATA();
    void parseComment();
    void parseOpeningTag();
    core::stringc replaceSpecialCharacters(const core::stringc& text) const;
    const SAttribute* findAttribute(const char* name) const;
    const SAttribute* attributeAt(s32 index) const;

    std::vector<char> textData; // the UTF-8 text with a terminating 0
    const char* P = nullptr;    // parse position
    const char* textBegin = nullptr;
    s32 textSize = 0; // bytes of text from textBegin; nothing past it is read

    XMLNodeType currentNodeType = EXN_NONE;
    ETEXT_FORMAT sourceFormat = ETF_ASCII;
    ETEXT_FORMAT targetFormat = ETF_UTF8;

    core::stringc nodeName;
    core::stringc emptyString;
    bool isEmpty = false;

    // Each entry: the replacement character, then the entity's name and ';'.
    core::array<core::stringc> specialCharacters;
    core::array<SAttribute> attributes;
};
} // namespace kem::io
