/*
 * Edits one competitor's times in three run columns whose boxes are described by the TodFields()
 * table. The constructor builds empty widgets, and showing the window opens the model and fills
 * them from TODComp. Leaving an edit, pasting, clicking a status or pressing OK sends the texts
 * and choices through the model, and the window is then redrawn from TODComp. FinishedShow keeps
 * filling and closing from counting as edits, and applying_ keeps one apply from starting inside
 * another. RunTODEditor is the way in and returns the edited copy only after OK.
 */
#include "timing/screens/TODEditForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "timing/screens/AuditForm.h"

namespace {

constexpr char Unit[] = "TODEdit";
constexpr int ColumnWidth = 320;

// The position is the radio's button id, which goes to Model.ApplyRunChoices and is matched by
// TodRadioOfStatus, so a change of order has to be made there as well.
const std::array<const char*, 6> RadioCaptions = {"NPS", "DNS", "TIME", "DNF", "DSQ", "DNQ"};

QLabel* Caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A read-only label beside the edits, its text right-aligned like the times.
QLabel* ValueLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(70);
    return label;
}

// A small clipboard: the paste buttons' glyph, the same on every desktop.
QIcon PasteIcon()
{
    QPixmap pixmap(14, 14);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(90, 60, 30), 1));
    painter.setBrush(QColor(200, 160, 100));
    painter.drawRect(1, 2, 11, 11);
    painter.setBrush(Qt::white);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.drawRect(3, 4, 7, 8);
    painter.setBrush(Qt::darkGray);
    painter.drawRect(4, 0, 5, 3);
    // The painter has to let go of the pixmap before the icon takes it, as a pixmap should not be
    // copied while it is being painted on.
    painter.end();
    return QIcon(pixmap);
}

}  // namespace

TTODEditForm::TTODEditForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TODEditForm"));
    setWindowTitle(QStringLiteral("Time of Day / Intermediate / Speed Trap Edit"));
    try {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->setSpacing(4);

        CompLabel = new QLabel(this);
        CompLabel->setObjectName(QStringLiteral("CompLabel"));
        QFont bold = CompLabel->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.2);
        CompLabel->setFont(bold);
        layout->addWidget(CompLabel);

        auto* columns = new QHBoxLayout;
        columns->setSpacing(4);
        for (int r = 1; r <= 3; ++r)
            columns->addWidget(BuildRunColumn(r), 0, Qt::AlignTop);
        columns->addStretch(1);
        layout->addLayout(columns);

        auto* bottom = new QHBoxLayout;
        for (int r = 1; r <= 3; ++r) {
            auto* button = new QPushButton(this);
            button->setObjectName(QStringLiteral("AuditButton%1").arg(r));
            // r is captured by value, so each button keeps its own run number. Runs count from 1,
            // the arrays of widgets from 0, hence the r - 1 below.
            connect(button, &QPushButton::clicked, this, [this, r] { AuditClick(r); });
            AuditButtons[static_cast<size_t>(r - 1)] = button;
            bottom->addWidget(button);
        }
        bottom->addStretch(1);
        HelpButton = new QPushButton(QStringLiteral("How to Enter Times Quickly"), this);
        HelpButton->setObjectName(QStringLiteral("SpeedButton22"));
        connect(HelpButton, &QPushButton::clicked, this, [] {
            try {
                Prompt().Information(TodQuickEntryHelpText);
            }
            LOG_CATCH(Unit, 3)
        });
        bottom->addWidget(HelpButton);
        bottom->addStretch(1);
        OKButton = new QPushButton(QStringLiteral("&OK"), this);
        OKButton->setObjectName(QStringLiteral("OKButton"));
        CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
        CancelButton->setObjectName(QStringLiteral("BitBtn2"));
        connect(OKButton, &QPushButton::clicked, this, &TTODEditForm::OKClick);
        connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
        bottom->addWidget(OKButton);
        bottom->addWidget(CancelButton);
        layout->addLayout(bottom);
    }
    LOG_CATCH(Unit, 1)
}

