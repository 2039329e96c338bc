// A published menu used from the keyboard in headless Chromium, with real
// key presses: Enter or Space on a top-level entry opens its pane and puts
// the focus on its first row, Tab walks the rows (not the separator lines)
// and on to the next entry, a row with a pane of its own opens it, Escape
// closes the innermost pane and gives the focus back to what opened it, and
// the focus leaving the menu closes it; the mouse works as before.

#include "elements/menu/BrowserMenuDriver.h"
#include "support/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace menukeyboardinchromiumtest
{
using MenuKeyboardInBrowser = menutest::BrowserMenuDriven;

TEST_F(MenuKeyboardInBrowser, PanesOpenAndCloseFromTheKeyboardAndFocusFollows)
{
    const std::string ids[] = {utf8(Home->getHTMLId()), utf8(About->getHTMLId()), utf8(Contact->getHTMLId())};
    // A field after the menu, for the focus to move on to.
    const testpeer::SFinished run = runDriver("menu-keys.js", {ids[0], ids[1], ids[2], "after"},
                                              [](std::string& html)
                                              { html.insert(html.rfind("</body>"), "<input id=\"after\">\n"); });
    ASSERT_EQ(Published.problem, "");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string h = ids[0];
    const std::string a = ids[1];
    const std::string c = ids[2];
    EXPECT_EQ(run.out,
              "Tab: focus " + h + ", panes [], expanded false null false\n"
              "Enter opens: focus \"One\", panes [One], expanded true null false\n"
              "Tab skips the line: focus \"Products\", panes [One], expanded true null false\n"
              "Enter on a row with a pane: focus \"Tools\", panes [One Tools], expanded true null false\n"
              "Escape: focus \"Products\", panes [One], expanded true null false\n"
              "Escape again: focus " + h + ", panes [], expanded false null false\n"
              "Space opens: focus \"One\", panes [One], expanded true null false\n"
              "Tab past the last row: focus " + a + ", panes [], expanded false null false\n"
              "Tab, Enter: focus \"Mail\", panes [Mail], expanded false null true\n"
              "Tab out of the menu: focus after, panes [], expanded false null false\n"
              "hover: focus after, panes [One], expanded true null false\n"
              "click elsewhere: focus BODY, panes [], expanded false null false\n"
              "hover and click: focus " + c + ", panes [Mail], expanded false null true\n"
              "errors \n")
        << Published.html;
}

} // namespace menukeyboardinchromiumtest
