/*
 * Turns a type code from a project file into a new element and answers questions about codes.
 * knownTypes fixes which codes exist; constructors runs parallel to it, one slot per row, and
 * starts out empty. registerElementType fills the slots, and registerModelElementTypes uses it for
 * this layer's classes, which has to happen before createElementByType can build them. Creation
 * and registration find their row through findKnownType, whose index fits both arrays. Display
 * names and id prefixes sit in separate tables that findText searches, and these cover other sets
 * of codes than knownTypes.
 */
#include "model/ElementFactory.h"

#include "model/WebBreakPoint.h"
#include "model/WebBreakPointAttributeValue.h"
#include "model/WebBreakPointDataContainer.h"
#include "model/Diagram.h"
#include "model/WebBulletListData.h"
#include "model/WebDocument.h"
#include "model/WebDocumentTextNode.h"
#include "model/WebFolder.h"
#include "model/WebHyperlinkData.h"
#include "model/WebLinkStyle.h"
#include "model/WebPageKinds.h"
#include "model/WebTextSpan.h"

#include <iterator>

using kem::u32;

namespace
{
// One code the project file may hold, the code the class built for it
// answers, and whether it is built outside any tree.
struct SKnownType
{
    ElementTypeCode code;
    // For a variant this differs from code: the Heading3 row holds Heading, while the constructor
    // still receives Heading3 itself.
    ElementTypeCode answers;
    // Set for the Document row only; createElementByType then withholds the caller's parent and
    // undo manager.
    bool detached;
};

// A row's position is also its slot in constructors and the index getKnownElementTypeCode takes,
// so reordering rows changes the order in which callers enumerate the codes. A code without a row,
// such as DocumentNode, can be neither registered nor created.
constexpr SKnownType knownTypes[] = {
    {ElementType::Document, ElementType::Document, true},
    {ElementType::Folder, ElementType::Folder, false},
    {ElementType::Page, ElementType::Page, false},
    {ElementType::ResponsivePage, ElementType::ResponsivePage, false},
    {ElementType::StylePage, ElementType::StylePage, false},
    {ElementType::MindMap, ElementType::MindMap, false},
    {ElementType::TextNode, ElementType::TextNode, false},
    {ElementType::BorderedText, ElementType::TextNode, false},
    {ElementType::ResponsiveText, ElementType::TextNode, false},
    {ElementType::TextSpan, ElementType::TextSpan, false},
    {ElementType::Hyperlink, ElementType::Hyperlink, false},
    {ElementType::LinkStyle, ElementType::LinkStyle, false},
    {ElementType::BulletListData, ElementType::BulletListData, false},
    {ElementType::BreakPointData, ElementType::BreakPointData, false},
    {ElementType::BreakPoint, ElementType::BreakPoint, false},
    {ElementType::BreakPointAttributeValue, ElementType::BreakPointAttributeValue, false},
    {ElementType::Heading, ElementType::Heading, false},
    {ElementType::Heading2, ElementType::Heading, false},
    {ElementType::Heading3, ElementType::Heading, false},
    {ElementType::Heading4, ElementType::Heading, false},
    {ElementType::Heading5, ElementType::Heading, false},
    {ElementType::Shape, ElementType::Shape, false},
    {ElementType::Shape1, ElementType::Shape, false},
    {ElementType::Shape2, ElementType::Shape, false},
    {ElementType::Shape3, ElementType::Shape, false},
    {ElementType::Shape4, ElementType::Shape, false},
    {ElementType::Shape5, ElementType::Shape, false},
    {ElementType::Shape6, ElementType::Shape, false},
    {ElementType::Shape7, ElementType::Shape, false},
    {ElementType::Shape8, ElementType::Shape, false},
    {ElementType::Shape9, ElementType::Shape, false},
    {ElementType::FlexibleShape, ElementType::FlexibleShape, false},
    {ElementType::FlexibleShape1, ElementType::FlexibleShape, false},
    {ElementType::FlexibleShape2, ElementType::FlexibleShape, false},
    {ElementType::StyledButton, ElementType::FlexibleShape, false},
    {ElementType::ResponsiveContainer, ElementType::ResponsiveContainer, false},
    {ElementType::ColumnsContainer, ElementType::ResponsiveContainer, false},
    {ElementType::GradientContainer, ElementType::ResponsiveContainer, false},
    {ElementType::TransparentContainer, ElementType::ResponsiveContainer, false},
    {ElementType::Line, ElementType::Line, false},
    {ElementType::Line2, ElementType::Line, false},
    {ElementType::Line3, ElementType::Line, false},
    {ElementType::Line4, ElementType::Line, false},
    {ElementType::Line5, ElementType::Line, false},
    {ElementType::Line6, ElementType::Line, false},
    {ElementType::LinePoint, ElementType::LinePoint, false},
    {ElementType::MindMapNode, ElementType::MindMapNode, false},
    {ElementType::MindMapRoot, ElementType::MindMapRoot, false},
    {ElementType::MultiPoly, ElementType::MultiPoly, false},
    {ElementType::Image, ElementType::Image, false},
    {ElementType::ImageFile, ElementType::Image, false},
    {ElementType::ResponsiveImage, ElementType::Image, false},
    {ElementType::Form, ElementType::Form, false},
    {ElementType::MenuEntry, ElementType::MenuEntry, false},
    {ElementType::TableCell, ElementType::TableCell, false},
    {ElementType::Button, ElementType::Button, false},
    {ElementType::CheckBox, ElementType::CheckBox, false},
    {ElementType::ComboBox, ElementType::ComboBox, false},
    {ElementType::DatePicker, ElementType::DatePicker, false},
    {ElementType::HiddenFormField, ElementType::HiddenFormField, false},
    {ElementType::RadioButton, ElementType::RadioButton, false},
    {ElementType::TextEdit, ElementType::TextEdit, false},
    {ElementType::CodeHTML, ElementType::CodeHTML, false},
    {ElementType::CodeJavaScript, ElementType::CodeJavaScript, false},
    {ElementType::CodePHP, ElementType::CodePHP, false},
    {ElementType::ContentPlaceholder, ElementType::ContentPlaceholder, false},
    {ElementType::Flash, ElementType::Flash, false},
    {ElementType::HTML5Audio, ElementType::HTML5Audio, false},
    {ElementType::HTML5Video, ElementType::HTML5Video, false},
    {ElementType::IFrame, ElementType::IFrame, false},
    {ElementType::ImageGallery, ElementType::ImageGallery, false},
    {ElementType::Java, ElementType::Java, false},
    {ElementType::Menu, ElementType::Menu, false},
    {ElementType::NamedAnchor, ElementType::NamedAnchor, false},
    {ElementType::PasswordProtection, ElementType::PasswordProtection, false},
    {ElementType::PDF, ElementType::PDF, false},
    {ElementType::Quicktime, ElementType::Quicktime, false},
    {ElementType::SlideShow, ElementType::SlideShow, false},
    {ElementType::Table, ElementType::Table, false},
    {ElementType::Youtube, ElementType::Youtube, false},
};

constexpr u32 knownTypeCount = static_cast<u32>(std::size(knownTypes));
// Adding or removing a row stops the build until this number is changed too. The constructors
// array takes its size from the same count and follows by itself.
static_assert(knownTypeCount == 80);

// Zero-initialised before any code runs, so registration order between
// translation units does not matter.
ElementConstructor constructors[knownTypeCount] = {};

struct SCodeText
{
    ElementTypeCode code;
    const char16_t* text;
};

// Searched first row first: "nanc" appears twice and the first row wins.
constexpr SCodeText displayNames[] = {
    {ElementType::Document, u"Document"},
    {ElementType::Page, u"Page"},
    {ElementType::ResponsivePage, u"Page"},
    {ElementType::StylePage, u"PageTemplate"},
    {ElementType::MindMap, u"MindMap"},
    {ElementType::Folder, u"Folder"},
    {ElementType::DocumentNode, u"DocumentNode"},
    {ElementType::TextNode, u"Text"},
    {ElementType::Image, u"Image"},
    {ElementType::Shape, u"Shape"},
    {ElementType::FlexibleShape, u"Button"},
    {ElementType::NamedAnchor, u"NamedAnchor"},
    {ElementType::Table, u"Table"},
    {ElementType::TableCell, u"TableCell"},
    {ElementType::Line, u"Line"},
    {ElementType::MultiPoly, u"MultiPoly"},
    {ElementType::MindMapRoot, u"MindMapRoot"},
    {ElementType::MindMapNode, u"MindMapNode"},
    {ElementType::Flash, u"Flash"},
    {ElementType::Java, u"Java"},
    {ElementType::SlideShow, u"Slideshow"},
    {ElementType::ImageGallery, u"ImageGallery"},
    {ElementType::Form, u"Web Form"},
    {ElementType::Button, u"Button"},
    {ElementType::TextEdit, u"TextEdit"},
    {ElementType::HiddenFormField, u"HiddenFormField"},
    {ElementType::CheckBox, u"CheckBox"},
    {ElementType::ComboBox, u"ComboBox"},
    {ElementType::DatePicker, u"DatePicker"},
    {ElementType::RadioButton, u"RadioButton"},
    {ElementType::IFrame, u"IFrame"},
    {ElementType::PDF, u"PDF"},
    {ElementType::CodeJavaScript, u"JavaScriptCode"},
    {ElementType::CodeHTML, u"HTMLCode"},
    {ElementType::CodePHP, u"PHPCode"},
    {ElementType::ContentPlaceholder, u"ContentPlaceholder"},
    {ElementType::NamedAnchor, u"NamedAnchor"},
    {ElementType::HTML5Audio, u"HTML5 Audio"},
    {ElementType::HTML5Video, u"HTML5 Video"},
    {ElementType::Quicktime, u"QuickTime Video"},
    {ElementType::Youtube, u"Youtube Video"},
    {ElementType::Menu, u"Menu"},
    {ElementType::MenuEntry, u"MenuEntry"},
    {ElementType::ResponsiveContainer, u"Container"},
    {ElementType::Heading, u"Heading"},
    {ElementType::PasswordProtection, u"Password Protection"},
};
// The count includes both NamedAnchor rows: 46 rows cover 45 codes.
static_assert(std::size(displayNames) == 46);

// A prefix does not identify a type, since FlexibleShape and Button share "button". Page, Shape
// and Line can be created but have no row, so their prefix is empty.
constexpr SCodeText idPrefixes[] = {
    {ElementType::Heading, u"heading"},
    {ElementType::HTML5Audio, u"audio"},
    {ElementType::HTML5Video, u"video"},
    {ElementType::Java, u"java"},
    {ElementType::ComboBox, u"combo"},
    {ElementType::Youtube, u"youtube"},
    {ElementType::NamedAnchor, u"anchor"},
    {ElementType::CodePHP, u"php"},
    {ElementType::PDF, u"pdf"},
    {ElementType::HiddenFormField, u"field"},
    {ElementType::ContentPlaceholder, u"placeh"},
    {ElementType::Document, u"doc"},
    {ElementType::TextEdit, u"edit"},
    {ElementType::SlideShow, u"slide"},
    {ElementType::Image, u"img"},
    {ElementType::MenuEntry, u"menuentry"},
    {ElementType::FlexibleShape, u"button"},
    {ElementType::Button, u"button"},
    {ElementType::ImageGallery, u"gallery"},
    {ElementType::Table, u"table"},
    {ElementType::TableCell, u"cell"},
    {ElementType::CodeHTML, u"html"},
    {ElementType::IFrame, u"iframe"},
    {ElementType::CheckBox, u"checkbox"},
    {ElementType::Form, u"form"},
    {ElementType::RadioButton, u"radiobutton"},
    {ElementType::PasswordProtection, u"passwordprotection"},
    {ElementType::DatePicker, u"datepicker"},
    {ElementType::CodeJavaScript, u"jscript"},
    {ElementType::Flash, u"flash"},
    {ElementType::ResponsivePage, u"page"},
    {ElementType::ResponsiveContainer, u"container"},
    {ElementType::Quicktime, u"quickt"},
    {ElementType::TextNode, u"text"},
    {ElementType::Menu, u"menu"},
    {ElementType::StylePage, u"template"},
};
static_assert(std::size(idPrefixes) == 36);

// -1 for a code outside the table.
int findKnownType(ElementTypeCode code)
{
    for (u32 i = 0; i < knownTypeCount; ++i)
        if (knownTypes[i].code == code)
            return static_cast<int>(i);
    return -1;
}

// N is deduced from the array, so one function walks the 46 display names and the 36 prefixes
// without a length argument. Only the exact code matches: Heading3 has no row in either table and
// yields the empty text, though Heading has one in both.
template <std::size_t N> const char16_t* findText(const SCodeText (&table)[N], ElementTypeCode code)
{
    for (const SCodeText& row : table)
        if (row.code == code)
            return row.text;
    // An empty text instead of null, so callers can read the result without a null test.
    return u"";
}

// Pairs a code with the function that builds it. Rows may share a function, as TextNode,
// BorderedText and ResponsiveText do, yet each fills its own slot.
struct SRegistration
{
    ElementTypeCode code;
    ElementConstructor constructor;
};

// The classes of this layer; the later layers register their own.
constexpr SRegistration modelTypes[] = {
    {ElementType::Document, &WebDocument::construct},
    {ElementType::Folder, &WebFolder::construct},
    {ElementType::Page, &Diagram::construct},
    {ElementType::ResponsivePage, &WebResponsivePage::construct},
    {ElementType::StylePage, &WebStylePage::construct},
    {ElementType::MindMap, &WebMindMap::construct},
    {ElementType::Hyperlink, &WebHyperlinkData::construct},
    {ElementType::LinkStyle, &WebLinkStyle::construct},
    {ElementType::BulletListData, &WebBulletListData::construct},
    {ElementType::BreakPointData, &WebBreakPointDataContainer::construct},
    {ElementType::BreakPoint, &WebBreakPoint::construct},
    {ElementType::BreakPointAttributeValue, &WebBreakPointAttributeValue::construct},
    // The palette's layout container and responsive text are plain text
    // elements; the editor adjusts them after creating them.
    {ElementType::TextNode, &WebDocumentTextNode::construct},
    {ElementType::BorderedText, &WebDocumentTextNode::construct},
    {ElementType::ResponsiveText, &WebDocumentTextNode::construct},
    {ElementType::TextSpan, &WebTextSpan::construct},
};
} // namespace

