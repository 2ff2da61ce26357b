#pragma once
// Brings a modeless window forward: restored when minimised, shown, raised
// and given the focus. Nothing without a window.

#include <QWidget>

inline void ShowModeless(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}
