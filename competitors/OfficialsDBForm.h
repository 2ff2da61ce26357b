#pragma once
// The "ACA Additional Officials" window: while a name is typed it lists the
// matching people of the local officials database and of the officials list;
// a click takes a person into the fields, the delete mark removes a database
// record, and OK stores the person in the database. It exists from start-up
// to the end of the program.
//
// The caller (the main window's additional-officials grid) calls "Clear All"
// or fills the five fields, shows the window modally and, after OK, copies
// LastEdit, FirstEdit, NationEdit, ACAEdit and the text of RoleComboBox.

#include <QDialog>
#include <QVector>
#include <memory>

#include "competitors/lists/OfficialsDatabase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TOfficialsDBForm : public QDialog {
    Q_OBJECT

public:
    explicit TOfficialsDBForm(QWidget* parent = nullptr);
    ~TOfficialsDBForm() override;

    // Opens (and creates) the database of the data folder; called once at
    // the end of start-up. A failure is logged and the database stays closed.
    void InitOfficialsDB();
    bool IsFDConnReady() const;
    // The database rows for the typed names; sets DBMatchesLabel (nothing,
    // and the label left alone, while the database is closed).
    QVector<TOfficial> SearchOfficialsDB(const QString& last, const QString& first);
    // Stores the person (a closed database: logged).
    void AddOfficial(const QString& last, const QString& first, const QString& nation, const QString& aca,
                     const QString& role);
    // "Clear All": empties the fields, nation "CAN".
    void ClearAllButtonClick();

    // Handlers (public so tests drive them as the user does).
    void NameEditChange();
    void OfficialsGridClickCell(int row, int column);
    void LocalDBGridClickCell(int row, int column);
    void OKButtonClick();
    void SpeedButton34Click();

    // The delete mark: a waste basket, or "X" when the font has none.
    static QString DeleteMark(const QFont& font);

    QLineEdit* LastEdit = nullptr;
    QLineEdit* FirstEdit = nullptr;
    QLineEdit* NationEdit = nullptr;
    QLineEdit* ACAEdit = nullptr;
    QComboBox* RoleComboBox = nullptr;
    QTableWidget* OfficialsGrid = nullptr;
    QTableWidget* LocalDBGrid = nullptr;
    QLabel* OfficialsMatchesLabel = nullptr;
    QLabel* DBMatchesLabel = nullptr;
    QPushButton* ClearAllButton = nullptr;
    QPushButton* SpeedButton34 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Set while a click fills the fields, so their change does not search.
    bool DoingSelect = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetCell(QTableWidget* grid, int row, int column, const QString& text);
    QString Cell(const QTableWidget* grid, int row, int column) const;
    // The name, nation and number of a grid row into the edits (both grids
    // hold them in columns 1 to 4).
    void TakePerson(const QTableWidget* grid, int row);
    void ColourDeleteColumn(QTableWidget* grid);

    std::unique_ptr<OfficialsDatabase> FDConn;
};

// The window of the run; nullptr before it is created and after it is gone.
TOfficialsDBForm* OfficialsDBForm();
