#pragma once
// "Para Racer Information": the para class table as a read-only grid. The
// table itself is scoring data (ParaClasses); this window only shows it.

#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QTableWidget>

class TParaInfoForm : public QDialog {
    Q_OBJECT

public:
    explicit TParaInfoForm(QWidget* parent = nullptr);

    // Fills the grid: row 0 the headings, rows 1..20 each class, its FIS code
    // and its SL, GS, SG and DH factors (6025 shown as "0.6025", right-aligned
    // in 12 characters).
    void FormShow();

    QTableWidget* ParaGrid = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The program's para information window, created on first use.
TParaInfoForm* ParaInfoForm();

// The text of a grid cell: the headings in row 0, the table's rows below.
// Rows 0..20, columns 0..5 (ERangeError otherwise).
QString ParaGridCellText(int row, int column);
