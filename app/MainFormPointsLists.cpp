// The points-list selectors of the "Factors / Lists..." sheet: the half's
// choices shown and stored by race kind, the lists read again after a new
// choice (and the question about the competitors already there), the lists
// of a half read only when what they were read for changed, "Reload Points
// from Points Lists", and the collegiate list's download.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <optional>

#include "app/AboutBox.h"
#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "app/ModalDialogs.h"
#include "app/ReloadFromSeedListOptionsForm.h"
#include "app/logic/CollegiateCommands.h"
#include "competitors/lists/PointsLists.h"
#include "competitors/lists/USCSAList.h"
#include "core/CodeTables.h"
#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Prompt.h"
#include "core/RaceContext.h"
#include "core/RaceFileState.h"
#include "core/RaceStore.h"
#include "exchange/windows/ConnectToUSCSAForm.h"
#include "timing/devices/LogSerialOutputForm.h"

namespace {
const char* const unit = "Main";

// The selectors by object name, with the text each holds.
struct SelectorField {
    const char* Name;
    QString PointsListSelectorTexts::* Text;
    QStringList PointsListChoices::* Items;
};
const SelectorField Selectors[] = {
    {"PointsListUSSAMenCombo", &PointsListSelectorTexts::NationalMen, &PointsListChoices::NationalMen},
    {"PointsListUSSAWomenCombo", &PointsListSelectorTexts::NationalWomen, &PointsListChoices::NationalWomen},
    {"PointsListFISMenCombo", &PointsListSelectorTexts::FISMen, &PointsListChoices::FISMen},
    {"PointsListFISWomenCombo", &PointsListSelectorTexts::FISWomen, &PointsListChoices::FISWomen},
    {"PointsListOfficialsCombo", &PointsListSelectorTexts::Officials, &PointsListChoices::Officials},
    {"ParaPointsListDropDown", &PointsListSelectorTexts::Para, &PointsListChoices::Para},
};

// The text a selector showed last (set from the race or chosen): a finished
// edit that leaves it as it was is no new choice.
const char* const ShownChoice = "shownChoice";

int CurrentSexOrMen() { return Race().CurrentSex == 2 ? 2 : 1; }

// What a list of the current half was read for: the race in memory (its
// context version goes up whenever the race is replaced or the sex switched),
// the sex, the folder and file, and what the loaders' line rules and default
// points depend on (the race kind flags and the country).
QString ListKey(const QString& file)
{
    const int sex = CurrentSexOrMen();
    const HeaderDataType& h = Race().Sexes[sex].NonComp.Header;
    QString flags;
    for (const bool on : {h.ParaEvent, h.Snowboard, h.XC, h.Masters, h.Freestyle})
        flags += on ? QLatin1Char('1') : QLatin1Char('0');
    return QStringList{QString::number(RaceContextVersion()), QString::number(sex), PointsListFolder(h), file,
                       h.Country, flags}
        .join(QLatin1Char('|'));
}

QString NationalListKey()
{
    const int sex = CurrentSexOrMen();
    return ListKey(NationalListChoice(Race().Sexes[sex], sex));
}

QString FISListKey()
{
    const int sex = CurrentSexOrMen();
    return ListKey(FISListChoice(Race().Sexes[sex], sex));
}

// Reads a list with its loader, or, when only a change calls for it, only
// when it was not read yet for what it is needed for now.
void ReadList(std::optional<QString>& readFor, const QString& key, bool onlyWhenChanged,
              const std::function<void()>& load)
{
    if (onlyWhenChanged && readFor == key)
        return;
    load();
    readFor = key;
}

}  // namespace

void TMainForm::ConnectPointsListSelectors()
{
    QPointer<TMainForm> self(this);
    for (const SelectorField& s : Selectors) {
        auto* combo = qobject_cast<QComboBox*>(HeaderControl(QLatin1String(s.Name)));
        if (!combo)
            continue;
        combo->setEnabled(true);
        combo->setMaxVisibleItems(20);
        // A chosen item or a finished edit is a choice; typing is not.
        connect(combo, &QComboBox::textActivated, this, [this, combo] { PointsListSelectorChosen(combo); });
        if (QLineEdit* edit = combo->lineEdit())
            connect(edit, &QLineEdit::editingFinished, this, [this, combo] { PointsListSelectorChosen(combo); });
    }
    // Discovery's choices, beside whoever else shows them.
    auto previousChoices = PointsListChoicesChanged();
    PointsListChoicesChanged() = [self, previousChoices](const PointsListChoices& c) {
        if (previousChoices)
            previousChoices(c);
        if (!self)
            return;
        // Discovery runs again after a download or an import: a file of the
        // same name may hold other entries now.
        self->nationalListReadFor_.reset();
        self->fisListReadFor_.reset();
        self->FillPointsListSelectors(c);
    };
    // The loaders' status text, painted at once (no event pump, so no other
    // load can start meanwhile).
    auto previousStatus = PointsListStatusText();
    PointsListStatusText() = [self, previousStatus](const QString& text) {
        if (previousStatus)
            previousStatus(text);
        if (!self)
            return;
        self->SetStatusPanelText(0, text);
        if (QLabel* panel = self->StatusPanels[0])
            panel->repaint();
    };
    auto previousFreeski = FreeskiPointsLabelText();
    FreeskiPointsLabelText() = [self, previousFreeski](const QString& text) {
        if (previousFreeski)
            previousFreeski(text);
        if (self)
            if (auto* label = qobject_cast<QLabel*>(self->HeaderControl(QStringLiteral("FreeskiPointsLabelTwo"))))
                label->setText(text);
    };
}

