// The new-site dialog over a templates folder: what it lists and in which
// order, the pictures it shows, and the path it gives back; with the shipped
// templates, driven by the pointer as the user drives it.

#include "dialogs/WebsiteFromTemplateDialog.h"

#include "DialogTestSupport.h"
#include "core/text/kemUtf.h"
#include "support/FileTestSupport.h"
#include "support/Utf8Text.h"
#include "support/wx/XProgramWindows.h"
#include "ui/shell/NamedBitmaps.h"
#include "ui/widgets/ImageListControl.h"

#include <X11/extensions/XTest.h>
#include <sys/stat.h>
#include <wx/imaglist.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace websitefromtemplatedialogtest
{
using dialogtest::showModalAnd;
using kem::core::stringw;

namespace
{
// The labels in the order of the dialog's entries, so that one comparison covers both the content
// and the sorting.
std::vector<std::string> labels(const WebsiteFromTemplateDialog& dialog)
{
    std::vector<std::string> shown;
    for (const WebsiteFromTemplateDialog::SPrefab& entry : dialog.getEntries())
        shown.push_back(utf8(entry.displayName));
    return shown;
}

// A picture of one colour saved as PNG whatever the file's extension.
void writePicture(const std::string& path, int width, int height, unsigned char red, unsigned char green,
                  unsigned char blue)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), red, green, blue);
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
}

// The colour as text, such as "200,0,0", so that a failed comparison shows the colours themselves.
std::string rgbAt(const wxBitmap& bitmap, int x, int y)
{
    const wxImage image = bitmap.ConvertToImage();
    return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + "," +
           std::to_string(image.GetBlue(x, y));
}

