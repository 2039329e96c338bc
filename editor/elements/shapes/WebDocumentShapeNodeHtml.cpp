/*
 * Publishes a shape as HTML by turning its look into a picture that becomes the background image
 * of a div, with the children in a second, centred div on top. writeHTML writes the markup, and
 * writeCSS adds a :hover rule that swaps in a second picture. Both take a picture through
 * publishPicture, which reuses a file already generated under the same key, and pass its link
 * through cssUrlText before it goes into url(...). Where the publisher writes no files or has no
 * renderer, the pictures are skipped but the div and the children are still written.
 */
#include "elements/shapes/WebDocumentShapeNode.h"

#include "core/text/kemUtf.h"
#include "model/element/AdditionalCss.h"
#include "model/output/WebSitePublisher.h"
#include "model/richtext/WebHyperlinkData.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

using kem::s32;
using kem::core::stringc;
using kem::core::stringw;
using kem::render::WebImage;

namespace
{
// A URL as the text of an unquoted url(...): what could end it, the
// declaration or the style attribute is percent-encoded.
stringc cssUrlText(const stringw& url)
{
    static const char digits[] = "0123456789ABCDEF";
    const stringc utf8 = kem::core::wideToUtf8(url);
    stringc text;
    for (kem::u32 i = 0; i < utf8.size(); ++i)
    {
        // Unsigned, because where char is signed the UTF-8 bytes above 0x7f would be negative and
        // pass the <= 0x20 test. As it is they are copied unchanged, and so is '%', which keeps an
        // escape already in the URL from being encoded twice.
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c <= 0x20 || c == '\'' || c == '"' || c == '\\' || c == '<' || c == '>' || c == '(' || c == ')' ||
            c == '&' || c == ';' || c == 0x7f)
        {
            text.append('%');
            // High half first: a space, 0x20, becomes %20 and '(' , 0x28, becomes %28.
            text.append(digits[c >> 4]);
            text.append(digits[c & 0xf]);
        }
        else
            text.append(static_cast<char>(c));
    }
    return text;
}

} // namespace

bool WebDocumentShapeNode::publishesFiles(WebSitePublisher* publisher) const
{
    return publisher && publisher->getRenderer() && !publisher->isNoFileOutput();
}

stringw WebDocumentShapeNode::publishPicture(WebImage* picture, const SShapeLook& look, WebSitePublisher* publisher)
{
    if (!picture || !publisher)
        return stringw();
    const stringw key = look.pictureKey(picture->getWidth(), picture->getHeight());
    stringw path;
    // On a hit the lookup fills path, so shapes that yield the same key share one file.
    if (!publisher->findGeneratedImage(key, path))
        path = publisher->publishGeneratedImage(picture, key, u"png");
    return path.empty() ? stringw() : getPageLinkTarget(path, publisher);
}

stringw WebDocumentShapeNode::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    if (!AdditionalHTMLCodeBefore.empty())
        publisher->writeHtmlCode(AdditionalHTMLCodeBefore);
    WebHyperlinkData* link = hyperlinkOf(this);
    if (link)
    {
        publisher->write("<a ");
        publisher->write(link->writeLinkAttributes(publisher), false);
        publisher->write(" style=\"text-decoration:none\">");
    }

    stringw url;
    if (publishesFiles(publisher))
    {
        const bool hadPicture = static_cast<bool>(CachedPicture);
        updateCachedPicture();
        // Must come before the reset below, since publishPicture gets only a raw pointer to the
        // picture.
        url = publishPicture(CachedPicture.get(), getLook(false), publisher);
        // A shape never drawn keeps no picture for the editor.
        if (!hadPicture)
            CachedPicture.reset();
    }
    publisher->write("<div");
    publisher->beginStyle(true, this, nullptr);
    publisher->write(writeCSSPositionAndSize(false));
    // No picture, no background image: an empty URL would name the page's
    // own folder.
    if (!url.empty())
    {
        publisher->write(" background-image:url(");
        publisher->write(cssUrlText(url));
        publisher->write(");");
    }
    // Not part of the picture: the browser draws it around the division.
    publisher->write(writeCSSBoxShadow());
    // The user's CSS comes last, so that within this style it wins over an equal property written
    // above.
    publisher->write(additionalCssText(AdditionalCSSStyle, publisher));
    publisher->endStyle(true);
    publisher->write(" id=\"");
    publisher->write(getHTMLId(), false);
    publisher->write("\"");
    publisher->writeUserAttributes(AdditionalHTMLAttributes);
    publisher->write(">");

    s32 content[2];
    getTextContentSize(content, true);
    // Auto margins centre an absolutely positioned box vertically only when its height is set:
    // with 40px of text in a 100px shape, 30px remain above and below.
    stringc inner("position:absolute; text-align:center; top:0px; bottom:0px; left:0px; right:0px; "
                  "margin-top:auto; margin-bottom:auto; margin-left:auto; margin-right:auto; height:");
    inner += stringc(content[1]);
    inner += "px;";
    publisher->write("<div");
    publisher->writeStyle(inner.c_str(), nullptr);
    publisher->write(">");
    writeChildrenHTML(file, publisher);
    publisher->write("</div></div>");
    if (link)
        publisher->write("</a>");
    return stringw();
}

void WebDocumentShapeNode::writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (file && publisher && hasHoverPicture() && publishesFiles(publisher))
    {
        // This picture is not cached in the element: adopt takes over the reference from
        // renderPicture and drops it at the end of the block.
        kem::RefPtr<WebImage> picture = kem::RefPtr<WebImage>::adopt(renderPicture(true, false));
        const stringw url = publishPicture(picture.get(), getLook(true), publisher);
        // Without a picture the rule would only point at the page's folder.
        if (!url.empty())
        {
            if (!publisher->usesExternalCss())
                publisher->write("\t\t");
            publisher->write("#");
            publisher->write(getHTMLId(), false);
            publisher->write(":hover { background-image:url(");
            publisher->write(cssUrlText(url));
            // A background in the element's style attribute outranks a style sheet rule, so
            // without !important the hover picture would not show.
            publisher->write(") !important; } \n");
        }
    }
    writeChildrenCSS(file, publisher);
}
