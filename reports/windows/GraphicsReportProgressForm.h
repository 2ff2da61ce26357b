#pragma once
// "Report Progress": a small tool window shown without blocking while a
// graphic report is prepared and uploaded. Callers tick the lines as they go;
// each change repaints at once. It exists from start-up to the end of the
// program; its handlers log under "GraphicsReportProgress".

#include <QDialog>

class QLabel;
class QFrame;

class TGraphicsReportProgressForm : public QDialog {
    Q_OBJECT

public:
    explicit TGraphicsReportProgressForm(QWidget* parent = nullptr);
    ~TGraphicsReportProgressForm() override;

    QFrame* ProgressPanel = nullptr;
    QLabel* GeneratingReportLabel = nullptr;
    QLabel* GeneratingReportDone = nullptr;
    QLabel* UploadingLabel = nullptr;
    QLabel* UploadingDone = nullptr;

    // Shows or hides a line or tick and repaints.
    void SetShown(QWidget* widget, bool shown);
    // Closes the window; after a 750 ms pause when something was uploaded.
    void Finish(bool uploaded);

protected:
    void showEvent(QShowEvent* event) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TGraphicsReportProgressForm* GraphicsReportProgressForm();
