#pragma once
// "Competitor Insert / Edit": one competitor of the current half typed in or
// changed on a private copy (EditComp). The caller loads the copy, shows the
// dialog modally and on OK writes it back (WriteBackIfUnchanged keeps a
// record that changed meanwhile) and reads the Want flags. The rules live in
// competitors/logic/EditCompRules.h, the look-ups that fill its fields from
// the points lists, the collegiate list and the Quorvane service in
// competitors/logic/EditCompLookups.h.

#include <QDialog>
#include <QHash>

#include "competitors/logic/EditCompLookups.h"
#include "competitors/logic/EditCompRules.h"
#include "core/FixedArray.h"
#include "core/RaceRecords.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TEditCompForm : public QDialog {
    Q_OBJECT

public:
    explicit TEditCompForm(QWidget* parent = nullptr);
    ~TEditCompForm() override;

    CompetitorType EditComp;
    int EditWho = 0;
    // The competitor's change stamp when it was loaded.
    int64_t EditStamp = 0;
    // The national or FIS number field's text when it was entered.
    QString Hold;
    FixedArray<QString, 3> OriginalTimeForAudit;
    FixedArray<QString, 3> DSQJudge;
    FixedArray<QString, 3> DSQNote;
    bool WantNext = false;
    bool WantPrevious = false;
    bool WantInsertNext = false;
    bool WantTODEdit = false;

    // An empty competitor with no-points values, EditWho 0.
    void ClearEditComp();
    // A copy of slot 1..NumberComps, its slot and its change stamp.
    void LoadCompetitor(const SexType& half, int slot);
    // The copy into the slot while the competitor there still has the stamp
    // taken at loading; otherwise the information that new timing data
    // arrived and the record stays. True when written.
    bool WriteBackIfUnchanged(SexType& half, int slot) const;

    void ShowRunFields();
    void OKButtonClick();

    // Look-ups and para fields.
    void Edit5Change();
    // The current line's entry into the fields; false when nothing was
    // picked (no line, or a line without an entry).
    bool PickListEntry();
    void QVIDButtonClick();
    void ParaClassComboChange();
    void USCSAClassComboChange();

    // Controls (names as the window declares them).
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11;
    QLineEdit *QVIDEdit, *XCSeedEdit, *DistanceEdit, *Edit34;
    QCheckBox *SnowSeedCheckBox, *PreQualifyCheckBox;
    QLineEdit *Custom1Edit, *Custom2Edit, *XRef1Edit, *XRef2Edit;
    QLineEdit *Edit41, *Edit42, *Edit43, *Edit44, *Edit45;
    QComboBox* USCSAClassCombo;
    QLineEdit* USCSANumberEdit;
    QComboBox* ParaClassCombo;
    QLineEdit *ParaFactorEdit, *ParaGuideEdit, *ParaGuideFISNumEdit, *ParaGuideNationEdit;
    FixedArray<QLineEdit*, 4> TeleEdit;
    FixedArray<QLineEdit*, PointsRows> NationalPoints;  // Edit14..17, 24, 25, 39
    FixedArray<QLineEdit*, PointsRows> FISPoints;       // Edit18..21, 35, 36, 40
    FixedArray<QLabel*, PointsRows> PointsRowLabel;
    QLabel *NationalPointsHeader, *FISPointsHeader;
    FixedArray<QLineEdit*, 3> RunResultEdit;  // Run1ResultEdit..
    FixedArray<QLabel*, 3> GateLabel;
    FixedArray<QLineEdit*, 3> GateEdit;  // Edit22, Run2GateEdit, Run3GateEdit
    FixedArray<QLineEdit*, 3> RuleEdit;  // Run1DSQRuleEdit..
    FixedArray<QPushButton*, 3> JudgeNoteButton;
    FixedArray<QPushButton*, 3> AuditButton;
    FixedArray<QLineEdit*, 5> RoundEdit;  // Edit26..Edit30
    FixedArray<QPushButton*, 5> RoundEditButton;
    QLineEdit *Edit31, *Edit32, *Edit33, *Edit37, *Edit38;
    QLabel *ElapsedLabel, *PursuitElapsedLabel, *PursuitCaptionLabel;
    QPushButton *OKButton, *BitBtn2, *InsertNextButton, *PageUpButton, *PageDownButton, *TODEditButton;
    QPushButton *SearchQuorvaneButton, *RTPasswordHelpButton, *USCSAHelpButton;
    // The look-up list panel at the top right: header line, list, note.
    QFrame* CompLookupPanel;
    QLabel* Label47;
    QListWidget* CompListBox;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit(const QString& name, int maxLength = 0);
    QLabel* labelOf(QWidget* field) const { return labels_.value(field); }
    void addRow(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field);
    void setShown(QWidget* field, bool shown);
    void FormShow();
    void fieldExit(QObject* field);
    void runResultExit(int run);
    void judgeNoteClick(int run);
    void roundEditClick(int round);
    void yearOfBirthExit();
    EditorLookupFields lookupFields() const;
    void showLookupFields(const EditorLookupFields& fields);
    // A number look-up over the loaded lists, its finds shown.
    using NumberLookup = bool (*)(const HeaderDataType&, const USSAListType&, const FISListType&,
                                  EditorLookupFields&);
    void numberLookup(NumberLookup lookUp);
    void nationalNumberLookup();
    void fisNumberLookup();
    void checkNumberDuplicates();
    void placeLookupPanel();
    void okWith(bool* want);
    EditCompFields fields() const;
    const HeaderDataType& header() const;

    QHash<QWidget*, QLabel*> labels_;
    EditorVisibility visibility_;
};

// The open competitor editor; nullptr while none is open.
TEditCompForm* EditCompForm();
