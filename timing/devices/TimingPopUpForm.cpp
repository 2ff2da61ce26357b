/*
 * Lays out a small frameless list of actions for one competitor and records which one was picked
 * as a number in puAction. The build step creates the labels and their grid once; SetEntries then
 * fills them with captions and states and may be called again for other entries. Both constructors
 * take this path, but only the one with the designed captions registers itself as the long-lived
 * instance.
 */
#include "timing/devices/TimingPopUpForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/ErrorLog.h"

namespace {
TTimingPopUpForm* instance = nullptr;
const char* const unit = "TimingPopUp";

// Sets captions only; the other fields keep the defaults of the entry types.
CompetitorPopUpEntries designedEntries()
{
    CompetitorPopUpEntries e;
    e.DNF.Caption = QStringLiteral("DN&F");
    e.Edit.Caption = QStringLiteral("&Edit");
    e.TODEdit.Caption = QStringLiteral("&TOD Edit");
    e.TODFix.Caption = QStringLiteral("TOD Fi&x");
    e.PassedBib.Caption = QStringLiteral("&Passed bib . . .");
    e.PassedBy.Caption = QStringLiteral("&Was passed by . . .");
    e.SwapWithStart.Caption = QStringLiteral("Swap with &Start");
    e.SwapWithFinisher.Caption = QStringLiteral("Swap with F&inisher");
    e.ToDak.Caption = QStringLiteral("To &Dak");
    e.ToCodi.Caption = QStringLiteral("To CODI");
    e.Cancel.Caption = QStringLiteral("&Cancel");
    return e;
}
}  // namespace

// Hands over to the other constructor first. Only the first window made this way is registered, so
// a later one does not displace it.
TTimingPopUpForm::TTimingPopUpForm(QWidget* parent) : TTimingPopUpForm(designedEntries(), parent)
{
    if (!instance)
        instance = this;
}

TTimingPopUpForm::TTimingPopUpForm(const CompetitorPopUpEntries& entries, QWidget* parent)
    : TPopUpList(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TimingPopUpForm"));
    // The labels must exist before SetEntries, which uses them without a check for nullptr.
    try {
        build();
        SetEntries(entries);
    }
    LOG_CATCH(unit, 10)
}

TTimingPopUpForm::~TTimingPopUpForm()
{
    // Lists opened for a single click were never registered, so closing one leaves the long-lived
    // instance in place.
    if (instance == this)
        instance = nullptr;
}

void TTimingPopUpForm::build()
{
    // A frame of its own, as the window has none from the window manager.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    grid_ = new QGridLayout(frame);
    grid_->setContentsMargins(4, 2, 4, 4);
    grid_->setSpacing(0);
    CaptionLabel = new QLabel(frame);
    CaptionLabel->setObjectName(QStringLiteral("CaptionLabel"));
    // The caption holds the bib as typed: never read as rich text.
    CaptionLabel->setTextFormat(Qt::PlainText);
    QFont bold = CaptionLabel->font();
    bold.setBold(true);
    CaptionLabel->setFont(bold);

    // Each handler only stores its number. The screen that opened the list acts on these numbers,
    // so they must change in both places together; they follow neither the order on screen nor
    // that of the entries.
    DNFLabel = AddEntry("DNFLabel", [this] { puAction = 1; });
    EditLabel = AddEntry("EditLabel", [this] { puAction = 2; });
    PassedBibLabel = AddEntry("PassedBibLabel", [this] { puAction = 3; });
    PassedByLabel = AddEntry("PassedByLabel", [this] { puAction = 4; });
    SwapWithStartLabel = AddEntry("SwapWithStartLabel", [this] { puAction = 5; });
    SwapWithFinisherLabel = AddEntry("SwapWithFinisherLabel", [this] { puAction = 6; });
    ToDakLabel = AddEntry("ToDakLabel", [this] { puAction = 7; });
    ToCodiLabel = AddEntry("ToCodiLabel", [this] { puAction = 8; });
    TODEditLabel = AddEntry("TODEditLabel", [this] { puAction = 9; });
    TODFixLabel = AddEntry("TODFixLabel", [this] { puAction = 10; });
    CancelLabel = AddCancelEntry();

    // Resulting rows: caption 0, "DN&F" and "To &Dak" 1, "&Edit" and "To CODI" 2, then one
    // full-width entry each from "&TOD Edit" in 3 to "&Cancel" in 9. SetEntries relies on rows 1
    // and 2.
    int row = 0;
    grid_->addWidget(CaptionLabel, row++, 0, 1, 2);
    // "To &Dak" and "To CODI" beside "DN&F" and "&Edit".
    grid_->addWidget(DNFLabel, row, 0);
    grid_->addWidget(ToDakLabel, row++, 1);
    grid_->addWidget(EditLabel, row, 0);
    grid_->addWidget(ToCodiLabel, row++, 1);
    for (TPopUpEntryLabel* e : {TODEditLabel, TODFixLabel, PassedBibLabel, PassedByLabel, SwapWithStartLabel,
                                SwapWithFinisherLabel, CancelLabel})
        grid_->addWidget(e, row++, 0, 1, 2);
}

void TTimingPopUpForm::SetEntries(const CompetitorPopUpEntries& entries)
{
    try {
        setWindowTitle(entries.Caption);
        CaptionLabel->setText(entries.Caption);
        // A hidden label takes no room in the grid, so a list without a caption starts with its
        // first entry.
        CaptionLabel->setVisible(!entries.Caption.isEmpty());
        DNFLabel->Apply(entries.DNF);
        EditLabel->Apply(entries.Edit);
        TODEditLabel->Apply(entries.TODEdit);
        TODFixLabel->Apply(entries.TODFix);
        PassedBibLabel->Apply(entries.PassedBib);
        PassedByLabel->Apply(entries.PassedBy);
        SwapWithStartLabel->Apply(entries.SwapWithStart);
        SwapWithFinisherLabel->Apply(entries.SwapWithFinisher);
        ToDakLabel->Apply(entries.ToDak);
        ToCodiLabel->Apply(entries.ToCodi);
        CancelLabel->Apply(entries.Cancel);
        // Without the Dak entries "DN&F" and "&Edit" take the whole width,
        // that of "&TOD Edit".
        const int span = entries.WidenDNFAndEdit ? 2 : 1;
        // The span is changed by taking both labels out and adding them again in the rows build
        // gave them. With a span of 2 they also cover column 1, the place of "To &Dak" and "To
        // CODI".
        grid_->removeWidget(DNFLabel);
        grid_->removeWidget(EditLabel);
        grid_->addWidget(DNFLabel, 1, 0, 1, span);
        grid_->addWidget(EditLabel, 2, 0, 1, span);
        // Fits the window to the entries now visible, as their number and captions differ from
        // call to call.
        adjustSize();
    }
    LOG_CATCH(unit, 11)
}

TTimingPopUpForm* TimingPopUpForm() { return instance; }
