/*
 * Builds the dialog that asks for the name a PDF gets on the live results service and hands back
 * what was typed. Prepare fills in the file's name and the offered name and must run before the
 * dialog shows; Name then reads the edit field, whatever way the dialog was closed. A file-level
 * pointer keeps the window built last for PDFSaveNameForm().
 */
#include "reports/windows/PDFSaveNameForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ErrorLog.h"

namespace {
TPDFSaveNameForm* instance = nullptr;
const QString Unit = QStringLiteral("Main");
}  // namespace

TPDFSaveNameForm::TPDFSaveNameForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PDFSaveNameForm"));
    setWindowTitle(QStringLiteral("PDF File Name"));
    instance = this;

    FileNameLabel = new QLabel(this);
    FileNameLabel->setObjectName(QStringLiteral("FileNameLabel"));
    NameLabel = new QLabel(QStringLiteral("Name of PDF on Quorvane  (maximum of 20 characters)"), this);
    NameLabel->setObjectName(QStringLiteral("NameLabel"));
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    // Prepare reads this limit back through maxLength(), so a change here reaches both typing and
    // the offered name. The number in the label above is plain text and has to be changed by hand.
    NameEdit->setMaxLength(20);
    NameLabel->setBuddy(NameEdit);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* top = new QVBoxLayout(this);
    top->addWidget(FileNameLabel);
    top->addWidget(NameLabel);
    top->addWidget(NameEdit);
    top->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, [this] {
        try {
            accept();
        }
        LOG_CATCH(Unit, 8799)
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        try {
            reject();
        }
        LOG_CATCH(Unit, 8800)
    });
}

TPDFSaveNameForm::~TPDFSaveNameForm()
{
    // With two windows built, destroying the earlier one leaves the pointer on the later.
    if (instance == this)
        instance = nullptr;
}

void TPDFSaveNameForm::Prepare(const QString& fileName, const QString& offeredName)
{
    try {
        FileNameLabel->setText(fileName);
        // An offered name of 26 characters arrives as its first 20. Selecting it lets the first
        // key typed replace it.
        NameEdit->setText(offeredName.left(NameEdit->maxLength()));
        NameEdit->selectAll();
        NameEdit->setFocus();
    }
    LOG_CATCH(Unit, 8798)
}

QString TPDFSaveNameForm::Name() const { return NameEdit->text(); }

TPDFSaveNameForm* PDFSaveNameForm() { return instance; }
