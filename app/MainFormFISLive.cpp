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

#include "app/AboutBox.h"
#include "app/FISLiveTimingSink.h"
#include "app/HeaderSheets.h"
#include "app/MainForm.h"
#include "app/WindowHelpers.h"
#include "core/CompetitorLists.h"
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
#include "exchange/windows/FISLiveSendResultsForm.h"
#include "exchange/windows/FISLiveSetRunForm.h"
#include "scoring/FieldQueries.h"

namespace {
const char* const unit = "Main";

const QString FISLiveHelpPageSetting = QStringLiteral("FIS Live Help Page");
const QString BuiltInFISLiveHelpPage = QStringLiteral("https://www.harrowmeade.com/tindrel/help/fislive");

}  // namespace

// Valid only after BuildFISLiveCommands has made the sender; the pointer is not tested here.
FISLiveSender& TMainForm::FISLive() { return *fisLive_; }

// Needs BuildFISLiveCommands first, as FISLive() does.
FISLiveRaceMessages& TMainForm::FISLiveMessages() { return *fisMessages_; }

// A snapshot of the race and the tab's boxes, built anew each time the sender calls its State
// hook. Nothing is cached, so a change in the store or a box shows in the next snapshot.
FISLiveRaceState TMainForm::FISLiveState() const
{
    FISLiveRaceState s;
    const RaceType& race = Race();
    s.CurrentSex = race.CurrentSex;
    s.ChangingGender = ChangingGender();
    // Sexes is indexed with CurrentSex below, so for any other value the rest of the state keeps
    // its defaults, with only the two fields above filled.
    if (s.CurrentSex != 1 && s.CurrentSex != 2)
        return s;
    const NonCompType& nonComp = race.Sexes[s.CurrentSex].NonComp;
    // A missing box counts as not ticked, here and for the log box.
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

// Makes the objects in the order they depend on each other: transport, sender, race messages,
// timing sink. The tab's controls come next, then the sender's hooks that write to them, and last
// the timer and the boxes' handlers. Meant to run once, since another call would replace the
// sender and connect the handlers again.
void TMainForm::BuildFISLiveCommands()
{
    try {
        fisTransport_ = std::make_shared<FISLiveTcpTransport>();
        fisLive_ = std::make_shared<FISLiveSender>();
        FISLiveSender& sender = *fisLive_;
        sender.State = [this] { return FISLiveState(); };
        // The sender gets a plain pointer, so the fisTransport_ member must keep the transport
        // alive for as long as the sender may use it.
        sender.Transport = fisTransport_.get();
        sender.MakerPassword = FISLiveMakerPassword;
        // The timing screens' starts, times and statuses go to the race
        // messages from now on.
        fisMessages_ = std::make_shared<FISLiveRaceMessages>(sender);
        // The sink works on the race messages, and SetFisLive gets only a plain pointer to the
        // sink; both objects are held as members so that these links stay valid.
        fisTimingSink_ = std::make_shared<TFISLiveTimingSink>(*fisMessages_);
        SetFisLive(fisTimingSink_.get());

        FISLiveCheckBox = qobject_cast<QCheckBox*>(HeaderControl(QStringLiteral("FISLiveCheckBox")));
        // The panel is found through the box that stands on it. Without the box or a grid layout
        // no controls are added here, which is why the hooks below test each label and the log
        // text before using them.
        QWidget* panel = FISLiveCheckBox ? FISLiveCheckBox->parentWidget() : nullptr;
        auto* grid = panel ? qobject_cast<QGridLayout*>(panel->layout()) : nullptr;
        if (grid) {
            FISLiveLogCheckBox = new QCheckBox(QStringLiteral("Log transmissions to/from FIS Live"), panel);
            FISLiveLogCheckBox->setObjectName(QStringLiteral("FISLiveLogCheckBox"));
            FISLiveQueueSizeLabel = new QLabel(panel);
            FISLiveQueueSizeLabel->setObjectName(QStringLiteral("FISLiveQueueSizeLabel"));
            // The two labels share one grid cell and exactly one should be visible. The first
            // starts hidden, so the tab opens as not connected until ShowConnected says otherwise.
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
            // The former last row gives up its stretch, so that spare height goes to the log text
            // instead. If the grid has 5 rows, row is 5: row 4 loses its stretch, the log box is
            // in row 5, the log text in row 8 with stretch 1, and the help label in row 11.
            grid->setRowStretch(row - 1, 0);
            grid->addWidget(FISLiveLogCheckBox, row, 0, 1, 3);
            grid->addWidget(FISLiveQueueSizeLabel, row + 1, 0, 1, 3);
            grid->addWidget(FISLiveConnectedLabel, row + 2, 0);
            grid->addWidget(FISLiveNotConnectedLabel, row + 2, 0);
            grid->addWidget(FISLiveMemo, row + 3, 0, 1, 3);
            grid->setRowStretch(row + 3, 1);
            // The set-up buttons in a row with "Send a Message" (the run-3
            // button takes its place, and it moves below, beside "Other
            // Options"); the help label under them.
            const auto button = [panel](const char* name, const QString& caption) {
                auto* b = new QPushButton(caption, panel);
                b->setObjectName(QLatin1String(name));
                return b;
            };
            FISLiveSetRun1Button = button("FISLiveSetRun1Button", QStringLiteral("Set for 1st Run"));
            FISLiveSetRun2Button = button("FISLiveSetRun2Button", QStringLiteral("Set for 2nd Run"));
            FISLiveMessageButton = button("FISLiveMessageButton", QStringLiteral("Send a Message"));
            FISLiveOtherOptionsButton = button("FISLiveOtherOptionsButton", QStringLiteral("Other Options"));
            grid->addWidget(FISLiveSetRun1Button, row + 4, 0);
            grid->addWidget(FISLiveSetRun2Button, row + 4, 1);
            grid->addWidget(FISLiveMessageButton, row + 4, 2, Qt::AlignLeft);
            grid->addWidget(FISLiveOtherOptionsButton, row + 5, 0);
            FISLiveWikiLabel = LinkLabel(QStringLiteral("FIS Live Help"), panel);
            FISLiveWikiLabel->setObjectName(QStringLiteral("FISLiveWikiLabel"));
            grid->addWidget(FISLiveWikiLabel, row + 6, 0);
            BuildFISLiveSendMenu();
            connect(FISLiveOtherOptionsButton, &QPushButton::released, this,
                    &TMainForm::FISLiveOtherOptionsButtonMouseUp);
            connect(FISLiveMessageButton, &QPushButton::clicked, this, &TMainForm::FISLiveMessageButtonClick);
            connect(FISLiveSetRun1Button, &QPushButton::clicked, this, &TMainForm::FISLiveSetRun1ButtonClick);
            connect(FISLiveSetRun2Button, &QPushButton::clicked, this, &TMainForm::FISLiveSetRun2ButtonClick);
            OnLabelClick(FISLiveWikiLabel, [this] { FISLiveWikiLabelClick(); });
        }
        // The grid's items, built with the other pop-up items and disabled
        // until now.
        const auto gridItem = [this](const char* name, int run, const QString& caption) {
            // Gives null when the pop-up menu or the named item is absent; users of the stored
            // pointers have to allow for that.
            auto* a = CompPopUpMenu ? CompPopUpMenu->findChild<QAction*>(QLatin1String(name)) : nullptr;
            if (!a)
                return a;
            a->setEnabled(true);
            // run and caption are captured by value because the handler outlives this function. It
            // has its own try because an exception must not escape into Qt's event handling.
            connect(a, &QAction::triggered, this, [this, run, caption] {
                try {
                    // The connection is tested before the competitor count, so at most one warning
                    // appears. Whether a valid row is current is left to FISLiveRunToFISLive.
                    if (!fisLive_->Active())
                        Prompt().Warning(caption + QStringLiteral("\r\rFIS Live Connection is not active!"));
                    else if (CurrentHalf().NumberComps <= 0)
                        Prompt().Warning(caption + QStringLiteral("\r\rNo competitors in race yet!"));
                    else
                        FISLiveRunToFISLive(run);
                }
                LOG_CATCH(unit, 8690)
            });
            return a;
        };
        N1stRuntoFISLive1 = gridItem("N1stRuntoFISLive1", 1, QStringLiteral("1st Run to FIS Live"));
        N2ndRuntoFISLive1 = gridItem("N2ndRuntoFISLive1", 2, QStringLiteral("2nd Run to FIS Live"));
        sender.ShowQueueSize = [this](const QString& text, const QString& hint) {
            if (FISLiveQueueSizeLabel) {
                FISLiveQueueSizeLabel->setText(text);
                FISLiveQueueSizeLabel->setToolTip(hint);
            }
        };
        // Switches both labels together, which keeps just one of them visible in the shared cell.
        sender.ShowConnected = [this](bool connected) {
            if (FISLiveConnectedLabel)
                FISLiveConnectedLabel->setVisible(connected);
            if (FISLiveNotConnectedLabel)
                FISLiveNotConnectedLabel->setVisible(!connected);
        };
        sender.MemoChanged = [this] {
            if (!FISLiveMemo)
                return;
            // The whole text is replaced on each change, which puts the view back at the top; the
            // next line scrolls to the newest lines again.
            FISLiveMemo->setPlainText(fisLive_->MemoLines().join(QLatin1Char('\n')));
            FISLiveMemo->verticalScrollBar()->setValue(FISLiveMemo->verticalScrollBar()->maximum());
        };
        FISLiveTimer = new QTimer(this);
        FISLiveTimer->setObjectName(QStringLiteral("FISLiveTimer"));
        // The first interval is 3000 ms; after that the sender sets its own pace through
        // SetTimerInterval.
        FISLiveTimer->setInterval(3000);
        sender.SetTimerInterval = [this](int ms) {
            FISLiveTimer->setInterval(ms);
            // start() on a running timer begins the count again, so the next tick comes a full new
            // interval from now.
            FISLiveTimer->start();
        };
        connect(FISLiveTimer, &QTimer::timeout, this, &TMainForm::FISLiveTimerTimer);
        FISLiveTimer->start();
        if (FISLiveCheckBox) {
            FISLiveCheckBox->setEnabled(true);
            // clicked is sent for the user's clicks but not for setChecked(), so the handler can
            // untick the box itself without being called again.
            connect(FISLiveCheckBox, &QCheckBox::clicked, this, &TMainForm::FISLiveCheckBoxClick);
        }
        // toggled, unlike clicked, also reports changes made by code, so the caption follows the
        // box either way.
        if (FISLiveLogCheckBox)
            connect(FISLiveLogCheckBox, &QCheckBox::toggled, this, &TMainForm::FISLiveLogCheckBoxClick);
        if (auto* radio = qobject_cast<TRadioGroup*>(HeaderControl(QStringLiteral("FISLiveRadio"))))
            connect(radio, &TRadioGroup::Click, this, [this](int) { FISLiveRadioClick(); });
        // Left until last because it needs the ShowQueueSize hook and the label to be in place.
        sender.UpdateQueueSize();
    }
    LOG_CATCH(unit, 8650)
}

// Fills the menu behind "Other Options" with the commands for runs 1 and 2;
// AddFISLiveThreeRunItems later finds its places in it by object name. Renaming an item here can
// therefore move the run-3 items to the end of the menu.
void TMainForm::BuildFISLiveSendMenu()
{
    FISLiveSendMenu = new QMenu(this);
    FISLiveSendMenu->setObjectName(QStringLiteral("FISLiveSendMenu"));
    const auto item = [this](const char* name, const QString& caption, std::function<void()> run, int site) {
        QAction* a = AddMenuItem(FISLiveSendMenu, name, caption);
        connect(a, &QAction::triggered, this, [this, run, site] {
            try {
                // What was typed last is stored before the command runs, because FISLiveState
                // reads the race code, date and password from the store and not from the fields.
                FISLiveStoreSheets();
                run();
            }
            LOG_CATCH(unit, site)
        });
        return a;
    };
    const auto startList = [this](int run) {
        const QString warning =
            QStringLiteral("Sending this startlist erases all Run %1 results on FIS Live. Continue?");
        // Needs both a Yes and an active sender; otherwise the start list is not sent and the
        // results stay as they are.
        if (Prompt().Confirm(warning.arg(run)) && fisLive_->Active())
            fisMessages_->FISLiveSendStartList(run);
    };
    const auto allResults = [this](int run) {
        const QString question = run == 1 ? QStringLiteral("The FIS site must be on 1st run!\rContinue?")
                                          : QStringLiteral("The FIS site must be on 2nd run!\rContinue?");
        if (!Prompt().Confirm(question))
            return;
        // Competitor slots count from 1, so 3 competitors send slots 1, 2 and 3, and an empty race
        // sends nothing.
        for (int i = 1; i <= CurrentHalf().NumberComps; ++i)
            fisMessages_->FISLiveSendAllDataCompRun(i, run, false);
    };
    item(
        "FISLiveSetRun1Item", QStringLiteral("1. Set to Display 1st Run Data"),
        [this] { fisMessages_->FISLiveActivateRun(1); }, 8660);
    item(
        "FISLiveRaceInfo1Item", QStringLiteral("2. Send Race Information 1st Run (OK to resend if changes)"),
        [this] { fisMessages_->FISLiveSendRaceInformation(1); }, 8661);
    // startList is captured by copy, as the local variable is gone when the menu is used; the copy
    // itself holds only the main window's pointer.
    item(
        "FISLiveStartList1Item", QStringLiteral("3. Send Start List 1st Run (careful - erases all results of the run)"),
        [startList] { startList(1); }, 8662);
    FISLiveSendMenu->addSeparator();
    // The returned action joins FISLiveRun2Items, the list that UpdateFISLiveRunItems enables or
    // disables as one. A new run-2 command has to be added the same way.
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
        "FISLiveSpecificBibs1Item", QStringLiteral("Send Results for Specific Bib(s) 1st Run"),
        [this] { FISLiveSendAllResultsSpecificBibs(1); }, 8691);
    FISLiveRun2Items << item(
        "FISLiveSpecificBibs2Item", QStringLiteral("Send Results for Specific Bib(s) 2nd Run"),
        [this] { FISLiveSendAllResultsSpecificBibs(2); }, 8692);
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
            // A Yes puts the clearing message in the sender's queue behind whatever already waits
            // there.
            if (Prompt().Confirm(
                    QStringLiteral("ALL DATA CURRENTLY ON THE FIS SITE FOR THIS RACE WILL BE LOST!\rContinue?")))
                fisLive_->AddToQueue(FISLiveClearAllDataBody());
        },
        8668);
}

