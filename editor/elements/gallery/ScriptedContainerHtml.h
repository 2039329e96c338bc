#pragma once

namespace kem::io
{
class IWriteFile;
} // namespace kem::io

class WebDocumentNode;
class WebSitePublisher;

// The frame of an element whose content a runtime script of ours serves
// (gallery, slide show): the user's code before it, the container div with
// the element's id and position (and, with withBackground, its box style),
// and the script's tag inside it. Answers whether the element indents; that
// answer goes to endScriptedContainer, which writes the children and closes
// the div.
bool beginScriptedContainer(WebDocumentNode& element, WebSitePublisher& publisher, const char16_t* scriptName,
                            bool withBackground);
void endScriptedContainer(WebDocumentNode& element, kem::io::IWriteFile* file, WebSitePublisher& publisher,
                          bool indenting);
