/*
 * Keeps a picture element's file name and its loaded picture together, saves and restores its
 * attributes, publishes it as an img tag and draws it. Name changes from loading and from the user
 * both pass through changeImageName, which asks the application renderer for the picture and hands
 * it to setImage. The name outlives a failed load, so a missing file still round-trips through
 * saving. Publishing and drawing both start from the held picture, not from the name, and each has
 * its own answer when there is none.
 */
#include "elements/basic/WebDocumentImageNode.h"

#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "core/text/kemHtmlText.h"
#include "elements/support/ElementMarkup.h"
#include "elements/support/OwnLayerDrawing.h"
#include "model/element/SDrawOptions.h"
#include "model/output/WebSitePublisher.h"
#include "model/projectfile/WebSerializer.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/tree/ScopedAttributeChange.h"
#include "render/TextStyle.h"
#include "render/WebImage.h"
#include "render/WebRenderer.h"

#include <algorithm>
#include <string>

using kem::f32;
using kem::s32;
using kem::core::recti;
using kem::core::stringc;
using kem::core::stringw;
using kem::render::WebImage;
using kem::render::WebRenderer;

namespace
{
std::string decimal(s32 value)
{
    return std::to_string(value);
}

} // namespace

WebDocumentImageNode::WebDocumentImageNode(WebHierarchicalElement* parent, UndoManager* undo)
    : ElementClass(parent, undo)
{
    // The box of a new element until attributes or the user give it another size.
    Size = {50, 50};
}

WebDocumentImageNode::~WebDocumentImageNode() = default;

// Shares ownership of the picture, releasing the one held before. Dropping the picture with null
// leaves ImageName alone, which is what lets changeImageName keep the name of a file that did not
// load.
void WebDocumentImageNode::setImage(WebImage* image)
{
    if (image == Image.get())
        return;
    Image = kem::RefPtr<WebImage>::share(image);
    if (image)
        ImageName = image->fileName;
}

void WebDocumentImageNode::changeImageName(const stringw& name)
{
    if (name == ImageName)
        return;
    // The name is stored before the fetch. If the fetch succeeds, setImage may replace it with the
    // picture's own fileName; if it fails, this value stays.
    ImageName = name;
    // Without the application renderer the name is kept for later: saving
    // must not lose it.
    WebRenderer* renderer = kem::render::getGlobalRenderer();
    setImage(renderer ? renderer->getImage(name, true) : nullptr);
}

void WebDocumentImageNode::setImageNameWithUndo(const stringw& name, UndoManager* undo)
{
    // Choosing the same file again returns here, before an undo record is begun.
    if (name == ImageName)
        return;
    // Must be constructed before the name changes and live until the function ends, so that the
    // change falls within its scope.
    ScopedAttributeChange change(*this, undo);
    changeImageName(name);
}

stringw WebDocumentImageNode::getChoiceLabel() const
{
    stringw label = ImageName;
    // Both kinds of separator are made alike first, so one search finds the last folder:
    // "pics\dog.png" becomes "pics/dog.png", the slash is at 4, and the 12 - 4 - 1 = 7 characters
    // from index 5 are "dog.png".
    label.replaceAll(u"\\", u"/");
    if (const s32 slash = label.findLast(u'/'); slash >= 0)
        label = label.subString(static_cast<kem::u32>(slash + 1), static_cast<s32>(label.size()) - slash - 1);
    label.append(u" (");
    label.appendNumber(LayoutSize.Width);
    label.append(u"x");
    label.appendNumber(LayoutSize.Height);
    label.append(u")");
    return label;
}

// Without a picture, width and height are left untouched, so the caller has to check the result
// before using them.
bool WebDocumentImageNode::getNaturalSize(f32& width, f32& height) const
{
    if (!Image)
        return false;
    width = static_cast<f32>(Image->getWidth());
    height = static_cast<f32>(Image->getHeight());
    return true;
}

// --- attributes ---

void WebDocumentImageNode::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addStringW("ImageName", ImageName.c_str());
    attributes->addStringW("AlternateText", AlternateText.c_str());
    attributes->addStringW("Tooltip", Tooltip.c_str());
    WebDocumentNode::serializeAttributes(attributes, options);
    // The brightness is written only together with a set flag, so a value chosen earlier is not
    // saved while hover styles are off.
    attributes->addBool("UseHoverStyles", UseHoverStyles);
    if (UseHoverStyles)
        attributes->addInt("HoverBrightness", HoverBrightness);
}

void WebDocumentImageNode::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    // Also fetches the picture when the name differs from the current one, so restoring attributes
    // can load a file.
    changeImageName(attributes->getStringW("ImageName"));
    AlternateText = attributes->getStringW("AlternateText");
    Tooltip = attributes->getStringW("Tooltip");
    WebDocumentNode::deserializeAttributes(attributes, options);
    // Without this key both hover fields keep their present values. A stored brightness outside
    // the range is pulled in: 150 becomes 100.
    if (attributes->existsAttribute("UseHoverStyles"))
    {
        UseHoverStyles = attributes->getBool("UseHoverStyles");
        if (attributes->existsAttribute("HoverBrightness"))
            HoverBrightness = std::clamp(attributes->getInt("HoverBrightness"), 0, 100);
    }
}

// The copy starts without a parent or undo manager; the caller receives the new object.
WebHierarchicalElement* WebDocumentImageNode::clone()
{
    auto* copy = new WebDocumentImageNode();
    copyAttributesTo(copy);
    return copy;
}

