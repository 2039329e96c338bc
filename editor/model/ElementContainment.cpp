/*
 * Decides which element may become the child of which. A child whose code has a row in
 * containmentRules is judged by that row alone. One without a row but listed in pageElementCodes
 * may go into a page, or into a page element that agrees through acceptsDraggedChild. Null and all
 * other codes are refused.
 */
#include "model/ElementTypeCodes.h"
#include "model/WebHierarchicalElement.h"

namespace
{
// A new page element type needs an entry here, or canContain refuses it everywhere unless it gets
// a containment rule.
constexpr ElementTypeCode pageElementCodes[] = {
    ElementType::TextNode,
    ElementType::Image,
    ElementType::Shape,
    ElementType::FlexibleShape,
    ElementType::ResponsiveContainer,
    ElementType::Line,
    ElementType::MultiPoly,
    ElementType::MindMapRoot,
    ElementType::DocumentNode,
    ElementType::Form,
    ElementType::Button,
    ElementType::CheckBox,
    ElementType::ComboBox,
    ElementType::DatePicker,
    ElementType::HiddenFormField,
    ElementType::RadioButton,
    ElementType::TextEdit,
    ElementType::CodeHTML,
    ElementType::CodeJavaScript,
    ElementType::CodePHP,
    ElementType::ContentPlaceholder,
    ElementType::Flash,
    ElementType::HTML5Audio,
    ElementType::HTML5Video,
    ElementType::Heading,
    ElementType::IFrame,
    ElementType::ImageGallery,
    ElementType::Java,
    ElementType::Menu,
    ElementType::NamedAnchor,
    ElementType::PDF,
    ElementType::PasswordProtection,
    ElementType::Quicktime,
    ElementType::SlideShow,
    ElementType::Table,
    ElementType::Youtube,
};

// A child of code `child` may go into a parent of type `parentA` or `parentB`
// (0: no second type).
struct SContainmentRule
{
    ElementTypeCode child;
    ElementTypeCode parentA;
    ElementTypeCode parentB;
};

constexpr SContainmentRule containmentRules[] = {
    {ElementType::Page, ElementType::Document, ElementType::Folder},
    {ElementType::ResponsivePage, ElementType::Document, ElementType::Folder},
    {ElementType::StylePage, ElementType::Document, ElementType::Folder},
    {ElementType::MindMap, ElementType::Document, ElementType::Folder},
    {ElementType::Folder, ElementType::Document, ElementType::Folder},
    {ElementType::LinePoint, ElementType::Line, 0},
    {ElementType::TextSpan, ElementType::TextNode, 0},
    {ElementType::Hyperlink, ElementType::TextSpan, ElementType::DocumentNode},
    {ElementType::TableCell, ElementType::Table, 0},
    {ElementType::MindMapNode, ElementType::MindMapNode, ElementType::MindMapRoot},
};
} // namespace

bool isPageElementTypeCode(ElementTypeCode code)
{
    for (ElementTypeCode c : pageElementCodes)
        if (c == code)
            return true;
    return false;
}

bool WebHierarchicalElement::canContain(const WebHierarchicalElement* child) const
{
    if (!child)
        return false;
    const ElementTypeCode code = child->getType();
    // The row for the child's code settles the answer, yes or no: a TableCell offered to anything
    // but a Table gets false here and never reaches the page element test, while a Hyperlink
    // passes if either of its two parents matches.
    for (const SContainmentRule& rule : containmentRules)
        if (rule.child == code)
            return isOfType(rule.parentA) || (rule.parentB != 0 && isOfType(rule.parentB));
    if (isPageElementTypeCode(code))
        return isOfType(ElementType::Page) || (isOfType(ElementType::DocumentNode) && acceptsDraggedChild(code));
    // Codes in neither table, such as MenuEntry or LinkStyle, end here whatever the parent is.
    return false;
}
