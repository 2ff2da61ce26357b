/*
 * Builds small widgets the windows share: a link-like label, a closing row of two buttons and a
 * named menu item. Each gets its Qt parent here, so callers do not delete them.
 */
#include "app/WindowHelpers.h"

#include <QMenu>

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

QLabel* LinkLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setCursor(Qt::PointingHandCursor);
    // The font is changed as a copy and set back, so family and size stay as they were.
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #1a4fa0;"));
    return label;
}

void AddAcceptRejectRow(QDialog* dialog, QBoxLayout* layout, const DialogButton& accept, const DialogButton& reject,
                        QPushButton*& acceptButton, QPushButton*& rejectButton)
{
    auto* buttons = new QHBoxLayout;
    // The stretch takes up the spare width and pushes both buttons to the right.
    buttons->addStretch(1);
    acceptButton = new QPushButton(accept.Caption, dialog);
    acceptButton->setObjectName(accept.Name);
    rejectButton = new QPushButton(reject.Caption, dialog);
    rejectButton->setObjectName(reject.Name);
    buttons->addWidget(acceptButton);
    buttons->addWidget(rejectButton);
    // The outer layout takes ownership of the row; the buttons themselves belong to the dialog.
    layout->addLayout(buttons);
    QObject::connect(acceptButton, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(rejectButton, &QPushButton::clicked, dialog, &QDialog::reject);
}

QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}
