/*
 * Publishes a Java applet as an object with an embed inside, and keeps a free list of name and
 * value parameters for it. The list is stored as numbered attribute pairs: saving numbers them
 * from 1 without gaps, reading tolerates gaps and drops empty pairs. Names are kept as typed and
 * checked only in writeTag, where those that fail isPlainParameterName stay out of the page. A
 * parameter can thus be saved and still not be published.
 */
#include "elements/media/WebDocumentNodeJava.h"

#include "core/attributes/IAttributes.h"
#include "elements/media/MediaFrame.h"
#include "model/output/WebSitePublisher.h"
#include "model/tree/SAttributeOptions.h"

#include <string>

using kem::s32;
using kem::core::recti;
using kem::core::stringw;

namespace
{
constexpr const char* appletType = "application/x-java-applet";
// Reading stops after this many missing numbers in a row.
constexpr s32 parameterGap = 10;

// The key "Value" with 3 gives "Value3". The result is a temporary: c_str() taken from it directly
// holds only to the end of that statement, so a key needed for longer has to be stored first.
std::string numbered(const char* key, s32 n)
{
    return key + std::to_string(n);
}

// A parameter reaches the applet as an attribute of its embed. Only a plain
// name can be one, and none that the browser itself reads: a name of an
// event handler ("on...") would run the value as script, one of the embed's
// own attributes would change what is embedded.
bool isPlainParameterName(const stringw& name)
{
    // The words are compared with the name in lower case, so "SRC" and "Src" are both caught by
    // "src"; a new entry has to be in lower case too.
    static const char16_t* const reserved[] = {u"type",       u"src",
                                               u"code",       u"codebase",
                                               u"style",      u"width",
                                               u"height",     u"id",
                                               u"class",      u"hidden",
                                               u"title",      u"lang",
                                               u"dir",        u"tabindex",
                                               u"slot",       u"is",
                                               u"accesskey",  u"draggable",
                                               u"autofocus",  u"inert",
                                               u"popover",    u"nonce",
                                               u"part",       u"translate",
                                               u"spellcheck", u"contenteditable",
                                               u"xmlns"};
    if (name.empty())
        return false;
    stringw lower;
    for (kem::u32 i = 0; i < name.size(); ++i)
    {
        char16_t c = name[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        const bool letter = c >= u'a' && c <= u'z';
        const bool digit = c >= u'0' && c <= u'9';
        // The first character must be a letter; digits and the three marks may follow: "speed2"
        // passes, "2speed" stops at its first character. Blanks, quotes and equals signs fail, so
        // the name can stand in a tag without escaping.
        if (!(letter || (i > 0 && (digit || c == u'_' || c == u'-' || c == u'.'))))
            return false;
        lower.append(c);
    }
    // The test goes by the prefix alone, so a name such as "once" is refused along with "onclick".
    if (lower.size() >= 2 && lower[0] == u'o' && lower[1] == u'n')
        return false;
    for (const char16_t* word : reserved)
        if (lower == word)
            return false;
    return true;
}
} // namespace

WebDocumentNodeJava::WebDocumentNodeJava(WebHierarchicalElement* parent, UndoManager* undo) : ElementClass(parent, undo)
{
    Size = {220, 150};
    useGreyBox(true);
}

WebDocumentNodeJava::~WebDocumentNodeJava() = default;

void WebDocumentNodeJava::serializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    attributes->addStringW("AppletFileName", AppletFileName.c_str());
    attributes->addStringW("CodeBase", CodeBase.c_str());
    attributes->addStringW("NoJavaSupportText", NoJavaSupportText.c_str());
    s32 n = 1;
    for (const SAppletParameter& parameter : Parameters)
    {
        attributes->addStringW(numbered("Parameter", n).c_str(), parameter.name.c_str());
        attributes->addStringW(numbered("Value", n).c_str(), parameter.value.c_str());
        ++n;
    }
    // The row where the user adds a parameter.
    if (options && options->has(SAttributeOptions::EAOF_PROPERTY_WINDOW))
    {
        // Here n is already one past the last pair: with two parameters the row is Parameter3 and
        // Value3. Left empty, it is dropped again by deserializeAttributes.
        attributes->addStringW(numbered("Parameter", n).c_str(), u"");
        attributes->addStringW(numbered("Value", n).c_str(), u"");
    }
    WebDocumentNode::serializeAttributes(attributes, options);
}