// The edits lose the focus while the window goes: nothing applies then.
TTODEditForm::~TTODEditForm() { FinishedShow = false; }

// Makes the widgets of one run and stores them in the members at run - 1, without any values. The
// constructor calls it for all three runs even if the race has two, because ShowTODComp writes to
// all three columns.
QGroupBox* TTODEditForm::BuildRunColumn(int run)
{
    auto* box = new QGroupBox(QStringLiteral("Run %1").arg(run), this);
    box->setObjectName(QStringLiteral("Run%1Group").arg(run));
    box->setFixedWidth(ColumnWidth);
    RunGroups[static_cast<size_t>(run - 1)] = box;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(3);

    // Wide enough for a time of day to the microsecond.
    const int editWidth = QFontMetrics(font()).horizontalAdvance(QStringLiteral("00:00:00.000000")) + 12;
    const QIcon pasteIcon = PasteIcon();
    // One edit with its paste button (when it has one) into the grid.
    auto addEdit = [this, box, editWidth, pasteIcon](QGridLayout* grid, const TodField& f, int row, int col) {
        auto* edit = new QLineEdit(box);
        edit->setObjectName(f.EditName);
        edit->setFixedWidth(editWidth);
        // Routes the edit's focus events through eventFilter, which applies the text when the edit
        // is left.
        edit->installEventFilter(this);
        // Edit() finds the box by this name, so the names in the table have to be unique across
        // the runs.
        edits_[f.EditName] = edit;
        grid->addWidget(edit, row, col);
        if (f.PasteButton != 0) {
            auto* paste = new QToolButton(box);
            paste->setObjectName(QStringLiteral("SpeedButton%1").arg(f.PasteButton));
            paste->setIcon(pasteIcon);
            paste->setToolTip(QStringLiteral("Paste from Clipboard"));
            // The button does not take the focus, so clicking it does not make the edit in use
            // apply first; Paste applies once, after the new text is in.
            paste->setFocusPolicy(Qt::NoFocus);
            paste->setFixedSize(20, 20);
            pasteButtons_[f.PasteButton] = paste;
            // The field is captured by value, since the reference may be to a temporary that is
            // gone when the click comes.
            connect(paste, &QToolButton::clicked, this, [this, f] { Paste(f); });
            grid->addWidget(paste, row, col + 1);
        }
    };
    std::vector<TodField> fields;
    for (const TodField& f : TodFields())
        if (f.Run == run)
            fields.push_back(f);
    // Returns a copy of the run's field of that kind and index. Without a match it returns the
    // run's first field, so each kind and index asked for below has to be in the table, and the
    // run needs at least one field.
    auto find = [&fields](TodFieldKind kind, int index) {
        for (const TodField& f : fields)
            if (f.Kind == kind && f.Index == index)
                return f;
        return fields.front();
    };
    const size_t r = static_cast<size_t>(run - 1);

    // Times of day of the course with the elapsed times from the start.
    auto* times = new QGridLayout;
    times->setHorizontalSpacing(4);
    times->setVerticalSpacing(2);
    times->addWidget(Caption(QStringLiteral("Time of Day"), box), 0, 1);
    times->addWidget(Caption(QStringLiteral("Paste"), box), 0, 2);
    QLabel* elapsedCaption = Caption(QStringLiteral("Elapsed from Start"), box);
    elapsedCaption->setWordWrap(true);
    times->addWidget(elapsedCaption, 0, 3);
    int row = 1;
    times->addWidget(new QLabel(QStringLiteral("Start"), box), row, 0);
    addEdit(times, find(TodFieldKind::Start, 0), row++, 1);
    // Runs 2 and 3 get no labels for intermediates 4 to 6; ShowTODComp tests for this before it
    // writes.
    const int ints = run == 1 ? 6 : 3;
    for (int k = 1; k <= ints; ++k) {
        times->addWidget(new QLabel(QStringLiteral("Int %1").arg(k), box), row, 0);
        addEdit(times, find(TodFieldKind::Intermediate, k), row, 1);
        QLabel* label = ValueLabel(QStringLiteral("Run%1Int%2Label").arg(run).arg(k), box);
        IntLabels[r][static_cast<size_t>(k - 1)] = label;
        times->addWidget(label, row++, 3);
    }
    times->addWidget(new QLabel(QStringLiteral("Finish"), box), row, 0);
    addEdit(times, find(TodFieldKind::Finish, 0), row, 1);
    FinishLabels[r] = ValueLabel(QStringLiteral("Run%1FinishLabel").arg(run), box);
    times->addWidget(FinishLabels[r], row++, 3);

    // The speed traps: entry and exit cell on two rows, the speed beside them.
    times->addWidget(new QLabel(QStringLiteral("Speed Trap"), box), row++, 0, 1, 3);
    // Each trap takes two rows. In run 1 the start is in row 1, the intermediates in 2 to 7, the
    // finish in 8 and the heading in 9, so trap 1 has rows 10 and 11 and trap 3 has 14 and 15.
    for (int t = 1; t <= 3; ++t) {
        times->addWidget(new QLabel(QStringLiteral("%1  Start").arg(t), box), row, 0);
        addEdit(times, find(TodFieldKind::SpeedStart, t), row, 1);
        QLabel* label = ValueLabel(QStringLiteral("Run%1Speed%2Label").arg(run).arg(t), box);
        SpeedLabels[r][static_cast<size_t>(t - 1)] = label;
        // The speed label spans both rows of the trap, so row moves on only after it is placed.
        times->addWidget(label, row, 3, 2, 1);
        times->addWidget(new QLabel(QStringLiteral("     End"), box), ++row, 0);
        addEdit(times, find(TodFieldKind::SpeedEnd, t), row++, 1);
    }
    times->setColumnStretch(3, 1);
    column->addLayout(times);

    // Hand timing and the backup timer.
    auto* alt = new QGridLayout;
    alt->setHorizontalSpacing(4);
    alt->setVerticalSpacing(2);
    alt->addWidget(Caption(QStringLiteral("Hand Time"), box), 0, 1);
    alt->addWidget(Caption(QStringLiteral("System B Time"), box), 0, 2);
    const std::array<const char*, 3> rowNames = {"Start and", "Finish,", "or Elapsed"};
    const std::array<TodFieldKind, 3> hand = {TodFieldKind::HandStart, TodFieldKind::HandFinish,
                                              TodFieldKind::HandElapsed};
    const std::array<TodFieldKind, 3> sysB = {TodFieldKind::SysBStart, TodFieldKind::SysBFinish,
                                              TodFieldKind::SysBElapsed};
    for (size_t i = 0; i < 3; ++i) {
        const int line = static_cast<int>(i) + 1;
        alt->addWidget(new QLabel(QString::fromLatin1(rowNames[i]), box), line, 0);
        addEdit(alt, find(hand[i], 0), line, 1);
        addEdit(alt, find(sysB[i], 0), line, 2);
    }
    alt->setColumnStretch(3, 1);
    column->addLayout(alt);

    // The status and "From EET".
    auto* statusRow = new QHBoxLayout;
    auto* statusBox = new QGroupBox(QStringLiteral("Status"), box);
    statusBox->setObjectName(QStringLiteral("Run%1StatusRadio").arg(run));
    StatusGroups[r] = statusBox;
    auto* statusGrid = new QGridLayout(statusBox);
    statusGrid->setContentsMargins(6, 2, 6, 2);
    statusGrid->setVerticalSpacing(0);
    auto* group = new QButtonGroup(statusBox);
    for (int i = 0; i < 6; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(RadioCaptions[static_cast<size_t>(i)]), statusBox);
        radio->setObjectName(QStringLiteral("Run%1Status%2").arg(run).arg(RadioCaptions[static_cast<size_t>(i)]));
        group->addButton(radio, i);
        // DSQ, for example, has i = 4 and goes to row 1, column 1.
        statusGrid->addWidget(radio, i % 3, i / 3);  // two columns, filled downwards
    }
    StatusRadios[r] = group;
    // idClicked comes from a user's click and not from setChecked, so the redraw in ShowTODComp
    // does not lead back into StatusClick.
    connect(group, &QButtonGroup::idClicked, this, [this, run](int) { StatusClick(run); });
    statusRow->addWidget(statusBox);
    EETBoxes[r] = new QCheckBox(QStringLiteral("From EET"), box);
    EETBoxes[r]->setObjectName(QStringLiteral("Run%1EET").arg(run));
    statusRow->addWidget(EETBoxes[r], 0, Qt::AlignBottom);
    statusRow->addStretch(1);
    column->addLayout(statusRow);
    column->addStretch(1);
    return box;
}

