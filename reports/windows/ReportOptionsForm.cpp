/*
 * Builds the options window in code and offers it to the reports as a callback in the report
 * context. A call through that callback lands in Execute, which fits the window to the wanted
 * sections, loads the caller's choices, runs the dialog and copies the controls back on OK. The
 * constructor registers the window and the destructor withdraws it, so the callback does not
 * outlive the object it captures.
 */
#include "reports/windows/ReportOptionsForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "reports/PrintReport.h"

namespace {
// The form constructed last; the destructor clears it only if it still points to the form being
// destroyed.
TReportOptionsForm* instance = nullptr;
// Passed to LOG_CATCH together with a number that differs for each use in this file.
const QString unit = QStringLiteral("ReportOptions");

// Adds one framed section at the bottom of the layout. The height is fixed because
// ReportOptionsHeight subtracts the same constants when a section is hidden.
QFrame* Section(QWidget* parent, QVBoxLayout* layout, const char* name, int height)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFixedHeight(height);
    layout->addWidget(frame);
    // Becomes the frame's own layout, which is where Choice finds it through section->layout().
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(8, 2, 8, 2);
    inner->setSpacing(0);
    return frame;
}

// Works for any button type built from a caption and a parent, here radios and check boxes. The
// section has to come from Section, since its layout is used without a test.
template <typename T>
T* Choice(QFrame* section, const char* name, const QString& caption, bool on)
{
    auto* c = new T(caption, section);
    c->setObjectName(QLatin1String(name));
    c->setChecked(on);
    section->layout()->addWidget(c);
    return c;
}

// The two radios of a section choose between themselves only.
void Pair(QRadioButton* a, QRadioButton* b)
{
    // Owned by the section frame, the parent of both radios, so it needs no deletion of its own.
    auto* group = new QButtonGroup(a->parent());
    group->addButton(a);
    group->addButton(b);
}
}  // namespace

int ReportOptionsHeight(bool wantOfficials, bool wantNumber, bool wantInclude, bool wantPenalty, bool wantClub,
                        bool wantClubFIS)
{
    using F = TReportOptionsForm;
    // Works from the flags alone, without a window. With penalty and club not wanted the result is
    // 390 - 32 - 56 = 302; with no section wanted it is 101.
    int h = F::FullHeight;
    if (!wantPenalty)
        h -= F::PenaltyHeight;
    if (!wantInclude)
        h -= F::IncludeHeight;
    if (!wantNumber)
        h -= F::NumberHeight;
    if (!wantOfficials)
        h -= F::OfficialsHeight;
    if (!wantClub)
        h -= F::ClubHeight;
    if (!wantClubFIS)
        h -= F::ClubFISHeight;
    return h;
}

TReportOptionsForm::TReportOptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportOptionsForm"));
    setWindowTitle(QStringLiteral("Report Options"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The order of these Section calls is the order of the sections on screen from top to bottom.
    Panel6 = Section(this, layout, "Panel6", OfficialsHeight);
    UnofficialResults = Choice<QRadioButton>(Panel6, "UnofficialResults", QStringLiteral("Unofficial"), true);
    OfficialResults = Choice<QRadioButton>(Panel6, "OfficialResults", QStringLiteral("Official"), false);
    Pair(UnofficialResults, OfficialResults);
    ClubPanel = Section(this, layout, "ClubPanel", ClubHeight);
    NatYearOnResults = Choice<QRadioButton>(ClubPanel, "NatYearOnResults", QStringLiteral("Nat/Year on results"), true);
    ClubYearOnResults =
        Choice<QRadioButton>(ClubPanel, "ClubYearOnResults", QStringLiteral("Club/Year on results"), false);
    Pair(NatYearOnResults, ClubYearOnResults);
    Panel5 = Section(this, layout, "Panel5", NumberHeight);
    StartNumberOnResults =
        Choice<QRadioButton>(Panel5, "StartNumberOnResults", QStringLiteral("Start number on results"), true);
    BibNumberOnResults =
        Choice<QRadioButton>(Panel5, "BibNumberOnResults", QStringLiteral("Bib number on results"), false);
    Pair(StartNumberOnResults, BibNumberOnResults);
    Panel4 = Section(this, layout, "Panel4", IncludeHeight);
    // The caption is provisional; showEvent replaces it each time the window is shown.
    IncludeUSSAResults = Choice<QCheckBox>(Panel4, "IncludeUSSAResults", QStringLiteral("LGB"), true);
    IncludeFISResults = Choice<QCheckBox>(Panel4, "IncludeFISResults", QStringLiteral("FIS"), true);
    ClubFISPanel = Section(this, layout, "ClubFISPanel", ClubFISHeight);
    ClubOnFIS = Choice<QCheckBox>(ClubFISPanel, "ClubOnFIS", QStringLiteral("Include Club on FIS Results"), false);
    Panel3 = Section(this, layout, "Panel3", PenaltyHeight);
    IncludePenaltyReport =
        Choice<QCheckBox>(Panel3, "IncludePenaltyReport", QStringLiteral("Include Penalty Report"), true);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("BottomPanel"));
    bottom->setFixedHeight(BottomHeight);
    auto* bottomLayout = new QVBoxLayout(bottom);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, bottom);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    bottomLayout->addWidget(buttons);
    auto* note = new QLabel(QStringLiteral("(if you don't see an expected menu option pull this menu longer)"), bottom);
    note->setObjectName(QStringLiteral("NoteLabel"));
    bottomLayout->addWidget(note);
    layout->addWidget(bottom);
    // Accept and reject end the modal loop in Execute and decide its result.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setFixedSize(340, FullHeight);
    instance = this;
    // The lambda holds a bare pointer to this form, so the destructor has to remove it. The
    // choices go by reference, so Execute writes straight into the caller's object.
    TheReportContext().ShowReportOptions = [this](const ReportOptionsWanted& wanted, ReportOptionsChoices& choices) {
        return Execute(wanted, choices);
    };
}

