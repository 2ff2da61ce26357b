/*
 * Asks for one time as free text in a modal dialog. OK and Cancel just close it with a result; the
 * text is neither parsed nor checked here, so the caller reads it after OK and has to deal with
 * whatever was typed.
 */
#include "timing/screens/SetMinimumTimeForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "competitors/DialogButtons.h"
#include "core/ErrorLog.h"

TSetMinimumTimeForm::TSetMinimumTimeForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SetMinimumTimeForm"));
    setWindowTitle(QStringLiteral("Minimum Time"));
    try {
        auto* layout = new QVBoxLayout(this);
        Label1 = new QLabel(QStringLiteral("Give a minimum time before a finish is accepted for a competitor. Give as "
                                           "seconds (sss) or minutes and seconds (m:ss), or 0 for none. "),
                            this);
        Label1->setObjectName(QStringLiteral("Label1"));
        Label1->setWordWrap(true);
        Label2 = new QLabel(QStringLiteral("Be quite sure nobody will get a time less than this !"), this);
        Label2->setObjectName(QStringLiteral("Label2"));
        MinimumTimeEdit = new QLineEdit(this);
        MinimumTimeEdit->setObjectName(QStringLiteral("MinimumTimeEdit"));
        layout->addWidget(Label1);
        layout->addWidget(Label2);
        layout->addWidget(MinimumTimeEdit);
        // The helper has to set both button pointers, since they are used right after it.
        AddOkCancelRow(this, layout, QStringLiteral("OKButton"), QStringLiteral("CancelButton"), OKButton,
                       CancelButton);
        OKButton->setDefault(true);
        connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
        connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
        // The width is fixed first choice, the height comes from the layout's hint; the user can
        // still resize.
        resize(360, sizeHint().height());
    }
    LOG_CATCH("SetMinimumTime", 1)
}

// Strips white space at the ends only: " 1:30 " gives "1:30", and an untouched edit gives an empty
// string.
QString TSetMinimumTimeForm::MinimumTimeText() const { return MinimumTimeEdit->text().trimmed(); }
