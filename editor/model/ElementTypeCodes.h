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

// The class table's codes that the containment rule treats as page elements:
// a page accepts them always, another page element only when it accepts the
// dragged child.
bool isPageElementTypeCode(ElementTypeCode code);

// The code each element class answers through getType. Variant codes that
// only select constructor presets ("hed3", "sha2", "rtxt"...) are not listed:
// they live in the factory's table and never come back from getType.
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
} // namespace ElementType
