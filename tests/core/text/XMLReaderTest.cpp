/*
 * Checks the XML reader from its sources, which are memory, callbacks and C streams, to the nodes
 * it reports. Helpers make a reader from a string and collect the type and name of each node that
 * read() steps to, and parameterized suites compare the results for markup, cut-off input,
 * entities, numbers and encodings. Single tests look at attributes, malformed characters, sources
 * with a wrong size and a sample language file. Name, data and attributes belong to the current
 * node, so read() has to succeed before a test asks for them.
 */
#include "core/files/CFileReadCallBack.h"
#include "core/text/CXMLReaderImpl.h"
#include "core/text/IKemXMLReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace xmlreadertest
{
using namespace kem;
using namespace kem::io;

namespace
{
// For text, comments and CDATA the name is the content, since getNodeName answers that for these
// kinds; for a declaration it is empty.
struct Node
{
    XMLNodeType type;
    std::string name;

    bool operator==(const Node&) const = default;
};

// GoogleTest finds this through the namespace of Node, so it has to stay beside the type. Without
// it a failed comparison would print the nodes as raw bytes.
void PrintTo(const Node& node, std::ostream* os)
{
    *os << "{" << node.type << ", \"" << node.name << "\"}";
}

// The caller owns the reader. Many tests pass a temporary string that is gone before the first
// read(), so they rest on the reader keeping its own copy of the input.
std::unique_ptr<IKemXMLReader> readerFor(const std::string& input)
{
    return std::unique_ptr<IKemXMLReader>(createXMLReaderFromMemory(input.data(), input.size()));
}

// Every node the reader reports, and that it keeps answering false afterwards.
std::vector<Node> readNodes(const std::string& input)
{
    auto reader = readerFor(input);
    std::vector<Node> nodes;
    while (reader->read())
        nodes.push_back({reader->getNodeType(), reader->getNodeName()});
    EXPECT_FALSE(reader->read());
    return nodes;
}

// Adds no byte order mark; a caller that wants one puts U+FEFF at the front of the text. U+20AC
// becomes the bytes 20 AC in big endian and AC 20 in little endian. Surrogates go through unit by
// unit.
std::string utf16(const std::u16string& text, bool bigEndian)
{
    std::string bytes;
    for (char16_t unit : text)
    {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

std::string utf32(const std::u32string& text, bool bigEndian)
{
    std::string bytes;
    // Big endian shifts by 24, 16, 8 and 0, little endian by 0, 8, 16 and 24. U+20AC thus becomes
    // 00 00 20 AC or AC 20 00 00.
    for (char32_t unit : text)
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>(unit >> (bigEndian ? 24 - 8 * i : 8 * i));
    return bytes;
}

struct NodeCase
{
    // Printed when the case fails, as the input alone can be hard to recognise.
    const char* what;
    std::string input;
    std::vector<Node> nodes;
};

class XMLReaderNodes : public testing::TestWithParam<NodeCase>
{
};

TEST_P(XMLReaderNodes, ReportsNodesInDocumentOrder)
{
    EXPECT_EQ(readNodes(GetParam().input), GetParam().nodes) << GetParam().what;
}

// Text of one or two characters that are all whitespace is dropped, while a line break with two
// blanks has three and is reported. An empty element gives one node and no end node. The name of
// an end node is all that stands before the bracket, blanks included. Text is reported only if
// another tag follows it.
INSTANTIATE_TEST_SUITE_P(
    Markup, XMLReaderNodes,
    testing::Values(
        NodeCase{"entity in text", "<a>b&amp;c</a>", {{EXN_ELEMENT, "a"}, {EXN_TEXT, "b&c"}, {EXN_ELEMENT_END, "a"}}},
        NodeCase{"character after the last entity",
                 "<p>a&amp;b</p>",
                 {{EXN_ELEMENT, "p"}, {EXN_TEXT, "a&b"}, {EXN_ELEMENT_END, "p"}}},
        NodeCase{"one blank skipped", "<a> </a>", {{EXN_ELEMENT, "a"}, {EXN_ELEMENT_END, "a"}}},
        NodeCase{"two whitespace characters skipped", "<a>\r\n</a>", {{EXN_ELEMENT, "a"}, {EXN_ELEMENT_END, "a"}}},
        NodeCase{"indentation is text",
                 "<a>\n  <b/></a>",
                 {{EXN_ELEMENT, "a"}, {EXN_TEXT, "\n  "}, {EXN_ELEMENT, "b"}, {EXN_ELEMENT_END, "a"}}},
        NodeCase{"one character of text", "<a>x</a>", {{EXN_ELEMENT, "a"}, {EXN_TEXT, "x"}, {EXN_ELEMENT_END, "a"}}},
        NodeCase{"closing tag keeps trailing blanks", "<a></a >", {{EXN_ELEMENT, "a"}, {EXN_ELEMENT_END, "a "}}},
        NodeCase{"empty element without blank", "<br/>", {{EXN_ELEMENT, "br"}}},
        NodeCase{"CDATA", "<![CDATA[x<y]]>", {{EXN_CDATA, "x<y"}}},
        NodeCase{"comment", "<!-- hi -->", {{EXN_COMMENT, " hi "}}},
        NodeCase{"comment holding a tag", "<!-- <b>x</b> --><c/>", {{EXN_COMMENT, " <b>x</b> "}, {EXN_ELEMENT, "c"}}},
        NodeCase{"declaration", "<?xml version=\"1.0\"?><r/>", {{EXN_DECLARATION, ""}, {EXN_ELEMENT, "r"}}},
        NodeCase{"UTF-8 mark skipped", "\xEF\xBB\xBF<r/>", {{EXN_ELEMENT, "r"}}},
        NodeCase{"text after the last tag is no node", "<a></a>tail", {{EXN_ELEMENT, "a"}, {EXN_ELEMENT_END, "a"}}},
        NodeCase{"whitespace after the last tag", "<a/>\n", {{EXN_ELEMENT, "a"}}},
        NodeCase{"text without any tag", "just text", {}}));

// Cut-off markup: the node kinds the scanning rules give, and no read beyond the
// input. A tag cut off in its name is an element named by what was there, so a
// '<' at the very end is an element with an empty name, as "<abc" is one named
// "abc"; the language loader passes over names it does not know.
INSTANTIATE_TEST_SUITE_P(Truncated, XMLReaderNodes,
                         testing::Values(NodeCase{"lone '<'", "<", {{EXN_ELEMENT, ""}}},
                                         NodeCase{"text then '<'",
                                                  "<a>xyz<",
                                                  {{EXN_ELEMENT, "a"}, {EXN_TEXT, "xyz"}, {EXN_ELEMENT, ""}}},
                                         NodeCase{"element name", "<abc", {{EXN_ELEMENT, "abc"}}},
                                         NodeCase{"attribute without quote", "<a x=", {{EXN_ELEMENT, "a"}}},
                                         NodeCase{"attribute value", "<a x=\"1", {{EXN_ELEMENT, "a"}}},
                                         NodeCase{"closing tag", "</a", {{EXN_ELEMENT_END, "a"}}},
                                         NodeCase{"declaration", "<?xml", {{EXN_DECLARATION, ""}}},
                                         NodeCase{"CDATA opening", "<![", {{EXN_CDATA, ""}}},
                                         NodeCase{"CDATA without end", "<![CDATA[abc", {{EXN_CDATA, ""}}},
                                         NodeCase{"bare '<!'", "<!", {{EXN_COMMENT, ""}}}));

struct EntityCase
{
    std::string text;
    std::string expected;
};

class XMLReaderEntities : public testing::TestWithParam<EntityCase>
{
};

// The wrapping element gives three nodes, so the text is at index 1. A case must not consist of
// one or two blanks, because that text would be dropped and the count would be 2.
TEST_P(XMLReaderEntities, ReplacesOnlyTheFiveNamedEntities)
{
    const auto nodes = readNodes("<t>" + GetParam().text + "</t>");
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[1], (Node{EXN_TEXT, GetParam().expected}));
}

// The replacement is a single pass: an ampersand that came from an entity is not looked at again,
// so the fifth case keeps its second half as written. Numeric references, names in other letter
// case, unknown names and entities without a semicolon stay unchanged.
INSTANTIATE_TEST_SUITE_P(Texts, XMLReaderEntities,
                         testing::Values(EntityCase{"&lt;&gt;&quot;&apos;&amp;", "<>\"'&"},
                                         EntityCase{"&#38; &#x26;", "&#38; &#x26;"},
                                         EntityCase{"&AMP; &nbsp;", "&AMP; &nbsp;"}, EntityCase{"a&amp", "a&amp"},
                                         EntityCase{"&amp;amp;", "&amp;"}, EntityCase{"x & y", "x & y"},
                                         EntityCase{"xyz&", "xyz&"}, EntityCase{"x&lt", "x&lt"}));

TEST(XMLReader, ElementWithBothQuoteKindsAndNoMoreNodes)
{
    auto reader = readerFor("<a x=\"1\" y='2'/>");
    ASSERT_TRUE(reader->read());
    EXPECT_EQ(reader->getNodeType(), EXN_ELEMENT);
    EXPECT_STREQ(reader->getNodeName(), "a");
    EXPECT_TRUE(reader->isEmptyElement());
    ASSERT_EQ(reader->getAttributeCount(), 2);
    EXPECT_STREQ(reader->getAttributeName(0), "x");
    EXPECT_STREQ(reader->getAttributeValue(0), "1");
    EXPECT_STREQ(reader->getAttributeName(1), "y");
    EXPECT_STREQ(reader->getAttributeValue("y"), "2");
    // The empty element has no end node, and asking again after the end keeps answering false.
    EXPECT_FALSE(reader->read());
    EXPECT_FALSE(reader->read());
}

// A missing attribute answers null by index or by name, an empty string from the Safe form, and 0
// from the number forms. Names are case-sensitive, so X does not find x, and indexes out of range
// on either side are allowed.
TEST(XMLReader, MissingAttributesAnswerNullOrEmpty)
{
    auto reader = readerFor("<a x=\"1\">");
    ASSERT_TRUE(reader->read());
    EXPECT_EQ(reader->getAttributeName(-1), nullptr);
    EXPECT_EQ(reader->getAttributeName(1), nullptr);
    EXPECT_EQ(reader->getAttributeValue(1), nullptr);
    EXPECT_EQ(reader->getAttributeValue("X"), nullptr);
    EXPECT_EQ(reader->getAttributeValue(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_STREQ(reader->getAttributeValueSafe("y"), "");
    EXPECT_EQ(reader->getAttributeValueAsInt("y"), 0);
    EXPECT_EQ(reader->getAttributeValueAsFloat(5), 0.f);
    // Only the slash before the bracket makes an element empty; that nothing follows this one does
    // not count.
    EXPECT_FALSE(reader->isEmptyElement());
}

// A value ends at the kind of quote that opened it, so the other kind can stand inside. Blanks
// around the equals sign are accepted.
TEST(XMLReader, AttributeValuesKeepOtherQuotesAndReplaceEntities)
{
    auto reader = readerFor("<a t='say \"hi\"' u=\"a&amp;b&lt;\" v = \"spaced\"></a>");
    ASSERT_TRUE(reader->read());
    EXPECT_STREQ(reader->getAttributeValue("t"), "say \"hi\"");
    EXPECT_STREQ(reader->getAttributeValue("u"), "a&b<");
    EXPECT_STREQ(reader->getAttributeValue("v"), "spaced");
    ASSERT_TRUE(reader->read());
    EXPECT_EQ(reader->getNodeType(), EXN_ELEMENT_END);
    // The attributes of the start tag must not linger on the end node.
    EXPECT_EQ(reader->getAttributeCount(), 0);
}

// The first element is there so that a name left over from it would show. Attribute b has no
// closing quote and is dropped, while a, which was complete, stays.
TEST(XMLReader, TagCutOffInsideAttributeKeepsItsNameAndEarlierAttributes)
{
    auto reader = readerFor("<old/><new a=\"1\" b=\"2");
    ASSERT_TRUE(reader->read());
    ASSERT_TRUE(reader->read());
    EXPECT_STREQ(reader->getNodeName(), "new");
    ASSERT_EQ(reader->getAttributeCount(), 1);
    EXPECT_STREQ(reader->getAttributeValue("a"), "1");
    EXPECT_FALSE(reader->read());
}

struct NumberCase
{
    const char* value;
    // Expected after the text has become an f32 and lost its fraction.
    s32 asInt;
    f32 asFloat;
};

class XMLReaderNumbers : public testing::TestWithParam<NumberCase>
{
};

TEST_P(XMLReaderNumbers, ConvertThroughSinglePrecision)
{
    auto reader = readerFor(std::string("<n v=\"") + GetParam().value + "\"/>");
    ASSERT_TRUE(reader->read());
    // The forms by name and by index have to agree, so each is checked for both number types.
    EXPECT_EQ(reader->getAttributeValueAsInt("v"), GetParam().asInt);
    EXPECT_EQ(reader->getAttributeValueAsInt(0), GetParam().asInt);
    EXPECT_EQ(reader->getAttributeValueAsFloat("v"), GetParam().asFloat);
    EXPECT_EQ(reader->getAttributeValueAsFloat(0), GetParam().asFloat);
}

// 16777217 is 2^24 + 1, which an f32 cannot hold, so even the integer form answers 16777216.
// Fractions are cut towards zero, which makes -2.9 into -2. 1e20 is beyond the range of s32 and
// answers its largest value.
INSTANTIATE_TEST_SUITE_P(Values, XMLReaderNumbers,
                         testing::Values(NumberCase{"16777217", 16777216, 16777216.f}, NumberCase{"-2.9", -2, -2.9f},
                                         NumberCase{"1.5", 1, 1.5f}, NumberCase{"0", 0, 0.f},
                                         NumberCase{"1e20", std::numeric_limits<s32>::max(), 1e20f}));

struct EncodingCase
{
    const char* what;
    std::string bytes;
    ETEXT_FORMAT format;
};

class XMLReaderEncodings : public testing::TestWithParam<EncodingCase>
{
};

// Whatever the source encoding, names, values and text come out as UTF-8. U+1F600 is a surrogate
// pair in UTF-16 and has to be joined into the one sequence F0 9F 98 80.
TEST_P(XMLReaderEncodings, ArriveAsUtf8)
{
    auto reader = readerFor(GetParam().bytes);
    // The source format is known before the first read(), as it follows from the mark at the start
    // of the input.
    EXPECT_EQ(reader->getSourceFormat(), GetParam().format);
    EXPECT_EQ(reader->getParserFormat(), ETF_UTF8);
    ASSERT_TRUE(reader->read());
    EXPECT_STREQ(reader->getNodeName(), "t");
    EXPECT_STREQ(reader->getAttributeValue("k"), "\xE2\x82\xAC");
    ASSERT_TRUE(reader->read());
    EXPECT_STREQ(reader->getNodeData(), "5 \xE2\x82\xAC \xF0\x9F\x98\x80");
    ASSERT_TRUE(reader->read());
    EXPECT_EQ(reader->getNodeType(), EXN_ELEMENT_END);
    EXPECT_FALSE(reader->read());
}

// The same text in both unit widths: U+1F600 takes two units here and one in the next string.
// Neither holds a mark, so each case adds its own.
const std::u16string sample16 = u"<t k=\"\u20AC\">5 \u20AC \U0001F600</t>";
const std::u32string sample32 = U"<t k=\"\u20AC\">5 \u20AC \U0001F600</t>";

// The mark goes through the same helper as the text, so it takes the byte order under test: FF FE
// at the start for UTF-16 LE, FE FF for UTF-16 BE.
INSTANTIATE_TEST_SUITE_P(
    Formats, XMLReaderEncodings,
    testing::Values(EncodingCase{"UTF-16 LE", utf16(u"\uFEFF" + sample16, false), ETF_UTF16_LE},
                    EncodingCase{"UTF-16 BE", utf16(u"\uFEFF" + sample16, true), ETF_UTF16_BE},
                    EncodingCase{"UTF-32 LE", utf32(U"\uFEFF" + sample32, false), ETF_UTF32_LE},
                    EncodingCase{"UTF-32 BE", utf32(U"\uFEFF" + sample32, true), ETF_UTF32_BE},
                    EncodingCase{"UTF-8 with mark",
                                 "\xEF\xBB\xBF<t k=\"\xE2\x82\xAC\">5 \xE2\x82\xAC \xF0\x9F\x98\x80</t>", ETF_UTF8}));

TEST(XMLReader, InputWithoutMarkIsAscii)
{
    auto reader = readerFor("<a/>");
    EXPECT_EQ(reader->getSourceFormat(), ETF_ASCII);
}

TEST(XMLReader, MalformedUnitsBecomeReplacementCharacters)
{
    // A lone surrogate in UTF-16, a value beyond U+10FFFF and a surrogate in UTF-32.
    const std::string replacement = "\xEF\xBF\xBD";
    // The bytes 00 D8 are U+D800 in little endian, and the b after it is no low surrogate, so it
    // stands alone. The length is given because the bytes start with a zero, at which a plain C
    // string would end.
    const std::string fromUtf16 = utf16(u"\uFEFF<t>a", false) + std::string("\x00\xD8", 2) + utf16(u"b</t>", false);
    // Two big-endian units: 00 11 00 00 is the first value past U+10FFFF, and 00 00 DC 00 is a
    // surrogate. Each becomes one replacement character, so two are expected.
    const std::string fromUtf32 =
        utf32(U"\uFEFF<t>a", true) + std::string("\x00\x11\x00\x00\x00\x00\xDC\x00", 8) + utf32(U"b</t>", true);
    EXPECT_EQ(readNodes(fromUtf16)[1].name, "a" + replacement + "b");
    EXPECT_EQ(readNodes(fromUtf32)[1].name, "a" + replacement + replacement + "b");
}

TEST(XMLReader, WideInputEndsAtFirstZeroUnitOrIncompleteUnit)
{
    // Two zero bytes make one UTF-16 unit, which ends the input like a terminator, so the element
    // behind it is not reported.
    const std::string zeroUnit = utf16(u"\uFEFF<a/>", false) + std::string(2, '\0') + utf16(u"<b/>", false);
    EXPECT_EQ(readNodes(zeroUnit), (std::vector<Node>{{EXN_ELEMENT, "a"}}));
    // The last byte is only half a unit. Were it taken for a character of its own, it would add an
    // element with an empty name.
    const std::string oddByte = utf16(u"\uFEFF<a/>", true) + "<";
    EXPECT_EQ(readNodes(oddByte), (std::vector<Node>{{EXN_ELEMENT, "a"}}));
}

TEST(XMLReader, NoInputReadsNothing)
{
    CXMLReaderImpl withoutSource(nullptr);
    EXPECT_FALSE(withoutSource.read());
    EXPECT_EQ(withoutSource.getNodeType(), EXN_NONE);
    EXPECT_TRUE(readNodes("").empty());
    // A mark with nothing behind it is empty input.
    EXPECT_TRUE(readNodes("\xFF\xFE").empty());
    // The length of 5 is needed to get the leading zero byte and the tag behind it into the
    // string.
    EXPECT_TRUE(readNodes(std::string("\0<a/>", 5)).empty());
    // A null file still gives a reader, one that has no nodes, so a caller can go straight to
    // read().
    std::unique_ptr<IKemXMLReader> fromNullFile(createXMLReader(nullptr));
    ASSERT_NE(fromNullFile, nullptr);
    EXPECT_FALSE(fromNullFile->read());
}

// A source whose announced size is not what it delivers.
class AnnouncingCallBack : public IFileReadCallBack
{
public:
    AnnouncingCallBack(std::string data, s32 announced) : data(std::move(data)), announced(announced) {}
    // Hands out at most three bytes a call and 0 once the data is used up: ten bytes arrive as 3,
    // 3, 3 and 1. A reader has to keep calling until it gets 0.
    s32 read(void* buffer, s32 sizeToRead) override
    {
        // A few bytes at a time, like a pipe.
        const std::size_t count =
            std::min<std::size_t>({data.size() - position, std::size_t(3), std::size_t(sizeToRead)});
        std::copy_n(data.data() + position, count, static_cast<char*>(buffer));
        position += count;
        return static_cast<s32>(count);
    }
    // Free to disagree with the length of data, which is the point of this class.
    s32 getSize() const override { return announced; }

private:
    std::string data;
    s32 announced;
    std::size_t position = 0;
};

TEST(XMLReader, InputSizeIsWhatTheSourceDelivers)
{
    const std::vector<Node> expected{{EXN_ELEMENT, "a"}, {EXN_TEXT, "xyz"}, {EXN_ELEMENT_END, "a"}};
    // The source holds 10 bytes, so these announce nothing, too little and too much. A reader that
    // went by getSize() would cut the input short in the first two cases and expect bytes that
    // never come in the third.
    for (const s32 announced : {0, 2, 1000})
    {
        // Made anew for each size, because its position only moves forward.
        AnnouncingCallBack source("<a>xyz</a>", announced);
        CXMLReaderImpl reader(&source);
        std::vector<Node> nodes;
        while (reader.read())
            nodes.push_back({reader.getNodeType(), reader.getNodeName()});
        EXPECT_EQ(nodes, expected) << "announced " << announced;
    }
}

TEST(XMLReader, FileSourceMeasuresAndReadsFromTheStart)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("<a>bc</a>", file);
    CFileReadCallBack source(file);
    // Writing has left the stream at its end, so a size of 9 and the full text below show that the
    // source goes back to the start.
    EXPECT_EQ(source.getSize(), 9);
    // Zeroed and larger than the text, so that the nine bytes read end in a terminator for the
    // string comparison.
    char buffer[16] = {};
    EXPECT_EQ(source.read(buffer, 16), 9);
    EXPECT_STREQ(buffer, "<a>bc</a>");
    // The test closes the stream while source is still in scope, so the source must not close it
    // again when it is destroyed.
    std::fclose(file);

    // A null stream counts as an empty source.
    CFileReadCallBack nothing(static_cast<std::FILE*>(nullptr));
    EXPECT_EQ(nothing.getSize(), 0);
    EXPECT_EQ(nothing.read(buffer, 16), 0);
}

TEST(XMLReader, ReadsLanguageFileLikeSample)
{
    std::FILE* file = std::fopen(QF_TEST_DATA_DIR "/xml/language-sample.xml", "rb");
    ASSERT_NE(file, nullptr);
    std::unique_ptr<IKemXMLReader> reader(createXMLReader(file));
    // The reader has everything; the caller may close its stream at once.
    EXPECT_EQ(std::fclose(file), 0);

    std::map<std::string, std::string> rootAttributes;
    std::map<std::string, std::string> texts;
    // Name of the entry being read, empty between entries. A start tag sets it, the text is stored
    // under it, and the end tag clears it.
    std::string key;
    s32 comments = 0;
    s32 declarations = 0;
    while (reader->read())
    {
        switch (reader->getNodeType())
        {
        case EXN_ELEMENT:
            if (std::string(reader->getNodeName()) == "language")
                for (s32 i = 0; i < reader->getAttributeCount(); ++i)
                    rootAttributes[reader->getAttributeName(i)] = reader->getAttributeValue(i);
            else if (std::string(reader->getNodeName()) == "str")
                key = reader->getAttributeValueSafe("name");
            break;
        case EXN_ELEMENT_END:
            key.clear();
            break;
        case EXN_TEXT:
            // Line breaks with indentation between entries also arrive as text nodes; with no
            // entry open they are passed over.
            if (!key.empty())
                texts[key] = reader->getNodeData();
            break;
        case EXN_COMMENT:
            ++comments;
            break;
        case EXN_DECLARATION:
            ++declarations;
            break;
        default:
            break;
        }
    }
    EXPECT_EQ(declarations, 1);
    EXPECT_EQ(comments, 1);
    EXPECT_EQ(rootAttributes,
              (std::map<std::string, std::string>{{"lang", "de"}, {"name", "German"}, {"oname", "Deutsch"}}));
    // The shortcut comes through as written, since turning Strg into Ctrl is the work of the
    // language loader and not of the reader. The numeric reference stays too, as only the five
    // named entities are replaced.
    EXPECT_EQ(texts, (std::map<std::string, std::string>{
                         {"sMenuEditCut", "Ausschneiden\tStrg+X"},
                         {"sTextFormatBold", "Fett & \"kr\xC3\xA4"
                                             "ftig\""},
                         {"pScreenWidth", "Bildschirmbreite"},
                         {"sEuro", "Preis in \xE2\x82\xAC"},
                         {"sNumeric", "&#38; bleibt"},
                     }));
}
} // namespace

} // namespace xmlreadertest
