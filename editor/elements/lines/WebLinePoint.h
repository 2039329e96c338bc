#pragma once

#include "core/kemGeometry.h"
#include "model/tree/ElementClass.h"
#include "model/tree/WebHierarchicalElement.h"

// A waypoint of a connector line ("lpnt"): a point on the page the line's
// route passes through. Its line's waypoints are its "lpnt" children in
// order; a waypoint has no box, draws nothing and writes no HTML.
class WebLinePoint : public ElementClass<WebLinePoint, WebHierarchicalElement, ElementType::LinePoint>
{
public:
    WebLinePoint(WebHierarchicalElement* parent, UndoManager* undo);
    ~WebLinePoint() override;

    void serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    void deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options) override;
    WebHierarchicalElement* clone() override;

    // Page pixels.
    const kem::core::position2di& getPos() const { return Pos; }
    void setPos(const kem::core::position2di& pos) { Pos = pos; }

private:
    kem::core::position2di Pos;
};