PointsListSelectorTexts TMainForm::SelectorTexts() const
{
    PointsListSelectorTexts texts;
    for (const SelectorField& s : Selectors)
        if (auto* combo = qobject_cast<QComboBox*>(HeaderControl(QLatin1String(s.Name))))
            texts.*s.Text = combo->currentText();
    return texts;
}

void TMainForm::ShowPointsListSelections(const NonCompType& nonComp)
{
    try {
        PointsListSelectorTexts texts = SelectorTexts();
        ::ShowPointsListSelections(nonComp, Defaults().FFactors, texts);
        for (const SelectorField& s : Selectors) {
            auto* combo = qobject_cast<QComboBox*>(HeaderControl(QLatin1String(s.Name)));
            if (!combo)
                continue;
            const QString& text = texts.*s.Text;
            if (combo->currentText() != text)
                combo->setEditText(text);
            combo->setProperty(ShownChoice, text);
        }
    }
    LOG_CATCH(unit, 12371)
}

void TMainForm::StorePointsListChoices()
{
    try {
        ::StorePointsListChoices(CurrentHalf().NonComp, SelectorTexts());
    }
    LOG_CATCH(unit, 12372)
}

void TMainForm::FillPointsListSelectors(const PointsListChoices& choices)
{
    try {
        for (const SelectorField& s : Selectors) {
            auto* combo = qobject_cast<QComboBox*>(HeaderControl(QLatin1String(s.Name)));
            if (!combo)
                continue;
            const QString text = combo->currentText();
            const QSignalBlocker quiet(combo);
            combo->clear();
            combo->addItems(choices.*s.Items);
            combo->setEditText(text);
        }
    }
    LOG_CATCH(unit, 12373)
}

void TMainForm::PointsListSelectorChosen(QComboBox* selector)
{
    try {
        if (!selector || LoadingRace() || HeaderFilling())
            return;
        const QString text = selector->currentText();
        if (selector->property(ShownChoice).toString() == text)
            return;
        selector->setProperty(ShownChoice, text);
        const QString name = selector->objectName();
        if (name == QLatin1String("PointsListUSSAMenCombo") || name == QLatin1String("PointsListUSSAWomenCombo"))
            PointsListUSSAMenComboChange();
        else if (name == QLatin1String("PointsListFISMenCombo") || name == QLatin1String("PointsListFISWomenCombo"))
            PointsListFISMenComboChange();
        else if (name == QLatin1String("PointsListOfficialsCombo"))
            PointsListOfficialsComboChange();
        else if (name == QLatin1String("ParaPointsListDropDown"))
            ParaPointsListDropDownChange();
    }
    LOG_CATCH(unit, 12374)
}

namespace {

// The question after a new national or FIS choice, with its own guard: a
// failed reload is logged and the stored choice stays.
void AskAboutReload(TMainForm& form, const QString& men, const QString& women)
{
    try {
        if (ReloadQuestionNeeded(CurrentHalf().NumberComps, Race().CurrentSex, men, women) &&
            Prompt().Confirm(ReloadFromPointsListsQuestion))
            form.ReloadFromSeedList1Click();
    }
    LOG_CATCH(unit, 12375)
}

}  // namespace

void TMainForm::ReadNationalList(bool onlyWhenChanged)
{
    ReadList(nationalListReadFor_, NationalListKey(), onlyWhenChanged, [] { LoadUSSAList(USSAList()); });
}

void TMainForm::ReadFISList(bool onlyWhenChanged)
{
    ReadList(fisListReadFor_, FISListKey(), onlyWhenChanged, [] { LoadFISList(FISList()); });
}

void TMainForm::PointsListUSSAMenComboChange()
{
    try {
        StorePointsListChoices();
        ReadNationalList(false);
        const PointsListSelectorTexts texts = SelectorTexts();
        AskAboutReload(*this, texts.NationalMen, texts.NationalWomen);
    }
    LOG_CATCH(unit, 12376)
}

void TMainForm::PointsListFISMenComboChange()
{
    try {
        StorePointsListChoices();
        ReadFISList(false);
        const PointsListSelectorTexts texts = SelectorTexts();
        AskAboutReload(*this, texts.FISMen, texts.FISWomen);
    }
    LOG_CATCH(unit, 12377)
}

void TMainForm::ParaPointsListDropDownChange()
{
    try {
        StorePointsListChoices();
        ReadFISList(false);
    }
    LOG_CATCH(unit, 12378)
}

