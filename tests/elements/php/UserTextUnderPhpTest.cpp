// Every kind of text the user types outside a PHP code element, holding
// PHP's openers, published on a page that is itself PHP (it holds a PHP code
// element) and served by PHP's own web server: the page is served, the
// author's code runs, the user's text does not, it stands in the page
// escaped for the place it is in, and Chromium shows it as typed.

#include "PhpSiteProject.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/code/WebDocumentNodeWebCodeElement.h"
#include "elements/menu/WebDocumentNodeMenu.h"
#include "elements/menu/WebDocumentNodeMenuEntry.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/page/WebPageKinds.h"
#include "model/php/PhpPeer.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/richtext/WebHyperlinkData.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace usertextunderphptest
{
using kem::core::stringw;
using kem::io::IAttributes;

namespace
{
// Each would print "EVAL" if PHP ran it; the quotes make a page that holds
// one raw inside an escaped script string fail to parse.
const char16_t* const openers[] = {
    u"x<?='EV'.'AL'?>.html",
    u"<?php echo 'EV'.'AL'; ?>",
    u"<? echo 'EV'.'AL'; ?>",
    u"<% echo 'EV'.'AL'; %>",
};

// How the text must stand in the served page: in markup "<" and ">" as
// references; in a script string "<" as "\x3C" and the quotes escaped; in
// markup a script writes, both.
enum class EPlace
{
    Markup,
    Script,
    MarkupInScript,
    // In a script string, and in the document only once the visitor acts
    // (a slide's link).
    ScriptUntilUsed,
    // Only served and not run (a link address may be rewritten).
    Anywhere,
};

// Turns a typed text into the exact bytes to look for. With x<?='EV'.'AL'?>.html, Markup gives
// x&lt;?='EV'.'AL'?&gt;.html, Script gives x\x3C?=\'EV\'.\'AL\'?>.html, and MarkupInScript gives
// x&lt;?=\'EV\'.\'AL\'?&gt;.html. Backslashes, ampersands, double quotes and line breaks pass
// through unchanged; the openers hold none of them, and a new opener that did would need its own
// branch here.
std::string expectedForm(const std::string& text, EPlace place)
{
    std::string out;
    for (const char c : text)
    {
        // The order of the branches matters for MarkupInScript: its angle brackets are taken here
        // as references, and its quotes fall through to the backslash branch below. Plain Markup
        // keeps its quotes as they are.
        const bool markup = place == EPlace::Markup || place == EPlace::MarkupInScript;
        if (markup && c == '<')
            out += "&lt;";
        else if (markup && c == '>')
            out += "&gt;";
        else if ((place == EPlace::Script || place == EPlace::ScriptUntilUsed) && c == '<')
            out += "\\x3C";
        else if (place != EPlace::Markup && c == '\'')
            out += "\\'";
        else
            out += c;
    }
    return out;
}

// Creates an element of the given type under parent and returns it for further setup. The cast is
// unchecked, and callers cast on to the concrete class, so the code passed in has to match the
// class they expect.
WebDocumentNode* add(WebHierarchicalElement* parent, ElementTypeCode code)
{
    WebHierarchicalElement* made = createElementByType(code, parent, nullptr);
    // Gives up the creator's reference. The element is still used after this, so it lives on
    // through the parent alone: parent must be a real element, and the returned pointer must not
    // outlive it.
    made->drop();
    return static_cast<WebDocumentNode*>(made);
}

// Sets keys as a project file gives them.
WebDocumentNode* addWith(WebHierarchicalElement* parent, ElementTypeCode code,
                         const std::function<void(IAttributes&)>& fill)
{
    // The element is made first and its keys are read in afterwards, so fill decides only which
    // keys the element is given and never sees the element itself.
    WebDocumentNode* made = add(parent, code);
    auto attributes = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    fill(*attributes);
    made->deserializeAttributes(attributes.get(), nullptr);
    return made;
}

// Each of the keys set to the text.
WebDocumentNode* addWithKeys(WebHierarchicalElement* parent, ElementTypeCode code, const std::vector<const char*>& keys,
                             const stringw& text)
{
    // Handles string keys only. An element that also needs a flag goes through addWith directly,
    // as the gallery, the slide show and the text area do.
    return addWith(parent, code,
                   [&](IAttributes& attributes)
                   {
                       for (const char* key : keys)
                           attributes.addStringW(key, text.c_str());
                   });
}

// Wraps an address as a link of type URL. Callers pass the result of get() on the returned
// temporary, which holds its reference only until the end of that statement.
kem::RefPtr<WebHyperlinkData> urlLink(const stringw& url)
{
    auto link = kem::RefPtr<WebHyperlinkData>::adopt(new WebHyperlinkData());
    link->setHyperlinkType(WebHyperlinkData::EHT_URL);
    link->setURL(url);
    return link;
}

// Kept at namespace scope because the functions in the table below are lambdas without captures
// and could not reach a local. QF_TEST_DATA_DIR has to be a string literal, as it is joined to the
// path at compile time.
const stringw picture(QF_TEST_DATA_DIR "/images/red-2x2.png");

// One way for user text to reach a page: the name becomes the file name, the place selects the
// form expected in the served page, and put stores the text in the model.
struct SUserText
{
    const char* name;
    EPlace place;
    // A plain function pointer, so an entry's lambda may not capture anything; all it needs comes
    // in as the page and the text.
    void (*put)(Diagram& page, const stringw& text);
};

// Adding an entry here adds one page for each opener. Names must stay distinct when lower-cased,
// since the file name is built from them and two equal names would publish to the same file.
const SUserText userTexts[] = {
    {"PageText", EPlace::Markup, [](Diagram& page, const stringw& text) { page.insertText(text, 0, nullptr); }},
    {"TextElement", EPlace::Markup,
     [](Diagram& page, const stringw& text)
     { static_cast<WebDocumentTextNode*>(add(&page, ElementType::TextNode))->insertText(text, 0, nullptr); }},
    {"Heading", EPlace::Markup,
     [](Diagram& page, const stringw& text)
     { static_cast<WebDocumentTextNode*>(add(&page, ElementType::Heading))->insertText(text, 0, nullptr); }},
    {"PageTitle", EPlace::Markup, [](Diagram& page, const stringw& text) { page.setTitle(text); }},
    {"PageKeywords", EPlace::Markup, [](Diagram& page, const stringw& text) { page.setKeywords(text); }},
    {"ImageAltTextAndTooltip", EPlace::Markup,
     [](Diagram& page, const stringw& text)
     {
         addWith(&page, ElementType::Image,
                 [&](IAttributes& a)
                 {
                     a.addStringW("ImageName", picture.c_str());
                     a.addStringW("AlternateText", text.c_str());
                     a.addStringW("Tooltip", text.c_str());
                 });
     }},
    {"ImageLinkAddress", EPlace::Anywhere,
     [](Diagram& page, const stringw& text)
     {
         WebDocumentNode* image = add(&page, ElementType::Image);
         image->setHyperlink(urlLink(text).get(), nullptr);
     }},
    {"MenuEntryText", EPlace::MarkupInScript,
     [](Diagram& page, const stringw& text)
     {
         auto* menu = static_cast<WebDocumentNodeMenu*>(add(&page, ElementType::Menu));
         WebDocumentNodeMenuEntry* top = menu->createEntry(nullptr, kem::render::TextStyle(), nullptr);
         WebDocumentNodeMenuEntry* row = menu->createEntry(top, kem::render::TextStyle(), nullptr);
         // Clears whatever text a new entry starts with, so the row holds the typed text alone.
         row->deleteAllText(nullptr);
         row->insertText(text, 0, nullptr);
     }},
    {"MenuSubEntryAddress", EPlace::Script,
     [](Diagram& page, const stringw& text)
     {
         auto* menu = static_cast<WebDocumentNodeMenu*>(add(&page, ElementType::Menu));
         WebDocumentNodeMenuEntry* top = menu->createEntry(nullptr, kem::render::TextStyle(), nullptr);
         WebDocumentNodeMenuEntry* row = menu->createEntry(top, kem::render::TextStyle(), nullptr);
         // The place is Script, so this address is also looked for in the browser, where it has to
         // turn up in an attribute of an element the menu's script has made.
         row->setHyperlink(urlLink(text).get(), nullptr);
     }},
    {"MenuEntryAddress", EPlace::Anywhere,
     [](Diagram& page, const stringw& text)
     {
         auto* menu = static_cast<WebDocumentNodeMenu*>(add(&page, ElementType::Menu));
         WebDocumentNodeMenuEntry* top = menu->createEntry(nullptr, kem::render::TextStyle(), nullptr);
         top->setHyperlink(urlLink(text).get(), nullptr);
     }},
    {"GalleryCaptionAndAltText", EPlace::Markup,
     [](Diagram& page, const stringw& text)
     {
         addWith(&page, ElementType::ImageGallery,
                 [&](IAttributes& a)
                 {
                     a.addBool("ShowText", true);
                     a.addBool("AlternateText", true);
                     a.addStringW("ImageFile1", picture.c_str());
                     a.addStringW("ImageText1", text.c_str());
                     a.addStringW("ImageAltText1", text.c_str());
                 });
     }},
    {"SlideShowLink", EPlace::ScriptUntilUsed,
     [](Diagram& page, const stringw& text)
     {
         addWith(&page, ElementType::SlideShow,
                 [&](IAttributes& a)
                 {
                     a.addBool("WithHyperLinks", true);
                     a.addStringW("ImageFile1", picture.c_str());
                     a.addStringW("ImageLink1", text.c_str());
                 });
     }},
    {"FormButton", EPlace::Markup,
     [](Diagram& page, const stringw& text) {
         addWithKeys(&page, ElementType::Button, {"Label", "Tooltip", "Name"}, text);
     }},
    {"CheckBox", EPlace::Markup,
     [](Diagram& page, const stringw& text) {
         addWithKeys(&page, ElementType::CheckBox, {"Value", "Tooltip", "Name"}, text);
     }},
    {"RadioButton", EPlace::Markup,
     [](Diagram& page, const stringw& text) {
         addWithKeys(&page, ElementType::RadioButton, {"Value", "Tooltip", "Name"}, text);
     }},
    {"HiddenField", EPlace::Markup,
     [](Diagram& page, const stringw& text) {
         addWithKeys(&page, ElementType::HiddenFormField, {"Value", "Name"}, text);
     }},
    {"ComboBox", EPlace::Markup,
     [](Diagram& page, const stringw& text) {
         addWithKeys(&page, ElementType::ComboBox, {"Tooltip", "Name", "ItemName1", "ItemValue1"}, text);
     }},
    {"DatePicker", EPlace::Markup,
     [](Diagram& page, const stringw& text) { addWithKeys(&page, ElementType::DatePicker, {"Name"}, text); }},
    {"TextEdit", EPlace::Markup,
     [](Diagram& page, const stringw& text) {
         addWithKeys(&page, ElementType::TextEdit, {"Value", "Tooltip", "Placeholder", "Name"}, text);
     }},
    {"TextArea", EPlace::Markup,
     [](Diagram& page, const stringw& text)
     {
         addWith(&page, ElementType::TextEdit,
                 [&](IAttributes& a)
                 {
                     // The same keys as the TextEdit entry; only the MultiLine flag sets this one
                     // apart, which is why it cannot use addWithKeys.
                     for (const char* key : {"Value", "Tooltip", "Placeholder", "Name"})
                         a.addStringW(key, text.c_str());
                     a.addBool("MultiLine", true);
                 });
     }},
    {"FormAction", EPlace::Anywhere,
     [](Diagram& page, const stringw& text) { addWithKeys(&page, ElementType::Form, {"Action"}, text); }},
    {"NamedAnchor", EPlace::Anywhere,
     [](Diagram& page, const stringw& text) { addWithKeys(&page, ElementType::NamedAnchor, {"Name"}, text); }},
    {"IFrame", EPlace::Anywhere,
     [](Diagram& page, const stringw& text) {
         addWithKeys(&page, ElementType::IFrame, {"WebURL", "Name"}, text);
     }},
    {"YoutubeVideo", EPlace::Anywhere,
     [](Diagram& page, const stringw& text) { addWithKeys(&page, ElementType::Youtube, {"YoutubeVideo"}, text); }},
};
} // namespace

// Builds one site with a page for each pair of text and opener, publishes it once, then checks it
// twice: first the raw bytes PHP's server returns, then what Chromium makes of them. The raw check
// shows that nothing ran and that the escaping is right; the browser check shows that the escaping
// is undone again for the visitor.
TEST(UserTextUnderPhp, NoUserTextRunsAsPhpAndEachStandsAsTyped)
{
    // The types are registered before the first page or element is made, because elements are
    // created by type code further down.
    registerModelElementTypes();
    registerPageElementTypes();
    kem::test::RecordingRenderer renderer;
    // Locals are destroyed in reverse order, so this goes before the renderer it points to.
    // Swapping the two declarations would leave it holding a pointer to a dead object.
    ScopedRegistration<kem::render::WebRenderer> registered(kem::render::globalRendererSlot, &renderer);
    filetest::TempFolder folder;
    std::filesystem::create_directories(folder.path("sessions"));
    auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument);

    // One page per text and opener, so that a failure names both.
    struct SPage
    {
        // Points into the static table, so it stays valid for the whole test.
        const SUserText* userText;
        std::string opener;
        std::string file;
    };
    // 24 texts with 4 openers each make 96 pages. The list keeps the order in which they were
    // added, which the browser part relies on.
    std::vector<SPage> pages;
    Diagram* first = nullptr;
    for (const SUserText& userText : userTexts)
        for (std::size_t k = 0; k < std::size(openers); ++k)
        {
            // Published under its name in lower case.
            std::string file = std::string(userText.name) + std::to_string(k) + ".php";
            // The parameter is unsigned char because tolower is undefined for negative values
            // other than EOF. PageText with the first opener becomes pagetext0.php.
            std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
            auto* page = static_cast<Diagram*>(site->addPage(nullptr, nullptr, false));
            page->setName(stringw(file.c_str()));
            // Set before the user's text is put in, so that the PageTitle entry can replace it;
            // the other way round its text would be lost.
            page->setTitle(u"PHP page");
            // This element makes the page a PHP page. Its code joins two halves, so the whole word
            // CODE can be in the answer only if PHP ran it, not if the source was merely passed
            // through.
            auto* code = static_cast<WebDocumentNodeWebCodeElement*>(add(page, ElementType::CodePHP));
            code->setCode(u"echo 'CO'.'DE';", nullptr);
            userText.put(*page, stringw(openers[k]));
            // The opener is kept in UTF-8 because it is compared with the bytes of the served
            // page, while the model takes UTF-16.
            pages.push_back({&userText, utf8(stringw(openers[k])), file});
            if (!first)
                first = page;
        }
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(site.get(), folder.wide("site").c_str(), first, false, false, nullptr));
    // Has to come before publish(), which does the work with the settings made so far.
    run->setPhpPagesEnabled(true);
    run->publish();
    // An assertion rather than an expectation: with no published files, each of the requests below
    // would fail and hide the real cause.
    ASSERT_TRUE(run->getReport().succeeded());

    // Serves the folder just published. The sessions folder it is given was created at the start
    // of the test.
    phppeer::PhpServer server(folder.path("site"), folder.path("sessions"), folder.path("php.log"));
    ASSERT_TRUE(server.running());
    const phppeer::Visitor visitor(folder.path("jar"));
    for (const SPage& page : pages)
    {
        SCOPED_TRACE(page.file + ": " + page.opener);
        const auto answer = visitor.get(server.url("/" + page.file));
        EXPECT_EQ(answer.status, 200);
        // The author's code ran; the user's did not.
        EXPECT_NE(answer.body.find("CODE"), std::string::npos);
        // The openers hold EV and AL apart, so a page showing them as text does not match. The
        // joined word appears only if PHP evaluated one, wherever in the answer that happened.
        EXPECT_EQ(answer.body.find("EVAL"), std::string::npos) << answer.body;
        // For Anywhere the exact spelling is not fixed, so those pages are held only to the checks
        // above: status 200, the author's code run, the user's text not run.
        if (page.userText->place != EPlace::Anywhere)
        {
            // One occurrence is enough here, even where an entry puts the same text into several
            // keys.
            EXPECT_NE(answer.body.find(expectedForm(page.opener, page.userText->place)), std::string::npos)
                << answer.body;
        }
    }

    // In the browser, every text that shows (not an address, which may be
    // rewritten) is the text as typed: in the page's title, its text or an
    // attribute of an element, the menu's rows made by its script included.
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
        GTEST_SKIP() << chromiumtest::chromiumPath << " is missing: scripts/install-deps installs it";
    // The iframes and the calls that check them are built in the same pass, so the two lists stay
    // in step.
    std::string frames;
    std::string checks;
    for (std::size_t i = 0; i < pages.size(); ++i)
    {
        // Leaves out 6 texts placed Anywhere and the slide's link, which is not in the document
        // until used. The other 17 texts with 4 openers make 68 frames.
        if (pages[i].userText->place == EPlace::Anywhere || pages[i].userText->place == EPlace::ScriptUntilUsed)
            continue;
        // The script's check() takes the next iframe by position at each call, not by name. Any
        // iframe added without its check, or in another order, would have the following texts
        // looked for in the wrong page.
        frames += "<iframe src=\"" + pages[i].file + "\"></iframe>\n";
        // The typed text becomes a single-quoted JavaScript string, so the Script form is right
        // whatever the entry's own place: the browser decodes \x3C and \' back to the typed
        // characters. Each call ends in one line break, which the count at the end relies on.
        checks += "  check('" + pages[i].file + "', '" + expectedForm(pages[i].opener, EPlace::Script) + "');\n";
    }
    // The checks run in the window's load handler, which fires only after the iframes have loaded.
    // The lines are written into the pre element in one go after the last check, so a script error
    // on the way leaves it empty rather than half filled.
    const std::string runner = "<!DOCTYPE html>\n<html><head><title>runner</title></head><body>\n" + frames +
                               "<pre id=\"result\"></pre>\n<script>\n"
                               "const lines = [];\n"
                               "let frame = 0;\n"
                               "function check(file, typed) {\n"
                               "  const doc = document.querySelectorAll('iframe')[frame++].contentDocument;\n"
                               "  const seen = [doc.title, doc.body.textContent];\n"
                               "  doc.querySelectorAll('*').forEach((e) => { for (const a of e.attributes) "
                               "seen.push(a.value); });\n"
                               "  lines.push(file + (seen.some((t) => t.includes(typed)) ? ' shown' : ' MISSING'));\n"
                               "}\n"
                               "window.addEventListener('load', function () {\n" +
                               checks +
                               "  document.getElementById('result').textContent = lines.join('\\n');\n"
                               "});\n"
                               "</script></body></html>\n";
    // Written beside the published pages and fetched from the same server, so the runner and its
    // frames share one origin; otherwise contentDocument would be null.
    filetest::writeText(folder.path("site/runner.html"), runner);
    const chromiumtest::SDomDump shown =
        chromiumtest::dumpDom(folder.path(), server.url("/runner.html"), folder.path("chromium.txt"), 800, 600);
    ASSERT_TRUE(shown.exitedCleanly()) << filetest::readText(folder.path("chromium.txt"));
    const std::size_t open = shown.dom.find("<pre id=\"result\">");
    ASSERT_NE(open, std::string::npos) << shown.dom;
    // Cuts out the pre element alone. The runner's script follows it in the dump and contains the
    // words shown and MISSING in its own source, so searching the whole dump would find them every
    // time.
    const std::string result = shown.dom.substr(open, shown.dom.find("</pre>", open) - open);
    EXPECT_EQ(result.find("MISSING"), std::string::npos) << result;
    // An empty result holds no MISSING either, so the lines that say shown are counted too and
    // must equal the number of checks, 68 with the present tables.
    std::size_t count = 0;
    for (std::size_t at = result.find(" shown"); at != std::string::npos; at = result.find(" shown", at + 1))
        ++count;
    EXPECT_EQ(count, static_cast<std::size_t>(std::count(checks.begin(), checks.end(), '\n'))) << result;
    UndoManager::destroyInstance();
}