// Returns nullptr for an unknown name. ShowTODComp and ApplyTODEdits use the result untested for
// each field of the table, so a field added there needs its addEdit call in BuildRunColumn.
QLineEdit* TTODEditForm::Edit(const QString& name) const
{
    const auto it = edits_.find(name);
    return it == edits_.end() ? nullptr : it->second;
}

QToolButton* TTODEditForm::PasteButton(int n) const
{
    const auto it = pasteButtons_.find(n);
    return it == pasteButtons_.end() ? nullptr : it->second;
}

void TTODEditForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window restored after a minimise keeps what it holds: the state
    // taken at opening is what OK compares against.
    if (!event->spontaneous())
        FormShow();
}

// Prepares the window each time it is opened. TODComp has to be set before, because the model and
// the boxes are filled from it here.
void TTODEditForm::FormShow()
{
    try {
        // Switched off until the end, so that a focus change while columns are hidden and boxes
        // filled applies nothing.
        FinishedShow = false;
        // Any number of runs other than 2 shows three columns.
        const int runs = CurrentHalf().NonComp.Header.NumRuns == 2 ? 2 : 3;
        RunGroups[2]->setVisible(runs == 3);
        setFixedWidth(runs == 2 ? 655 : 976);
        // The model receives a separate copy, so what it is given cannot change along with
        // TODComp.
        Model.Open(CompetitorType(TODComp), runs);
        ShowTODComp();
        for (int r = 1; r <= 3; ++r)
            AuditButtons[static_cast<size_t>(r - 1)]->setText(TodAuditButtonText(TODComp.Time[r], r));
        // The third run's audit goes with its column.
        AuditButtons[2]->setVisible(runs == 3);
        FinishedShow = true;
    }
    LOG_CATCH(Unit, 2)
}

