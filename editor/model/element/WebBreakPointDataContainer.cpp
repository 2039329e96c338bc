/*
 * Holds the width-dependent overrides of one element and answers what applies at a given view
 * width. Most lookups run through visitApplyingValues, which walks the breakpoints in child order
 * and lets a later value replace an earlier one, so their results depend on the children having
 * been sorted widest first. The same child order carries over to the stylesheet, where
 * declarations of one width are written one after another into a shared rule. Sorting and adding
 * breakpoints work directly on the child list and pass no undo manager.
 */
#include "model/element/WebBreakPointDataContainer.h"

#include "model/element/WebBreakPoint.h"
#include "model/element/WebBreakPointAttributeValue.h"
#include "model/output/WebSitePublisher.h"

using kem::s32;
using kem::u32;
using kem::core::stringc;
using kem::core::stringw;

namespace
{

// Sort record: ascending order of these records is descending width, and
// among equal widths the order the breakpoints had (the engine's heap sort is
// not stable by itself).
struct SBreakPoint
{
    // Plain pointer without a reference of its own; sortBreakPointsByScreenWidth grabs the
    // breakpoint for as long as it is detached.
    WebBreakPoint* BreakPoint = nullptr;
    // Index among the breakpoints before sorting, used only to break ties.
    s32 Position = 0;

    // Widths 480, 768, 480 at positions 0, 1, 2 come out as 768, then 480 from position 0, then
    // 480 from position 2.
    bool operator<(const SBreakPoint& other) const
    {
        const s32 width = BreakPoint->getScreenWidth();
        const s32 otherWidth = other.BreakPoint->getScreenWidth();
        if (width != otherWidth)
            return width > otherWidth;
        return Position < other.Position;
    }
};

// The cast is valid because the type code is compared exactly first; any other child gives null.
// The element itself must not be null.
WebBreakPoint* asBreakPoint(WebHierarchicalElement* element)
{
    return element->getType() == WebBreakPoint::TypeCode ? static_cast<WebBreakPoint*>(element) : nullptr;
}

// Calls visit for every value of every breakpoint that applies at viewWidth,
// in the order in which later values win.
template <class Visit> void visitApplyingValues(const WebBreakPointDataContainer& container, s32 viewWidth, Visit visit)
{
    for (WebHierarchicalElement* child : container.getChildren())
    {
        const WebBreakPoint* breakPoint = asBreakPoint(child);
        // The bound is exclusive: a breakpoint of width 768 applies at 767 but not at 768.
        if (!breakPoint || viewWidth >= breakPoint->getScreenWidth())
            continue;
        for (WebHierarchicalElement* valueChild : breakPoint->getChildren())
            if (valueChild->getType() == WebBreakPointAttributeValue::TypeCode)
                visit(*static_cast<const WebBreakPointAttributeValue*>(valueChild));
    }
}
} // namespace

WebBreakPointDataContainer::WebBreakPointDataContainer(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
}

WebBreakPointDataContainer::~WebBreakPointDataContainer() = default;

WebHierarchicalElement* WebBreakPointDataContainer::clone()
{
    // The copy starts without parent or undo manager, so the caller decides where it is attached.
    auto* copy = new WebBreakPointDataContainer();
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}

void WebBreakPointDataContainer::writeCSS(kem::io::IWriteFile*, WebSitePublisher*) {}

s32 WebBreakPointDataContainer::getBreakPointCount() const
{
    return countChildrenOfTypeExact(WebBreakPoint::TypeCode);
}

WebBreakPoint* WebBreakPointDataContainer::getBreakPoint(s32 n) const
{
    if (n < 0)
        return nullptr;
    // The short-circuit matters: n is counted down only for breakpoints, so other children in
    // between do not use up an index.
    for (WebHierarchicalElement* child : getChildren())
        if (WebBreakPoint* breakPoint = asBreakPoint(child); breakPoint && n-- == 0)
            return breakPoint;
    return nullptr;
}

