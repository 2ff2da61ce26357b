/*
 * Edits one competitor on a private copy, EditComp, filled by ClearEditComp or LoadCompetitor
 * before the dialog is shown. FormShow writes the copy into the controls and hides what the race
 * header does not call for. Leaving a field runs fieldExit, which either stores the value in the
 * copy at once or only tidies the text; ShowRunFields then redraws the run rows from the copy.
 * Look-ups work on a snapshot of the controls. OK reads the remaining texts into the copy and
 * accepts; WriteBackIfUnchanged is the separate step that takes it to the race.
 */
#include "competitors/EditCompForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "competitors/DSQJudgeAndNoteForm.h"
#include "competitors/EditBXForm.h"
#include "competitors/EditJudgeScoresForm.h"
#include "competitors/lists/PointsLists.h"
#include "competitors/lists/USCSAList.h"
#include "core/CodeTables.h"
#include "core/CoreHooks.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "scoring/AuditLines.h"
#include "scoring/ParaClasses.h"
#include "scoring/Points.h"

namespace {
// Points to the editor constructed last; the destructor clears it only if it still points to the
// one going away.
TEditCompForm* instance = nullptr;
const QString Unit = QStringLiteral("EditComp");
// The order matters: FormShow selects index 3, the last entry, when the competitor's class is not
// in this list.
const char* const USCSAClasses[] = {"A", "B", "Individual", "Unscored/Guest"};
// Object names for grid rows 1 to 7, looked up as [row - 1]. They follow no sequence, so they
// cannot be computed, and both tables need at least PointsRows entries.
const char* const NationalNames[] = {"Edit14", "Edit15", "Edit16", "Edit17", "Edit24", "Edit25", "Edit39"};
const char* const FISNames[] = {"Edit18", "Edit19", "Edit20", "Edit21", "Edit35", "Edit36", "Edit40"};
// Round 1 is the final and round 5 the pre-qualifier, the same numbering that indexes the copy's
// rounds and that TEditBXForm takes in BXRoundNum.
const char* const RoundCaptions[] = {"Final", "Semi-Final", "Quarter-F", "Qualifier", "Pre-Q"};

// Shows zero as an empty field, so 0 and "not given" look the same to the user: 0 gives a blank
// and 12 gives "12".
QString numberOrBlank(int64_t value) { return value == 0 ? QString() : QString::number(value); }

constexpr int LookupPanelHeight = 300;
// Stands in the list for an empty ParaClass. Code that shows a class must swap the empty text for
// this one, as FormShow and showLookupFields do.
const QString NoParaClass = QStringLiteral("-none-");

// Shows a text in a list whose items are the usual choices but which may
// hold any text (a class from a points list).
void setComboText(QComboBox* combo, const QString& text)
{
    // The search is for the exact text. A text not found goes into the edit line, which only an
    // editable combo box has, so this helper suits ParaClassCombo but not USCSAClassCombo.
    const int item = combo->findText(text);
    if (item >= 0)
        combo->setCurrentIndex(item);
    else
        combo->setEditText(text);
}

// The wait cursor while a web request blocks the window.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each set needs one restore. Tying the pair to a
    // scope restores the cursor on an early return or an exception too.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take another override off the stack.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // A push button in a dialog is auto-default unless told otherwise, and Enter would then press
    // it. In this window Enter moves between fields instead.
    b->setAutoDefault(false);
    return b;
}
}  // namespace

