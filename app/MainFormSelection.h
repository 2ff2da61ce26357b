#pragma once
// The range of competitor slots the main window's block commands work on,
// from the competitor grid's selection: the first and the last selected row,
// or every row of the grid when at most one row is selected. Slots are
// 1-based (grid row r shows slot r + 1 of the current half).

// The top of the selection; 1 when one row or none is selected. 1 on any
// error, and without a main window.
int FirstSelectedRow();
// The bottom of the selection; the grid's last row when one row or none is
// selected. 1 on any error, and without a main window.
int LastSelectedRow();
