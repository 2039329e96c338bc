/*
 * Tests the list of recent paths: how an addition reorders and trims it, the lookup by index, and
 * the text a menu item shows for a path. The list tests start from loaded, which fills a list
 * through assign; entriesOf turns the outcome back into narrow strings, so that a whole list
 * compares in one step.
 */
#include "app/documents/RecentFileList.h"

#include "core/text/kemUtf.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>
#include <wx/menuitem.h>

#include <string>
#include <vector>

namespace recentfilelisttest
{
namespace
{
using kem::core::stringw;
using Paths = std::vector<std::string>;

Paths entriesOf(const RecentFileList& list)
{
    Paths paths;
    for (const stringw& entry : list.entries())
        paths.push_back(filetest::narrow(entry));
    return paths;
}

RecentFileList loaded(const Paths& paths)
{
    kem::core::array<stringw> entries;
    for (const std::string& path : paths)
        entries.push_back(kem::core::utf8ToWide(path.c_str()));
    RecentFileList list;
    list.assign(std::move(entries));
    return list;
}
} // namespace

TEST(RecentFileList, AnAdditionPutsThePathInFrontOnceAndKeepsFive)
{
    // 20006 characters: the slash, 20000 times x and the five of the ending.
    const std::string longPath = "/" + std::string(20000, 'x') + ".qfdd";
    struct SCase
    {
        const char* name;
        Paths before;
        std::string added;
        Paths after;
    } cases[] = {
        {"into an empty list", {}, "/a.qfdd", {"/a.qfdd"}},
        {"a new path goes first", {"/a", "/b"}, "/c", {"/c", "/a", "/b"}},
        {"a listed path moves to the front", {"/a", "/b", "/c"}, "/c", {"/c", "/a", "/b"}},
        {"every copy of it goes", {"/a", "/b", "/a"}, "/a", {"/a", "/b"}},
        {"letter case tells paths apart", {"/A.qfdd"}, "/a.qfdd", {"/a.qfdd", "/A.qfdd"}},
        {"a sixth path drops the oldest", {"/1", "/2", "/3", "/4", "/5"}, "/6", {"/6", "/1", "/2", "/3", "/4"}},
        {"six loaded keep five", {"/1", "/2", "/3", "/4", "/5", "/6"}, "/3", {"/3", "/1", "/2", "/4", "/5"}},
        {"a path of any length is kept", {"/a"}, longPath, {longPath, "/a"}},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        RecentFileList list = loaded(row.before);
        // Filling the list through assign does not count as a change; the add below does.
        EXPECT_FALSE(list.changed());
        list.add(kem::core::utf8ToWide(row.added.c_str()));
        EXPECT_EQ(entriesOf(list), row.after);
        EXPECT_TRUE(list.changed());
    }
}

TEST(RecentFileList, EntriesAreFoundByIndexWithinTheList)
{
    const RecentFileList list = loaded({"/a", "/b"});
    ASSERT_NE(list.at(1), nullptr);
    EXPECT_EQ(filetest::narrow(*list.at(1)), "/b");
    // Two entries make 0 and 1 the valid indexes, so 2 is the first one past the end.
    EXPECT_EQ(list.at(2), nullptr);
    EXPECT_EQ(list.at(-1), nullptr);
}

// The menu shows the path as it is: the toolkit reads no mnemonic and no
// accelerator into it.
TEST(RecentFileList, TheMenuLabelShowsThePathAsPlainText)
{
    struct SCase
    {
        std::string path;
        std::string shown;
    } cases[] = {
        {"/home/ann/site.qfdd", "/home/ann/site.qfdd"},
        {"/home/ann/R&D/site.qfdd", "/home/ann/R&D/site.qfdd"},
        {"/a&&b/&x.qfdd", "/a&&b/&x.qfdd"},
        {"/home/ann/my_site.qfdd", "/home/ann/my_site.qfdd"},
        {"/home/ann/a\tb.qfdd", "/home/ann/a b.qfdd"},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.path);
        const stringw label = recentFileMenuLabel(kem::core::utf8ToWide(row.path.c_str()));
        const wxString text = wxString::FromUTF8(filetest::narrow(label));
        // GetLabelText drops mnemonic marks the way the menu does: a raw R&D would come back as
        // RD, so the label has to carry its ampersands escaped.
        EXPECT_EQ(wxMenuItem::GetLabelText(text).utf8_string(), row.shown);
        // In a wxWidgets menu text a tab starts the accelerator, which is why the tab in the last
        // path has to become a space.
        EXPECT_EQ(text.Find('\t'), wxNOT_FOUND);
    }
}

} // namespace recentfilelisttest