// Creates the widgets once; what depends on the race is set later by FormShow. Fields are made
// through edit(), which hooks them to the event filter, and mostly placed through addRow(), which
// records the caption for setShown() and labelOf(). A field created another way would miss its
// exit handling or leave its caption behind when hidden.
TEditCompForm::TEditCompForm(QWidget* parent) : QDialog(parent)
{
    instance = this;
    try {
        setObjectName(QStringLiteral("EditCompForm"));
        setWindowTitle(QStringLiteral("Competitor Insert / Edit"));
        setModal(true);
        auto* main = new QVBoxLayout(this);

        // Identity.
        auto* idBox = new QGroupBox(this);
        auto* id = new QGridLayout(idBox);
        Edit1 = edit(QStringLiteral("Edit1"), 4);
        Edit2 = edit(QStringLiteral("Edit2"), 4);
        QVIDEdit = edit(QStringLiteral("QVIDEdit"));
        Edit3 = edit(QStringLiteral("Edit3"), 8);
        Edit4 = edit(QStringLiteral("Edit4"), 8);
        USCSANumberEdit = edit(QStringLiteral("USCSANumberEdit"));
        Edit5 = edit(QStringLiteral("Edit5"), 40);
        Edit6 = edit(QStringLiteral("Edit6"), 4);
        Edit7 = edit(QStringLiteral("Edit7"), 5);
        Edit8 = edit(QStringLiteral("Edit8"), 5);
        Edit9 = edit(QStringLiteral("Edit9"), 4);
        Edit10 = edit(QStringLiteral("Edit10"), 6);
        Edit10->setToolTip(QStringLiteral("Give amount paid or C for Comp"));
        Edit11 = edit(QStringLiteral("Edit11"), 50);
        XCSeedEdit = edit(QStringLiteral("XCSeedEdit"));
        DistanceEdit = edit(QStringLiteral("DistanceEdit"), 2);
        Edit34 = edit(QStringLiteral("Edit34"));
        USCSAClassCombo = new QComboBox(this);
        USCSAClassCombo->setObjectName(QStringLiteral("USCSAClassCombo"));
        for (const char* item : USCSAClasses)
            USCSAClassCombo->addItem(QLatin1String(item));
        SearchQuorvaneButton = button(this, "SearchQuorvaneButton", QStringLiteral("Search Quorvane"));
        USCSAHelpButton = button(this, "USCSAHelpButton", QStringLiteral("?"));
        addRow(id, 0, 0, QStringLiteral("Bib Number"), Edit1);
        addRow(id, 0, 2, QStringLiteral("Start Number"), Edit2);
        addRow(id, 0, 4, QStringLiteral("Quorvane ID"), QVIDEdit);
        id->addWidget(SearchQuorvaneButton, 0, 6);
        addRow(id, 1, 0, QStringLiteral("Number"), Edit3);
        addRow(id, 1, 2, QStringLiteral("FIS Number"), Edit4);
        addRow(id, 1, 4, QStringLiteral("USCSA Number"), USCSANumberEdit);
        id->addWidget(USCSAHelpButton, 1, 6);
        addRow(id, 2, 0, QStringLiteral("Name (LAST, First)"), Edit5);
        addRow(id, 2, 2, QStringLiteral("Year of Birth (yyyy)"), Edit6);
        addRow(id, 2, 4, QStringLiteral("Gender (M/F)"), Edit34);
        addRow(id, 3, 0, QStringLiteral("Team/Area/Nation"), Edit7);
        addRow(id, 3, 2, QStringLiteral("Club/Quota"), Edit8);
        addRow(id, 3, 4, QStringLiteral("Class (eg J-1)"), Edit9);
        addRow(id, 3, 6, QStringLiteral("USCSA Class"), USCSAClassCombo);
        addRow(id, 4, 0, QStringLiteral("Amount Paid"), Edit10);
        addRow(id, 4, 2, QStringLiteral("Distance"), DistanceEdit);
        addRow(id, 4, 4, QStringLiteral("Seed"), XCSeedEdit);
        addRow(id, 5, 0, QStringLiteral("Notes"), Edit11);
        SnowSeedCheckBox = new QCheckBox(QStringLiteral("Snow Seed"), this);
        SnowSeedCheckBox->setObjectName(QStringLiteral("SnowSeedCheckBox"));
        PreQualifyCheckBox = new QCheckBox(QStringLiteral("Pre-Qualified for Finals"), this);
        PreQualifyCheckBox->setObjectName(QStringLiteral("PreQualifyCheckBox"));
        id->addWidget(SnowSeedCheckBox, 5, 4);
        id->addWidget(PreQualifyCheckBox, 5, 5, 1, 2);
        main->addWidget(idBox);

        auto* middle = new QHBoxLayout;
        // Points grid.
        auto* pointsBox = new QGroupBox(this);
        auto* points = new QGridLayout(pointsBox);
        NationalPointsHeader = new QLabel(QStringLiteral("Points"), this);
        FISPointsHeader = new QLabel(QStringLiteral("FIS Points"), this);
        points->addWidget(NationalPointsHeader, 0, 1);
        points->addWidget(FISPointsHeader, 0, 2);
        // Rows count from 1, matching the grid texts and the grid layout, where row 0 holds the
        // column headers. Hence the [r - 1] for the zero-based name tables.
        for (int r = 1; r <= PointsRows; ++r) {
            PointsRowLabel[r] = new QLabel(this);
            PointsRowLabel[r]->setObjectName(QStringLiteral("PointsRow%1Label").arg(r));
            NationalPoints[r] = edit(QLatin1String(NationalNames[r - 1]), 8);
            FISPoints[r] = edit(QLatin1String(FISNames[r - 1]), 8);
            points->addWidget(PointsRowLabel[r], r, 0);
            points->addWidget(NationalPoints[r], r, 1);
            points->addWidget(FISPoints[r], r, 2);
        }
        middle->addWidget(pointsBox);

        // Other groups: TTR, para, telemark, custom and cross reference.
        auto* otherBox = new QGroupBox(this);
        auto* other = new QGridLayout(otherBox);
        Edit41 = edit(QStringLiteral("Edit41"));
        Edit42 = edit(QStringLiteral("Edit42"));
        Edit43 = edit(QStringLiteral("Edit43"));
        Edit44 = edit(QStringLiteral("Edit44"));
        Edit45 = edit(QStringLiteral("Edit45"));
        addRow(other, 0, 0, QStringLiteral("TTR G/R"), Edit41);
        addRow(other, 1, 0, QStringLiteral("TTR Nationality"), Edit42);
        addRow(other, 2, 0, QStringLiteral("TTR Sponsor"), Edit43);
        addRow(other, 3, 0, QStringLiteral("TTR Birthdate"), Edit44);
        addRow(other, 4, 0, QStringLiteral("TTR ID"), Edit45);
        // The para class list shows any class a points list gives; typed
        // characters are not taken.
        ParaClassCombo = new QComboBox(this);
        ParaClassCombo->setObjectName(QStringLiteral("ParaClassCombo"));
        // The box is editable only so that setComboText can show a class missing from the list;
        // the read-only line edit still accepts text set by code.
        ParaClassCombo->setEditable(true);
        ParaClassCombo->setInsertPolicy(QComboBox::NoInsert);
        ParaClassCombo->lineEdit()->setReadOnly(true);
        ParaClassCombo->addItem(NoParaClass);
        for (const ParaDataType& row : ParaClasses())
            ParaClassCombo->addItem(row.ParaClass);
        ParaFactorEdit = edit(QStringLiteral("ParaFactorEdit"));
        ParaGuideEdit = edit(QStringLiteral("ParaGuideEdit"));
        ParaGuideFISNumEdit = edit(QStringLiteral("ParaGuideFISNumEdit"));
        ParaGuideNationEdit = edit(QStringLiteral("ParaGuideNationEdit"));
        addRow(other, 0, 2, QStringLiteral("Para Class"), ParaClassCombo);
        addRow(other, 1, 2, QStringLiteral("Para Factor"), ParaFactorEdit);
        addRow(other, 2, 2, QStringLiteral("Para Guide Name"), ParaGuideEdit);
        addRow(other, 3, 2, QStringLiteral("Para Guide FIS#"), ParaGuideFISNumEdit);
        addRow(other, 4, 2, QStringLiteral("Guide Nation"), ParaGuideNationEdit);
        Custom1Edit = edit(QStringLiteral("Custom1Edit"));
        Custom2Edit = edit(QStringLiteral("Custom2Edit"));
        XRef1Edit = edit(QStringLiteral("XRef1Edit"));
        XRef2Edit = edit(QStringLiteral("XRef2Edit"));
        // These two are display only: fields() does not read them, so nothing typed could reach
        // the copy from here.
        XRef1Edit->setReadOnly(true);
        XRef2Edit->setReadOnly(true);
        addRow(other, 5, 0, QStringLiteral("Custom 1"), Custom1Edit);
        addRow(other, 6, 0, QStringLiteral("Custom 2"), Custom2Edit);
        addRow(other, 5, 2, QStringLiteral("Cross Reference 1"), XRef1Edit);
        addRow(other, 6, 2, QStringLiteral("Cross Reference 2"), XRef2Edit);
        other->addWidget(new QLabel(QStringLiteral("These can't be edited"), this), 7, 3);
        RTPasswordHelpButton = button(this, "RTPasswordHelpButton", QStringLiteral("?"));
        RTPasswordHelpButton->setToolTip(QStringLiteral("About Custom and Cross Reference Fields"));
        other->addWidget(RTPasswordHelpButton, 7, 1);
        middle->addWidget(otherBox);
        main->addLayout(middle);

        // Run rows.
        auto* runBox = new QGroupBox(this);
        auto* runs = new QGridLayout(runBox);
        static const char* const gateNames[] = {"Edit22", "Run2GateEdit", "Run3GateEdit"};
        static const char* const runCaptions[] = {"1st Run Result", "2nd Run Result", "3rd Run Result"};
        for (int r = 1; r <= 3; ++r) {
            RunResultEdit[r] = edit(QStringLiteral("Run%1ResultEdit").arg(r), 8);
            RunResultEdit[r]->setToolTip(
                QStringLiteral("can be DNS, DNF, DSQ, S, F, Q or time as mm:ss.hh, sss.hh or mmsshh"));
            addRow(runs, r - 1, 0, QLatin1String(runCaptions[r - 1]), RunResultEdit[r]);
            GateLabel[r] = new QLabel(QStringLiteral("Gate #"), this);
            runs->addWidget(GateLabel[r], r - 1, 2);
            GateEdit[r] = edit(QLatin1String(gateNames[r - 1]), 3);
            runs->addWidget(GateEdit[r], r - 1, 3);
            RuleEdit[r] = edit(QStringLiteral("Run%1DSQRuleEdit").arg(r), 15);
            addRow(runs, r - 1, 4, QStringLiteral("or, enter rule number"), RuleEdit[r]);
            // The helper takes a plain C string, so it gets an empty name here and the numbered
            // name is set on the next line.
            JudgeNoteButton[r] = button(this, "", QStringLiteral("Judge/Note"));
            JudgeNoteButton[r]->setObjectName(QStringLiteral("Run%1JudgeNoteButton").arg(r));
            runs->addWidget(JudgeNoteButton[r], r - 1, 6);
            // The audit window comes with the audit trail; until then the
            // buttons show the count and stay disabled.
            AuditButton[r] = button(this, "", QString());
            AuditButton[r]->setObjectName(QStringLiteral("Run%1AuditButton").arg(r));
            AuditButton[r]->setEnabled(false);
            runs->addWidget(AuditButton[r], r - 1, 7);
            // The run number is captured by value. A reference to the loop variable would be
            // dangling by the time the button is clicked.
            connect(JudgeNoteButton[r], &QPushButton::clicked, this, [this, r] { judgeNoteClick(r); });
        }
        TeleEdit[1] = edit(QStringLiteral("TeleEdit1"));
        TeleEdit[2] = edit(QStringLiteral("TeleEdit2"));
        TeleEdit[3] = edit(QStringLiteral("TeleEdit3"));
        TeleEdit[4] = edit(QStringLiteral("TeleEdit4"));
        // The four boxes share one caption. Boxes 1 and 2 are the gate and jump of run 1, boxes 3
        // and 4 those of run 2; only the first has a label that setShown can hide.
        addRow(runs, 3, 0, QStringLiteral("Telemark Penalty:   Gate         Jump"), TeleEdit[1]);
        runs->addWidget(TeleEdit[2], 3, 2);
        runs->addWidget(TeleEdit[3], 3, 3);
        runs->addWidget(TeleEdit[4], 3, 4);
        for (int k = 1; k <= 4; ++k)
            TeleEdit[k]->setFixedWidth(30);
        for (int r = 1; r <= 5; ++r) {
            // The object names continue a numbered series: round 1 becomes Edit26 and round 5
            // becomes Edit30.
            RoundEdit[r] = edit(QStringLiteral("Edit%1").arg(25 + r));
            RoundEdit[r]->setReadOnly(true);
            // Grid rows 0 to 2 hold the runs and row 3 the telemark boxes, so the rounds take rows
            // 4 to 8, just above the published start time in row 9.
            addRow(runs, 3 + r, 0, QLatin1String(RoundCaptions[r - 1]), RoundEdit[r]);
            RoundEditButton[r] = button(this, "", QStringLiteral("Edit"));
            RoundEditButton[r]->setObjectName(QStringLiteral("Round%1EditButton").arg(r));
            runs->addWidget(RoundEditButton[r], 3 + r, 2);
            connect(RoundEditButton[r], &QPushButton::clicked, this, [this, r] { roundEditClick(r); });
        }
        Edit31 = edit(QStringLiteral("Edit31"));
        Edit32 = edit(QStringLiteral("Edit32"));
        Edit33 = edit(QStringLiteral("Edit33"));
        Edit37 = edit(QStringLiteral("Edit37"));
        Edit38 = edit(QStringLiteral("Edit38"));
        addRow(runs, 9, 0, QStringLiteral("Published Start Time"), Edit31);
        addRow(runs, 10, 0, QStringLiteral("Actual Start Time"), Edit32);
        addRow(runs, 11, 0, QStringLiteral("Finish Time"), Edit33);
        // FormShow finds this hint and the next by their opening words, "Time as ", to show or
        // hide them. Rewording the start of either text would leave it visible in races without
        // these times.
        runs->addWidget(new QLabel(QStringLiteral("Time as hh:mm:ss.ttt or hhmmssttt"), this), 10, 2, 1, 3);
        runs->addWidget(new QLabel(QStringLiteral("Time as above or DSQ, DNF, DNS"), this), 11, 2, 1, 3);
        ElapsedLabel = new QLabel(this);
        ElapsedLabel->setObjectName(QStringLiteral("ElapsedLabel"));
        addRow(runs, 12, 0, QStringLiteral("Elapsed"), ElapsedLabel);
        PursuitCaptionLabel = new QLabel(this);
        runs->addWidget(PursuitCaptionLabel, 9, 5);
        addRow(runs, 10, 5, QStringLiteral("Start"), Edit37);
        addRow(runs, 11, 5, QStringLiteral("Finish"), Edit38);
        PursuitElapsedLabel = new QLabel(this);
        PursuitElapsedLabel->setObjectName(QStringLiteral("PursuitElapsedLabel"));
        runs->addWidget(PursuitElapsedLabel, 12, 6);
        main->addWidget(runBox);

        // Buttons.
        auto* buttons = new QHBoxLayout;
        OKButton = button(this, "OKButton", QStringLiteral("&OK"));
        BitBtn2 = button(this, "BitBtn2", QStringLiteral("&Cancel"));
        InsertNextButton = button(this, "InsertNextButton", QStringLiteral("&Insert Next"));
        PageUpButton = button(this, "PageUpButton", QStringLiteral("PgUp"));
        PageDownButton = button(this, "PageDownButton", QStringLiteral("PgDn"));
        // Time-of-day editing comes with the time editors.
        TODEditButton = button(this, "TODEditButton", QStringLiteral("TOD Edit"));
        TODEditButton->setToolTip(QStringLiteral("Edit Time of Day / Intervals"));
        TODEditButton->setEnabled(false);
        buttons->addWidget(PageUpButton);
        buttons->addWidget(PageDownButton);
        buttons->addWidget(new QLabel(QStringLiteral("[PgUp]  [PgDn]"), this));
        buttons->addStretch();
        buttons->addWidget(TODEditButton);
        buttons->addWidget(InsertNextButton);
        buttons->addWidget(OKButton);
        buttons->addWidget(BitBtn2);
        main->addLayout(buttons);

        // All four ways of accepting go through okWith. The pointer names the flag that tells the
        // caller what to do next, and plain OK sets none.
        connect(OKButton, &QPushButton::clicked, this, [this] { okWith(nullptr); });
        connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
        connect(InsertNextButton, &QPushButton::clicked, this, [this] { okWith(&WantInsertNext); });
        connect(PageUpButton, &QPushButton::clicked, this, [this] { okWith(&WantPrevious); });
        connect(PageDownButton, &QPushButton::clicked, this, [this] { okWith(&WantNext); });
        // The look-up list panel, over the top right of the window.
        CompLookupPanel = new QFrame(this);
        CompLookupPanel->setObjectName(QStringLiteral("CompLookupPanel"));
        CompLookupPanel->setFrameShape(QFrame::Box);
        CompLookupPanel->setAutoFillBackground(true);
        auto* panel = new QVBoxLayout(CompLookupPanel);
        // A fixed pitch keeps the columns of the lines; one point larger
        // than the system's so accents on capitals stay clear.
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // A font defined in pixels reports a point size of -1, and adding one to that would give
        // an invalid size.
        if (fixed.pointSize() > 0)
            fixed.setPointSize(fixed.pointSize() + 1);
        Label47 = new QLabel(CompLookupPanel);
        Label47->setObjectName(QStringLiteral("Label47"));
        Label47->setFont(fixed);
        // Plain text keeps Qt from guessing that the header line is rich text, which would
        // collapse the spaces that align its columns.
        Label47->setTextFormat(Qt::PlainText);
        CompListBox = new QListWidget(CompLookupPanel);
        CompListBox->setObjectName(QStringLiteral("CompListBox"));
        CompListBox->setFont(fixed);
        // A click picks a line and leaves the focus in the name field.
        CompListBox->setFocusPolicy(Qt::NoFocus);
        auto* note = new QLabel(CompLookupNoteText, CompLookupPanel);
        note->setWordWrap(true);
        panel->addWidget(Label47);
        panel->addWidget(CompListBox, 1);
        panel->addWidget(note);
        CompLookupPanel->hide();

        // This signal also fires when code changes the name, so filling Edit5 from a look-up or a
        // record refreshes the list just as typing does.
        connect(Edit5, &QLineEdit::textChanged, this, [this] { Edit5Change(); });
        connect(CompListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            CompListBox->setCurrentItem(item);
            PickListEntry();
        });
        connect(SearchQuorvaneButton, &QPushButton::clicked, this, [this] { QVIDButtonClick(); });
        // The activated signal comes only from a choice by the user. Setting the combo box from
        // code does not run ParaClassComboChange, so loading a competitor keeps the stored factor,
        // and showLookupFields has to make the call itself.
        connect(ParaClassCombo, &QComboBox::activated, this, [this] { ParaClassComboChange(); });
        connect(USCSAClassCombo, &QComboBox::activated, this, [this] { USCSAClassComboChange(); });
        connect(USCSAHelpButton, &QPushButton::clicked, this, [] { Prompt().Information(USCSAHelpText()); });
        connect(RTPasswordHelpButton, &QPushButton::clicked, this, [] {
            Prompt().Information(QStringLiteral(
                "Custom && Cross Reference Data:\r\rCustom fields may be used for any purpose you wish.\rThey may be "
                "Imported, Exported, Edited (regular and\rblock edit) and competitors may be sorted by these\rfields "
                "numerically (1,2,3...) or alphabetically (a,b,c...)\r\rCross Reference fields may be imported and "
                "exported\rbut not edited or used for sorting. They are used\rto maintain a consistent reference "
                "from and to other\rsoftware. When used with Masters events these fields\rare also included in the "
                "FIS XML output as fields\rXRef1 and XRef2 (only if they have data)."));
        });
        // The buttons need the filter as well, so that Page Up and Page Down work while one of
        // them has the focus. The search finds only buttons that exist already, so it must come
        // after the last one is created.
        for (QPushButton* b : findChildren<QPushButton*>())
            b->installEventFilter(this);
        setFixedSize(sizeHint());
    }
    LOG_CATCH(Unit, 1)
}

