#pragma once

#include "core/kemTypes.h"

// Every element class answers a four-character type code. The code is one
// 32-bit integer with the first character in the lowest byte, so the bytes of
// a little-endian integer read the code in order ("page" is 0x65676170).
// Codes are compared as whole integers.
using ElementTypeCode = kem::u32;

constexpr ElementTypeCode makeTypeCode(const char (&code)[5])
{
    return static_cast<ElementTypeCode>(static_cast<unsigned char>(code[0])) |
           static_cast<ElementTypeCode>(static_cast<unsigned char>(code[1])) << 8 |
           static_cast<ElementTypeCode>(static_cast<unsigned char>(code[2])) << 16 |
           static_cast<ElementTypeCode>(static_cast<unsigned char>(code[3])) << 24;
}

static_assert(makeTypeCode("page") == 0x65676170u);
static_assert(makeTypeCode("docw") == 0x77636f64u);

// The one table of type codes: every code an element class answers through
// getType, then the variant codes that only select constructor presets and
// never come back from getType. Everything else names these constants, so a
// mistyped code does not compile.
namespace ElementType
{
constexpr ElementTypeCode Unknown = makeTypeCode("unkn");
constexpr ElementTypeCode Document = makeTypeCode("docw");
constexpr ElementTypeCode Folder = makeTypeCode("fold");
constexpr ElementTypeCode Page = makeTypeCode("page");
constexpr ElementTypeCode ResponsivePage = makeTypeCode("prps");
constexpr ElementTypeCode StylePage = makeTypeCode("psty");
constexpr ElementTypeCode MindMap = makeTypeCode("midm");
constexpr ElementTypeCode DocumentNode = makeTypeCode("docn");
constexpr ElementTypeCode TextNode = makeTypeCode("text");
constexpr ElementTypeCode TextSpan = makeTypeCode("span");
constexpr ElementTypeCode Hyperlink = makeTypeCode("hype");
constexpr ElementTypeCode LinkStyle = makeTypeCode("lsty");
constexpr ElementTypeCode BulletListData = makeTypeCode("bldt");
constexpr ElementTypeCode BreakPointData = makeTypeCode("brkd");
constexpr ElementTypeCode BreakPoint = makeTypeCode("brkp");
constexpr ElementTypeCode BreakPointAttributeValue = makeTypeCode("brka");
constexpr ElementTypeCode Heading = makeTypeCode("hed1");
constexpr ElementTypeCode Shape = makeTypeCode("shap");
constexpr ElementTypeCode FlexibleShape = makeTypeCode("fspe");
constexpr ElementTypeCode ResponsiveContainer = makeTypeCode("rlct");
constexpr ElementTypeCode Line = makeTypeCode("line");
constexpr ElementTypeCode LinePoint = makeTypeCode("lpnt");
constexpr ElementTypeCode MindMapNode = makeTypeCode("mmnd");
constexpr ElementTypeCode MindMapRoot = makeTypeCode("mmrt");
constexpr ElementTypeCode MultiPoly = makeTypeCode("mply");
constexpr ElementTypeCode Image = makeTypeCode("imge");
constexpr ElementTypeCode Form = makeTypeCode("form");
constexpr ElementTypeCode MenuEntry = makeTypeCode("mene");
constexpr ElementTypeCode TableCell = makeTypeCode("tcll");
constexpr ElementTypeCode WebFormElement = makeTypeCode("wbfe");
constexpr ElementTypeCode Button = makeTypeCode("butt");
constexpr ElementTypeCode CheckBox = makeTypeCode("ckbx");
constexpr ElementTypeCode ComboBox = makeTypeCode("comb");
constexpr ElementTypeCode DatePicker = makeTypeCode("datp");
constexpr ElementTypeCode HiddenFormField = makeTypeCode("hffd");
constexpr ElementTypeCode RadioButton = makeTypeCode("rbtn");
constexpr ElementTypeCode TextEdit = makeTypeCode("edid");
constexpr ElementTypeCode WebCodeElement = makeTypeCode("wcde");
constexpr ElementTypeCode CodeHTML = makeTypeCode("html");
constexpr ElementTypeCode CodeJavaScript = makeTypeCode("jscr");
constexpr ElementTypeCode CodePHP = makeTypeCode("phpc");
constexpr ElementTypeCode ContentPlaceholder = makeTypeCode("cphd");
constexpr ElementTypeCode Flash = makeTypeCode("flas");
constexpr ElementTypeCode HTML5Audio = makeTypeCode("hta5");
constexpr ElementTypeCode HTML5Video = makeTypeCode("htv5");
constexpr ElementTypeCode IFrame = makeTypeCode("ifrm");
constexpr ElementTypeCode ImageGallery = makeTypeCode("imgg");
constexpr ElementTypeCode Java = makeTypeCode("java");
constexpr ElementTypeCode Menu = makeTypeCode("menu");
constexpr ElementTypeCode NamedAnchor = makeTypeCode("nanc");
constexpr ElementTypeCode PasswordProtection = makeTypeCode("pwdp");
constexpr ElementTypeCode PDF = makeTypeCode("pdfd");
constexpr ElementTypeCode Quicktime = makeTypeCode("qckt");
constexpr ElementTypeCode SlideShow = makeTypeCode("slid");
constexpr ElementTypeCode Table = makeTypeCode("tabl");
constexpr ElementTypeCode Youtube = makeTypeCode("yutb");

// Variant codes of the factory and the tool palette.
// A rich text element that accepts dragged children (a layout container).
constexpr ElementTypeCode BorderedText = makeTypeCode("bord");
constexpr ElementTypeCode ResponsiveText = makeTypeCode("rtxt");
constexpr ElementTypeCode Heading2 = makeTypeCode("hed2");
constexpr ElementTypeCode Heading3 = makeTypeCode("hed3");
constexpr ElementTypeCode Heading4 = makeTypeCode("hed4");
constexpr ElementTypeCode Heading5 = makeTypeCode("hed5");
constexpr ElementTypeCode Shape1 = makeTypeCode("sha1");
constexpr ElementTypeCode Shape2 = makeTypeCode("sha2");
constexpr ElementTypeCode Shape3 = makeTypeCode("sha3");
constexpr ElementTypeCode Shape4 = makeTypeCode("sha4");
constexpr ElementTypeCode Shape5 = makeTypeCode("sha5");
constexpr ElementTypeCode Shape6 = makeTypeCode("sha6");
constexpr ElementTypeCode Shape7 = makeTypeCode("sha7");
constexpr ElementTypeCode Shape8 = makeTypeCode("sha8");
constexpr ElementTypeCode Shape9 = makeTypeCode("sha9");
constexpr ElementTypeCode FlexibleShape1 = makeTypeCode("fsp1");
constexpr ElementTypeCode FlexibleShape2 = makeTypeCode("fsp2");
constexpr ElementTypeCode StyledButton = makeTypeCode("fspf");
// A container holding column containers.
constexpr ElementTypeCode ColumnsContainer = makeTypeCode("rlcl");
// Styled containers: a gradient box with a 1 px and a 2 px border.
constexpr ElementTypeCode GradientContainer = makeTypeCode("fspg");
constexpr ElementTypeCode TransparentContainer = makeTypeCode("fspt");
constexpr ElementTypeCode Line2 = makeTypeCode("lin2");
constexpr ElementTypeCode Line3 = makeTypeCode("lin3");
constexpr ElementTypeCode Line4 = makeTypeCode("lin4");
constexpr ElementTypeCode Line5 = makeTypeCode("lin5");
constexpr ElementTypeCode Line6 = makeTypeCode("lin6");
constexpr ElementTypeCode ImageFile = makeTypeCode("rimf");
constexpr ElementTypeCode ResponsiveImage = makeTypeCode("rimg");
} // namespace ElementType
