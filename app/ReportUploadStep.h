#pragma once
// The upload of a prepared graphic report to the live results service: the
// PDF written to the reports folder under the race id and the title, then
// posted as hexadecimal text with the half's race key. Set as the upload of
// the graphic report window (its graphic and referee reports) at start-up.

#include <QString>

struct PreparedReport;

// True when the report was sent; a failure shows "Report upload failed: "
// with its text (the preview comes all the same).
bool UploadGraphicReport(const PreparedReport& report, const QString& title);
