// The shape's and the styled button's keys in each attribute pass, their
// published HTML and CSS byte for byte, and the shape's picture as the
// published PNG file holds it.

#include "elements/ElementTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/shapes/WebDocumentFlexibleShapeNode.h"
#include "elements/shapes/WebDocumentShapeNode.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "render/RendererTestSupport.h"
#include "render/WebImage.h"
#include "support/FileTestSupport.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"
#include "support/wx/ToolkitRenderer.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace shapeoutputtest
{
using kem::s32;
using kem::u32;
using kem::io::IAttributes;
using wxtest::toolkitRenderer;

namespace
{
// The rows below hold the addresses of these two objects, and the read-back test tells the passes
// apart by address, so a row must point to them and not to a copy. A null pass is the third kind,
// called a snapshot in the rows.
const SAttributeOptions filePass{SAttributeOptions::EAOF_PROJECT_FILE};
const SAttributeOptions gridPass{SAttributeOptions::EAOF_PROPERTY_WINDOW};

// Gives the caller a new attribute set holding all that the element writes in this pass, still to
// be narrowed by keysBetween.
kem::RefPtr<IAttributes> written(WebHierarchicalElement& element, const SAttributeOptions* options)
{
    auto attributes = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    element.serializeAttributes(attributes.get(), options);
    return attributes;
}

// The keys from `first` to `last` (the last of them written), as "key=value"
// lines, in order.
std::string keysBetween(const IAttributes& attributes, const std::vector<std::string>& firsts,
                        const std::vector<std::string>& lasts)
{
    // Collecting starts at the first key found in firsts and then goes on without a gap, so an
    // unexpected key in the middle shows up in the comparison. `end` remembers the length at the
    // latest key found in lasts, and what was collected after it is dropped. If no key of lasts
    // comes up, the result is empty.
    std::vector<std::string> lines;
    bool inside = false;
    size_t end = 0;
    for (kem::u32 i = 0; i < attributes.getAttributeCount(); ++i)
    {
        const std::string key = attributes.getAttributeName(static_cast<s32>(i));
        if (!inside && std::find(firsts.begin(), firsts.end(), key) != firsts.end())
            inside = true;
        if (!inside)
            continue;
        lines.push_back(key + "=" + utf8(attributes.getStringW(static_cast<s32>(i))));
        if (std::find(lasts.begin(), lasts.end(), key) != lasts.end())
            end = lines.size();
    }
    std::string text;
    for (size_t i = 0; i < end; ++i)
        text += lines[i] + "\n";
    return text;
}

// Which of these is written last depends on the element: with hover off the list stops at
// UseHoverStyles, with hover on it may run to a colour. Naming them all lets keysBetween find the
// end in either case.
const std::vector<std::string> shapeHoverKeys = {"UseHoverStyles", "HoverFillColor", "HoverGradientBegin",
                                                 "HoverGradientEnd", "HoverBorderColor"};
const std::vector<std::string> buttonKeys = {"UseHoverStyles",   "HoverFillColor",   "HoverGradientBegin",
                                             "HoverGradientEnd", "HoverBorderColor", "HoverTextColor"};

// One element type, changed by configure and written in one pass. A null configure leaves the
// preset as it is created. Keys and values are compared as one text, so their order counts too.
// The file and snapshot passes give numbers where the property window gives names: GradientStyle=2
// against GradientStyle=Web20.
struct SKeysCase
{
    const char* name;
    ElementTypeCode code;
    std::function<void(WebDocumentShapeNode&)> configure;
    const SAttributeOptions* pass;
    const char* keys;
};

// Each key the pass writes, with its value.
const SKeysCase shapeKeyCases[] = {
    {"Web20 shape, file", ElementType::Shape, nullptr, &filePass,
     "FillMode=3\nImageName=\nImageRepeat=0\nImageVAlignment=0\nImageHAlignment=0\nGradientBegin=ffff40f9\n"
     "GradientStyle=2\nDarkeningFactor=100\nTransparency=0\nBorder=1\nBorderColor=ffc1c1c1\nBorderWidth=2\n"
     "Corners=1\nBorderRadius=10\nUseHoverStyles=false\n"},
    {"Web20 shape, property window", ElementType::Shape, nullptr, &gridPass,
     "FillMode=Gradient\nGradientBegin=ffff40f9\nGradientStyle=Web20\nDarkeningFactor=100\nTransparency=0\n"
     "Border=Solid\nBorderColor=ffc1c1c1\nBorderWidth=2\nCorners=Round\nBorderRadius=10\nUseHoverStyles=false\n"},
    {"vertical gradient with hover, snapshot", ElementType::Shape3,
     [](WebDocumentShapeNode& s) { s.setUseHoverStyles(true); }, nullptr,
     "FillMode=3\nImageName=\nImageRepeat=0\nImageVAlignment=0\nImageHAlignment=0\nGradientBegin=fff5f5f5\n"
     "GradientEnd=ffbdbdbd\nGradientStyle=0\nTransparency=0\nBorder=1\nBorderColor=ffacacac\nBorderWidth=1\n"
     "Corners=1\nBorderRadius=15\nUseHoverStyles=true\nHoverGradientBegin=fff5f5f5\nHoverGradientEnd=ffbdbdbd\n"
     "HoverBorderColor=ffacacac\n"},
    {"colour with hover and four radii, property window", ElementType::Shape1,
     [](WebDocumentShapeNode& s)
     {
         s.setFillMode(WebDocumentShapeNode::EFM_COLOR);
         // With a radius for each corner, the single BorderRadius key gives way to four, each
         // starting from the 15 the shape had.
         s.setCorners(WebDocumentNode::EC_ROUND_EACH, nullptr);
         s.setUseHoverStyles(true);
     },
     &gridPass,
     "FillMode=Color\nFillColor=ffbdbdbd\nTransparency=80\nBorder=Solid\nBorderColor=ffacacac\nBorderWidth=2\n"
     "Corners=Round, define for all 4 corners\nBorderRadiusTopLeft=15\nBorderRadiusTopRight=15\n"
     "BorderRadiusBottomLeft=15\nBorderRadiusBottomRight=15\nUseHoverStyles=true\nHoverFillColor=ffbdbdbd\n"
     "HoverBorderColor=ffacacac\n"},
    {"picture without border and corners, property window", ElementType::Shape4,
     [](WebDocumentShapeNode& s)
     {
         s.setFillMode(WebDocumentShapeNode::EFM_IMAGE);
         // Without a border its colour and width are not written. A picture fill has no hover fill
         // either, so nothing follows UseHoverStyles=true.
         s.setBorder(0);
         s.setCorners(WebDocumentNode::EC_ANGULAR, nullptr);
         s.setUseHoverStyles(true);
     },
     &gridPass,
     "FillMode=Image\nImageName=\nImageRepeat=Repeat in both directions\nImageVAlignment=Top\n"
     "ImageHAlignment=Left\nFillColor=ffbdbdbd\nTransparency=0\nBorder=None\nCorners=Angular\n"
     "UseHoverStyles=true\n"},
    {"invisible, file", ElementType::Shape5, [](WebDocumentShapeNode& s) { s.setFillMode(0); }, &filePass,
     "FillMode=0\nImageName=\nImageRepeat=0\nImageVAlignment=0\nImageHAlignment=0\nFillColor=ffbdbdbd\n"
     "Transparency=0\nBorder=1\nBorderColor=ffacacac\nBorderWidth=1\nCorners=1\nBorderRadius=15\n"
     "UseHoverStyles=false\n"},
};

// Has no pass of its own: the test runs each row in all three passes and expects the same text, as
// these keys hold only a flag and colours.
struct SButtonKeysCase
{
    const char* name;
    std::function<void(WebDocumentFlexibleShapeNode&)> configure;
    const char* keys;
};

// The background decides the fill keys: a gradient writes a begin and an end, a plain colour and
// the untouched styled look write HoverFillColor, a picture writes none. HoverBorderColor needs a
// border, and HoverTextColor is there whenever hover is on.
const SButtonKeysCase buttonKeyCases[] = {
    {"new", nullptr, "UseHoverStyles=false\n"},
    {"styled with hover", [](WebDocumentFlexibleShapeNode& b) { b.setUseHoverStyles(true); },
     "UseHoverStyles=true\nHoverFillColor=ffa9a9bc\nHoverBorderColor=ff000000\nHoverTextColor=ffffffff\n"},
    {"gradient with hover",
     [](WebDocumentFlexibleShapeNode& b)
     {
         b.setUseHoverStyles(true);
         b.setBackgroundMode(WebDocumentNode::EBM_GRADIENT, nullptr);
     },
     "UseHoverStyles=true\nHoverGradientBegin=ffa9a9aa\nHoverGradientEnd=ffa9a9bc\nHoverBorderColor=ff000000\n"
     "HoverTextColor=ffffffff\n"},
    {"picture without border, hover",
     [](WebDocumentFlexibleShapeNode& b)
     {
         b.setUseHoverStyles(true);
         b.setBackgroundMode(WebDocumentNode::EBM_IMAGE, nullptr);
         b.setBorderMode(WebDocumentNode::EBRD_NONE, nullptr);
     },
     "UseHoverStyles=true\nHoverTextColor=ffffffff\n"},
    {"colour with hover",
     [](WebDocumentFlexibleShapeNode& b)
     {
         b.setUseHoverStyles(true);
         b.setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
     },
     "UseHoverStyles=true\nHoverFillColor=ffa9a9bc\nHoverBorderColor=ff000000\nHoverTextColor=ffffffff\n"},
};
} // namespace

// Writes each row's shape, compares the text, then reads the same attributes into a second shape
// and writes that one again. The second comparison fails for a key that is written but not read,
// since the second shape starts out different.
TEST(ShapeAttributes, EachPassWritesTheKeysOfItsFillBorderCornersAndHoverAndReadsThemBack)
{
    for (const SKeysCase& row : shapeKeyCases)
    {
        SCOPED_TRACE(row.name);
        elementtest::SitePage site;
        auto& shape = site.add<WebDocumentShapeNode>(row.code);
        if (row.configure)
            row.configure(shape);
        kem::RefPtr<IAttributes> out = written(shape, row.pass);
        EXPECT_EQ(keysBetween(*out, {"FillMode"}, shapeHoverKeys), row.keys);

        // Read into a shape of another look, written again alike.
        auto& fresh = site.add<WebDocumentShapeNode>(ElementType::Shape9);
        fresh.setFillMode(row.pass == &gridPass ? 2 : 1);
        // The opposite of the expected flag: if reading skipped it, UseHoverStyles would come out
        // reversed.
        fresh.setUseHoverStyles(!shape.getUseHoverStyles());
        // Read in the pass it was written in, because the value forms differ between passes, for
        // example FillMode=3 and FillMode=Gradient.
        fresh.deserializeAttributes(out.get(), row.pass);
        EXPECT_EQ(keysBetween(*written(fresh, row.pass), {"FillMode"}, shapeHoverKeys), row.keys);
    }
    // The undo manager is one shared instance. Destroyed here, after the sites of the loop are
    // gone, it carries nothing into the next test.
    UndoManager::destroyInstance();
}

TEST(ButtonAttributes, HoverKeysFollowTheBackgroundAndBorderAndReadBack)
{
    // The cast gives the null entry the same type as the two addresses; without it the type of the
    // braced list cannot be deduced. Three passes by five rows make fifteen runs.
    for (const SAttributeOptions* pass : {&filePass, &gridPass, static_cast<const SAttributeOptions*>(nullptr)})
        for (const SButtonKeysCase& row : buttonKeyCases)
        {
            SCOPED_TRACE(row.name);
            elementtest::SitePage site;
            auto& button = site.add<WebDocumentFlexibleShapeNode>(ElementType::FlexibleShape);
            if (row.configure)
                row.configure(button);
            kem::RefPtr<IAttributes> out = written(button, pass);
            EXPECT_EQ(keysBetween(*out, {"UseHoverStyles"}, buttonKeys), row.keys);
            auto& fresh = site.add<WebDocumentFlexibleShapeNode>(ElementType::FlexibleShape1);
            // Four small values that no row expects. A colour that was not read back would be
            // written as one of them instead of, say, ffa9a9bc.
            fresh.setHoverColors(1, 2, 3, 4);
            fresh.deserializeAttributes(out.get(), pass);
            EXPECT_EQ(keysBetween(*written(fresh, pass), {"UseHoverStyles"}, buttonKeys), row.keys);
        }
    UndoManager::destroyInstance();
}

namespace
{
// One element on a page of its own site published into a folder: the page's
// and the style sheet's text.
struct SPublished
{
    std::string page;
    // Stays empty when the run writes no style sheet, so callers may add it to the page's lines
    // without asking which mode was used.
    std::string css;
};

// Lays the page out first, then publishes it into the folder and reads the files back. The folder
// belongs to the caller, which can go on to open other published files in it, such as the
// pictures.
SPublished publishAlone(elementtest::SitePage& site, const filetest::TempFolder& folder, bool externalCss)
{
    {
        auto target = kem::render::ScopedRenderBegin::offscreen(&toolkitRenderer(), 800, 600);
        site.page->relayout(&toolkitRenderer(), true);
    }
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(site.site.get(), folder.wide().c_str(), site.page, false, false, nullptr));
    // Has to be set before publish(), which writes the files.
    run->setUseExternalCss(externalCss);
    const std::string file = utf8(run->publish());
    SPublished out;
    out.page = filetest::readText(file);
    // Looks only at the top of the folder, not into subfolders such as qfd_images. The order of
    // the entries is unspecified, so with several sheets the order of their texts would be too.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().extension() == ".css")
            out.css += filetest::readText(entry.path().string());
    return out;
}

// From the element's opening tag (the last "<tag" before its id) to the end
// of its markup.
std::string markupOf(const std::string& page, const std::string& id, const char* tag, const char* end)
{
    // The leading space and the closing quote make this match the whole id attribute: qfd_2a is
    // not found inside qfd_2a1, nor in a style rule.
    const size_t at = page.find(" id=\"" + id + "\"");
    if (at == std::string::npos)
        return "(no " + id + ")";
    // Searched backwards, because the style attribute stands before the id in the tag. The cut
    // runs to the first `end` after the id. For a shape, "</div></div>" closes the text box and
    // the shape itself; for a button it closes the two inner boxes, and the button's own closing
    // tag is left out.
    const size_t begin = page.rfind(std::string("<") + tag, at);
    const size_t stop = page.find(end, at);
    return page.substr(begin, stop + std::string(end).size() - begin);
}

// The rule lines of a text that hold the id (markup lines left out).
std::string linesWith(const std::string& text, const std::string& id)
{
    // Each line is kept with its indentation and line break, as the expected texts in markupCases
    // have them: "\t\t#qfd_2a:hover" from the page's style block, "#qfd_2a" without tabs from a
    // style sheet.
    std::string found;
    size_t begin = 0;
    while (begin < text.size())
    {
        size_t end = text.find('\n', begin);
        // Moves past the line break, or to the end of the text for a last line without one, so the
        // loop always advances.
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(begin, end - begin);
        // From here to the end of the loop body `text` is a position and hides the parameter; the
        // string itself can be used only above this line. A line of nothing but blanks gives npos
        // and is skipped.
        const size_t text = line.find_first_not_of(" \t");
        if (line.find(id) != std::string::npos && text != std::string::npos && line[text] != '<')
            found += line;
        begin = end;
    }
    return found;
}

// The tests below build and lay out pages, which takes the GUI toolkit and a global renderer.
class PublishedShapes : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(wxtest::ensureGui()); }
    // Runs even when an ASSERT leaves the test body early, which a call at the end of the body
    // would not.
    void TearDown() override { UndoManager::destroyInstance(); }
    // As a member it is there before SetUp and until after TearDown, so it outlives each site made
    // in a test body.
    ScopedRegistration<kem::render::WebRenderer> global{kem::render::globalRendererSlot, &toolkitRenderer()};
};
} // namespace

