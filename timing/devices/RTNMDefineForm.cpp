/*
 * Edits the screen descriptions in a grid that works as a copy of the settings. Each showing
 * reloads the grid from Defaults(), which drops edits left from a showing that was closed without
 * OK. OK writes the texts back and then saves the file. The constructor must have filled the cells
 * with items before either copy runs, because both use them without a null test.
 */
#include "timing/devices/RTNMDefineForm.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"

namespace {
TRTNMDefineForm* instance = nullptr;
const QString unit = QStringLiteral("RTNMDefine");
}  // namespace

TRTNMDefineForm::TRTNMDefineForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RTNMDefineForm"));
    setWindowTitle(QStringLiteral("Define RTNM Screens"));
    instance = this;
    try {
        auto* layout = new QVBoxLayout(this);
        Label1 = new QLabel(QStringLiteral("This is a list of descriptions of the screens for the RTNM that may be "
                                           "selected from the timing screen."),
                            this);
        Label1->setObjectName(QStringLiteral("Label1"));
        Label1->setWordWrap(true);
        Label1->setTextFormat(Qt::PlainText);
        layout->addWidget(Label1);
        StringGrid1 = new QTableWidget(ScreenCount, 2, this);
        StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
        StringGrid1->horizontalHeader()->setVisible(false);
        StringGrid1->verticalHeader()->setVisible(false);
        StringGrid1->setColumnWidth(0, 47);
        StringGrid1->setColumnWidth(1, 220);
        for (int row = 0; row < ScreenCount; ++row) {
            auto* number = new QTableWidgetItem(QString::number(row + 1));
            // Enabled alone, without the editable or selectable flag, makes the number column
            // read-only.
            number->setFlags(Qt::ItemIsEnabled);
            StringGrid1->setItem(row, 0, number);
            // A cell without an item returns nullptr from item(), so each description cell gets an
            // empty one here.
            StringGrid1->setItem(row, 1, new QTableWidgetItem());
        }
        layout->addWidget(StringGrid1, 1);
        OKButton = new QPushButton(QStringLiteral("OK"), this);
        OKButton->setObjectName(QStringLiteral("OKButton"));
        layout->addWidget(OKButton, 0, Qt::AlignRight);
        connect(OKButton, &QPushButton::clicked, this, [this]() { OKButtonClick(); });
        resize(310, 520);
    }
    LOG_CATCH(unit, 1)
}

TRTNMDefineForm::~TRTNMDefineForm()
{
    // A form that is no longer the registered one leaves the pointer alone.
    if (instance == this)
        instance = nullptr;
}

void TRTNMDefineForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TRTNMDefineForm::FormShow()
{
    try {
        // Grid rows count from 0 and the settings from 1: row 0 holds RTNM[1] and row 29 holds
        // RTNM[30].
        for (int n = 1; n <= ScreenCount; ++n)
            StringGrid1->item(n - 1, 1)->setText(Defaults().RTNM[n]);
    }
    LOG_CATCH(unit, 2)
}

void TRTNMDefineForm::OKButtonClick()
{
    try {
        // The settings in memory change before the file is written. If saving throws, they keep
        // the new texts, the error is logged and the window still closes.
        for (int n = 1; n <= ScreenCount; ++n)
            Defaults().RTNM[n] = StringGrid1->item(n - 1, 1)->text();
        SaveDefaultsFile();
    }
    LOG_CATCH(unit, 3)
    accept();
}

TRTNMDefineForm* RTNMDefineForm() { return instance; }
