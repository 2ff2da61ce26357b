/*
 * Runs the referee's window for one run of the current race half: it loads the stored DSQs, bib
 * lists and texts into the controls, lets the referee edit them and writes them back. The caller
 * sets RunNum and calls ShowModal, which goes through FormShow to LoadRefereeRunData, so the
 * window opens with what the race half holds. Typed text lives in the edits alone until
 * CreateReportClick stores it, whereas AddDSQClick changes the half at once and reloads the rows.
 * The row widgets are created once and later only shown, hidden and refilled; rowIds ties each
 * shown row to its competitor.
 */
#include "reports/windows/RefereeReportForm.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"

namespace {

// The window that RefereeReportForm() hands out: the last one constructed, until that one is
// destroyed.
TRefereeReportForm* instance = nullptr;
const QString Unit = QStringLiteral("RefereeReport");

// Window and panel sizes; each DSQ row up to the ninth adds RowStep.
constexpr int WindowWidth = 640;
constexpr int BaseHeight = 390;
constexpr int TopHeight = 55;
constexpr int DSQPanelBase = 85;
// What the other two panels leave: 390 - 55 - 85 = 250. This panel keeps its height and slides
// down as DSQ rows appear.
constexpr int ListsPanelHeight = BaseHeight - TopHeight - DSQPanelBase;
constexpr int RowStep = 25;
constexpr int HeadingTop = 20;
constexpr int FirstRowTop = HeadingTop + 20;
// Right of the last column, which ends at 520, so the button can stand beside a row without
// covering its notes.
constexpr int AddButtonLeft = 530;
constexpr int AddButtonTop = 50;
constexpr int LineLeft = 60;
constexpr int LineWidth = 560;

const QString DSQHeading = QStringLiteral("DSQ:        Fill in extra fields or add DQs if needed");
const QString DSQHeadingFull =
    QStringLiteral("DSQ:        Fill in extra fields (no additional DSQs may be added via this screen)");

// Without a width the label takes the size its text needs at creation. A label whose text changes
// later must be given one, since nothing here resizes it.
QLabel* label(const QString& name, const QString& text, QWidget* parent, int left, int top, int width = -1)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    if (width < 0)
        width = l->sizeHint().width();
    l->setGeometry(left, top, width, 17);
    return l;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent, int left, int top, int width)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // An auto-default button would take over Enter while it has the focus; with this off, Enter
    // stays with the button made default in the constructor.
    b->setAutoDefault(false);
    b->setGeometry(left, top, width, 24);
    return b;
}

QLineEdit* edit(const QString& name, QWidget* parent, int left, int top, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(left, top, width, 21);
    return e;
}

// This and platformModal are the defaults for Clock and RunModal, which are called through the
// members so that either can be replaced on an instance.
QDateTime platformClock() { return QDateTime::currentDateTime(); }

int platformModal(TRefereeReportForm& form) { return form.exec(); }

// Packs the bibs into the lines of one list (labels of one width and font),
// measured with the label's own font.
void showBibLines(const QList<QLabel*>& lines, const QStringList& bibs)
{
    // Measuring the first label is enough for all of them. Its width was set by hand in the
    // constructor, so it is right even before the window is shown.
    const QLabel* first = lines[0];
    // The packer is asked for as many strings as there are labels, and the loop below depends on
    // getting that many.
    const QStringList packed = PackRefereeBibLines(bibs, int(lines.size()), [first](const QString& text) {
        return first->fontMetrics().horizontalAdvance(text) <= first->width();
    });
    for (int i = 0; i < lines.size(); ++i)
        lines[i]->setText(packed[i]);
}

}  // namespace