TEditCompForm::~TEditCompForm()
{
    if (instance == this)
        instance = nullptr;
}

// Makes a line edit whose focus and key events pass through eventFilter; without that its exit
// code in fieldExit would not run. The dialog owns the field. A length of zero or less leaves Qt's
// default limit in place.
QLineEdit* TEditCompForm::edit(const QString& name, int maxLength)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->installEventFilter(this);
    return e;
}

// Places the caption at the given column and the field in the next one, and remembers the pair.
// The remembered label is what lets FormShow change a caption or hide it with its field.
void TEditCompForm::addRow(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field)
{
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    grid->addWidget(label, row, column, Qt::AlignRight);
    grid->addWidget(field, row, column + 1);
    labels_.insert(field, label);
}

// Hides or shows a field together with its caption. A field placed without addRow has no label, so
// only the field itself changes.
void TEditCompForm::setShown(QWidget* field, bool shown)
{
    field->setVisible(shown);
    if (QLabel* label = labelOf(field))
        label->setVisible(shown);
}

// Read afresh on each call, so the answer follows whichever half is current rather than the half
// the competitor was loaded from.
const HeaderDataType& TEditCompForm::header() const { return CurrentHalf().NonComp.Header; }

// Prepares the copy for a new competitor. Slot and stamp both become 0, so nothing from a
// competitor edited earlier stays behind.
void TEditCompForm::ClearEditComp()
{
    try {
        EditComp = CompetitorType();
        EditWho = 0;
        EditStamp = 0;
        // The no-points values without a stamp: the copy is no competitor
        // yet, and inserting it stamps it.
        const int32_t none = DefaultPoints();
        for (int i = 1; i <= 6; ++i) {
            EditComp.UssaPoints[i] = none;
            EditComp.FisPoints[i] = none;
        }
    }
    LOG_CATCH(Unit, 2)
}

