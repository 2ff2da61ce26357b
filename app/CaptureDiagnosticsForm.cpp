/*
 * Collects diagnostic text while the program runs and offers to post it at the end. The on/off
 * state lives in the peripheral settings and is copied into the capture's own flag whenever the
 * window is shown, the box is toggled or a line arrives. Timer ports deliver their lines through
 * hooks that the constructor installs and the destructor removes. SendDiagnostics then asks the
 * user through the send window, builds the post body and shows the reply.
 */
#include "app/CaptureDiagnosticsForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CaptureDiagnosticsSendForm.h"
#include "app/ModalDialogs.h"
#include "app/UpdateCheck.h"
#include "app/logic/ThreadedPost.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "timing/devices/input/TimerPorts.h"

namespace {
const char* const unit = "CaptureDiagnostics";
TCaptureDiagnosticsForm* instance = nullptr;
}  // namespace

TCaptureDiagnosticsForm::TCaptureDiagnosticsForm(QWidget* parent) : QDialog(parent)
{
    try {
        setObjectName(QStringLiteral("CaptureDiagnosticsForm"));
        setWindowTitle(QStringLiteral("Capture Diagnostics"));
        auto* layout = new QVBoxLayout(this);
        CaptureCheckBox = new QCheckBox(QStringLiteral("Capture Diagnostics"), this);
        CaptureCheckBox->setObjectName(QStringLiteral("CaptureCheckBox"));
        // Adds the label to the layout at once, so the order of the calls is the order on screen;
        // the check box sits between Label3 and Label4 for that reason.
        const auto label = [this, layout](const char* name, const QString& text) {
            auto* l = new QLabel(text, this);
            l->setObjectName(QLatin1String(name));
            l->setWordWrap(true);
            layout->addWidget(l);
            return l;
        };
        Label1 = label("Label1", QStringLiteral("If this is checked data about software performance will be captured "
                                                "while the software is running. "));
        Label2 = label("Label2", QStringLiteral("Currently this process is used to help find an issue that some "
                                                "locations report where the software gets slower and slower to "
                                                "process data from the timer."));
        Label3 = label("Label3", QStringLiteral("Thank you!"));
        layout->addWidget(CaptureCheckBox);
        // Empty for now; showEvent supplies the text.
        Label4 = label("Label4", QString());
        OKButton = new QPushButton(QStringLiteral("OK"), this);
        OKButton->setObjectName(QStringLiteral("OKButton"));
        layout->addWidget(OKButton, 0, Qt::AlignRight);
        connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
        // Setting and capture flag change together, so ticking the box takes effect immediately,
        // without waiting for OK. Closing the window another way does not undo it.
        connect(CaptureCheckBox, &QCheckBox::toggled, this, [this](bool checked) {
            PeripheralSettings().CaptureDiagnostics = checked;
            Capture.Capturing = checked;
        });
        // Comes after the connection, so if the setting is on, checking the box also runs the
        // handler above, which writes back the value just read.
        ShowCaptureSetting();
        // The timer ports' received characters.
        QPointer<TCaptureDiagnosticsForm> self(this);
        // The hooks are stored outside this window and could be called after it is gone. The
        // guarded pointer then reads as null: the first hook answers false and the second drops
        // the line.
        SetTimerDiagnosticsHooks({[self] { return self && PeripheralSettings().CaptureDiagnostics; },
                                  [self](const QString& line) {
                                      if (self)
                                          self->AddToDiagnostics(line);
                                  }});
    }
    LOG_CATCH(unit, 45)
    instance = this;
}

TCaptureDiagnosticsForm::~TCaptureDiagnosticsForm()
{
    // Only the currently published window removes the hooks. If a newer window has taken over, the
    // installed hooks are its own and must stay.
    if (instance == this) {
        instance = nullptr;
        SetTimerDiagnosticsHooks({});
    }
}

void TCaptureDiagnosticsForm::ShowCaptureSetting()
{
    // The flag is set directly because toggled is not emitted when the box already has the right
    // state.
    Capture.Capturing = PeripheralSettings().CaptureDiagnostics;
    CaptureCheckBox->setChecked(Capture.Capturing);
}

void TCaptureDiagnosticsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        ShowCaptureSetting();
        Label4->setText(QStringLiteral(
            "If checked: When the software is closed you will be asked to describe any issues and be given the "
            "opportunity to send the data to Harrowmeade for evaluation. Hopefully, this will help us solve any "
            "isuues for future revisions of the software."));
    }
    LOG_CATCH(unit, 62)
}

void TCaptureDiagnosticsForm::AddToDiagnostics(const QString& line)
{
    try {
        // The setting is read again for each line, so a change made elsewhere counts from the next
        // line on.
        Capture.Capturing = PeripheralSettings().CaptureDiagnostics;
        Capture.Add(line);
    }
    LOG_CATCH(unit, 78)
}

void TCaptureDiagnosticsForm::SendDiagnostics(const QString& software)
{
    try {
        // Tested before any window opens, so a user who captured nothing is not asked at
        // shut-down.
        if (!PeripheralSettings().CaptureDiagnostics || Capture.IsEmpty())
            return;
        TCaptureDiagnosticsSendForm* send = CaptureDiagnosticsSendForm();
        if (!send || ShowModal(*send) != QDialog::Accepted)
            return;
        // The cleaned texts are written back into the edits, and the post body is then built from
        // the edits, so what is sent matches what the window holds.
        for (QLineEdit* edit : {send->NameEdit, send->EmailEdit, send->CommentsEdit})
            edit->setText(SanitiseDiagnosticsField(edit->text()));
        const QString body = DiagnosticsPostBody(software, send->NameEdit->text(), send->EmailEdit->text(),
                                                 send->CommentsEdit->text(), Capture);
        QString reply;
        // The built-in value is empty, so without a configured endpoint no post is made and the
        // log records it.
        const QString address = MakerAddress(DiagnosticsEndpointSetting, QString());
        if (address.isEmpty())
            LogError(unit, 101, QStringLiteral("No diagnostics endpoint is set; nothing was sent"));
        else
            ThreadedHTTPPost(address, body, reply);
        Prompt().Information(reply);
    }
    LOG_CATCH(unit, 101)
}

TCaptureDiagnosticsForm* CaptureDiagnosticsForm() { return instance; }
