/*
 * Edits one heat number and rank on BXScore, a copy the caller sets together with BXRoundNum
 * before showing the dialog. Showing it fills both fields from that copy and writes the ranges,
 * taken from the current race header, above them. The event filter corrects a field as the focus
 * leaves it; OK corrects again, stores the numbers in BXScore and accepts. Cancel leaves BXScore
 * as it was.
 */
#include "competitors/EditBXForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "competitors/DialogButtons.h"
#include "competitors/logic/JudgeScoreRules.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "scoring/Heats.h"

namespace {
TEditBXForm* instance = nullptr;
const QString Unit = QStringLiteral("EditBX.pas");

const HeaderDataType& header() { return CurrentHalf().NonComp.Header; }
}  // namespace

TEditBXForm::TEditBXForm(QWidget* parent) : QDialog(parent)
{
    instance = this;
    try {
        setObjectName(QStringLiteral("EditBXForm"));
        setModal(true);
        auto* layout = new QVBoxLayout(this);
        auto* grid = new QGridLayout;
        HeatRangeLabel = new QLabel(this);
        RankRangeLabel = new QLabel(this);
        HeatEdit = new QLineEdit(this);
        HeatEdit->setObjectName(QStringLiteral("HeatEdit"));
        HeatEdit->setMaxLength(2);
        RankEdit = new QLineEdit(this);
        RankEdit->setObjectName(QStringLiteral("RankEdit"));
        RankEdit->setMaxLength(2);
        grid->addWidget(new QLabel(QStringLiteral("Heat Number"), this), 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("Rank"), this), 0, 1);
        grid->addWidget(HeatRangeLabel, 1, 0);
        grid->addWidget(RankRangeLabel, 1, 1);
        grid->addWidget(HeatEdit, 2, 0);
        grid->addWidget(RankEdit, 2, 1);
        grid->addWidget(new QLabel(QStringLiteral("0= not in heat"), this), 3, 0);
        layout->addLayout(grid);
        AddOkCancelRow(this, layout, QStringLiteral("BitBtn1"), QStringLiteral("BitBtn2"), BitBtn1, BitBtn2);
        HeatEdit->installEventFilter(this);
        RankEdit->installEventFilter(this);
        connect(BitBtn1, &QPushButton::clicked, this, &TEditBXForm::BitBtn1Click);
        connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    }
    LOG_CATCH(Unit, 1)
}

TEditBXForm::~TEditBXForm()
{
    // A newer editor may have taken over the pointer, so only the one still registered clears it.
    if (instance == this)
        instance = nullptr;
}

void TEditBXForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        const HeaderDataType& h = header();
        setWindowTitle(
            (h.Freestyle ? QStringLiteral("Edit Ski Cross, Round ") : QStringLiteral("Edit BoarderX, Round ")) +
            QString::number(BXRoundNum));
        HeatEdit->setText(QString::number(BXScore.Heat));
        // Rank 0 is shown as a blank field, whereas heat 0 is shown as 0, which the hint in the
        // grid explains as not in heat.
        RankEdit->setText(BXScore.Rank == 0 ? QString() : QString::number(BXScore.Rank));
        HeatRangeLabel->setText(QStringLiteral("0..") + QString::number(HeatsInRound(h, BXRoundNum)));
        RankRangeLabel->setText(QStringLiteral("1..") + QString::number(h.BXNumberInHeat));
        HeatEdit->setFocus();
    }
    LOG_CATCH(Unit, 2)
}

bool TEditBXForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == HeatEdit)
            HeatEditExit();
        else if (watched == RankEdit)
            RankEditExit();
    }
    return QDialog::eventFilter(watched, event);
}

void TEditBXForm::HeatEditExit()
{
    try {
        const int heats = HeatsInRound(header(), BXRoundNum);
        const int64_t heat = StrToInt64Safe(HeatEdit->text());
        // The comparison uses the 64-bit value, so the field is rewritten only when clamping
        // changed the number.
        const int kept = ClampHeat(heat, heats);
        if (kept != heat)
            HeatEdit->setText(QString::number(kept));
    }
    LOG_CATCH(Unit, 3)
}

void TEditBXForm::RankEditExit()
{
    try {
        const int inHeat = header().BXNumberInHeat;
        const int64_t rank = StrToInt64Safe(RankEdit->text());
        const int kept = ClampRank(rank, inHeat);
        // An empty field is rewritten even when clamping changes nothing, so a rank field that was
        // entered and left does not stay blank.
        if (kept != rank || RankEdit->text().isEmpty())
            RankEdit->setText(QString::number(kept));
    }
    LOG_CATCH(Unit, 4)
}

void TEditBXForm::BitBtn1Click()
{
    try {
        // The fields are corrected as when they are left (a click on OK
        // leaves the field being edited), so nothing outside the 16-bit
        // slots is stored; an untouched empty rank stays 0.
        HeatEditExit();
        // Enter can press OK while the focus is still in the rank field, before its exit code has
        // run. A rank field without the focus is corrected here only when negative.
        if (focusWidget() == RankEdit || StrToInt64Safe(RankEdit->text()) < 0)
            RankEditExit();
        // The cast to 16 bits has to follow the clamping: a negative number would wrap, so that -1
        // would be stored as 65535.
        BXScore.Heat = static_cast<uint16_t>(StrToInt64Safe(HeatEdit->text()));
        BXScore.Rank = static_cast<uint16_t>(StrToInt64Safe(RankEdit->text()));
        accept();
    }
    LOG_CATCH(Unit, 5)
}

TEditBXForm* EditBXForm() { return instance; }