// Takes the copy, its slot and its change stamp together. The slot is later passed to the
// duplicate checks, and the stamp lets WriteBackIfUnchanged notice that the record changed while
// the window was open.
void TEditCompForm::LoadCompetitor(const SexType& half, int slot)
{
    try {
        EditComp = half.Comps[slot];
        EditWho = slot;
        EditStamp = EditComp.ChangeStamp;
    }
    LOG_CATCH(Unit, 3)
}

// Passes the edited copy along with the stamp noted at loading, so the caller must give the same
// half and slot that LoadCompetitor was given.
bool TEditCompForm::WriteBackIfUnchanged(SexType& half, int slot) const
{
    return WriteBackIfStampUnchanged(half, slot, EditComp, EditStamp);
}

// Every show reloads the controls from EditComp, so the caller has to fill the copy before it runs
// the dialog.
void TEditCompForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Works in a fixed order: limits and captions, then the texts, then visibility, and last the audit
// keys and the window size, which depend on what came before.
void TEditCompForm::FormShow()
{
    try {
        // Cleared at each show, since the same window can be shown again and a flag left from the
        // last competitor would send the caller to the wrong next step.
        WantNext = WantPrevious = WantInsertNext = WantTODEdit = false;
        const HeaderDataType& h = header();
        // The result is kept in visibility_ and v refers to that member. The key, run and round
        // handlers use the same settings until the next show.
        const EditorVisibility& v = visibility_ = EditorVisibilityFor(h);
        const CompetitorType& c = EditComp;
        labelOf(Edit3)->setText(v.NationalNumberCaption);
        NationalPointsHeader->setText(v.NationalPointsCaption);
        // The limit is set before the class text because a line edit cuts its text to the limit in
        // force; the limit of an earlier race could otherwise shorten this class.
        Edit9->setMaxLength(v.ClassMaxLength);
        Label47->setText(CompLookupHeaderText(h));
        CompLookupPanel->hide();
        // A timing screen finds its competitors by bib: no renaming under it.
        Edit1->setEnabled(!IsSexChangeBlocked());

        Edit1->setText(c.Bib);
        Edit2->setText(c.StartNumber);
        Edit3->setText(c.USSANumber);
        Edit4->setText(c.FISNumber);
        Edit5->setText(c.Name);
        Edit6->setText(numberOrBlank(c.YearOfBirth));
        Edit7->setText(c.Team);
        Edit8->setText(TrimText(c.ClubQuota));
        Edit9->setText(c.CompClass);
        Edit10->setText(AmountPaidText(c.AmountPaid));
        Edit11->setText(c.Notes);
        QVIDEdit->setText(c.QVID);
        XCSeedEdit->setText(c.XCSeed);
        DistanceEdit->setText(numberOrBlank(c.Distance));
        SnowSeedCheckBox->setChecked(c.SnowSeed);
        PreQualifyCheckBox->setChecked(c.SnowboardPreQ);
        Custom1Edit->setText(c.Custom[1]);
        Custom2Edit->setText(c.Custom[2]);
        XRef1Edit->setText(c.XRef[1]);
        XRef2Edit->setText(c.XRef[2]);
        Edit41->setText(c.TTRGR);
        Edit42->setText(c.TTRNationality);
        Edit43->setText(c.TTRSponsor);
        Edit44->setText(c.TTRBirthdate);
        Edit45->setText(c.TTRID);
        // The copy keeps points by number, and PointsToGrid arranges them into rows for the sport
        // of this race, so a grid row is not simply an index into the points arrays.
        const PointsGridTexts grid = PointsToGrid(c, PointsSportOf(h));
        for (int r = 1; r <= PointsRows; ++r) {
            NationalPoints[r]->setText(grid.National[r]);
            FISPoints[r]->setText(grid.FIS[r]);
        }
        // The judge and note have no control in this window. They wait in these members, where
        // judgeNoteClick changes them and fields() collects them for OK.
        for (int r = 1; r <= 3; ++r) {
            DSQJudge[r] = c.Time[r].DSQGateJudge;
            DSQNote[r] = c.Time[r].DSQNote;
        }
        // Has to come before the audit keys are built further down, because those are made from
        // the run texts this call writes.
        ShowRunFields();

        // Visibility.
        setShown(Edit2, v.StartNumber);
        setShown(Edit4, v.FISNumber);
        setShown(DistanceEdit, v.DistanceSeed);
        setShown(XCSeedEdit, v.DistanceSeed);
        setShown(Edit34, v.GenderHeat);
        labelOf(Edit34)->setText(v.GenderHeatCaption);
        // A length of 0 from the visibility rules means no limit, and 32767 is Qt's own default.
        // The limit comes before the text: with a limit of 1 left from another race, "Female"
        // would be cut to "F".
        Edit34->setMaxLength(v.GenderHeatMaxLength > 0 ? v.GenderHeatMaxLength : 32767);
        // In word form, a value other than F is shown as Male, a missing one included. In letter
        // form a missing value stays blank.
        if (v.GenderAsWord)
            Edit34->setText(c.MastersSex == QLatin1Char('F') ? QStringLiteral("Female") : QStringLiteral("Male"));
        else
            Edit34->setText(c.MastersSex.isNull() ? QString() : QString(c.MastersSex));
        labelOf(Edit9)->setText(v.ClassCaption);
        SnowSeedCheckBox->setVisible(v.SnowSeed);
        PreQualifyCheckBox->setVisible(v.PreQualify);
        setShown(Edit41, v.TTRGR);
        labelOf(Edit41)->setText(v.TTRGRCaption);
        for (QLineEdit* e : {Edit42, Edit43, Edit44, Edit45})
            setShown(e, v.TTROther);
        setShown(USCSAClassCombo, v.USCSA);
        setShown(USCSANumberEdit, v.USCSA);
        USCSAHelpButton->setVisible(v.USCSA);
        const int item = USCSAClassCombo->findText(c.USCSAClass);
        // A class that is empty or not in the list selects entry 3, "Unscored/Guest", and fields()
        // then hands that text over on OK.
        USCSAClassCombo->setCurrentIndex(item >= 0 ? item : 3);
        USCSANumberEdit->setText(c.USCSANumber);
        setShown(TeleEdit[1], v.TelemarkRun1);
        TeleEdit[2]->setVisible(v.TelemarkRun1);
        TeleEdit[3]->setVisible(v.TelemarkRun2);
        TeleEdit[4]->setVisible(v.TelemarkRun2);
        TeleEdit[1]->setText(numberOrBlank(c.Time[1].TeleGate));
        TeleEdit[2]->setText(numberOrBlank(c.Time[1].TeleJump));
        TeleEdit[3]->setText(numberOrBlank(c.Time[2].TeleGate));
        TeleEdit[4]->setText(numberOrBlank(c.Time[2].TeleJump));
        for (QWidget* w : {static_cast<QWidget*>(ParaClassCombo), static_cast<QWidget*>(ParaFactorEdit),
                           static_cast<QWidget*>(ParaGuideEdit), static_cast<QWidget*>(ParaGuideFISNumEdit),
                           static_cast<QWidget*>(ParaGuideNationEdit)})
            setShown(w, v.Para);
        // Setting the box from code does not choose a class anew, so the factor on the next line
        // is the one stored with the competitor.
        setComboText(ParaClassCombo, c.ParaClass.isEmpty() ? NoParaClass : c.ParaClass);
        ParaFactorEdit->setText(c.ParaClass.isEmpty() ? QString() : TrimText(FixedToStr(c.ParaFactor, 0, 4)));
        ParaGuideEdit->setText(TrimText(c.ParaGuide));
        ParaGuideFISNumEdit->setText(TrimText(c.ParaGuideFISNum));
        ParaGuideNationEdit->setText(TrimText(c.ParaGuideNation));

        NationalPointsHeader->setVisible(v.NationalHeader);
        FISPointsHeader->setVisible(v.FISHeader);
        for (int r = 1; r <= PointsRows; ++r) {
            NationalPoints[r]->setVisible(v.NationalCell[r]);
            FISPoints[r]->setVisible(v.FISCell[r]);
            PointsRowLabel[r]->setText(v.RowLabel[r]);
            PointsRowLabel[r]->setVisible(v.RowLabelShown[r]);
            PointsRowLabel[r]->setEnabled(v.RowLabelEnabled[r]);
        }
        // Row 7 can be visible yet locked. Its cells are switched here, separately from the row's
        // label, which has its own enabled setting in the loop above.
        NationalPoints[7]->setEnabled(v.Row7CellsEnabled);
        FISPoints[7]->setEnabled(v.Row7CellsEnabled);

        for (int r = 1; r <= 3; ++r) {
            setShown(RunResultEdit[r], v.RunResult[r]);
            AuditButton[r]->setVisible(v.RunResult[r]);
            // For run 1 with three audit lines the button reads "1st Run Audit (3)".
            AuditButton[r]->setText(QStringLiteral("%1 Run Audit (%2)")
                                        .arg(QLatin1String(r == 1   ? "1st"
                                                           : r == 2 ? "2nd"
                                                                    : "3rd"))
                                        .arg(CountAuditLines(c.Time[r])));
        }
        for (int r = 1; r <= 5; ++r) {
            setShown(RoundEdit[r], v.Round[r]);
            RoundEditButton[r]->setVisible(v.Round[r]);
        }
        setShown(Edit31, v.PublishedStart);
        for (QWidget* w :
             {static_cast<QWidget*>(Edit32), static_cast<QWidget*>(Edit33), static_cast<QWidget*>(ElapsedLabel)})
            setShown(w, v.XCTimes);
        // These hints belong to no field, so setShown cannot reach them; they are recognised by
        // how their text begins.
        for (QLabel* hint : findChildren<QLabel*>())
            if (hint->text().startsWith(QStringLiteral("Time as ")))
                hint->setVisible(v.XCTimes);
        PursuitCaptionLabel->setText(v.PursuitCaption);
        PursuitCaptionLabel->setVisible(v.Pursuit);
        setShown(Edit37, v.Pursuit);
        setShown(Edit38, v.Pursuit);
        PursuitElapsedLabel->setVisible(v.Pursuit);

        Edit5->setFocus();
        // Notes each run's result, gate and rule as displayed before editing. ReadBackEditor
        // receives these keys on OK next to the final texts, so building them from the shown texts
        // keeps both sides in the same format.
        for (int r = 1; r <= 3; ++r)
            OriginalTimeForAudit[r] = RunAuditKey(RunResultEdit[r]->text(), GateEdit[r]->text(), RuleEdit[r]->text());
        // The size is worked out again because hidden rows take no space. The look-up panel is
        // placed afterwards, as its position depends on the new width.
        setFixedSize(sizeHint());
        placeLookupPanel();
    }
    LOG_CATCH(Unit, 4)
}

