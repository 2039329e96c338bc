#pragma once

// The editor started as its own process on the test's display, with its
// settings in a folder of the test's own, watched through the X server.

#include "core/attributes/IAttributes.h"
#include "core/text/kemUtf.h"
#include "elements/support/ElementClasses.h"
#include "model/element/WebDocumentNode.h"
#include "model/page/Diagram.h"
#include "model/projectfile/ProjectFileFormat.h"
#include "model/richtext/WebDocumentTextNode.h"
#include "model/site/WebDocument.h"
#include "model/tree/ElementFactory.h"
#include "model/tree/UndoManager.h"
#include "support/model/ColouredBox.h"
#include "support/wx/WxTestGui.h"
#include "support/wx/XProgramWindows.h"
#include "support/wx/XWindowManager.h"
#include "ui/palette/ToolPaletteEntries.h"
#include "ui/properties/PropertyEdit.h"
#include "ui/properties/PropertyRows.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <vector>

namespace startedtest
{
namespace fs = std::filesystem;
using xprogram::EWindowKind;
using xprogram::waitFor;
using xprogram::XConnection;

// A large project saved at path: index.html, then pages that are never laid
// out, each with a text of 40000 characters (80 KB in the file apiece).
inline bool saveProjectOfLongTexts(const std::string& path, int pages)
{
    auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    project->addPage(nullptr, nullptr, false)->setName(u"index.html");
    const kem::core::stringw words(std::u16string(40000, u'w').c_str());
    for (int i = 0; i < pages; ++i)
    {
        WebHierarchicalElement* page = project->addPage(nullptr, nullptr, false);
        auto* text = static_cast<WebDocumentTextNode*>(createElementByType(ElementType::TextNode, page, nullptr));
        text->drop();
        text->insertText(words, 0, nullptr);
    }
    return project->saveAs(kem::core::utf8ToWide(path.c_str()), 0);
}

// A new project, every element class registered, with its first page.
inline kem::RefPtr<WebDocument> newProjectWithPage(Diagram*& page, bool responsive = false)
{
    registerModelElementTypes();
    registerPageElementTypes();
    auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    page = static_cast<Diagram*>(project->addPage(nullptr, nullptr, responsive));
    return project;
}

// project saved at path, its folder made; the undo history its making left
// is given up. False when it was not saved.
inline bool saveNewProject(WebDocument& project, const fs::path& path)
{
    fs::create_directories(path.parent_path());
    const bool saved = project.saveAs(kem::core::utf8ToWide(path.string().c_str()), 0);
    UndoManager::destroyInstance();
    return saved;
}

// The sanitized program takes seconds to start on a loaded machine.
constexpr auto startTimeLimit = std::chrono::seconds(60);
constexpr auto stepTimeLimit = std::chrono::seconds(20);

// A project of one page, "index.html", with a box of colour (0xAARRGGBB)
// at, saved at path (its folder made).
inline bool saveProjectWithBox(const fs::path& path, wxPoint at, int width, int height, kem::u32 colour)
{
    registerModelElementTypes();
    registerPageElementTypes();
    auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    WebHierarchicalElement* page = project->addPage(nullptr, nullptr, false);
    page->setName(u"index.html");
    addColouredBox(page, at.x, at.y, width, height, colour);
    fs::create_directories(path.parent_path());
    const bool saved = project->saveAs(kem::core::utf8ToWide(path.string().c_str()), 0);
    UndoManager::destroyInstance();
    return saved;
}

// The server keeps no contents for our windows: until the program paints a
// window, it shows black or whatever was on the screen before.
inline bool looksPainted(const wxImage& image)
{
    if (!image.IsOk())
        return false;
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    for (const auto& [x, y] :
         {std::pair{2, 2}, std::pair{w - 3, 2}, std::pair{2, h - 3}, std::pair{w - 3, h - 3}, std::pair{w / 2, h / 2}})
    {
        if (image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0)
            return false;
    }
    return true;
}

// Whether a and b are both captured and show the same pixels.
inline bool sameImage(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// Waits until what capture shows differs from before and holds still for a
// moment (a window paints in parts); false when it does not come.
inline bool waitForSettledChange(const std::function<wxImage()>& capture, const wxImage& before)
{
    wxImage shown;
    return waitFor(
        [&]
        {
            const wxImage previous = shown;
            shown = capture();
            return !sameImage(shown, before) && sameImage(previous, shown);
        },
        std::chrono::seconds(20), std::chrono::milliseconds(300));
}

// How many pixels differ; all of them when the sizes do.
inline long differingPixels(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return std::numeric_limits<long>::max();
    long count = 0;
    for (long i = 0, n = static_cast<long>(a.GetWidth()) * a.GetHeight(); i < n; ++i)
        count += std::memcmp(a.GetData() + 3 * i, b.GetData() + 3 * i, 3) != 0;
    return count;
}

inline int distinctColours(const wxImage& image)
{
    std::vector<bool> seen(1 << 24);
    int count = 0;
    const unsigned char* rgb = image.GetData();
    for (long i = 0; i < static_cast<long>(image.GetWidth()) * image.GetHeight(); ++i, rgb += 3)
    {
        const unsigned key = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
        if (!seen[key])
        {
            seen[key] = true;
            ++count;
        }
    }
    return count;
}

// The bounding box of the pixels of exactly the colour (0xRRGGBB in the low
// bits) inside area, the whole picture for an empty area; empty for none.
inline wxRect boundsOf(const wxImage& image, unsigned long colour, wxRect area = wxRect())
{
    if (area.IsEmpty())
        area = wxRect(image.GetSize());
    area.Intersect(wxRect(image.GetSize()));
    int x1 = area.GetRight() + 1, y1 = area.GetBottom() + 1, x2 = -1, y2 = -1;
    for (int y = area.y; y <= area.GetBottom(); ++y)
        for (int x = area.x; x <= area.GetRight(); ++x)
            if (image.GetRed(x, y) == ((colour >> 16) & 0xff) && image.GetGreen(x, y) == ((colour >> 8) & 0xff) &&
                image.GetBlue(x, y) == (colour & 0xff))
            {
                x1 = std::min(x1, x);
                y1 = std::min(y1, y);
                x2 = std::max(x2, x);
                y2 = std::max(y2, y);
            }
    return x2 < 0 ? wxRect() : wxRect(wxPoint(x1, y1), wxPoint(x2, y2));
}

// A line of text in a strip of a picture: a band of rows that holds dark
// pixels, and its first word (dark columns less than wordGap pixels apart).
struct STextLine
{
    int top = 0;
    int bottom = 0;
    int left = 0;
    int width = 0;
};

// The lines of text in the strip of the picture from its left edge, width
// pixels wide, by their top rows. A wider gap takes in more words.
inline std::map<int, STextLine> linesOfText(const wxImage& image, int width, int wordGap = 6)
{
    const auto dark = [&](int x, int y)
    { return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 110; };
    std::map<int, STextLine> lines;
    int top = -1;
    for (int y = 0; y <= image.GetHeight(); ++y)
    {
        bool inked = false;
        for (int x = 0; y < image.GetHeight() && x < width && !inked; ++x)
            inked = dark(x, y);
        if (inked && top < 0)
            top = y;
        if (inked || top < 0)
            continue;
        int first = -1;
        int last = -1;
        for (int x = 0; x < width; ++x)
        {
            bool column = false;
            for (int row = top; row < y && !column; ++row)
                column = dark(x, row);
            if (!column)
                continue;
            if (first >= 0 && x - last >= wordGap)
                break;
            if (first < 0)
                first = x;
            last = x;
        }
        lines[top] = STextLine{top, y - 1, first, last - first + 1};
        top = -1;
    }
    return lines;
}

// The faces on row y of the picture (runs of other colours than the
// background's, 30 pixels or wider), by their left and right ends.
inline std::vector<std::pair<int, int>> facesOnRow(const wxImage& shot, int y, const unsigned char* background)
{
    std::vector<std::pair<int, int>> runs;
    int begin = -1;
    for (int x = 0; x <= shot.GetWidth(); ++x)
    {
        const unsigned char* rgb = shot.GetData() + 3 * (y * shot.GetWidth() + std::min(x, shot.GetWidth() - 1));
        const bool face = x < shot.GetWidth() && !std::equal(rgb, rgb + 3, background);
        if (face && begin < 0)
            begin = x;
        else if (!face && begin >= 0)
        {
            if (x - begin >= 30)
                runs.emplace_back(begin, x);
            begin = -1;
        }
    }
    return runs;
}

// Where the palette's row of the tool that inserts code lies in the shot:
// below the highlighted row of the current tool (Select, the first row), as
// far down as the rows before it take (the palette's own rule: 20 pixels a
// tool, 10 a separator, no paging rows, no separator after another).
inline std::optional<wxPoint> paletteRowOf(const wxImage& shot, ElementTypeCode code)
{
    const int x = shot.GetWidth() - 30;
    int top = -1;
    for (int y = 0, run = 0; y < shot.GetHeight(); ++y)
    {
        const bool dark = shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y) < 120;
        run = dark ? run + 1 : 0;
        if (run == 15)
        {
            top = y - 14;
            break;
        }
    }
    if (top < 0)
        return std::nullopt;
    const kem::core::array<SToolbarPaletteEntry>& entries = getToolPaletteEntries();
    int offset = 0;
    ElementTypeCode last = 0;
    for (kem::u32 row = 0; row < toolPaletteRowCount(); ++row)
    {
        const SToolbarPaletteEntry& entry = entries[row];
        if (entry.typeCode == toolPagingType || (entry.typeCode == ElementType::Unknown && row != 0) ||
            (row != 0 && last == entry.typeCode))
            continue;
        if (entry.typeCode == code)
            return wxPoint(x, top + offset + 10);
        offset += entry.typeCode == toolSeparatorType ? 10 : 20;
        last = entry.typeCode;
    }
    return std::nullopt;
}

// How many rows of the Properties pane the row of attribute to lies below
// that of attribute from (above: negative), for the rows the pane builds of
// an element's attributes for it: a category row goes before some rows, and
// some attributes have none.
inline int gridRowsBetween(kem::io::IAttributes& rows, const char* from, const char* to)
{
    const int first = rows.findAttribute(from);
    const int last = rows.findAttribute(to);
    int count = 0;
    for (int i = std::min(first, last) + 1; i <= std::max(first, last); ++i)
    {
        const char* name = rows.getAttributeName(i);
        if (!propertyCategoryBefore(name).empty())
            ++count;
        if (propertyRowKind(rows.getAttributeType(i), name) != EPropertyRowKind::NoRow)
            ++count;
    }
    return last >= first ? count : -count;
}

// The grid row of the element's attribute key in the Properties pane: the
// Type row comes first, and a category row before the attributes that open
// one.
inline int gridRowOf(WebHierarchicalElement& element, const char* key)
{
    kem::RefPtr<kem::io::IAttributes> rows = takePropertySnapshot(element, false);
    const kem::s32 index = rows->findAttribute(key);
    int row = 0;
    for (kem::s32 i = 0; i <= index; ++i)
        row += propertyCategoryBefore(rows->getAttributeName(i)).empty() ? 1 : 2;
    return row;
}

// Where the Properties pane's rows lie while it shows a page's rows, found
// by the swatches of the page's two first link colours on neighbouring rows.
struct SPageGridRows
{
    unsigned long linkColour = 0;
    unsigned long activeLinkColour = 0;
    int linkColourRow = 0;
    // Found on the screen: the middle of the Type row, the rows' height and
    // where the values begin.
    int typeRowY = 0;
    int rowHeight = 0;
    int valueX = 0;

