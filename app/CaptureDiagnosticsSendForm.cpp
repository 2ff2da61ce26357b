/*
 * Asks for a name, an e-mail and comments before diagnostics are sent. The caller runs it as a
 * modal dialog, takes an accepted result as consent and then reads the edits directly. The window
 * only gathers input; cleaning and posting happen in the caller.
 */
#include "app/CaptureDiagnosticsSendForm.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/WindowHelpers.h"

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
    // Each edit belongs to the dialog, so typed text is still there after the dialog closes, when
    // the caller reads it.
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
    AddAcceptRejectRow(this, layout, {QStringLiteral("Send"), QStringLiteral("SendButton")},
                       {QStringLiteral("Don't Send"), QStringLiteral("DontSendButton")}, SendButton, DontSendButton);
    instance = this;
}

TCaptureDiagnosticsSendForm::~TCaptureDiagnosticsSendForm()
{
    // A newer window may already be published; destroying an older one must not clear that
    // pointer.
    if (instance == this)
        instance = nullptr;
}

TCaptureDiagnosticsSendForm* CaptureDiagnosticsSendForm() { return instance; }
