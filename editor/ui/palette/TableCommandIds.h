#pragma once

// The table commands: the page editor's context menu and the main window's
// Table menu issue them and the page editor carries them out. They share
// the space of the main window's command ids, which takes its table range
// from here.
namespace tablecmd
{
inline constexpr int insertRowAbove = 6066;
inline constexpr int insertRowBelow = 6067;
inline constexpr int insertColumnLeft = 6068;
inline constexpr int insertColumnRight = 6069;
inline constexpr int deleteColumn = 6070;
inline constexpr int deleteRow = 6071;
inline constexpr int deleteTable = 6072;
inline constexpr int splitCellVertically = 6073;
inline constexpr int splitCellHorizontally = 6074;
inline constexpr int mergeCells = 6075;
inline constexpr int makeSameHeight = 6076;

inline constexpr int first = insertRowAbove;
inline constexpr int last = makeSameHeight;
} // namespace tablecmd
