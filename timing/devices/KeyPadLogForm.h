#pragma once
// The window "Key Pad Log": every keypad message of a judged event as one row
// (arrival stamp, keypad, judge, bib, score, note), in arrival order. The rows
// and the read position are kept with the race logs (core/RaceLogs.h); the
// keypad-log timer writes them, the keypad scoring window reads them through
// GetNextScore, the race file keeps them. The window exists from start-up to
// the end of the program.

#include <QAbstractTableModel>
#include <QDialog>
#include <QString>
#include <functional>

class QPushButton;
class QTableView;

// The rows of the keypad log as the window's grid shows them: the heading
// row as the column headers, the data rows from 1.
class KeyPadLogModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The rows changed (written, cleared or loaded).
    void Refresh();
};

class TKeyPadLogForm : public QDialog {
    Q_OBJECT

public:
    explicit TKeyPadLogForm(QWidget* parent = nullptr);
    ~TKeyPadLogForm() override;

    // Empties the log: two rows, read position -1.
    void Clear();
    // The next usable row after the read position (see core/RaceLogs.h).
    bool GetNextScore(int& LogRowNum, int& Judge, QString& Bib, int& Score);
    // The read position: the last data row GetNextScore passed, -1 before the
    // first.
    int PosInGrid() const;
    // Shows the rows as they are now (after rows were written or loaded).
    void Refresh();

    // "&Print (entire log)": one print job, then "Finished....".
    void PrintButtonClick();

    QTableView* KeyPadLogGrid = nullptr;
    KeyPadLogModel* Model = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* PrintButton = nullptr;

    // The main window's caption (the printout's first line).
    std::function<QString()> MainCaption;

protected:
    void showEvent(QShowEvent* event) override;
};

// The window of the run; nullptr before it is created and after it is gone.
TKeyPadLogForm* KeyPadLogForm();
