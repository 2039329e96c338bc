/*
 * Publishes a PDF as an inline frame and draws a placeholder with a caption for it on the canvas.
 * One stored path, PDFFilename, feeds both: writeTag() turns it into a published link, while
 * drawContent() shows it from the field as it is. The attribute methods handle that one key first
 * and then hand on to WebDocumentNode.
 */
#include "elements/media/WebDocumentNodePDF.h"

#include "core/attributes/IAttributes.h"
#include "elements/media/MediaFrame.h"
#include "model/output/WebSitePublisher.h"

using kem::core::recti;
using kem::core::stringw;

WebDocumentNodePDF::WebDocumentNodePDF(WebHierarchicalElement* parent, UndoManager* undo) : ElementClass(parent, undo)
{
    Size = {220, 300};
    useGreyBox(true);
}

WebDocumentNodePDF::~WebDocumentNodePDF() = default;

void WebDocumentNodePDF::setFileName(const stringw& path, UndoManager* undo)
{
    changeFileName(PDFFilename, path, undo);
}

void WebDocumentNodePDF::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addStringW("PDFFilename", PDFFilename.c_str());
    WebDocumentNode::serializeAttributes(attributes, options);
}

void WebDocumentNodePDF::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    readString(*attributes, "PDFFilename", PDFFilename);
    WebDocumentNode::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebDocumentNodePDF::clone()
{
    return finishClone(new WebDocumentNodePDF());
}

void WebDocumentNodePDF::writeTag(WebSitePublisher& publisher, bool indenting)
{
    // The opening tag stays unfinished so that src and title can still be added; finishFrameTag()
    // has to come last.
    publisher.write("<iframe");
    // Without a file the frame stays empty rather than show the page again.
    const stringw document = publishedLink(PDFFilename, publisher);
    // The fragment asks the PDF viewer to fit the page to the frame's width. It goes into src
    // alone, so the title below is made from the plain link.
    if (!document.empty())
        writeAttribute(publisher, "src", document + u"#zoom=FitH");
    // Every frame needs a title for those who cannot see it.
    writeAttribute(publisher, "title", document.empty() ? getHTMLId() : mediaframe::fileNameOf(document));
    finishFrameTag(publisher, indenting);
}

void WebDocumentNodePDF::drawContent(kem::render::WebRenderer& renderer, const recti& rect)
{
    // The caption is placed by the bottom value returned here, so the picture has to be drawn
    // first.
    const kem::s32 bottom = mediaframe::drawPlaceholder(renderer, rect, mediaframe::EP_PDF);
    if (!PDFFilename.empty())
        mediaframe::drawFileNameCaption(renderer, rect, PDFFilename, bottom);
}