namespace
{
// One element type published with or without hover and with or without a separate style sheet.
// Both texts are compared byte for byte, doubled blanks included.
struct SMarkupCase
{
    // Four characters, turned into the element's type code by codeOf.
    const char* code;
    bool hover;
    bool externalCss;
    // The element's markup in the page.
    const char* html;
    // The page's and the style sheet's lines that name the element.
    const char* rules;
};

// The text box centred on the picture, here without text.
#define QF_SHAPE_TEXT_BOX                                                                                              \
    "<div style=\"position:absolute; text-align:center; top:0px; bottom:0px; left:0px; right:0px; margin-top:auto; "   \
    "margin-bottom:auto; margin-left:auto; margin-right:auto; height:0px;\"></div></div>"
// A macro and not a constant, because only literals join with their neighbours at compile time.
// The same declarations stand in a style attribute or in a rule, depending on the row. It ends in
// a blank, so a following " }" gives two blanks before the brace.
#define QF_BUTTON_BOX                                                                                                  \
    "border-radius: 9px; position:absolute; left:10px; top:20px; width:150px; height:40px; "                           \
    "background-color:#A9A9BC; background: linear-gradient(to bottom,#A9A9BC, #4C4C54 50%, #3B3B41 50%, "              \
    "#2A2A2F); border: 2px solid #595959; "

// Without a style sheet a shape keeps its look in its style attribute, which a rule can override
// only with !important; hence the word in its hover rule. A button with hover has its look moved
// to a rule of the page's style block instead, so its :hover rule wins without it. With a separate
// style sheet the markup keeps only the id, and classes on the inner boxes. A shape's fill and
// border appear in no declaration: they are in the picture, and only size, position and corner
// radius are written out.
const SMarkupCase markupCases[] = {
    {"shap", false, false,
     "<div style=\"border-radius: 10px; position:absolute; left:10px; top:20px; width:130px; height:50px;  "
     "background-image:url(qfd_images/qfd_1.png);\" id=\"qfd_2a\">" QF_SHAPE_TEXT_BOX,
     ""},
    {"sha1", false, false,
     "<div style=\"border-radius: 15px; position:absolute; left:10px; top:20px; width:160px; height:160px;  "
     "background-image:url(qfd_images/qfd_1.png);\" id=\"qfd_2a\">" QF_SHAPE_TEXT_BOX,
     ""},
    {"sha2", false, false,
     "<div style=\"border-radius: 10px; position:absolute; left:10px; top:20px; width:130px; height:50px;  "
     "background-image:url(qfd_images/qfd_1.png);\" id=\"qfd_2a\">" QF_SHAPE_TEXT_BOX,
     ""},
    {"sha3", false, false,
     "<div style=\"border-radius: 15px; position:absolute; left:10px; top:20px; width:160px; height:80px;  "
     "background-image:url(qfd_images/qfd_1.png);\" id=\"qfd_2a\">" QF_SHAPE_TEXT_BOX,
     ""},
    {"sha4", false, false,
     "<div style=\"border-radius: 15px; position:absolute; left:10px; top:20px; width:106px; height:88px;  "
     "background-image:url(qfd_images/qfd_1.png);\" id=\"qfd_2a\">" QF_SHAPE_TEXT_BOX,
     ""},
    {"sha5", false, false,
     "<div style=\"border-radius: 15px; position:absolute; left:10px; top:20px; width:104px; height:104px;  "
     "background-image:url(qfd_images/qfd_1.png);\" id=\"qfd_2a\">" QF_SHAPE_TEXT_BOX,
     ""},
    {"sha6", false, false,
     "<div style=\"border-radius: 15px; position:absolute; left:10px; top:20px; width:104px; height:104px;  "
     "background-image:url(qfd_images/qfd_1.png);\" id=\"qfd_2a\">" QF_SHAPE_TEXT_BOX,
     ""},
    {"sha7", false, false,
     "<div style=\"border-radius: 15px; position:absolute; left:10px; top:20px; width:104px; height:104px;  "
     "background-image:url(qfd_images/qfd_1.png);\" id=\"qfd_2a\">" QF_SHAPE_TEXT_BOX,
     ""},
    {"sha8", false, false,
     "<div style=\"border-radius: 15px; position:absolute; left:10px; top:20px; width:104px; height:104px;  "
     "background-image:url(qfd_images/qfd_1.png);\" id=\"qfd_2a\">" QF_SHAPE_TEXT_BOX,
     ""},
    {"sha9", false, false,
     "<div style=\"border-radius: 15px; position:absolute; left:10px; top:20px; width:104px; height:104px;  "
     "background-image:url(qfd_images/qfd_1.png);\" id=\"qfd_2a\">" QF_SHAPE_TEXT_BOX,
     ""},
    // The page's style block comes first: the hover picture is the first one.
    {"sha3", true, false,
     "<div style=\"border-radius: 15px; position:absolute; left:10px; top:20px; width:160px; height:80px;  "
     "background-image:url(qfd_images/qfd_2.png);\" id=\"qfd_2a\">" QF_SHAPE_TEXT_BOX,
     "\t\t#qfd_2a:hover { background-image:url(qfd_images/qfd_1.png) !important; } \n"},
    {"shap", false, true, "<div id=\"qfd_2a\"><div class=\"qfd2\"></div></div>",
     "#qfd_2a { border-radius: 10px; position:absolute; left:10px; top:20px; width:130px; height:50px;  "
     "background-image:url(qfd_images/qfd_1.png); }\n"},
    {"sha3", true, true, "<div id=\"qfd_2a\"><div class=\"qfd2\"></div></div>",
     "#qfd_2a:hover { background-image:url(qfd_images/qfd_1.png) !important; } \n"
     "#qfd_2a { border-radius: 15px; position:absolute; left:10px; top:20px; width:160px; height:80px;  "
     "background-image:url(qfd_images/qfd_2.png); }\n"},
    {"fspe", false, false,
     "<div style=\"box-sizing: border-box; " QF_BUTTON_BOX "\" id=\"button_2a\">\n"
     "    <div style=\"display: table; width: 100%; height: 100%;\"><div style=\"display: table-cell; "
     "vertical-align: middle;\">      </div></div>",
     ""},
    {"fspe", true, false,
     "<div id=\"button_2a\">\n"
     "    <div style=\"display: table; width: 100%; height: 100%;\"><div style=\"display: table-cell; "
     "vertical-align: middle;\">      </div></div>",
     "\t\t#button_2a { box-sizing: border-box; " QF_BUTTON_BOX " }\n"
     "\t\t#button_2a:hover { background-color:#A9A9BC; background: linear-gradient(to bottom,#A9A9BC, #4C4C54 "
     "50%, #3B3B41 50%, #2A2A2F); border-color:#000000;  }\n"
     "\t\t#button_2a:hover span { color:#FFFFFF !important; }\n"},
    {"fspe", false, true, "<div id=\"button_2a\">\n    <div class=\"qfd2\"><div class=\"qfd3\">      </div></div>",
     "#button_2a { box-sizing: border-box; " QF_BUTTON_BOX " }\n"},
    {"fspe", true, true, "<div id=\"button_2a\">\n    <div class=\"qfd2\"><div class=\"qfd3\">      </div></div>",
     "#button_2a { box-sizing: border-box; " QF_BUTTON_BOX " }\n"
     "#button_2a:hover { background-color:#A9A9BC; background: linear-gradient(to bottom,#A9A9BC, #4C4C54 50%, "
     "#3B3B41 50%, #2A2A2F); border-color:#000000;  }\n"
     "#button_2a:hover span { color:#FFFFFF; }\n"},
};
#undef QF_SHAPE_TEXT_BOX
#undef QF_BUTTON_BOX

// Packs the first character into the lowest byte: "shap" is 73 68 61 70 in hex and gives
// 0x70616873. The cast to an unsigned byte comes before the widening, so a character above 0x7f
// would not spread its sign into the higher bytes. The text must have at least four characters.
ElementTypeCode codeOf(const char* text)
{
    return u32(kem::u8(text[0])) | u32(kem::u8(text[1])) << 8 | u32(kem::u8(text[2])) << 16 |
           u32(kem::u8(text[3])) << 24;
}
} // namespace

