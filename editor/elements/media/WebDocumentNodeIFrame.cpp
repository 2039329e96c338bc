#include "elements/media/WebDocumentNodeIFrame.h"

#include "core/attributes/IAttributes.h"
#include "model/output/WebSitePublisher.h"
#include "model/tree/ElementFactory.h"

using kem::core::recti;
using kem::core::stringw;

namespace
{
const char16_t* const scrollbarChoices[] = {u"auto", u"yes", u"no", nullptr};

// An address a browser would run as script inside the page's frame, read as
// the browser reads it: leading blanks and control characters, and tabs and
// line breaks anywhere, do not count; the scheme in any letter case.
bool isScriptAddress(const stringw& address)
{
    stringw scheme;
    for (kem::u32 i = 0; i < address.size() && scheme.size() < 12; ++i)
    {
        char16_t c = address[i];
        if (c == u'\t' || c == u'\n' || c == u'\r' || (scheme.empty() && c <= u' '))
            continue;
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        scheme.append(c);
        if (c == u':')
            break;
    }
    return scheme == u"javascript:" || scheme == u"vbscript:" || scheme == u"data:";
}
// The address as the browser takes it from the address bar: surrounding
// blanks, tabs and line breaks dropped, backslashes as slashes, and the
// characters an address cannot hold percent-encoded, so that the page
// carries a valid address that leads where the user's text leads.
stringw browserAddressOf(const stringw& typed)
{
    stringw text = typed;
    text.trim(u" \t\n\r\f");
    stringw address;
    for (kem::u32 i = 0; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        if (c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c == u'\\')
            address.append(u'/');
        else if (c < u' ' || stringw(u" \"<>`{}|^").findFirst(c) >= 0)
        {
            static const char16_t digits[] = u"0123456789ABCDEF";
            address.append(u'%');
            address.append(digits[(c >> 4) & 0xf]);
            address.append(digits[c & 0xf]);
        }
        else
            address.append(c);
    }
    return address;
}
} // namespace

WebDocumentNodeIFrame::WebDocumentNodeIFrame(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    Size = {250, 250};
    useGreyBox(false);
    makeUniqueName(this, ElementType::IFrame, getElementTypeDisplayName(ElementType::IFrame), u"", true, false);
}

WebDocumentNodeIFrame::~WebDocumentNodeIFrame() = default;

void WebDocumentNodeIFrame::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addStringW("WebURL", WebURL.c_str());
    attributes->addEnum("Scrollbars", Scrollbars.c_str(), scrollbarChoices);
    attributes->addStringW("Name", Name.c_str());
    WebDocumentNode::serializeAttributes(attributes, options);
}

void WebDocumentNodeIFrame::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    readString(*attributes, "WebURL", WebURL);
    readChoice(*attributes, "Scrollbars", scrollbarChoices, Scrollbars);
    readString(*attributes, "Name", Name);
    WebDocumentNode::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebDocumentNodeIFrame::clone()
{
    return finishClone(new WebDocumentNodeIFrame());
}

// The frame's border and scrolling attributes are gone from HTML: the box
// style gives the border; only "no" scroll bars have no CSS of their own.
void WebDocumentNodeIFrame::writeTag(WebSitePublisher& publisher, bool indenting)
{
    publisher.write("<iframe");
    writeAttribute(publisher, "name", Name);
    // An empty src is an error, and a script address would run the user's
    // script in the page: both leave the frame empty.
    const stringw address = browserAddressOf(WebURL);
    const bool shown = !address.empty() && !isScriptAddress(address);
    if (shown)
        writeAttribute(publisher, "src", address);
    // Every frame needs a title for those who cannot see it: the frame's
    // name, else what it shows.
    writeAttribute(publisher, "title", !Name.empty() ? Name : shown ? address : getHTMLId());
    if (Scrollbars == u"no")
        publisher.write(" scrolling=\"no\"");
    finishFrameTag(publisher, indenting);
}

void WebDocumentNodeIFrame::drawContent(kem::render::WebRenderer&, const recti&) {}