// Redraws the boxes, choices and labels from TODComp. Typed text that has not been applied is
// overwritten, so the callers apply first.
void TTODEditForm::ShowTODComp()
{
    for (const TodField& f : TodFields())
        Edit(f.EditName)->setText(TodFieldText(TodFieldValue(TODComp.Time[f.Run], f)));
    for (int run = 1; run <= 3; ++run) {
        const size_t r = static_cast<size_t>(run - 1);
        const TimeType& t = TODComp.Time[run];
        // button() gives nullptr for an id that no radio has; the choice shown before then stays.
        if (QAbstractButton* radio = StatusRadios[r]->button(TodRadioOfStatus(t.Status)))
            radio->setChecked(true);
        EETBoxes[r]->setChecked(t.FromEET);
        for (int k = 1; k <= 6; ++k)
            if (QLabel* label = IntLabels[r][static_cast<size_t>(k - 1)])
                label->setText(TodIntermediateLabel(TODComp, run, k));
        FinishLabels[r]->setText(TodFinishLabel(TODComp, run));
        for (int trap = 1; trap <= 3; ++trap)
            SpeedLabels[r][static_cast<size_t>(trap - 1)]->setText(TodSpeedLabel(t, trap));
    }
    CompLabel->setText(TodCompetitorLabel(TODComp));
}

