#pragma once
// The place of a tool window relative to the main window ("MainForm").

#include <QPoint>

class QWidget;

// Moves window to offset from the main window's top left corner; without a
// main window it stays where it is.
void PlaceFromMainWindow(QWidget& window, QPoint offset);
