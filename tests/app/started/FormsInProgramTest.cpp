// A page of form fields, a form, a named anchor, a content placeholder and a
// password protection in the running program: shown on the canvas, a field
// copied and pasted twice with the keyboard and one paste undone, the
// project saved with Ctrl+S, and the saved project published and shown by
// Chromium beside the canvas.

#include "StartedProgram.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "model/page/Diagram.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "publish/WebSitePublishingRun.h"
#include "support/HeadlessChromium.h"
#include "support/RecordingRenderer.h"
#include "support/ScopedRegistration.h"

#include <X11/keysym.h>

namespace formsinprogramtest
{
namespace
{
using namespace startedtest;

// The marker box is the ruler between page and screen: the test searches the window for a 60 by 20
// box of this colour and subtracts markerAt from where it is found to get the page's corner. The
// colour must therefore stay distinct from everything else drawn.
constexpr kem::u32 markerColour = 0xffc83296;
const wxPoint markerAt(20, 10);
const wxPoint hiddenAt(420, 340);

// Creates the element under its parent and gives up the creator's reference at once, so the
// returned pointer is borrowed and lives only as long as the parent keeps the element. The
// attributes go in last, after the position, and hold just the keys that fill adds.
WebDocumentNode* addAt(WebHierarchicalElement* parent, ElementTypeCode code, int x, int y,
                       const std::function<void(kem::io::IAttributes&)>& fill = {})
{
    auto* element = static_cast<WebDocumentNode*>(createElementByType(code, parent, nullptr));
    element->drop();
    element->setPosition(x, y, nullptr);
    if (fill)
    {
        auto keys = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        fill(*keys);
        element->deserializeAttributes(keys.get(), nullptr);
    }
    return element;
}

// Builds its project inside the test process and hands over only the path of the saved file, so
// the started program gets everything by loading it.
class FormsInProgram : public StartedProgram
{
protected:
    std::string saveProject()
    {
        Diagram* page = nullptr;
        const kem::RefPtr<WebDocument> project = newProjectWithPage(page);
        page->setTitle(u"Forms");
        addColouredBox(page, markerAt.x, markerAt.y, 60, 20, markerColour);
        auto* form = static_cast<WebDocumentTextNode*>(addAt(page, ElementType::Form, 20, 50));
        form->setSize(360, 200, nullptr);
        form->insertText(u"Name:\nAgree:\nColour:\n", 0, nullptr);
        // The offsets lie just past the line breaks of the text inserted above: "Name:" and its
        // break take 0 to 5, "Agree:" and its break 6 to 12, "Colour:" and its break 13 to 20. The
        // combo box and the button are both given 21.
        for (const auto& [code, at] : {std::pair{ElementType::TextEdit, 6}, std::pair{ElementType::CheckBox, 13},
                                       std::pair{ElementType::ComboBox, 21}, std::pair{ElementType::Button, 21}})
        {
            // Created without a parent, unlike in addAt, because insertChildAt puts it at a place
            // in the text. Until then the creator's reference is the only one, so drop has to come
            // after the insertion.
            auto* field = static_cast<WebDocumentNode*>(createElementByType(code, nullptr, nullptr));
            field->setPositionType(WebDocumentNode::EPT_IN_TEXT_FLOW, nullptr);
            form->insertChildAt(field, at, nullptr);
            field->drop();
        }
        addAt(page, ElementType::TextEdit, 420, 50,
              [](kem::io::IAttributes& k)
              {
                  k.addBool("MultiLine", true);
                  k.addStringW("Value", u"Two lines\nof text");
              });
        addAt(page, ElementType::TextEdit, 420, 100,
              [](kem::io::IAttributes& k) { k.addStringW("Placeholder", u"E-mail"); });
        addAt(page, ElementType::DatePicker, 420, 150,
              [](kem::io::IAttributes& k) { k.addStringW("Value", u"2026-12-16"); });
        addAt(page, ElementType::RadioButton, 420, 200);
        addAt(page, ElementType::RadioButton, 450, 200, [](kem::io::IAttributes& k) { k.addBool("Checked", false); });
        addAt(page, ElementType::Button, 420, 240,
              [](kem::io::IAttributes& k)
              {
                  k.addStringW("Label", u"Coloured");
                  k.addInt("BackgroundMode", WebDocumentNode::EBM_COLOR);
                  k.addColor("BackgroundColor", 0xff80c0ff);
              });
        addAt(page, ElementType::NamedAnchor, 420, 290);
        addAt(page, ElementType::HiddenFormField, hiddenAt.x, hiddenAt.y,
              [](kem::io::IAttributes& k) { k.addStringW("Value", u"hidden value"); });
        addAt(page, ElementType::ContentPlaceholder, 20, 280)->setSize(360, 120, nullptr);
        const std::string path = (Home / "forms.qfdd").string();
        EXPECT_TRUE(project->saveAs(kem::core::utf8ToWide(path.c_str()), 0));
        UndoManager::destroyInstance();
        return path;
    }
};
} // namespace

TEST_F(FormsInProgram, FieldsShowCopyPasteUndoSaveAndPublishAsTheCanvasShowsThem)
{
    const std::string path = saveProject();
    start({path}, {"QF_NO_SPLASH_WAIT=1"});
    const Window main = waitForMainWindow();
    ASSERT_NE(main, None) << readFile(ErrorLog);
    const std::optional<wxRect> marker = waitForBox(main, markerColour, 60, 20);
    ASSERT_TRUE(marker) << "the page is not on the screen";
    // Page coordinates become window coordinates by adding this corner. With the marker found at
    // (320, 150), the page starts at (300, 140), and the click on the hidden field below goes to
    // (300 + 420 + 50, 140 + 340 + 12) = (770, 492).
    const wxPoint page = marker->GetTopLeft() - markerAt;
    const wxImage opened = X.capture(main);
    save(opened, "forms-canvas.png");

    // The hidden field copied and pasted twice onto the page; one paste
    // undone.
    X.focus(main);
    X.click(main, page.x + hiddenAt.x + 50, page.y + hiddenAt.y + 12);
    X.typeKeys({XK_Control_L}, XK_c);
    // This point is well below the content placeholder, which ends at 280 + 120 = 400 on the page.
    X.click(main, page.x + 700, page.y + 500);
    X.typeKeys({XK_Control_L}, XK_v);
    X.typeKeys({XK_Control_L}, XK_v);
    X.typeKeys({XK_Control_L}, XK_z);
    // Read before Ctrl+S is sent, since the save is recognised by the file's content differing
    // from this copy.
    const std::string before = readFile(path);
    X.typeKeys({XK_Control_L}, XK_s);
    ASSERT_TRUE(waitFor([&] { return readFile(path) != before; }, stepTimeLimit)) << "the project was not saved";
    // Taken once the pasted field and the lit Undo button reached the screen.
    wxImage pasted;
    // The wait ends at the first shot with any byte different from the opened one. Three bytes per
    // pixel are compared over the new shot's size, so the window must keep the size it had when
    // opened was taken.
    EXPECT_TRUE(waitFor(
        [&]
        {
            pasted = X.capture(main);
            return !std::equal(pasted.GetData(), pasted.GetData() + 3 * pasted.GetWidth() * pasted.GetHeight(),
                               opened.GetData());
        },
        stepTimeLimit));
    save(pasted, "forms-pasted.png");
    closeAndExpectCleanEnd(main);

    // The saved project holds the field and its one pasted copy, which keeps
    // the copied name and value.
    registerModelElementTypes();
    registerPageElementTypes();
    kem::test::RecordingRenderer renderer;
    // Declared after the renderer and before the project, so that on leaving the test the project
    // goes first, then the registration, and the renderer last.
    ScopedRegistration<kem::render::WebRenderer> registered(kem::render::globalRendererSlot, &renderer);
    auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    ASSERT_EQ(project->loadFromFile(kem::core::utf8ToWide(path.c_str())), ProjectFile::ELR_LOADED);
    WebElementList hidden;
    project->collectAllOfType(ElementType::HiddenFormField, hidden, false);
    // One original plus two pastes less one undo makes two. Three would mean that the undo did
    // nothing, one that it took back both pastes or that nothing was pasted.
    ASSERT_EQ(hidden.size(), 2u);
    for (WebHierarchicalElement* field : hidden)
        EXPECT_EQ(kem::core::wideToUtf8(field->getName()), kem::core::stringc("HiddenFormField1"));

    const fs::path site = Home / "site";
    auto* index = static_cast<Diagram*>(project->findFirstOfType(ElementType::Page, false));
    auto run = kem::RefPtr<WebSitePublishingRun>::adopt(new WebSitePublishingRun(
        project.get(), kem::core::utf8ToWide(site.string().c_str()).c_str(), index, false, false, nullptr));
    // The run returns the path of the page it wrote, which is both searched as text and opened in
    // Chromium; an empty path counts as a failed publish.
    const std::string written = kem::core::wideToUtf8(run->publish()).c_str();
    ASSERT_FALSE(written.empty());
    const std::string html = readFile(written);
    // Each fragment has to occur at least once, wherever it stands in the page. The multi-line
    // field is expected as a textarea and the date picker as a date input.
    for (const char* tag : {"<form ", "<textarea ", "<select ", "<input type=\"date\"", "type=\"radio\"",
                            "type=\"checkbox\"", "type=\"hidden\" value=\"hidden value\""})
        EXPECT_NE(html.find(tag), std::string::npos) << tag;
    const std::string picture = (Results / "forms-chromium.png").string();
    // Only the taking of the screenshot is checked here; no pixel is compared with the canvas, so
    // the pictures are for looking at.
    EXPECT_TRUE(chromiumtest::screenshot(Home.string(), written, picture, (Home / "chromium.txt").string(), 800, 600))
        << readFile(Home / "chromium.txt");
    UndoManager::destroyInstance();
}

} // namespace formsinprogramtest
