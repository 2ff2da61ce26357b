#pragma once
// The rows of the audit window's grid ("Result Audit"): the audit lines of
// one run split into date, time, result and source, newest first.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/RaceRecords.h"

extern const QStringList AuditGridHeaders;  // "Computer Date", "& Time", "Result", "Source"
extern const std::vector<int> AuditGridWidths;  // 80, 70, 140, 330
extern const QStringList AuditMemoLines;

struct AuditGridRow {
    QString Date;
    QString Time;
    QString Result;  // blank runs collapsed to one
    QString Source;
    bool operator==(const AuditGridRow&) const = default;
};

// The rows below the header: one per line (line 1, the newest, first); one
// blank row when the run has no line.
std::vector<AuditGridRow> AuditGridRows(const TimeType& run);
