#pragma once
// The "Assign Bibs" window: a run of bibs up from the first bib for the
// competitors Start..Fini; bibs held outside the block show as " *" and are
// never checked, and every bib unchecked is replaced at the end. Created for
// each use and shown modally; on OK the caller calls AssignBibs.

#include <QDialog>
#include <QList>

#include "competitors/logic/BibsAndMoves.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TAssignBibsForm : public QDialog {
    Q_OBJECT

public:
    explicit TAssignBibsForm(QWidget* parent = nullptr);

    int Start = 0;
    int Fini = 0;

    QLineEdit* FirstBibEdit = nullptr;
    QListWidget* AvailableBibs = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void FirstBibEditChange();
    void FirstBibEditExit();
    void AvailableBibsClickCheck(QListWidgetItem* item);
    // Gives the checked bibs to the competitors from Start upward.
    void AssignBibs();

    // The list as the window shows it.
    QList<BibListItem> Items() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillBibList();
    void ShowItems(const QList<BibListItem>& items);
};