// Places every control by hand, without layouts, so moving or growing a panel later is up to
// resetRows and LoadRefereeRunData.
TRefereeReportForm::TRefereeReportForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RefereeReportForm"));
    setWindowTitle(QStringLiteral("Report By The Referee"));
    Clock = platformClock;
    RunModal = platformModal;

    // Special note.
    label(QStringLiteral("NoteLabel"), QStringLiteral("Special Note:"), this, 10, 12);
    NoteEdit = edit(QStringLiteral("NoteEdit"), this, 95, 10, 530);
    QFont bold = NoteEdit->font();
    bold.setBold(true);
    NoteEdit->setFont(bold);
    NoteEdit->setStyleSheet(QStringLiteral("color: red;"));
    label(QStringLiteral("NoteHintLabel"),
          QStringLiteral("Optional - the above will be in bold red at the top of the report "), this, 95, 34);

    // DSQs: headings, ten rows created once, the "Add DSQ" button.
    DSQPanel = new QWidget(this);
    DSQPanel->setObjectName(QStringLiteral("DSQPanel"));
    // The width is given because the longer DSQHeadingFull replaces this text when all ten rows
    // are in use.
    DSQHeadingLabel = label(QStringLiteral("DSQHeadingLabel"), DSQHeading, DSQPanel, 10, 2, 620);
    const char* const headings[] = {"Bib", "Name", "Nation", "Gate Number", "Gate Judge", "Notes"};
    // Left edges of the six columns, each being the previous edge plus that column's width and a
    // gap of 10: 10, 45, 205, 240, 310, 420.
    std::array<int, 6> lefts{};
    int left = 10;
    for (int c = 0; c < 6; ++c) {
        lefts[c] = left;
        label(QStringLiteral("HeadingLabel%1").arg(c + 1), QLatin1String(headings[c]), DSQPanel, left, HeadingTop);
        left += ColWidths[c] + 10;
    }
    for (int r = 0; r < RefereeDsqRowCount; ++r) {
        const int top = FirstRowTop + r * RowStep;
        // Columns 0 to 2 are labels and 3 to 5 are edits, hence the c + 3 into the column tables
        // in the second loop.
        for (int c = 0; c < 3; ++c)
            Labels[r][c] = label(QStringLiteral("DSQLabel%1_%2").arg(r + 1).arg(c + 1), QString(), DSQPanel, lefts[c],
                                 top + 2, ColWidths[c]);
        for (int c = 0; c < 3; ++c)
            Edits[r][c] = edit(QStringLiteral("DSQEdit%1_%2").arg(r + 1).arg(c + 1), DSQPanel, lefts[c + 3], top,
                               ColWidths[c + 3]);
    }
    // Lies on the first row's place, from the name column on, so it must be hidden as soon as that
    // row is shown.
    NoDSQsLabel = label(QStringLiteral("NoDSQsLabel"), QStringLiteral("---  No DSQs ---"), DSQPanel, lefts[1],
                        FirstRowTop + 2, 200);
    AddDSQButton =
        button(QStringLiteral("AddDSQButton"), QStringLiteral("Add DSQ"), DSQPanel, AddButtonLeft, AddButtonTop, 90);

    // DNS, NPS and DNF lines, the two times, the upload box, the buttons.
    ListsPanel = new QWidget(this);
    ListsPanel->setObjectName(QStringLiteral("ListsPanel"));
    label(QStringLiteral("DNSLabel"), QStringLiteral("DNS:"), ListsPanel, 10, 0);
    DNSLines[0] = label(QStringLiteral("DNSLine1"), QString(), ListsPanel, LineLeft, 0, LineWidth);
    DNSLines[1] = label(QStringLiteral("DNSLine2"), QString(), ListsPanel, LineLeft, 18, LineWidth);
    label(QStringLiteral("NPSLabel"), QStringLiteral("NPS:"), ListsPanel, 10, 42);
    NPSLine = label(QStringLiteral("NPSLine"), QString(), ListsPanel, LineLeft, 42, LineWidth);
    label(QStringLiteral("DNFLabel"), QStringLiteral("DNF:"), ListsPanel, 10, 66);
    DNFLines[0] = label(QStringLiteral("DNFLine1"), QString(), ListsPanel, LineLeft, 66, LineWidth);
    DNFLines[1] = label(QStringLiteral("DNFLine2"), QString(), ListsPanel, LineLeft, 84, LineWidth);
    label(QStringLiteral("PublishedLabel"), QStringLiteral("Time Published:"), ListsPanel, 10, 112);
    PublishedEdit = edit(QStringLiteral("PublishedEdit"), ListsPanel, 110, 110, 100);
    CurrentTimeButton =
        button(QStringLiteral("CurrentTimeButton"), QStringLiteral("Set to Current Time"), ListsPanel, 220, 109, 150);
    label(QStringLiteral("DeadlineLabel"), QStringLiteral("Deadline:"), ListsPanel, 10, 142);
    DeadlineEdit = edit(QStringLiteral("DeadlineEdit"), ListsPanel, 110, 140, 100);
    PlusFifteenButton =
        button(QStringLiteral("PlusFifteenButton"), QStringLiteral("Current Time +15min"), ListsPanel, 220, 139, 150);
    UploadCheckBox = new QCheckBox(QStringLiteral("Upload to Quorvane"), ListsPanel);
    UploadCheckBox->setObjectName(QStringLiteral("UploadCheckBox"));
    UploadCheckBox->setGeometry(10, 172, 200, 20);
    UploadCheckBox->setChecked(false);
    UploadCheckBox->setEnabled(false);
    CreateButton = button(QStringLiteral("CreateButton"), QStringLiteral("Create Report"), ListsPanel, 400, 205, 110);
    // Enter in a text field therefore stores the report and closes the window.
    CreateButton->setDefault(true);
    CancelButton = button(QStringLiteral("CancelButton"), QStringLiteral("Cancel"), ListsPanel, 520, 205, 100);

    connect(AddDSQButton, &QPushButton::clicked, this, &TRefereeReportForm::AddDSQClick);
    connect(CurrentTimeButton, &QPushButton::clicked, this, &TRefereeReportForm::SetCurrentTimeClick);
    connect(PlusFifteenButton, &QPushButton::clicked, this, &TRefereeReportForm::PlusFifteenClick);
    connect(CreateButton, &QPushButton::clicked, this, &TRefereeReportForm::CreateReportClick);
    connect(CancelButton, &QPushButton::clicked, this, &TRefereeReportForm::CancelClick);

    // Touches the panels, rows, heading and button, so it has to follow their creation. The window
    // is registered last, once it is complete.
    resetRows();
    instance = this;
}