namespace
{
// Where a slot of the HTML code dialog lies: on a plain page, on a
// responsive one, or on the template a page uses.
enum class EPageKind
{
    Plain,
    Responsive,
    // The text goes on the template, not on the page that is requested, so it has to reach the
    // served page through the template.
    Templated,
};

// What the slot holds: attributes, CSS (neither of them code), or the
// author's own HTML, which may hold PHP on purpose.
enum class ESlotKind
{
    Attributes,
    // In the page's style element.
    Css,
    // In an element's style attribute.
    InlineCss,
    // The one kind whose PHP is meant to run, so it is given a different text and a different
    // expected result.
    AuthorsCode,
};

// The counterpart of SUserText for the slots of the HTML code dialog. The kind selects both the
// text put in and the form looked for, and the page kind decides what holder is.
struct SSlot
{
    const char* name;
    EPageKind page;
    ESlotKind kind;
    // Puts the text into the slot of an element on holder, or of holder.
    void (*put)(Diagram& holder, const stringw& text);
};

void elementAttributes(Diagram& holder, ElementTypeCode code, const stringw& text)
{
    add(&holder, code)->setAdditionalHTMLAttributes(text);
}

// The same slot is listed again for responsive and templated pages where it is to be tested there
// as well. Each entry becomes one page, named after it in lower case.
const SSlot slots[] = {
    {"TextAttributes", EPageKind::Plain, ESlotKind::Attributes,
     [](Diagram& h, const stringw& t) { elementAttributes(h, ElementType::TextNode, t); }},
    {"TextEditAttributes", EPageKind::Plain, ESlotKind::Attributes,
     [](Diagram& h, const stringw& t) { elementAttributes(h, ElementType::TextEdit, t); }},
    {"FormAttributes", EPageKind::Plain, ESlotKind::Attributes,
     [](Diagram& h, const stringw& t) { elementAttributes(h, ElementType::Form, t); }},
    {"TableAttributes", EPageKind::Plain, ESlotKind::Attributes,
     [](Diagram& h, const stringw& t) { elementAttributes(h, ElementType::Table, t); }},
    {"MenuAttributes", EPageKind::Plain, ESlotKind::Attributes,
     [](Diagram& h, const stringw& t) { elementAttributes(h, ElementType::Menu, t); }},
    {"ResponsiveTextAttributes", EPageKind::Responsive, ESlotKind::Attributes,
     [](Diagram& h, const stringw& t) { elementAttributes(h, ElementType::TextNode, t); }},
    {"TemplateTextAttributes", EPageKind::Templated, ESlotKind::Attributes,
     [](Diagram& h, const stringw& t) { elementAttributes(h, ElementType::TextNode, t); }},
    {"BodyAttributes", EPageKind::Plain, ESlotKind::Attributes,
     [](Diagram& h, const stringw& t) { h.setBodyAttributes(t); }},
    {"ResponsiveBodyAttributes", EPageKind::Responsive, ESlotKind::Attributes,
     [](Diagram& h, const stringw& t) { h.setBodyAttributes(t); }},
    {"TemplateBodyAttributes", EPageKind::Templated, ESlotKind::Attributes,
     [](Diagram& h, const stringw& t) { h.setBodyAttributes(t); }},
    {"PageCss", EPageKind::Plain, ESlotKind::Css, [](Diagram& h, const stringw& t) { h.setExtraCss(t); }},
    {"ResponsivePageCss", EPageKind::Responsive, ESlotKind::Css,
     [](Diagram& h, const stringw& t) { h.setExtraCss(t); }},
    {"TemplateCss", EPageKind::Templated, ESlotKind::Css, [](Diagram& h, const stringw& t) { h.setExtraCss(t); }},
    {"TextCss", EPageKind::Plain, ESlotKind::InlineCss,
     [](Diagram& h, const stringw& t) { add(&h, ElementType::TextNode)->setAdditionalCSSStyle(t); }},
    {"HeadCode", EPageKind::Plain, ESlotKind::AuthorsCode, [](Diagram& h, const stringw& t) { h.setHeadCode(t); }},
    {"CodeBeforeHeader", EPageKind::Plain, ESlotKind::AuthorsCode,
     [](Diagram& h, const stringw& t) { h.setAdditionalHTMLCodeBeforeHeader(t); }},
    {"TextCodeBefore", EPageKind::Plain, ESlotKind::AuthorsCode,
     [](Diagram& h, const stringw& t) { add(&h, ElementType::TextNode)->setAdditionalHTMLCodeBefore(t); }},
};

// What each kind of slot is given, and how the served page holds it: the
// attributes and the CSS as typed, their '<' escaped for where they stand
// (a browser reads both back as typed); the author's PHP run.
struct STyped
{
    // Typed is UTF-16 for the model, served is the bytes expected in the answer. Both point to
    // string literals, so the struct can be returned and copied freely.
    const char16_t* typed;
    const char* served;
};
// Called once when the slot is filled and again when the answer is checked, so the text put in and
// the form expected come from a single place.
STyped typedInto(ESlotKind kind)
{
    switch (kind)
    {
    case ESlotKind::Attributes:
        // Only the opening bracket changes. The closing one and the single quotes can stand as
        // they are inside a double-quoted attribute value.
        return {u"data-typed=\"<?='EV'.'AL'?>\"", "data-typed=\"&lt;?='EV'.'AL'?>\""};
    case ESlotKind::Css:
        // A style element does not decode HTML references, so the bracket takes CSS's own escape.
        // The space after 3C belongs to the escape and ends the hex digits.
        return {u"/* <?='EV'.'AL'?> */", "/* \\3C ?='EV'.'AL'?> */"};
    case ESlotKind::InlineCss:
        // The same CSS as above, but inside a style attribute, where HTML references do apply;
        // here both brackets are written as references.
        return {u"/* <?='EV'.'AL'?> */", "/* &lt;?='EV'.'AL'?&gt; */"};
    case ESlotKind::AuthorsCode:
        // Leaves the switch for the return below, which also gives the function a result on every
        // path.
        break;
    }
    return {u"<?php echo 'AU'.'THOR'; ?>", "AUTHOR"};
}

} // namespace