TEST_F(PublishedShapes, EachPresetAndTheButtonPublishTheirMarkupAndRules)
{
    for (const SMarkupCase& row : markupCases)
    {
        SCOPED_TRACE(std::string(row.code) + (row.hover ? " hover" : "") + (row.externalCss ? " external" : ""));
        elementtest::SitePage site;
        // Held by a base class, as the table mixes shapes and buttons. The type read back from the
        // element decides which of the casts below applies.
        auto& element = site.add<WebDocumentTextNode>(codeOf(row.code));
        // A fixed id, which the expected texts spell in hex as qfd_2a or button_2a. The position
        // set next appears there as left:10px and top:20px.
        element.setId(0x2a);
        element.setPosition(10, 20, nullptr);
        const bool button = element.getType() == ElementType::FlexibleShape;
        if (button)
            static_cast<WebDocumentFlexibleShapeNode&>(element).setUseHoverStyles(row.hover);
        else if (row.hover)
        {
            auto& shape = static_cast<WebDocumentShapeNode&>(element);
            shape.setUseHoverStyles(true);
            // A shape's hover colours start out equal to its normal ones, as the snapshot row of
            // shapeKeyCases shows. Other colours make the hover look differ, which gives the
            // second picture that the hover rows expect.
            shape.setHoverColors(0xff102030, 0xff405060, 0xff000000);
        }
        filetest::TempFolder folder;
        const SPublished out = publishAlone(site, folder, row.externalCss);
        const std::string id = button ? "button_2a" : "qfd_2a";
        const std::string html = markupOf(out.page, id, "div", "</div></div>");
        EXPECT_EQ(html, row.html);
        // The page's lines come first, then the style sheet's. In the rows without a sheet the
        // second part is empty, in those with one the first part is, as the page then names the
        // element only in markup.
        EXPECT_EQ(linesWith(out.page, id) + linesWith(out.css, id), row.rules);
    }
}

