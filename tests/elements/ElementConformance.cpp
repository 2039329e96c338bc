/*
 * Checks that the element kinds described in a table of rows are built, saved, copied, drawn and
 * published consistently. Most tests build an instance of their row through the element factory,
 * put it through one round trip or drawing, and compare saved bytes, attribute dumps or pixels.
 * The published checks work differently: the suite's set-up publishes the chosen rows once, runs
 * two HTML checkers over the files and opens them together in one browser page. It leaves the
 * results in a shared static record, keyed by row name, which the tests then read. A last test
 * puts the page-element kinds side by side on a single page.
 */
#include "ElementConformance.h"

#include "core/files/CMemoryWriteFile.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "model/ProjectFileTestSupport.h"
#include "model/element/SDrawOptions.h"
#include "model/page/Diagram.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "render/RendererTestSupport.h"
#include "render/ScopedRenderTarget.h"
#include "render/WebRenderer.h"
#include "support/ChildProcess.h"
#include "support/FileTestSupport.h"
#include "support/HeadlessChromium.h"
#include "support/HtmlValidate.h"
#include "support/ScopedRegistration.h"
#include "support/Utf8Text.h"
#include "support/wx/ToolkitRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace conformance
{
using kem::s32;
using kem::core::recti;
using kem::core::stringw;
using kem::io::IAttributes;
using projectfile::Bytes;

namespace
{
// The view the publishing run lays pages out in: the canvas lays each page
// out in it too, and the browser shows the published page in a frame of it.
constexpr s32 viewWidth = kem::render::WebRenderer::defaultMeasuringWidth;
constexpr s32 viewHeight = kem::render::WebRenderer::defaultMeasuringHeight;

// The lowest byte comes first, so the code 0x64636261 gives "abcd". bytesAs searches saved bytes
// for this text, so the order here has to match the order in which a code stands in the file.
std::string codeText(ElementTypeCode code)
{
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += static_cast<char>((code >> (8 * i)) & 0xff);
    return text;
}

// A page kind is the page type itself or a kind whose list of answered types holds it. Such an
// element is made straight under the site and serves as its own page; other kinds need a page made
// for them first.
bool isPageKind(const SConformanceCase& row)
{
    return row.code == ElementType::Page ||
           std::find(row.isOfType.begin(), row.isOfType.end(), ElementType::Page) != row.isOfType.end();
}

// The toolkit's renderer, one for the program, also the application
// renderer the reader and the publishing run ask for pictures.
kem::render::WebRendererWxWidgets& toolkitRenderer()
{
    // Tests get the renderer through this function, because its first call also does the
    // registration below. The registration is a function static, so it happens once and lasts
    // until the program ends.
    kem::render::WebRendererWxWidgets& renderer = wxtest::toolkitRenderer();
    // Registered for the whole program: every case reads and publishes with it.
    static ScopedRegistration<kem::render::WebRenderer> registered(kem::render::globalRendererSlot, &renderer);
    return renderer;
}

// The page has to be laid out before a layout rectangle is read from it, and after the last box
// has been added to it.
void layOutPage(Diagram& page)
{
    kem::render::WebRendererWxWidgets& renderer = toolkitRenderer();
    // The target is held in a local so that it lives until the function returns; the relayout
    // below therefore runs while the renderer has a surface of the view's size.
    auto target = kem::render::ScopedRenderBegin::offscreen(&renderer, viewWidth, viewHeight);
    page.relayout(&renderer, true);
}

// "name=value" per attribute, in order.
std::string dump(const IAttributes& attributes)
{
    // Attribute order is part of the text, so two dumps differ when the same pairs come in another
    // order.
    std::string text;
    for (kem::u32 i = 0; i < attributes.getAttributeCount(); ++i)
    {
        const s32 index = static_cast<s32>(i);
        text += std::string(attributes.getAttributeName(index)) + "=" + utf8(attributes.getStringW(index)) + "\n";
    }
    return text;
}

// The options choose the form that is written: the property window's, the project file's, or with
// null the snapshot. The element is only read, and the caller receives the reference to the new
// attributes.
kem::RefPtr<IAttributes> written(WebHierarchicalElement& element, const SAttributeOptions* options)
{
    auto attributes = kem::RefPtr<IAttributes>::adopt(kem::io::createAttributes());
    element.serializeAttributes(attributes.get(), options);
    return attributes;
}

Bytes siteBytes(WebDocument& site)
{
    auto file = kem::RefPtr<CMemoryWriteFile>::adopt(new CMemoryWriteFile());
    // A failed save is recorded as a test failure, but the function goes on and returns whatever
    // bytes were written.
    EXPECT_TRUE(site.save(file.get(), 0));
    return projectfile::bytesOf(*file);
}

// A clone as the editor's copy makes one: the element, then its children
// (a text element's runs) with their Ids.
kem::RefPtr<WebHierarchicalElement> cloneWithChildren(WebHierarchicalElement& element)
{
    auto copy = kem::RefPtr<WebHierarchicalElement>::adopt(element.clone());
    if (copy)
        element.cloneChildrenInto(copy.get(), nullptr, false);
    return copy;
}

// The saved bytes of the element with the Id and type code given instead of
// its own: what its copy must save.
Bytes bytesAs(WebHierarchicalElement& element, s32 id, ElementTypeCode code, ElementTypeCode ownCode)
{
    // The Id is changed on the live element just for the save and put back at once, so the caller
    // finds the element as it was.
    const s32 ownId = element.getId();
    element.setId(id);
    Bytes bytes = projectfile::savedBytes(&element);
    element.setId(ownId);
    // The element's chunk is the first to hold its code.
    const std::string own = codeText(ownCode);
    const std::string wanted = codeText(code);
    // Both code texts are four characters long, so writing one over the other leaves the length
    // and the later bytes in place. When the two codes are equal the copy changes nothing, and
    // when the code is not found the bytes are returned as saved.
    const auto at = std::search(bytes.begin(), bytes.end(), own.begin(), own.end());
    if (at != bytes.end())
        std::copy(wanted.begin(), wanted.end(), at);
    return bytes;
}

// The probe box a page kind's drawing and browser checks place: a coloured
// text element at a fixed place on the page.
WebDocumentTextNode* addProbeBox(Diagram& page)
{
    // The box gets no text, so its background colour is what makes it visible to the pixel count.
    // At 60, 50 with a size of 180 x 90 it is set to reach from 60 to 240 across and from 50 to
    // 140 down.
    auto* probe = static_cast<WebDocumentTextNode*>(createElementByType(ElementType::TextNode, &page, nullptr));
    probe->drop();
    probe->setPosition(60, 50, nullptr);
    probe->setSize(180, 90, nullptr);
    probe->setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
    probe->setBackgroundColor(0xff3060c0, nullptr);
    return probe;
}

// What the canvas and the browser compare for a row: the element itself, or
// for a page kind the probe box on it.
WebDocumentNode& placedBox(const SConformanceCase& row, SInstance& instance)
{
    // For a page kind this adds a new box on each call, so it is called once per instance, and
    // before layOutPage so that the box takes part in the layout.
    if (isPageKind(row))
        return *addProbeBox(*instance.page);
    return *instance.element;
}
} // namespace

// Builds a site with one element of the row's kind in it. When the factory returns null for the
// kind or its parent, the instance comes back without an element, which callers check before use.
// The site owns the tree, so the instance must outlive work on its page and element.
SInstance makeInstance(const SConformanceCase& row, bool configured)
{
    // The renderer and the type registrations come before the first createElementByType, since the
    // factory can build only kinds it knows.
    toolkitRenderer();
    registerModelElementTypes();
    registerPageElementTypes();
    SInstance instance;
    instance.site = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    WebHierarchicalElement* parent = instance.site.get();
    if (!isPageKind(row))
    {
        instance.page = static_cast<Diagram*>(createElementByType(ElementType::Page, parent, nullptr));
        // The factory hands over a reference of its own; drop gives it up, and the parent's
        // reference keeps the element alive from then on. The same pairing follows the other
        // factory calls.
        instance.page->drop();
        instance.page->setName(u"index.html");
        instance.page->setTitle(u"Conformance");
        parent = instance.page;
        // Some kinds belong inside another element. For these a holder of parentCode is put on the
        // page and the element goes into it; a code of zero leaves the page as the parent.
        if (row.parentCode)
        {
            parent = createElementByType(row.parentCode, instance.page, nullptr);
            if (!parent)
                return instance;
            parent->drop();
        }
    }
    WebHierarchicalElement* made = createElementByType(row.code, parent, nullptr);
    if (!made)
        return instance;
    made->drop();
    instance.element = static_cast<WebDocumentNode*>(made);
    // For a page kind, page and element are one object, so code that lays out or publishes
    // instance.page works for both sorts of row.
    if (isPageKind(row))
        instance.page = static_cast<Diagram*>(made);
    // Configuring comes last, when the element already has its place in a site and page. With
    // configured false the element keeps its defaults, which the read-back tests use as a blank
    // receiver.
    if (configured)
        row.configure(*instance.element);
    return instance;
}

// GoogleTest makes this part of the test's name, so row names have to be unique and consist of
// letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<SConformanceCase>& info)
{
    return info.param.name;
}

// Keeps the rows marked for publishing in their table order. The rows are copied, so the result
// does not depend on the lifetime of the argument.
std::vector<SConformanceCase> publishedRows(const std::vector<SConformanceCase>& rows)
{
    std::vector<SConformanceCase> kept;
    for (const SConformanceCase& row : rows)
        if (row.publishedAsPage)
            kept.push_back(row);
    return kept;
}

void ElementConformance::TearDown()
{
    // The undo manager is one instance for the program; destroying it here keeps undo records from
    // reaching the next test.
    UndoManager::destroyInstance();
}

TEST_P(ElementConformance, FactoryBuildsTheClassUnderEachOfItsCodes)
{
    const SConformanceCase& row = GetParam();
    // Several known codes may lead to the same class. This gathers the ones the factory turns into
    // the row's code, and an empty list means that the factory does not know the kind.
    std::vector<ElementTypeCode> codes;
    for (kem::u32 i = 0; i < getKnownElementTypeCount(); ++i)
        if (getCreatedElementType(getKnownElementTypeCode(i)) == row.code)
            codes.push_back(getKnownElementTypeCode(i));
    ASSERT_FALSE(codes.empty());
    for (ElementTypeCode code : codes)
    {
        // Each code gets a new site, so the child count and the Id comparison are not affected by
        // elements built for the codes before it.
        SInstance holder = makeInstance(row, false);
        WebHierarchicalElement* parent = holder.element->getParent();
        const s32 childrenBefore = static_cast<s32>(parent->getChildren().size());
        WebHierarchicalElement* built = createElementByType(code, parent, nullptr);
        ASSERT_NE(built, nullptr) << codeText(code);
        built->drop();
        // An element asked for under an alias must still report the row's own code, not the alias.
        EXPECT_EQ(codeText(built->getType()), codeText(row.code)) << codeText(code);
        EXPECT_EQ(built->getParent(), parent) << codeText(code);
        EXPECT_EQ(static_cast<s32>(parent->getChildren().size()), childrenBefore + 1) << codeText(code);
        EXPECT_NE(built->getId(), holder.element->getId()) << codeText(code);
        // Checked in both directions: a known code missing from the row's list must be denied,
        // just as a listed one must be confirmed.
        for (kem::u32 i = 0; i < getKnownElementTypeCount(); ++i)
        {
            const ElementTypeCode other = getKnownElementTypeCode(i);
            const bool expected = std::find(row.isOfType.begin(), row.isOfType.end(), other) != row.isOfType.end();
            EXPECT_EQ(built->isOfType(other), expected) << codeText(code) << " isOfType " << codeText(other);
        }
        // The loop above covers codes the factory knows. This one also reaches listed codes that
        // are not in the factory's table.
        for (ElementTypeCode answered : row.isOfType)
            EXPECT_TRUE(built->isOfType(answered)) << codeText(code) << " isOfType " << codeText(answered);
    }
}

TEST_P(ElementConformance, SavingWhatWasLoadedGivesTheSameBytes)
{
    const SConformanceCase& row = GetParam();
    SInstance instance = makeInstance(row, true);
    ASSERT_NE(instance.element, nullptr);
    const Bytes first = siteBytes(*instance.site);
    ProjectFile::ELoadResult result{};
    kem::RefPtr<WebDocument> loaded = projectfile::loadDocument(first, &result);
    ASSERT_EQ(result, ProjectFile::ELR_LOADED);
    // Ids are part of the saved project, so the loaded element is found under the Id of the one
    // that was saved.
    WebHierarchicalElement* element = loaded->findById(instance.element->getId(), true);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(codeText(element->getType()), codeText(row.code));
    // The byte strings are compared inside EXPECT_TRUE, so a failure prints the expression and not
    // two whole project files.
    EXPECT_TRUE(first == siteBytes(*loaded));
}

// The project-file fuzz target starts from a project of every kind, so that
// it reaches every kind's reader: the committed seed is what this program
// writes for the configured kind. QF_WRITE_FUZZ_SEEDS=1 writes the seeds
// anew (commit them).
TEST_P(ElementConformance, ProjectFileFuzzTargetHasASeedOfTheKind)
{
    const SConformanceCase& row = GetParam();
    const std::string path =
        std::string(QF_TEST_DATA_DIR) + "/../../fuzz/corpus/fuzz_projectfile/kind-" + row.name + ".qfdd";
    // Just the variable's presence is tested, so any value turns writing on. The new seed is then
    // read back and checked below like a committed one.
    if (std::getenv("QF_WRITE_FUZZ_SEEDS"))
    {
        SInstance instance = makeInstance(row, true);
        ASSERT_NE(instance.element, nullptr);
        const Bytes bytes = siteBytes(*instance.site);
        filetest::writeText(path, std::string(bytes.begin(), bytes.end()));
    }
    const std::string stored = filetest::readText(path);
    const Bytes seed(stored.begin(), stored.end());
    ASSERT_FALSE(seed.empty()) << path;
    // makeInstance registers the types too, but it runs only when seeds are being written, so the
    // reader needs them registered here.
    registerModelElementTypes();
    registerPageElementTypes();
    ProjectFile::ELoadResult result{};
    kem::RefPtr<WebDocument> loaded = projectfile::loadDocument(seed, &result);
    ASSERT_EQ(result, ProjectFile::ELR_LOADED);
    EXPECT_FALSE(loaded->wasLastLoadDamaged());
    // The kind itself, not one that only answers to its code (a page is a
    // text element too).
    WebElementList answering;
    loaded->collectAllOfType(row.code, answering, true);
    bool found = false;
    for (WebHierarchicalElement* element : answering)
        found = found || element->getType() == row.code;
    EXPECT_TRUE(found);
}

TEST_P(ElementConformance, PropertyWindowFormReadsBackAsWritten)
{
    const SConformanceCase& row = GetParam();
    // The configured element supplies the values and the fresh one starts from defaults. A setting
    // that is written but not read back therefore stays at its default and shows in the dumps,
    // provided the row configures it to something else.
    SInstance instance = makeInstance(row, true);
    SInstance fresh = makeInstance(row, false);
    ASSERT_NE(fresh.element, nullptr);
    const SAttributeOptions grid{SAttributeOptions::EAOF_PROPERTY_WINDOW};
    kem::RefPtr<IAttributes> shown = written(*instance.element, &grid);
    fresh.element->deserializeAttributes(shown.get(), &grid);
    EXPECT_EQ(dump(*written(*fresh.element, &grid)), dump(*shown));
}

TEST_P(ElementConformance, SnapshotFormReadsBackAsWritten)
{
    const SConformanceCase& row = GetParam();
    SInstance instance = makeInstance(row, true);
    SInstance fresh = makeInstance(row, false);
    ASSERT_NE(fresh.element, nullptr);
    kem::RefPtr<IAttributes> snapshot = written(*instance.element, nullptr);
    fresh.element->deserializeAttributes(snapshot.get(), nullptr);
    EXPECT_EQ(dump(*written(*fresh.element, nullptr)), dump(*snapshot));
    // The file form, which holds more, follows from the snapshot as well.
    if (row.fileOnlyData)
        return;
    const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
    kem::RefPtr<IAttributes> saved = written(*instance.element, &file);
    kem::RefPtr<IAttributes> restored = written(*fresh.element, &file);
    // The two elements come from separate instances and keep their own Ids, so the Id is blanked
    // on both sides before comparing.
    saved->setStringW("Id", nullptr);
    restored->setStringW("Id", nullptr);
    EXPECT_EQ(dump(*restored), dump(*saved));
}

TEST_P(ElementConformance, CloneIsEqualAndIndependent)
{
    const SConformanceCase& row = GetParam();
    // A zero cloneCode means the copy has the same type as the original. Otherwise the copy
    // reports another code, and bytesAs writes the row's code over it before the bytes are
    // compared.
    const ElementTypeCode cloneCode = row.cloneCode ? row.cloneCode : row.code;
    SInstance instance = makeInstance(row, true);
    ASSERT_NE(instance.element, nullptr);
    kem::RefPtr<WebHierarchicalElement> copy = cloneWithChildren(*instance.element);
    ASSERT_TRUE(copy);
    EXPECT_EQ(codeText(copy->getType()), codeText(cloneCode));
    // Taken before the copy is touched, because it serves twice: the copy must equal it now, and
    // the original must still equal it after the edits.
    const Bytes original = projectfile::savedBytes(instance.element);
    EXPECT_TRUE(bytesAs(*copy, instance.element->getId(), row.code, cloneCode) == original);

    // Changing the copy's own settings and its text leaves the original.
    auto& node = static_cast<WebDocumentNode&>(*copy);
    node.setBorderMode(WebDocumentNode::EBRD_DASHED, nullptr);
    node.setBorderWidth(7, nullptr);
    node.setBackgroundColor(0xff00ff00, nullptr);
    // Kinds without box settings still have a place of their own.
    node.setPositionAxes(node.getPosition().X + 7, node.getPosition().Y, true, false, nullptr);
    if (node.isOfType(ElementType::TextNode))
        static_cast<WebDocumentTextNode&>(node).insertText(u"changed ", 0, nullptr);
    // This shows that the edits did reach the copy. Without it, edits with no effect would let the
    // independence check below pass for nothing.
    EXPECT_TRUE(bytesAs(*copy, instance.element->getId(), row.code, cloneCode) != original);
    EXPECT_TRUE(projectfile::savedBytes(instance.element) == original);
}

TEST_P(ElementConformance, ToolkitRendererMarksPixelsOnlyInsideTheOutline)
{
    const SConformanceCase& row = GetParam();
    // A page kind draws itself with the probe box on it, unconfigured (no
    // body text) and its background white: only the box may show. A page
    // element draws alone.
    SInstance instance = makeInstance(row, !isPageKind(row));
    ASSERT_NE(instance.element, nullptr);
    ASSERT_TRUE(wxtest::ensureGui());
    // The box is placed before the layout and its outline is read after it. Asked for earlier, the
    // rectangle would not yet come from this layout.
    WebDocumentNode& box = placedBox(row, instance);
    if (isPageKind(row))
    {
        instance.page->setBackgroundMode(WebDocumentNode::EBM_COLOR, nullptr);
        instance.page->setBackgroundColor(0xffffffff, nullptr);
    }
    layOutPage(*instance.page);
    const recti outline = box.getLayoutRect();
    // An outline without area would make the pixel counts below meaningless, so the test stops
    // here.
    ASSERT_GT(outline.getWidth(), 0);
    ASSERT_GT(outline.getHeight(), 0);

    kem::render::WebRendererWxWidgets& renderer = toolkitRenderer();
    rendertest::Canvas canvas(viewWidth, viewHeight);
    {
        // The target lives in an inner scope, so drawing has ended before finish hands over the
        // image.
        auto target =
            kem::render::ScopedRenderBegin::onDC(&renderer, canvas.context(), 1.0f, viewWidth, viewHeight, false);
        ASSERT_TRUE(target.isBegun());
        SDrawOptions options;
        // The element is drawn and not the box: for a page kind that is the page together with its
        // probe box, for other kinds the two are the same.
        instance.element->draw(&renderer, options);
    }
    const wxImage image = canvas.finish();
    const int inside = rendertest::countInked(image, outline.x1, outline.y1, outline.x2, outline.y2);
    // Counting the whole view as well gives the stray pixels by subtraction: 203 inked in all and
    // 200 inside the outline leaves 3 outside, and the test fails.
    const int all = rendertest::countInked(image, 0, 0, viewWidth, viewHeight);
    EXPECT_GT(inside, 0) << "outline " << outline.x1 << " " << outline.y1 << " " << outline.x2 << " " << outline.y2;
    EXPECT_EQ(all - inside, 0) << "outline " << outline.x1 << " " << outline.y1 << " " << outline.x2 << " "
                               << outline.y2;
}

namespace
{
// What the set-up learned about one row. A filled problem means that a step for this row failed,
// and the row's tests report it before looking at anything else.
struct SPublishedRow
{
    std::string problem;
    std::string file;
    // The box as the canvas lays it out, taken before publishing and later compared with the
    // browser's box.
    recti canvas;
    std::string htmlId;
    // Both reports hold the checkers' messages about this row's file; an empty one is a pass.
    std::string checkerReport;
    std::string validateReport;
    // Tells a box that the browser did not list from one listed at zero, which the coordinates
    // alone could not show.
    bool inBrowser = false;
    chromiumtest::SBox browser;
};

// The problem here concerns the run as a whole, such as a browser that is missing or failed; a
// row's own trouble is kept in the row.
struct SPublishedRun
{
    std::string problem;
    std::map<std::string, SPublishedRow> rows;
    // Held by pointer so that the set-up can create the folder and the tear-down can end it, since
    // the published files must last for the whole set-up.
    std::unique_ptr<filetest::TempFolder> folder;
};

// A PHP page reaches the browser as the HTML that PHP makes of it: that is
// what is checked and shown. The problem, or empty.
std::string runPhpPage(std::string& file)
{
    // On success the caller's path is switched to the new file, so "index.php" becomes
    // "index.php.html" and later steps use that. On failure the path is left alone and PHP's
    // output goes into the message.
    const std::string html = file + ".html";
    const testpeer::SFinished ran = testpeer::runToEnd({"/usr/bin/php", "-f", file}, std::chrono::seconds(30));
    if (ran.exitCode != 0)
        return "php failed on " + file + ": " + ran.out;
    filetest::writeText(html, ran.out);
    file = html;
    return {};
}

SPublishedRun& publishedRun()
{
    // The suite's set-up and tear-down are static and have no fixture object, so they share the
    // record with the tests through this function static.
    static SPublishedRun run;
    return run;
}

// Frames of the view's size, one per published page, and a script that lists
// the box of every element with an id in each frame as "frame:id".
std::string framesPage(const std::vector<std::pair<std::string, std::string>>& frames)
{
    // The window's load event comes after the frames have loaded, so their documents are complete
    // when the script reads them. Rectangles are relative to each frame's own viewport, which
    // makes them comparable with the canvas layout of a single page. A box "b" in frame "Page"
    // could give "Page:b 60 50 240 140", that is left, top, right and bottom.
    std::string page = "<!DOCTYPE html>\n<html><head><title>frames</title>\n<style>body { margin: 0 } iframe { "
                       "display: block; border: 0; width: " +
                       std::to_string(viewWidth) + "px; height: " + std::to_string(viewHeight) +
                       "px }</style>\n<script>\n"
                       "window.addEventListener('load', function () {\n"
                       "  const lines = [];\n"
                       "  for (const f of document.querySelectorAll('iframe')) {\n"
                       "    for (const e of f.contentDocument.querySelectorAll('[id]')) {\n"
                       "      const r = e.getBoundingClientRect();\n"
                       "      lines.push(f.name + ':' + e.id + ' ' + r.left + ' ' + r.top + ' ' + r.right + ' ' + "
                       "r.bottom);\n"
                       "    }\n"
                       "  }\n"
                       "  const out = document.createElement('pre');\n"
                       "  out.id = 'boxes';\n"
                       "  out.textContent = lines.join('\\n');\n"
                       "  document.body.appendChild(out);\n"
                       "});\n"
                       "</script></head><body>\n";
    // The frame carries the row's name, which is how a listed box finds its way back to its row.
    for (const auto& [name, file] : frames)
        page += "<iframe name=\"" + name + "\" src=\"file://" + file + "\"></iframe>\n";
    return page + "</body></html>\n";
}
} // namespace

// Does the costly work once for the suite: publish the rows, run the checkers over the files, then
// start the browser once for the pages together. Trouble with one row is noted in that row and the
// loop goes on with the next.
void PublishedElementConformance::SetUpTestSuite()
{
    SPublishedRun& run = publishedRun();
    if (!wxtest::ensureGui())
    {
        run.problem = "the toolkit did not start";
        return;
    }
    run.folder = std::make_unique<filetest::TempFolder>();
    std::vector<std::pair<std::string, std::string>> frames;
    std::vector<std::string> files;
    for (const SConformanceCase& row : publishedRows(allRows()))
    {
        // The entry is made before anything can fail, so a row that is not built still has a place
        // for its problem.
        SPublishedRow& out = run.rows[row.name];
        SInstance instance = makeInstance(row, true);
        if (!instance.element)
        {
            out.problem = "not built";
            continue;
        }
        WebDocumentNode& box = placedBox(row, instance);
        layOutPage(*instance.page);
        // The rectangle and the HTML Id are copied out here because the instance, and the site
        // with it, goes away at the end of this pass of the loop.
        out.canvas = box.getLayoutRect();
        out.htmlId = utf8(box.getHTMLId());
        // Each row publishes into a folder of its own name, so pages that share a name such as
        // index.html do not overwrite one another.
        auto publishing = kem::RefPtr<WebSitePublishingRun>::adopt(new WebSitePublishingRun(
            instance.site.get(), run.folder->wide(row.name).c_str(), instance.page, false, false, nullptr));
        out.file = utf8(publishing->publish());
        UndoManager::destroyInstance();
        if (out.file.empty())
        {
            out.problem = "the page was not published";
            continue;
        }
        if (out.file.ends_with(".php"))
        {
            out.problem = runPhpPage(out.file);
            if (!out.problem.empty())
                continue;
        }
        frames.emplace_back(row.name, out.file);
        files.push_back(out.file);
    }

    // Each checker names the file on each of its messages.
    const auto shareOut = [&run](const std::string& report, std::string SPublishedRow::*field)
    {
        // A message goes to the row whose path its line contains. The field argument says which
        // report to fill, so one function serves both checkers.
        for (auto& [name, out] : run.rows)
        {
            if (out.file.empty())
                continue;
            std::istringstream lines(report);
            for (std::string line; std::getline(lines, line);)
                if (line.find(out.file) != std::string::npos)
                    out.*field += line + "\n";
        }
        // When a checker did not run, its output names no file and the loop above would leave the
        // reports empty, which reads as a pass. The whole output is therefore set as the report of
        // each row.
        if (report.find("cannot start") != std::string::npos || report == "the checker failed")
            for (auto& [name, out] : run.rows)
                out.*field = report;
    };
    if (!files.empty())
    {
        shareOut(htmlcheck::runChecker(files), &SPublishedRow::checkerReport);
        shareOut(htmlcheck::runHtmlValidate(files), &SPublishedRow::validateReport);
    }

    // The checkers have already run at this point, so a missing browser does not cost their
    // results.
    if (::access(chromiumtest::chromiumPath, X_OK) != 0)
    {
        run.problem = std::string(chromiumtest::chromiumPath) + " is missing: scripts/install-deps installs it";
        return;
    }
    const std::string index = run.folder->path("frames.html");
    filetest::writeText(index, framesPage(frames));
    const std::string errors = run.folder->path("chromium-errors.txt");
    // The frames page reads its frames' documents: local files are one
    // origin only with file access allowed.
    const chromiumtest::SDomDump shown = chromiumtest::dumpDom(run.folder->path(), index, errors, viewWidth, viewHeight,
                                                               {"--allow-file-access-from-files"});
    if (!shown.exitedCleanly())
    {
        run.problem = "the browser failed: " + filetest::readText(errors);
        return;
    }
    const std::map<std::string, chromiumtest::SBox> listed = chromiumtest::listedBoxes(shown.dom);
    // The key joins the frame name and the HTML Id as the frames page wrote them. A row without a
    // match keeps inBrowser false, and its box test fails with the Id in the message.
    for (auto& [name, out] : run.rows)
        if (const auto found = listed.find(name + ":" + out.htmlId); found != listed.end())
        {
            out.inBrowser = true;
            out.browser = found->second;
        }
}

void PublishedElementConformance::TearDownTestSuite()
{
    publishedRun().folder.reset();
    publishedRun().rows.clear();
    UndoManager::destroyInstance();
}

TEST_P(PublishedElementConformance, HtmlPassesTheNuChecker)
{
    const SPublishedRow& out = publishedRun().rows[GetParam().name];
    // The row's problem is asserted first, so a page that was not published fails with that reason
    // and not on an empty report.
    ASSERT_EQ(out.problem, "");
    EXPECT_EQ(out.checkerReport, "");
}

TEST_P(PublishedElementConformance, HtmlPassesHtmlValidate)
{
    const SPublishedRow& out = publishedRun().rows[GetParam().name];
    ASSERT_EQ(out.problem, "");
    EXPECT_EQ(out.validateReport, "");
}

TEST_P(PublishedElementConformance, ChromiumShowsTheBoxWhereTheCanvasLaysItOut)
{
    ASSERT_EQ(publishedRun().problem, "");
    const SPublishedRow& out = publishedRun().rows[GetParam().name];
    ASSERT_EQ(out.problem, "");
    ASSERT_TRUE(out.inBrowser) << out.htmlId << " is not in the published page";
    const recti& c = out.canvas;
    const chromiumtest::SBox& b = out.browser;
    // A row that takes no room must have a box of zero size, either within one pixel of the canvas
    // corner or exactly at 0, 0. With the canvas at 10, 20, browser boxes 11 20 11 20 and 0 0 0 0
    // pass, while 11 20 30 20 fails because it has a width.
    if (!GetParam().takesRoom)
    {
        const bool atCorner = (std::abs(b.x1 - c.x1) <= 1 && std::abs(b.y1 - c.y1) <= 1) ||
                              (b.x1 == 0 && b.y1 == 0);
        EXPECT_TRUE(atCorner && b.x2 == b.x1 && b.y2 == b.y1)
            << "canvas " << c.x1 << " " << c.y1 << ", browser " << b.x1 << " " << b.y1 << " " << b.x2 << " " << b.y2;
        return;
    }
    // The four edges are compared one by one with a tolerance of one pixel. Against a canvas right
    // edge of 240, a browser edge of 241 passes and 242 fails.
    const bool near = std::abs(b.x1 - c.x1) <= 1 && std::abs(b.y1 - c.y1) <= 1 && std::abs(b.x2 - c.x2) <= 1 &&
                      std::abs(b.y2 - c.y2) <= 1;
    EXPECT_TRUE(near) << "canvas " << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2 << ", browser " << b.x1 << " "
                      << b.y1 << " " << b.x2 << " " << b.y2;
}

// Every page-element kind together on one page, each configured as its row
// does: the page passes both checkers (ids, scripts and styles of different
// kinds side by side). The PHP code element is left out: its page is PHP,
// which its own row runs through PHP first.
TEST(ElementConformanceTogether, APageWithEveryKindPassesBothCheckers)
{
    toolkitRenderer();
    registerModelElementTypes();
    registerPageElementTypes();
    auto site = kem::RefPtr<WebDocument>::adopt(new WebDocument());
    auto* page = static_cast<Diagram*>(createElementByType(ElementType::Page, site.get(), nullptr));
    page->drop();
    page->setName(u"index.html");
    page->setTitle(u"Every kind");
    std::string kinds;
    for (const SConformanceCase& row : publishedRows(allRows()))
    {
        // A page kind cannot join in either, since it would be a page of its own beside this one.
        if (isPageKind(row) || row.code == ElementType::CodePHP)
            continue;
        WebHierarchicalElement* parent = page;
        // Each row that needs a holder gets a new one, so kinds with the same parentCode do not
        // share it.
        if (row.parentCode)
        {
            parent = createElementByType(row.parentCode, page, nullptr);
            ASSERT_NE(parent, nullptr) << row.name;
            parent->drop();
        }
        WebHierarchicalElement* made = createElementByType(row.code, parent, nullptr);
        ASSERT_NE(made, nullptr) << row.name;
        made->drop();
        row.configure(*static_cast<WebDocumentNode*>(made));
        kinds += std::string(row.name) + " ";
    }
    // The rows' configure functions have all run on this page by now; this confirms that none of
    // them renamed it. The collected kind names go into the failure messages, as one page stands
    // for many rows.
    ASSERT_EQ(utf8(page->getName()), "index.html") << kinds;
    layOutPage(*page);
    filetest::TempFolder folder;
    auto publishing = kem::RefPtr<WebSitePublishingRun>::adopt(
        new WebSitePublishingRun(site.get(), folder.wide("site").c_str(), page, false, false, nullptr));
    const std::string file = utf8(publishing->publish());
    UndoManager::destroyInstance();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(htmlcheck::runChecker({file}), "") << kinds;
    EXPECT_EQ(htmlcheck::runHtmlValidate({file}), "") << kinds;
}
} // namespace conformance
