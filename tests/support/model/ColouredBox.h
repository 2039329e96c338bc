#pragma once

#include "model/element/WebDocumentNode.h"
#include "model/tree/ElementFactory.h"

// A layout container at a fixed place and size, filled with colour (ARGB):
// what the started program's cases and benchmarks find on screen and in the
// published page.
inline WebDocumentNode* addColouredBox(WebHierarchicalElement* page, int x, int y, int width, int height,
                                       kem::u32 colour)
{
    auto* box = static_cast<WebDocumentNode*>(createElementByType(ElementType::ResponsiveContainer, page, nullptr));
    box->drop();
    box->setPositionType(WebDocumentNode::EPT_FREE, nullptr);
    box->setSizeXInPercent(false, nullptr);
    box->setSizeYInPercent(false, nullptr);
    box->setPosition(x, y, nullptr);
    box->setSize(width, height, nullptr);
    box->setBackgroundColor(colour, nullptr);
    box->setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    return box;
}