// The FIS Live menu opens below its button, wherever the window is.
void TMainForm::FISLiveOtherOptionsButtonMouseUp()
{
    try {
        // popup() returns at once, and the chosen item then runs through its own handler. With a
        // button 25 pixels high, the menu's corner is asked for 25 pixels below the button's top
        // left corner.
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
        // An empty text is passed on too, since the prompt offers it as the way to clear the
        // message.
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

// Stores the click and the sheets first, then decides: without a race code it warns and unticks
// the box, otherwise it opens or resets the socket by the box's state. The final state is stored
// again and the password field follows it.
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
        // A missing field counts as an empty code, and a code of blanks alone is empty as well.
        // While the gender is being changed the test is skipped, so no warning interrupts the
        // change.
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
        // Stored a second time because the branch with the warning may have unticked the box after
        // the first store; without this the half would still say that it sends.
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
    // The choice may be missing from the sheet; the password then depends on the sending box
    // alone. With the choice present, item index -1 or 0 allows editing and 1 does not.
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

// Moves the visible fields into the current half, ahead of commands that build messages from the
// store. With CurrentSex neither 1 nor 2 there is no half to store into, and nothing happens.
void TMainForm::FISLiveStoreSheets()
{
    const int sex = Race().CurrentSex;
    if (sex == 1 || sex == 2)
        ScreenToHeader(CurrentHalf().NonComp);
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

// Changes only the caption; the logging itself follows the box through FISLiveState. With race
// code 1234 the ticked caption ends in saved to "FIS Live Log 1234.txt".
void TMainForm::FISLiveLogCheckBoxClick()
{
    try {
        if (!FISLiveLogCheckBox)
            return;
        const int sex = Race().CurrentSex;
        // The code is read at the moment of the toggle, so an edited code shows in the caption at
        // the next toggle. Without a current half it is empty.
        const QString code = sex == 1 || sex == 2 ? CurrentHalf().NonComp.Header.FisRaceCode : QString();
        FISLiveLogCheckBox->setText(
            FISLiveLogCheckBox->isChecked()
                ? QStringLiteral("Log transmissions to/from FIS Live - saved to \"FIS Live Log ") + code +
                      QStringLiteral(".txt\"")
                : QStringLiteral("Log transmissions to/from FIS Live"));
    }
    LOG_CATCH(unit, 8654)
}

// This and the next two handlers pass the event on to the sender; the test lets them be called
// before BuildFISLiveCommands has made it.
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

// ---------------------------------------------------------------- run set-up

namespace {
// The questions before a run's set-up: the warning when the run already has
// results, then what should be ready; true when both are answered Yes.
bool ReadyToSetUpRun(bool hasResults, const QString& warning, const QString& checklist)
{
    // Without results the warning is skipped and counts as answered Yes. With results, a No to the
    // warning ends the matter and the checklist is never shown.
    return (!hasResults || Prompt().Confirm(warning)) && Prompt().Confirm(checklist);
}
}  // namespace

void TMainForm::FISLiveSetRun1ButtonClick()
{
    try {
        if (ReadyToSetUpRun(
                AnyRunStatus(CurrentHalf()),
                QStringLiteral("WARNING!   Already results for this run\r\rThis process will clear all results on FIS "
                               "Live\r\rContinue?"),
                QStringLiteral("The following should be set/correct before performing this:\r\r- Competitors "
                               "correct\r- Bibs and Start numbers assigned\r- The number of intermediates and speeds "
                               "(if any)\r- Number of Gates if possible\r\rThis replaces the startlist and erases "
                               "results for this run on FIS Live.\r\rContinue?")))
            FISLiveShowSetRun(1);
    }
    LOG_CATCH(unit, 8693)
}

void TMainForm::FISLiveSetRun2ButtonClick()
{
    // Nothing is sent from here: the two answers only open the set-up window, as for run 1, but
    // the warning depends on second-run statuses.
    try {
        if (ReadyToSetUpRun(
                AnySecondRunStatus(CurrentHalf()),
                QStringLiteral("WARNING!   Already results for this run\r\rThis process will clear all results 2nd "
                               "run on FIS Live\r\rContinue?"),
                QStringLiteral("The following should be set/correct before performing this:\r\r- Competitors "
                               "correct\r- Competitors in the 2nd run start order\r- Number of Gates if "
                               "possible\r\rThis replaces the startlist and erases results for this run on FIS "
                               "Live.\r\rContinue?")))
            FISLiveShowSetRun(2);
    }
    LOG_CATCH(unit, 8694)
}

// Opens the set-up window for the given run, or does nothing when there is no window.
void TMainForm::FISLiveShowSetRun(int runNum)
{
    TFISLiveSetRunForm* window = FISLiveSetRunForm();
    if (!window)
        return;
    // The sheets are stored before the window opens, so that it starts from what the user last
    // typed.
    FISLiveStoreSheets();
    // The window borrows both objects, which stay owned by the main window. They and RunNum are
    // set before every exec(), since the window may still hold the values of an earlier run.
    window->Sender = fisLive_.get();
    window->Messages = fisMessages_.get();
    window->RunNum = runNum;
    window->exec();
}

// Doesn't store the sheets itself: the menu items of runs 1 and 2 and FISLiveRun3Command have done
// so before they call it.
void TMainForm::FISLiveSendAllResultsSpecificBibs(int runNum)
{
    TFISLiveSendResultsForm* window = FISLiveSendResultsForm();
    if (!window)
        return;
    window->Messages = fisMessages_.get();
    window->RunNum = runNum;
    window->exec();
}

// Sends the current row's competitor for one run. Callers test the connection first.
void TMainForm::FISLiveRunToFISLive(int runNum)
{
    const int row = CurrentCompetitorRow();
    // Rows count from 1 here: with 40 competitors, rows 1 to 40 are sent, while 0 or 41 sends
    // nothing.
    if (row >= 1 && row <= CurrentHalf().NumberComps)
        fisMessages_->FISLiveSendAllDataCompRun(row, runNum, true);
}

void TMainForm::FISLiveWikiLabelClick()
{
    try {
        OpenWebPage(LinkAddress(FISLiveHelpPageSetting, BuiltInFISLiveHelpPage));
    }
    LOG_CATCH(unit, 8695)
}

// ---------------------------------------------------------------- run 3

void TMainForm::AddFISLiveThreeRunItems()
{
    try {
        // The item made first marks the work as done, so later calls change nothing.
        // BuildFISLiveCommands must have run before the first call, because a missing menu or
        // button is skipped and not made up for later.
        if (ThirdRunToScoreboard1)
            return;
        // "&3rd Run to Scoreboard" after "&2nd Run to Scoreboard".
        const QList<QAction*> popUp = CompPopUpMenu->actions();
        // insertAction places an item before another, so this returns the one following the named
        // item. In A, B, C the name B gives C; C, or a name not found, gives null, and the new
        // item is then appended.
        const auto after = [](const QList<QAction*>& actions, const QString& name) -> QAction* {
            for (int i = 0; i < actions.size(); ++i)
                if (actions[i]->objectName() == name)
                    return i + 1 < actions.size() ? actions[i + 1] : nullptr;
            return nullptr;
        };
        ThirdRunToScoreboard1 = new QAction(QStringLiteral("&3rd Run to Scoreboard"), CompPopUpMenu);
        ThirdRunToScoreboard1->setObjectName(QStringLiteral("ThirdRunToScoreboard1"));
        CompPopUpMenu->insertAction(after(popUp, QStringLiteral("N2ndRuntoScoreboard1")), ThirdRunToScoreboard1);
        connect(ThirdRunToScoreboard1, &QAction::triggered, this, &TMainForm::ThirdRunToScoreboardClick);

        // The tag selects the case in FISLiveRun3Command, and the list lets UpdateFISLiveRunItems
        // show or hide these items together. Tags don't follow the menu order: "1. Set to Display
        // 3rd Run Data" has tag 4.
        const auto command = [this](QMenu* menu, QAction* before, const char* name, const QString& caption, int tag) {
            auto* a = new QAction(caption, menu);
            a->setObjectName(QLatin1String(name));
            a->setData(tag);
            menu->insertAction(before, a);
            connect(a, &QAction::triggered, this, [this, tag] { FISLiveRun3Command(tag); });
            FFISThreeRunItems << a;
            return a;
        };
        FISLiveRun3GridItem = new QAction(QStringLiteral("3rd Run to FIS Live"), CompPopUpMenu);
        FISLiveRun3GridItem->setObjectName(QStringLiteral("N3rdRuntoFISLive1"));
        FISLiveRun3GridItem->setData(7);
        // popUp was read before the first insertion but still serves, because the new item didn't
        // change the order of the old ones. This item stays out of FFISThreeRunItems since it also
        // depends on the current row.
        CompPopUpMenu->insertAction(after(popUp, QStringLiteral("N2ndRuntoFISLive1")), FISLiveRun3GridItem);
        connect(FISLiveRun3GridItem, &QAction::triggered, this, [this] { FISLiveRun3Command(7); });

        if (FISLiveSendMenu) {
            const QList<QAction*> menu = FISLiveSendMenu->actions();
            // The separator and the three commands are all inserted before this same action, so
            // they appear in the order of the calls, directly after run 2's start list.
            QAction* beforeSetUp = after(menu, QStringLiteral("FISLiveStartList2Item"));
            FFISThreeRunSeparator = new QAction(FISLiveSendMenu);
            FFISThreeRunSeparator->setSeparator(true);
            FISLiveSendMenu->insertAction(beforeSetUp, FFISThreeRunSeparator);
            command(FISLiveSendMenu, beforeSetUp, "FISLiveSetRun3Item",
                    QStringLiteral("1. Set to Display 3rd Run Data"), 4);
            command(FISLiveSendMenu, beforeSetUp, "FISLiveRaceInfo3Item",
                    QStringLiteral("2. Send Race Information 3rd Run"), 2);
            command(FISLiveSendMenu, beforeSetUp, "FISLiveStartList3Item",
                    QStringLiteral("3. Send Start List 3rd Run (competitors should be in 3rd run order)"), 3);
            command(FISLiveSendMenu, after(menu, QStringLiteral("FISLiveSpecificBibs2Item")),
                    "FISLiveSpecificBibs3Item", QStringLiteral("Send Results for Specific Bib(s) 3rd Run"), 6);
            command(FISLiveSendMenu, after(menu, QStringLiteral("FISLiveAllResults2Item")), "FISLiveAllResults3Item",
                    QStringLiteral("Send All Results 3rd Run"), 5);

            // The pending messages of this race and the end of the run shown.
            FISLiveSendMenu->addSeparator();
            const auto item = [this](const char* name, const QString& caption, std::function<void()> run, int site) {
                QAction* a = AddMenuItem(FISLiveSendMenu, name, caption);
                connect(a, &QAction::triggered, this, [run, site] {
                    try {
                        run();
                    }
                    LOG_CATCH(unit, site)
                });
            };
            // Hands the sender a way to ask, so that it supplies the wording of the question while
            // the main window's prompt shows it.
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
                    // The end of the run is queued only after a Yes and with the sender active.
                    if (Prompt().Confirm(QStringLiteral("Mark the run currently displayed on FIS Live as complete?")) &&
                        fisLive_->Active())
                        fisLive_->AddToQueue(FISLiveEndRunBody());
                },
                8671);
            // The allowed runs can change while the program works, so the items are brought up to
            // date each time the menu opens.
            connect(FISLiveSendMenu, &QMenu::aboutToShow, this, &TMainForm::UpdateFISLiveRunItems);
        }

        // The run-3 button where "Send a Message" was, in the run-2 button's
        // font.
        if (FISLiveSetRun2Button && FISLiveMessageButton) {
            QWidget* panel = FISLiveSetRun2Button->parentWidget();
            FFISLiveSetRun3Button = new QPushButton(QStringLiteral("Set for 3rd Run"), panel);
            FFISLiveSetRun3Button->setObjectName(QStringLiteral("FISLiveSetRun3Button"));
            FFISLiveSetRun3Button->setProperty("tag", 1);
            FFISLiveSetRun3Button->setFont(FISLiveSetRun2Button->font());
            FFISLiveSetRun3Button->setIcon(FISLiveSetRun2Button->icon());
            FFISLiveSetRun3Button->setToolTip(QStringLiteral("Set up Run 3 (available for three-run Alpine races)."));
            if (auto* grid = qobject_cast<QGridLayout*>(panel->layout())) {
                int row = 0, column = 0, rows = 0, columns = 0;
                // Takes over the cell of "Send a Message". If that is row 9, column 2 and "Other
                // Options" is at row 10, column 0, the run-3 button goes to 9, 2 and the message
                // button to 10, 1.
                grid->getItemPosition(grid->indexOf(FISLiveMessageButton), &row, &column, &rows, &columns);
                grid->addWidget(FFISLiveSetRun3Button, row, column, Qt::AlignLeft);
                // "Send a Message" below "Set for 2nd Run", beside "Other
                // Options".
                int otherRow = 0;
                // This call overwrites column, so the run-3 button must already be placed by now.
                grid->getItemPosition(grid->indexOf(FISLiveOtherOptionsButton), &otherRow, &column, &rows, &columns);
                // Frees the old cell, which the run-3 button now occupies, before the message
                // button is added in its new one.
                grid->removeWidget(FISLiveMessageButton);
                grid->addWidget(FISLiveMessageButton, otherRow, 1);
            }
            connect(FFISLiveSetRun3Button, &QPushButton::clicked, this, [this] { FISLiveRun3Command(1); });
        }
        connect(CompPopUpMenu, &QMenu::aboutToShow, this, &TMainForm::UpdateFISLiveRunItems);
        // The set-up buttons are on the tab itself and no menu opens for them, so they are updated
        // when the tab is shown.
        connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
            if (PageControl1->currentWidget() == TabSheetFISLive)
                UpdateFISLiveRunItems();
        });
        // The new items start out visible, so they are set right at once and not first at the next
        // menu or tab change.
        UpdateFISLiveRunItems();
    }
    LOG_CATCH(unit, 8696)
}

