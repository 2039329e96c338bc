/*
 * Composes the canvas tooltip from the first source that applies: the element's own link, a link
 * in its text under the point, its picture, then its background picture. A linked picture
 * therefore shows its link and not its file. The point matters only for links inside a text.
 */
#include "ui/canvas/CanvasToolTip.h"

#include "core/text/UiTexts.h"
#include "elements/basic/WebDocumentImageNode.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebHyperlinkData.h"
#include "render/WebImage.h"

using kem::s32;
using kem::core::stringw;

namespace
{
stringw linkText(WebHyperlinkData* link)
{
    stringw text(kem::texts::sLinkTypeCaption);
    text.append(u" ");
    text.append(link->getDisplayText());
    return text;
}

// The file's name without its folders, the path itself when it has none.
stringw fileNameOf(const stringw& path)
{
    // Searches from the end for either kind of slash, so "img/a/b.png" gives "b.png". Counting i
    // one above the index lets the unsigned loop stop at 0 without wrapping.
    for (kem::u32 i = path.size(); i > 0; --i)
        if (path[i - 1] == u'\\' || path[i - 1] == u'/')
            return path.subString(static_cast<s32>(i), static_cast<s32>(path.size() - i));
    return path;
}

// An 800 by 600 file shown at 400 by 300 gives "b.png (800x600)", two spaces, the caption and ":
// 400x300".
stringw imageText(const stringw& path, const kem::render::WebImage& image, const WebDocumentNode& element)
{
    const kem::core::dimension2di inner = element.getInnerSize();
    stringw text = fileNameOf(path);
    text.append(u" (");
    text.append(stringw(static_cast<s32>(image.getWidth())));
    text.append(u"x");
    text.append(stringw(static_cast<s32>(image.getHeight())));
    // Two spaces before the shown size, as the program always wrote it.
    text.append(u") ");
    text.append(u" ");
    text.append(kem::texts::sBreakPointType_Visible);
    text.append(u": ");
    text.append(stringw(static_cast<s32>(inner.Width)));
    text.append(u"x");
    text.append(stringw(static_cast<s32>(inner.Height)));
    return text;
}
} // namespace

stringw canvasToolTipText(WebDocumentNode* element, s32 x, s32 y)
{
    if (!element)
        return {};
    if (auto* link = static_cast<WebHyperlinkData*>(element->getHyperlink()))
        return linkText(link);
    if (element->isOfType(ElementType::TextNode))
        if (WebHyperlinkData* link = static_cast<WebDocumentTextNode*>(element)->getHyperlinkAtPoint(x, y))
            return linkText(link);
    // An image element whose picture is not loaded falls through to the background test.
    if (auto* image = dynamic_cast<WebDocumentImageNode*>(element); image && image->getImage())
        return imageText(image->getImageName(), *image->getImage(), *element);
    if (element->getBackgroundMode() == WebDocumentNode::EBM_IMAGE && element->getBackgroundImage())
        return imageText(element->getBackgroundImageName(), *element->getBackgroundImage(), *element);
    return {};
}
