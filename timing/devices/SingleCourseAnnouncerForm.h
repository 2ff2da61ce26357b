#pragma once
// The single-course announcer screen: a copy, refreshed every 100 ms, of the
// alpine timing screen in use (its four grids, its status panels and its
// caption) in larger type, in a window of its own that the announcer may
// size freely. The tick runs from start-up to the end of the program, also
// while the window is hidden; it writes only the cells, panels and caption
// whose text changed (AnnouncerMirror). Closing the window hides it.

#include <QDialog>
#include <QTimer>
#include <vector>

#include "timing/screens/logic/AnnouncerMirror.h"

class QGroupBox;
class QLabel;
class QStatusBar;
class QTableWidget;

class TSingleCourseAnnouncerForm : public QDialog {
    Q_OBJECT

public:
    explicit TSingleCourseAnnouncerForm(QWidget* parent = nullptr);
    ~TSingleCourseAnnouncerForm() override;

    void FormShow();
    // The columns from the source's widths plus the width above 600 pixels;
    // the finished box (height - 350) div 2. Only while there is a source.
    void FormResize();
    // One tick of Timer1 (public for tests).
    void Timer1Timer();

    const AnnouncerMirror& Mirror() const { return mirror_; }

    QGroupBox* StartGroupBox = nullptr;
    QGroupBox* OnCourseGroupBox = nullptr;
    QGroupBox* FinishedGroupBox = nullptr;
    QGroupBox* LeadersGroupBox = nullptr;
    QTableWidget* StartGrid = nullptr;
    QTableWidget* OnCourseGrid = nullptr;
    QTableWidget* FinishedGrid = nullptr;
    QTableWidget* LeadersGrid = nullptr;
    QStatusBar* StatusBar = nullptr;
    std::vector<QLabel*> StatusPanels;
    QTimer Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTableWidget* gridOf(int grid) const;
    void apply(const AnnouncerUpdate& update);
    void rebuildPanels();
    AnnouncerMirror mirror_;
    bool placed_ = false;
};

// The window of the run; nullptr before it is created and after it is gone.
TSingleCourseAnnouncerForm* SingleCourseAnnouncerForm();
