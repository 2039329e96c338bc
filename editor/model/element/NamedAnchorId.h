#pragma once

#include "core/text/kemString.h"

class WebHierarchicalElement;

// The id a named anchor is published with, and links to it take: its name
// made a valid id (kem::core::htmlIdFromName), and where an anchor before it
// on its page (in the order the page is written) already has that id, the
// id with "_2", "_3" ... added, so that two names that clean to one id still
// lead to their own anchors. Empty for an anchor without a name.
kem::core::stringw namedAnchorId(const WebHierarchicalElement& anchor);