// Redraws the run area from EditComp, not from the controls. A value typed there must already be
// in the copy when this is called, or it is overwritten; that is why fieldExit stores gates and
// rules at once and calls this after changes that affect the run rows.
void TEditCompForm::ShowRunFields()
{
    try {
        const HeaderDataType& h = header();
        // The leading :: picks the free function that formats the texts. Without it the name would
        // mean this member, which takes no arguments.
        const RunRowsView view = ::ShowRunFields(EditComp, h);
        for (int r = 1; r <= 3; ++r) {
            RunResultEdit[r]->setText(view.Result[r]);
            GateLabel[r]->setText(view.GateLabel[r]);
            GateLabel[r]->setVisible(view.GateLabelShown[r]);
            GateEdit[r]->setText(view.Gate[r]);
            GateEdit[r]->setVisible(view.GateShown[r]);
            RuleEdit[r]->setText(view.Rule[r]);
            setShown(RuleEdit[r], view.RuleShown[r]);
            JudgeNoteButton[r]->setVisible(view.JudgeNoteShown[r]);
        }
        Edit31->setText(view.PublishedStart);
        Edit32->setText(view.ActualStart);
        Edit33->setText(view.Finish);
        ElapsedLabel->setText(view.Elapsed);
        Edit37->setText(view.PursuitStart);
        Edit38->setText(view.PursuitFinish);
        PursuitElapsedLabel->setText(view.PursuitElapsed);
        for (int r = 1; r <= 5; ++r)
            RoundEdit[r]->setText(view.Round[r]);
        // The texts now match the copy, so they count as untouched. fieldExit applies a time only
        // when the user has edited it since this point.
        for (QLineEdit* e : {Edit31, Edit32, Edit33, Edit37, Edit38})
            e->setModified(false);
    }
    LOG_CATCH(Unit, 5)
}

