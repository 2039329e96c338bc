#pragma once

#include "core/kemString.h"
#include "core/kemTypes.h"

class WebHierarchicalElement;
class WebSitePublisher;

// What the rich text element asks of hyperlink records ("hype") and link
// styles ("lsty"). They are read through their attributes (the keys of the
// project file), so the text element needs nothing of their classes but the
// keys; the one place to change when it should ask them directly.

// Same link for merging neighbouring runs: both null, or the same kind and
// link style and, by kind, the same address (1, 4), page (2) or slide-show
// action (3); kinds 1, 2 and 4 also need the same target frame.
bool hyperlinksEqual(WebHierarchicalElement* a, WebHierarchicalElement* b);

// The attributes of the link's <a> tag, values attribute-escaped: href (the
// typed-in address; other kinds need the page class and write an empty href
// here), target when set, class of the link style when it exists.
kem::core::stringw hyperlinkAttributeText(WebHierarchicalElement* link, WebSitePublisher* publisher);

// The colour and text flags (underline) of the normal state of the link
// style the record names, when that style is a direct child of the root.
bool linkStyleLook(WebHierarchicalElement* link, kem::u32& color, kem::s32& flags);
