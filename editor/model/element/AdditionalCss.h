#pragma once

#include "core/text/kemString.h"

class WebSitePublisher;

// An element's own CSS (its AdditionalCSSStyle) as UTF-8 for its style: as
// typed in the site's style sheet; in a rule of the page's style element, as
// typed but with "<" escaped for CSS, so that it cannot end the element;
// inline, made safe for the style="..." attribute it must not be able to end.
// Without a publisher: inline.
kem::core::stringc additionalCssText(const kem::core::stringw& css, const WebSitePublisher* publisher);