// Handles three things for the hooked widgets: leaving a field, remembering a number on entry, and
// the keys. Returning true swallows a key, while focus events go on to the base class, since the
// widgets need them for their own drawing and cursor.
bool TEditCompForm::eventFilter(QObject* watched, QEvent* event)
{
    try {
        // Qt also sends this when another window takes the focus, a message box for example, so
        // the exit code can run more than once for a single edit.
        if (event->type() == QEvent::FocusOut) {
            fieldExit(watched);
        } else if (event->type() == QEvent::FocusIn) {
            // Keeps the number as it was on entry. fieldExit compares against it and looks the
            // number up only if it changed.
            if (watched == Edit3 || watched == Edit4)
                Hold = static_cast<QLineEdit*>(watched)->text();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (watched == Edit5 && CompLookupPanel->isVisible()) {
                const int row = CompListBox->currentRow();
                if (key->key() == Qt::Key_Up) {
                    if (row > 0)
                        CompListBox->setCurrentRow(row - 1);
                    // Swallowed on the first line as well, so the key does nothing more there;
                    // Down does the same on the last line.
                    return true;
                }
                if (key->key() == Qt::Key_Down) {
                    if (row < CompListBox->count() - 1)
                        CompListBox->setCurrentRow(row + 1);
                    return true;
                }
                // Enter and Ctrl+Enter (line feed) pick the line; a pick
                // then moves on as in every field, a line without an entry
                // keeps the list open and the focus here.
                if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                    if (PickListEntry())
                        focusNextChild();
                    return true;
                }
            }
            if (key->key() == Qt::Key_PageUp) {
                // Pressing the button from code takes the same path as a mouse click: the entry is
                // checked and accepted, and only then does the caller move to the previous
                // competitor.
                PageUpButton->click();
                return true;
            }
            if (key->key() == Qt::Key_PageDown) {
                PageDownButton->click();
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter never closes the dialog: it moves to the next field.
                if (qobject_cast<QLineEdit*>(watched) || qobject_cast<QCheckBox*>(watched))
                    focusNextChild();
                // Swallowed for buttons too, so Enter on a focused button does not press it and
                // does not reach the dialog.
                return true;
            }
            if (watched == Edit1 && key->key() == Qt::Key_Space)
                return true;
            // A typed lower-case letter is inserted as its capital, so "a" gives "A". Using
            // insert() replaces the selection and respects the length limit as normal typing does.
            if (watched == Edit1 && key->text().size() == 1 && key->text()[0] >= QLatin1Char('a') &&
                key->text()[0] <= QLatin1Char('z')) {
                Edit1->insert(key->text().toUpper());
                return true;
            }
            // With the gender shown as a word, M and F each replace the whole text and other keys
            // are dropped. Tab and Backtab pass so the field can be left; Enter and the page keys
            // were dealt with above.
            if (watched == Edit34 && visibility_.GenderAsWord && key->key() != Qt::Key_Tab &&
                key->key() != Qt::Key_Backtab) {
                const QString t = key->text().toUpper();
                if (t == QLatin1String("M"))
                    Edit34->setText(QStringLiteral("Male"));
                else if (t == QLatin1String("F"))
                    Edit34->setText(QStringLiteral("Female"));
                return true;
            }
        }
    }
    LOG_CATCH(Unit, 6)
    return QDialog::eventFilter(watched, event);
}

// Runs when a field is left, and again from OKButtonClick for the field that still has the focus.
// Some fields go straight into EditComp; others are only checked or tidied here and read by
// fields() on OK. A widget without a branch, such as a button, passes through with no effect.
void TEditCompForm::fieldExit(QObject* field)
{
    try {
        SexType& half = CurrentHalf();
        // The check functions return an empty text when there is nothing to report, so no box is
        // shown then.
        auto warn = [](const QString& text) {
            if (!text.isEmpty())
                Prompt().Warning(text);
        };
        for (int r = 1; r <= 3; ++r) {
            if (field == RunResultEdit[r]) {
                runResultExit(r);
                return;
            }
            if (field == GateEdit[r]) {
                // Stored at once, because the next ShowRunFields rewrites this box from the copy
                // and would lose the typed gate.
                EditComp.Time[r].GateNumber = static_cast<int32_t>(StrToInt64Safe(GateEdit[r]->text()));
                return;
            }
            if (field == RuleEdit[r]) {
                EditComp.Time[r].DSQRule = RuleEdit[r]->text();
                return;
            }
        }
        if (field == Edit1) {
            // EditWho goes along so that the check knows which slot is being edited.
            warn(DuplicateWarning(half, EditWho, DuplicateField::Bib, Edit1->text()));
        } else if (field == Edit2) {
            warn(DuplicateWarning(half, EditWho, DuplicateField::StartNumber, Edit2->text()));
        } else if (field == Edit5) {
            // The bib field is disabled while a change of half is blocked, and the duplicate name
            // warning is left out for the same time.
            if (Edit1->isEnabled())
                warn(DuplicateWarning(half, EditWho, DuplicateField::Name, Edit5->text()));
        } else if (field == Edit3) {
            // Merely tabbing through the field must not run the look-up again, as it could replace
            // details the user corrected by hand. The duplicate check below runs whether or not
            // the number changed.
            if (Edit3->text() != Hold && !Edit3->text().isEmpty())
                nationalNumberLookup();
            checkNumberDuplicates();
        } else if (field == Edit4) {
            if (Edit4->text() != Hold && !Edit4->text().isEmpty())
                fisNumberLookup();
            checkNumberDuplicates();
        } else if (field == Edit6) {
            yearOfBirthExit();
        } else if (field == Edit7) {
            // The team is tidied first, because the look-up that follows reads it back from the
            // field.
            Edit7->setText(AutoCapitalizeText(Edit7->text()));
            QString id;
            if (FindUSCSAIDByName(Edit5->text(), Edit7->text(), id))
                USCSANumberEdit->setText(id);
        } else if (field == USCSANumberEdit) {
            QString school;
            // The reverse of the team branch: a number that is found fills in the school, and one
            // that is not found is cleared.
            if (CheckUSCSANumber(USCSANumberEdit->text(), school))
                Edit7->setText(school);
            else
                USCSANumberEdit->clear();
        } else if (field == ParaFactorEdit) {
            // The function works with the copy and returns the text to display, so the field shows
            // what was accepted rather than what was typed.
            ParaFactorEdit->setText(TypeParaFactor(EditComp, ParaFactorEdit->text()));
            ShowRunFields();
        } else if (field == ParaGuideEdit) {
            // The guide fields are stored here directly because fields() has no entry for them.
            EditComp.ParaGuide = TrimText(ParaGuideEdit->text());
            ParaGuideEdit->setText(EditComp.ParaGuide);
        } else if (field == ParaGuideFISNumEdit) {
            EditComp.ParaGuideFISNum = TrimText(ParaGuideFISNumEdit->text());
            ParaGuideFISNumEdit->setText(EditComp.ParaGuideFISNum);
        } else if (field == ParaGuideNationEdit) {
            EditComp.ParaGuideNation = TrimText(ParaGuideNationEdit->text());
            ParaGuideNationEdit->setText(EditComp.ParaGuideNation);
        } else if (field == Edit8) {
            // Trimmed before the capitals are set, and the result stays in the box until fields()
            // reads it on OK.
            Edit8->setText(AutoCapitalizeText(TrimText(Edit8->text())));
        } else if (field == Edit9) {
            Edit9->setText(AutoCapitalizeText(Edit9->text()));
        } else if (field == Edit10) {
            Edit10->setText(AmountPaidExitText(Edit10->text(), QStringLiteral("EditComp"), 808));
        } else if (field == DistanceEdit) {
            // The text is turned into a number and back, so a typed 0 ends up as an empty field.
            DistanceEdit->setText(numberOrBlank(StrToInt64Safe(DistanceEdit->text())));
        } else if (field == TeleEdit[1]) {
            EditComp.Time[1].TeleGate = static_cast<int32_t>(StrToInt64Safe(TeleEdit[1]->text()));
            ShowRunFields();
        } else if (auto* e = qobject_cast<QLineEdit*>(field);
                   e && (e == Edit31 || e == Edit32 || e == Edit33 || e == Edit37 || e == Edit38)) {
            // A cross-country time is taken when it was changed (an untouched
            // empty finish would otherwise warn on every pass).
            if (!e->isModified())
                return;
            // The first three fields belong to the times of run 1, while Edit37 and Edit38 are the
            // start and finish kept with run 2.
            QString text = e->text();
            if (e == Edit31)
                ApplyPublishedStartText(EditComp.Time[1], text);
            else if (e == Edit32)
                ApplyXCStartText(EditComp.Time[1], text);
            else if (e == Edit33)
                ApplyXCFinishText(EditComp.Time[1], text);
            else if (e == Edit37)
                ApplyXCStartText(EditComp.Time[2], text);
            else
                ApplyXCFinishText(EditComp.Time[2], text);
            // Shows the time as it was taken and clears the modified marks, so leaving the same
            // field again does not apply it twice.
            ShowRunFields();
        }
    }
    LOG_CATCH(Unit, 7)
}

