/*
 * Publishes a rich text element as an HTML form and keeps its action, method and encoding. Reading
 * checks method and encoding against the two tables below and stores the listed spelling, so
 * writeHTML can put both into the tag without escaping; the action is free text and is escaped
 * there. writeHTML works from the outside in: code before, form tag, login token where needed, an
 * optional div for the padding, the children, then the closing tags in reverse order. The markup
 * goes to the publisher, and the returned string is empty on each path.
 */
#include "elements/forms/WebDocumentNodeForm.h"

#include "elements/support/ElementCopy.h"

#include "core/attributes/IAttributes.h"
#include "core/text/UiTexts.h"
#include "core/text/kemHtmlText.h"
#include "elements/support/ElementMarkup.h"
#include "model/output/WebSitePublisher.h"
#include "model/page/Diagram.h"
#include "model/page/PageLoginCode.h"

using kem::s32;
using kem::core::stringw;

namespace
{
// Each table serves twice: serializeAttributes offers it as the list of choices, and readAllowed
// accepts nothing else. The closing null ends the loop there, so it must stay last.
const char16_t* const methods[] = {u"POST", u"GET", nullptr};
const char16_t* const encodings[] = {u"text/plain", u"multipart/form-data", u"application/x-www-form-urlencoded",
                                     nullptr};

// Takes the key's text when it is one of allowed (exactly, or ignoring ASCII
// case: "post" is the method POST), in its listed form.
void readAllowed(kem::io::IAttributes& in, const char* key, const char16_t* const* allowed, stringw& value)
{
    const s32 at = in.findAttribute(key);
    if (at < 0)
        return;
    stringw text = in.getStringW(at);
    text.make_lower();
    // Both sides are lowered for the comparison, but the table's own text is stored: "Post" is
    // kept as "POST". Text that matches no entry leaves value as it was.
    for (s32 i = 0; allowed[i]; ++i)
    {
        stringw candidate(allowed[i]);
        candidate.make_lower();
        if (candidate == text)
        {
            value = allowed[i];
            return;
        }
    }
}

// Whether the form is written into the published login page (or into its
// template, for it): the login code there takes a post only with the token
// of the visitor's session, which the form must send.
bool sendsLoginToken(const WebDocumentNodeForm& form, const WebSitePublisher& out)
{
    if (out.isPreviewMode())
        return false;
    // A form outside a page needs no token. The type check also has to come before the cast to
    // Diagram below.
    WebHierarchicalElement* page = form.getPage(false);
    if (!page || !page->isOfType(ElementType::Page))
        return false;
    const Diagram* written = out.resolveTemplatePage(static_cast<Diagram*>(page));
    return written && written->isLoginPage();
}
} // namespace

WebDocumentNodeForm::WebDocumentNodeForm(WebHierarchicalElement* parent, UndoManager* undo) : ElementClass(parent, undo)
{
    Size = {220, 150};
    BackgroundMode = EBM_COLOR;
    BackgroundColor = 0xffe5e5e5;
    BorderMode = EBRD_SOLID;
    BorderWidth = 1;
    BorderColor = 0xffa0a0a0;
    AcceptsDraggedLayoutChildren = true;
    setPadding(0, 0, 0, 0, nullptr);
}

const char16_t* WebDocumentNodeForm::getEmptyText() const
{
    return kem::texts::sEmptyWebFormText;
}

void WebDocumentNodeForm::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addStringW("Action", Action.c_str());
    attributes->addEnum("Method", Method.c_str(), methods);
    attributes->addEnum("Encoding", Encoding.c_str(), encodings);
    WebDocumentTextNode::serializeAttributes(attributes, options);
}

void WebDocumentNodeForm::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    // A missing key keeps the present action; an empty text clears it, and writeHTML then leaves
    // the attribute out.
    if (const s32 at = attributes->indexOf("Action"); at >= 0)
        Action = attributes->getStringW(at);
    // Only what browsers know: other text would reach the tag.
    readAllowed(*attributes, "Encoding", encodings, Encoding);
    readAllowed(*attributes, "Method", methods, Method);
    WebDocumentTextNode::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebDocumentNodeForm::clone()
{
    return cloneElement(*this);
}

stringw WebDocumentNodeForm::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    WebSitePublisher& out = *publisher;
    // Asked once, so that the indent and unindent calls below stay in pairs. Without indentation
    // the line breaks around the tags are left out too.
    const bool indenting = allowsHTMLIndentation(publisher);
    const stringw id = getHTMLId();
    if (!AdditionalHTMLCodeBefore.empty())
        out.writeHtmlCode(AdditionalHTMLCodeBefore);
    if (indenting)
        out.indent();
    out.write("<form ");
    elementmarkup::writeBoxStyle(*this, out);
    // Without an action the form posts to its own page, as an empty one
    // would; an empty action attribute is not valid HTML.
    if (!Action.empty())
    {
        out.write(" action=\"");
        out.write(kem::core::escapeHtmlAttribute(Action), false);
        out.write("\"");
    }
    out.write("\nenctype=\"");
    out.write(Encoding, false);
    out.write("\"\nmethod=\"");
    out.write(Method, false);
    out.write("\" id=\"");
    out.write(id, false);
    out.write("\"");
    out.writeUserAttributes(AdditionalHTMLAttributes);
    out.write(">");
    if (indenting)
        out.write("\n");
    // The field goes directly inside the form tag, ahead of the padding div and the children,
    // because the browser sends only fields that belong to the form.
    if (sendsLoginToken(*this, out))
        out.write(loginTokenField());

    // Padding becomes the margin of an inner div around the children instead of a style on the
    // form tag. The div's id is derived from the form's: "f1" gives "f1_padding".
    const bool padded = hasPadding();
    if (padded)
    {
        if (indenting)
            out.indent();
        const stringw paddingId = id + u"_padding";
        out.write("<div");
        out.beginStyle(true, nullptr, paddingId.c_str());
        kem::s32 padding[4];
        // The text element keeps left, top, right, bottom.
        for (s32 i = 0; i < 4; ++i)
            padding[i] = getPadding()[i];
        out.write("margin: ");
        out.write(cssFourValues(padding));
        out.write("display: block; ");
        out.endStyle(true);
        out.write(" id=\"");
        out.write(paddingId, false);
        out.write("\" >");
        if (indenting)
            out.write("\n");
    }
    writeChildrenHTML(file, publisher);
    if (padded)
    {
        // Floated children add no height to the div around them. An empty block that clears the
        // floats makes the padding div reach below them, so the bottom margin lies under the last
        // one.
        if (findChildOfType(ElementType::DocumentNode))
        {
            if (indenting)
                out.indent();
            out.write("<div style=\"clear:both\"></div>");
            if (indenting)
            {
                out.write("\n");
                out.unindent(false);
            }
        }
        if (indenting)
            out.unindent(true);
        out.write("</div>");
        if (indenting)
            out.write("\n");
    }
    if (indenting)
        out.unindent(true);
    out.write("</form>");
    if (indenting)
        out.write("\n");
    return stringw();
}