TRefereeReportForm::~TRefereeReportForm()
{
    // A later window may have registered itself, and its entry must outlive this one.
    if (instance == this)
        instance = nullptr;
}

int TRefereeReportForm::ShowModal()
{
    // Loads before the modal loop starts, so the window opens filled. With RunModal empty, exec()
    // is run directly.
    FormShow();
    return RunModal ? RunModal(*this) : exec();
}

void TRefereeReportForm::FormShow()
{
    try {
        setWindowTitle(QStringLiteral("Report By The Referee - ") + OrdinalText(QString::number(RunNum)) +
                       QStringLiteral(" Run"));
        // Ticked for a registered half that sends data.
        const RTDataType& rt = CurrentHalf().NonComp.RTData;
        const bool live = rt.RTRaceID != 0 && !rt.RTDontSend;
        // Set again at each showing, so a tick removed for one run does not carry over to the
        // next.
        UploadCheckBox->setChecked(live);
        UploadCheckBox->setEnabled(live);
        // Reset here and not in LoadRefereeRunData, because the reload after "Add DSQ" must keep
        // the count for the cancel note.
        NumDSQAdded = 0;
        LoadRefereeRunData();
    }
    LOG_CATCH(Unit, 8204)
}

void TRefereeReportForm::resetRows()
{
    // The size for a window without rows; LoadRefereeRunData sets it again once it knows how many
    // rows there are.
    setFixedSize(WindowWidth, BaseHeight);
    DSQPanel->setGeometry(0, TopHeight, WindowWidth, DSQPanelBase);
    ListsPanel->setGeometry(0, TopHeight + DSQPanelBase, WindowWidth, ListsPanelHeight);
    AddDSQButton->move(AddButtonLeft, AddButtonTop);
    for (int r = 0; r < RefereeDsqRowCount; ++r) {
        for (QLabel* l : Labels[r]) {
            l->clear();
            l->hide();
        }
        for (QLineEdit* e : Edits[r]) {
            e->clear();
            e->hide();
        }
    }
    rowIds.fill(0);
    NoDSQsLabel->show();
    AddDSQButton->show();
    DSQHeadingLabel->setText(DSQHeading);
    NumDSQs = 0;
}

