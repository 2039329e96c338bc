// The page view's text tools in a main window as wide as a common laptop's
// screen, laid out by the toolkit: each on a toolbar row, none left to the
// toolbar's overflow menu.

#include "app/MainFrameTestSupport.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "ui/PageEditorTestSupport.h"
#include "ui/view/TextToolbarRules.h"
#include "ui/view/TextToolbarTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace texttoolsinmainwindowtest
{
using mainframetest::MainFrameWithProject;
using namespace texttoolbar;

namespace
{
// Adds a screenshot helper to the main window fixture; the project itself is built inside the
// test.
class TextToolsInMainWindow : public MainFrameWithProject
{
protected:
    void shoot(const std::string& name, const std::string& caption)
    {
        const char* folder = std::getenv("QF_SHOTS_DIR");
        if (!folder)
            return;
        // Creates the folder with its parents and accepts one that exists already, so the picture
        // and the captions have a place to go.
        std::filesystem::create_directories(folder);
        editortest::screenPixels(Frame).SaveFile(wxString::FromUTF8(std::string(folder) + "/" + name),
                                                 wxBITMAP_TYPE_PNG);
        // Opened for appending, so captions from several shots collect in one file.
        std::ofstream(std::string(folder) + "/captions.txt", std::ios::app) << name << ": " << caption << '\n';
    }
};

TEST_F(TextToolsInMainWindow, EveryTextToolIsOnAToolbarRowInAWindow1024PixelsWide)
{
    openFromCommandLine(saveProject("site.qfdd",
                                    [](WebDocument& project)
                                    {
                                        WebHierarchicalElement* page = project.addPage(nullptr, nullptr, false);
                                        auto* text = static_cast<WebDocumentTextNode*>(
                                            createElementByType(ElementType::TextNode, page, nullptr));
                                        text->setPosition(40, 40, nullptr);
                                        text->insertText(u"Words to format", 0, nullptr);
                                        text->drop();
                                    }));
    ASSERT_TRUE(Frame->getDocument());
    // The width is set before the window is shown, and settling afterwards lets the layout finish
    // before anything is measured.
    Frame->SetSize(0, 0, 1024, 700);
    Frame->Show();
    editortest::settle();
    Frame->setSelectedElement(*Frame->getCurrentPage()->getChildren().begin(), true, true);
    editortest::settle();
    WebDocumentView* view = Frame->getMainView()->getCurrentView();
    ASSERT_NE(view, nullptr);
    // The combo is a pointer that may be null, and its id is first in the list below, so its
    // absence is reported here with a clearer message.
    ASSERT_NE(view->getPositionCombo(), nullptr) << "a fixed-layout page shows the position list too";
    shoot("10-main-window-1024.png",
          "the main window 1024 pixels wide, a text selected: every text tool on the page view's two toolbar rows");

    // The toolbars are picked out of the view's direct children by type, so the test does not
    // depend on how many rows there are or on their order.
    std::vector<wxToolBar*> bars;
    for (wxWindow* child : view->GetChildren())
        if (auto* bar = dynamic_cast<wxToolBar*>(child))
            bars.push_back(bar);
    const int tools[] = {WebDocumentView::positionComboId,
                         hyperlinkToolId,
                         alignLeftToolId,
                         alignCenterToolId,
                         alignRightToolId,
                         justifyToolId,
                         boldToolId,
                         italicToolId,
                         underlineToolId,
                         textShadowToolId,
                         boxShadowToolId,
                         sizeComboId,
                         familyComboId,
                         colourButtonId,
                         bulletListToolId,
                         orderedListToolId,
                         outdentToolId,
                         indentToolId,
                         invisibleCharactersToolId};
    // Each tool is first matched to the toolbar that knows its id, then measured there. A tool in
    // the overflow menu is still found by FindById, so finding it is not enough.
    for (const int id : tools)
    {
        wxToolBar* owner = nullptr;
        for (wxToolBar* bar : bars)
            if (bar->FindById(id))
                owner = bar;
        // This ends the test on failure because owner is dereferenced next. The checks after it
        // only record a failure, so one run can report several misplaced tools.
        ASSERT_NE(owner, nullptr) << id;
        const wxRect area = toolbartest::toolArea(owner, id);
        EXPECT_FALSE(area.IsEmpty()) << "tool " << id << " is in the overflow menu";
        // GetRight is the last pixel inside the rectangle, x + width - 1. In a toolbar 1024 pixels
        // wide the greatest allowed value is therefore 1023.
        EXPECT_LE(area.GetRight(), owner->GetClientSize().x - 1) << id;
        // The tool was measured within its toolbar, so the toolbar must also end inside the view;
        // otherwise a tool could fit its row and still be cut off.
        EXPECT_LE(owner->GetRect().GetRight(), view->GetClientSize().x - 1) << id;
    }
}
} // namespace

} // namespace texttoolsinmainwindowtest
