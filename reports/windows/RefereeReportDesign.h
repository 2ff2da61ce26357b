#pragma once
// The referee's form on one US Letter page: our own drawing of the form's
// boxes, rules and captions (title, Place/Country/Codex, event, date,
// category, gender, the DSQ table, the DNS, NPS and DNF boxes, the time
// published, the deadline, the date and the referee) with the filled fields
// placed over their boxes. Positions are report units from the corner of the
// printable area (10 mm margins); fields are Arial (Liberation Sans) at
// 19, 16 or 13 px.

#include <QRectF>
#include <QString>

#include "reports/RefereeReport.h"
#include "reports/windows/ReportLayout.h"

// The page with the form and the visible fields' texts.
PreparedReport PrepareRefereeReport(const RefereeReportFields& fields);

// Where a field sits on the paper (report units from the paper's corner);
// an empty rectangle for a name the form lacks.
QRectF RefereeFieldBox(const QString& name);
