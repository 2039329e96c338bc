#pragma once

#include "core/text/kemString.h"

class WebDocumentNode;
class WebSitePublisher;

namespace kem::render
{
class TextStyle;
}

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

// What an element's box style holds between its place and the user's CSS.
struct BoxStyle
{
    enum class Background
    {
        None,
        Written,
        // Written, but not as "none" when the element has none.
        WrittenUnlessNone,
    };
    // False: the position alone, the size left to the content.
    bool size = true;
    Background background = Background::Written;
    // The element's text style as CSS.
    const kem::render::TextStyle* font = nullptr;
    // CSS of the element's own, last before the user's.
    const char* own = nullptr;
};

// The element's box style (its style attribute, or its class in the style
// sheet): position and size, background, font and own CSS as style asks, and
// the user's CSS last.
void writeBoxStyle(WebDocumentNode& element, WebSitePublisher& publisher, const BoxStyle& style = {});
} // namespace elementmarkup
