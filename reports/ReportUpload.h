#pragma once
// What a graphic report's upload to the live results service needs before the
// request: whether the report goes up at all, the PDF's place in the reports
// folder, and the file as text for the form body (each byte as two
// upper-case hexadecimal digits, the pairs joined by ".").

#include <QString>
#include <cstdint>

#include "core/RaceRecords.h"

// The largest report file the service takes: 10 MB.
inline constexpr int64_t MaxReportUploadBytes = 10485760;

// A registered race half that sends data, the box ticked and a title.
bool ReportUploadWanted(const RTDataType& rt, bool uploadTicked, const QString& title);

// The reports folder + "/" + race id + " " + the title as the title box
// cleans it + ".pdf": the file always stays in the reports folder.
QString ReportUploadFileName(int32_t raceId, const QString& title);

// The file as text: n bytes give 3n - 1 characters. Raises EProgramError with
// "Report file exceeds the 10 MB upload limit." or "The report file is
// empty."; a failure is logged as "File read error: " and the error's class.
QString ConvertToHex(const QString& fileName);

// The form data of the upload: "&RTID=" id "&RName=" the (already escaped)
// name "&greport=" the hexadecimal text.
QString ReportUploadData(int32_t raceId, const QString& escapedName, const QString& hex);

// The box shown when the upload fails; the preview still comes.
QString ReportUploadFailedText(const QString& error);
