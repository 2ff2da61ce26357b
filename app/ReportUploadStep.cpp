/*
 * Writes a prepared report as a PDF, posts it to the results service and tells whether that
 * worked. Each failing step throws, so the later steps are skipped and a single handler logs the
 * error, shows it and lets the function return false.
 */
#include "app/ReportUploadStep.h"

#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "exchange/LiveResultsRequests.h"
#include "reports/GraphicReportModel.h"
#include "reports/ReportUpload.h"
#include "reports/windows/GraphicReportOutput.h"
#include "reports/windows/ReportPainter.h"

bool UploadGraphicReport(const PreparedReport& report, const QString& title)
{
    try {
        const NonCompType& nonComp = CurrentHalf().NonComp;
        const RTDataType& rt = nonComp.RTData;
        if (!EnsureFolder(ReportsDirectory()))
            throw EWriteError(QStringLiteral("Cannot make the folder ") + ReportsDirectory());
        const QString file = ReportUploadFileName(rt.RTRaceID, title);
        QString error;
        if (!WriteReportPdf(report, file, ReportDocumentInfo(nonComp.Header, title), &error))
            throw EWriteError(error);
        const QString data = ReportUploadData(rt.RTRaceID, RTFix(title), ConvertToHex(file));
        // Always ".php", whatever the service's other scripts use.
        const QString reply = QVPost(LiveResultsURL() + QStringLiteral("/graphicsFileUpload.php"), data, rt.RTRaceKey);
        // The service reports a refusal in the reply text, so a completed post is not yet a
        // success. The message keeps at most 200 characters of the reply.
        if (reply.trimmed().startsWith(QStringLiteral("Error")))
            throw EProgramError(reply.trimmed().left(200));
        return true;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("PrintGraphicsNew"), 8781, ExceptionClassName(e), &e);
        // The program's own exceptions carry their text as a QString; others are read from what()
        // as UTF-8.
        const auto* own = dynamic_cast<const EProgramError*>(&e);
        Prompt().Error(ReportUploadFailedText(own ? own->Message() : QString::fromUtf8(e.what())));
    }
    return false;
}
