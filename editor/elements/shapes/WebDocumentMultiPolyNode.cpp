/*
 * Keeps a list of polygons in the project attributes, scales them to the element's box and paints
 * them in place of the shape's box picture. Loading fills the list from numbered keys and checks
 * counts and coordinates before a polygon is kept. Layout turns the stored fractions into page
 * coordinates, and drawing reads just those, so a polygon without placed points paints nothing.
 * The remaining attributes, internals and layout work are left to the base shape, which the
 * overriding methods call.
 */
#include "elements/shapes/WebDocumentMultiPolyNode.h"

#include "model/element/ElementAttributes.h"
#include "model/element/SLayoutOptions.h"
#include "render/WebRenderer.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

using kem::f32;
using kem::s32;
using kem::u32;
using kem::core::array;
using kem::core::position2df;
using kem::core::recti;
using kem::io::IAttributes;
using kem::render::WebRenderer;
using namespace elementattributes;

namespace
{
// The colours every polygon takes with UseUserColors: the box colours the
// shape starts with, which no attribute of this element changes.
constexpr u32 userFillColor = 0xffe9bba7;
// With user colours on, drawPolygon paints a gradient whatever the polygon's own flag says, but
// its direction still comes from the polygon.
constexpr u32 userGradientColor = 0xfffeeca5;
constexpr u32 userBorderColor = 0xff595959;
constexpr s32 userBorderWidth = 1;
// Black at alpha 0x14, which is 20 of 255 or about 8 percent opaque.
constexpr u32 shadowColor = 0x14000000;
// Two 32-bit floats, X first and then Y.
constexpr s32 bytesPerPoint = 8;

// "p" index "_" suffix: the key of one field of a polygon.
std::string key(std::size_t polygon, const char* suffix)
{
    // The longest 64-bit index has 20 digits, so the conversion cannot run out of room. Index 12
    // with the suffix "clrfill" gives "p12_clrfill".
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, polygon).ptr;
    std::string text(1, 'p');
    text.append(digits, end);
    text += '_';
    text += suffix;
    return text;
}

// Stores the lowest byte first by shifting, so the file form does not depend on the byte order of
// the machine: 1.0f has the bits 0x3f800000 and is stored as 00 00 80 3f.
void putFloat(unsigned char* at, f32 value)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// The inverse of putFloat: the two must keep the same byte order, or stored points change their
// values.
f32 takeFloat(const unsigned char* at)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return std::bit_cast<f32>(bits);
}

// How many bytes a binary attribute holds: it is kept as two hexadecimal
// digits per byte.
s32 binaryLength(const IAttributes& in, s32 at)
{
    // The division drops an odd digit at the end, so half a byte does not count as data.
    return static_cast<s32>(in.getString(at).size() / 2);
}

// NaN and the infinities fail; exactly 100 or -100 passes.
bool withinReach(f32 value)
{
    return std::isfinite(value) && std::fabs(value) <= WebDocumentMultiPolyNode::MaxPointReach;
}

// The points of polygon `index`: false when the count is beyond the bytes
// there or the most a polygon holds, or a point is not a finite number
// within the reach a polygon has.
bool readPoints(IAttributes& in, std::size_t index, std::vector<position2df>& points)
{
    s32 count = 0;
    readInt(in, key(index, "polycount"), count);
    // An empty polygon is valid and needs no "polys" key.
    if (count == 0)
        return true;
    const s32 at = in.indexOf(key(index, "polys"));
    // The order of the tests matters: the count is bounded before it is multiplied, so the product
    // is at most 800000 and cannot overflow, and the key must be found before its length is taken.
    // Three points need 24 bytes, which is 48 digits.
    if (count < 0 || count > WebDocumentMultiPolyNode::MaxPointsPerPolygon || at < 0 ||
        binaryLength(in, at) < count * bytesPerPoint)
        return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * bytesPerPoint);
    in.getBinary(at, bytes.data(), static_cast<s32>(bytes.size()));
    points.reserve(static_cast<std::size_t>(count));
    for (std::size_t p = 0; p < static_cast<std::size_t>(count); ++p)
    {
        const f32 x = takeFloat(&bytes[p * bytesPerPoint]);
        const f32 y = takeFloat(&bytes[p * bytesPerPoint + 4]);
        // Earlier points may already be in the list when this fails, so the caller must discard
        // the whole polygon.
        if (!withinReach(x) || !withinReach(y))
            return false;
        points.emplace_back(x, y);
    }
    return true;
}
} // namespace

