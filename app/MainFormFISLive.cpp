// The FIS Live tab's sending side: the "Send data to FIS Live" box, the
// transmission log box, the recent actions, the status labels and the FIS
// Live timer over the program's one sender and its TCP transport.
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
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
#include "exchange/FISLiveMessages.h"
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
        sender.MakerPassword = FISLiveMakerPassword;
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
            FISLiveOtherOptionsButton = new QPushButton(QStringLiteral("Other Options"), panel);
            FISLiveOtherOptionsButton->setObjectName(QStringLiteral("FISLiveOtherOptionsButton"));
            FISLiveMessageButton = new QPushButton(QStringLiteral("Send a Message"), panel);
            FISLiveMessageButton->setObjectName(QStringLiteral("FISLiveMessageButton"));
            grid->addWidget(FISLiveOtherOptionsButton, row + 4, 0);
            grid->addWidget(FISLiveMessageButton, row + 4, 1);
            BuildFISLiveSendMenu();
            connect(FISLiveOtherOptionsButton, &QPushButton::released, this,
                    &TMainForm::FISLiveOtherOptionsButtonMouseUp);
            connect(FISLiveMessageButton, &QPushButton::clicked, this, &TMainForm::FISLiveMessageButtonClick);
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

void TMainForm::BuildFISLiveSendMenu()
{
    FISLiveSendMenu = new QMenu(this);
    FISLiveSendMenu->setObjectName(QStringLiteral("FISLiveSendMenu"));
    const auto item = [this](const char* name, const QString& caption, std::function<void()> run, int site) {
        QAction* a = FISLiveSendMenu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [run, site] {
            try {
                run();
            }
            LOG_CATCH(unit, site)
        });
        return a;
    };
    const auto startList = [this](int run) {
        const QString warning =
            QStringLiteral("Sending this startlist erases all Run %1 results on FIS Live. Continue?");
        if (Prompt().Confirm(warning.arg(run)) && fisLive_->Active())
            fisMessages_->FISLiveSendStartList(run);
    };
    const auto allResults = [this](int run) {
        const QString question = run == 1 ? QStringLiteral("The FIS site must be on 1st run!\rContinue?")
                                          : QStringLiteral("The FIS site must be on 2nd run!\rContinue?");
        if (!Prompt().Confirm(question))
            return;
        for (int i = 1; i <= CurrentHalf().NumberComps; ++i)
            fisMessages_->FISLiveSendAllDataCompRun(i, run, false);
    };
    item(
        "FISLiveSetRun1Item", QStringLiteral("1. Set to Display 1st Run Data"),
        [this] { fisMessages_->FISLiveActivateRun(1); }, 8660);
    item(
        "FISLiveRaceInfo1Item", QStringLiteral("2. Send Race Information 1st Run (OK to resend if changes)"),
        [this] { fisMessages_->FISLiveSendRaceInformation(1); }, 8661);
    item(
        "FISLiveStartList1Item", QStringLiteral("3. Send Start List 1st Run (careful - erases all results of the run)"),
        [startList] { startList(1); }, 8662);
    FISLiveSendMenu->addSeparator();
    FISLiveRun2Items << item(
        "FISLiveSetRun2Item", QStringLiteral("1. Set to Display 2nd Run Data"),
        [this] { fisMessages_->FISLiveActivateRun(2); }, 8663);
    FISLiveRun2Items << item(
        "FISLiveRaceInfo2Item", QStringLiteral("2. Send Race Information 2nd Run"),
        [this] { fisMessages_->FISLiveSendRaceInformation(2); }, 8664);
    FISLiveRun2Items << item(
        "FISLiveStartList2Item", QStringLiteral("3. Send Start List 2nd Run (competitors should be in 2nd run order)"),
        [startList] { startList(2); }, 8665);
    FISLiveSendMenu->addSeparator();
    item(
        "FISLiveAllResults1Item",
        QStringLiteral("Send All Results 1st Run (to tidy up or recover from miss sent data)"),
        [allResults] { allResults(1); }, 8666);
    FISLiveRun2Items << item(
        "FISLiveAllResults2Item", QStringLiteral("Send All Results 2nd Run"), [allResults] { allResults(2); }, 8667);
    FISLiveSendMenu->addSeparator();
    item(
        "FISLiveClearAllData1", QStringLiteral("Clear All Data  (shouldn't be needed)"),
        [this] {
            if (Prompt().Confirm(
                    QStringLiteral("ALL DATA CURRENTLY ON THE FIS SITE FOR THIS RACE WILL BE LOST!\rContinue?")))
                fisLive_->AddToQueue(FISLiveClearAllDataBody());
        },
        8668);
    FISLiveSendMenu->addSeparator();
    const auto yesNo = [](const QString& warning) { return Prompt().Confirm(warning); };
    item(
        "FISLiveRetryPausedItem", QStringLiteral("Retry paused FIS messages for this race..."),
        [this, yesNo] { fisLive_->RetryPaused(yesNo); }, 8669);
    item(
        "FISLiveDiscardPendingItem", QStringLiteral("Discard pending FIS messages for this race..."),
        [this, yesNo] { fisLive_->DiscardPending(yesNo); }, 8670);
    item(
        "FISLiveEndRunItem", QStringLiteral("Mark the displayed FIS run complete..."),
        [this] {
            if (Prompt().Confirm(QStringLiteral("Mark the run currently displayed on FIS Live as complete?")) &&
                fisLive_->Active())
                fisLive_->AddToQueue(FISLiveEndRunBody());
        },
        8671);
    connect(FISLiveSendMenu, &QMenu::aboutToShow, this, [this] {
        const bool run2 = fisMessages_->FISLiveRunAllowed(2);
        for (QAction* a : FISLiveRun2Items)
            a->setEnabled(run2);
    });
}

// The FIS Live menu opens below its button, wherever the window is.
void TMainForm::FISLiveOtherOptionsButtonMouseUp()
{
    try {
        if (FISLiveSendMenu && FISLiveOtherOptionsButton)
            FISLiveSendMenu->popup(
                FISLiveOtherOptionsButton->mapToGlobal(QPoint(0, FISLiveOtherOptionsButton->height())));
    }
    LOG_CATCH(unit, 8672)
}

void TMainForm::FISLiveMessageButtonClick()
{
    try {
        QString text;
        if (Prompt().InputQuery(QStringLiteral("FIS Live Message"), QStringLiteral("Message to send (blank to clear)"),
                                text))
            fisMessages_->FISLiveSendMessage(text);
    }
    LOG_CATCH(unit, 8673)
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
