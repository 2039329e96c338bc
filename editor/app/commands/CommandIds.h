#pragma once

#include "ui/palette/TableCommandIds.h"

// The main window's command ids. The menu bar, the main toolbar, the page
// editor's menus and toolbars and the element palette all issue ids of this
// one space, so that one event table routes them and one update-UI handler
// enables and checks them.
namespace cmdid
{
// Every id of this range goes to the one update-UI handler.
inline constexpr int firstMain = 6000;
inline constexpr int lastMain = 6123;

inline constexpr int newSite = 6000;
inline constexpr int open = 6001;
inline constexpr int openRecent = 6002; // the Open Recent File submenu entry
inline constexpr int save = 6003;
inline constexpr int saveAs = 6004;
inline constexpr int saveAsTemplate = 6005;
inline constexpr int quit = 6008;
inline constexpr int firstRecentFile = 6009;
inline constexpr int lastRecentFile = 6018;
inline constexpr int reloadImages = 6019;

inline constexpr int undo = 6020;
inline constexpr int redo = 6021;
inline constexpr int cut = 6023;
inline constexpr int copy = 6024;
inline constexpr int paste = 6025;
inline constexpr int deleteSelection = 6026;

// 6030 carries no command; the symbol items' update-UI rule covers it all
// the same.
inline constexpr int symbolRuleFirst = 6030;
inline constexpr int firstSymbol = 6031;
inline constexpr int lastSymbol = 6039;
inline constexpr int firstLineHeight = 6040; // 1x, 1.5x, 2x, custom
inline constexpr int lastLineHeight = 6043;
inline constexpr int firstTextFloat = 6044; // none, left, right
inline constexpr int lastTextFloat = 6046;

inline constexpr int toggleExplorer = 6047;
inline constexpr int toggleProperties = 6048;
inline constexpr int toggleToolset = 6049;
inline constexpr int toggleOutlines = 6050;
// The page editor's context menu moves, handled by the editor itself.
inline constexpr int editorMoveToFront = 6051;
inline constexpr int editorMoveToBack = 6052;
inline constexpr int editorMoveForward = 6053;
inline constexpr int editorMoveBackward = 6054;
inline constexpr int menuEntryUp = 6055;
inline constexpr int menuEntryDown = 6056;
inline constexpr int pageHtmlCode = 6057;
inline constexpr int editBreakpoints = 6058;
inline constexpr int textShadow = 6059;
inline constexpr int boxShadow = 6060;
inline constexpr int toggleElementBrowser = 6061;
inline constexpr int moveToFront = 6062;
inline constexpr int moveToBack = 6063;
inline constexpr int moveForward = 6064;
inline constexpr int moveBackward = 6065;
// Insert row above, below, column left, right, delete column, row, table,
// split cell vertically, horizontally, merge cells, make same height.
inline constexpr int firstTableCommand = tablecmd::first;
inline constexpr int lastTableCommand = tablecmd::last;

inline constexpr int about = 6077;
inline constexpr int openDocumentation = 6078;
inline constexpr int openWebsite = 6079;
inline constexpr int openSupport = 6081;

// The explorer's and the page editor's own menus.
inline constexpr int openPage = 6083;
inline constexpr int addPage = 6084;
inline constexpr int addPageTemplate = 6085;
inline constexpr int addFolder = 6086;
inline constexpr int resetImageSize = 6087;
inline constexpr int reloadImage = 6088;
inline constexpr int elementHtmlCode = 6089;
inline constexpr int elementBreakpoints = 6090;
inline constexpr int editCodeElement = 6091;
inline constexpr int sortAscending = 6092;
inline constexpr int sortDescending = 6093;

inline constexpr int options = 6095;
inline constexpr int preview = 6096;
inline constexpr int publishLocal = 6097;
inline constexpr int publishInternet = 6098;

inline constexpr int editorEditHyperlink = 6112;
inline constexpr int editorRemoveHyperlink = 6113;
inline constexpr int editHyperlink = 6114;
inline constexpr int removeHyperlink = 6115;
// The page view's text toolbar.
inline constexpr int firstTextToolbar = 6116;
inline constexpr int lastTextToolbar = 6121;
inline constexpr int toggleInvisibleCharacters = 6122;

// The page notebook's window id; its page-changed events arrive under it.
inline constexpr int pageNotebook = 6125;
// The property window's own menu.
inline constexpr int firstPropertyMenu = 6128;
inline constexpr int lastPropertyMenu = 6129;

// Insertion tools: firstTool + row of the element tool table (row 0 is the
// selection tool).
inline constexpr int firstTool = 6130;
inline constexpr int lastTool = 6230;
// Device-size presets of the page view: firstDevicePreset + preset row.
inline constexpr int firstDevicePreset = 6231;
inline constexpr int lastDevicePreset = 6331;
} // namespace cmdid