// Lets the toolkit lay out and paint until done answers true.
bool settleUntil(const std::function<bool()>& done)
{
    // A limit of 20 seconds keeps a condition that never comes true from hanging the run. The
    // caller gets false and decides what that means.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        // With true, a yield inside another yield returns quietly instead of raising an assertion.
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Builds a templates folder for each test. The dialog lists by file name, so the template files
// need no real content.
class TemplateDialog : public dialogtest::GuiTest
{
protected:
    // A template is a ".qfdt" file, and its description a ".txt" file of the same name beside it.
    // An empty description writes no file, which leaves the template with its default label and
    // priority.
    void addTemplate(const std::string& name, const std::string& description = "")
    {
        filetest::writeText(folder.path(name + ".qfdt"), "not read by the dialog");
        if (!description.empty())
            filetest::writeText(folder.path(name + ".txt"), description);
    }
    stringw path(const std::string& name) const { return folder.wide(name); }

    filetest::TempFolder folder;
};

TEST_F(TemplateDialog, ListsEmptyPageFirstThenTemplatesByPriorityAndLabel)
{
    addTemplate("Zeta");
    addTemplate("alpha");
    addTemplate("Mid");
    addTemplate("urgent", "priority: -3\n");
    addTemplate("named", "displaytext:Big Shop;");
    addTemplate("spaced", "displaytext: shop;");
    // Every template before "Empty Page" by priority: it stays first.
    addTemplate("early", "priority:-2147483648 displaytext:Early;");
    filetest::writeText(folder.path("notes.txt"), "priority: -9");
    filetest::writeText(folder.path("site.qfdd"), "a project, not a template");

    WebsiteFromTemplateDialog dialog(nullptr, u"New Website", u"Please select a template for the new web site.",
                                     folder.wide());

    // Lower priorities come first: -2147483648, then -3, then the templates without one, sorted by
    // label. Labels taken from file names are in lower case, while a "displaytext" is kept as
    // written up to its ";", including a leading blank. The order goes by character code, so "
    // shop" precedes "Big Shop" and that precedes "alpha".
    const std::vector<std::string> expected = {"Empty Page", "Early", "urgent", " shop",
                                               "Big Shop",   "alpha", "mid",    "zeta"};
    EXPECT_EQ(labels(dialog), expected);
    // Eight rows: the lone description and the project file are not listed.
    EXPECT_EQ(dialog.getList()->getItemCount(), static_cast<kem::s32>(expected.size()));
    EXPECT_EQ(dialog.getList()->getSelection(), 0);
    // The first row is selected from the start and has the empty path, which tells the opener to
    // begin without a template.
    EXPECT_EQ(utf8(dialog.getSelectedTemplatePath()), "");
    EXPECT_EQ(utf8(dialog.getEntries()[2].filePath), folder.path("urgent.qfdt"));
    EXPECT_EQ(dialog.getEntries()[2].priority, -3);
    // The priority a template gets when its description gives none; it sorts behind templates with
    // smaller numbers.
    EXPECT_EQ(dialog.getEntries()[6].priority, 9999999);
}

// Only a regular file of a sane size is a description: a folder or a pipe of
// that name, or a file far too large, is skipped without a message, and the
// template keeps its label from the file name.
TEST_F(TemplateDialog, ADescriptionThatIsNoRegularFileOrTooLargeIsSkipped)
{
    addTemplate("blog");
    std::filesystem::create_directories(folder.path("blog.txt"));
    addTemplate("shop");
    // Opening a pipe for reading waits until somebody writes to it, so a dialog that tried to read
    // this one would hang.
    ASSERT_EQ(::mkfifo(folder.path("shop.txt").c_str(), 0600), 0);
    addTemplate("huge");
    filetest::writeText(folder.path("huge.txt"), "priority:-5 displaytext:Huge;");
    // Growing the file keeps the valid text at its start. Only the size can make the dialog skip
    // it: if it were read, priority -5 would put "Huge" before "Small".
    std::filesystem::resize_file(folder.path("huge.txt"), 64 * 1024 * 1024);
    addTemplate("small", "priority:-1 displaytext:Small;");

    WebsiteFromTemplateDialog dialog(nullptr, u"New Website", u"", folder.wide());

    EXPECT_EQ(labels(dialog), (std::vector<std::string>{"Empty Page", "Small", "blog", "huge", "shop"}));
}

// The program's templates and the user's own, listed together in one order,
// each with its own picture where the list draws it.
TEST_F(TemplateDialog, TemplatesOfTwoFoldersAreListedTogetherWithTheirPictures)
{
    // The folder given first holds the template with the higher number. "Mine", with 10, has to
    // come before "Shop", with 20, so the sorting must run over both folders together and not
    // within each.
    addTemplate("shop", "priority: 20\ndisplaytext:Shop;");
    writePicture(folder.path("shop.bmp"), 130, 150, 200, 0, 0);
    filetest::TempFolder user;
    filetest::writeText(user.path("mine.qfdt"), "not read by the dialog");
    filetest::writeText(user.path("mine.txt"), "priority: 10\ndisplaytext:Mine;");
    writePicture(user.path("mine.bmp"), 130, 150, 0, 0, 200);
    kem::core::array<stringw> folders;
    folders.push_back(folder.wide());
    folders.push_back(user.wide());

    WebsiteFromTemplateDialog dialog(nullptr, u"New Website", u"", folders);

    EXPECT_EQ(labels(dialog), (std::vector<std::string>{"Empty Page", "Mine", "Shop"}));
    EXPECT_EQ(utf8(dialog.getEntries()[1].filePath), user.path("mine.qfdt"));
    const wxImageList* images = dialog.getList()->getImageList();
    ASSERT_TRUE(images);
    // Read from the list's images through the entry's own index. Sorting swaps the two templates,
    // and the colours show that each kept its picture.
    EXPECT_EQ(rgbAt(images->GetBitmap(dialog.getEntries()[1].imageIndex), 65, 75), "0,0,200");
    EXPECT_EQ(rgbAt(images->GetBitmap(dialog.getEntries()[2].imageIndex), 65, 75), "200,0,0");
}

TEST_F(TemplateDialog, WithoutTemplatesFolderListsEmptyPageAlone)
{
    // A folder that does not exist is no error: the dialog still opens with the one row that needs
    // no file.
    WebsiteFromTemplateDialog dialog(nullptr, u"New Website", u"", folder.wide("missing"));
    EXPECT_EQ(labels(dialog), std::vector<std::string>{"Empty Page"});
}

TEST_F(TemplateDialog, FindsPicturesByTheExtensionAloneScaledToTheCell)
{
    // Only the name's own letter case finds the picture.
    addTemplate("Shop");
    // Two pictures whose names differ only in letter case, in different colours. The template is
    // "Shop", so the red one must be found although the label shown is "shop".
    writePicture(folder.path("Shop.bmp"), 130, 150, 200, 0, 0);
    writePicture(folder.path("shop.bmp"), 130, 150, 0, 0, 200);
    addTemplate("small");
    // A tenth of the cell's width. The icon must still measure 130 by 150, with the picture's
    // colour in its middle.
    writePicture(folder.path("small.bmp"), 13, 10, 0, 160, 0);
    addTemplate("broken");
    // A file that is there but cannot be decoded has to lead to the default picture, just as a
    // missing one does for "Empty Page".
    filetest::writeText(folder.path("broken.bmp"), "no picture at all");
    addTemplate("keyed");
    writePicture(folder.path("keyed.bmp"), 130, 150, 255, 0, 255);

    WebsiteFromTemplateDialog dialog(nullptr, u"New Website", u"", folder.wide());
    // The default picture is looked up by name and its middle compared with the entries' icons, so
    // the test does not depend on how it is drawn.
    const wxBitmap standIn = getNamedBitmap("prefab_no_icon", 0);
    ASSERT_TRUE(standIn.IsOk());
    for (const WebsiteFromTemplateDialog::SPrefab& entry : dialog.getEntries())
    {
        SCOPED_TRACE(utf8(entry.displayName));
        ASSERT_TRUE(entry.icon.IsOk());
        EXPECT_EQ(entry.icon.GetWidth(), 130);
        EXPECT_EQ(entry.icon.GetHeight(), 150);
        const std::string centre = rgbAt(entry.icon, 65, 75);
        const std::string name = utf8(entry.displayName);
        if (name == "shop")
            EXPECT_EQ(centre, "200,0,0");
        else if (name == "small")
            EXPECT_EQ(centre, "0,160,0");
        else if (name == "keyed")
            EXPECT_TRUE(entry.icon.GetMask() || entry.icon.ConvertToImage().HasAlpha()) << "magenta is see-through";
        else
            EXPECT_EQ(centre, rgbAt(standIn, 65, 75)) << "the default picture";
    }
    // One image for each entry, those with the default picture included, so that every row has an
    // image to draw.
    EXPECT_EQ(dialog.getList()->getImageList()->GetImageCount(), static_cast<int>(dialog.getEntries().size()));
}

TEST_F(TemplateDialog, ASelectionOutsideTheEntriesGivesTheEmptyPath)
{
    addTemplate("one");
    WebsiteFromTemplateDialog dialog(nullptr, u"New Website", u"", folder.wide());
    // Row 0 is "Empty Page", so the only template is row 1. Row 7 does not exist and must give the
    // empty path instead of reading past the entries.
    dialog.getList()->setSelection(1);
    EXPECT_EQ(utf8(dialog.getSelectedTemplatePath()), folder.path("one.qfdt"));
    dialog.getList()->setSelection(7);
    EXPECT_EQ(utf8(dialog.getSelectedTemplatePath()), "");
}

TEST_F(TemplateDialog, CancelEscapeAndTheCloseBoxEndWithCancel)
{
    // The dialog has its own id for cancelling, 5101. Escape and the close box must end with it
    // too, so the opener has a single value to compare with.
    for (const auto& end : std::vector<std::function<void(wxDialog&)>>{[](wxDialog& d) { dialogtest::click(d, 5101); },
                                                                       [](wxDialog& d) { dialogtest::pressEscape(d); },
                                                                       [](wxDialog& d) { dialogtest::closeBox(d); }})
    {
        WebsiteFromTemplateDialog dialog(nullptr, u"New Website", u"", folder.wide());
        EXPECT_EQ(showModalAnd(dialog, [&] { end(dialog); }), 5101);
    }
}

// The shipped templates, as the program finds them beside itself.
class ShippedTemplatesDialog : public dialogtest::GuiTest
{
protected:
    // A press and release of the left button at the client point of window,
    // the pointer brought there first as a hand brings it.
    static void clickAt(wxWindow& window, wxPoint point, bool twice = false)
    {
        const xprogram::XConnection x;
        ASSERT_TRUE(x.get());
        const wxPoint screen = window.ClientToScreen(point);
        // The pointer goes first to the pixel on the left and then to the point itself. This makes
        // it move even if it already was there, and the yield lets the toolkit handle each
        // movement before the button is pressed.
        for (const int step : {1, 0})
        {
            XTestFakeMotionEvent(x.get(), -1, screen.x - step, screen.y, CurrentTime);
            XSync(x.get(), False);
            wxTheApp->Yield(true);
        }
        // Two presses and releases sent without a pause arrive close enough together to count as a
        // double click.
        for (int i = 0; i < (twice ? 2 : 1); ++i)
        {
            XTestFakeButtonEvent(x.get(), 1, True, CurrentTime);
            XTestFakeButtonEvent(x.get(), 1, False, CurrentTime);
        }
        // Makes sure that the server has taken the events. The program has not handled them yet at
        // this point, so callers wait for the effect with settleUntil.
        XSync(x.get(), False);
    }
};

TEST_F(ShippedTemplatesDialog, AClickSelectsATemplateAndOkGivesItsPath)
{
    WebsiteFromTemplateDialog dialog(nullptr, u"New Website", u"Please select a template for the new web site.",
                                     stringw(QF_SHIPPED_TEMPLATES_DIR));
    const std::vector<std::string> expected = {"Empty Page", "Personal Page",   "Small Business", "Portfolio",
                                               "Blog",       "Responsive Page", "Members"};
    // Stops the test if the list differs, because the rows below are addressed by number: 3 is
    // "Portfolio" and 1 is "Personal Page".
    ASSERT_EQ(labels(dialog), expected);
    ImageListControl& list = *dialog.getList();

    std::string chosen;
    const int answer = showModalAnd(
        dialog,
        [&]
        {
            // An item's picture rectangle is empty until the list has been painted, and before
            // that there is no place to click.
            ASSERT_TRUE(settleUntil([&] { return !list.getItem(3)->pictureRect.IsEmpty(); }))
                << "the list was never painted";
            // A double click only selects.
            // The part of the picture in view: the list may be scrolled.
            const wxRect picture = list.getItem(3)->pictureRect.Intersect(wxRect(list.GetClientSize()));
            // Without a visible part of the picture, the click would land outside the list.
            ASSERT_FALSE(picture.IsEmpty());
            clickAt(list, picture.GetTopLeft() + wxSize(picture.width / 2, picture.height / 2), true);
            ASSERT_TRUE(settleUntil([&] { return list.getSelection() == 3; })) << "the click did not select";
            // The double click must not have ended the dialog; only the button does that.
            EXPECT_TRUE(dialog.IsModal());

            // The label below the picture selects too.
            const wxRect frame = list.getItem(1)->frameRect;
            // Two pixels above the bottom edge of the item's frame, which lies in the label.
            clickAt(list, wxPoint(frame.x + frame.width / 2, frame.GetBottom() - 2));
            ASSERT_TRUE(settleUntil([&] { return list.getSelection() == 1; }));
            clickAt(list, picture.GetTopLeft() + wxSize(picture.width / 2, picture.height / 2));
            ASSERT_TRUE(settleUntil([&] { return list.getSelection() == 3; }));
            // Empty space leaves the selection as it is.
            clickAt(list, wxPoint(list.GetClientSize().x - 30, list.GetClientSize().y - 4));
            settleUntil([] { return true; });
            EXPECT_EQ(list.getSelection(), 3);

            // What the screen shows, for a reviewer.
            const xprogram::XConnection x;
            const wxImage screen = x.capture(DefaultRootWindow(x.get()));
            // The dialog may reach beyond the screen, and a part can only be cut from an image if
            // it lies wholly inside it.
            const wxRect shown = dialog.GetScreenRect().Intersect(wxRect(screen.GetSize()));
            // Saving does not create missing folders, so the folder is made first; if it exists
            // already, nothing happens.
            std::filesystem::create_directories(QF_TEST_RESULTS_DIR);
            EXPECT_TRUE(
                screen.GetSubImage(shown).SaveFile(QF_TEST_RESULTS_DIR "/templates-dialog.png", wxBITMAP_TYPE_PNG));
            // Taken before OK is pressed, while row 3 is selected, and compared after the dialog
            // has ended.
            chosen = utf8(dialog.getSelectedTemplatePath());
            dialogtest::click(dialog, 5100);
        });
    EXPECT_EQ(answer, 5100);
    EXPECT_EQ(chosen, std::string(QF_SHIPPED_TEMPLATES_DIR) + "/portfolio.qfdt");
}
} // namespace

} // namespace websitefromtemplatedialogtest
