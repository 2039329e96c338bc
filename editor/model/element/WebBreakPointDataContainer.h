#pragma once

#include "core/containers/kemArray.h"
#include "model/tree/ElementClass.h"
#include "model/tree/WebHierarchicalElement.h"

class WebBreakPoint;
class WebBreakPointAttributeValue;

// The responsive overrides of one page element ("brkd"), its child: holds the
// element's WebBreakPoint children, which the breakpoint editor keeps in
// descending order of screen width (sortBreakPointsByScreenWidth).
//
// Lookups at a view width w visit the breakpoints in child order; a
// breakpoint applies while w is less than its width, and every applying value
// of the asked kind overwrites the result, so with sorted breakpoints the
// smallest width above w wins. Outputs that no value touches keep what the
// caller put there.
class WebBreakPointDataContainer
    : public ElementClass<WebBreakPointDataContainer, WebHierarchicalElement, ElementType::BreakPointData>
{
public:
    explicit WebBreakPointDataContainer(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    ~WebBreakPointDataContainer() override;

    WebHierarchicalElement* clone() override;
    // Nothing: the values are declarations of media blocks and are written
    // only there (writeBreakPointRulesOf); among the page's rules they would
    // stand without a selector.
    void writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher) override;

    // Breakpoint children only, in child order; null outside the range.
    kem::s32 getBreakPointCount() const;
    WebBreakPoint* getBreakPoint(kem::s32 n) const;
    // The first breakpoint of exactly that width, or null.
    // Kept for the documented interface, though nothing in the program calls it.
    WebBreakPoint* findBreakPointByWidth(kem::s32 width) const;

    // Puts the breakpoints in descending order of width behind the other
    // children, without undo. Breakpoints of equal width keep their order, so
    // the later one still wins the lookups.
    void sortBreakPointsByScreenWidth();
    // A new breakpoint, without undo: below screenWidth the owner takes
    // widthPercent of its parent's width.
    void addWidthInPercentBelow(kem::s32 screenWidth, kem::s32 widthPercent);

    // The value of that kind that is in effect at viewWidth (the last one
    // that applies), or null.
    WebBreakPointAttributeValue* findValueFor(kem::s32 viewWidth, kem::s32 kind) const;
    bool isHiddenFor(kem::s32 viewWidth) const;
    // Points, or -1 when no font size applies.
    kem::s32 getFontSizeFor(kem::s32 viewWidth) const;
    void getMinHeightFor(kem::s32 viewWidth, kem::s32& minHeight) const;
    // The values that size the owner at viewWidth, or null: the width comes
    // from the last "Width" or "Size" value that applies, the height from
    // the last "Size" value.
    void findSizeValuesFor(kem::s32 viewWidth, WebBreakPointAttributeValue*& width,
                           WebBreakPointAttributeValue*& height) const;
    // A "Width" value sets the width and its flag only, a "Size" value both.
    void getSizeFor(kem::s32 viewWidth, kem::s32& width, kem::s32& height, bool& widthPercent,
                    bool& heightPercent) const;
    void getPositionFor(kem::s32 viewWidth, kem::s32& left, kem::s32& top, bool& leftPercent, bool& topPercent) const;

    // The owner's rules for the media block of screenWidth: one rule per
    // sub-selector, holding the declarations of every breakpoint of exactly
    // that width in child order. Only page elements ("docn") write rules.
    void writeBreakPointRulesOf(WebHierarchicalElement& owner, kem::s32 screenWidth, kem::io::IWriteFile* file,
                                WebSitePublisher* publisher) override;
};
