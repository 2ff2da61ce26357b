// The FIS Live tab's sending side: the "Send data to FIS Live" box, the
// transmission log box, the recent actions, the status labels and the FIS
// Live timer over the program's one sender and its TCP transport.
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

#include "app/FISLiveTimingSink.h"
#include "app/HeaderSheets.h"
#include "app/MainForm.h"
#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceLifecycle.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "exchange/FISLiveRaceMessages.h"
#include "exchange/FISLiveSender.h"
#include "exchange/FISLiveTransport.h"

namespace {
const char* const unit = "Main";

}  // namespace

FISLiveSender& TMainForm::FISLive() { return *fisLive_; }

FISLiveRaceMessages& TMainForm::FISLiveMessages() { return *fisMessages_; }

FISLiveRaceState TMainForm::FISLiveState() const
{
    FISLiveRaceState s;
    const RaceType& race = Race();
    s.CurrentSex = race.CurrentSex;
    s.ChangingGender = ChangingGender();
    if (s.CurrentSex != 1 && s.CurrentSex != 2)
        return s;
    const NonCompType& nonComp = race.Sexes[s.CurrentSex].NonComp;
    s.Sending = FISLiveCheckBox && FISLiveCheckBox->isChecked();
    s.FisCode = nonComp.Header.FisRaceCode;
    s.FisRaceCode = nonComp.Header.FisRaceCode;
    s.RaceFile = Defaults().CurrentRace;
    s.RaceDate = nonComp.Header.RaceDate;
    s.ThreeRunSlalom = IsThreeRunSlalom();
    s.WhoRegistered = nonComp.FISLiveData.FISLiveWhoRegistered;
    s.Password = nonComp.FISLiveData.FISLivePassword;
    if (s.WhoRegistered != 0)
        s.MakerPassword = FISLiveMakerPassword();
    s.DataFolder = DataPath();
    s.LogTransmissions = FISLiveLogCheckBox && FISLiveLogCheckBox->isChecked();
    return s;
}

void TMainForm::BuildFISLiveCommands()
{
    try {
        fisTransport_ = std::make_shared<FISLiveTcpTransport>();
        fisLive_ = std::make_shared<FISLiveSender>();
        FISLiveSender& sender = *fisLive_;
        sender.State = [this] { return FISLiveState(); };
        sender.Transport = fisTransport_.get();
        // The timing screens' starts, times and statuses go to the race
        // messages from now on.
        fisMessages_ = std::make_shared<FISLiveRaceMessages>(sender);
        fisTimingSink_ = std::make_shared<TFISLiveTimingSink>(*fisMessages_);
        SetFisLive(fisTimingSink_.get());

        FISLiveCheckBox = qobject_cast<QCheckBox*>(HeaderControl(QStringLiteral("FISLiveCheckBox")));
        QWidget* panel = FISLiveCheckBox ? FISLiveCheckBox->parentWidget() : nullptr;
        auto* grid = panel ? qobject_cast<QGridLayout*>(panel->layout()) : nullptr;
        if (grid) {
            FISLiveLogCheckBox = new QCheckBox(QStringLiteral("Log transmissions to/from FIS Live"), panel);
            FISLiveLogCheckBox->setObjectName(QStringLiteral("FISLiveLogCheckBox"));
            FISLiveQueueSizeLabel = new QLabel(panel);
            FISLiveQueueSizeLabel->setObjectName(QStringLiteral("FISLiveQueueSizeLabel"));
            FISLiveConnectedLabel = new QLabel(QStringLiteral("Connected"), panel);
            FISLiveConnectedLabel->setObjectName(QStringLiteral("FISLiveConnectedLabel"));
            FISLiveConnectedLabel->hide();
            FISLiveNotConnectedLabel = new QLabel(QStringLiteral("Not Connected"), panel);
            FISLiveNotConnectedLabel->setObjectName(QStringLiteral("FISLiveNotConnectedLabel"));
            FISLiveMemo = new QPlainTextEdit(panel);
            FISLiveMemo->setObjectName(QStringLiteral("FISLiveMemo"));
            FISLiveMemo->setReadOnly(true);
            FISLiveMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
            const int row = grid->rowCount();
            grid->setRowStretch(row - 1, 0);
            grid->addWidget(FISLiveLogCheckBox, row, 0, 1, 3);
            grid->addWidget(FISLiveQueueSizeLabel, row + 1, 0, 1, 3);
            grid->addWidget(FISLiveConnectedLabel, row + 2, 0);
            grid->addWidget(FISLiveNotConnectedLabel, row + 2, 0);
            grid->addWidget(FISLiveMemo, row + 3, 0, 1, 3);
            grid->setRowStretch(row + 3, 1);
        }
        sender.ShowQueueSize = [this](const QString& text, const QString& hint) {
            if (FISLiveQueueSizeLabel) {
                FISLiveQueueSizeLabel->setText(text);
                FISLiveQueueSizeLabel->setToolTip(hint);
            }
        };
        sender.ShowConnected = [this](bool connected) {
            if (FISLiveConnectedLabel)
                FISLiveConnectedLabel->setVisible(connected);
            if (FISLiveNotConnectedLabel)
                FISLiveNotConnectedLabel->setVisible(!connected);
        };
        sender.MemoChanged = [this] {
            if (!FISLiveMemo)
                return;
            FISLiveMemo->setPlainText(fisLive_->MemoLines().join(QLatin1Char('\n')));
            FISLiveMemo->verticalScrollBar()->setValue(FISLiveMemo->verticalScrollBar()->maximum());
        };
        FISLiveTimer = new QTimer(this);
        FISLiveTimer->setObjectName(QStringLiteral("FISLiveTimer"));
        FISLiveTimer->setInterval(3000);
        sender.SetTimerInterval = [this](int ms) {
            FISLiveTimer->setInterval(ms);
            FISLiveTimer->start();
        };
        connect(FISLiveTimer, &QTimer::timeout, this, &TMainForm::FISLiveTimerTimer);
        FISLiveTimer->start();
        if (FISLiveCheckBox) {
            FISLiveCheckBox->setEnabled(true);
            connect(FISLiveCheckBox, &QCheckBox::clicked, this, &TMainForm::FISLiveCheckBoxClick);
        }
        if (FISLiveLogCheckBox)
            connect(FISLiveLogCheckBox, &QCheckBox::toggled, this, &TMainForm::FISLiveLogCheckBoxClick);
        if (auto* radio = qobject_cast<TRadioGroup*>(HeaderControl(QStringLiteral("FISLiveRadio"))))
            connect(radio, &TRadioGroup::Click, this, [this](int) { FISLiveRadioClick(); });
        sender.UpdateQueueSize();
    }
    LOG_CATCH(unit, 8650)
}

