// Closing the main window, which ends the program: the questions that may
// keep it open, the last save of the race, the settings of the scoreboard
// windows, and the error report of the run posted to the maker.

#include <unistd.h>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPair>
#include <cmath>

#include "app/AboutBox.h"
#include "app/CaptureDiagnosticsForm.h"
#include "app/MainForm.h"
#include "app/UpdateCheck.h"
#include "app/logic/ThreadedPost.h"
#include "core/Defaults.h"
#include "core/DelphiDateTime.h"
#include "core/ErrorLog.h"
#include "core/Https.h"
#include "core/Prompt.h"
#include "core/RaceLifecycle.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "exchange/FISLiveQueue.h"
#include "timing/devices/CodiForm.h"
#include "timing/devices/DakForm.h"
#include "timing/devices/TimingTestForm.h"

namespace {
const QString unit = QStringLiteral("Main");

// The time of day of a date-time, cut to whole seconds.
QTime TimeOfDay(double now)
{
    if (!std::isfinite(now))
        return QTime(0, 0);
    const double fraction = std::fabs(now - std::trunc(now));
    const qint64 ms = std::min<qint64>(std::llround(fraction * 86400000.0), 86399999);
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms / 1000 * 1000));
}

// The timer in use as the error report tells it.
QString TimerDataForErrorLog()
{
    return TimingTestForm() ? TimingTestForm()->TimerDataForErrorLog() : QStringLiteral("Timer : none!?\r");
}

template <typename Step>
void guardedStep(int site, Step&& step)
{
    try {
        step();
    }
    LOG_CATCH(unit, site)
}
}  // namespace

// ---------------------------------------------------------------- error report

QString TMainForm::ErrorReportLog(int errorCount, const QString& errorLogText, const QString& sessionStartText,
                                  double now, const QString& timerData)
{
    return QString::number(errorCount) + QStringLiteral(" errors") + QLatin1Char('\r') + errorLogText +
           QLatin1Char('\r') + sessionStartText + QStringLiteral("Closing software at ") +
           FormatHHNNSS(TimeOfDay(now)) + QLatin1Char('\r') + timerData;
}

QString TMainForm::BuildErrorReportBody(const ErrorReportFields& fields)
{
    const QString user = fields.UserName.trimmed();
    // Each value encoded: an "&", "=", "+" or "%" in the log or a name stays
    // inside its field, and the log's CRs arrive as CRs.
    return QLatin1Char('&') + FormEncode({
                                  {QStringLiteral("software"), QStringLiteral("Tindrel")},
                                  {QStringLiteral("ver"), fields.VersionNumber},
                                  {QStringLiteral("rev"), fields.RevisionNumber},
                                  {QStringLiteral("subRev"), fields.SubRevision},
                                  {QStringLiteral("cname"), fields.ComputerName.trimmed()},
                                  {QStringLiteral("cuser"), user.isEmpty() ? QStringLiteral("Unknown") : user},
                                  {QStringLiteral("SWdate"), fields.DateCreated},
                                  {QStringLiteral("log"), fields.Log},
                              });
}

// ---------------------------------------------------------------- the close sequence

TMainForm::CloseOutcome TMainForm::RunCloseSequence(CloseSteps& steps)
{
    // Up to the last save, anything that goes wrong keeps the program open,
    // so the user can try again with the race safe on disk.
    try {
        steps.FISLiveSendFinished();
        const int pending = steps.FISLiveQueueCount();
        if (pending > 0 &&
            !Prompt().Confirm(QStringLiteral("There are ") + QString::number(pending) +
                              QStringLiteral(" FIS Live messages awaiting a reply.") + QStringLiteral("\r\r") +
                              QStringLiteral("Closing now will discard these pending messages. Close anyway?")))
            return CloseOutcome::StayOpen;
        if (!steps.LiveResultsPending().isEmpty() &&
            Prompt().Confirm(QStringLiteral("Wait for Quorvane data?\r\rThere is still Quorvane Data to be sent for "
                                            "this sex\rYou should wait until it's all sent before closing the "
                                            "software\r\rWait?")))
            return CloseOutcome::StayOpen;
        if (steps.TimingScreenShowing()) {
            Prompt().Warning(QStringLiteral("Can't close program while timing screen is open!"));
            return CloseOutcome::StayOpen;
        }
        if (!Defaults().CurrentRace.isEmpty()) {
            steps.ScreenToHeader();
            if (!steps.SaveRace())
                return CloseOutcome::StayOpen;
        }
    } catch (const std::exception& e) {
        LogError(unit, 2751, ExceptionClassName(e), &e);
        return CloseOutcome::StayOpen;
    } catch (...) {
        LogError(unit, 2751, QStringLiteral("Exception"), nullptr);
        return CloseOutcome::StayOpen;
    }

    // From here on the program closes: a step that fails is logged and
    // passed over, so a lasting fault cannot keep it from ever closing.
    guardedStep(2752, [&] { steps.DisableInput(); });
    guardedStep(2753, [&] { steps.StoreDakSettings(); });
    guardedStep(2754, [&] { steps.StoreCodiSettings(); });
    guardedStep(2755, [&] { steps.StopFISLive(); });
    guardedStep(2756, [&] { steps.SendDiagnostics(); });
    guardedStep(2757, [&] { steps.PostErrorReport(); });
    bool stillPending = false;
    guardedStep(2758, [&] { stillPending = !steps.LiveResultsPending().isEmpty(); });
    return stillPending ? CloseOutcome::EndProcessAtOnce : CloseOutcome::Close;
}

