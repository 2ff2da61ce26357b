/*
 * Prepares a report's PDF for sending as form text. ReportUploadFileName gives the path from the
 * race id and title, ConvertToHex reads that file, and ReportUploadData joins its text to the id
 * and name. The name goes in as it stands, so it must be escaped before that call. No state is
 * kept between calls.
 */
#include "reports/ReportUpload.h"

#include <QFile>

#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "reports/GraphicReportModel.h"
#include "reports/PrintReport.h"

bool ReportUploadWanted(const RTDataType& rt, bool uploadTicked, const QString& title)
{
    return rt.RTRaceID != 0 && !rt.RTDontSend && uploadTicked && !title.trimmed().isEmpty();
}

QString ReportUploadFileName(int32_t raceId, const QString& title)
{
    return ReportsDirectory() + QLatin1Char('/') + QString::number(raceId) + QLatin1Char(' ') + CleanReportName(title) +
           QStringLiteral(".pdf");
}

QString ConvertToHex(const QString& fileName)
{
    try {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw EReadError(QStringLiteral("Cannot open ") + fileName + QStringLiteral(": ") + file.errorString());
        // Tested before reading, so an oversized file is never loaded; tested again on the bytes
        // read, since the file may have grown in between.
        if (file.size() > MaxReportUploadBytes)
            throw EProgramError(QStringLiteral("Report file exceeds the 10 MB upload limit."));
        const QByteArray bytes = file.readAll();
        if (bytes.size() > MaxReportUploadBytes)
            throw EProgramError(QStringLiteral("Report file exceeds the 10 MB upload limit."));
        if (bytes.isEmpty())
            throw EProgramError(QStringLiteral("The report file is empty."));
        static const char digits[] = "0123456789ABCDEF";
        // Prefilled with dots, so the loop writes only digits: bytes 1A and 05 give "1A.05", 2 * 3
        // - 1 = 5 characters. An empty file would give -1, hence the check above.
        QString out(bytes.size() * 3 - 1, QLatin1Char('.'));
        QChar* to = out.data();
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            to[i * 3] = QLatin1Char(digits[b >> 4]);
            to[i * 3 + 1] = QLatin1Char(digits[b & 15]);
        }
        return out;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("PrintGraphicsNew"), 8780, QStringLiteral("File read error: ") + ExceptionClassName(e),
                 &e);
        throw;
    }
}

QString ReportUploadData(int32_t raceId, const QString& escapedName, const QString& hex)
{
    return QStringLiteral("&RTID=") + QString::number(raceId) + QStringLiteral("&RName=") + escapedName +
           QStringLiteral("&greport=") + hex;
}

QString ReportUploadFailedText(const QString& error)
{
    return QStringLiteral("Report upload failed: ") + error +
           QStringLiteral("\r\rThe report is still available to preview and save.");
}