WebBreakPoint* WebBreakPointDataContainer::findBreakPointByWidth(s32 width) const
{
    for (WebHierarchicalElement* child : getChildren())
        if (WebBreakPoint* breakPoint = asBreakPoint(child); breakPoint && breakPoint->getScreenWidth() == width)
            return breakPoint;
    return nullptr;
}

void WebBreakPointDataContainer::sortBreakPointsByScreenWidth()
{
    // The breakpoints are collected before any is removed, because removing children while
    // iterating over the child list would change the list under the loop.
    kem::core::array<SBreakPoint> records;
    for (WebHierarchicalElement* child : getChildren())
        if (WebBreakPoint* breakPoint = asBreakPoint(child))
            records.push_back({breakPoint, static_cast<s32>(records.size())});

    // The extra references keep the breakpoints alive while detached.
    for (const SBreakPoint& record : records)
    {
        record.BreakPoint->grab();
        removeChild(record.BreakPoint, nullptr);
    }
    records.sort();
    for (const SBreakPoint& record : records)
    {
        // Appending in sorted order makes the child order the sorted order. The drop balances the
        // grab above, leaving the breakpoint to its parent.
        addChild(record.BreakPoint, nullptr);
        record.BreakPoint->drop();
    }
}

WebBreakPointAttributeValue* WebBreakPointDataContainer::findValueFor(s32 viewWidth, s32 kind) const
{
    // Each match replaces the one before. With breakpoints 1024, 768 and 480 at view width 600,
    // the first two apply: the value in 768 wins, but if 768 has none of this kind, the one in
    // 1024 stays in effect.
    const WebBreakPointAttributeValue* found = nullptr;
    visitApplyingValues(*this, viewWidth,
                        [&found, kind](const WebBreakPointAttributeValue& value)
                        {
                            if (value.getKind() == kind)
                                found = &value;
                        });
    // The result is handed out as modifiable although the lookup is const, since the editor
    // changes the override it finds, as in WebDocumentNode::setPositionShownAt.
    return const_cast<WebBreakPointAttributeValue*>(found);
}

bool WebBreakPointDataContainer::isHiddenFor(s32 viewWidth) const
{
    const WebBreakPointAttributeValue* visible = findValueFor(viewWidth, EBPVK_VISIBLE);
    // Without a visibility value the answer is false, which means only that no override hides the
    // element.
    return visible && !visible->getBoolValue();
}

s32 WebBreakPointDataContainer::getFontSizeFor(s32 viewWidth) const
{
    const WebBreakPointAttributeValue* fontSize = findValueFor(viewWidth, EBPVK_FONT_SIZE);
    return fontSize ? fontSize->getIntValue() : -1;
}

void WebBreakPointDataContainer::getMinHeightFor(s32 viewWidth, s32& minHeight) const
{
    if (const WebBreakPointAttributeValue* value = findValueFor(viewWidth, EBPVK_MIN_HEIGHT))
        minHeight = value->getIntValue();
}

void WebBreakPointDataContainer::findSizeValuesFor(s32 viewWidth, WebBreakPointAttributeValue*& width,
                                                   WebBreakPointAttributeValue*& height) const
{
    const WebBreakPointAttributeValue* widthFound = nullptr;
    const WebBreakPointAttributeValue* heightFound = nullptr;
    visitApplyingValues(*this, viewWidth,
                        [&](const WebBreakPointAttributeValue& value)
                        {
                            if (value.getKind() != EBPVK_WIDTH && value.getKind() != EBPVK_SIZE)
                                return;
                            // A later Width value replaces the width but leaves the height of an
                            // earlier Size value. With a Size value at 1024 and a Width value at
                            // 768, view width 600 takes the width from 768 and the height from
                            // 1024. When a Size value comes last, both results point to the same
                            // object.
                            widthFound = &value;
                            if (value.getKind() == EBPVK_SIZE)
                                heightFound = &value;
                        });
    width = const_cast<WebBreakPointAttributeValue*>(widthFound);
    height = const_cast<WebBreakPointAttributeValue*>(heightFound);
}

