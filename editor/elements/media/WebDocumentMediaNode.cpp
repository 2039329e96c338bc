/*
 * Gives media elements a common sequence for publishing and drawing, with the steps that differ
 * left to derived classes. Publishing writes the user's leading code, raises the indentation if
 * allowed, calls writeTag and then writes the children; the helpers below build the pieces of that
 * tag. Drawing runs three steps in a layer: under the box, the box itself, then the content.
 * Indentation is shared between writeHTML and the tag helpers, so each raise needs one matching
 * lowering inside writeTag.
 */
#include "elements/media/WebDocumentMediaNode.h"

#include "elements/media/MediaFrame.h"

#include "core/attributes/IAttributes.h"
#include "core/text/kemHtmlText.h"
#include "elements/support/ElementMarkup.h"
#include "elements/support/OwnLayerDrawing.h"
#include "model/element/SDrawOptions.h"
#include "model/output/WebSitePublisher.h"
#include "model/tree/ScopedAttributeChange.h"

using kem::core::recti;
using kem::core::stringw;
using kem::render::WebRenderer;

stringw WebDocumentMediaNode::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    if (!AdditionalHTMLCodeBefore.empty())
        publisher->writeHtmlCode(AdditionalHTMLCodeBefore);
    // Decided once and handed to writeTag, so that raising and lowering the indentation follow the
    // same answer.
    const bool indenting = allowsHTMLIndentation(publisher);
    if (indenting)
        publisher->indent();
    writeTag(*publisher, indenting);
    writeChildrenHTML(file, publisher);
    if (indenting)
        publisher->write("\n");
    // The markup has gone to the publisher by now; the returned string is empty on every path.
    return stringw();
}

void WebDocumentMediaNode::draw(WebRenderer* renderer, SDrawOptions& options)
{
    // The steps paint on the target handed to them, not on the renderer passed to draw. Their
    // order matters: the content comes last so that the background cannot cover it.
    drawInOwnLayer(*this, renderer, options,
                   [this](WebRenderer& target, const recti& rect)
                   {
                       drawUnderBox(target, rect);
                       drawBackgroundAndBorder(&target);
                       drawContent(target, rect);
                   });
}

WebHierarchicalElement* WebDocumentMediaNode::finishClone(WebDocumentMediaNode* copy)
{
    copyAttributesTo(copy);
    copyInternalsTo(copy);
    return copy;
}

void WebDocumentMediaNode::useGreyBox(bool withBackground)
{
    // Without the background, mode and colour stay as they were; the border is set either way.
    if (withBackground)
    {
        BackgroundMode = EBM_COLOR;
        BackgroundColor = 0xffd1d1d1;
    }
    BorderMode = EBRD_SOLID;
    BorderColor = 0xffa0a0a0;
    BorderWidth = 1;
}

bool WebDocumentMediaNode::writePluginDisabledNote(WebSitePublisher& publisher, bool indenting, const char* note)
{
    // False means nothing was written and the caller must write its own tag. True means the whole
    // div is out and the indentation already lowered, so the caller must not also call
    // writeEndTag.
    if (!publisher.isPluginContentDisabled())
        return false;
    publisher.write("<div");
    writeStyle(publisher);
    publisher.write(">");
    if (indenting)
        publisher.unindent(false);
    publisher.write(note);
    publisher.write("</div>");
    return true;
}

// Leaves the start tag open so that the caller can add style, id and further attributes before
// writing the closing bracket. The returned name is the one to pass to writeEndTag, since it
// depends on whether path is empty. Only path is escaped; type is written as given.
const char* WebDocumentMediaNode::beginPluginBox(WebSitePublisher& publisher, const char* type, const stringw& path)
{
    if (path.empty())
    {
        publisher.write("<div");
        return "div";
    }
    publisher.write("<object type=\"");
    publisher.write(type);
    publisher.write("\"");
    writeAttribute(publisher, "data", path);
    return "object";
}

