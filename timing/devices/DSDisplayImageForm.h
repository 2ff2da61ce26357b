#pragma once
// The choice of a picture that the on-screen timing board shows in place of
// its leader list ("Single Course Digital Scoreboard Display Image"). The
// file name is kept with the defaults file's peripheral settings
// (DSReplacementGraphic); the board reads it when it is next opened.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TDSDisplayImageForm : public QDialog {
    Q_OBJECT

public:
    explicit TDSDisplayImageForm(QWidget* parent = nullptr);
    ~TDSDisplayImageForm() override;

    // "Select File": an open-file dialog for an image; a name chosen goes
    // into GraphicEdit and the settings.
    void SpeedButton1Click();
    // "Clear": no image.
    void SpeedButton2Click();

    QLineEdit* GraphicEdit = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetGraphic(const QString& file);
};

// The window of the run; nullptr before it is created and after it is gone.
TDSDisplayImageForm* DSDisplayImageForm();
