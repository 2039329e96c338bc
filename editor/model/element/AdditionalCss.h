#pragma once

#include "core/text/kemString.h"

class WebSitePublisher;

// An element's or a page's own CSS (its AdditionalCSSStyle) as UTF-8 for its
// style: as typed in the site's style sheet; in the page's style element, as
// typed but with "<" escaped for CSS, so that it can neither end the element
// nor start PHP in a page served as PHP; inline, made safe for the
// style="..." attribute it must not be able to end. Without a publisher:
// inline.
kem::core::stringc additionalCssText(const kem::core::stringw& css, const WebSitePublisher* publisher);
