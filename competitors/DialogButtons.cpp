/*
 * Builds the button row that dialogs share: both buttons get the dialog as parent, which then owns
 * them, and the stretch added first pushes them to the right.
 */
#include "competitors/DialogButtons.h"

#include <QBoxLayout>
#include <QPushButton>

void AddOkCancelRow(QWidget* dialog, QBoxLayout* layout, const QString& okName, const QString& cancelName,
                    QPushButton*& ok, QPushButton*& cancel)
{
    auto* buttons = new QHBoxLayout;
    ok = new QPushButton(QStringLiteral("&OK"), dialog);
    ok->setObjectName(okName);
    cancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
    cancel->setObjectName(cancelName);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}
