#pragma once
// The results transmittal window "SkiData File": it shows the files of the
// last generation one destination at a time, saves them all into a folder
// or hands the shown one to the transmittal mail window. It also holds the
// state of a transmittal that the reports share with it; it exists from
// start-up to the end of the program.

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
struct TransmittalSession;

class TSkiDataForm : public QDialog {
    Q_OBJECT

public:
    explicit TSkiDataForm(QWidget* parent = nullptr);
    ~TSkiDataForm() override;

    // The transmittal being generated or shown: the program's one session,
    // which the penalty calculation and the results file writer read too.
    TransmittalSession& Session() const;
    // "FIS", "USSA", "ACA" for destinations 0, 1, 2 (also their folder names).
    static QString DestinationName(int index);

    // Starts a generation: the destinations chosen, the penalty warning
    // cleared and the files and hard copies of the last one emptied. A race
    // at a FIS level asks in "Transmittal destinations" (FIS, and the
    // national body); any other race takes its national destination alone.
    // False when the user cancels.
    bool ChooseDestinations();
    // Runs the destinations dialog modally; tests answer it.
    std::function<int(QDialog& dialog)> RunDestinationsDialog = [](QDialog& dialog) { return dialog.exec(); };

    // After a generation: every destination with a file goes into the
    // destination box in index order; when there is one, the first is shown
    // and the window runs modally.
    void ShowGeneratedFiles();
    // The box's choice becomes the active destination: its file is shown,
    // its hard copy goes into the print preview, the texts name it.
    void DestinationChanged(int index);
    // E-Mail: the mail window for the shown file. Otherwise every generated
    // file (and its hard copy when asked) is saved into the chosen folder,
    // asking for one first when none is chosen yet.
    void OKButtonClick();
    // The folder chooser, opening in the data folder.
    void SpecifyPathButtonClick();
    // The shown text as "HarrowmeadeXML.txt" in the documents folder, opened
    // with the desktop's text handler.
    void NotepadButtonClick();

    // The folder chosen for saving; empty until one is.
    const QString& ChosenFolder() const { return chosenFolder; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* DestinationBox = nullptr;
    QRadioButton* EMailButton = nullptr;
    QRadioButton* SpecifyPathButton = nullptr;
    QCheckBox* HardCopyCheckBox = nullptr;
    QLabel* PathLabel = nullptr;
    QPlainTextEdit* SkiDataViewMemo = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* NotepadButton = nullptr;

    // Runs this window modally; tests answer it.
    std::function<int(QDialog& dialog)> RunModal = [](QDialog& dialog) { return dialog.exec(); };
    // Runs the transmittal mail window modally; tests answer it.
    std::function<int(QDialog& dialog)> RunEmailWindow = [](QDialog& dialog) { return dialog.exec(); };
    // Opens a text file with the desktop's handler; tests replace it.
    std::function<void(const QString& path)> OpenTextFile;

private:
    // Asks for a folder (opening in the data folder); false on Cancel.
    bool PickFolder();
    void SaveToFolder();

    QString chosenFolder;
};

// The "Transmittal destinations" dialog, made for one choice.
class TTransmittalDestinationsDialog : public QDialog {
    Q_OBJECT

public:
    TTransmittalDestinationsDialog(int nationalDestination, QWidget* parent = nullptr);
    QCheckBox* FISBox = nullptr;
    QCheckBox* NationalBox = nullptr;
    const int National;

private:
    void generateClick();
};

// The window of the run; nullptr before it is created and after it is gone.
TSkiDataForm* SkiDataForm();