// Applies the whole window and not just the edit that was left, then redraws it, so that the boxes
// show what was stored and the elapsed times and speeds follow. It does nothing while the window
// is being filled, after OK, or during another apply.
void TTODEditForm::ApplyTODEdits()
{
    if (!FinishedShow || applying_)
        return;
    // A refused text's warning is shown from inside the apply: nothing
    // applies again until it is done.
    applying_ = true;
    try {
        for (const TodField& f : TodFields()) {
            QLineEdit* edit = Edit(f.EditName);
            QString text = edit->text();
            Model.ApplyText(f, text);
        }
        // The choices go in after the texts, and only for the runs the model counts. checkedId()
        // is -1 when no radio is chosen.
        for (int run = 1; run <= Model.Runs; ++run) {
            const size_t r = static_cast<size_t>(run - 1);
            Model.ApplyRunChoices(run, StatusRadios[r]->checkedId(), EETBoxes[r]->isChecked());
        }
        ShowTODComp();
    }
    // The flag is cleared after the handler, so a caught exception does not block later edits.
    LOG_CATCH(Unit, 4)
    applying_ = false;
}

bool TTODEditForm::eventFilter(QObject* watched, QEvent* event)
{
    // An edit left for another control applies; the window losing the focus
    // to a box or another program does not leave the edit.
    if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched)) {
        // The popup reason covers the edit's own context menu: applying there would redraw the
        // text and lose the selection that the menu is to work on.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ApplyTODEdits();
    }
    // The event is only watched and still reaches the edit, which needs it for its own focus
    // handling.
    return QDialog::eventFilter(watched, event);
}

// Does nothing while the window is being filled. Otherwise the model is told of the click first,
// and the apply then brings in the new radio choice along with any text still in the boxes.
void TTODEditForm::StatusClick(int run)
{
    try {
        if (!FinishedShow)
            return;
        Model.StatusClicked(run);
        ApplyTODEdits();
        // The rules run after the apply, when the record already has the new status and the typed
        // times. They may change the run, so the window is drawn a second time.
        Model.RunStatusRules(run);
        ShowTODComp();
    }
    LOG_CATCH(Unit, 5)
}

void TTODEditForm::Paste(const TodField& field)
{
    try {
        QLineEdit* edit = Edit(field.EditName);
        // Clearing first makes the clipboard replace the old text instead of being inserted at the
        // cursor. If the clipboard has no text the box stays empty, and that is what gets applied.
        edit->clear();
        edit->paste();
        ApplyTODEdits();
    }
    LOG_CATCH(Unit, 6)
}

void TTODEditForm::AuditClick(int run)
{
    try {
        // The audit window is given the edited copy as it stood after the last apply, not the
        // record the editor was opened from.
        ShowAuditWindow(TODComp, run, this);
    }
    LOG_CATCH(Unit, 7)
}

void TTODEditForm::OKClick()
{
    try {
        // Takes in a text whose edit still has the focus and so has not been applied by
        // eventFilter. It has to come before the audit lines, which are to cover the final values.
        ApplyTODEdits();
        Model.AddAuditLinesAtOK();
        FinishedShow = false;  // the copy is final; hiding the window must not apply again
        accept();
    }
    LOG_CATCH(Unit, 8)
}

// Runs the editor on its own copy and leaves the caller's record alone. Cancel, closing the window
// or a caught error gives nullopt, so the caller stores something only when a value comes back.
std::optional<CompetitorType> RunTODEditor(const CompetitorType& copy, QWidget* parent)
{
    try {
        TTODEditForm form(parent);
        // Set before exec(), because showing the window runs FormShow, which reads it.
        form.TODComp = copy;
        if (form.exec() == QDialog::Accepted)
            return form.TODComp;
    }
    LOG_CATCH(Unit, 9)
    return std::nullopt;
}
