#pragma once
// Chooses an item of the main window's Report pop-up as the user does; the
// print preview, when it shows (possibly after other windows), is read and
// closed. Returns its text, or empty when it did not show.

#include <QPlainTextEdit>
#include <QString>
#include <QTimer>

#include "app/MainForm.h"
#include "app/MainFormReports.h"
#include "reports/windows/PrintForm.h"

inline QString ChoosePopUpItem(TMainForm& form, TPrintForm& preview, const QString& name)
{
    QString shown;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, &preview, [&preview, &shown] {
        if (preview.isVisible()) {
            shown = preview.PrintPreviewEdit->toPlainText();
            preview.reject();
        }
    });
    watch.start();
    PrintPopUpItemClick(form, name);
    return shown;
}