void WebBreakPointDataContainer::getSizeFor(s32 viewWidth, s32& width, s32& height, bool& widthPercent,
                                            bool& heightPercent) const
{
    WebBreakPointAttributeValue* widthValue = nullptr;
    WebBreakPointAttributeValue* heightValue = nullptr;
    findSizeValuesFor(viewWidth, widthValue, heightValue);
    // Each axis is tested separately because the two may come from different values, or only the
    // width may be overridden.
    if (widthValue)
    {
        width = widthValue->getIntValue();
        widthPercent = widthValue->getBoolValue();
    }
    if (heightValue)
    {
        // The second integer and second flag of a Size value belong to the height, the first ones
        // to the width.
        height = heightValue->getIntValue2();
        heightPercent = heightValue->getBoolValue2();
    }
}

void WebBreakPointDataContainer::getPositionFor(s32 viewWidth, s32& left, s32& top, bool& leftPercent,
                                                bool& topPercent) const
{
    const WebBreakPointAttributeValue* position = findValueFor(viewWidth, EBPVK_POSITION);
    if (!position)
        return;
    left = position->getIntValue();
    top = position->getIntValue2();
    leftPercent = position->getBoolValue();
    topPercent = position->getBoolValue2();
}

void WebBreakPointDataContainer::writeBreakPointRulesOf(WebHierarchicalElement& owner, s32 screenWidth,
                                                        kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!publisher || !owner.isOfType(ElementType::DocumentNode))
        return;

    // Every breakpoint of this width, not only the first: two breakpoints of
    // one width share the media block, and dropping one would lose its values.
    kem::core::array<WebBreakPoint*> breakPoints;
    kem::core::array<stringc> subSelectors;
    for (WebHierarchicalElement* child : getChildren())
        if (WebBreakPoint* breakPoint = asBreakPoint(child); breakPoint && breakPoint->getScreenWidth() == screenWidth)
        {
            breakPoints.push_back(breakPoint);
            // All breakpoints add to the same list, so a sub-selector used by only one of them
            // still gets its rule.
            breakPoint->collectSubSelectors(subSelectors);
        }
    // Checked before anything is written, so an owner without overrides at this width leaves no
    // empty rule behind.
    if (subSelectors.empty())
        return;
    const stringw id = owner.getHTMLId();
    if (id.empty())
        return;

    // Two tabs inside the stylesheet's media block, four inside the page's
    // style block, which is itself indented.
    const char* indent = publisher->usesExternalCss() ? "\t\t" : "\t\t\t\t";
    for (const stringc& subSelector : subSelectors)
    {
        publisher->write(indent);
        publisher->write("#");
        // Raw: this is CSS, where character references are not decoded.
        publisher->write(id, true);
        // An empty sub-selector addresses the owner itself, giving "#id { ... }"; otherwise the
        // rule reaches a descendant, as in "#id sub { ... }".
        if (!subSelector.empty())
        {
            publisher->write(" ");
            publisher->write(subSelector);
        }
        publisher->write(" { ");
        // Child order matters here as well: in CSS the later of two equal declarations in a rule
        // wins, which matches what findValueFor returns.
        for (WebBreakPoint* breakPoint : breakPoints)
            breakPoint->writeCSSFor(file, publisher, subSelector);
        publisher->write(" }\n");
    }
}

// Does not sort, so the order relative to breakpoints already present is left to the caller.
void WebBreakPointDataContainer::addWidthInPercentBelow(s32 screenWidth, s32 widthPercent)
{
    auto* breakPoint = new WebBreakPoint(this, nullptr);
    breakPoint->setScreenWidth(screenWidth);
    auto* width = new WebBreakPointAttributeValue(breakPoint, nullptr);
    width->setKind(EBPVK_WIDTH);
    // The flag marks the number as a percentage, the way getSizeFor reads it.
    width->setBoolValue(true);
    width->setIntValue(widthPercent);
    // Both drops give up only the references from new; the parents passed to the constructors keep
    // the objects.
    width->drop();
    breakPoint->drop();
}
