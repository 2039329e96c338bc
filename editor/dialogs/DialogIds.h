#pragma once

// Ids the program's own dialogs share. OK, Cancel, Yes and No are the
// toolkit's standard ids (5100, 5101, 5103, 5104), so the toolkit's dialog
// handling (Escape, the close box, the default button) knows them.
namespace dialogid
{
inline constexpr int ok = 5100;
inline constexpr int cancel = 5101;
inline constexpr int yes = 5103;
inline constexpr int no = 5104;
// The message box's extra buttons.
inline constexpr int customLabel = 3001;
inline constexpr int yesToAll = 3002;
inline constexpr int noToAll = 3003;
inline constexpr int ignore = 3004;
// Text fields of the small dialogs.
inline constexpr int textField = 3000;
} // namespace dialogid
