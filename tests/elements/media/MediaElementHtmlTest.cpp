// What the code and media elements write into the page, byte for byte.

#include "elements/ElementTestSupport.h"
#include "core/attributes/IAttributes.h"
#include "elements/code/WebDocumentNodeWebCodeElement.h"
#include "elements/media/WebDocumentNodeYoutube.h"
#include "model/PageElementTestSupport.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace mediaelementhtmltest
{
using kem::io::IAttributes;

namespace
{
// markupOf turns a row into the text of a page and expectMarkup compares it with html, so
// attribute order, spaces and line breaks all count.
struct SMarkupCase
{
    const char* name;
    ElementTypeCode code;
    // May be null for an element with its default settings; the position is set either way.
    std::function<void(IAttributes&)> fill;
    std::string html;
    // Comes last with a default, so that only the rows for a preview have to name it.
    bool preview = false;
};

// Builds a renderer, site and publisher of its own for each row, so no id, frame name or copied
// file of one row can affect the text of the next.
std::string markupOf(const SMarkupCase& row)
{
    kem::test::RecordingRenderer renderer;
    elementtest::SitePage site;
    auto& element = site.add<WebDocumentNode>(row.code);
    // A fixed id makes the markup predictable: it is written in hexadecimal after the kind's
    // prefix, as in "flash_2a".
    element.setId(0x2a);
    readFileForm(element,
                 [&row](IAttributes& a)
                 {
                     // The two numbers differ so that swapped axes would show: x becomes left:20px
                     // and y becomes top:10px.
                     a.addPosition("Position", {20, 10});
                     if (row.fill)
                         row.fill(a);
                 });
    layOut(renderer, *site.page, 800, 600);
    // The row's preview flag reaches the element only through this publisher; it is what makes the
    // same PHP element write its code or the comment.
    MemoryPublisher out(false, row.preview);
    element.writeHTML(out.page.get(), out.publisher.get());
    return out.pageText();
}

// Takes a half-open range because the tests' arrays differ in length; end is never read.
void expectMarkup(const SMarkupCase* begin, const SMarkupCase* end)
{
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all rows that differ,
    // each by its name.
    for (const SMarkupCase* row = begin; row != end; ++row)
        EXPECT_EQ(markupOf(*row), row->html) << row->name;
}

// Begins with a space because it follows the id attribute directly. The rows wrap it in
// std::string, since a literal and a char pointer cannot be joined with +. The size is the default
// one of a code element, and the two colours are those of its fill and border on the canvas.
const char* const codeBox = " style=\"box-sizing: border-box; position:absolute; left:20px; top:10px; "
                            "width:150px; height:100px; background-color:#E5E5E5; border: 1px solid #A0A0A0; \"";

} // namespace

// Code is the one user text that must not be escaped: what the user typed is meant to work as
// markup or script in the page.
TEST(CodeElementHtml, WritesTheCodeAsTypedInsideItsDivOrAlone)
{
    const SMarkupCase cases[] = {
        {"a new JavaScript element: the div, the empty script, the div's end", ElementType::CodeJavaScript, nullptr,
         "<div id=\"jscript_2a\"" + std::string(codeBox) + "><script type=\"text/javascript\"></script></div>\n"},
        {"HTML code reaches the page unchanged", ElementType::CodeHTML,
         [](IAttributes& a) { a.addStringW("Code", u"<p title=\"a&b\">\u00e9 \U0001F600</p>"); },
         "<div id=\"html_2a\"" + std::string(codeBox) + "><p title=\"a&b\">\xc3\xa9 \xf0\x9f\x98\x80</p></div>\n"},
        {"without the div: exactly the code", ElementType::CodeHTML,
         [](IAttributes& a)
         {
             a.addStringW("Code", u"<hr>");
             // The id and the style belong to the div, so they vanish with it: the position set by
             // markupOf leaves no trace in the output.
             a.addBool("CreateDivAroundCode", false);
         },
         "<hr>"},
        {"PHP in a normal run: the block around the code", ElementType::CodePHP,
         [](IAttributes& a) { a.addStringW("Code", u"echo 1 < 2;"); },
         "<div id=\"php_2a\"" + std::string(codeBox) + "><?PHP\necho 1 < 2;\n?></div>\n"},
        {"PHP in a preview: the comment instead", ElementType::CodePHP,
         [](IAttributes& a) { a.addStringW("Code", u"echo 1;"); },
         "<div id=\"php_2a\"" + std::string(codeBox) +
             "><!-- PHP code will be inserted here when published as PHP page -->\n</div>\n",
         true},
    };
    expectMarkup(std::begin(cases), std::end(cases));
}

// A file name with characters an attribute must not carry as they are.
void hostileFiles(IAttributes& a)
{
    // Sets the file key of several kinds at once, so that one helper serves all rows. The
    // published name drops the folder and turns each space, quote, angle bracket and ampersand
    // into an underscore: a "b" <c>&.bin becomes a__b___c__.bin, with three underscores after b
    // for the quote, the space and the bracket.
    for (const char* key :
         {"FlashFilename", "AppletFileName", "MovFilename", "SoundFileName", "VideoFilename", "PDFFilename"})
        a.addStringW(key, u"/media/a \"b\" <c>&.bin");
}

TEST(MediaElementHtml, WritesEachTagWithEveryUserValueEscaped)
{
    // Rows without a file check that no empty src is written. Flash then falls back to a div,
    // audio and PDF leave the attribute out, and the PDF frame takes its id as title because there
    // is no file name to use.
    const SMarkupCase cases[] = {
        {"Flash without a file: a div box, no embed (it must have a src)", ElementType::Flash, nullptr,
         "<div style=\"box-sizing: border-box; position:absolute; left:20px; top:10px; width:220px; height:150px; "
         "background-color:#D1D1D1; border: 1px solid #A0A0A0; \" id=\"flash_2a\">\n"
         "  </div>\n"},
        {"Flash: the movie on the object and the embed, the settings escaped", ElementType::Flash,
         [](IAttributes& a)
         {
             hostileFiles(a);
             // Escaped for an attribute value: the quotes become &quot;, the ampersand &amp; and
             // the brackets &lt; and &gt;, so the text cannot end flashvars early.
             a.addStringW("FlashVars", u"x=\"1\"&y=<2>");
             a.addBool("Loop", true);
         },
         "<object type=\"application/x-shockwave-flash\" data=\"qfd_images/a__b___c__.bin\" style=\"box-sizing: "
         "border-box; position:absolute; left:20px; top:10px; width:220px; height:150px; background-color:#D1D1D1; "
         "border: 1px solid #A0A0A0; \" id=\"flash_2a\">\n"
         "\t<embed type=\"application/x-shockwave-flash\" src=\"qfd_images/a__b___c__.bin\" "
         "title=\"a__b___c__.bin\" style=\"width:100%;height:100%\"\n"
         "\t\tquality=\"high\"\n"
         "\t\tallowScriptAccess=\"sameDomain\"\n"
         "\t\tflashvars=\"x=&quot;1&quot;&amp;y=&lt;2&gt;\"\n"
         "\t\tplay=\"true\"\n"
         "\t\tloop=\"true\"\n"
         "\t\tallowfullscreen=\"false\"\n"
         "\t\twmode=\"transparent\">\n"
         "  </object>\n"},
        {"Java: plain parameter names only, the fallback text as text", ElementType::Java,
         [](IAttributes& a)
         {
             hostileFiles(a);
             // The line break becomes a real <br/> while the typed tags turn into text. The
             // escaping therefore has to happen before the break is inserted, or the <br/> would
             // be escaped as well.
             a.addStringW("NoJavaSupportText", u"<b>No Java</b>\nhere");
             // Of the three parameters this is the only one that reaches the embed, with its value
             // escaped.
             a.addStringW("Parameter1", u"speed");
             a.addStringW("Value1", u"\"fast\"");
             // A parameter's name becomes an attribute name, and this one would make its value run
             // as a script, so the pair is left out.
             a.addStringW("Parameter2", u"onload");
             a.addStringW("Value2", u"alert(1)");
             // A name with a space would split into two attributes; escaping cannot help in a
             // name, so this pair is dropped too.
             a.addStringW("Parameter3", u"bad name");
             a.addStringW("Value3", u"x");
             // Only escaped, not percent-encoded: the quotes come out as &quot;, unlike those in
             // the inline frame's address below.
             a.addStringW("CodeBase", u"http://x/?a=1&b=\"2\"");
         },
         "<object type=\"application/x-java-applet\" data=\"qfd_images/a__b___c__.bin\" style=\"box-sizing: "
         "border-box; position:absolute; left:20px; top:10px; width:220px; height:150px; background-color:#D1D1D1; "
         "border: 1px solid #A0A0A0; \" id=\"java_2a\">\n"
         "\t<embed type=\"application/x-java-applet\" src=\"qfd_images/a__b___c__.bin\" "
         "title=\"a__b___c__.bin\" style=\"width:100%;height:100%\"\n"
         "\t\tcode=\"qfd_images/a__b___c__.bin\"\n"
         "\t\tcodebase=\"http://x/?a=1&amp;b=&quot;2&quot;\"\n"
         "\t\tspeed=\"&quot;fast&quot;\">\n"
         "&lt;b&gt;No Java&lt;/b&gt;<br/>here  </object>\n"},
        {"QuickTime: the download page over https", ElementType::Quicktime, hostileFiles,
         "<object type=\"video/quicktime\" data=\"qfd_images/a__b___c__.bin\" style=\"box-sizing: border-box; "
         "position:absolute; left:20px; top:10px; width:220px; height:150px; background-color:#D1D1D1; border: 1px "
         "solid #A0A0A0; \" id=\"quickt_2a\">\n"
         "\t<embed type=\"video/quicktime\" src=\"qfd_images/a__b___c__.bin\" title=\"a__b___c__.bin\" "
         "style=\"width:100%;height:100%\"\n"
         "\t\tpluginspage=\"https://support.apple.com/quicktime/download/\"\n"
         "\t\tautoplay=\"true\"\n"
         "\t\tloop=\"false\"\n"
         "\t\tcontroller=\"true\">\n"
         "  </object>\n"},
        {"audio by default: the controls only", ElementType::HTML5Audio, nullptr,
         "<audio  style=\"position:absolute; left:20px; top:10px; width:220px; height:32px; background:none; \" "
         "id=\"audio_2a\" controls=\"controls\" >\n"
         "Your browser does not support the audio element.\n"
         "  </audio>\n"},
        {"audio playing in a loop from its file", ElementType::HTML5Audio,
         [](IAttributes& a)
         {
             hostileFiles(a);
             // Both settings are off by default, as the row before shows. When on, they are
             // written as attributes repeating their own name; when off, they are left out.
             a.addBool("Play", true);
             a.addBool("Loop", true);
         },
         "<audio  style=\"position:absolute; left:20px; top:10px; width:220px; height:32px; background:none; \" "
         "id=\"audio_2a\" src=\"qfd_images/a__b___c__.bin\" controls=\"controls\"  autoplay=\"autoplay\"  "
         "loop=\"loop\" >\n"
         "Your browser does not support the audio element.\n"
         "  </audio>\n"},
        {"video without controls, with its file", ElementType::HTML5Video,
         [](IAttributes& a)
         {
             hostileFiles(a);
             // Removes the controls attribute only; the source and the box stay.
             a.addBool("Controller", false);
         },
         "<video  style=\"box-sizing: border-box; position:absolute; left:20px; top:10px; width:220px; height:250px; "
         "background-color:#D1D1D1; border: 1px solid #A0A0A0; \" id=\"video_2a\" src=\"qfd_images/a__b___c__.bin\">\n"
         "Your browser does not support the video element.\n"
         "  </video>\n"},
        {"inline frame: the name escaped, the address percent-encoded", ElementType::IFrame,
         [](IAttributes& a)
         {
             // Two encodings apply to the address: a quote becomes %22 as part of the URL, and the
             // ampersand becomes &amp; for the attribute. So b="2" ends up as b=%222%22, where the
             // middle 2 is the user's digit.
             a.addStringW("WebURL", u"https://example.org/?a=1&b=\"2\"");
             // Written twice, as name and as title, and escaped in both places.
             a.addStringW("Name", u"n\"<>&");
         },
         "<iframe name=\"n&quot;&lt;&gt;&amp;\" src=\"https://example.org/?a=1&amp;b=%222%22\" "
         "title=\"n&quot;&lt;&gt;&amp;\" "
         "style=\"box-sizing: border-box; position:absolute; left:20px; top:10px; width:250px; height:250px; "
         "background:none; border: 1px solid #A0A0A0; \" id=\"iframe_2a\"></iframe>\n"},
        {"inline frame: a script address and no scroll bars", ElementType::IFrame,
         [](IAttributes& a)
         {
             // The leading blank and tab and the mixed case must not hide the scheme. The frame
             // keeps its box but gets no src. Its name is the generated IFrame1, as this row sets
             // none.
             a.addStringW("WebURL", u" \tJavaScript:alert(1)");
             a.addStringW("Scrollbars", u"no");
         },
         "<iframe name=\"IFrame1\" title=\"IFrame1\" scrolling=\"no\" style=\"box-sizing: border-box; "
         "position:absolute; left:20px; "
         "top:10px; width:250px; height:250px; background:none; border: 1px solid #A0A0A0; \" "
         "id=\"iframe_2a\"></iframe>\n"},
        {"PDF without a file: no src", ElementType::PDF, nullptr,
         "<iframe title=\"pdf_2a\" style=\"box-sizing: border-box; position:absolute; left:20px; top:10px; "
         "width:220px; height:300px; "
         "background-color:#D1D1D1; border: 1px solid #A0A0A0; \" id=\"pdf_2a\"></iframe>\n"},
        {"PDF: the document fitted to the width", ElementType::PDF, hostileFiles,
         "<iframe src=\"qfd_images/a__b___c__.bin#zoom=FitH\" title=\"a__b___c__.bin\" style=\"box-sizing: border-box; "
         "position:absolute; "
         "left:20px; top:10px; width:220px; height:300px; background-color:#D1D1D1; border: 1px solid #A0A0A0; \" "
         "id=\"pdf_2a\"></iframe>\n"},
        {"video site: the default video", ElementType::Youtube, nullptr,
         "<iframe title=\"YouTube video player\" allowfullscreen src=\"https://www.youtube.com/embed/aqz-KE-bpKQ\" "
         "style=\"box-sizing: border-box; position:absolute; left:20px; top:10px; width:512px; height:320px; "
         "background-color:#D1D1D1; border: 1px solid #A0A0A0; \" id=\"youtube_2a\"></iframe>\n"},
        {"video site: no id, no player", ElementType::Youtube,
         [](IAttributes& a) { a.addStringW("YoutubeVideo", u"https://youtu.be/\"><script>alert(1)</script>"); },
         "<iframe title=\"YouTube video player\" allowfullscreen style=\"box-sizing: border-box; position:absolute; "
         "left:20px; top:10px; width:512px; height:320px; background-color:#D1D1D1; border: 1px solid #A0A0A0; \" "
         "id=\"youtube_2a\"></iframe>\n"},
    };
    // The last row's address has no valid id after the host, so the whole src is left out rather
    // than written with a cleaned-up id; the box stays, and the page keeps its layout.
    expectMarkup(std::begin(cases), std::end(cases));
}

} // namespace mediaelementhtmltest
