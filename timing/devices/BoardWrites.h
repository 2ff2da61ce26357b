#pragma once
// What every public display's window does with its widgets: writes that
// leave a widget alone when it already shows what is asked (so the large
// labels do not flicker, and a board can count what it wrote), and the first
// place of the window beside the main window.

#include <QString>
#include <array>

class QColor;
class QLabel;
class QTableWidgetItem;
class QWidget;

// Writes text into the label only when it shows another one; true when it
// wrote (a board counts its widget writes).
bool SetTextIfDifferent(QLabel* label, const QString& text);

// The same for a widget's visibility and a grid cell's text and colour.
bool SetVisibleIfDifferent(QWidget* widget, bool visible);
bool SetCellTextIfDifferent(QTableWidgetItem* item, const QString& text);
bool SetForegroundIfDifferent(QTableWidgetItem* item, const QColor& colour);

// A clock of eight cells ("HH:MM:SS"): character k of text in cells[k],
// blank past its end, each written only when it differs.
void ShowTimeCells(const std::array<QLabel*, 8>& cells, const QString& text);

// Moves window 30 pixels right of and below the main window's top left
// corner; without a main window it stays where it is.
void PlaceBesideMainWindow(QWidget& window);
