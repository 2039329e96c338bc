// A pane of a published menu opens within one frame in headless Chromium:
// opening it from the mouse or the keyboard reads what places the pane
// before anything on the page changes, so the browser lays the page out
// once for it (at the frame that shows it), not once more within the event
// for the place; a nested pane, which must know its size to stay on
// screen, is laid out once within the event and not again. Counted by the
// browser itself.

#include "elements/menu/BrowserMenuDriver.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace menuopeninglayoutinchromiumtest
{
using MenuOpeningInBrowser = menutest::BrowserMenuDriven;

TEST_F(MenuOpeningInBrowser, EachOpeningLaysThePageOutOnce)
{
    const testpeer::SFinished run = runDriver(
        "menu-layouts.js", {utf8(Home->getHTMLId()), utf8(Contact->getHTMLId()), "Products"}, [](std::string&) {});
    ASSERT_EQ(Published.problem, "");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "hover the first entry: 1, panes [One]\n"
                       "hover the second entry: 1, panes [Mail]\n"
                       "click the first entry: 1, panes [One]\n"
                       "hover a row with a pane: 1, panes [One Tools]\n"
                       "hover the second entry again: 1, panes [Mail]\n"
                       "Enter on the first entry: 1, panes [One]\n"
                       "errors \n")
        << Published.html;
}

} // namespace menuopeninglayoutinchromiumtest