namespace {
// The program's own steps.
class ProgramCloseSteps : public TMainForm::CloseSteps {
public:
    explicit ProgramCloseSteps(TMainForm& form) : form_(form) {}
    void FISLiveSendFinished() override { form_.FISLiveSendFinished(); }
    int FISLiveQueueCount() override { return ::FISLiveQueueCount(); }
    QString LiveResultsPending() override { return form_.StatusPanelText(2); }
    bool TimingScreenShowing() override { return IsSexChangeBlocked(); }
    // The field being typed into as if it were left, then every control of
    // the sheets into the current half.
    void ScreenToHeader() override
    {
        form_.StoreFocusedField();
        const int sex = Race().CurrentSex;
        if (sex == 1 || sex == 2)
            form_.ScreenToHeader(CurrentHalf().NonComp);
    }
    bool SaveRace() override { return ::SaveRace(); }
    void DisableInput() override
    {
        if (form_.centralWidget())
            form_.centralWidget()->setEnabled(false);
        form_.menuBar()->setEnabled(false);
    }
    void StoreDakSettings() override
    {
        if (DakForm())
            Defaults().DakPortNum = DakForm()->DakPortNum;
        SaveDefaults();
    }
    void StoreCodiSettings() override
    {
        if (TCodiForm* codi = CodiForm()) {
            TCodiForm::StoreSettings(codi->Settings(), Defaults());
            delete codi;  // the global empties itself
        }
        SaveDefaults();
    }
    void StopFISLive() override { form_.FISSocket2DisconnectAndFree(); }
    void SendDiagnostics() override
    {
        if (TCaptureDiagnosticsForm* capture = CaptureDiagnosticsForm())
            capture->SendDiagnostics(QStringLiteral("Tindrel"));
    }
    void PostErrorReport() override
    {
        if (ErrorLogText().isEmpty())
            return;
        TMainForm::ErrorReportFields fields;
        fields.VersionNumber = TindrelVersionNumber;
        fields.RevisionNumber = TindrelRevisionNumber;
        fields.SubRevision = TindrelSubRevision;
        fields.ComputerName = GetComputerNameText();
        fields.UserName = CurrentUserName();
        fields.DateCreated = TindrelDateCreated;
        fields.Log = TMainForm::ErrorReportLog(ErrorCount(), ErrorLogText(), SessionStartText(), NowDelphi(),
                                               TimerDataForErrorLog());
        const QString address = ErrorReportAddress();
        if (!address.isEmpty()) {
            QString reply;
            ThreadedHTTPPost(address, TMainForm::BuildErrorReportBody(fields), reply);
        }
        ClearErrorLogText();
    }

private:
    TMainForm& form_;
};
}  // namespace

void TMainForm::FormClose(CloseOutcome& action)
{
    ProgramCloseSteps programSteps(*this);
    action = RunCloseSequence(CloseStepsInUse ? *CloseStepsInUse : programSteps);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // A close request while the sequence waits for a post is ignored.
    if (Closing) {
        event->ignore();
        return;
    }
    Closing = true;
    CloseOutcome action = CloseOutcome::Close;
    FormClose(action);
    switch (action) {
    case CloseOutcome::StayOpen:
        Closing = false;
        event->ignore();
        return;
    case CloseOutcome::EndProcessAtOnce:
        // The user chose not to wait for the live results data.
        _exit(0);
    case CloseOutcome::Close: event->accept(); return;
    }
}

void TMainForm::Exit1Click() { close(); }