void TMainForm::PointsListOfficialsComboChange()
{
    try {
        const QString text = SelectorTexts().Officials;
        StoreOfficialsChoice(CurrentHalf().NonComp, Defaults().FFactors, text);
        LoadOfficialsList(OfficialsList());
        SaveDefaults();
    }
    LOG_CATCH(unit, 12379)
}

void TMainForm::LoadPointsLists()
{
    try {
        const HeaderDataType& header = Race().Sexes[CurrentSexOrMen()].NonComp.Header;
        // The choices of another folder or race kind.
        const QString choicesKey = QStringLiteral("%1|%2").arg(PointsListFolder(header)).arg(
            static_cast<int>(PointsListKindOf(header)));
        if (choicesKey != choicesKey_) {
            choicesKey_ = choicesKey;
            FindPointsListFiles();
        }
        // A refresh that only re-selects the sport reads nothing again.
        ReadNationalList(true);
        ReadFISList(true);
    }
    LOG_CATCH(unit, 12380)
}

void TMainForm::ReloadFromSeedList1Click()
{
    try {
        // Nothing to reload from: nobody loses points.
        if (USSAList().Count() == 0 && FISList().Count() == 0) {
            Prompt().Information(NoPointsListLoadedText);
            return;
        }
        TReloadFromSeedListOptionsForm* form = ReloadFromSeedListOptionsForm();
        if (!form)
            return;
        int top = 0, bottom = 0;
        SelectionEnds(top, bottom);
        const bool block = top > 0 && bottom > top;
        const int last = LastSelectedRow();
        const int first = FirstSelectedRow();
        form->SetRange(block, last - first + 1);
        if (ShowModal(*form) != QDialog::Accepted)
            return;
        SexType& half = CurrentHalf();
        const ReloadOutcome outcome = ReloadFromPointsLists(half, first, std::min(last, half.NumberComps),
                                                            form->Mode(), USSAList(), FISList());
        Prompt().Information(ReloadFinishedText(outcome.Misses, outcome.NationalNotLoaded, outcome.FISNotLoaded));
        RefreshCompetitorGrid(half);
    }
    LOG_CATCH(unit, 12381)
}

void TMainForm::USCSADownloadButtonClick()
{
    try {
        if (USCSADownloadingLabel) {
            USCSADownloadingLabel->setVisible(true);
            USCSADownloadingLabel->repaint();
        }
        const bool downloaded = DownloadUSCSAList();
        if (USCSADownloadingLabel)
            USCSADownloadingLabel->setVisible(false);
        if (!downloaded) {
            Prompt().Error(QStringLiteral("Sorry, unable to download USCSA Competitor List"));
            return;
        }
        if (USCSALabel2)
            USCSALabel2->setText(USCSAListDateText());
        Prompt().Information(QStringLiteral("USCSA Competitor List Downloaded"));
    }
    LOG_CATCH(unit, 12382)
}

void TMainForm::USCSACheckBoxClick()
{
    try {
        auto* event = findChild<QCheckBox*>(QStringLiteral("USCSACheckBox"));
        const bool on = event && event->isChecked();
        if (TLogSerialOutputForm* log = LogSerialOutputForm())
            log->ShowUSCSACheckBox(on);
        if (on) {
            QDir().mkpath(USCSAListFolder());
            if (QFileInfo::exists(USCSAListFile())) {
                if (USCSALabel2)
                    USCSALabel2->setText(USCSAListDateText());
                LoadUSCSAList();
            }
        }
        // The switch is stored with the half; the layout shows the
        // collegiate controls while it is on.
        NonCompType& nonComp = CurrentHalf().NonComp;
        ScreenToHeader(nonComp);
        HeaderToScreen(nonComp);
        SetupMainWindowForRaceType();
    }
    LOG_CATCH(unit, 12390)
}

void TMainForm::USCSAShowClassClick()
{
    try {
        RefreshCompetitorGrid(CurrentHalf());
    }
    LOG_CATCH(unit, 12391)
}

void TMainForm::USCSADownloadHelpButtonClick()
{
    try {
        Prompt().Information(QStringLiteral(
            "This will download the latest Competitor List directly from\rUSCSA. This data is required to verify USCSA "
            "membership.\r\rYou should always use an up-to-date Competitor List, so\rbe sure to download again before "
            "a new event."));
    }
    LOG_CATCH(unit, 12392)
}

void TMainForm::SendUSCSAButtonClick()
{
    try {
        const QString error = USCSAClassesError(CurrentHalf());
        if (!error.isEmpty()) {
            Prompt().Error(error);
            return;
        }
        TConnectToUSCSAForm* upload = ConnectToUSCSAForm();
        if (!upload)
            throw EProgramError(QStringLiteral("ConnectToUSCSAForm not created"));
        upload->VersionNumber = TindrelVersionNumber;
        upload->RevisionNumber = TindrelRevisionNumber;
        upload->exec();
    }
    LOG_CATCH(unit, 12393)
}
