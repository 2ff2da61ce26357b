/*
 * Searches the application's top-level widgets for the main window by object name, so its class
 * need not be known here.
 */
#include "scoring/windows/MainWindowPlace.h"

#include <QApplication>
#include <QWidget>

void PlaceFromMainWindow(QWidget& window, QPoint offset)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("MainForm")) {
            window.move(w->pos() + offset);
            return;
        }
    }
}