// Empties the rows first, then fills one prepared row for each DSQ slot and grows the window to
// fit. Text typed but not stored is overwritten, which is why AddDSQClick saves it around this
// call.
void TRefereeReportForm::LoadRefereeRunData()
{
    try {
        resetRows();

        SexType& half = CurrentHalf();
        // Checked before the run is used as an index into Time and RunData; a run out of range
        // leaves the empty rows of resetRows.
        if (RunNum < 1 || RunNum > 3)
            return;
        int growth = 0;
        for (int slot : RefereeDsqSlots(half, RunNum)) {
            // There are widgets for ten rows only; further DSQs are not shown and are not among
            // the rows CreateReportClick passes on.
            if (NumDSQs == RefereeDsqRowCount)
                break;
            CompetitorType& c = half.Comps[slot];
            const TimeType& t = c.Time[RunNum];
            const int r = NumDSQs;
            // The id is kept rather than the slot, so that typed text can find its competitor
            // again after the rows have moved.
            rowIds[r] = RefereeCompetitorId(c);
            Labels[r][0]->setText(c.Bib);
            Labels[r][1]->setText(c.Name);
            Labels[r][2]->setText(c.Team);
            Edits[r][0]->setText(RefereeGateEditText(t));
            Edits[r][1]->setText(t.DSQGateJudge);
            Edits[r][2]->setText(t.DSQNote);
            for (QLabel* l : Labels[r])
                l->show();
            for (QLineEdit* e : Edits[r])
                e->show();
            ++NumDSQs;
            if (NumDSQs == 1)
                NoDSQsLabel->hide();
            // The button moves down beside the next free row: after three DSQs it is at 50 + 75 =
            // 125 and the window is 390 + 75 = 465 high. The tenth row adds nothing, because the
            // button disappears, so growth ends at 9 * 25 = 225 and the height at 615.
            if (NumDSQs < RefereeDsqRowCount) {
                growth += RowStep;
                AddDSQButton->move(AddButtonLeft, AddButtonTop + growth);
            } else {
                AddDSQButton->hide();
                DSQHeadingLabel->setText(DSQHeadingFull);
            }
        }
        // The panel, the one below it and the window all take the same growth, so the lists stay
        // directly under the rows.
        DSQPanel->setGeometry(0, TopHeight, WindowWidth, DSQPanelBase + growth);
        ListsPanel->setGeometry(0, TopHeight + DSQPanelBase + growth, WindowWidth, ListsPanelHeight);
        setFixedSize(WindowWidth, BaseHeight + growth);

        showBibLines({DNSLines[0], DNSLines[1]}, RefereeStatusBibs(half, RunNum, 0));
        showBibLines({NPSLine}, RefereeStatusBibs(half, RunNum, 6));
        showBibLines({DNFLines[0], DNFLines[1]}, RefereeStatusBibs(half, RunNum, 2));

        const RunDataType& data = half.NonComp.RunData[RunNum];
        NoteEdit->setText(data.RefereeNote);
        PublishedEdit->setText(data.RefereePublished);
        DeadlineEdit->setText(data.RefereeDeadline);
    }
    LOG_CATCH(Unit, 8205)
}

