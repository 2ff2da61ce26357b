/*
 * Edits the FTP proxy settings held in the program's defaults. Each showing loads the fields from
 * the defaults, so entries left behind by Cancel do not come back. OK writes both fields into the
 * defaults in memory and then saves them; Cancel touches neither.
 */
#include "competitors/FTPProxyForm.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "competitors/DialogButtons.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/TextHelpers.h"

namespace {
const QString Unit = QStringLiteral("FTPProxy");
}

TFTPProxyForm::TFTPProxyForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FTPProxyForm"));
    setWindowTitle(QStringLiteral("FTP Proxy"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(40);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(6);
    fields->addRow(QStringLiteral("Proxy IP"), Edit1);
    fields->addRow(QStringLiteral("Port"), Edit2);
    layout->addLayout(fields);
    layout->addWidget(new QLabel(QStringLiteral("Leave 'Proxy IP' blank for none"), this));
    AddOkCancelRow(this, layout, QStringLiteral("BitBtn1"), QStringLiteral("CancelButton"), BitBtn1, CancelButton);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFTPProxyForm::showEvent(QShowEvent* event)
{
    // Runs before the base handler, so the fields are filled by the time the window appears.
    FormShow();
    QDialog::showEvent(event);
}

void TFTPProxyForm::FormShow()
{
    try {
        Edit1->setText(Defaults().FTPProxyIP);
        Edit2->setText(QString::number(Defaults().FTPProxyPort));
    }
    LOG_CATCH(Unit, 1)
}

// The defaults in memory change before they are saved, so if saving throws, the new values still
// hold for this run. The error is logged and the window closes with the OK result all the same,
// because accept() stands after the catch.
void TFTPProxyForm::BitBtn1Click()
{
    try {
        Defaults().FTPProxyIP = TrimText(Edit1->text());
        // At most 6 characters: any number read fits.
        Defaults().FTPProxyPort = static_cast<int32_t>(StrToInt64Safe(Edit2->text()));
        SaveDefaults();
    }
    LOG_CATCH(Unit, 2)
    accept();
}