// Checks the year against the year of the race. One that draws a warning is cleared and the focus
// returns to it, with the class left alone; otherwise the class is worked out again from the year,
// the present class and whether the race is Canadian. The web look-up calls this too.
void TEditCompForm::yearOfBirthExit()
{
    try {
        Edit6->setText(TrimText(Edit6->text()));
        const QString warning = YearOfBirthWarning(Edit6->text(), RaceYear(header()));
        if (!warning.isEmpty()) {
            Prompt().Warning(warning);
            Edit6->clear();
            Edit6->setFocus();
        } else {
            Edit9->setText(ClassAfterYearOfBirth(Edit6->text(), Edit9->text(), IsCanadianRace()));
        }
    }
    LOG_CATCH(Unit, 20)
}

// ---------------------------------------------------------------- look-ups

namespace {

// The editor's fields that the look-ups read and fill, in the order they
// are filled.
const struct {
    // Pairs an editor control with its place in the look-up record through member pointers.
    // Reading and filling walk the same table, so a field added here takes part in both
    // directions.
    QLineEdit* TEditCompForm::* Edit;
    QString EditorLookupFields::* Field;
} LookupEdits[] = {
    {&TEditCompForm::Edit5, &EditorLookupFields::Name},
    {&TEditCompForm::Edit6, &EditorLookupFields::YearOfBirth},
    {&TEditCompForm::Edit9, &EditorLookupFields::Class},
    {&TEditCompForm::Edit7, &EditorLookupFields::Team},
    {&TEditCompForm::Edit8, &EditorLookupFields::Club},
    {&TEditCompForm::Edit3, &EditorLookupFields::USSANumber},
    {&TEditCompForm::Edit4, &EditorLookupFields::FISNumber},
    {&TEditCompForm::USCSANumberEdit, &EditorLookupFields::USCSANumber},
    {&TEditCompForm::Edit34, &EditorLookupFields::Gender},
};

}  // namespace

// Takes a snapshot of the controls, not of EditComp, so a look-up sees what the user has typed but
// not yet confirmed.
EditorLookupFields TEditCompForm::lookupFields() const
{
    EditorLookupFields f;
    for (const auto& e : LookupEdits)
        f.*e.Field = (this->*e.Edit)->text();
    // The combo box is no line edit and cannot be in the table. With no class chosen, the text
    // passed is the displayed "-none-".
    f.ParaClass = ParaClassCombo->currentText();
    for (int r = 1; r <= PointsRows; ++r) {
        f.NationalPoints[r] = NationalPoints[r]->text();
        f.FISPoints[r] = FISPoints[r]->text();
    }
    return f;
}

// Writes a look-up result into the controls. The name goes in first and, if it changed, that runs
// Edit5Change, which may open the list again; PickListEntry therefore hides the panel after this
// call.
void TEditCompForm::showLookupFields(const EditorLookupFields& f)
{
    try {
        for (const auto& e : LookupEdits)
            (this->*e.Edit)->setText(f.*e.Field);
        for (int r = 1; r <= PointsRows; ++r) {
            NationalPoints[r]->setText(f.NationalPoints[r]);
            FISPoints[r]->setText(f.FISPoints[r]);
        }
        // The flag tells a look-up that gave a class, even an empty one, from one that did not
        // touch it. The handler is called by hand because setting the box from code does not
        // trigger it, and the factor would stay that of the old class.
        if (f.ParaClassSet) {
            setComboText(ParaClassCombo, f.ParaClass.isEmpty() ? NoParaClass : f.ParaClass);
            ParaClassComboChange();
        }
    }
    LOG_CATCH(Unit, 21)
}

// The look-up passed in changes only the local record. The controls are written when it reports
// success, so a number that is not found leaves the window as it was.
void TEditCompForm::numberLookup(NumberLookup lookUp)
{
    EditorLookupFields f = lookupFields();
    if (lookUp(header(), USSAList(), FISList(), f))
        showLookupFields(f);
}

void TEditCompForm::nationalNumberLookup()
{
    try {
        numberLookup(LookUpNationalNumber);
    }
    LOG_CATCH(Unit, 22)
}

void TEditCompForm::fisNumberLookup()
{
    try {
        numberLookup(LookUpFISNumber);
    }
    LOG_CATCH(Unit, 23)
}

void TEditCompForm::checkNumberDuplicates()
{
    try {
        const QString warning =
            CheckNumberDuplicates(CurrentHalf(), EditWho, Edit4->isVisible(), Edit4->text(), Edit3->text());
        if (!warning.isEmpty())
            Prompt().Warning(warning);
    }
    LOG_CATCH(Unit, 24)
}

// Puts the panel in the top right corner, wide enough for 62 characters: the 60 that Edit5Change
// shows and two spare. At 8 pixels each with a 16 pixel scroll bar it wants 496 + 16 + 30 = 542,
// so in a window 900 wide it starts at x = 358. A narrower window limits it to the window's width.
void TEditCompForm::placeLookupPanel()
{
    const QFontMetrics metrics(CompListBox->font());
    const int wanted = metrics.horizontalAdvance(QString(62, QLatin1Char('M'))) +
                       CompListBox->verticalScrollBar()->sizeHint().width() + 30;
    const int w = qMin(wanted, width());
    CompLookupPanel->setGeometry(width() - w, 0, w, LookupPanelHeight);
    CompLookupPanel->raise();
}

// Rebuilds the list for the name as it stands after each change, and hides the panel when nothing
// matches.
void TEditCompForm::Edit5Change()
{
    try {
        const QStringList lines = NameLookupLines(Edit5->text(), header(), USSAList(), FISList());
        CompListBox->clear();
        for (const QString& line : lines) {
            // Only the first 60 characters are shown, but the whole line is kept with the item,
            // because PickListEntry passes it on to find the competitor.
            auto* item = new QListWidgetItem(line.left(60), CompListBox);
            item->setData(Qt::UserRole, line);
        }
        if (lines.isEmpty()) {
            CompLookupPanel->hide();
            return;
        }
        // With the first line selected, Enter can take it without an arrow key first.
        CompListBox->setCurrentRow(0);
        CompLookupPanel->show();
        CompLookupPanel->raise();
    }
    LOG_CATCH(Unit, 25)
}

// Takes the selected line, by click or by Enter. A false result means that nothing was filled in
// and the list stays open, so the key handler keeps the focus in the name field.
bool TEditCompForm::PickListEntry()
{
    try {
        const QListWidgetItem* item = CompListBox->currentItem();
        if (item == nullptr)
            return false;
        EditorLookupFields f = lookupFields();
        if (!::PickListEntry(item->data(Qt::UserRole).toString(), header(), USSAList(), FISList(), f))
            return false;
        showLookupFields(f);
        CompLookupPanel->hide();
        // Setting the number fields from code does not run their exit code, so the check for
        // duplicates is made here.
        checkNumberDuplicates();
        return true;
    }
    LOG_CATCH(Unit, 26)
    return false;
}

// Fetches a competitor by ID over the web and fills the window from the reply. The steps that can
// stop it, an empty ID, a refused overwrite, a failed request or a reply without data, all come
// before the first field is filled from the reply.
void TEditCompForm::QVIDButtonClick()
{
    try {
        QVIDEdit->setText(TrimText(QVIDEdit->text()));
        const QString id = QVIDEdit->text();
        if (id.isEmpty()) {
            Prompt().Information(QuorvaneEmptyIDText);
            return;
        }
        // The user is asked only when a national or FIS number is already present, as a sign that
        // a competitor would be replaced.
        if ((!Edit3->text().isEmpty() || !Edit4->text().isEmpty()) && !Prompt().Confirm(QuorvaneOverwriteText))
            return;
        QString answer;
        {
            // The inner block ends the wait cursor before a message about the reply can appear.
            const WaitCursor wait;
            if (!RequestQuorvaneLookup(id, answer))
                return;
        }
        const QuorvaneReply reply = ReadQuorvaneReply(answer, header());
        if (reply.Result != QuorvaneReply::Kind::Data) {
            Prompt().Warning(reply.Message);
            return;
        }
        // The login number has no control in the window, so it goes straight into the copy.
        EditComp.QVLoginID = static_cast<int32_t>(reply.LoginID);
        EditComp.QVID = reply.QVID;
        QVIDEdit->setText(reply.QVID);
        Edit5->setText(reply.Name);
        Edit7->setText(reply.Team);
        // An empty year leaves the present one in place. A given year passes the same check as a
        // typed one, which may clear it or change the class.
        if (!reply.YearOfBirth.isEmpty()) {
            Edit6->setText(reply.YearOfBirth);
            yearOfBirthExit();
        }
        Edit8->setText(reply.Club);
        // A number set from code runs no exit handler, so the look-up and the duplicate check are
        // called here. They follow the name, team and club because the look-up starts from the
        // fields as already filled.
        if (!reply.USSANumber.isEmpty()) {
            Edit3->setText(reply.USSANumber);
            nationalNumberLookup();
            checkNumberDuplicates();
        }
        // Comes after the national number, so this look-up starts from the fields as that one left
        // them.
        if (!reply.FISNumber.isEmpty()) {
            Edit4->setText(reply.FISNumber);
            fisNumberLookup();
            checkNumberDuplicates();
        }
    }
    LOG_CATCH(Unit, 27)
}