// The PNG file on disk holds, pixel for pixel, the colour fill at the shape's
// opacity framed by its border in the border's own colour.
TEST_F(PublishedShapes, PublishedPictureFileHoldsTheDrawnPixels)
{
    elementtest::SitePage site;
    auto& shape = site.add<WebDocumentShapeNode>(ElementType::Shape);
    shape.setPosition(10, 20, nullptr);
    shape.setSize(40, 24, nullptr);
    shape.setFillMode(WebDocumentShapeNode::EFM_COLOR);
    shape.setFillColor(0xff336699);
    // Applies to the fill alone: its alpha becomes 204, or 0xcc, while the border keeps 0xff.
    shape.setTransparency(20);
    shape.setBorderColor(0xffc1c1c1, nullptr);
    shape.setBorderWidth(3, nullptr);
    // Square corners leave no partly covered pixels, so each pixel is either pure border or pure
    // fill and can be compared exactly.
    shape.setCorners(WebDocumentNode::EC_ANGULAR, nullptr);
    filetest::TempFolder folder;
    const SPublished out = publishAlone(site, folder, false);
    const std::string url = "background-image:url(qfd_images/qfd_1.png);";
    // Shows that the page refers to the very file that is opened next.
    ASSERT_NE(out.page.find(url), std::string::npos) << out.page;

    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(folder.path("qfd_images/qfd_1.png"), wxBITMAP_TYPE_PNG));
    ASSERT_EQ(picture.GetWidth(), 40);
    ASSERT_EQ(picture.GetHeight(), 24);
    // Fatal when it fails, because GetAlpha below may be called only on an image that has an alpha
    // channel.
    ASSERT_TRUE(picture.HasAlpha());
    int wrong = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
        {
            // With a width of 3 the frame takes columns 0 to 2 and 37 to 39 and rows 0 to 2 and 21
            // to 23. That leaves 34 x 18 = 612 of the 960 pixels for the fill.
            const bool border = x < 3 || y < 3 || x >= 37 || y >= 21;
            // 255 x (1 - 20 / 100), truncated.
            const u32 expected = border ? 0xffc1c1c1u : 0xcc336699u;
            // Puts the four channels in the order of the colour constants, alpha highest. Each is
            // widened to u32 before its shift, as an alpha of 0xff moved up 24 bits does not fit a
            // signed int.
            const u32 actual = (u32(picture.GetAlpha(x, y)) << 24) | (u32(picture.GetRed(x, y)) << 16) |
                               (u32(picture.GetGreen(x, y)) << 8) | picture.GetBlue(x, y);
            // The count goes up only for a differing pixel, since && skips the right side
            // otherwise. Only the first five are reported one by one; the check after the loops
            // still sees the full number.
            if (actual != expected && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << actual << " instead of " << expected;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(PublishedShapes, NewShapeIsTheWeb20ShapeWithWhiteText)
{
    elementtest::SitePage site;
    auto& shape = site.add<WebDocumentShapeNode>(ElementType::Shape);
    EXPECT_EQ(shape.getSize().Width, 130);
    EXPECT_EQ(shape.getSize().Height, 50);
    EXPECT_EQ(shape.getFillMode(), WebDocumentShapeNode::EFM_GRADIENT);
    // The number that the property window writes as Web20, as the first two rows of shapeKeyCases
    // show.
    EXPECT_EQ(shape.getGradientStyle(), 2);
    EXPECT_EQ(shape.getDefaultTextStyle().color, 0xffffffffu);
}

// Only what the picture is drawn from makes a new one.
TEST_F(PublishedShapes, ChangingTheTextKeepsThePictureAndResizingRedrawsIt)
{
    elementtest::SitePage site;
    auto& shape = site.add<WebDocumentShapeNode>(ElementType::Shape);
    // Run after each change and before the picture is asked about, so that the answer rests on the
    // shape's new layout.
    const auto layOut = [&]
    {
        auto target = kem::render::ScopedRenderBegin::offscreen(&toolkitRenderer(), 800, 600);
        site.page->relayout(&toolkitRenderer(), true);
    };
    layOut();
    shape.updateCachedPicture();
    // Kept only for its address: the same address after the text change means that the picture was
    // not made anew.
    const kem::render::WebImage* first = shape.getCachedPicture();
    ASSERT_NE(first, nullptr);
    shape.insertText(u"Some words", 0, nullptr);
    layOut();
    // The text is no part of the picture; it is published in a box of its own above it. A new
    // layout alone must not mark the picture as outdated either.
    EXPECT_FALSE(shape.pictureNeedsUpdate());
    shape.updateCachedPicture();
    EXPECT_EQ(shape.getCachedPicture(), first);
    shape.setSize(150, 60, nullptr);
    layOut();
    // Asked before the update, which brings the picture up to date.
    EXPECT_TRUE(shape.pictureNeedsUpdate());
    shape.updateCachedPicture();
    ASSERT_NE(shape.getCachedPicture(), nullptr);
    // The width proves the redrawing. Comparing addresses would not, since a new picture may lie
    // where a freed one was.
    EXPECT_EQ(shape.getCachedPicture()->getWidth(), 150);
}

// A picture fill keeps its picture under the mouse: only the border colour
// can give it a hover look.
TEST_F(PublishedShapes, PictureFillHasAHoverPictureOnlyForAnotherBorderColour)
{
    elementtest::SitePage site;
    auto& shape = site.add<WebDocumentShapeNode>(ElementType::Shape3);
    shape.setFillMode(WebDocumentShapeNode::EFM_IMAGE);
    shape.setUseHoverStyles(true);
    // The third colour is the border's and equals the one this preset has, ffacacac. The first two
    // differ from the shape's own fill colours, yet must not count while a picture fills the
    // shape.
    shape.setHoverColors(0xff102030, 0xff405060, 0xffacacac);
    EXPECT_FALSE(shape.hasHoverPicture());
    // Only the border colour changes from the call before, so it alone brings about the hover
    // picture.
    shape.setHoverColors(0xff102030, 0xff405060, 0xff000000);
    EXPECT_TRUE(shape.hasHoverPicture());
    // Without a border its hover colour has nothing to show on, so the answer goes back to false
    // although the colours still differ.
    shape.setBorder(0);
    EXPECT_FALSE(shape.hasHoverPicture());
}

} // namespace shapeoutputtest