// One page for each slot, each with a PHP element of its own. Every page must show CODE and the
// served form of its slot, and never EVAL; for the author's slots the served form is AUTHOR, the
// output of the PHP put there.
TEST(UserTextUnderPhp, AttributesAndCssOfElementsAndPagesRunNoPhpAndTheAuthorsCodeDoes)
{
    phpsite::SProject p;
    Diagram* first = nullptr;
    std::vector<std::pair<const SSlot*, std::string>> pages;
    for (const SSlot& slot : slots)
    {
        std::string file = std::string(slot.name) + ".php";
        std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
        Diagram* page = p.addPage(stringw(file.c_str()).c_str(), slot.page == EPageKind::Responsive);
        if (!first)
            first = page;
        // Goes on the page itself even when the slot is on a template, so the page that is
        // requested holds PHP in all three page kinds.
        auto* code = static_cast<WebDocumentNodeWebCodeElement*>(add(page, ElementType::CodePHP));
        code->setCode(u"echo 'CO'.'DE';", nullptr);
        Diagram* holder = page;
        if (slot.page == EPageKind::Templated)
        {
            // Gives this page a template of its own and makes it the holder, so the slot's text is
            // put on the template. The page is tied to it by id, and its own PHP element still has
            // to run, as the check for CODE demands.
            holder = static_cast<Diagram*>(p.root->addPageTemplate(nullptr));
            add(holder, ElementType::ContentPlaceholder);
            page->setUseMasterPage(true);
            page->setMasterPageId(holder->getId());
        }
        slot.put(*holder, stringw(typedInto(slot.kind).typed));
        pages.emplace_back(&slot, file);
    }
    p.publish(first);

    phppeer::PhpServer server(p.folder.path("site"), p.folder.path("sessions"), p.folder.path("php.log"));
    ASSERT_TRUE(server.running());
    const phppeer::Visitor visitor(p.folder.path("jar"));
    for (const auto& [slot, file] : pages)
    {
        SCOPED_TRACE(file);
        const auto answer = visitor.get(server.url("/" + file));
        EXPECT_EQ(answer.status, 200);
        EXPECT_NE(answer.body.find("CODE"), std::string::npos) << answer.body;
        EXPECT_EQ(answer.body.find("EVAL"), std::string::npos) << answer.body;
        // For attributes and CSS this finds the escaped text; for the author's slots it finds
        // AUTHOR, which the source holds only in two halves and so proves that the code ran.
        EXPECT_NE(answer.body.find(typedInto(slot->kind).served), std::string::npos) << answer.body;
    }
}

