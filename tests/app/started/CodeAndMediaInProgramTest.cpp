// Code and media elements in the running program: the project opened from
// the command line shows a JavaScript element's box and a video's poster on
// the canvas; a double click on the code element opens the code dialog, the
// typed code is saved with the project, and Ctrl+Z and Ctrl+Y take it back
// and bring it again, one step each. Screenshots of each stage go to the
// test results (and, with QF_SHOTS_DIR set, there too).

#include "StartedProgram.h"
#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "elements/code/WebDocumentNodeWebCodeElement.h"
#include "model/page/Diagram.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/SAttributeOptions.h"
#include "model/tree/UndoManager.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>

namespace codeandmediainprogramtest
{
namespace
{
using namespace startedtest;

constexpr unsigned long codeColour = 0xd02080;
constexpr unsigned long posterColour = 0x20a0d0;

class CodeAndMediaInProgram : public StartedProgram
{
protected:
    void add(WebHierarchicalElement* page, ElementTypeCode code, const std::function<void(kem::io::IAttributes&)>& fill)
    {
        WebHierarchicalElement* element = createElementByType(code, page, nullptr);
        element->drop();
        auto set = kem::RefPtr<kem::io::IAttributes>::adopt(kem::io::createAttributes());
        fill(*set);
        const SAttributeOptions file{SAttributeOptions::EAOF_PROJECT_FILE};
        element->deserializeAttributes(set.get(), &file);
    }

    std::string saveProject()
    {
        registerModelElementTypes();
        registerPageElementTypes();
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        WebHierarchicalElement* page = project->addPage(nullptr, nullptr, false);
        const std::string poster = (Home / "poster.png").string();
        wxImage picture(220, 250);
        picture.SetRGB(wxRect(0, 0, 220, 250), (posterColour >> 16) & 0xff, (posterColour >> 8) & 0xff,
                       posterColour & 0xff);
        EXPECT_TRUE(picture.SaveFile(wxString::FromUTF8(poster), wxBITMAP_TYPE_PNG));
        add(page, ElementType::CodeJavaScript,
            [](kem::io::IAttributes& a)
            {
                a.addPosition("Position", {40, 30});
                a.addColor("BackgroundColor", 0xff000000 | codeColour);
            });
        add(page, ElementType::HTML5Video,
            [&](kem::io::IAttributes& a)
            {
                a.addPosition("Position", {240, 30});
                a.addStringW("PosterImage", kem::core::utf8ToWide(poster.c_str()).c_str());
            });
        add(page, ElementType::HTML5Audio, [](kem::io::IAttributes& a) { a.addPosition("Position", {40, 300}); });
        const std::string path = (Home / "media.qfdd").string();
        EXPECT_TRUE(project->saveAs(kem::core::utf8ToWide(path.c_str()), 0));
        UndoManager::destroyInstance();
        return path;
    }

    // The JavaScript element's code as the saved project holds it.
    static std::string savedCode(const std::string& path)
    {
        auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
        if (project->loadFromFile(kem::core::utf8ToWide(path.c_str())) != ProjectFile::ELR_LOADED)
            return "(not loaded)";
        WebElementList found;
        project->collectAllOfType(ElementType::CodeJavaScript, found, false);
        if (found.size() != 1)
            return "(no code element)";
        return kem::core::wideToUtf8(static_cast<WebDocumentNodeWebCodeElement*>(*found.begin())->getCode()).c_str();
    }

    void keep(const wxImage& shot, const std::string& name)
    {
        save(shot, name);
        if (const char* shots = std::getenv("QF_SHOTS_DIR"))
            shot.SaveFile(wxString::FromUTF8(std::string(shots) + "/" + name), wxBITMAP_TYPE_PNG);
    }

    // Ctrl+S, then the saved code once the file holds what is expected.
    bool savedAs(Window main, const std::string& path, const std::string& expected)
    {
        X.focus(main);
        X.typeKeys({XK_Control_L}, XK_s);
        return waitFor([&] { return savedCode(path) == expected; }, stepTimeLimit);
    }
};
} // namespace

TEST_F(CodeAndMediaInProgram, CodeDialogEditsAreSavedUndoneAndRedone)
{
    // A desktop's window manager stacks the code dialog over the canvas.
    ASSERT_TRUE(startWindowManager()) << Manager->output();
    const std::string path = saveProject();
    start({path}, {"QF_NO_SPLASH_WAIT=1"});
    Window main = None;
    waitFor([&] { return (main = X.findWindow(Child, EWindowKind::Normal)) != None || !running(); }, startTimeLimit);
    ASSERT_NE(main, None) << readFile(ErrorLog);

    // The fill inside the 1-pixel borders; the poster stretched over the
    // video's box above its 32-pixel control bar.
    const std::optional<wxRect> code = waitForBox(main, codeColour, 148, 98);
    ASSERT_TRUE(code) << "the code element is not on the canvas";
    ASSERT_TRUE(waitForBox(main, posterColour, 220, 218)) << "the video's poster is not on the canvas";
    keep(X.capture(main), "media-program-opened.png");

    X.focus(main);
    X.click(main, code->x + code->width / 2, code->y + 10);
    X.click(main, code->x + code->width / 2, code->y + 10);
    const Window dialog = waitForDialog("Edit code");
    ASSERT_NE(dialog, None) << "a double click does not open the code dialog";
    const wxImage empty = X.capture(dialog);
    X.typeText("var shown = 1;");
    wxImage typed;
    EXPECT_TRUE(waitFor(
        [&]
        {
            typed = X.capture(dialog);
            return typed.IsOk() && empty.IsOk() && typed.GetSize() == empty.GetSize() &&
                   std::memcmp(typed.GetData(), empty.GetData(), 3 * typed.GetWidth() * typed.GetHeight()) != 0;
        },
        stepTimeLimit))
        << "the typed code does not show";
    keep(typed, "media-program-code-dialog.png");
    // Cancel, then OK.
    ASSERT_TRUE(clickButton(dialog, 1, 2));
    ASSERT_TRUE(waitUntilDialogGone("Edit code"));

    EXPECT_TRUE(savedAs(main, path, "var shown = 1;")) << savedCode(path);
    X.typeKeys({XK_Control_L}, XK_z);
    EXPECT_TRUE(savedAs(main, path, "")) << "Ctrl+Z: " << savedCode(path);
    // The canvas has painted the poster the closed dialog covered.
    EXPECT_TRUE(waitForBox(main, posterColour, 220, 218)) << "the code dialog stays on the canvas";
    keep(X.capture(main), "media-program-code-undone.png");
    X.typeKeys({XK_Control_L}, XK_y);
    EXPECT_TRUE(savedAs(main, path, "var shown = 1;")) << "Ctrl+Y: " << savedCode(path);
    keep(X.capture(main), "media-program-code-redone.png");

    closeAndExpectCleanEnd(main);
}

} // namespace codeandmediainprogramtest
