/*
 * Builds small trees of breakpoint data in memory and checks four things on them: which values
 * apply at a view width, how sorting arranges the children, what CSS is written, and how values
 * travel through attributes. The tree has three levels: a container under a page element,
 * breakpoints under the container, and values under a breakpoint. The helpers create these levels
 * and hand ownership to the parent, so a test holds only its topmost object and keeps plain
 * pointers to the rest. CSS tests run the tree through a publisher whose output files are memory
 * files and compare the written bytes. Most lookup tests depend on the order of the breakpoints,
 * so they sort the container or add the breakpoints widest first before they ask for a value.
 */
#include "model/element/WebBreakPoint.h"
#include "model/element/WebBreakPointAttributeValue.h"
#include "model/element/WebBreakPointDataContainer.h"

#include "model/TestElements.h"
#include "core/files/CMemoryWriteFile.h"
#include "core/attributes/IAttributes.h"
#include "model/output/WebSitePublisher.h"
#include "model/tree/ElementFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace breakpointstest
{
using kem::s32;
using kem::core::stringc;
using kem::core::stringw;

namespace
{
constexpr ElementTypeCode typeImageGallery = ElementType::ImageGallery;

// The length comes from the file's size and not from a terminating zero, and the result is a copy
// that stays valid once the file is gone.
std::string bytesOf(const CMemoryWriteFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.getData()), static_cast<size_t>(file.getSize()));
}

// Gives a standard string that the test macros can compare with u"" literals. Several tests below
// name a local variable `text`, which hides this function inside them.
std::u16string text(const stringw& s)
{
    return std::u16string(s.c_str(), s.size());
}

// A publisher writing into memory: with an external stylesheet the rules go
// to the CSS file (as inside the stylesheet's media block), else into the
// page's style block.
struct MemoryOutput
{
    // The publisher and both files come from the member initializers, so they exist before this
    // body runs. The style is begun only after the mode and the files are set, and only for the
    // external stylesheet; in style block mode the tests write straight into the page file.
    explicit MemoryOutput(bool externalCss)
    {
        publisher->setUseExternalCss(externalCss);
        // Character references are on, as for a page published with them.
        publisher->setEncodeUnicodeCharacters(true);
        publisher->setPageOutputFile(page.get());
        publisher->setCssOutputFile(css.get());
        if (externalCss)
            publisher->beginStyle(false, nullptr, nullptr);
    }
    // Reads the file that the publisher's mode selects. Text that went to the other file does not
    // show up in the result.
    std::string written() const { return bytesOf(publisher->usesExternalCss() ? *css : *page); }

    // `new` starts an object with one reference and `adopt` takes that one over without adding
    // another, so the member's end releases the object's first reference.
    kem::RefPtr<WebSitePublisher> publisher =
        kem::RefPtr<WebSitePublisher>::adopt(new WebSitePublisher(nullptr, nullptr, nullptr, false, true, nullptr));
    kem::RefPtr<CMemoryWriteFile> page = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
    kem::RefPtr<CMemoryWriteFile> css = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile);
};

// An aggregate, so the case tables can fill it by position: {EBPVK_WIDTH, 50, 0, true} is width 50
// with the first flag set. Changing the order of the fields changes the meaning of the tables
// below.
struct SValue
{
    // A plain integer, which lets the tables pass numbers such as 8 that have no kind name.
    s32 Kind;
    s32 Value1 = 0;
    s32 Value2 = 0;
    bool Flag1 = false;
    bool Flag2 = false;
    const char16_t* Text = u"";
};

// Detached value, one reference for the caller.
kem::RefPtr<WebBreakPointAttributeValue> makeValue(const SValue& v, WebHierarchicalElement* parent = nullptr)
{
    // With a parent, the constructor also hangs the value under it, and the parent keeps a
    // reference of its own. A caller that wants only the attached value may therefore throw the
    // returned pointer away.
    auto value = kem::RefPtr<WebBreakPointAttributeValue>::adopt(new WebBreakPointAttributeValue(parent));
    value->setKind(v.Kind);
    value->setIntValue(v.Value1);
    value->setIntValue2(v.Value2);
    value->setBoolValue(v.Flag1);
    value->setBoolValue2(v.Flag2);
    value->setStringValue(stringw(v.Text));
    return value;
}