// PHP is usually written with its own opening mark, and often without the
// last closing one; the page around it is served all the same.
TEST(UserTextUnderPhp, PhpCodeWithItsOwnOpeningMarkRuns)
{
    // In turn: a bare statement, a block with both marks, an upper-case mark with blank lines
    // around it, the short echo form, a block left open, and one that closes, gives HTML and opens
    // again without closing. None holds 42, so finding it means PHP did the sum.
    const char16_t* const codes[] = {
        u"echo 6*7;",  u"<?php echo 6*7; ?>", u"\n  <?PHP\necho 6*7;\n?>\n",
        u"<?= 6*7 ?>", u"<?php\necho 6*7;\n", u"<?php echo 6*7; ?><b>after</b><?php echo '!';",
    };
    phpsite::SProject p;
    std::vector<std::string> files;
    Diagram* first = nullptr;
    for (const char16_t* code : codes)
    {
        // The number is the size before the push, so the files run from code0.php to code5.php and
        // share their index with codes.
        files.push_back("code" + std::to_string(files.size()) + ".php");
        Diagram* page = p.addPage(stringw(files.back().c_str()).c_str());
        if (!first)
            first = page;
        static_cast<WebDocumentNodeWebCodeElement*>(add(page, ElementType::CodePHP))->setCode(code, nullptr);
        // Ordinary page text beside the code. If a block left open swallowed the markup after it,
        // this text or the end of the page would be missing from the answer.
        page->insertText(u"text after the code", 0, nullptr);
    }
    p.publish(first);
    phppeer::PhpServer server(p.folder.path("site"), p.folder.path("sessions"), p.folder.path("php.log"));
    ASSERT_TRUE(server.running());
    const phppeer::Visitor visitor(p.folder.path("jar"));
    for (size_t i = 0; i < files.size(); ++i)
    {
        SCOPED_TRACE(utf8(codes[i]));
        const auto answer = visitor.get(server.url("/" + files[i]));
        EXPECT_EQ(answer.status, 200) << answer.body;
        EXPECT_NE(answer.body.find("42"), std::string::npos) << answer.body;
        EXPECT_NE(answer.body.find("text after the code"), std::string::npos) << answer.body;
        // The closing tag stands at the end of the page, so finding it shows that the output was
        // not cut short after the code ran.
        EXPECT_NE(answer.body.find("</html>"), std::string::npos) << answer.body;
    }
}
} // namespace usertextunderphptest
