/*
 * Gives the node no HTML of its own, while its CSS box style comes unchanged from the base class.
 */
#include "model/WebDocumentTextNode.h"

kem::core::stringw WebDocumentTextNode::writeHTML(kem::io::IWriteFile*, WebSitePublisher*)
{
    return kem::core::stringw();
}

// Writes nothing, so children get no output through this call.
void WebDocumentTextNode::writeChildrenHTML(kem::io::IWriteFile*, WebSitePublisher*) {}

kem::core::stringc WebDocumentTextNode::writeCSSBoxStyle(WebSitePublisher* publisher, bool omitBackgroundNone)
{
    return WebDocumentNode::writeCSSBoxStyle(publisher, omitBackgroundNone);
}