    explicit SPageGridRows(WebHierarchicalElement& page)
    {
        kem::RefPtr<kem::io::IAttributes> rows = takePropertySnapshot(page, false);
        linkColour = rows->getColor(rows->findAttribute("LinkColor")) & 0xffffff;
        activeLinkColour = rows->getColor(rows->findAttribute("LinkColorActive")) & 0xffffff;
        linkColourRow = gridRowOf(page, "LinkColor");
    }

    // True once the swatches show left of paneRight in shot; then the rows
    // are known.
    bool findIn(const wxImage& shot, int paneRight)
    {
        const wxRect pane(0, 0, paneRight, shot.GetHeight());
        const wxRect link = boundsOf(shot, linkColour, pane);
        const wxRect active = boundsOf(shot, activeLinkColour, pane);
        if (link.IsEmpty() || active.IsEmpty() || active.y <= link.y)
            return false;
        rowHeight = active.y - link.y;
        typeRowY = link.y + link.height / 2 - linkColourRow * rowHeight;
        valueX = link.x;
        return true;
    }

    int middleOfRow(int row) const { return typeRowY + row * rowHeight; }
};

// The project saved at path as the model reads it; null when it does not
// load.
inline kem::RefPtr<WebDocument> loadSavedProject(const fs::path& path)
{
    registerModelElementTypes();
    registerPageElementTypes();
    auto project = kem::RefPtr<WebDocument>::adopt(new WebDocument);
    if (project->loadFromFile(kem::core::utf8ToWide(path.string().c_str())) != ProjectFile::ELR_LOADED)
        return {};
    return project;
}

inline std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class StartedProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wxtest::ensureGui());
        ASSERT_NE(X.get(), nullptr);
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        ASSERT_TRUE(XTestQueryExtension(X.get(), &event, &error, &major, &minor));
        Results = fs::path(QF_TEST_RESULTS_DIR);
        fs::create_directories(Results);
        Home = fs::temp_directory_path() / ("qf-app-started-" + std::to_string(::getpid()));
        fs::remove_all(Home);
        fs::create_directories(Home);
        ErrorLog = Home / "stderr.txt";
    }

    void TearDown() override
    {
        if (Child > 0)
        {
            ::kill(Child, SIGKILL);
            ::waitpid(Child, nullptr, 0);
        }
        // The program goes first, then its window manager.
        Manager.reset();
        fs::remove_all(Home);
    }

    // arguments follow the program's name; environment entries are added
    // to the test's own.
    void start(const std::vector<std::string>& arguments = {}, const std::vector<std::string>& extraEnvironment = {})
    {
        // The program's own settings and caches stay inside the test's folder.
        std::vector<std::string> environment = xprogram::environmentWithHome(Home.string());
        environment.push_back("XDG_CONFIG_HOME=" + (Home / "config").string());
        environment.push_back("XDG_DATA_HOME=" + (Home / "data").string());
        environment.push_back("XDG_CACHE_HOME=" + (Home / "cache").string());
        environment.push_back("XDG_STATE_HOME=" + (Home / "state").string());
        // The toolkit's own settings (the file chooser's among them) are
        // kept in memory: the test machine has no session bus for dconf.
        environment.push_back("GSETTINGS_BACKEND=memory");
        // An extra entry replaces the test's own of that name.
        for (const std::string& entry : extraEnvironment)
        {
            const std::string name = entry.substr(0, entry.find('=') + 1);
            std::erase_if(environment, [&](const std::string& own) { return own.rfind(name, 0) == 0; });
            environment.push_back(entry);
        }
        std::vector<char*> envp;
        for (std::string& text : environment)
            envp.push_back(text.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, ErrorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string program = Program.string();
        std::vector<std::string> argumentTexts = arguments;
        std::vector<char*> argv{program.data()};
        for (std::string& text : argumentTexts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        const int failed = posix_spawn(&Child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(failed, 0) << "could not start " << program;
    }

    bool running() const { return ::waitpid(Child, nullptr, WNOHANG) == 0; }

    // Openbox on the test's display until the case ends, as a desktop has a
    // window manager that frames, places and stacks the program's windows;
    // false when it did not take the display (Manager->output() tells why).
    bool startWindowManager()
    {
        Manager.emplace(X, (Home / "openbox").string());
        return Manager->started();
    }

    // Waits for the end of the program; its exit status, or -1 when it did
    // not end in time (then it is killed).
    int waitForExit()
    {
        int status = 0;
        pid_t ended = 0;
        waitFor([&] { return (ended = ::waitpid(Child, &status, WNOHANG)) != 0; }, stepTimeLimit);
        if (ended != Child)
        {
            // What keeps it open is usually a window still asking something.
            for (const auto& [window, type] : X.shownWindows(Child))
                ADD_FAILURE() << "still shown: \"" << X.utf8Text(window, "_NET_WM_NAME") << '"';
            save(X.capture(DefaultRootWindow(X.get())),
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-not-ended.png");
            return -1;
        }
        Child = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    Window waitForMainWindow()
    {
        Window main = None;
        waitFor([&] { return (main = X.findWindow(Child, EWindowKind::Normal)) != None || !running(); },
                startTimeLimit);
        return main;
    }

    // The shown window of the program titled title, or None.
    Window windowTitled(const std::string& title) const
    {
        for (const auto& [window, type] : X.shownWindows(Child))
            if (X.utf8Text(window, "_NET_WM_NAME") == title)
                return window;
        return None;
    }

    // The shown dialog of the program titled title, or None.
    Window dialogTitled(const std::string& title) const
    {
        const Atom dialog = X.atom("_NET_WM_WINDOW_TYPE_DIALOG");
        for (const auto& [window, type] : X.shownWindows(Child))
            if (type == dialog && X.utf8Text(window, "_NET_WM_NAME") == title)
                return window;
        return None;
    }

    // The dialog titled title once it is shown and painted, with the
    // keyboard given to it; None when it did not come.
    Window waitForDialog(const std::string& title)
    {
        Window window = None;
        if (!waitFor([&] { return (window = dialogTitled(title)) != None && looksPainted(X.capture(window)); },
                     stepTimeLimit))
            return None;
        X.focus(window);
        return window;
    }

    // Clicks the button at index (left to right) of the row of count buttons
    // at the bottom of dialog; false when there is no such row or the button
    // does not answer the pointer. A click does not depend on where the
    // dialog puts the keyboard's focus, which it does only once it has
    // handled being activated.
    bool clickButton(Window dialog, int index, int count)
    {
        // A dialog may come up under the pointer where the last click left
        // it, its button already lit: the pointer goes to the dialog's
        // margin first, so that coming onto the button shows.
        XWarpPointer(X.get(), None, dialog, 0, 0, 0, 0, 2, 2);
        XSync(X.get(), False);
        // Until the dialog has painted itself, parts of it may still show
        // what was there before, another dialog's buttons among them; the
        // row is looked for once two captures a moment apart agree.
        std::optional<wxPoint> at;
        wxImage settled;
        if (!waitFor(
                [&]
                {
                    const wxImage previous = settled;
                    settled = X.capture(dialog);
                    return sameImage(previous, settled) && (at = buttonInRow(settled, index, count)).has_value();
                },
                stepTimeLimit, std::chrono::milliseconds(300)))
            return false;
        // A button that is pressed before it has seen the pointer come in
        // takes no click: each step waits for the button to show the last.
        const auto face = [&] { return X.capture(dialog).GetSubImage(wxRect(*at - wxPoint(20, 5), wxSize(40, 10))); };
        const auto changedFrom = [&](const wxImage& before)
        { return waitFor([&] { return !sameImage(face(), before); }, stepTimeLimit); };
        const wxImage away = settled.GetSubImage(wxRect(*at - wxPoint(20, 5), wxSize(40, 10)));
        XWarpPointer(X.get(), None, dialog, 0, 0, 0, 0, at->x, at->y);
        XSync(X.get(), False);
        if (!changedFrom(away))
            return false;
        const wxImage hovered = face();
        XTestFakeButtonEvent(X.get(), 1, True, CurrentTime);
        XSync(X.get(), False);
        const bool pressed = changedFrom(hovered);
        // Released whatever the press did: a button held down leaves the
        // pointer grabbed by the window it went to, and no other window of
        // the program would take a click after it.
        XTestFakeButtonEvent(X.get(), 1, False, CurrentTime);
        XSync(X.get(), False);
        return pressed;
    }

    // The middle of the button at index (left to right) of the row of count
    // buttons at the bottom right of dialog.
    std::optional<wxPoint> buttonInRow(Window dialog, int index, int count) const
    {
        return buttonInRow(X.capture(dialog), index, count);
    }

    // The same in a capture of the dialog.
    static std::optional<wxPoint> buttonInRow(const wxImage& shot, int index, int count)
    {
        if (!shot.IsOk())
            return std::nullopt;
        const unsigned char* background = shot.GetData() + 3 * (2 * shot.GetWidth() + 2);
        // Runs of other colours than the dialog's, each a button's face.
        const auto facesAt = [&](int y) { return facesOnRow(shot, y, background); };
        const auto sameRow = [](const std::vector<std::pair<int, int>>& a, const std::vector<std::pair<int, int>>& b)
        {
            return a.size() == b.size() &&
                   std::equal(a.begin(), a.end(), b.begin(),
                              [](const auto& p, const auto& q)
                              { return std::abs(p.first - q.first) <= 2 && std::abs(p.second - q.second) <= 2; });
        };
        for (int y = shot.GetHeight() - 1; y >= 2; --y)
        {
            // A face's lower edge holds its runs over several lines; a line
            // through a label, whose letters may have the dialog's own
            // colour, splits one face into two for a line or so.
            const std::vector<std::pair<int, int>> runs = facesAt(y);
            if (static_cast<int>(runs.size()) != count || !sameRow(runs, facesAt(y - 1)) ||
                !sameRow(runs, facesAt(y - 2)))
                continue;
            // A few pixels up from the faces' lower edge; the row ends at
            // the dialog's right margin.
            if (runs.back().second >= shot.GetWidth() - 32)
                return wxPoint((runs[index].first + runs[index].second) / 2, y - 8);
        }
        return std::nullopt;
    }

    // Started without a project, the program offers the templates for a new
    // site; Escape keeps the empty site it made first.
    void cancelNewSiteDialog()
    {
        const Window dialog = waitForDialog("New Website");
        ASSERT_NE(dialog, None) << "no new-site dialog at start-up\n" << readFile(ErrorLog);
        X.typeKeys({}, XK_Escape);
        ASSERT_TRUE(waitFor([&] { return X.shownWindows(Child).size() == 1; }, stepTimeLimit))
            << "the new-site dialog stays";
    }

    // Where the box of colour and size shows in window once painted; none
    // when it does not come.
    std::optional<wxRect> waitForBox(Window window, unsigned long colour, int width, int height)
    {
        wxRect box;
        if (!waitFor(
                [&]
                {
                    box = boundsOf(X.capture(window), colour);
                    return box.GetWidth() == width && box.GetHeight() == height;
                },
                stepTimeLimit))
            return std::nullopt;
        return box;
    }

    // Starts the program with the saved project at path (environment as
    // start() takes it) and waits for its main window, kept in main, to show
    // the box of colour and size that the project's page holds: where the box
    // shows; none when the window or the box does not come.
    std::optional<wxRect> startShowingBox(const fs::path& project, Window& main, unsigned long colour, int width,
                                          int height, const std::vector<std::string>& environment = {})
    {
        std::vector<std::string> all{"QF_NO_SPLASH_WAIT=1"};
        all.insert(all.end(), environment.begin(), environment.end());
        start({project.string()}, all);
        main = waitForMainWindow();
        if (main == None)
            return std::nullopt;
        return waitForBox(main, colour, width, height);
    }

    // The window's picture once it differs from before and two captures a
    // moment apart agree: it shows what was typed into it and has settled,
    // so that Return takes that. An invalid picture when it does not come.
    wxImage waitUntilSettledAfterTyping(Window window, const wxImage& before)
    {
        wxImage settled;
        const bool came = waitFor(
            [&]
            {
                const wxImage previous = settled;
                settled = X.capture(window);
                return previous.IsOk() && sameImage(previous, settled) && !sameImage(before, settled);
            },
            stepTimeLimit, std::chrono::milliseconds(300));
        return came ? settled : wxImage();
    }

    // Where the Properties pane (left of paneRight) paints the swatch of
    // colour (0xRRGGBB) once it shows the selected element's rows; empty when
    // it does not come.
    wxRect waitForSwatch(Window main, unsigned long colour, int paneRight)
    {
        wxRect swatch;
        waitFor(
            [&]
            {
                const wxImage shot = X.capture(main);
                swatch = shot.IsOk() ? boundsOf(shot, colour, wxRect(0, 0, paneRight, shot.GetHeight())) : wxRect();
                return !swatch.IsEmpty();
            },
            stepTimeLimit);
        return swatch;
    }

    // A row of the Properties pane, selected by a click on its label at the
    // pane's left edge: where its highlight begins and how high it is.
    struct SPropertyRow
    {
        int top = 0;
        int height = 0;
    };
    // The row through y of main's Properties pane; none when it does not
    // show itself selected.
    std::optional<SPropertyRow> selectPropertyRow(Window main, int y)
    {
        const unsigned long unselected = X.pixel(main, 3, y).value_or(0);
        X.click(main, 3, y);
        if (!waitFor([&] { return X.pixel(main, 3, y).value_or(0) != unselected; }, stepTimeLimit))
            return std::nullopt;
        const wxImage shot = X.capture(main);
        const auto highlighted = [&](int row)
        {
            return shot.GetRed(3, row) == shot.GetRed(3, y) && shot.GetGreen(3, row) == shot.GetGreen(3, y) &&
                   shot.GetBlue(3, row) == shot.GetBlue(3, y);
        };
        int top = y;
        int bottom = y;
        while (top > 0 && highlighted(top - 1))
            --top;
        while (bottom + 1 < shot.GetHeight() && highlighted(bottom + 1))
            ++bottom;
        // A category row below that has the highlight's colour at the edge
        // is measured with it.
        int height = bottom - top + 1;
        if (height > 2 * (y - top) + 4)
            height /= 2;
        return SPropertyRow{top, height};
    }

    bool waitUntilDialogGone(const std::string& title)
    {
        return waitFor([&] { return dialogTitled(title) == None; }, stepTimeLimit);
    }

    void expectNoSanitizerReport()
    {
        const std::string errors = readFile(ErrorLog);
        for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error"})
            EXPECT_EQ(errors.find(report), std::string::npos) << errors;
    }

    // The program's question (OK first, then Cancel) answered with OK.
    void answerOk()
    {
        const Window question = waitForDialog("Quillfold");
        ASSERT_NE(question, None) << "no question";
        ASSERT_TRUE(clickButton(question, 0, 2));
    }

    // A changed project asks before its changes are given up; OK ends it.
    void closeGivingUpChangesAndExpectCleanEnd(Window main)
    {
        X.askToClose(main);
        answerOk();
        EXPECT_EQ(waitForExit(), 0);
        expectNoSanitizerReport();
    }

    void closeAndExpectCleanEnd(Window main)
    {
        X.askToClose(main);
        EXPECT_EQ(waitForExit(), 0);
        expectNoSanitizerReport();
    }

    // The dialog titled title answered with keys or clicks, and gone
    // afterwards.
    void answer(const std::string& title, const std::function<void(Window)>& keys)
    {
        const Window dialog = waitForDialog(title);
        ASSERT_NE(dialog, None) << "no dialog titled \"" << title << "\"";
        keys(dialog);
        ASSERT_TRUE(waitUntilDialogGone(title)) << "\"" << title << "\" stays open";
    }

    // Publish to local disk by its shortcut in main, into the folder the
    // dialog proposes or the one typed into it; an existing file is
    // overwritten with Yes to All, the second of Yes, Yes to All, No and
    // Cancel.
    void publishToFolder(Window main, const std::string& typed, bool overwrites)
    {
        X.focus(main);
        X.typeKeys({XK_Control_L}, XK_F5);
        answer("Publish to local disk",
               [&](Window)
               {
                   if (!typed.empty())
                       X.typeText(typed);
                   X.typeKeys({}, XK_Return);
               });
        if (overwrites)
            answer("Overwrite file?",
                   [&](Window question)
                   {
                       save(X.capture(question), "app-overwrite-question.png");
                       EXPECT_TRUE(clickButton(question, 1, 4));
                   });
        answer("Quillfold", [&](Window message) { EXPECT_TRUE(clickButton(message, 0, 1)); });
    }

    void save(const wxImage& image, const std::string& name)
    {
        const fs::path path = Results / name;
        EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG)) << path;
    }

    // A picture of the test's results kept, with QF_SHOTS_DIR set, for a
    // reviewer too: copied there with its caption line in captions.txt (none
    // for an empty caption).
    void keep(const wxImage& shot, const std::string& name, const std::string& caption = {})
    {
        save(shot, name);
        keepResult(name, caption);
    }

    void keepResult(const std::string& name, const std::string& caption)
    {
        const char* shots = std::getenv("QF_SHOTS_DIR");
        if (!shots)
            return;
        std::error_code failed;
        fs::copy_file(Results / name, fs::path(shots) / name, fs::copy_options::overwrite_existing, failed);
        EXPECT_FALSE(failed) << name << ": " << failed.message();
        if (!caption.empty())
            std::ofstream(fs::path(shots) / "captions.txt", std::ios::app) << name << ": " << caption << '\n';
    }

    wxImage screen() const { return X.capture(DefaultRootWindow(X.get())); }

    // What window shows once two captures a moment apart agree.
    wxImage settled(Window window)
    {
        wxImage last;
        wxImage shot;
        waitFor(
            [&]
            {
                last = shot;
                shot = X.capture(window);
                return sameImage(last, shot);
            },
            stepTimeLimit, std::chrono::milliseconds(300));
        return shot;
    }

    void press(KeySym key, int times = 1) const
    {
        for (int i = 0; i < times; ++i)
            X.typeKeys({}, key);
    }

    // Clicks with button at x, y of window; true once the pixels right of
    // the pointer change, where the toolkit puts the pop-up menu the click
    // opens (below the pointer, or over it for a list's choices).
    bool clickOpeningMenu(Window window, int x, int y, unsigned int button)
    {
        const wxImage whole = X.capture(window);
        const wxRect below = wxRect(x + 4, y - 10, 60, 30).Intersect(wxRect(whole.GetSize()));
        const wxImage before = whole.GetSubImage(below);
        XWarpPointer(X.get(), None, window, 0, 0, 0, 0, x, y);
        XSync(X.get(), False);
        XTestFakeButtonEvent(X.get(), button, True, CurrentTime);
        XTestFakeButtonEvent(X.get(), button, False, CurrentTime);
        XSync(X.get(), False);
        return waitFor([&] { return !sameImage(X.capture(window).GetSubImage(below), before); }, stepTimeLimit);
    }

    XConnection X;
    // The program that start() runs: the built one unless a case gives it a
    // program folder of its own.
    fs::path Program = QF_EDITOR_EXECUTABLE;
    pid_t Child = -1;
    // The window manager, once a case has started one.
    std::optional<xprogram::WindowManager> Manager;
    fs::path Results;
    fs::path Home;
    fs::path ErrorLog;
};
} // namespace startedtest
