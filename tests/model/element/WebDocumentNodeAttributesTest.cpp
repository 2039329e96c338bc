/*
 * Tests how a WebDocumentNode turns its fields into named attributes and reads them back. The
 * options pointer selects one of three forms, project file, property window or snapshot, which
 * differ in the keys they write and in how some values are expressed. Most tests fill a node
 * through readFileForm or a setter, write it with written() and then look at the key order
 * (keysOf), at the values (dump) or at single attributes. The rest cover clamping, undo and redo,
 * background pictures and the conversion of pixels into percent. Undo tests share one manager,
 * which the fixture destroys after each test.
 */
#include "model/element/WebDocumentNode.h"

#include "model/PageElementTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "render/WebImage.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace webdocumentnodeattributestest
{
using kem::s32;
using kem::u32;
using kem::core::stringw;
using kem::io::IAttributes;

namespace
{
using Attributes = kem::RefPtr<IAttributes>;
using Node = kem::RefPtr<WebDocumentNode>;

Attributes newAttributes()
{
    return Attributes::adopt(kem::io::createAttributes());
}

Node newNode()
{
    return Node::adopt(new WebDocumentNode);
}

// The third form has no object of its own: a null options pointer stands for the snapshot.
const SAttributeOptions fileMode{SAttributeOptions::EAOF_PROJECT_FILE};
const SAttributeOptions gridMode{SAttributeOptions::EAOF_PROPERTY_WINDOW};

// Names come out in index order, so comparing the result with a string checks the order of the
// keys as well as their presence.
std::string keysOf(const IAttributes& attributes)
{
    std::string keys;
    // Appended piece by piece, not joined by +: gcc 12 at -O3 reads the join
    // as an overflow.
    for (u32 i = 0; i < attributes.getAttributeCount(); ++i)
    {
        if (!keys.empty())
            keys += " ";
        keys += std::string(attributes.getAttributeName(static_cast<s32>(i)));
    }
    return keys;
}

// "name=value" per attribute, one per line, values as their text.
std::string dump(const IAttributes& attributes)
{
    std::string text;
    for (u32 i = 0; i < attributes.getAttributeCount(); ++i)
    {
        const s32 index = static_cast<s32>(i);
        // Values of different types are all read as text, which lets one comparison cover the
        // whole set. The type is not part of the line; a test that cares about it asks
        // getAttributeType.
        text += std::string(attributes.getAttributeName(index)) + "=" + utf8(attributes.getStringW(index)) + "\n";
    }
    return text;
}

Attributes written(WebDocumentNode& node, const SAttributeOptions* options)
{
    Attributes attributes = newAttributes();
    node.serializeAttributes(attributes.get(), options);
    return attributes;
}

// A node with a value off its default in every field that travels.
Node busyNode()
{
    Node node = newNode();
    readFileForm(*node,
                 [](IAttributes& a)
                 {
                     // Values are chosen to differ from those of a new node wherever a test has to
                     // notice a field that was not read: a copy that skipped it would keep its
                     // default and write something else.
                     a.addInt("BackgroundMode", 2);
                     a.addInt("BackgroundRepeat", 1);
                     a.addInt("BackgroundVAlignment", 2);
                     a.addInt("BackgroundHAlignment", 1);
                     a.addColor("BackgroundColor", 0xff102030);
                     // Mode 4 gives each side its own mode. The left side is set to 0 below and
                     // gets no colour or width, because an invisible side writes neither.
                     a.addInt("BorderMode", 4);
                     a.addInt("BorderModeTop", 1);
                     a.addColor("BorderColorTop", 0xff010203);
                     a.addInt("BorderWidthTop", 3);
                     a.addInt("BorderModeLeft", 0);
                     a.addInt("BorderModeRight", 3);
                     a.addColor("BorderColorRight", 0xff040506);
                     a.addInt("BorderWidthRight", 5);
                     a.addInt("BorderModeBottom", 2);
                     a.addColor("BorderColorBottom", 0xff070809);
                     a.addInt("BorderWidthBottom", 1);
                     // Corners 2 selects four separate radii; with 1 a single BorderRadius is
                     // written instead.
                     a.addInt("Corners", 2);
                     a.addInt("BorderRadiusTopLeft", 1);
                     a.addInt("BorderRadiusTopRight", 2);
                     a.addInt("BorderRadiusBottomLeft", 3);
                     a.addInt("BorderRadiusBottomRight", 4);
                     // Type 9 places the element in the text flow, and the vertical alignment is
                     // among the keys written for it.
                     a.addInt("PositionType", 9);
                     a.addPosition("Position", {12, 34});
                     a.addBool("PositionXIsInPercent", true);
                     a.addBool("PositionYIsInPercent", false);
                     // A width of -1 means automatic, not a length, and appears as "auto" where
                     // the size is written as text.
                     a.addPosition("Size", {-1, 40});
                     a.addBool("SizeAbsoluteXIsInPercent", false);
                     a.addBool("SizeAbsoluteYIsInPercent", true);
                     // The key is spelled this way in the file form; the property window uses
                     // "VerticalAlignment".
                     a.addInt("VercialAlignment", 0);
                     a.addBool("AcceptsDraggedLayoutChildren", true);
                     a.addStringW("AdditionalHTMLAttributes", u" data-x=\"1\"");
                     a.addStringW("AdditionalHTMLCodeBefore", u"<!-- before -->");
                     a.addStringW("AdditionalCSSStyle", u"color:red;");
                     a.addStringW("OverriddenHTMLId", u"main-box");
                     a.addInt("AlignmentWhenAnchoredInText", 0x100);
                     a.addInt("Float", 2);
                     a.addRect("Margin", kem::core::recti(1, 2, 3, 4));
                     a.addBool("BoxShadowEnabled", true);
                     a.addColor("BoxShadowColor", 0x80112233);
                     // Shadow numbers are stored under the colour type, which is unsigned, so a
                     // negative one goes in as its 32-bit pattern: -3 becomes 0xfffffffd.
                     a.addColor("BoxShadowOffsetX", static_cast<u32>(-3));
                     a.addColor("BoxShadowOffsetY", 4);
                     a.addColor("BoxShadowBlurRadius", 200);
                     a.addColor("BoxShadowSpreadRadius", static_cast<u32>(-2));
                 });
    return node;
}

class NodeAttributes : public ::testing::Test
{
protected:
    // The manager is shared by the process, so steps left by one test would otherwise still be
    // there for the next and could refer to its nodes.
    void TearDown() override { UndoManager::destroyInstance(); }
};
} // namespace

TEST_F(NodeAttributes, NewElementHasItsDefaults)
{
    Node node = newNode();
    EXPECT_EQ(node->getType(), ElementType::DocumentNode);
    // isOfType answers yes for Unknown as well, although getType names DocumentNode; the two are
    // not interchangeable.
    EXPECT_TRUE(node->isOfType(ElementType::Unknown));
    EXPECT_EQ(node->getSize(), kem::core::dimension2di(20, 20));
    EXPECT_EQ(node->getPositionType(), 0);
    EXPECT_EQ(node->getBackgroundMode(), 0);
    EXPECT_EQ(node->getBorderMode(), 0);
    EXPECT_EQ(node->getBorderRadius(), 15);
    // The four corner radii start at the same 15 as the common radius, so switching from one
    // radius to four does not change the shape of a new element.
    for (s32 i = 0; i < 4; ++i)
        EXPECT_EQ(node->getCornerRadii()[i], 15);
    EXPECT_EQ(node->getVerticalAlignment(), 1);
    EXPECT_EQ(node->getAlignmentWhenAnchoredInText(), 0x40);
    EXPECT_TRUE(node->isVisible());
    EXPECT_FALSE(node->getBoxShadow().enabled);
    // The repeat mode has no getter of its own: it travels as "BackgroundRepeat".
    EXPECT_EQ(written(*node, &fileMode)->getInt("BackgroundRepeat"), 4);
}

TEST_F(NodeAttributes, FileFormKeysFollowTheConditionalOrder)
{
    const std::string positionAndSize = "PositionType Position PositionXIsInPercent PositionYIsInPercent Size "
                                        "SizeAbsoluteXIsInPercent SizeAbsoluteYIsInPercent";
    const std::string tail = "AcceptsDraggedLayoutChildren AdditionalHTMLAttributes AdditionalHTMLCodeBefore "
                             "AdditionalCSSStyle Float Margin BoxShadowEnabled BoxShadowColor BoxShadowOffsetX "
                             "BoxShadowOffsetY BoxShadowBlurRadius BoxShadowSpreadRadius";
    const std::string image = "BackgroundImage BackgroundRepeat BackgroundVAlignment BackgroundHAlignment";
    // Each row changes a few values and lists the complete key sequence that must follow. Id, the
    // background mode and the four image keys lead in every row. After them, colour mode adds
    // Transparency behind BackgroundColor, the gradient replaces BackgroundColor with its own
    // three keys and Transparency, and the button mode puts DarkeningFactor in front of the
    // colour.
    const struct
    {
        const char* name;
        // A plain function pointer is enough here because none of the lambdas in the table
        // captures anything.
        void (*configure)(IAttributes&);
        std::string keys;
    } cases[] = {
        {"defaults", [](IAttributes&) {},
         "Id BackgroundMode " + image + " BackgroundColor BorderMode Corners " + positionAndSize + " " + tail},
        {"gradient", [](IAttributes& a) { a.addInt("BackgroundMode", 3); },
         "Id BackgroundMode " + image +
             " GradientBegin GradientEnd GradientDirection Transparency BorderMode Corners " + positionAndSize + " " +
             tail},
        {"colour", [](IAttributes& a) { a.addInt("BackgroundMode", 1); },
         "Id BackgroundMode " + image + " BackgroundColor Transparency BorderMode Corners " + positionAndSize + " " +
             tail},
        {"styled button", [](IAttributes& a) { a.addInt("BackgroundMode", 4); },
         "Id BackgroundMode " + image + " DarkeningFactor BackgroundColor BorderMode Corners " + positionAndSize + " " +
             tail},
        {"solid border, round corners",
         [](IAttributes& a)
         {
             // A visible border brings its colour and width, and a single radius follows Corners.
             // With both left at 0, as in the first row, these three keys are missing.
             a.addInt("BorderMode", 1);
             a.addInt("Corners", 1);
         },
         "Id BackgroundMode " + image + " BackgroundColor BorderMode BorderColor BorderWidth Corners BorderRadius " +
             positionAndSize + " " + tail},
        {"per-side border, four radii",
         [](IAttributes& a)
         {
             a.addInt("BorderMode", 4);
             // Top and right are made visible, so a colour and a width follow each of their modes.
             // Left and bottom stay at 0 and write the mode alone.
             a.addInt("BorderModeTop", 1);
             a.addInt("BorderModeRight", 3);
             a.addInt("Corners", 2);
         },
         "Id BackgroundMode " + image +
             " BackgroundColor BorderMode BorderModeTop BorderColorTop BorderWidthTop BorderModeLeft BorderModeRight "
             "BorderColorRight BorderWidthRight BorderModeBottom Corners BorderRadiusTopLeft BorderRadiusTopRight "
             "BorderRadiusBottomLeft BorderRadiusBottomRight " +
             positionAndSize + " " + tail},
        {"in text flow with an id",
         [](IAttributes& a)
         {
             // Compared with the default row, three keys appear: VercialAlignment right after the
             // size flags, then OverriddenHTMLId and AlignmentWhenAnchoredInText between the CSS
             // text and Float.
             a.addInt("PositionType", 9);
             a.addStringW("OverriddenHTMLId", u"x");
         },
         "Id BackgroundMode " + image + " BackgroundColor BorderMode Corners " + positionAndSize +
             " VercialAlignment AcceptsDraggedLayoutChildren AdditionalHTMLAttributes AdditionalHTMLCodeBefore "
             "AdditionalCSSStyle OverriddenHTMLId AlignmentWhenAnchoredInText Float Margin BoxShadowEnabled "
             "BoxShadowColor BoxShadowOffsetX BoxShadowOffsetY BoxShadowBlurRadius BoxShadowSpreadRadius"},
    };
    for (const auto& c : cases)
    {
        Node node = newNode();
        readFileForm(*node, c.configure);
        EXPECT_EQ(keysOf(*written(*node, &fileMode)), c.keys) << c.name;
    }
}

TEST_F(NodeAttributes, PageWritesNoTransparency)
{
    auto page = kem::RefPtr<TestPage>::adopt(new TestPage);
    // Colour mode makes an ordinary node write Transparency, as the row "colour" above shows, so
    // its absence here is down to the page and not to the mode.
    readFileForm(*page, [](IAttributes& a) { a.addInt("BackgroundMode", 1); });
    const std::string keys = keysOf(*written(*page, &fileMode));
    EXPECT_EQ(keys.find("Transparency"), std::string::npos) << keys;
    EXPECT_EQ(keys.find("PositionType"), std::string::npos) << "a page has no position of its own: " << keys;
}

TEST_F(NodeAttributes, EveryModeReadsBackWhatItWrote)
{
    // The copy is read and written in the same form as the original, then the two texts are
    // compared. What a form leaves out is not covered by its row, which is why all three are run.
    const struct
    {
        const char* name;
        const SAttributeOptions* options;
    } modes[] = {{"project file", &fileMode}, {"property window", &gridMode}, {"snapshot", nullptr}};
    for (const auto& mode : modes)
    {
        Node original = busyNode();
        Attributes first = written(*original, mode.options);
        Node copy = newNode();
        copy->deserializeAttributes(first.get(), mode.options);
        EXPECT_EQ(dump(*written(*copy, mode.options)), dump(*first)) << mode.name;
    }
}

TEST_F(NodeAttributes, PropertyWindowShowsOnlyWhatItEdits)
{
    Node node = busyNode();
    const std::string keys = keysOf(*written(*node, &gridMode));
    // Id, the HTML and CSS texts, the shadow and the percent flags belong to the file form and are
    // missing here. VerticalAlignment has its correct spelling. The node is in the text flow, and
    // the list has a Size row but no Position row for it.
    EXPECT_EQ(keys, "BackgroundMode BackgroundImage BackgroundRepeat BackgroundVAlignment BackgroundHAlignment "
                    "BackgroundColor BorderMode BorderModeTop BorderColorTop BorderWidthTop BorderModeLeft "
                    "BorderModeRight BorderColorRight BorderWidthRight BorderModeBottom BorderColorBottom "
                    "BorderWidthBottom Corners BorderRadiusTopLeft BorderRadiusTopRight BorderRadiusBottomLeft "
                    "BorderRadiusBottomRight PositionType Size VerticalAlignment Float Margin");
}

TEST_F(NodeAttributes, PropertyWindowPositionTypeChoicesNeverOfferTheTextFlow)
{
    struct NoFill : public WebDocumentNode
    {
        // Without the fill types the five labels from "Fill whole parent" to "Fill bottom" drop
        // out and the first four remain.
        bool supportsFillPositionTypes() const override { return false; }
    };
    const struct
    {
        const char* name;
        // The table holds bare pointers. Each is adopted by a Node exactly once in the loop, which
        // then owns it; a second adopting of the same pointer would release it twice.
        WebDocumentNode* node;
        std::vector<std::string> labels;
        std::string value;
    } cases[] = {
        {"all kinds",
         new WebDocumentNode,
         {"Free Position", "Center in parent (horizontally)", "Center in parent (vertically)",
          "Center in parent (horizontally & vertically)", "Fill whole parent", "Fill left", "Fill right", "Fill top",
          "Fill bottom"},
         "Normal"},
        {"without fill types",
         new NoFill,
         {"Free Position", "Center in parent (horizontally)", "Center in parent (vertically)",
          "Center in parent (horizontally & vertically)"},
         "Normal"},
    };
    for (const auto& c : cases)
    {
        Node node = Node::adopt(c.node);
        // Type 9 is the text flow. The attribute still reports it as "Normal", although that label
        // is not among the choices, so the current value can be one the user cannot pick.
        node->setPositionType(9, nullptr);
        Attributes attributes = written(*node, &gridMode);
        kem::core::array<stringw> literals;
        attributes->getEnumLiterals("PositionType", literals);
        std::vector<std::string> labels;
        for (const stringw& literal : literals)
            labels.push_back(utf8(literal));
        EXPECT_EQ(labels, c.labels) << c.name;
        EXPECT_EQ(utf8(stringw(attributes->getEnum("PositionType"))), c.value) << c.name;
    }
}

TEST_F(NodeAttributes, ReadingClampsPercentagesBorderWidthAndShadowNumbers)
{
    // The background mode makes the key one that is written.
    const struct
    {
        s32 backgroundMode;
        const char* key;
        s32 value;
        s32 expected;
    } numbers[] = {
        {1, "Transparency", 150, 100}, {1, "Transparency", -5, 0}, {4, "DarkeningFactor", 101, 100},
        {4, "DarkeningFactor", -1, 0}, {1, "BorderWidth", -2, 0},  {1, "BorderWidth", 300, 100},
    };
    for (const auto& c : numbers)
    {
        Node node = newNode();
        readFileForm(*node,
                     [&c](IAttributes& a)
                     {
                         a.addInt("BackgroundMode", c.backgroundMode);
                         // The border has to be visible for the BorderWidth rows: under mode 0 the
                         // width is not read at all, and the clamping would never be reached.
                         a.addInt("BorderMode", 1);
                         a.addInt(c.key, c.value);
                     });
        EXPECT_EQ(written(*node, &fileMode)->getInt(c.key), c.expected) << c.key << " " << c.value;
    }

    // Offsets and spread are held to -128..127 and the blur to 0..255. An offset of -300 travels
    // as 0xfffffed4 and must be taken as a signed number before it is clamped to -128; keeping
    // just its low byte, 0xd4, would give -44.
    const struct
    {
        const char* key;
        s32 value;
        s32 expected;
    } shadowNumbers[] = {
        {"BoxShadowOffsetX", 300, 127}, {"BoxShadowOffsetY", -300, -128},      {"BoxShadowBlurRadius", 999, 255},
        {"BoxShadowBlurRadius", -1, 0}, {"BoxShadowSpreadRadius", -129, -128},
    };
    for (const auto& c : shadowNumbers)
    {
        Node node = newNode();
        readFileForm(*node,
                     [&c](IAttributes& a)
                     {
                         a.addBool("BoxShadowEnabled", true);
                         a.addColor(c.key, static_cast<u32>(c.value));
                     });
        EXPECT_EQ(static_cast<s32>(written(*node, &fileMode)->getColor(c.key)), c.expected) << c.key << " " << c.value;
    }
}

TEST_F(NodeAttributes, BorderWidthOfAnInvisibleBorderIsNotRead)
{
    Node node = newNode();
    readFileForm(*node,
                 [](IAttributes& a)
                 {
                     a.addInt("BorderMode", 0);
                     a.addInt("BorderWidth", 7);
                 });
    // The 7 is ignored and the width keeps the 1 of a new node, since the border mode read along
    // with it is 0.
    EXPECT_EQ(node->getBorderWidth(), 1);
}

TEST_F(NodeAttributes, BoxShadowNumbersTravelAsSignExtendedColours)
{
    Node node = newNode();
    SBoxShadow shadow;
    shadow.enabled = true;
    shadow.color = 0xff000000;
    shadow.offsetX = -3;
    shadow.offsetY = 127;
    shadow.blur = 200;
    shadow.spread = -128;
    node->setBoxShadow(shadow, nullptr);
    Attributes attributes = written(*node, &fileMode);
    // The type matters to the reader, which fetches these numbers as colours; dump would not show
    // a change to another type with the same text.
    EXPECT_EQ(attributes->getAttributeType("BoxShadowOffsetX"), kem::io::EAT_COLOR);
    EXPECT_EQ(attributes->getColor("BoxShadowOffsetX"), 0xfffffffdu);
    // The blur is unsigned and goes out as 200. Treated as a signed byte it would be -56 and
    // arrive as 0xffffffc8. The offset and the spread are signed: -128 becomes 0xffffff80.
    EXPECT_EQ(attributes->getColor("BoxShadowBlurRadius"), 200u);
    EXPECT_EQ(attributes->getColor("BoxShadowSpreadRadius"), 0xffffff80u);

    Node copy = newNode();
    copy->deserializeAttributes(attributes.get(), &fileMode);
    EXPECT_EQ(copy->getBoxShadow(), shadow);
}

TEST_F(NodeAttributes, ShadowSetterClampsInsteadOfWrapping)
{
    Node node = newNode();
    SBoxShadow shadow;
    shadow.enabled = true;
    // SBoxShadow can hold numbers beyond the range the node keeps. Cut down to a byte, 130 would
    // turn into -126 and a blur of 256 into 0, a shadow on the wrong side or with no blur; the
    // setter stops at 127 and 255 instead.
    shadow.offsetX = 130;
    shadow.offsetY = -200;
    shadow.blur = 256;
    shadow.spread = 1000;
    node->setBoxShadow(shadow, nullptr);
    EXPECT_EQ(node->getBoxShadow().offsetX, 127);
    EXPECT_EQ(node->getBoxShadow().offsetY, -128);
    EXPECT_EQ(node->getBoxShadow().blur, 255);
    EXPECT_EQ(node->getBoxShadow().spread, 127);
}

TEST_F(NodeAttributes, VerticalAlignmentKeyIsMisspeltInFilesAndBothSpellingsAreRead)
{
    Node node = newNode();
    readFileForm(*node,
                 [](IAttributes& a)
                 {
                     a.addInt("PositionType", 9);
                     a.addInt("VercialAlignment", 0);
                 });
    // A new node has 1, so the 0 here and the 2 further down both show that the key was really
    // read.
    EXPECT_EQ(node->getVerticalAlignment(), 0);
    Attributes attributes = written(*node, &fileMode);
    // Reading accepts both spellings, but the file form writes just the misspelt one. Writing the
    // other, or both, would change the key sequence that the file form test fixes.
    EXPECT_TRUE(attributes->existsAttribute("VercialAlignment"));
    EXPECT_FALSE(attributes->existsAttribute("VerticalAlignment"));

    Node other = newNode();
    readFileForm(*other,
                 [](IAttributes& a)
                 {
                     a.addInt("PositionType", 9);
                     a.addInt("VerticalAlignment", 2);
                 });
    EXPECT_EQ(other->getVerticalAlignment(), 2);
}

// Middle (2) has no label in the property window's list of two; snapshots
// and copies keep the integer, so it survives them.
TEST_F(NodeAttributes, ValueWithoutLabelSurvivesCopyAndUndo)
{
    Node node = newNode();
    readFileForm(*node,
                 [](IAttributes& a)
                 {
                     a.addInt("PositionType", 9);
                     a.addInt("VercialAlignment", 2);
                 });
    Node copy = newNode();
    node->copyAttributesTo(copy.get());
    EXPECT_EQ(copy->getVerticalAlignment(), 2);

    UndoManager* undo = UndoManager::get(true);
    {
        // The inner block ends the step before undo() runs, so the change to Float is complete as
        // one step. The alignment was never part of the change, yet undo and redo must both leave
        // its 2 alone.
        UndoManager::ScopedUndoStep step;
        node->setFloat(1, undo);
    }
    undo->undo();
    EXPECT_EQ(node->getFloat(), 0);
    EXPECT_EQ(node->getVerticalAlignment(), 2);
    undo->redo();
    EXPECT_EQ(node->getFloat(), 1);
    EXPECT_EQ(node->getVerticalAlignment(), 2);
}

TEST_F(NodeAttributes, UnknownLabelKeepsTheValue)
{
    const char* keys[] = {"BackgroundMode", "PositionType", "Float", "Corners", "BorderMode", "BackgroundRepeat"};
    for (const char* key : keys)
    {
        Node node = busyNode();
        // The state before and after is compared in snapshot form, while the label is read in
        // property window form.
        const std::string before = dump(*written(*node, nullptr));
        Attributes attributes = newAttributes();
        // The attribute brings its own list of choices, ended by a null, in which the label is
        // valid. It is the node that has no such label and must keep its old number rather than
        // fall back to 0.
        const char16_t* const labels[] = {u"Sideways", nullptr};
        // Just this one key is present, so the equal dumps also show that keys missing in property
        // window form leave their fields alone. A missing PositionType in the file form, by
        // contrast, resets the type.
        attributes->addEnum(key, u"Sideways", labels);
        node->deserializeAttributes(attributes.get(), &gridMode);
        EXPECT_EQ(dump(*written(*node, nullptr)), before) << key;
    }
}

TEST_F(NodeAttributes, ChoosingAColourInThePropertyWindowShowsTheBackground)
{
    const struct
    {
        const char* name;
        const SAttributeOptions* options;
        // In the property window, picking a colour moves the mode from 0 to 1 so that the colour
        // becomes visible. A file must not do this: it writes BackgroundColor even with mode 0, so
        // an element without a background would gain one on loading.
        s32 mode;
    } cases[] = {{"property window", &gridMode, 1}, {"project file", &fileMode, 0}};
    for (const auto& c : cases)
    {
        Node node = newNode();
        Attributes attributes = newAttributes();
        attributes->addColor("BackgroundColor", 0xff00ff00);
        node->deserializeAttributes(attributes.get(), c.options);
        EXPECT_EQ(node->getBackgroundMode(), c.mode) << c.name;
        EXPECT_EQ(node->getBackgroundColor(), 0xff00ff00u) << c.name;
    }
}

TEST_F(NodeAttributes, SnapshotCarriesPositionAndSizeAsText)
{
    Node node = busyNode();
    Attributes attributes = written(*node, nullptr);
    // The percent flags are folded into the text: x is 12 with its flag set, y is 34 without. In
    // the size, -1 becomes "auto" and 40 carries the percent sign. That is why no separate flag
    // key is needed, and why reading has to recover the flags from the text.
    EXPECT_EQ(std::string(attributes->getString("Position").c_str()), "12%, 34");
    EXPECT_EQ(std::string(attributes->getString("Size").c_str()), "auto, 40%");
    EXPECT_FALSE(attributes->existsAttribute("PositionXIsInPercent"));

    Node copy = newNode();
    copy->deserializeAttributes(attributes.get(), nullptr);
    EXPECT_EQ(copy->getPosition(), kem::core::position2di(12, 34));
    EXPECT_TRUE(copy->isPositionXInPercent());
    EXPECT_EQ(copy->getSize(), kem::core::dimension2di(-1, 40));
    EXPECT_TRUE(copy->isSizeYInPercent());
}

TEST_F(NodeAttributes, FileWithoutPositionTypeMeansFreePosition)
{
    Node node = busyNode();
    // The starting type must not be 0 already, or the reset below would show nothing.
    ASSERT_EQ(node->getPositionType(), 9);
    // No key is given at all: in the file form a missing PositionType counts as 0 and does not
    // keep the 9 the node had.
    readFileForm(*node, [](IAttributes&) {});
    EXPECT_EQ(node->getPositionType(), 0);
}

TEST_F(NodeAttributes, BackgroundImageNameIsKeptWhenThePictureDoesNotLoad)
{
    kem::test::RecordingRenderer renderer;
    renderer.addFakeImageFile(u"/pictures/tile.png", 4, 4);
    const struct
    {
        const char* name;
        bool withRenderer;
        const char16_t* file;
        bool loads;
    } cases[] = {
        {"loads", true, u"/pictures/tile.png", true},
        {"missing file", true, u"/pictures/gone.png", false},
        {"no renderer", false, u"/pictures/tile.png", false},
    };
    for (const auto& c : cases)
    {
        // The renderer sits in a global slot for one pass of the loop. It is registered before the
        // nodes are created, so they are destroyed first, while the slot still holds it. In the
        // last row the slot holds null.
        ScopedRegistration registered(kem::render::globalRendererSlot, c.withRenderer ? &renderer : nullptr);
        Node node = newNode();
        // Written in every mode but the property window's, read whatever the
        // background mode.
        readFileForm(*node, [&c](IAttributes& a) { a.addStringW("BackgroundImage", c.file); });
        // The name stays even when no picture could be loaded. Dropping it would make the next
        // save lose the reference, which the reload below checks through the file form.
        EXPECT_EQ(utf8(node->getBackgroundImageName()), utf8(stringw(c.file))) << c.name;
        EXPECT_EQ(node->getBackgroundImage() != nullptr, c.loads) << c.name;

        Node reloaded = newNode();
        reloaded->deserializeAttributes(written(*node, &fileMode).get(), &fileMode);
        EXPECT_EQ(utf8(reloaded->getBackgroundImageName()), utf8(stringw(c.file))) << c.name;
    }
}

TEST_F(NodeAttributes, SettersRecordUndo)
{
    UndoManager* undo = UndoManager::get(true);
    // One node serves all the rows and keeps each change after its redo, so every row starts from
    // the state the previous one left. The value before the change is therefore read afresh in the
    // loop.
    Node node = newNode();
    const struct
    {
        const char* name;
        void (*change)(WebDocumentNode&, UndoManager*);
        // Each value is turned into text so that numbers, the four margins and the size can share
        // one comparison.
        std::string (*read)(const WebDocumentNode&);
    } cases[] = {
        {"background colour", [](WebDocumentNode& n, UndoManager* u) { n.setBackgroundColor(0xff123456, u); },
         [](const WebDocumentNode& n) { return std::to_string(n.getBackgroundColor()); }},
        {"border width", [](WebDocumentNode& n, UndoManager* u) { n.setBorderWidth(9, u); },
         [](const WebDocumentNode& n) { return std::to_string(n.getBorderWidth()); }},
        {"position type", [](WebDocumentNode& n, UndoManager* u) { n.setPositionType(4, u); },
         [](const WebDocumentNode& n) { return std::to_string(n.getPositionType()); }},
        {"margin",
         [](WebDocumentNode& n, UndoManager* u)
         {
             const s32 margin[4] = {1, 2, 3, 4};
             n.setMargin(margin, u);
         },
         [](const WebDocumentNode& n)
         {
             std::ostringstream s;
             for (s32 i = 0; i < 4; ++i)
                 s << n.getMargin()[i] << " ";
             return s.str();
         }},
        {"size", [](WebDocumentNode& n, UndoManager* u) { n.setSizeWithUndo(70, -1, u); },
         [](const WebDocumentNode& n)
         { return std::to_string(n.getSize().Width) + "x" + std::to_string(n.getSize().Height); }},
    };
    for (const auto& c : cases)
    {
        const std::string before = c.read(*node);
        {
            UndoManager::ScopedUndoStep step;
            c.change(*node, undo);
        }
        const std::string after = c.read(*node);
        // Without a visible change, the checks after undo and redo would pass even if nothing had
        // been recorded.
        ASSERT_NE(before, after) << c.name;
        undo->undo();
        EXPECT_EQ(c.read(*node), before) << c.name;
        undo->redo();
        EXPECT_EQ(c.read(*node), after) << c.name;
    }
}

TEST_F(NodeAttributes, SetPositionTurnsPixelsIntoPercentOfTheParentsInnerSize)
{
    kem::test::RecordingRenderer renderer;
    Node parent = newNode();
    readFileForm(*parent,
                 [](IAttributes& a)
                 {
                     // The inner width is 410 - 2 * 5 = 400 once the border is taken off both
                     // sides, so 100 pixels are 25 percent. With the outer width the result would
                     // not be a whole number.
                     a.addPosition("Size", {410, 210});
                     a.addInt("BorderMode", 1);
                     a.addInt("BorderWidth", 5);
                 });
    WebDocumentNode* child = addNode(parent.get());
    // Just x is flagged as percent. The 30 given for y stays in pixels, and both arrive at
    // setPosition as pixels.
    child->setPositionXInPercent(true);
    layOut(renderer, *parent, 800, 600);
    child->setPosition(100, 30, nullptr);
    EXPECT_EQ(child->getPosition(), kem::core::position2di(25, 30));
}

// The Size and Position rows take any number the user types; what the
// element keeps (and saves, draws and publishes) lies in the range of a box.
TEST_F(NodeAttributes, SizeAndPositionRowsHoldTheirNumbersToTheRangeOfABox)
{
    // Positions are held to -1000000..1000000 and sizes to 0..1000000. The typed -5 becomes 0 and
    // not -1, because -1 means automatic and is reached by typing "auto". 99999999999 does not fit
    // in 32 bits and must still end at the upper bound. Percentages share these bounds and are not
    // cut at 100.
    const struct
    {
        const char16_t* position;
        const char16_t* size;
        kem::core::position2di keptPosition;
        kem::core::position2di keptSize;
    } cases[] = {
        {u"10, 20", u"2147483647, 30", {10, 20}, {1000000, 30}},
        {u"-2147483648, 99999999999", u"-5, -2147483648", {-1000000, 1000000}, {0, 0}},
        {u"1000000, -1000000", u"auto, 1000000", {1000000, -1000000}, {-1, 1000000}},
        {u"50%, 5000000%", u"2000000%, 40%", {50, 1000000}, {1000000, 40}},
    };
    for (const auto& c : cases)
    {
        Node node = newNode();
        Attributes grid = written(*node, &gridMode);
        // The texts are put into the attributes the node wrote itself, as an edit of the two rows
        // would do, and are then read back in the same form.
        grid->setString("Position", kem::core::wideToUtf8(c.position).c_str());
        grid->setString("Size", kem::core::wideToUtf8(c.size).c_str());
        node->deserializeAttributes(grid.get(), &gridMode);
        const Attributes saved = written(*node, &fileMode);
        EXPECT_EQ(saved->getPosition("Position"), c.keptPosition) << utf8(c.position);
        // The file form stores the size as a position pair too, hence getPosition for both keys.
        EXPECT_EQ(saved->getPosition("Size"), c.keptSize) << utf8(c.size);
    }
}

} // namespace webdocumentnodeattributestest
