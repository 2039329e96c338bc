/*
 * Holds the table of element kinds and derives from it, at compile time, a flat list of the codes
 * that can be built, each paired with its row. Registration stores a constructor in the slot of
 * that row, and creation finds the slot through the same list, so a class's code and its variants
 * share one constructor. Registration has to come first: until then a known code builds nothing.
 * There are two lookups: by row code, which also finds the kinds that are never built but no
 * variants, and by buildable code, which does the reverse.
 */
#include "model/tree/ElementFactory.h"

#include "model/element/WebBreakPoint.h"
#include "model/element/WebBreakPointAttributeValue.h"
#include "model/element/WebBreakPointDataContainer.h"
#include "model/element/WebLinkStyle.h"
#include "model/page/Diagram.h"
#include "model/page/WebPageKinds.h"
#include "model/richtext/WebBulletListData.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/richtext/WebTextSpan.h"
#include "model/site/WebDocument.h"
#include "model/site/WebFolder.h"
#include "model/tree/ElementKind.h"

#include <array>
#include <iterator>

using kem::u32;

namespace
{
// The palette's layout container and responsive text are plain text elements;
// the editor adjusts them after creating them.
constexpr ElementTypeCode textVariants[] = {ElementType::BorderedText, ElementType::ResponsiveText};
// The rows keep spans onto these arrays, not copies, so the arrays must have static storage.
constexpr ElementTypeCode headingVariants[] = {ElementType::Heading2, ElementType::Heading3, ElementType::Heading4,
                                               ElementType::Heading5};
constexpr ElementTypeCode shapeVariants[] = {ElementType::Shape1, ElementType::Shape2, ElementType::Shape3,
                                             ElementType::Shape4, ElementType::Shape5, ElementType::Shape6,
                                             ElementType::Shape7, ElementType::Shape8, ElementType::Shape9};
constexpr ElementTypeCode flexibleShapeVariants[] = {ElementType::FlexibleShape1, ElementType::FlexibleShape2,
                                                     ElementType::StyledButton};
constexpr ElementTypeCode containerVariants[] = {ElementType::ColumnsContainer, ElementType::GradientContainer,
                                                 ElementType::TransparentContainer};
constexpr ElementTypeCode lineVariants[] = {ElementType::Line2, ElementType::Line3, ElementType::Line4,
                                            ElementType::Line5, ElementType::Line6};
constexpr ElementTypeCode imageVariants[] = {ElementType::ImageFile, ElementType::ResponsiveImage};

// With both parent codes 0 and the flag unset, canContain refuses such a kind under any parent.
constexpr SContainment notContained{};
// Pages, page kinds and folders live in the project root or in folders.
constexpr SContainment inSiteFolders{ElementType::Document, ElementType::Folder};
// canContain tests this flag first and returns, so parent codes set beside it would have no
// effect.
constexpr SContainment pageElement{.pageElement = true};

// Rows that leave the build value out get InTree from SElementKind's default. It is spelled out
// where variants follow, because the fields are filled by position.
constexpr auto never = EElementBuild::Never;
constexpr auto inTree = EElementBuild::InTree;

// Every element kind, one row each. The factory knows the codes of the built
// kinds in this order, each kind's variants after it.
constexpr SElementKind elementKinds[] = {
    {ElementType::Document, u"Document", u"doc", notContained, EElementBuild::Detached},
    {ElementType::Folder, u"Folder", u"", inSiteFolders},
    {ElementType::Page, u"Page", u"", inSiteFolders},
    {ElementType::ResponsivePage, u"Page", u"page", inSiteFolders},
    {ElementType::StylePage, u"PageTemplate", u"template", inSiteFolders},
    {ElementType::MindMap, u"MindMap", u"", inSiteFolders},
    {ElementType::DocumentNode, u"DocumentNode", u"", pageElement, never},
    {ElementType::TextNode, u"Text", u"text", pageElement, inTree, textVariants},
    {ElementType::TextSpan, u"", u"", {ElementType::TextNode}},
    {ElementType::Hyperlink, u"", u"", {ElementType::TextSpan, ElementType::DocumentNode}},
    {ElementType::LinkStyle, u"", u"", notContained},
    {ElementType::BulletListData, u"", u"", notContained},
    {ElementType::BreakPointData, u"", u"", notContained},
    {ElementType::BreakPoint, u"", u"", notContained},
    {ElementType::BreakPointAttributeValue, u"", u"", notContained},
    {ElementType::Heading, u"Heading", u"heading", pageElement, inTree, headingVariants},
    {ElementType::Shape, u"Shape", u"", pageElement, inTree, shapeVariants},
    {ElementType::FlexibleShape, u"Button", u"button", pageElement, inTree, flexibleShapeVariants},
    {ElementType::ResponsiveContainer, u"Container", u"container", pageElement, inTree, containerVariants},
    {ElementType::Line, u"Line", u"", pageElement, inTree, lineVariants},
    {ElementType::LinePoint, u"", u"", {ElementType::Line}},
    {ElementType::MindMapNode, u"MindMapNode", u"", {ElementType::MindMapNode, ElementType::MindMapRoot}},
    {ElementType::MindMapRoot, u"MindMapRoot", u"", pageElement},
    {ElementType::MultiPoly, u"MultiPoly", u"", pageElement},
    {ElementType::Image, u"Image", u"img", pageElement, inTree, imageVariants},
    {ElementType::Form, u"Web Form", u"form", pageElement},
    {ElementType::MenuEntry, u"MenuEntry", u"menuentry", notContained},
    {ElementType::TableCell, u"TableCell", u"cell", {ElementType::Table}},
    {ElementType::WebFormElement, u"", u"", notContained, never},
    {ElementType::Button, u"Button", u"button", pageElement},
    {ElementType::CheckBox, u"CheckBox", u"checkbox", pageElement},
    {ElementType::ComboBox, u"ComboBox", u"combo", pageElement},
    {ElementType::DatePicker, u"DatePicker", u"datepicker", pageElement},
    {ElementType::HiddenFormField, u"HiddenFormField", u"field", pageElement},
    {ElementType::RadioButton, u"RadioButton", u"radiobutton", pageElement},
    {ElementType::TextEdit, u"TextEdit", u"edit", pageElement},
    {ElementType::WebCodeElement, u"", u"", notContained, never},
    {ElementType::CodeHTML, u"HTMLCode", u"html", pageElement},
    {ElementType::CodeJavaScript, u"JavaScriptCode", u"jscript", pageElement},
    {ElementType::CodePHP, u"PHPCode", u"php", pageElement},
    {ElementType::ContentPlaceholder, u"ContentPlaceholder", u"placeh", pageElement},
    {ElementType::Flash, u"Flash", u"flash", pageElement},
    {ElementType::HTML5Audio, u"HTML5 Audio", u"audio", pageElement},
    {ElementType::HTML5Video, u"HTML5 Video", u"video", pageElement},
    {ElementType::IFrame, u"IFrame", u"iframe", pageElement},
    {ElementType::ImageGallery, u"ImageGallery", u"gallery", pageElement},
    {ElementType::Java, u"Java", u"java", pageElement},
    {ElementType::Menu, u"Menu", u"menu", pageElement},
    {ElementType::NamedAnchor, u"NamedAnchor", u"anchor", pageElement},
    {ElementType::PasswordProtection, u"Password Protection", u"passwordprotection", pageElement},
    {ElementType::PDF, u"PDF", u"pdf", pageElement},
    {ElementType::Quicktime, u"QuickTime Video", u"quickt", pageElement},
    {ElementType::SlideShow, u"Slideshow", u"slide", pageElement},
    {ElementType::Table, u"Table", u"table", pageElement},
    {ElementType::Youtube, u"Youtube Video", u"youtube", pageElement},
};

// One code the factory builds, and the row of its kind.
struct SKnownCode
{
    ElementTypeCode code;
    // Index into elementKinds and, since both have one entry per row, into constructors as well.
    u32 kind;
};

// Sizes the array that knownCodes fills, so both must skip the same rows. The Heading row, for
// example, counts 1 + 4 = 5.
constexpr std::size_t countKnownCodes()
{
    std::size_t count = 0;
    for (const SElementKind& kind : elementKinds)
        if (kind.build != EElementBuild::Never)
            count += 1 + kind.variants.size();
    return count;
}

// Position in this list and row number drift apart. Rows 0 to 5 fill entries 0 to 5, row 6
// (DocumentNode) is skipped, and TextNode, row 7, fills entry 6 with its own code and entries 7
// and 8 with its two variants, all three with kind 7.
constexpr auto knownCodes = []
{
    std::array<SKnownCode, countKnownCodes()> codes{};
    std::size_t next = 0;
    for (u32 k = 0; k < std::size(elementKinds); ++k)
    {
        if (elementKinds[k].build == EElementBuild::Never)
            continue;
        codes[next++] = {elementKinds[k].code, k};
        for (ElementTypeCode variant : elementKinds[k].variants)
            codes[next++] = {variant, k};
    }
    return codes;
}();

// A code names one kind only: no two rows share a code, and no variant is
// another row's code or another variant.
constexpr bool codesAreUnique()
{
    for (std::size_t i = 0; i < knownCodes.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (knownCodes[i].code == knownCodes[j].code)
                return false;
    // The rows are compared once more by themselves, because kinds that are never built are absent
    // from knownCodes and the loop above cannot see them.
    for (u32 k = 0; k < std::size(elementKinds); ++k)
    {
        for (u32 other = 0; other < k; ++other)
            if (elementKinds[other].code == elementKinds[k].code)
                return false;
        // Catches a variant that repeats the code of another row, including a row that is never
        // built.
        for (const SKnownCode& known : knownCodes)
            if (known.code == elementKinds[k].code && known.kind != k)
                return false;
    }
    return true;
}
// A duplicate stops the build here; at run time the linear searches would silently take the first
// match.
static_assert(codesAreUnique());

// One slot per row, filled by registration. Zero-initialised before any code
// runs, so registration order between translation units does not matter.
ElementConstructor constructors[std::size(elementKinds)] = {};

const SKnownCode* findKnownCode(ElementTypeCode code)
{
    for (const SKnownCode& known : knownCodes)
        if (known.code == code)
            return &known;
    return nullptr;
}
} // namespace

// Compares row codes alone: "docn" finds its row although nothing builds it, while the variant
// "hed3" finds none.
const SElementKind* findElementKind(ElementTypeCode code)
{
    for (const SElementKind& kind : elementKinds)
        if (kind.code == code)
            return &kind;
    return nullptr;
}

// A second call writes the same pointers into the same slots. Each class listed needs a row that
// can be built, because registerElementClasses ignores the result of registerElementType.
void registerModelElementTypes()
{
    registerElementClasses<WebDocument, WebFolder, Diagram, WebResponsivePage, WebStylePage, WebMindMap,
                           WebDocumentTextNode, WebTextSpan, WebHyperlinkData, WebLinkStyle, WebBulletListData,
                           WebBreakPointDataContainer, WebBreakPoint, WebBreakPointAttributeValue>();
}

bool registerElementType(ElementTypeCode code, ElementConstructor constructor)
{
    const SKnownCode* known = findKnownCode(code);
    if (!known)
        return false;
    // The slot belongs to the whole kind: registering for "hed3" also replaces what "hed1" and the
    // other headings build with.
    constructors[known->kind] = constructor;
    return true;
}

ElementConstructor getElementTypeConstructor(ElementTypeCode code)
{
    const SKnownCode* known = findKnownCode(code);
    // Null has two meanings here: the code is unknown, or its kind has no constructor yet.
    return known ? constructors[known->kind] : nullptr;
}

WebHierarchicalElement* createElementByType(ElementTypeCode code, WebHierarchicalElement* parent, UndoManager* undo)
{
    const SKnownCode* known = findKnownCode(code);
    if (!known || !constructors[known->kind])
        return nullptr;
    // The caller's parent and undo manager are dropped here, so a detached kind is neither
    // appended nor recorded.
    if (elementKinds[known->kind].build == EElementBuild::Detached)
        return constructors[known->kind](code, nullptr, nullptr);
    // Passes on the code asked for, not the row's code; otherwise a class that picks presets from
    // a variant could not tell which one was wanted.
    return constructors[known->kind](code, parent, undo);
}

ElementTypeCode getCreatedElementType(ElementTypeCode code)
{
    const SKnownCode* known = findKnownCode(code);
    // A variant yields the code of its row; a kind that is never built yields 0, although it has a
    // row.
    return known ? elementKinds[known->kind].code : 0;
}

u32 getKnownElementTypeCount()
{
    return static_cast<u32>(knownCodes.size());
}

ElementTypeCode getKnownElementTypeCode(u32 index)
{
    // Valid indexes end at the count minus one; a larger one gives 0 instead of reading past the
    // array.
    return index < knownCodes.size() ? knownCodes[index].code : 0;
}

const char16_t* getElementTypeDisplayName(ElementTypeCode code)
{
    // Variant codes have no row, so "hed3" gives "" here. Map such a code through
    // getCreatedElementType first: "hed3" becomes "hed1", which gives "Heading".
    const SElementKind* kind = findElementKind(code);
    return kind ? kind->displayName : u"";
}

const char16_t* getElementTypeIdPrefix(ElementTypeCode code)
{
    // Looks up row codes as the display name does, so a variant gives "". So does a row with an
    // empty word, such as Folder.
    const SElementKind* kind = findElementKind(code);
    return kind ? kind->idWord : u"";
}
