#pragma once

#include "elements/shapes/WebDocumentShapeNode.h"

#include <vector>

// The multi-polygon shape ("mply"): a shape whose editor look is a list of
// filled polygons, each with its own fill, gradient and border, their points
// given as fractions of the element's box so that the drawing stretches with
// it. The polygons travel only in the project file (and the clipboard, which
// uses its form); the published page shows the shape's own box picture.
class WebDocumentMultiPolyNode
    : public ElementClass<WebDocumentMultiPolyNode, WebDocumentShapeNode, ElementType::MultiPoly>
{
public:
    struct SPolyData
    {
        kem::u32 fillColor = 0;
        kem::u32 gradientColor = 0;
        kem::u32 borderColor = 0;
        bool useGradient = false;
        bool verticalGradient = false;
        kem::s32 borderWidth = 0;
        // 0..1 of the box's width and height.
        std::vector<kem::core::position2df> points;
        // Page coordinates, from the last layout.
        kem::core::array<kem::core::position2df> placed;
    };

    // No more polygons, and no more points in one, than a file may bring.
    static constexpr kem::s32 MaxPolygons = 10000;
    static constexpr kem::s32 MaxPointsPerPolygon = 100000;
    // How far a point may lie from the box, in box widths and heights (both
    // ways): times the largest box and plus its position, every placed point
    // stays well inside the integers the drawing turns it into.
    static constexpr float MaxPointReach = 100.0f;

    WebDocumentMultiPolyNode(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebDocumentMultiPolyNode() override;

    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;
    void copyInternalsTo(WebHierarchicalElement* target) override;
    void layout(kem::render::WebRenderer* renderer, SLayoutOptions& options, WebDocumentNode* parent) override;
    void drawBackgroundAndBorder(kem::render::WebRenderer* renderer) override;

    const std::vector<SPolyData>& getPolygons() const { return Polygons; }
    void setPolygons(std::vector<SPolyData> polygons) { Polygons = std::move(polygons); }
    bool getUseUserColors() const { return UseUserColors != 0; }
    void setUseUserColors(bool use) { UseUserColors = use ? 1 : 0; }

private:
    void drawPolygon(kem::render::WebRenderer* renderer, const SPolyData& polygon);

    kem::s32 UseUserColors = 0;
    std::vector<SPolyData> Polygons;
};