// A breakpoint of `width` under `container` holding the values; owned by the container.
WebBreakPoint* addBreakPoint(WebBreakPointDataContainer& container, s32 width, std::vector<SValue> values)
{
    auto* breakPoint = new WebBreakPoint(&container);
    breakPoint->setScreenWidth(width);
    // The pointer returned for each value is released at once; the breakpoint's own reference
    // keeps the value alive. Values end up in the order of the list.
    for (const SValue& v : values)
        makeValue(v, breakPoint);
    // Gives back the reference from `new`, leaving the container's as the only one. The returned
    // pointer is valid only as long as the container holds the breakpoint.
    breakPoint->drop();
    return breakPoint;
}

// A page element with breakpoint data, owned by `parent`.
struct ElementWithBreakPoints
{
    // The default type, typeNode, makes a page element whose breakpoint data is published. A test
    // that passes another type adds typeNode through `alsoOfType` to keep that.
    explicit ElementWithBreakPoints(WebHierarchicalElement* parent, ElementTypeCode type = typeNode,
                                    std::vector<ElementTypeCode> alsoOfType = {})
        : element(addElement(parent, type, nullptr, std::move(alsoOfType))),
          container(new WebBreakPointDataContainer(element))
    {
        // The element holds the container from its construction on, so the creating reference can
        // go while the member pointer remains usable.
        container->drop();
        // The tests name the rules' elements by their Id.
        element->HtmlId = u"e";
        // The id is the letter e and the element's number, so element 101 would be addressed as
        // #e101. Tests with several elements can tell their rules apart by it.
        element->HtmlId.appendNumber(element->getId());
    }
    // Must stay declared before `container`: members are initialized in declaration order, and the
    // container's constructor is given this pointer.
    TestElement* element;
    WebBreakPointDataContainer* container;
};

// Reports the widths as the container holds them, without sorting, so it can show what a sort did.
std::vector<s32> widthsInOrder(const WebBreakPointDataContainer& container)
{
    std::vector<s32> widths;
    for (s32 i = 0; i < container.getBreakPointCount(); ++i)
        widths.push_back(container.getBreakPoint(i)->getScreenWidth());
    return widths;
}
} // namespace