void TMainForm::FISLiveTimerTimer()
{
    try {
        if (fisLive_)
            fisLive_->TimerTick();
    }
    LOG_CATCH(unit, 8651)
}

void TMainForm::FISLiveCheckBoxClick()
{
    try {
        if (!FISLiveCheckBox || !fisLive_)
            return;
        const int sex = Race().CurrentSex;
        // The code typed last is the half's before the box tests it; the
        // store shows the box as the half holds it, so the half takes the
        // click first.
        if (sex == 1 || sex == 2) {
            CurrentHalf().NonComp.FISLiveData.FISLiveSending = FISLiveCheckBox->isChecked();
            ScreenToHeader(CurrentHalf().NonComp);
        }
        auto* code = qobject_cast<QLineEdit*>(HeaderControl(QStringLiteral("FISCodeEdit")));
        if ((!code || code->text().trimmed().isEmpty()) && !ChangingGender()) {
            Prompt().Warning(QStringLiteral(
                "FIS Live requires it to be a FIS level race or higher\rand the race must have a FIS code (see the "
                "Header tab)"));
            FISLiveCheckBox->setChecked(false);
        } else if (FISLiveCheckBox->isChecked()) {
            fisLive_->SocketOpen();
        } else {
            fisLive_->SocketCreate();
        }
        if (sex == 1 || sex == 2)
            CurrentHalf().NonComp.FISLiveData.FISLiveSending = FISLiveCheckBox->isChecked();
        FISLiveEnablePassword();
    }
    LOG_CATCH(unit, 8652)
}

// The password can be edited exactly while sending is off (and the hidden
// choice says the organiser registered the race).
void TMainForm::FISLiveEnablePassword()
{
    auto* radio = qobject_cast<TRadioGroup*>(HeaderControl(QStringLiteral("FISLiveRadio")));
    const bool sending = FISLiveCheckBox && FISLiveCheckBox->isChecked();
    if (radio)
        radio->setEnabled(!sending);
    // The hidden choice stays on its first item (none chosen counts as that).
    const bool editable = !sending && (!radio || radio->ItemIndex() <= 0);
    for (const char* name : {"FISLivePWEdit", "FISLivePWCaption"})
        if (QWidget* w = HeaderControl(QLatin1String(name)))
            w->setEnabled(editable);
}

void TMainForm::FISLiveRadioClick()
{
    try {
        FISLiveEnablePassword();
        const int sex = Race().CurrentSex;
        if (sex == 1 || sex == 2)
            ScreenToHeader(CurrentHalf().NonComp);
    }
    LOG_CATCH(unit, 8653)
}

void TMainForm::FISLiveLogCheckBoxClick()
{
    try {
        if (!FISLiveLogCheckBox)
            return;
        const int sex = Race().CurrentSex;
        const QString code = sex == 1 || sex == 2 ? CurrentHalf().NonComp.Header.FisRaceCode : QString();
        FISLiveLogCheckBox->setText(
            FISLiveLogCheckBox->isChecked()
                ? QStringLiteral("Log transmissions to/from FIS Live - saved to \"FIS Live Log ") + code +
                      QStringLiteral(".txt\"")
                : QStringLiteral("Log transmissions to/from FIS Live"));
    }
    LOG_CATCH(unit, 8654)
}

void TMainForm::FISSocket2Create()
{
    try {
        if (fisLive_)
            fisLive_->SocketCreate();
    }
    LOG_CATCH(unit, 8655)
}

void TMainForm::FISLiveSendFinished()
{
    try {
        if (fisLive_)
            fisLive_->SendFinished();
    }
    LOG_CATCH(unit, 8656)
}

void TMainForm::FISSocket2DisconnectAndFree()
{
    try {
        if (fisLive_)
            fisLive_->SocketDisconnectAndFree();
    }
    LOG_CATCH(unit, 8657)
}
