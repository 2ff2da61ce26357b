#pragma once
// The reports attached to the race on the Quorvane live results service:
// the list the service gave (ReportList), a report viewed in the report
// window, or deleted from the service. Shown modally by the main window once
// the list has been fetched; it exists from start-up to the end of the
// program.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

#include "exchange/LiveResultsExtras.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TRTManageAttachmentsForm : public QDialog {
    Q_OBJECT

public:
    explicit TRTManageAttachmentsForm(QWidget* parent = nullptr);
    ~TRTManageAttachmentsForm() override;

    // What the main window gives before showing: the request to the
    // service's rtattachedreports with the race key (raises on failure),
    // the report window filled with a report's lines and shown, the
    // service's site as the boxes name it, and the race's id there.
    std::function<QString(const QString& data)> Post;
    std::function<void(const QStringList& lines)> ShowReport;
    QString SiteName;
    int32_t RaceID = 0;
    // The service's reply with the list.
    QString ReportList;

    QTableWidget* ReportsGrid = nullptr;  // the id (hidden, width 1) and "Report Name"
    QPushButton* PrintButton = nullptr;   // "View / Print Report"
    QPushButton* DeleteButton = nullptr;  // "Delete Report"
    QLabel* Label1 = nullptr;

    // The grid from ReportList.
    void FormShow();
    // The selected report, fetched and shown in the report window.
    void PrintButtonClick();
    // The selected report, deleted on the service and from the grid.
    void DeleteButtonClick();

protected:
    void showEvent(class QShowEvent* event) override;

private:
    void SetRows(const QList<AttachedReportRow>& rows);
    QList<AttachedReportRow> Rows() const;
    // The selected row (0-based) holding a report, or -1.
    int SelectedReport() const;
    QString Request(const QString& data) const;
    // The selected report asked about ("'" + name + "'", the text, "Continue?")
    // and, once confirmed, requested by its id with `extra` after it: the
    // reply with the report's row, or nothing when no report is selected, the
    // question was declined or the request failed (the error shown then).
    std::optional<QString> RequestSelectedReport(const QString& text, const QString& extra, int& row) const;
};

// The window of the run; nullptr before it is created and after it is gone.
TRTManageAttachmentsForm* RTManageAttachmentsForm();
