/*
 * Checks the CSS text and HTML ids an element writes for a web page. The expected strings are
 * complete, so the order of declarations, their units and even trailing blanks count. A case is
 * usually a function that fills in attributes; SPlacedElement reads them into an element inside a
 * container on a page, lays the page out, and the test then asks the element for its CSS. Layout
 * has to come before writing, because some values, such as an automatic size, are taken from the
 * canvas. Tests that involve published files or external CSS build their own WebSitePublisher,
 * since it carries a file count and a mode switch from call to call.
 */
#include "model/element/WebDocumentNode.h"

#include "model/PageElementTestSupport.h"
#include "core/files/CMemoryWriteFile.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "model/output/WebSitePublisher.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/tree/SAttributeOptions.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace webdocumentnodecsstest
{
using kem::s32;
using kem::core::stringw;
using kem::io::IAttributes;

namespace
{
using Page = kem::RefPtr<TestPage>;

std::string text(const kem::core::stringc& css)
{
    // Built from pointer and length, so the comparison covers the whole string and a failure
    // prints readable text instead of a stringc.
    return std::string(css.c_str(), css.size());
}

// Readers take the first attribute of a name: defaults go after the case's own.
void addUnlessPresent(IAttributes& attributes, const char* key, const kem::core::position2di& value)
{
    // Adding the default unconditionally would leave two attributes of one name. The check makes
    // the precedence explicit: what the case added stays the only entry.
    if (!attributes.existsAttribute(key))
        attributes.addPosition(key, value);
}

// A page holding a 400 x 300 container at (100, 30) holding the element,
// whose position and size are 20, 10 and 200 x 50 before `fill` changes
// them; laid out in an 800 x 600 view.
struct SPlacedElement
{
    // Both functions run inside the constructor and are not kept, so lambdas that capture locals
    // of the test by reference are fine here.
    explicit SPlacedElement(const std::function<void(IAttributes&)>& fill,
                            const std::function<void(IAttributes&)>& fillContainer = {})
    {
        // Container and element are both read before the single layout at the end; an element's
        // final rectangle depends on its container's position, size and border.
        container = addNode(page.get());
        readFileForm(*container,
                     [&fillContainer](IAttributes& a)
                     {
                         // The default argument is an empty std::function, and calling one throws
                         // std::bad_function_call, hence the test before the call.
                         if (fillContainer)
                             fillContainer(a);
                         addUnlessPresent(a, "Position", {100, 30});
                         addUnlessPresent(a, "Size", {400, 300});
                     });
        element = addNode(container);
        readFileForm(*element,
                     [&fill](IAttributes& a)
                     {
                         // The case's own attributes go in first, then the defaults fill the gaps.
                         // A case that sets only Size, for example, still gets position 20, 10.
                         fill(a);
                         addUnlessPresent(a, "Position", {20, 10});
                         addUnlessPresent(a, "Size", {200, 50});
                     });
        // Needed for the layout only and gone when the constructor returns. What the tests read
        // afterwards are the rectangles stored in the nodes.
        kem::test::RecordingRenderer renderer;
        layOut(renderer, *page, 800, 600, true);
    }
    // Default member initialisers run before the constructor body, so the page already exists when
    // the container is added to it. It is the only owning member.
    Page page = Page::adopt(new TestPage);
    // Plain pointers into the tree below `page`: valid as long as this struct lives, and not to be
    // dropped by a test.
    WebDocumentNode* container = nullptr;
    WebDocumentNode* element = nullptr;
};

// One row of a table: a label for failure messages, the attributes that differ from the defaults,
// and the exact CSS expected. It serves both the parameterised test and the plain loop over
// backgrounds.
struct SCssCase
{
    const char* name;
    std::function<void(IAttributes&)> fill;
    const char* css;
};

class PositionAndSizeCss : public ::testing::TestWithParam<SCssCase>
{
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SCssCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const SCssCase& c, std::ostream* os)
{
    *os << c.name;
}

// The PositionType number selects which sides are pinned: 0 is free, 1 to 3 centre, 4 to 8 fill
// the parent or dock to one side, 9 puts the element in the text flow. Values the chosen type does
// not use are left out of the CSS; a full fill (4), for instance, writes neither 20px nor 200px.
const SCssCase positionCases[] = {
    {"free", [](IAttributes&) {}, "position:absolute; left:20px; top:10px; width:200px; height:50px; "},
    {"free, x in percent",
     [](IAttributes& a)
     {
         // The percent flag belongs to one axis: x comes out as 25%, while y stays 10px.
         a.addPosition("Position", {25, 10});
         a.addBool("PositionXIsInPercent", true);
     },
     "position:absolute; left:25%; top:10px; width:200px; height:50px; "},
    {"free, percent size",
     [](IAttributes& a)
     {
         // With both flags set, the same two integers are read as percentages of width and height
         // instead of pixels.
         a.addPosition("Size", {50, 10});
         a.addBool("SizeAbsoluteXIsInPercent", true);
         a.addBool("SizeAbsoluteYIsInPercent", true);
     },
     "position:absolute; left:20px; top:10px; width:50%; height:10%; "},
    {"centred horizontally", [](IAttributes& a) { a.addInt("PositionType", 1); },
     "position:absolute; top:10px; left:0px; right:0px; margin-left:auto; margin-right:auto; width:200px; "
     "height:50px; "},
    {"centred horizontally keeps y in pixels, where the canvas puts it",
     [](IAttributes& a)
     {
         a.addInt("PositionType", 1);
         // The flag has no effect on the output here: 10 is still written as 10px, exactly as in
         // the case before.
         a.addBool("PositionYIsInPercent", true);
     },
     "position:absolute; top:10px; left:0px; right:0px; margin-left:auto; margin-right:auto; width:200px; "
     "height:50px; "},
    {"centred vertically", [](IAttributes& a) { a.addInt("PositionType", 2); },
     "position:absolute; left:20px; top:0px; bottom:0px; margin-top:auto; margin-bottom:auto; width:200px; "
     "height:50px; "},
    {"centred", [](IAttributes& a) { a.addInt("PositionType", 3); },
     "position:absolute; top:0px; bottom:0px; left:0px; right:0px; margin-left:auto; margin-right:auto; "
     "margin-top:auto; margin-bottom:auto; width:200px; height:50px; "},
    {"fill", [](IAttributes& a) { a.addInt("PositionType", 4); },
     "position:absolute; left:0px; top:0px; right:0px; bottom:0px; "},
    {"fill left", [](IAttributes& a) { a.addInt("PositionType", 5); },
     "position:absolute; width:200px; left:0px; top:0px; bottom:0px; "},
    {"fill right", [](IAttributes& a) { a.addInt("PositionType", 6); },
     "position:absolute; width:200px; right:0px; top:0px; bottom:0px; "},
    {"fill top", [](IAttributes& a) { a.addInt("PositionType", 7); },
     "position:absolute; height:50px; left:0px; top:0px; right:0px; "},
    {"fill bottom", [](IAttributes& a) { a.addInt("PositionType", 8); },
     "position:absolute; height:50px; bottom:0px; left:0px; right:0px; "},
    {"in text flow, floating right, with margin",
     [](IAttributes& a)
     {
         a.addInt("PositionType", 9);
         a.addInt("Float", 2);
         // The rectangle's four numbers are written in the order given, 1px 2px 3px 4px. This form
         // ends without a blank after the semicolon, so the width follows directly; the
         // single-value form further down does end with one.
         a.addRect("Margin", kem::core::recti(1, 2, 3, 4));
     },
     "vertical-align: bottom; position:relative; display: inline-block; float:right; margin:1px 2px 3px 4px;"
     "width:200px; height:50px; "},
    {"in text flow without margin, aligned to the middle",
     [](IAttributes& a)
     {
         a.addInt("PositionType", 9);
         // The key must be spelled just like this, because attributes are looked up by name. With
         // it the output changes from the default bottom to middle.
         a.addInt("VercialAlignment", 2);
         a.addInt("Float", 1);
     },
     "vertical-align: middle; position:relative; display: inline-block; float:left; width:200px; height:50px; "},
    {"in text flow, same margin all round",
     [](IAttributes& a)
     {
         a.addInt("PositionType", 9);
         // Four equal values collapse into one, so the result is margin:6px and not 6px four
         // times.
         a.addRect("Margin", kem::core::recti(6, 6, 6, 6));
     },
     "vertical-align: bottom; position:relative; display: inline-block; margin:6px; width:200px; height:50px; "},
    {"automatic size with nothing in it: the size the canvas gives it",
     [](IAttributes& a) {
         // -1 on both axes asks for an automatic size. A plain element without content ends up 50
         // x 50 in the layout, and those computed numbers are written, not the -1.
         a.addPosition("Size", {-1, -1});
     },
     "position:absolute; left:20px; top:10px; width:50px; height:50px; "},
    {"bordered, with four radii",
     [](IAttributes& a)
     {
         // A border adds box-sizing: border-box, so that the 200 x 50 written below includes the
         // border in the browser. The case with one radius has no border and no such declaration.
         a.addInt("BorderMode", 1);
         a.addInt("Corners", 2);
         a.addInt("BorderRadiusTopLeft", 5);
         a.addInt("BorderRadiusTopRight", 6);
         // CSS lists radii clockwise from the top left, so bottom right comes before bottom left:
         // 5, 6, 7, 8 in the attributes becomes 5px 6px 8px 7px.
         a.addInt("BorderRadiusBottomLeft", 7);
         a.addInt("BorderRadiusBottomRight", 8);
     },
     "box-sizing: border-box; border-radius: 5px 6px 8px 7px; position:absolute; left:20px; top:10px; width:200px; "
     "height:50px; "},
    {"one radius",
     [](IAttributes& a)
     {
         a.addInt("Corners", 1);
         a.addInt("BorderRadius", 9);
     },
     "border-radius: 9px; position:absolute; left:20px; top:10px; width:200px; height:50px; "},
};
} // namespace

TEST_P(PositionAndSizeCss, DeclarationsInTheirOrder)
{
    SPlacedElement placed(GetParam().fill);
    EXPECT_EQ(text(placed.element->writeCSSPositionAndSize(false)), GetParam().css);
}

// With no name generator given, the instances are numbered by their place in the table, so
// inserting a row in the middle shifts the numbers in later test names. PrintTo's label is the
// stable way to recognise a case.
INSTANTIATE_TEST_SUITE_P(Node, PositionAndSizeCss, ::testing::ValuesIn(positionCases));

// Text gives the element its size in the browser as on the canvas.
TEST(Css, AutomaticSizeAroundTextIsLeftToTheBrowser)
{
    auto page = kem::RefPtr<TestPage>::adopt(new TestPage);
    auto* box = new WebDocumentTextNode(page.get());
    // Gives up the reference from `new`. The page took the box as a child in the constructor and
    // keeps it alive for the calls below.
    box->drop();
    box->setPositionAxes(20, 10, true, true, nullptr);
    // The same -1, -1 as in the table, but this node holds text, so neither width nor height is
    // written and the browser sizes the box around the words.
    box->setSizeWithUndo(-1, -1, nullptr);
    box->insertText(kem::core::stringw(u"Words"), 0, nullptr);
    kem::test::RecordingRenderer renderer;
    layOut(renderer, *page, 800, 600, true);
    EXPECT_EQ(text(box->writeCSSPositionAndSize(false)), "position:absolute; left:20px; top:10px; ");
}

TEST(Css, OffsetsAreMeasuredFromInsideTheParentsBorder)
{
    SPlacedElement placed([](IAttributes&) {},
                          [](IAttributes& a)
                          {
                              a.addInt("BorderMode", 1);
                              a.addInt("BorderWidth", 7);
                          });
    // The layout rectangle does include the border: 100 + 7 + 20 = 127 and 30 + 7 + 10 = 47. The
    // CSS below still says 20px and 10px, because a browser measures absolute offsets from the
    // inner edge of the parent's border.
    EXPECT_EQ(placed.element->getLayoutRect(), kem::core::recti(127, 47, 327, 97));
    EXPECT_EQ(text(placed.element->writeCSSPositionAndSize(false)),
              "position:absolute; left:20px; top:10px; width:200px; height:50px; ");

    SPlacedElement filling([](IAttributes& a) { a.addInt("PositionType", 4); },
                           [](IAttributes& a)
                           {
                               a.addInt("BorderMode", 1);
                               a.addInt("BorderWidth", 7);
                           });
    // Filling means filling the inside of the border: the container spans 100,30 to 500,330, and 7
    // pixels off each side give 107,37 to 493,323. In CSS that is simply zero on four sides.
    EXPECT_EQ(filling.element->getLayoutRect(), kem::core::recti(107, 37, 493, 323));
    EXPECT_EQ(text(filling.element->writeCSSPositionAndSize(false)),
              "position:absolute; left:0px; top:0px; right:0px; bottom:0px; ");
}

// The node is laid out as the root, with no page and no container, so the code that looks for a
// parent has to cope with none. Docking to the bottom (8) makes the case depend on a parent
// rectangle.
TEST(Css, ElementWithoutPageElementParentIsMeasuredAgainstTheDefaultRectangle)
{
    auto node = kem::RefPtr<WebDocumentNode>::adopt(new WebDocumentNode);
    readFileForm(*node,
                 [](IAttributes& a)
                 {
                     a.addInt("PositionType", 8);
                     a.addPosition("Size", {100, 30});
                 });
    kem::test::RecordingRenderer renderer;
    layOut(renderer, *node, 640, 480);
    EXPECT_EQ(text(node->writeCSSPositionAndSize(false)),
              "position:absolute; height:30px; bottom:0px; left:0px; right:0px; ");
}

TEST(Css, SizeLimitsAndNoSize)
{
    SPlacedElement placed([](IAttributes&) {});
    // The two limits use different units: 150 is in pixels, while `true` on the next call makes 50
    // a percentage. Neither changes the width of 200px, which is written as set.
    placed.element->setMinWidth(150, nullptr);
    placed.element->setMaxWidth(50, true);
    EXPECT_EQ(text(placed.element->writeCSSPositionAndSize(false)),
              "position:absolute; left:20px; top:10px; width:200px; height:50px; min-width:150px; max-width:50%; ");
    // Passing true drops width, height and both limits together and leaves only the position.
    EXPECT_EQ(text(placed.element->writeCSSPositionAndSize(true)), "position:absolute; left:20px; top:10px; ");
}

TEST(Css, FourValues)
{
    // The first number of the array is written last: 4, 1, 2, 3 becomes 1px 2px 3px 4px, since CSS
    // starts at the top and ends at the left. Zero has no unit, and equal values shrink to one.
    // Only the four-value form lacks the trailing blank.
    const struct
    {
        s32 values[4];
        const char* css;
    } cases[] = {
        {{0, 0, 0, 0}, "0; "},
        {{3, 3, 3, 3}, "3px; "},
        {{4, 1, 2, 3}, "1px 2px 3px 4px;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(WebDocumentNode::cssFourValues(c.values)), c.css);
}

TEST(Css, BackgroundByMode)
{
    const SCssCase cases[] = {
        {"invisible", [](IAttributes&) {}, "background:none; "},
        {"colour",
         [](IAttributes& a)
         {
             a.addInt("BackgroundMode", 1);
             a.addColor("BackgroundColor", 0xff336699);
         },
         "background-color:#336699; "},
        {"half transparent colour",
         [](IAttributes& a)
         {
             a.addInt("BackgroundMode", 1);
             a.addColor("BackgroundColor", 0xff336699);
             // Half of 255 is cut down to 127, and 127 / 255 gives 0.498039. A translucent colour
             // needs rgba(), while an opaque one is written in hex.
             a.addInt("Transparency", 50);
         },
         "background-color:rgba(51, 102, 153, 0.498039); "},
        {"image mode without a picture",
         [](IAttributes& a)
         {
             // Without a picture no background-image is written, but the colour, position and
             // repeat still are. The vertical word comes first in background-position.
             a.addInt("BackgroundMode", 2);
             a.addInt("BackgroundRepeat", 1);
             a.addInt("BackgroundVAlignment", 2);
             a.addInt("BackgroundHAlignment", 1);
         },
         "background-color:#FFFFFF; background-position:bottom center; background-repeat:repeat-x; "},
        {"gradient", [](IAttributes& a) { a.addInt("BackgroundMode", 3); },
         "background-color:#FFFFFF; background: linear-gradient(to bottom, #7F7F7F, #FFFFFF); "},
        {"horizontal gradient, half transparent",
         [](IAttributes& a)
         {
             a.addInt("BackgroundMode", 3);
             a.addInt("GradientDirection", 1);
             // Transparency reaches the two gradient colours only; the plain background-color in
             // front of them stays opaque white.
             a.addInt("Transparency", 50);
         },
         "background-color:#FFFFFF; background: linear-gradient(to right, rgba(127, 127, 127, 0.498039), "
         "rgba(255, 255, 255, 0.498039)); "},
        {"styled button",
         [](IAttributes& a)
         {
             a.addInt("BackgroundMode", 4);
             // The base colour is 100, 100, 200. The darker stops are 45, 35 and 25 percent of it:
             // 45, 45, 90 is #2D2D5A, 35, 35, 70 is #232346 and 25, 25, 50 is #191932. Two stops
             // at 50% make the hard edge in the middle.
             a.addColor("BackgroundColor", 0xff6464c8);
         },
         "background-color:#6464C8; background: linear-gradient(to bottom,#6464C8, #2D2D5A 50%, #232346 50%, "
         "#191932); "},
        {"solid border",
         [](IAttributes& a)
         {
             a.addInt("BorderMode", 2);
             a.addInt("BorderWidth", 3);
             a.addColor("BorderColor", 0xff102030);
         },
         "background:none; border: 3px dotted #102030; "},
        {"left side only",
         [](IAttributes& a)
         {
             // Mode 4 switches to separate sides. Each side is then written on its own, and those
             // without a mode get an explicit none.
             a.addInt("BorderMode", 4);
             a.addInt("BorderModeLeft", 3);
             a.addInt("BorderWidthLeft", 2);
             a.addColor("BorderColorLeft", 0xff00aa00);
         },
         "background:none; border-top: none; border-left: 2px dashed #00AA00; border-right: none; border-bottom: "
         "none; "},
        {"box shadow",
         [](IAttributes& a)
         {
             a.addBool("BoxShadowEnabled", true);
             a.addColor("BoxShadowColor", 0x80000000);
             // The shadow's numbers travel as colour attributes, which hold unsigned values. A
             // negative offset is passed as its bit pattern and comes back as -3px.
             a.addColor("BoxShadowOffsetX", static_cast<kem::u32>(-3));
             a.addColor("BoxShadowOffsetY", 4);
             a.addColor("BoxShadowBlurRadius", 6);
             a.addColor("BoxShadowSpreadRadius", 2);
         },
         "background:none; box-shadow: -3px 4px 6px 2px rgba(0, 0, 0, 0.501961); "},
    };
    for (const auto& c : cases)
    {
        SPlacedElement placed(c.fill);
        EXPECT_EQ(text(placed.element->writeCSSBackground(nullptr, false)), c.css) << c.name;
    }
    // With true as second argument an element without a background writes nothing at all, where
    // the first case of the table writes background:none.
    SPlacedElement invisible([](IAttributes&) {});
    EXPECT_EQ(text(invisible.element->writeCSSBackground(nullptr, true)), "");
}

TEST(Css, GradientOnAPageIsNotRepeated)
{
    Page page = Page::adopt(new TestPage);
    // Set directly on the page, which here is the object being written. The only difference from
    // the element's gradient is the added no-repeat.
    page->setBackgroundMode(WebDocumentNode::EBM_GRADIENT, nullptr);
    EXPECT_EQ(text(page->writeCSSBackground(nullptr, false)),
              "background-color:#FFFFFF; background: linear-gradient(to bottom, #7F7F7F, #FFFFFF); "
              "background-repeat: no-repeat; ");
}

TEST(Css, BackgroundImageUrlIsRelativeToThePageWrittenAndQuoted)
{
    kem::test::RecordingRenderer renderer;
    renderer.addFakeImageFile(u"/pictures/Tile.PNG", 4, 4);
    // Declared after the renderer, so the global slot is released before the renderer it points to
    // is destroyed. It also has to be in place before the element with the picture is read.
    ScopedRegistration registered(kem::render::globalRendererSlot, &renderer);
    SPlacedElement placed(
        [](IAttributes& a)
        {
            a.addInt("BackgroundMode", 2);
            a.addStringW("BackgroundImage", u"/pictures/Tile.PNG");
        });
    placed.page->RelativePathToRoot = u"../";
    TestPage written;
    written.RelativePathToRoot = u"it's/";

    auto publisher =
        kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
    // The address is made of the page's path to the root, the image folder and the file name in
    // lower case, so Tile.PNG becomes tile.png.
    EXPECT_EQ(text(placed.element->writeCSSBackground(publisher.get(), false)),
              "background-color:#FFFFFF; background-image: url('../qfd_images/tile.png'); "
              "background-position:top left; background-size:cover; ");
    EXPECT_EQ(publisher->getFileToBePublishedCount(), 1);

    // Written on behalf of another page: that page's folders count.
    placed.page->WrittenFor = &written;
    // The quote in the folder name turns into %27, because a bare one would end the quoted
    // url('...') early.
    EXPECT_EQ(text(placed.element->writeCSSBackground(publisher.get(), false)),
              "background-color:#FFFFFF; background-image: url('it%27s/qfd_images/tile.png'); "
              "background-position:top left; background-size:cover; ");
    EXPECT_EQ(publisher->getFileToBePublishedCount(), 1) << "the same file is published once";
}

TEST(Css, AdditionalStyleComesLastAsUtf8AndCannotLeaveTheStyleAttribute)
{
    const stringw additional = u"font-family:\"\u00dcber\"; content:'<&>';";
    SPlacedElement placed([&additional](IAttributes& a) { a.addStringW("AdditionalCSSStyle", additional.c_str()); });
    const std::string box = "position:absolute; left:20px; top:10px; width:200px; height:50px; background:none; ";

    auto publisher =
        kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
    // Inside a style attribute the double quote, <, & and > are written as entities; single quotes
    // may stay. The literal is split after \x9C because the b and e of the next word are hex
    // digits and would be read as part of the escape.
    EXPECT_EQ(text(placed.element->writeCSSBoxStyle(publisher.get(), false)),
              box + "font-family:&quot;\xC3\x9C"
                    "ber&quot;; content:'&lt;&amp;&gt;';");
    // In an external style sheet there is no attribute to close and entities would not be decoded,
    // so the same text is written as it is.
    publisher->setUseExternalCss(true);
    EXPECT_EQ(text(placed.element->writeCSSBoxStyle(publisher.get(), false)), box + "font-family:\"\xC3\x9C"
                                                                                    "ber\"; content:'<&>';");
}

TEST(HtmlId, GeneratedFromTheIdWordAndTheIdInHexUnlessAValidOneIsGiven)
{
    // A local element type whose only purpose is to report ElementType::Button, which selects the
    // word in front of the generated id.
    class Button : public ElementClass<Button, WebDocumentNode, ElementType::Button>
    {
    public:
        using ElementClass::ElementClass;
    };
    const struct
    {
        const char* name;
        bool button;
        s32 id;
        const char16_t* overridden;
        const char* htmlId;
    } cases[] = {
        {"button", true, 4011, u"", "button_fab"},
        {"plain page element", false, 4011, u"", "qfd_fab"},
        {"negative Id reads unsigned", false, -1, u"", "qfd_ffffffff"},
        {"given id", false, 4011, u"main-box_2", "main-box_2"},
        {"given id with a blank", false, 4011, u"main box", "qfd_fab"},
        {"given id with a quote", false, 4011, u"x\"onclick", "qfd_fab"},
        {"given id with markup", false, 4011, u"<b>", "qfd_fab"},
        {"given id with a non-ASCII letter", false, 4011, u"caf\u00e9", "qfd_fab"},
    };
    for (const auto& c : cases)
    {
        auto node = kem::RefPtr<WebDocumentNode>::adopt(c.button ? new Button : new WebDocumentNode);
        readFileForm(*node,
                     [&c](IAttributes& a)
                     {
                         a.addInt("Id", c.id);
                         a.addStringW("OverriddenHTMLId", c.overridden);
                     });
        EXPECT_EQ(utf8(node->getHTMLId()), c.htmlId) << c.name;
    }
}

// This check is looser than the one behind getHTMLId: the text with the accented letter is
// accepted here, yet the same text as a given id above falls back to qfd_fab.
TEST(HtmlId, DialogAcceptsTextsWithoutBlanksQuotesOrMarkup)
{
    const struct
    {
        const char16_t* text;
        bool valid;
    } cases[] = {{u"nav", true},   {u"caf\u00e9", true}, {u"", false},   {u"a b", false},
                 {u"a\"b", false}, {u"a<b", false},      {u"a>b", false}};
    for (const auto& c : cases)
        EXPECT_EQ(WebDocumentNode::isValidHTMLIdText(stringw(c.text)), c.valid) << utf8(stringw(c.text));
}

TEST(HtmlId, PublisherRuleHeadsUseTheElementsId)
{
    SPlacedElement placed([](IAttributes& a) { a.addStringW("OverriddenHTMLId", u"hero"); });
    auto publisher =
        kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
    auto css = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    // Mode and output file have to be set before beginStyle, so that the rule's head, its
    // declarations and its end land in the memory file in that order.
    publisher->setUseExternalCss(true);
    publisher->setCssOutputFile(css.get());
    publisher->beginStyle(true, placed.element, nullptr);
    publisher->write(placed.element->writeCSSPositionAndSize(false));
    publisher->endStyle(true);
    // The two blanks before the closing brace are one from the last declaration and one from
    // endStyle. The length comes from getSize, so no terminating zero is needed.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(css->getData()), static_cast<size_t>(css->getSize())),
              "#hero { position:absolute; left:20px; top:10px; width:200px; height:50px;  }\n");
}

// White space between inline-block boxes shows up as a gap in the browser, so line breaks and tabs
// added for readability would move such elements. Type 9 alone turns indentation off for the
// element; a percent width makes no difference, and the container around it still allows
// indentation.
TEST(Css, NoIndentationBeforeChildrenOfAnElementWithFlowChildren)
{
    auto publisher =
        kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
    const struct
    {
        const char* name;
        s32 positionType;
        bool percentWidth;
        bool indents;
    } cases[] = {
        {"fixed-size flow child", 9, false, false},
        {"percent-sized flow child", 9, true, false},
        {"percent-sized free child", 0, true, true},
    };
    for (const auto& c : cases)
    {
        SPlacedElement placed(
            [&c](IAttributes& a)
            {
                a.addInt("PositionType", c.positionType);
                a.addBool("SizeAbsoluteXIsInPercent", c.percentWidth);
            });
        EXPECT_EQ(placed.element->allowsHTMLIndentation(publisher.get()), c.indents) << c.name;
        EXPECT_TRUE(placed.container->allowsHTMLIndentation(publisher.get())) << c.name;
    }
}

} // namespace webdocumentnodecsstest
