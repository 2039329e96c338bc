#pragma once

#include "model/page/Diagram.h"

// The page kinds: pages that differ from the plain page in a few answers.
// Every kind answers "page", so each can be chosen as a master page.

// A page whose layout follows the view width ("prps"): no fixed content size
// or centring, a viewport meta element, and always a second layout pass.
class WebResponsivePage : public ElementClass<WebResponsivePage, Diagram, ElementType::ResponsivePage>
{
public:
    explicit WebResponsivePage(WebHierarchicalElement* parent = nullptr, UndoManager* undo = nullptr);
    bool isResponsive() const override;
    WebHierarchicalElement* clone() override;
};

// A page template ("psty"): reaches the site only through the pages that use
// it as their master page. Its copy is a plain page.
class WebStylePage : public ElementClass<WebStylePage, Diagram, ElementType::StylePage>
{
public:
    using ElementClass::ElementClass;
};

// A mind-map page ("midm"): never published as a file of its own.
class WebMindMap : public ElementClass<WebMindMap, Diagram, ElementType::MindMap>
{
public:
    using ElementClass::ElementClass;
    WebHierarchicalElement* clone() override;
};