// Fits the menus and buttons to the runs that the race messages allow. Run 2's controls stay
// visible and are only disabled, while run 3's are hidden as well. Before the race messages exist
// everything is left as it is.
void TMainForm::UpdateFISLiveRunItems()
{
    try {
        if (!fisMessages_)
            return;
        const bool run2 = fisMessages_->FISLiveRunAllowed(2);
        const bool run3 = fisMessages_->FISLiveRunAllowed(3);
        for (QAction* a : FISLiveRun2Items)
            a->setEnabled(run2);
        if (FISLiveSetRun2Button)
            FISLiveSetRun2Button->setEnabled(run2);
        if (auto* second = CompPopUpMenu->findChild<QAction*>(QStringLiteral("N2ndRuntoScoreboard1")))
            second->setEnabled(run2);
        if (N2ndRuntoFISLive1)
            N2ndRuntoFISLive1->setEnabled(run2);
        for (QAction* a : FFISThreeRunItems) {
            a->setVisible(run3);
            a->setEnabled(run3);
        }
        if (FFISThreeRunSeparator)
            FFISThreeRunSeparator->setVisible(run3);
        if (FFISLiveSetRun3Button) {
            FFISLiveSetRun3Button->setVisible(run3);
            FFISLiveSetRun3Button->setEnabled(run3);
        }
        if (ThirdRunToScoreboard1) {
            ThirdRunToScoreboard1->setVisible(run3);
            ThirdRunToScoreboard1->setEnabled(run3);
        }
        if (FISLiveRun3GridItem) {
            const int row = CurrentCompetitorRow();
            FISLiveRun3GridItem->setVisible(run3);
            // Needs a competitor's row besides an allowed run 3: with row 0 current the item is
            // visible but disabled.
            FISLiveRun3GridItem->setEnabled(run3 && row >= 1 && row <= CurrentHalf().NumberComps);
        }
    }
    LOG_CATCH(unit, 8697)
}

