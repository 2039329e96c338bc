#pragma once

#include "core/text/kemString.h"

class WebHierarchicalElement;

// What the website generator writes for one element (its HTML with its
// children) or for a whole page, into memory and without touching any file:
// the text the HTML code dialog shows beside the user's own code. A page
// whose file name holds ".php" is written as a PHP page, so PHP code in it
// stays unescaped as on the site.
kem::core::stringw generatedHtmlOf(WebHierarchicalElement& element, bool externalCss);