void WebDocumentMediaNode::writeFillingEmbed(WebSitePublisher& publisher, const char* type, const stringw& path,
                                             const std::vector<SEmbedSetting>& settings)
{
    if (path.empty())
        return;
    publisher.write("\t<embed type=\"");
    publisher.write(type);
    publisher.write("\"");
    writeAttribute(publisher, "src", path);
    // For "media/a.pdf" the src keeps the whole path while the title is "a.pdf".
    writeAttribute(publisher, "title", mediaframe::fileNameOf(path));
    publisher.write(" style=\"width:100%;height:100%\"");
    for (const SEmbedSetting& setting : settings)
    {
        publisher.write("\n\t\t");
        publisher.write(setting.name);
        publisher.write("=\"");
        // The value is escaped but the name is not, so a setting's name must already be a valid
        // attribute name.
        writeAttributeValue(publisher, setting.value);
        publisher.write("\"");
    }
    publisher.write(">\n");
}

void WebDocumentMediaNode::writeEndTag(WebSitePublisher& publisher, bool indenting, const char* tag)
{
    if (indenting)
        publisher.unindent(true);
    publisher.write("</");
    publisher.write(tag);
    publisher.write(">");
}

// Expects an iframe start tag that is still open; it closes that tag, lowers the indentation and
// ends the element, so writeEndTag must not follow.
void WebDocumentMediaNode::finishFrameTag(WebSitePublisher& publisher, bool indenting)
{
    writeStyle(publisher);
    writeId(publisher);
    writeUserAttributes(publisher);
    publisher.write(">");
    if (indenting)
        publisher.unindent(false);
    publisher.write("</iframe>");
}

void WebDocumentMediaNode::changeFileName(stringw& field, const stringw& path, UndoManager* undo)
{
    // Returning before the change object exists keeps an unchanged path from leaving an undo
    // record.
    if (path == field)
        return;
    // Has to be constructed before the assignment, while the field still holds the old path, and
    // lives until the function ends.
    ScopedAttributeChange change(*this, undo);
    field = path;
}

void WebDocumentMediaNode::writeStyle(WebSitePublisher& publisher)
{
    elementmarkup::writeBoxStyle(*this, publisher);
}

void WebDocumentMediaNode::writeId(WebSitePublisher& publisher)
{
    writeAttribute(publisher, "id", getHTMLId());
}

void WebDocumentMediaNode::writeUserAttributes(WebSitePublisher& publisher)
{
    publisher.writeUserAttributes(AdditionalHTMLAttributes);
}

void WebDocumentMediaNode::writeAttribute(WebSitePublisher& publisher, const char* name, const stringw& value)
{
    publisher.write(" ");
    publisher.write(name);
    publisher.write("=\"");
    writeAttributeValue(publisher, value);
    publisher.write("\"");
}

void WebDocumentMediaNode::writeAttributeValue(WebSitePublisher& publisher, const stringw& value)
{
    // The attribute helpers here pass their values through this one call, which keeps a quote in a
    // path or title from ending the attribute early.
    publisher.write(kem::core::escapeHtmlAttribute(value), false);
}

stringw WebDocumentMediaNode::publishedLink(const stringw& path, WebSitePublisher& publisher)
{
    if (path.empty())
        return stringw();
    // Registering the file comes first because the link is made from what the registration
    // returns. An empty path has returned above, so nothing is registered for it.
    return getPageLinkTarget(publisher.addFileToBePublished(path, nullptr, false), &publisher);
}

void WebDocumentMediaNode::readString(kem::io::IAttributes& attributes, const char* key, stringw& value)
{
    // An absent key leaves the value alone, so the caller's default or earlier setting survives.
    if (attributes.existsAttribute(key))
        value = attributes.getStringW(key);
}

void WebDocumentMediaNode::readBool(kem::io::IAttributes& attributes, const char* key, bool& value)
{
    if (attributes.existsAttribute(key))
        value = attributes.getBool(key);
}

void WebDocumentMediaNode::readChoice(kem::io::IAttributes& attributes, const char* key,
                                      const char16_t* const* literals, stringw& value)
{
    if (!attributes.existsAttribute(key))
        return;
    const stringw text = attributes.getStringW(key);
    // The list must end with a null pointer, which is the loop's only stop besides a match. With
    // the literals "low" and "high", a stored "medium" runs to the end and value keeps its
    // content.
    for (const char16_t* const* literal = literals; *literal; ++literal)
        if (text == *literal)
        {
            value = text;
            return;
        }
}