// Passes the plain shape code on, so the base sets up its default look and size.
WebDocumentMultiPolyNode::WebDocumentMultiPolyNode(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo, ElementType::Shape)
{
}

WebDocumentMultiPolyNode::~WebDocumentMultiPolyNode() = default;

void WebDocumentMultiPolyNode::serializeAttributes(IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    // Other passes, such as the property grid's, get none of the polygon keys, just what the base
    // writes.
    if (SPass(options).file)
    {
        IAttributes& out = *attributes;
        out.addInt("UseUserColors", UseUserColors);
        out.addInt("PolygonCount", static_cast<s32>(Polygons.size()));
        for (std::size_t i = 0; i < Polygons.size(); ++i)
        {
            const SPolyData& polygon = Polygons[i];
            out.addColor(key(i, "clrfill").c_str(), polygon.fillColor);
            out.addColor(key(i, "clrgrad").c_str(), polygon.gradientColor);
            out.addColor(key(i, "clrbrd").c_str(), polygon.borderColor);
            out.addBool(key(i, "usegrd").c_str(), polygon.useGradient);
            out.addBool(key(i, "vertgrd").c_str(), polygon.verticalGradient);
            out.addInt(key(i, "borderw").c_str(), polygon.borderWidth);
            out.addInt(key(i, "polycount").c_str(), static_cast<s32>(polygon.points.size()));
            // Holds fractions of the box, not the placed coordinates, which the next layout works
            // out again.
            std::vector<unsigned char> bytes(polygon.points.size() * bytesPerPoint);
            for (std::size_t p = 0; p < polygon.points.size(); ++p)
            {
                putFloat(&bytes[p * bytesPerPoint], polygon.points[p].X);
                putFloat(&bytes[p * bytesPerPoint + 4], polygon.points[p].Y);
            }
            out.addBinary(key(i, "polys").c_str(), bytes.data(), static_cast<s32>(bytes.size()));
        }
    }
    WebDocumentShapeNode::serializeAttributes(attributes, options);
}

void WebDocumentMultiPolyNode::deserializeAttributes(IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    if (SPass(options).file)
    {
        IAttributes& in = *attributes;
        readInt(in, "UseUserColors", UseUserColors);
        // Loading replaces the list instead of adding to it, even when the data brings no
        // polygons.
        Polygons.clear();
        s32 count = 0;
        // Polygons whose keys are missing read as empty ones, so the count
        // alone says how many there are: one beyond what any shape holds
        // is refused whole.
        readBoundedInt(in, "PolygonCount", count, 0, MaxPolygons, options);
        for (s32 i = 0; i < count; ++i)
        {
            // The index counts the polygons in the file, not those kept so far. If polygon 1 of
            // three is refused, polygon 2 is still read from its "p2_" keys and is saved as
            // polygon 1 next time.
            const std::size_t index = static_cast<std::size_t>(i);
            SPolyData polygon;
            readColor(in, key(index, "clrfill"), polygon.fillColor);
            readColor(in, key(index, "clrgrad"), polygon.gradientColor);
            readColor(in, key(index, "clrbrd"), polygon.borderColor);
            readBool(in, key(index, "usegrd"), polygon.useGradient);
            readBool(in, key(index, "vertgrd"), polygon.verticalGradient);
            readInt(in, key(index, "borderw"), polygon.borderWidth);
            if (!readPoints(in, index, polygon.points))
            {
                // Not all its points are in the data, or not all are numbers
                // that can be drawn: the polygon is left out.
                refuseValue(options);
                continue;
            }
            Polygons.push_back(std::move(polygon));
        }
    }
    WebDocumentShapeNode::deserializeAttributes(attributes, options);
}

// The copy starts without a parent or undo manager; the polygons reach it through copyInternalsTo.
WebHierarchicalElement* WebDocumentMultiPolyNode::clone()
{
    auto* copy = new WebDocumentMultiPolyNode(nullptr, nullptr);
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}

void WebDocumentMultiPolyNode::copyInternalsTo(WebHierarchicalElement* target)
{
    WebDocumentShapeNode::copyInternalsTo(target);
    // The target may be another kind of element, and the cast below is valid just for this type.
    if (target && target->getType() == ElementType::MultiPoly)
    {
        auto* copy = static_cast<WebDocumentMultiPolyNode*>(target);
        // The placed points are copied too, so until its own layout the copy holds the page
        // coordinates of the original.
        copy->Polygons = Polygons;
        copy->UseUserColors = UseUserColors;
    }
}

