/*
 * Draws the text node purely through its base class, adding nothing.
 */
#include "model/WebDocumentTextNode.h"

#include "model/SDrawOptions.h"

void WebDocumentTextNode::draw(kem::render::WebRenderer* renderer, SDrawOptions& options)
{
    WebDocumentNode::draw(renderer, options);
}