void WebDocumentNodeJava::deserializeAttributes(kem::io::IAttributes* attributes, const SAttributeOptions* options)
{
    if (!attributes)
        return;
    readString(*attributes, "AppletFileName", AppletFileName);
    readString(*attributes, "CodeBase", CodeBase);
    readString(*attributes, "NoJavaSupportText", NoJavaSupportText);
    // Unlike the fields above, the list is not kept when its keys are missing: it is rebuilt from
    // the attributes, so a set without parameter keys empties it.
    Parameters.clear();
    s32 lastAppended = 0;
    // The limit moves with each pair kept. With 3 as the last one the loop runs to 14, so a pair
    // at 14 is still found after ten missing numbers, and the limit then becomes 25.
    for (s32 n = 1; n <= lastAppended + parameterGap + 1; ++n)
    {
        const std::string nameKey = numbered("Parameter", n);
        if (!attributes->existsAttribute(nameKey.c_str()))
            continue;
        SAppletParameter parameter;
        parameter.name = attributes->getStringW(nameKey.c_str());
        const std::string valueKey = numbered("Value", n);
        if (attributes->existsAttribute(valueKey.c_str()))
            parameter.value = attributes->getStringW(valueKey.c_str());
        // A pair with only a name or only a value is kept; one empty in both parts counts as a
        // missing number.
        if (parameter.name.empty() && parameter.value.empty())
            continue;
        Parameters.push_back(parameter);
        lastAppended = n;
    }
    WebDocumentNode::deserializeAttributes(attributes, options);
}

WebHierarchicalElement* WebDocumentNodeJava::clone()
{
    return finishClone(new WebDocumentNodeJava());
}

// The applet tag is gone from HTML: an object of the applet type carries the
// box, an embed in it the class file, the code base and the parameters.
void WebDocumentNodeJava::writeTag(WebSitePublisher& publisher, bool indenting)
{
    if (writePluginDisabledNote(publisher, indenting, "Java content disabled in preview."))
    {
        publisher.write("\n");
        return;
    }
    const stringw code = publishedLink(AppletFileName, publisher);
    const char* box = beginPluginBox(publisher, appletType, code);
    writeStyle(publisher);
    writeId(publisher);
    writeUserAttributes(publisher);
    publisher.write(">\n");
    // The applet plug-in reads its class from code.
    std::vector<SEmbedSetting> settings = {{"code", code}};
    if (!CodeBase.empty())
        settings.push_back({"codebase", CodeBase});
    std::vector<std::string> names;
    // The settings get bare pointers into these strings. Reserving room for all parameters first
    // means that push_back never moves a string, so the pointers stay valid until
    // writeFillingEmbed has run.
    names.reserve(Parameters.size());
    for (const SAppletParameter& parameter : Parameters)
        if (isPlainParameterName(parameter.name))
        {
            std::string name;
            // The cast loses nothing, since isPlainParameterName lets only ASCII characters
            // through.
            for (kem::u32 i = 0; i < parameter.name.size(); ++i)
                name += static_cast<char>(parameter.name[i]);
            names.push_back(name);
            settings.push_back({names.back().c_str(), parameter.value});
        }
    writeFillingEmbed(publisher, appletType, code, settings);
    // Shown where no plug-in runs the applet: the user's words, as text.
    publisher.writeHtmlText(NoJavaSupportText);
    writeEndTag(publisher, indenting, box);
}

void WebDocumentNodeJava::drawContent(kem::render::WebRenderer& renderer, const recti& rect)
{
    mediaframe::drawPlaceholder(renderer, rect, mediaframe::EP_JAVA);
}