void WebDocumentMultiPolyNode::layout(WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent)
{
    WebDocumentShapeNode::layout(renderer, options, parent);
    // The final pass keeps the points placed by an earlier pass.
    if (options.finalPass)
        return;
    // Read after the base layout, so that the points follow the box it leaves. In a box of 200 by
    // 100 at (10, 20), the point (0.5, 1) lands at (110, 120).
    const f32 width = static_cast<f32>(LayoutSize.Width);
    const f32 height = static_cast<f32>(LayoutSize.Height);
    const f32 x = static_cast<f32>(LayoutPos.X);
    const f32 y = static_cast<f32>(LayoutPos.Y);
    for (SPolyData& polygon : Polygons)
    {
        // Layout can run many times; without this the points would pile up.
        polygon.placed.clear();
        for (const position2df& p : polygon.points)
            polygon.placed.push_back(position2df(p.X * width + x, p.Y * height + y));
    }
}

void WebDocumentMultiPolyNode::drawBackgroundAndBorder(WebRenderer* renderer)
{
    if (!renderer || !isLayoutRectVisible(renderer))
        return;
    // The shape's shadow: soft enough only where the renderer smooths edges.
    if (renderer->hasGraphicsContext())
        for (const SPolyData& polygon : Polygons)
            if (!polygon.placed.empty())
                renderer->drawPolygon(polygon.placed, true, shadowColor, 0, 0, false, false, 5, 5, nullptr, false);
    // A second loop, so that the shadow of one polygon does not fall on another that was painted
    // before it.
    for (const SPolyData& polygon : Polygons)
        drawPolygon(renderer, polygon);
}

void WebDocumentMultiPolyNode::drawPolygon(WebRenderer* renderer, const SPolyData& polygon)
{
    if (polygon.placed.empty())
        return;
    // Chosen while drawing, so the polygons keep their own colours and show them again once the
    // flag is off.
    const bool user = UseUserColors != 0;
    const u32 fill = user ? userFillColor : polygon.fillColor;
    const u32 gradient = user ? userGradientColor : polygon.gradientColor;
    const u32 border = user ? userBorderColor : polygon.borderColor;
    const s32 borderWidth = user ? userBorderWidth : polygon.borderWidth;
    const bool useGradient = user || polygon.useGradient;
    // The element's alpha replaces the alpha stored in the fill: 0xffe9bba7 at alpha 128 becomes
    // 0x80e9bba7. The gradient and border colours keep their own.
    const u32 fillWithAlpha = (fill & 0x00ffffff) | (static_cast<u32>(getAlpha()) << 24);
    // The width is read from the file without a lower bound, so a negative one counts as no
    // border.
    const s32 outline = std::max(borderWidth, 0);
    if (!useGradient)
    {
        renderer->drawPolygon(polygon.placed, true, fillWithAlpha, outline, border, false, false, 0, 0, nullptr, false);
        return;
    }
    if (renderer->hasGraphicsContext())
    {
        renderer->drawPolygon(polygon.placed, true, fillWithAlpha, outline, border, false, false, 0, 0, &gradient,
                              polygon.verticalGradient);
        return;
    }
    // A renderer without a graphics context fills no gradient into a
    // polygon: the gradient rectangle is cut to it instead.
    recti box(static_cast<s32>(polygon.placed[0].X), static_cast<s32>(polygon.placed[0].Y),
              static_cast<s32>(polygon.placed[0].X), static_cast<s32>(polygon.placed[0].Y));
    // The box starts at the first point, not at zero, so it does not stretch to the page origin.
    // Points (10, 10), (60, 20) and (30, 80) give 10 to 60 across and 10 to 80 down.
    for (const position2df& p : polygon.placed)
        box.addInternalPoint(static_cast<s32>(p.X), static_cast<s32>(p.Y));
    // The clip must be reset right after the rectangle, or later drawing would be cut to this
    // polygon as well.
    renderer->setClipPolygon(polygon.placed);
    renderer->drawGradientRect(box, gradient, fillWithAlpha, polygon.verticalGradient);
    renderer->resetClip();
    // Drawn last and unclipped, so the line lies over the gradient and is not cut at the polygon's
    // edge. The false leaves the inside unfilled.
    if (outline > 0)
        renderer->drawPolygon(polygon.placed, false, 0, outline, border, false, false, 0, 0, nullptr, false);
}