// Passes the chosen class to ChooseParaClass with the copy, shows the factor text it returns and
// redraws the run rows from the copy.
void TEditCompForm::ParaClassComboChange()
{
    try {
        ParaFactorEdit->setText(ChooseParaClass(EditComp, ParaClassCombo->currentText(), header()));
        ShowRunFields();
    }
    LOG_CATCH(Unit, 28)
}

// Refuses a class that needs a USCSA number while none is entered. Going back to the fallback
// class from code does not trigger this handler again.
void TEditCompForm::USCSAClassComboChange()
{
    try {
        if (USCSAClassNeedsNumber(USCSAClassCombo->currentText(), USCSANumberEdit->text())) {
            Prompt().Warning(USCSAClassNeedsNumberText);
            USCSAClassCombo->setCurrentIndex(USCSAClassCombo->findText(USCSAFallbackClass));
        }
    }
    LOG_CATCH(Unit, 29)
}

void TEditCompForm::runResultExit(int run)
{
    try {
        // The third run is taken only in a three-run slalom; otherwise leaving its field does
        // nothing.
        if (run == 3 && !visibility_.ThreeRunSlalom)
            return;
        QString text = RunResultEdit[run]->text();
        // The typed result is interpreted into the copy, and the redraw then shows it in standard
        // form and brings up or hides the gate, rule and judge controls to suit.
        ApplyRunResultText(EditComp, run, text, header());
        ShowRunFields();
    }
    LOG_CATCH(Unit, 8)
}

// Uses a judge and note window that exists apart from this editor, so its labels and texts are all
// set before each use. Bib and name come from the controls because typed changes are not in the
// copy yet.
void TEditCompForm::judgeNoteClick(int run)
{
    try {
        TDSQJudgeAndNoteForm* form = DSQJudgeAndNoteForm();
        if (form == nullptr) {
            LogError(Unit, 9, QStringLiteral("The DSQ judge and note window does not exist"));
            return;
        }
        form->BibLabel->setText(Edit1->text());
        form->NameLabel->setText(Edit5->text());
        form->ResultLabel->setText(QStringLiteral("DSQ Run %1").arg(run));
        form->JudgeEdit->setText(DSQJudge[run]);
        form->NoteEdit->setText(DSQNote[run]);
        if (form->exec() == QDialog::Accepted) {
            // Kept in the members rather than in the copy; they reach the competitor through
            // fields() when this editor is closed with OK.
            DSQJudge[run] = form->JudgeEdit->text();
            DSQNote[run] = form->NoteEdit->text();
        }
    }
    LOG_CATCH(Unit, 10)
}

// Opens the editor that suits the event: judge scores for rounds 1 to 3, or heat and rank for a
// cross event in one of its five rounds. Each sub-editor works on its own copy of the round, which
// is taken back only on OK.
void TEditCompForm::roundEditClick(int round)
{
    try {
        if (visibility_.JudgedRounds && round <= 3) {
            TEditJudgeScoresForm form(this);
            form.HPScores = EditComp.HalfPRound[round];
            if (form.exec() == QDialog::Accepted)
                EditComp.HalfPRound[round] = form.HPScores;
        } else if (visibility_.CrossRounds) {
            TEditBXForm form(this);
            form.BXScore = EditComp.BXRound[round];
            // Both the score and the round number have to be set before exec(), because the heat
            // editor reads them as it is shown.
            form.BXRoundNum = round;
            if (form.exec() == QDialog::Accepted)
                EditComp.BXRound[round] = form.BXScore;
        }
        ShowRunFields();
    }
    LOG_CATCH(Unit, 11)
}

// Gathers the control texts for ReadBackEditor without changing anything. Para class, factor and
// guide are absent because their handlers have already dealt with them, and the cross references
// because they cannot be edited.
EditCompFields TEditCompForm::fields() const
{
    EditCompFields f;
    f.QVID = QVIDEdit->text();
    f.Bib = Edit1->text();
    f.StartNumber = Edit2->text();
    f.USSANumber = Edit3->text();
    f.FISNumber = Edit4->text();
    f.Name = Edit5->text();
    f.YearOfBirth = Edit6->text();
    f.Team = Edit7->text();
    f.Club = Edit8->text();
    f.Class = Edit9->text();
    f.USCSAClass = USCSAClassCombo->currentText();
    f.USCSANumber = USCSANumberEdit->text();
    f.AmountPaid = Edit10->text();
    f.Notes = Edit11->text();
    f.Distance = DistanceEdit->text();
    f.Seed = XCSeedEdit->text();
    f.GenderHeat = Edit34->text();
    for (int r = 1; r <= PointsRows; ++r) {
        f.Points.National[r] = NationalPoints[r]->text();
        f.Points.FIS[r] = FISPoints[r]->text();
    }
    f.TTRGR = Edit41->text();
    f.TTRNationality = Edit42->text();
    f.TTRSponsor = Edit43->text();
    f.TTRBirthdate = Edit44->text();
    f.TTRID = Edit45->text();
    for (int r = 1; r <= 3; ++r) {
        f.Result[r] = RunResultEdit[r]->text();
        f.Gate[r] = GateEdit[r]->text();
        f.Rule[r] = RuleEdit[r]->text();
        // Judge and note come from the members that judgeNoteClick maintains, not from a control.
        f.DSQJudge[r] = DSQJudge[r];
        f.DSQNote[r] = DSQNote[r];
    }
    f.SnowSeed = SnowSeedCheckBox->isChecked();
    f.PreQualify = PreQualifyCheckBox->isChecked();
    f.Custom[1] = Custom1Edit->text();
    f.Custom[2] = Custom2Edit->text();
    for (int k = 1; k <= 4; ++k)
        f.Tele[k] = TeleEdit[k]->text();
    return f;
}

// The flag is set before the check because a successful accept() ends the dialog, and the caller
// then finds it already in place.
void TEditCompForm::okWith(bool* want)
{
    try {
        if (want != nullptr)
            *want = true;
        OKButtonClick();
    }
    LOG_CATCH(Unit, 12)
}

// Finishes the edit: the exit code of the focused field runs first, then the name is required,
// then the texts go into EditComp and the dialog accepts. Page Up and Page Down leave the focus in
// the field, so without that first step the last entry would miss its handling.
void TEditCompForm::OKButtonClick()
{
    try {
        // A click on a button leaves the field being edited first.
        if (QWidget* focused = focusWidget())
            fieldExit(focused);
        if (!NameGiven(Edit5->text())) {
            Prompt().Warning(QStringLiteral("Cannot create a competitor without a name"));
            // The window stays open, so the request must be forgotten. Otherwise a refused Page
            // Down followed by a plain OK would still move to the next competitor.
            WantNext = WantPrevious = WantInsertNext = WantTODEdit = false;
            return;
        }
        // Only the copy is changed here; the race's own record stays as it was until the copy is
        // written back.
        ReadBackEditor(fields(), OriginalTimeForAudit, header(), EditComp);
        accept();
    }
    LOG_CATCH(Unit, 13)
}

// Gives the editor created last, or nullptr when that one has been destroyed or none was made.
TEditCompForm* EditCompForm() { return instance; }