// Marks the competitor in the race half at once, without waiting for "Create Report", then reloads
// so that the new row appears in its place.
void TRefereeReportForm::AddDSQClick()
{
    try {
        // Cancel at the box gives no bib, as an empty answer does.
        QString bib;
        if (!Prompt().InputQuery(QStringLiteral("Set competitor to DSQ"), QStringLiteral("Bib Number:"), bib))
            bib.clear();
        // On false nothing is counted, reloaded or announced here, and the typed text stays
        // untouched.
        if (!AddRefereeDsq(CurrentHalf(), RunNum, bib))
            return;
        ++NumDSQAdded;
        // What was typed so far stays: the rows by competitor, and the three texts.
        QHash<int32_t, std::array<QString, 3>> typed;
        // Keyed by competitor because the reload can shift rows: with ids 5 and 9 shown and 7
        // landing between them, the texts of 9 move from the second row to the third. The new
        // competitor is not in the map and keeps what was loaded.
        for (int r = 0; r < NumDSQs; ++r)
            typed.insert(rowIds[r], {Edits[r][0]->text(), Edits[r][1]->text(), Edits[r][2]->text()});
        const QString note = NoteEdit->text();
        const QString published = PublishedEdit->text();
        const QString deadline = DeadlineEdit->text();
        // Has to run between saving the texts and putting them back, as it refills all of those
        // fields.
        LoadRefereeRunData();
        for (int r = 0; r < NumDSQs; ++r)
            if (const auto it = typed.constFind(rowIds[r]); it != typed.constEnd())
                for (int c = 0; c < 3; ++c)
                    Edits[r][c]->setText((*it)[c]);
        NoteEdit->setText(note);
        PublishedEdit->setText(published);
        DeadlineEdit->setText(deadline);
        Prompt().Information(RefereeDsqSetText(TrimText(bib)));
    }
    LOG_CATCH(Unit, 8206)
}

void TRefereeReportForm::SetCurrentTimeClick()
{
    try {
        PublishedEdit->setText(RefereeClockText(Clock().time()));
    }
    LOG_CATCH(Unit, 8207)
}

void TRefereeReportForm::PlusFifteenClick()
{
    try {
        // The 900 seconds are added to the full date and time before the time of day is taken, so
        // 23:50 gives 00:05.
        DeadlineEdit->setText(RefereeClockText(Clock().addSecs(900).time()));
    }
    LOG_CATCH(Unit, 8208)
}

void TRefereeReportForm::CreateReportClick()
{
    try {
        QList<RefereeDsqEntry> rows;
        for (int r = 0; r < NumDSQs; ++r)
            rows << RefereeDsqEntry{rowIds[r], Edits[r][0]->text(), Edits[r][1]->text(), Edits[r][2]->text()};
        // Closing comes after storing, so if the store throws, the window stays open with the
        // typed text still in it.
        StoreRefereeRun(CurrentHalf(), RunNum, NoteEdit->text(), PublishedEdit->text(), DeadlineEdit->text(), rows);
        accept();
    }
    LOG_CATCH(Unit, 8209)
}

// Goes through the override, so the button, Escape and closing the window lead to the same note.
void TRefereeReportForm::CancelClick() { reject(); }

void TRefereeReportForm::reject()
{
    try {
        // Cancelling does not take back DSQs already added, so the note depends on their count; an
        // empty note shows no box. QDialog::reject stands outside the try, so a failure logged
        // here does not keep the window open.
        const QString note = RefereeCancelNote(NumDSQAdded);
        if (!note.isEmpty())
            Prompt().Warning(note);
    }
    LOG_CATCH(Unit, 8210)
    QDialog::reject();
}

TRefereeReportForm* RefereeReportForm() { return instance; }
