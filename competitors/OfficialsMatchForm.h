#pragma once
// The "Officials Matches" window: the user picks one of several officials-list
// entries that match a typed name. The caller (an official's name field)
// clears it, sets the name, adds the choices, selects the first and shows it
// modally when there are 2 to 50 candidates; after OK it takes the chosen
// member number. It exists from start-up to the end of the program.

#include <QDialog>
#include <QStringList>

#include "competitors/lists/PointsLists.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

class TOfficialsMatchForm : public QDialog {
    Q_OBJECT

public:
    explicit TOfficialsMatchForm(QWidget* parent = nullptr);
    ~TOfficialsMatchForm() override;

    void ClearChoices();
    // NameLabel shows the name as given.
    void SetMatchName(const QString& name);
    void AddChoice(const QString& choice);
    int ChoiceCount() const;
    QStringList Choices() const;
    // -1 for none.
    void SetItemIndex(int index);
    int ItemIndex() const;
    QString SelectedText() const;
    // The member number of the chosen line (characters 31 to 50, trimmed).
    QString SelectedNumber() const;
    // The whole fill for a typed name: the name (trimmed, at most 21
    // characters, upper-cased) and one choice per entry of the list whose
    // name begins with it, the first selected. Gives the number of choices.
    int FillFromOfficialsList(const OfficialsListType& list, const QString& typed);

    QGroupBox* RadioGroup1 = nullptr;
    QLabel* NameLabel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QButtonGroup* group = nullptr;
    QVBoxLayout* choicesLayout = nullptr;
};

// The window of the run; nullptr before it is created and after it is gone.
TOfficialsMatchForm* OfficialsMatchForm();