void WebDocumentImageNode::collectEmbeddedFiles(WebSerializer& serializer, s32 optionFlags)
{
    serializer.addEmbeddedImage(Image.get());
    WebDocumentNode::collectEmbeddedFiles(serializer, optionFlags);
}

// --- HTML and CSS ---

stringw WebDocumentImageNode::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    const bool indenting = allowsHTMLIndentation(publisher);
    if (indenting)
        publisher->indent();
    // The same pointer decides on the opening tag, the border attribute and the closing tag, so
    // the anchor is opened and closed as a pair.
    WebHyperlinkData* link = hyperlinkOf(this);
    if (link)
    {
        publisher->write("<a ");
        publisher->write(link->writeLinkAttributes(publisher), false);
        publisher->write(">");
    }
    // The user's code lands inside the anchor when there is one, directly before the img tag.
    if (!AdditionalHTMLCodeBefore.empty())
        publisher->writeHtmlCode(AdditionalHTMLCodeBefore);

    // No picture, no path: an src of the page's folder would fetch a page.
    const stringw published = publisher->publishImage(Image.get());
    const stringw source = published.empty() ? published : getPageLinkTarget(published, publisher);
    publisher->write("<img src=\"");
    publisher->write(kem::core::escapeHtmlAttribute(source), false);
    publisher->write("\"");
    // The picture's own size lets the browser keep its ratio for the
    // automatic height.
    const bool ownSize = Image && Size.Height == -1;
    if (ownSize)
    {
        // For a 640 by 480 picture this gives width="640" height="480"; the height:auto passed to
        // writeBoxStyle below then lets the height follow the laid-out width.
        const std::string size =
            " width=\"" + decimal(Image->getWidth()) + "\" height=\"" + decimal(Image->getHeight()) + "\"";
        publisher->write(size.c_str());
    }

    elementmarkup::writeBoxStyle(*this, *publisher, {.own = ownSize ? "height:auto; " : nullptr});

    publisher->write(" id=\"");
    publisher->write(getHTMLId(), false);
    publisher->write("\" alt=\"");
    publisher->write(kem::core::escapeHtmlAttribute(AlternateText), false);
    publisher->write("\" title=\"");
    // The alternate text and tooltip are free text, so they are escaped to keep a quote from
    // ending the attribute.
    publisher->write(kem::core::escapeHtmlAttribute(Tooltip), false);
    publisher->write("\"");
    if (link)
        publisher->write(" border=\"0\"");
    publisher->writeUserAttributes(AdditionalHTMLAttributes);
    if (indenting)
        publisher->unindent(false);
    publisher->write(" />");
    // Children follow the finished img tag, since img can hold no content, but still come before
    // the closing anchor.
    writeChildrenHTML(file, publisher);
    if (link)
        publisher->write("</a>");
    if (indenting)
        publisher->write("\n");
    return stringw();
}

// With the default brightness the rule ends in ":hover { filter: brightness( 80%);  }", after "#"
// and the element's id. Without hover styles only the children's CSS is written.
void WebDocumentImageNode::writeCSS(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return;
    if (UseHoverStyles)
    {
        if (!publisher->usesExternalCss())
            publisher->write("\t\t");
        publisher->write("#");
        publisher->write(getHTMLId(), true);
        const std::string rule = ":hover { filter: brightness( " + decimal(HoverBrightness) + "%);  } \n";
        publisher->write(rule.c_str());
    }
    writeChildrenCSS(file, publisher);
}

// --- drawing ---

void WebDocumentImageNode::draw(WebRenderer* renderer, SDrawOptions& options)
{
    // The layers are painted from back to front: shadow, background, picture, then border.
    // Changing the order would let the picture cover the border or the background cover the
    // picture.
    drawInOwnLayer(*this, renderer, options,
                   [this, renderer](WebRenderer&, const recti& rect)
                   {
                       drawBoxShadowIfEnabled(renderer, nullptr, false);
                       drawBackground(renderer, nullptr, false);
                       const s32 w = rect.getWidth();
                       const s32 h = rect.getHeight();
                       // A picture object without pixels is treated like a missing one and gets
                       // the label. An empty box with a valid picture draws no picture at all.
                       if (!Image || !Image->hasPixels())
                           drawNotFound(*renderer, rect);
                       else if (w > 0 && h > 0)
                       {
                           // The copy is made for this box size and kept by ScaledCopy; it is
                           // drawn into the same rectangle in both branches.
                           WebImage* picture = ScaledCopy.pictureForBox(*renderer, Image.get(), w, h);
                           if (Corners != EC_ANGULAR)
                           {
                               // The clip cuts the picture to the rounded corners. It is reset
                               // before the border is drawn, which would otherwise be cut by the
                               // same outline.
                               kem::core::array<kem::core::position2df> outline;
                               buildRoundedOutline(rect, outline, nullptr, false, 0);
                               renderer->setClipPolygon(outline);
                               renderer->drawImageScaled(rect, picture);
                               renderer->resetClip();
                           }
                           else
                               renderer->drawImageScaled(rect, picture);
                       }
                       drawBorder(renderer, nullptr);
                   });
}

void WebDocumentImageNode::drawNotFound(WebRenderer& renderer, const recti& rect)
{
    drawCentredLabel(renderer, rect, kem::render::TextStyle(), stringw(kem::texts::sImageNotFoundInlineText));
}
