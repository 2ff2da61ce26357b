#include "app/CaptureDiagnosticsSendForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
TCaptureDiagnosticsSendForm* instance = nullptr;
}

TCaptureDiagnosticsSendForm::TCaptureDiagnosticsSendForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CaptureDiagnosticsSendForm"));
    setWindowTitle(QStringLiteral("Send Diagnostics"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(
        QStringLiteral("If you had issues with the software experiencing delays please send the diagnostics data:"),
        this);
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    auto* form = new QFormLayout;
    const auto edit = [this, form](const char* name, const QString& caption) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        form->addRow(caption, e);
        return e;
    };
    NameEdit = edit("NameEdit", QStringLiteral("Name"));
    EmailEdit = edit("EmailEdit", QStringLiteral("EMail"));
    CommentsEdit = edit("CommentsEdit", QStringLiteral("Comments"));
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    SendButton = new QPushButton(QStringLiteral("Send"), this);
    SendButton->setObjectName(QStringLiteral("SendButton"));
    DontSendButton = new QPushButton(QStringLiteral("Don't Send"), this);
    DontSendButton->setObjectName(QStringLiteral("DontSendButton"));
    buttons->addWidget(SendButton);
    buttons->addWidget(DontSendButton);
    layout->addLayout(buttons);
    connect(SendButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(DontSendButton, &QPushButton::clicked, this, &QDialog::reject);
    instance = this;
}

TCaptureDiagnosticsSendForm::~TCaptureDiagnosticsSendForm()
{
    if (instance == this)
        instance = nullptr;
}

TCaptureDiagnosticsSendForm* CaptureDiagnosticsSendForm() { return instance; }
