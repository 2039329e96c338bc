/*
 * Writes the published form of the slide show: a container element and a script block that creates
 * the runtime object. writeHTML collects picture paths and links in two lists that run in step,
 * then writes them as positional script arguments, so the order of the writes is the script's
 * calling convention. Output goes through the publisher, and the returned string is empty on every
 * path.
 */
#include "elements/gallery/WebDocumentNodeSlideShow.h"

#include "core/text/kemHtmlText.h"
#include "core/text/kemJavaScriptText.h"
#include "elements/gallery/ScriptedContainerHtml.h"
#include "model/output/WebSitePublisher.h"

#include <string>

using kem::s32;
using kem::core::stringc;
using kem::core::stringw;

namespace
{
// The script's names of the transitions and adjust modes, by value. A value
// outside the table writes the default's name: leaving the argument out
// would move every argument behind it one place forward.
constexpr const char* transitionNames[] = {"'none'", "'fade'", "'slide'"};
// The quotes belong to the entries, because the names are written out as they stand; the first
// entry is a bare number.
constexpr const char* adjustNames[] = {"0", "'width'", "'height'", "'cover'"};

// The test for a negative value must come before the cast, which would turn it into a huge index.
// The fallback is not checked and has to be a valid index. A transition of 7 gives 'fade'.
template <size_t N> const char* nameOf(const char* const (&names)[N], s32 value, s32 fallback)
{
    return value >= 0 && static_cast<size_t>(value) < N ? names[value] : names[fallback];
}

// A list of texts as single-quoted script strings: 'a', 'b'.
void writeStringList(WebSitePublisher& publisher, const kem::core::array<stringw>& texts)
{
    // An empty list writes nothing, so the caller's brackets form an empty script array.
    bool first = true;
    for (const stringw& text : texts)
    {
        publisher.write(first ? "'" : ", '");
        publisher.write(kem::core::escapeJavaScriptString(text), true);
        publisher.write("'");
        first = false;
    }
}
} // namespace

stringw WebDocumentNodeSlideShow::writeHTML(kem::io::IWriteFile* file, WebSitePublisher* publisher)
{
    if (!file || !publisher)
        return stringw();
    const bool indenting = beginScriptedContainer(*this, *publisher, u"qfd_slideshow.js", true);

    kem::core::array<stringw> paths;
    kem::core::array<stringw> links;
    for (SSlideShowImage& image : Images)
    {
        // A picture that yields no path still adds an empty entry; otherwise the links after it
        // would belong to the wrong pictures.
        const stringw published = publisher->publishImage(image.image.get());
        paths.push_back(published.empty() ? published : getPageLinkTarget(published, publisher));
        links.push_back(image.link);
    }

    publisher->write("\t<script type=\"text/javascript\">\n\t\tvar ");
    publisher->write(getJavaScriptVariableName(), true);
    publisher->write("= new qfd_slideshow('");
    publisher->write(kem::core::escapeJavaScriptString(getHTMLId()), true);
    publisher->write("',[");
    writeStringList(*publisher, paths);
    publisher->write("], ");
    // With the default settings the arguments from here on read 'fade', 1000, 250, 'cover', null.
    publisher->write(nameOf(transitionNames, AnimationMode, EAM_FADE));
    const std::string times = ", " + std::to_string(TimeForAnImage) + ", " + std::to_string(TimeForFading) + ", ";
    publisher->write(times.c_str());
    publisher->write(nameOf(adjustNames, ImageAdjusting, EIA_COVER));
    // Without links a null holds the last place, so the number of arguments stays the same.
    if (WithHyperLinks)
    {
        publisher->write(",\n\t\t\t\t[");
        writeStringList(*publisher, links);
        publisher->write("]");
    }
    else
        publisher->write(", null");
    publisher->write(");\n\t</script>\n");

    // Closes what beginScriptedContainer opened and needs the indenting value it returned.
    endScriptedContainer(*this, file, *publisher, indenting);
    return stringw();
}