// A breakpoint applies when the view is strictly narrower than its width, and the narrowest one
// that applies decides. At 479 both apply and 480 gives 10; at 480 only 800 is left and gives 14;
// at 800 nothing applies and the answer is -1.
TEST(BreakPointLookup, SmallestApplyingWidthWinsAndEqualWidthDoesNotApply)
{
    auto container = kem::RefPtr<WebBreakPointDataContainer>::adopt(new WebBreakPointDataContainer);
    addBreakPoint(*container, 480, {{EBPVK_FONT_SIZE, 10}});
    addBreakPoint(*container, 800, {{EBPVK_FONT_SIZE, 14}});
    // The breakpoints went in narrowest first, so this call has to reverse them. The check after
    // it stops the test if the order is wrong, as the lookups would then mean little.
    container->sortBreakPointsByScreenWidth();
    ASSERT_EQ(widthsInOrder(*container), (std::vector<s32>{800, 480}));

    const struct
    {
        s32 viewWidth;
        s32 fontSize;
    } cases[] = {{500, 14}, {479, 10}, {480, 14}, {800, -1}, {2000, -1}, {0, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(container->getFontSizeFor(c.viewWidth), c.fontSize) << "view width " << c.viewWidth;
}

// At 300 both breakpoints apply and the one of 320 shows the element again. At 400 only the hiding
// one of 480 applies. At 480 neither does, and without an applying value an element is not hidden.
TEST(BreakPointLookup, HiddenAtOneWidthAndShownAgainBelowAnother)
{
    auto container = kem::RefPtr<WebBreakPointDataContainer>::adopt(new WebBreakPointDataContainer);
    addBreakPoint(*container, 320, {{EBPVK_VISIBLE, 0, 0, true}});
    addBreakPoint(*container, 480, {{EBPVK_VISIBLE, 0, 0, false}});
    container->sortBreakPointsByScreenWidth();

    EXPECT_FALSE(container->isHiddenFor(300));
    EXPECT_TRUE(container->isHiddenFor(400));
    EXPECT_FALSE(container->isHiddenFor(480));
}

TEST(BreakPointLookup, OutputsNoValueTouchesKeepTheCallersValues)
{
    auto container = kem::RefPtr<WebBreakPointDataContainer>::adopt(new WebBreakPointDataContainer);
    // Added widest first, which is the order sorting would give, so this test needs no sort call.
    // In a size the first flag is the percent sign of the width and the second that of the height;
    // a position uses them for left and top.
    addBreakPoint(*container, 800, {{EBPVK_SIZE, 300, 200, false, true}, {EBPVK_POSITION, 5, 6, true, false}});
    addBreakPoint(*container, 480, {{EBPVK_WIDTH, 50, 0, true}, {EBPVK_MIN_HEIGHT, 90}});

    // At 500 the "Size" of 800 applies: width and height.
    s32 width = -7, height = -7, left = -7, top = -7, minHeight = -7;
    // Each flag starts as the opposite of what the lookups at 500 should store, and the numbers
    // start at -7, so an output that was not written is noticed.
    bool widthPercent = true, heightPercent = false, leftPercent = false, topPercent = true;
    container->getSizeFor(500, width, height, widthPercent, heightPercent);
    container->getPositionFor(500, left, top, leftPercent, topPercent);
    container->getMinHeightFor(500, minHeight);
    EXPECT_EQ(width, 300);
    EXPECT_FALSE(widthPercent);
    EXPECT_EQ(height, 200);
    EXPECT_TRUE(heightPercent);
    EXPECT_EQ(left, 5);
    EXPECT_TRUE(leftPercent);
    EXPECT_EQ(top, 6);
    EXPECT_FALSE(topPercent);
    // The minimum height belongs to 480 only, and 500 is not below that, so the starting value
    // survives.
    EXPECT_EQ(minHeight, -7);

    // At 400 the later "Width" replaces the width only; the height stays.
    container->getSizeFor(400, width, height, widthPercent, heightPercent);
    container->getMinHeightFor(400, minHeight);
    EXPECT_EQ(width, 50);
    EXPECT_TRUE(widthPercent);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(minHeight, 90);

    // Nothing applies at 800: the caller's values stay.
    width = height = -1;
    // The lookup at 400 left both flags true, so they are reset together with the numbers;
    // otherwise the check below would see an old result.
    widthPercent = heightPercent = false;
    container->getSizeFor(800, width, height, widthPercent, heightPercent);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    EXPECT_FALSE(widthPercent);
}

// Sorting puts children that are no breakpoints first, then the breakpoints from wide to narrow.
// Equal widths keep the order in which they were added, which matters because the later of two
// equals decides a lookup.
TEST(BreakPointSorting, DescendingBehindOtherChildrenWithEqualWidthsKept)
{
    auto container = kem::RefPtr<WebBreakPointDataContainer>::adopt(new WebBreakPointDataContainer);
    WebBreakPoint* small = addBreakPoint(*container, 320, {});
    WebBreakPoint* firstOf480 = addBreakPoint(*container, 480, {{EBPVK_FONT_SIZE, 10}});
    TestElement* other = addElement(container.get(), typeNode);
    WebBreakPoint* large = addBreakPoint(*container, 800, {});
    WebBreakPoint* secondOf480 = addBreakPoint(*container, 480, {{EBPVK_FONT_SIZE, 11}});
    // Remembered to show that sorting moves the existing objects and does not replace them with
    // copies under new ids.
    const s32 idBefore = firstOf480->getId();

    container->sortBreakPointsByScreenWidth();

    EXPECT_EQ(childrenOf(*container),
              (std::vector<WebHierarchicalElement*>{other, large, firstOf480, secondOf480, small}));
    EXPECT_EQ(firstOf480->getId(), idBefore);
    // One reference is the container's own. A sort that took a reference while moving a child and
    // did not give it back would leave 2 here.
    EXPECT_EQ(firstOf480->getReferenceCount(), 1);
    // Both apply below 480; the later one wins.
    EXPECT_EQ(container->getFontSizeFor(400), 11);
    // Searching by width returns the first of two equals, whereas the value lookup above lets the
    // last one win.
    EXPECT_EQ(container->findBreakPointByWidth(480), firstOf480);
}

// Writes single values without selector or braces. In a size, -1 stands for auto and overrides the
// percent flag, so {40, -1, true, true} gives 40% and auto; in a position a negative number is an
// ordinary offset, as in left:-5px. User CSS gets neither a separator nor !important. Its "<"
// turns into the CSS escape \3C, whose trailing space ends the hex digits. Kinds that are unknown
// write nothing, even with their other fields filled.
TEST(BreakPointCss, DeclarationsInBothSeparatorModes)
{
    const struct
    {
        SValue value;
        const char* external;
        const char* styleBlock;
    } cases[] = {
        {{EBPVK_WIDTH, 50, 0, true}, "width:50%; ", "width:50% !important; "},
        {{EBPVK_WIDTH, 320}, "width:320px; ", "width:320px !important; "},
        {{EBPVK_VISIBLE, 0, 0, true}, "display:inline-block; ", "display:inline-block !important; "},
        {{EBPVK_VISIBLE}, "display:none; ", "display:none !important; "},
        {{EBPVK_SIZE, -1, 200}, "width:auto; height:200px; ", "width:auto !important; height:200px !important; "},
        {{EBPVK_SIZE, 40, -1, true, true},
         "width:40%; height:auto; ",
         "width:40% !important; height:auto !important; "},
        {{EBPVK_POSITION, -5, 10, false, true}, "left:-5px; top:10%; ", "left:-5px !important; top:10% !important; "},
        {{EBPVK_FONT_SIZE, 12}, "font-size:12pt; ", "font-size:12pt !important; "},
        {{EBPVK_MIN_HEIGHT, 90}, "min-height:90px; ", "min-height:90px !important; "},
        {{EBPVK_USER_CSS, 0, 0, false, false, u"color:red;"}, "color:red;", "color:red;"},
        // What the user typed never closes the style element nor opens PHP.
        {{EBPVK_USER_CSS, 0, 0, false, false, u"color:red; /* <?=6*7?></style> */"},
         "color:red; /* \\3C ?=6*7?>\\3C /style> */",
         "color:red; /* \\3C ?=6*7?>\\3C /style> */"},
        {{EBPVK_UNKNOWN, 5}, "", ""},
        {{8, 5, 5, true, true, u"x"}, "", ""},
    };
    for (const auto& c : cases)
        for (bool external : {true, false})
        {
            // A fresh output for each pass, since the memory files would otherwise still hold the
            // text of the previous case.
            MemoryOutput out(external);
            makeValue(c.value)->writeCSS(nullptr, out.publisher.get());
            EXPECT_EQ(out.written(), external ? c.external : c.styleBlock) << "kind " << c.value.Kind;
        }
}

// Declarations are grouped by the selector they need: the font size goes to the spans inside the
// element, the others to the element itself. Each declaration ends in a space and the rule adds
// one more before the brace, hence the two spaces in the expected text.
TEST(BreakPointCss, RulePerSubSelectorIndentedForStylesheetOrStyleBlock)
{
    auto page = kem::RefPtr<TestElement>::adopt(new TestElement(typePage));
    ElementWithBreakPoints text(page.get());
    // The font size stands between two values for the element itself, which shows that the visible
    // flag still joins the size in the first rule and does not open a third one.
    addBreakPoint(*text.container, 480, {{EBPVK_SIZE, -1, 200}, {EBPVK_FONT_SIZE, 10}, {EBPVK_VISIBLE, 0, 0, true}});
    // Appended, not joined by +: gcc 12 at -O3 reads the join as an overflow.
    std::string id = "e";
    id += std::to_string(text.element->getId());

    MemoryOutput external(true);
    page->writeChildrenBreakPointCSS(480, nullptr, external.publisher.get());
    EXPECT_EQ(external.written(), "\t\t#" + id + " { width:auto; height:200px; display:inline-block;  }\n" + "\t\t#" +
                                      id + " * span { font-size:10pt;  }\n");

    MemoryOutput styleBlock(false);
    page->writeChildrenBreakPointCSS(480, nullptr, styleBlock.publisher.get());
    EXPECT_EQ(styleBlock.written(),
              "\t\t\t\t#" + id +
                  " { width:auto !important; height:200px !important; display:inline-block !important;  }\n" +
                  "\t\t\t\t#" + id + " * span { font-size:10pt !important;  }\n");
}

TEST(BreakPointCss, FontSizeOnImageGalleryTargetsItsImageContainers)
{
    auto page = kem::RefPtr<TestElement>::adopt(new TestElement(typePage));
    // The second type makes the gallery count as a page element too. Its own type then replaces
    // the usual " * span" with the selector of the image containers.
    ElementWithBreakPoints gallery(page.get(), typeImageGallery, {typeNode});
    addBreakPoint(*gallery.container, 600, {{EBPVK_FONT_SIZE, 9}});

    MemoryOutput out(true);
    page->writeChildrenBreakPointCSS(600, nullptr, out.publisher.get());
    EXPECT_EQ(out.written(),
              "\t\t#e" + std::to_string(gallery.element->getId()) + " div.galleryimgcontainer { font-size:9pt;  }\n");
}

TEST(BreakPointCss, EqualWidthsAreAllPublished)
{
    auto page = kem::RefPtr<TestElement>::adopt(new TestElement(typePage));
    ElementWithBreakPoints text(page.get());
    addBreakPoint(*text.container, 480, {{EBPVK_VISIBLE, 0, 0, false}});
    addBreakPoint(*text.container, 800, {{EBPVK_WIDTH, 100}});
    addBreakPoint(*text.container, 480, {{EBPVK_MIN_HEIGHT, 50}, {EBPVK_FONT_SIZE, 8}});
    addBreakPoint(*text.container, 320, {}); // no values: no media block
    text.container->sortBreakPointsByScreenWidth();
    // Both breakpoints of 480 stay separate objects, but their values are published together:
    // display from the first and min-height from the second share one rule, in the order the
    // breakpoints were added.
    ASSERT_EQ(widthsInOrder(*text.container), (std::vector<s32>{800, 480, 480, 320}));

    MemoryOutput out(true);
    page->writeChildrenBreakPointCSS(480, nullptr, out.publisher.get());
    // Appended, not joined by +: gcc 12 at -O3 reads the join as an overflow.
    std::string id = "e";
    id += std::to_string(text.element->getId());
    EXPECT_EQ(out.written(),
              "\t\t#" + id + " { display:none; min-height:50px;  }\n" + "\t\t#" + id + " * span { font-size:8pt;  }\n");
}

// A "User defined CSS" value still holding the example it starts with is no
// CSS of the user's: it is left out, and a rule would stand empty is not
// written at all.
TEST(BreakPointCss, TheUserCssExampleIsNeverPublished)
{
    auto page = kem::RefPtr<TestElement>::adopt(new TestElement(typePage));
    ElementWithBreakPoints example(page.get());
    addBreakPoint(*example.container, 480, {{EBPVK_USER_CSS, 0, 0, false, false, userCssExample}});
    ElementWithBreakPoints beside(page.get());
    // The example with white space around it still counts as the example, so only the width
    // remains in this rule.
    addBreakPoint(*beside.container, 480,
                  {{EBPVK_WIDTH, 100}, {EBPVK_USER_CSS, 0, 0, false, false, u"  exampleCSS: somevalue;\n"}});
    // User CSS made only of white space is treated like no CSS and must not leave an empty pair of
    // braces behind.
    ElementWithBreakPoints blank(page.get());
    addBreakPoint(*blank.container, 480, {{EBPVK_USER_CSS, 0, 0, false, false, u" "}});

    for (bool external : {true, false})
    {
        MemoryOutput out(external);
        page->writeChildrenBreakPointCSS(480, nullptr, out.publisher.get());
        std::string id = "e";
        // Only this element has something to publish. The comparison covers the whole output, so
        // any trace of the other two elements would fail it.
        id += std::to_string(beside.element->getId());
        EXPECT_EQ(out.written(), std::string(external ? "\t\t#" : "\t\t\t\t#") + id +
                                     (external ? " { width:100px;  }\n" : " { width:100px !important;  }\n"));
    }
}

TEST(BreakPointCss, NonAsciiTextArrivesAsUtf8EvenWithCharacterReferencesOn)
{
    auto page = kem::RefPtr<TestElement>::adopt(new TestElement(typePage));
    ElementWithBreakPoints text(page.get());
    // The text holds characters of two, three and four UTF-8 bytes. The last one takes two
    // char16_t units, which have to be joined before encoding: F0 9F 98 80 and not two separate
    // sequences.
    addBreakPoint(*text.container, 480, {{EBPVK_USER_CSS, 0, 0, false, false, u"content:\"\u00e9\u2192\U0001F600\";"}});

    for (bool external : {false, true})
    {
        MemoryOutput out(external);
        page->writeChildrenBreakPointCSS(480, nullptr, out.publisher.get());
        const std::string written = out.written();
        EXPECT_NE(written.find("content:\"\xC3\xA9\xE2\x86\x92\xF0\x9F\x98\x80\";"), std::string::npos) << written;
        // Character references are an HTML notation that is not decoded in a stylesheet or a style
        // element, so "&#" must not appear although the publisher has them switched on.
        EXPECT_EQ(written.find("&#"), std::string::npos) << written;
    }
}

TEST(BreakPointCss, OnlyBreakPointsOfExactlyTheWidthWriteButChildrenAreVisited)
{
    auto page = kem::RefPtr<TestElement>::adopt(new TestElement(typePage));
    ElementWithBreakPoints outer(page.get());
    // This breakpoint has another width than the one asked for and writes nothing, yet the walk
    // has to go on below its element to reach the inner one.
    addBreakPoint(*outer.container, 800, {{EBPVK_MIN_HEIGHT, 10}});
    ElementWithBreakPoints inner(outer.element);
    addBreakPoint(*inner.container, 480, {{EBPVK_MIN_HEIGHT, 20}});
    // Breakpoint data under an element that is not a page element writes nothing.
    TestElement* plain = addElement(page.get(), typeText);
    auto* stray = new WebBreakPointDataContainer(plain);
    addBreakPoint(*stray, 480, {{EBPVK_MIN_HEIGHT, 30}});
    // The plain element keeps the container alive after this, and with it the breakpoint added
    // above.
    stray->drop();

    MemoryOutput out(true);
    page->writeChildrenBreakPointCSS(480, nullptr, out.publisher.get());
    EXPECT_EQ(out.written(), "\t\t#e" + std::to_string(inner.element->getId()) + " { min-height:20px;  }\n");
}

TEST(BreakPointCss, NoRuleWithoutAnHtmlId)
{
    auto page = kem::RefPtr<TestElement>::adopt(new TestElement(typePage));
    ElementWithBreakPoints text(page.get());
    // Undoes the id the helper set. The id is the rule's selector, so without it the whole rule is
    // left out, not just the "#" part.
    text.element->HtmlId = stringw();
    addBreakPoint(*text.container, 480, {{EBPVK_MIN_HEIGHT, 20}});

    MemoryOutput out(true);
    page->writeChildrenBreakPointCSS(480, nullptr, out.publisher.get());
    EXPECT_EQ(out.written(), "");
}

// The text of a value as the property grid shows it. A width of 0 reads "none" and a size of -1
// reads "auto", also when a percent flag is set. The font size ignores its flag, so 12 with the
// flag on is still "12".
TEST(BreakPointValue, ValueTextByKind)
{
    const struct
    {
        SValue value;
        const char16_t* text;
    } cases[] = {
        {{EBPVK_WIDTH, 50, 0, true}, u"50%"},
        {{EBPVK_WIDTH, 0}, u"none"},
        {{EBPVK_VISIBLE, 0, 0, true}, u"true"},
        {{EBPVK_VISIBLE}, u"false"},
        {{EBPVK_SIZE, -1, 200, false, true}, u"auto, 200%"},
        {{EBPVK_POSITION, 10, 20}, u"10, 20"},
        {{EBPVK_FONT_SIZE, 12, 0, true}, u"12"},
        {{EBPVK_MIN_HEIGHT, 90}, u"90"},
        {{EBPVK_USER_CSS, 0, 0, false, false, u"color:red;"}, u"color:red;"},
        {{EBPVK_UNKNOWN, 5}, u""},
        {{8, 5}, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(makeValue(c.value)->getValueText()), c.text) << "kind " << c.value.Kind;

    EXPECT_STREQ(breakPointValueKindName(EBPVK_USER_CSS), "User defined CSS");
    // Numbers outside the named kinds, on either side, give a fixed "?" and not a null pointer.
    EXPECT_STREQ(breakPointValueKindName(8), "?");
    EXPECT_STREQ(breakPointValueKindName(-1), "?");
}

TEST(BreakPointValue, AttributesRoundTripAndMissingKeysReadAsDefaults)
{
    auto value = makeValue({EBPVK_SIZE, 30, -1, true, false, u"a\u00e9"});
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    const SAttributeOptions fileForm{SAttributeOptions::EAOF_PROJECT_FILE};
    value->serializeAttributes(attributes.get(), &fileForm);
    const char* keys[] = {"t", "i", "i2", "b", "b2", "s", "Id"};
    // Stops the test before the loop, which would otherwise ask for attributes that do not exist.
    ASSERT_EQ(attributes->getAttributeCount(), 7u);
    for (s32 i = 0; i < 7; ++i)
        EXPECT_STREQ(attributes->getAttributeName(i), keys[i]);

    // Differs from the source in kind, numbers, flags and text, so a field that was not read
    // cannot pass by chance.
    auto copy = makeValue({EBPVK_WIDTH, 1, 2, false, true});
    copy->deserializeAttributes(attributes.get(), &fileForm);
    EXPECT_EQ(copy->getKind(), EBPVK_SIZE);
    EXPECT_EQ(copy->getIntValue(), 30);
    EXPECT_EQ(copy->getIntValue2(), -1);
    EXPECT_TRUE(copy->getBoolValue());
    EXPECT_FALSE(copy->getBoolValue2());
    EXPECT_EQ(text(copy->getStringValue()), u"a\u00e9");
    EXPECT_EQ(copy->getId(), value->getId());

    auto empty = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    // The copy still holds the size, 30, true and the text from the first read. The checks below
    // show that a missing key sets its field to the default and does not leave the old value.
    copy->deserializeAttributes(empty.get(), nullptr);
    EXPECT_EQ(copy->getKind(), 0);
    EXPECT_EQ(copy->getIntValue(), 0);
    EXPECT_FALSE(copy->getBoolValue());
    EXPECT_TRUE(copy->getStringValue().empty());
}

TEST(BreakPointAttributes, FileFormKeepsScreenWidth)
{
    auto breakPoint = kem::RefPtr<WebBreakPoint>::adopt(new WebBreakPoint);
    EXPECT_EQ(breakPoint->getScreenWidth(), 240);
    breakPoint->setScreenWidth(480);
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    const SAttributeOptions fileForm{SAttributeOptions::EAOF_PROJECT_FILE};
    breakPoint->serializeAttributes(attributes.get(), &fileForm);
    EXPECT_EQ(attributes->getInt("ScreenWidth"), 480);

    // `clone` hands over one reference, which is adopted here. The copy keeps the id of its source
    // but hangs under no parent.
    auto copy = kem::RefPtr<WebHierarchicalElement>::adopt(breakPoint->clone());
    // Has to hold before the cast on the next line, which does no check of its own.
    ASSERT_EQ(copy->getType(), ElementType::BreakPoint);
    EXPECT_EQ(static_cast<WebBreakPoint*>(copy.get())->getScreenWidth(), 480);
    EXPECT_EQ(copy->getId(), breakPoint->getId());
    EXPECT_EQ(copy->getParent(), nullptr);
}

// In this form the attributes are named after the kinds and hold the display text, as in "auto,
// 200" for -1 and 200. The visible flag is the exception and is stored as a real bool. The count
// of 3 shows that the screen width and the id are not among them.
TEST(BreakPointAttributes, PropertyGridFormOneAttributePerValue)
{
    auto breakPoint = kem::RefPtr<WebBreakPoint>::adopt(new WebBreakPoint);
    makeValue({EBPVK_WIDTH, 50, 0, true}, breakPoint.get());
    makeValue({EBPVK_VISIBLE, 0, 0, false}, breakPoint.get());
    makeValue({EBPVK_SIZE, -1, 200}, breakPoint.get());
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    breakPoint->serializeAttributes(attributes.get(), &grid);

    ASSERT_EQ(attributes->getAttributeCount(), 3u);
    EXPECT_STREQ(attributes->getAttributeName(0), "Width");
    EXPECT_EQ(text(attributes->getStringW(0)), u"50%");
    EXPECT_STREQ(attributes->getAttributeName(1), "Visible");
    EXPECT_EQ(attributes->getAttributeType(1), kem::io::EAT_BOOL);
    EXPECT_FALSE(attributes->getBool(1));
    EXPECT_STREQ(attributes->getAttributeName(2), "Size");
    EXPECT_EQ(text(attributes->getStringW(2)), u"auto, 200");
}

// Reading this form replaces the breakpoint's values: the font size set before is gone afterwards,
// and a name that is no kind is skipped, so three attributes give two values. They follow the
// order of the attributes.
TEST(BreakPointAttributes, ReadingPropertyGridFormRebuildsTheValues)
{
    auto breakPoint = kem::RefPtr<WebBreakPoint>::adopt(new WebBreakPoint);
    makeValue({EBPVK_FONT_SIZE, 12}, breakPoint.get());
    auto attributes = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
    attributes->addStringW("Width", u"50%");
    attributes->addString("Colour", "red"); // not a kind name
    attributes->addBool("Visible", false);
    const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    breakPoint->deserializeAttributes(attributes.get(), &grid);

    ASSERT_EQ(breakPoint->getValueCount(), 2);
    const WebBreakPointAttributeValue* width = breakPoint->getValue(0);
    EXPECT_EQ(width->getKind(), EBPVK_WIDTH);
    EXPECT_EQ(width->getIntValue(), 50);
    EXPECT_TRUE(width->getBoolValue());
    // A rebuilt value is a new element and receives an id of its own.
    EXPECT_GT(width->getId(), 100);
    const WebBreakPointAttributeValue* visible = breakPoint->getValue(1);
    EXPECT_EQ(visible->getKind(), EBPVK_VISIBLE);
    EXPECT_FALSE(visible->getBoolValue());
    EXPECT_EQ(breakPoint->findValueByKind(EBPVK_FONT_SIZE), nullptr);
    // An index just past the last value returns null.
    EXPECT_EQ(breakPoint->getValue(2), nullptr);

    // Pairs, and the percent sign dropped where only plain numbers count.
    attributes->clear();
    // The pair is split at the comma and each half keeps its own percent flag: "10%, 20" becomes
    // 10 with the flag and 20 without.
    attributes->addStringW("Position", u"10%, 20");
    attributes->addStringW("Min-Height", u"30%");
    attributes->addStringW("User defined CSS", u"color:blue;");
    breakPoint->deserializeAttributes(attributes.get(), &grid);
    // Three again means that Width and Visible from the first read were removed and not added to.
    ASSERT_EQ(breakPoint->getValueCount(), 3);
    const WebBreakPointAttributeValue* position = breakPoint->findValueByKind(EBPVK_POSITION);
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->getIntValue(), 10);
    EXPECT_EQ(position->getIntValue2(), 20);
    EXPECT_TRUE(position->getBoolValue());
    EXPECT_FALSE(position->getBoolValue2());
    const WebBreakPointAttributeValue* minHeight = breakPoint->findValueByKind(EBPVK_MIN_HEIGHT);
    ASSERT_NE(minHeight, nullptr);
    EXPECT_EQ(minHeight->getIntValue(), 30);
    EXPECT_FALSE(minHeight->getBoolValue());
    EXPECT_EQ(text(breakPoint->findValueByKind(EBPVK_USER_CSS)->getStringValue()), u"color:blue;");
}

TEST(BreakPoint, DisplayLabelUsesTheUiText)
{
    auto breakPoint = kem::RefPtr<WebBreakPoint>::adopt(new WebBreakPoint);
    breakPoint->setScreenWidth(480);
    // "Smaller than" agrees with the lookup, where a view of exactly 480 is not affected.
    EXPECT_EQ(text(breakPoint->getDisplayLabel()), u"When view is smaller than: 480px");
}

TEST(BreakPoint, ElementFactoryBuildsTheClasses)
{
    const struct
    {
        ElementTypeCode code;
        ElementConstructor constructor;
    } classes[] = {
        {ElementType::BreakPointData, &WebBreakPointDataContainer::construct},
        {ElementType::BreakPoint, &WebBreakPoint::construct},
        {ElementType::BreakPointAttributeValue, &WebBreakPointAttributeValue::construct},
    };
    auto parent = kem::RefPtr<TestElement>::adopt(new TestElement(typeNode));
    for (const auto& c : classes)
    {
        // The registered constructors are shared beyond this test, so the earlier one is
        // remembered and put back at the end of the pass.
        const ElementConstructor before = getElementTypeConstructor(c.code);
        ASSERT_TRUE(registerElementType(c.code, c.constructor));
        auto element = kem::RefPtr<WebHierarchicalElement>::adopt(createElementByType(c.code, parent.get(), nullptr));
        ASSERT_TRUE(element);
        EXPECT_EQ(element->getType(), c.code);
        EXPECT_TRUE(element->isOfType(ElementType::Unknown));
        EXPECT_FALSE(element->isOfType(ElementType::DocumentNode));
        EXPECT_EQ(element->getParent(), parent.get());
        registerElementType(c.code, before);
    }
    // The loop released its own references, but the parent still owns the created children, so it
    // can find the container made in the first pass.
    EXPECT_NE(parent->getBreakPointData(), nullptr);
}

TEST(BreakPointCss, ValuesStayOutOfThePagesOwnRules)
{
    // Among the page's rules the declarations would stand without selector.
    auto page = kem::RefPtr<TestElement>::adopt(new TestElement(typePage));
    ElementWithBreakPoints text(page.get());
    // The same kind of value produces a rule in the breakpoint writer above, so the empty output
    // here comes from the path taken and not from a lack of data.
    addBreakPoint(*text.container, 480, {{EBPVK_WIDTH, 50, 0, true}});
    for (bool external : {false, true})
    {
        MemoryOutput out(external);
        page->writeChildrenCSS(nullptr, out.publisher.get());
        EXPECT_EQ(out.written(), "") << external;
    }
}

} // namespace breakpointstest