TReportOptionsForm::~TReportOptionsForm()
{
    // If a newer form has registered itself since, its pointer and callback must stay in place.
    if (instance == this) {
        instance = nullptr;
        TheReportContext().ShowReportOptions = nullptr;
    }
}

// Each pair is set by checking the wanted radio, and the group then unchecks the other. Unchecking
// would not do, as an exclusive group keeps its checked button. Hidden sections are loaded too.
void TReportOptionsForm::ChoicesToControls(const ReportOptionsChoices& c)
{
    (c.OfficialResults ? OfficialResults : UnofficialResults)->setChecked(true);
    (c.ClubYearOnResults ? ClubYearOnResults : NatYearOnResults)->setChecked(true);
    (c.StartNumberOnResults ? StartNumberOnResults : BibNumberOnResults)->setChecked(true);
    IncludeUSSAResults->setChecked(c.IncludeUSSAResults);
    IncludeFISResults->setChecked(c.IncludeFISResults);
    ClubOnFIS->setChecked(c.ClubOnFIS);
    IncludePenaltyReport->setChecked(c.IncludePenaltyReport);
}

// One radio of each pair is enough, as the other is its opposite. Hidden controls are read as
// well, so a section the user did not see returns the value that was loaded into it.
ReportOptionsChoices TReportOptionsForm::ControlsToChoices() const
{
    ReportOptionsChoices c;
    c.OfficialResults = OfficialResults->isChecked();
    c.ClubYearOnResults = ClubYearOnResults->isChecked();
    c.StartNumberOnResults = StartNumberOnResults->isChecked();
    c.IncludeUSSAResults = IncludeUSSAResults->isChecked();
    c.IncludeFISResults = IncludeFISResults->isChecked();
    c.ClubOnFIS = ClubOnFIS->isChecked();
    c.IncludePenaltyReport = IncludePenaltyReport->isChecked();
    return c;
}

bool TReportOptionsForm::Execute(const ReportOptionsWanted& wanted, ReportOptionsChoices& choices)
{
    SetChoices(wanted.WantOfficials, wanted.WantNumber, wanted.WantInclude, wanted.WantPenalty, wanted.WantClub,
               wanted.WantClubFIS);
    ChoicesToControls(choices);
    // Without OK the caller's choices stay as they were. The controls keep what was clicked, but
    // the next Execute loads them again.
    if (exec() != QDialog::Accepted)
        return false;
    choices = ControlsToChoices();
    return true;
}

void TReportOptionsForm::SetChoices(bool wantOfficials, bool wantNumber, bool wantInclude, bool wantPenalty,
                                    bool wantClub, bool wantClubFIS)
{
    try {
        // Starts from all sections, so nothing hidden for the previous report stays hidden by
        // accident.
        for (QFrame* f : {Panel6, ClubPanel, Panel5, Panel4, ClubFISPanel, Panel3})
            f->setVisible(true);
        Panel3->setVisible(wantPenalty);
        Panel4->setVisible(wantInclude);
        Panel5->setVisible(wantNumber);
        Panel6->setVisible(wantOfficials);
        ClubPanel->setVisible(wantClub);
        ClubFISPanel->setVisible(wantClubFIS);
        height_ = ReportOptionsHeight(wantOfficials, wantNumber, wantInclude, wantPenalty, wantClub, wantClubFIS);
        // Keeps the width and changes only the height. A fixed size also stops the user from
        // resizing the window.
        setFixedSize(width(), height_);
    }
    LOG_CATCH(unit, 1)
}

void TReportOptionsForm::showEvent(QShowEvent* event)
{
    try {
        // Read at each showing and not in the constructor, so the caption follows the half that is
        // current then.
        IncludeUSSAResults->setText(CurrentHalf().NonComp.Header.LGB);
    }
    LOG_CATCH(unit, 2)
    QDialog::showEvent(event);
}

TReportOptionsForm* ReportOptionsForm() { return instance; }