// Until this has run, createElementByType returns null for the codes in modelTypes. Running it
// again puts these constructors back over any others registered for the same codes in between.
void registerModelElementTypes()
{
    // The result is not looked at, so a new modelTypes row needs its code in knownTypes as well,
    // or it is skipped silently.
    for (const SRegistration& registration : modelTypes)
        registerElementType(registration.code, registration.constructor);
}

// Returns false and changes nothing for a code without a knownTypes row. A second call for the
// same code replaces the first, and a null constructor turns creation off again. Variants are
// registered one by one: filling the slot of Heading leaves that of Heading3 empty.
bool registerElementType(ElementTypeCode code, ElementConstructor constructor)
{
    const int index = findKnownType(code);
    if (index < 0)
        return false;
    constructors[index] = constructor;
    return true;
}

// Null means either that the code is unknown or that nothing is registered for it yet.
// getCreatedElementType tells the two apart, as it gives 0 only for an unknown code.
ElementConstructor getElementTypeConstructor(ElementTypeCode code)
{
    const int index = findKnownType(code);
    return index < 0 ? nullptr : constructors[index];
}

// Returns null when the code is unknown or has no constructor yet, so callers must test the
// result. For Heading2 the constructor in that row's own slot is called with Heading2, not with
// Heading, which lets one constructor tell the variants apart.
WebHierarchicalElement* createElementByType(ElementTypeCode code, WebHierarchicalElement* parent, UndoManager* undo)
{
    const int index = findKnownType(code);
    // The sign test has to come first: -1 must not reach the array.
    if (index < 0 || !constructors[index])
        return nullptr;
    // The constructor of a detached type never learns of the caller's parent or undo manager, so a
    // Document is not placed under the parent passed in.
    if (knownTypes[index].detached)
        return constructors[index](code, nullptr, nullptr);
    return constructors[index](code, parent, undo);
}

// Tells which type an element will have before it is built: Shape7 gives Shape, Table gives Table,
// an unknown code gives 0. It reads knownTypes only and so works before any registration.
ElementTypeCode getCreatedElementType(ElementTypeCode code)
{
    const int index = findKnownType(code);
    return index < 0 ? 0 : knownTypes[index].answers;
}

// Counts the table's rows, whether or not a constructor is registered for them.
u32 getKnownElementTypeCount()
{
    return knownTypeCount;
}

// Walks the codes in table order, variants included, so Heading and Heading2 both turn up. Valid
// indexes run from 0 to 79; from 80 on the answer is 0.
ElementTypeCode getKnownElementTypeCode(u32 index)
{
    return index < knownTypeCount ? knownTypes[index].code : 0;
}

// Variants have no name of their own: ColumnsContainer gives an empty text, but the
// ResponsiveContainer that getCreatedElementType returns for it gives "Container".
const char16_t* getElementTypeDisplayName(ElementTypeCode code)
{
    return findText(displayNames, code);
}

// A name does not imply a prefix: DocumentNode has the first and not the second.
const char16_t* getElementTypeIdPrefix(ElementTypeCode code)
{
    return findText(idPrefixes, code);
}