// The single entry for run 3: tag 1 comes from the set-up button, 2 to 6 from the FIS Live menu
// and 7 from the grid's pop-up. Sheets are stored before the tests, and any race that isn't a
// three-run slalom ends silently.
void TMainForm::FISLiveRun3Command(int tag)
{
    try {
        FISLiveStoreSheets();
        if (!IsThreeRunSlalom())
            return;
        // Tested once here for all tags, so the cases below don't repeat it.
        if (!fisLive_->Active()) {
            Prompt().Information(
                QStringLiteral("FIS Live connection is not active. Check Send data to FIS Live first."));
            return;
        }
        switch (tag) {
        case 1:
            if (Prompt().Confirm(QStringLiteral(
                    "Set up Run 3 using the competitors in the current list order.\r\rCheck the Run 3 gates and start "
                    "time first.\r\rThis replaces the Run 3 start list and erases its results on FIS Live. "
                    "Continue?")))
                FISLiveShowSetRun(3);
            break;
        case 2: fisMessages_->FISLiveSendRaceInformation(3); break;
        case 3:
            // Only the start list is replaced after this question; the full set-up with its own
            // window is tag 1.
            if (Prompt().Confirm(
                    QStringLiteral("Sending this start list erases all Run 3 results on FIS Live. Continue?")))
                fisMessages_->FISLiveSendStartList(3);
            break;
        case 4: fisMessages_->FISLiveActivateRun(3); break;
        case 5:
            if (Prompt().Confirm(QStringLiteral("Activate Run 3 on FIS Live and resend all recorded Run 3 results?")))
                for (int i = 1; i <= CurrentHalf().NumberComps; ++i)
                    fisMessages_->FISLiveSendAllDataCompRun(i, 3, false);
            break;
        case 6: FISLiveSendAllResultsSpecificBibs(3); break;
        // No row check is needed here, as FISLiveRunToFISLive ignores a row without a competitor.
        case 7: FISLiveRunToFISLive(3); break;
        default: break;
        }
    }
    LOG_CATCH(unit, 8698)
}
