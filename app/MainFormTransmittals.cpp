// "Send SkiData (XML) Files": the results transmittals of the current half,
// from the Activities menu and the button beside Report.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "app/AboutBox.h"
#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "app/MastersSkiDataSelectForm.h"
#include "app/ModalDialogs.h"
#include "app/logic/OfficialsLookup.h"
#include "competitors/lists/PointsLists.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "exchange/TransmittalRun.h"
#include "exchange/windows/MastersFisGenderForm.h"
#include "exchange/windows/SkiDataForm.h"

namespace {
const char* const unit = "Main";

// Gives an empty string when the form has no combo box of that name, so a renamed control shows up
// as blank data, not as an error.
QString ComboText(const TMainForm& form, const char* name)
{
    auto* combo = form.findChild<QComboBox*>(QLatin1String(name));
    return combo ? combo->currentText() : QString();
}

// isVisibleTo asks whether the control would show if the form did, so the answer holds while the
// form itself is hidden. A hidden parent in between makes it false, as does a missing control.
bool Shown(const TMainForm& form, const char* name)
{
    auto* w = form.findChild<QWidget*>(QLatin1String(name));
    return w && w->isVisibleTo(&form);
}

// Turns a missing window into an exception, so the steps can hold a plain reference and need no
// null checks.
TSkiDataForm& TransmittalWindow()
{
    TSkiDataForm* form = SkiDataForm();
    if (!form)
        throw EProgramError(QStringLiteral("SkiDataForm not created"));
    return *form;
}

}  // namespace

FisXmlContext TMainForm::TransmittalContext() const
{
    FisXmlContext context;
    context.AssistantRefereeShown = Shown(*this, "ComboBox8");
    context.CourseLengthShown = Shown(*this, "Edit27");
    if (auto* country = findChild<QLineEdit*>(QStringLiteral("Edit45")))
        context.CountryBox = country->text();
    context.PointsListUSSAMen = ComboText(*this, "PointsListUSSAMenCombo");
    context.PointsListUSSAWomen = ComboText(*this, "PointsListUSSAWomenCombo");
    context.PointsListFISMen = ComboText(*this, "PointsListFISMenCombo");
    context.Version = TindrelVersionNumber;
    // The masters FIS gender last chosen, until the window asks again.
    if (TMastersFisGenderForm* gender = MastersFisGenderForm())
        context.MastersGender = gender->ItemIndex();
    // Captures nothing and fetches the officials at each call, not when the context is built, so a
    // context held for a while does not carry an old list.
    context.OfficialNameByNumber = [](const QString& name, const QString& number) {
        const QVector<OfficialType>& entries = OfficialsList().Entries;
        return OfficialNameByNumber(std::span<const OfficialType>(entries.constData(), entries.size()), name, number);
    };
    return context;
}

void TMainForm::BuildTransmittalCommands()
{
    try {
        const QString caption = QStringLiteral("Send SkiData (XML) Files");
        if (Activities1) {
            SendSkiDataFile1 = new QAction(caption, Activities1);
            SendSkiDataFile1->setObjectName(QStringLiteral("SendSkiDataFile1"));
            SendSkiDataFile1->setStatusTip(
                QStringLiteral("Used to send results to FIS and/or your Local Governing Body"));
            SendSkiDataFile1->setToolTip(SendSkiDataFile1->statusTip());
            // The new action is not in this list yet: the menu owns it as its parent but does not
            // show it until insertAction.
            const QList<QAction*> items = Activities1->actions();
            QAction* after = LoadPointsLists1 ? LoadPointsLists1 : nullptr;
            const qsizetype at = after ? items.indexOf(after) : -1;
            // insertAction puts the action before the given one, so the item after
            // LoadPointsLists1 is wanted. With three items and LoadPointsLists1 at 1, that is
            // items[2]; when it is last, or absent (at is -1), nullptr appends to the end.
            Activities1->insertAction(at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr, SendSkiDataFile1);
            connect(SendSkiDataFile1, &QAction::triggered, this, &TMainForm::SendSkiDataFile1Click);
        }
        // The button on the "Factors / Lists" sheet, below "Load Points Lists".
        SkiDataButton = findChild<QPushButton*>(QStringLiteral("SkiDataButton"));
        // Looked up once, so the button must exist before this runs; without it the menu item
        // still works.
        if (SkiDataButton)
            connect(SkiDataButton, &QPushButton::clicked, this, &TMainForm::SendSkiDataFile1Click);
    }
    LOG_CATCH(unit, 8470)
}

void TMainForm::SendSkiDataFile1Click()
{
    try {
        // Throws before any step runs when the window is missing; the grid refresh below still
        // follows.
        TSkiDataForm& window = TransmittalWindow();
        const int first = FirstSelectedRow();
        const int last = LastSelectedRow();
        TransmittalSteps steps;
        steps.ChooseDestinations = [&window] { return window.ChooseDestinations(); };
        // The alpine flag picks the warning box, otherwise the plain confirmation; either way the
        // answer goes back unchanged.
        steps.ConfirmParallelOrder = [](const QString& text, bool alpine) {
            return alpine ? Prompt().WarningOkCancel(text) : Prompt().ConfirmOkCancel(text);
        };
        steps.AskMastersSex = [] {
            TMastersSkiDataSelectForm* form = MastersSkiDataSelectForm();
            if (!form)
                throw EProgramError(QStringLiteral("MastersSkiDataSelectForm not created"));
            // MaleResult is 2 and FemaleResult 3; whatever else comes back, such as 0 from Cancel
            // or Escape, counts as Cancelled.
            const int answer = ShowModal(*form);
            return answer == TMastersSkiDataSelectForm::MaleResult     ? MastersSex::Male
                   : answer == TMastersSkiDataSelectForm::FemaleResult ? MastersSex::Female
                                                                       : MastersSex::Cancelled;
        };
        steps.AskMastersFisGender = [] {
            TMastersFisGenderForm* form = MastersFisGenderForm();
            if (!form)
                throw EProgramError(QStringLiteral("MastersFisGenderForm not created"));
            // The dialog result is not used: the index is read however the window was closed.
            ShowModal(*form);
            return form->ItemIndex();
        };
        steps.WriteCoveringReport = [](SexType& half, int from, int to) {
            WriteCoveringReport(half, from, to, TindrelVersionNumber, TindrelRevisionNumber);
        };
        steps.MakeResultsFile = [](SexType& half, const FisXmlContext& context) {
            return MakeFISResultsFile(half, context);
        };
        steps.PreviewText = [] { return ReportPreviewText(); };
        steps.ShowGeneratedFiles = [&window] { window.ShowGeneratedFiles(); };
        // The context is built before the run asks anything, so its MastersGender is the earlier
        // choice; a new answer comes back through AskMastersFisGender.
        RunTransmittals(CurrentHalf(), first, last, TransmittalContext(), steps);
    }
    // Ending the first try here lets the grid refresh run even after a failed transmittal; the two
    // numbers tell the failures apart.
    LOG_CATCH(unit, 8471)
    try {
        ::RefreshCompetitorGrid(CurrentHalf());
    }
    LOG_CATCH(unit, 8472)
}
