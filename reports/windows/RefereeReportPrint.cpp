// The report by the referee: the referee's window, then the filled form on
// US Letter in the preview.
#include <QCheckBox>
#include <QLabel>
#include <stdexcept>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "reports/RefereeReport.h"
#include "reports/windows/GraphicsReportProgressForm.h"
#include "reports/windows/PrintGraphicsNewForm.h"
#include "reports/windows/RefereeReportDesign.h"
#include "reports/ReportUpload.h"
#include "reports/windows/RefereeReportForm.h"

// Shows the referee's window first and builds the report only after "Create Report", because the
// form is filled from the race half in which that button stored the texts. Cancelling returns
// before the progress window is touched.
void TPrintGraphicsNewForm::RefereeReport(int runNum)
{
    // Declared outside the try so that the end of the method can also close it after a failure.
    TGraphicsReportProgressForm* progress = nullptr;
    try {
        SexType& half = CurrentHalf();
        const HeaderDataType& h = half.NonComp.Header;
        // Three runs are the limit, and the race's own count narrows it further: with NumRuns 2,
        // run 3 is refused.
        if (runNum < 1 || runNum > 3 || runNum > h.NumRuns) {
            Prompt().Information(QStringLiteral("The selected run is not available for this race."));
            return;
        }
        TRefereeReportForm* dialog = RefereeReportForm();
        if (!dialog)
            throw std::runtime_error("The referee's window is missing");
        dialog->RunNum = runNum;
        if (dialog->ShowModal() != QDialog::Accepted)
            return;

        RefereeReportFields& design = RefereeReportDesign();
        FillRefereeReport(design, half, Race().CurrentSex, runNum);

        progress = GraphicsReportProgressForm();
        if (progress)
            progress->show();
        const PreparedReport report = PrepareRefereeReport(design);
        if (progress) {
            progress->SetShown(progress->GeneratingReportDone, true);
            progress->SetShown(progress->UploadingLabel, true);
        }
        const QString title = QStringLiteral("Referee Report Run ") + QString::number(runNum);
        bool uploaded = false;
        const RTDataType& rt = half.NonComp.RTData;
        // UploadReport has to be set before it can be called. The tick box can still be read,
        // since the window object outlives its showing.
        if (UploadReport && ReportUploadWanted(rt, dialog->UploadCheckBox->isChecked(), title))
            uploaded = UploadReport(report, title);
        ShowPreparedReport(report, h, title, uploaded, progress);
    }
    LOG_CATCH(QStringLiteral("PrintGraphicsNew"), 8211)
    if (progress && progress->isVisible())
        progress->close();
}
