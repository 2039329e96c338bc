#pragma once

#include "core/kemString.h"

class WebDocumentNode;
class WebSitePublisher;

// The pieces every page element's tag is made of, as its writer writes them
// through the publisher.
namespace elementmarkup
{
// The user's HTML before the element, when there is any.
void writeCodeBefore(const WebDocumentNode& element, WebSitePublisher& publisher);
// ` id="..."` (the element's HTML id) and the user's extra attributes.
void writeIdAndAttributes(const WebDocumentNode& element, WebSitePublisher& publisher);
// User text inside a double-quoted attribute value, escaped.
void writeAttributeText(WebSitePublisher& publisher, const kem::core::stringw& text);
} // namespace elementmarkup
