#pragma once
// The announcer screen of judged events.
// Until the window is built it has only the members that start-up and shut-down
// use; it exists from start-up to the end of the program.

#include <QDialog>

class TAnnouncerScreenForm : public QDialog {
    Q_OBJECT

public:
    explicit TAnnouncerScreenForm(QWidget* parent = nullptr);
    ~TAnnouncerScreenForm() override;
};

// The window of the run; nullptr before it is created and after it is gone.
TAnnouncerScreenForm* AnnouncerScreenForm();
