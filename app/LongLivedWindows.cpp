/*
 * Creates the windows that last for the whole run, keeps track of them and destroys them at the
 * end. LongLivedWindowTable describes the windows as entries of small functions;
 * CreateLongLivedWindows walks such a table and appends each window it gets to the list behind
 * owned(); DestroyLongLivedWindows empties that list from its end. The list is therefore the
 * record of creation order, and windows adopted later join its tail. Windows are held through
 * QPointer, so one that was deleted elsewhere leaves an empty pointer, not a dangling one.
 */
#include "app/LongLivedWindows.h"

#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/AboutBox.h"
#include "app/CaptureDiagnosticsForm.h"
#include "app/CaptureDiagnosticsSendForm.h"
#include "app/HelpWindows.h"
#include "app/MainForm.h"
#include "app/Masters2ndRunOptionsSortOnlyForm.h"
#include "app/MastersSkiDataSelectForm.h"
#include "app/OverbyteHTTPForm.h"
#include "app/ReloadFromSeedListOptionsForm.h"
#include "app/UpdateCheck.h"
#include "competitors/DSQJudgeAndNoteForm.h"
#include "competitors/DefaultsForm.h"
#include "competitors/LoadPointsListForm.h"
#include "competitors/ManualStartNumberEntryForm.h"
#include "competitors/MoveForm.h"
#include "competitors/NewFTPForm.h"
#include "competitors/NewSeasonForm.h"
#include "competitors/NotesForm.h"
#include "competitors/OfficialsDBForm.h"
#include "competitors/OfficialsMatchForm.h"
#include "competitors/SelectOfficialForm.h"
#include "core/ErrorLog.h"
#include "exchange/windows/ConnectToUSCSAForm.h"
#include "exchange/windows/EmailRaceFileForm.h"
#include "exchange/windows/FISLiveSendResultsForm.h"
#include "exchange/windows/FISLiveSetRunForm.h"
#include "exchange/windows/MastersFisGenderForm.h"
#include "exchange/windows/RTManageAttachmentsForm.h"
#include "exchange/windows/RTMessageForm.h"
#include "exchange/windows/SkiDataEMailForm2.h"
#include "exchange/windows/SkiDataForm.h"
#include "exchange/windows/Vola2Form.h"
#include "exchange/windows/VolaOpenForm.h"
#include "reports/windows/CompetitorListsOptionsForm.h"
#include "reports/windows/CondensedReportOptionsForm.h"
#include "reports/windows/GraphicsReportProgressForm.h"
#include "reports/windows/Masters2ndRunOptionsForm.h"
#include "reports/windows/PDFSaveNameForm.h"
#include "reports/windows/PositionGraphicForm.h"
#include "reports/windows/PrintForm.h"
#include "reports/windows/PrintGraphicsNewForm.h"
#include "app/ReportUploadStep.h"
#include "exchange/FISLiveRaceMessages.h"
#include "exchange/FISLiveSender.h"
#include "reports/windows/PrintGraphicsPreviewForm.h"
#include "reports/windows/RefereeReportForm.h"
#include "reports/windows/ReportHeadersForm.h"
#include "reports/windows/ReportOptionsForm.h"
#include "reports/windows/TeamScoringForm.h"
#include "scoring/windows/AssignBXRanksForm.h"
#include "scoring/windows/AssignJudgesScoresForm.h"
#include "scoring/windows/EETForm.h"
#include "scoring/windows/ParaInfoForm.h"
#include "timing/devices/AnnouncerScreenForm.h"
#include "timing/devices/BrackwinServerForm.h"
#include "timing/devices/CustomScoreboardInstructionsForm.h"
#include "timing/devices/DSDisplayImageForm.h"
#include "timing/devices/DSLogoExplanationForm.h"
#include "timing/devices/DSLogosForm.h"
#include "timing/devices/DSPostingBoardForm.h"
#include "timing/devices/DSTODEditForm.h"
#include "timing/devices/DSTODForm.h"
#include "timing/devices/DSTimeForm.h"
#include "timing/devices/DSTimingForm.h"
#include "timing/devices/DakForm.h"
#include "timing/devices/EditCustomReportForm.h"
#include "timing/devices/KeyPadLogForm.h"
#include "timing/devices/LogSerialOutputForm.h"
#include "timing/devices/RTNMCustomForm.h"
#include "timing/devices/RTNMDefineForm.h"
#include "timing/devices/SRT1000OptionsForm.h"
#include "timing/devices/SingleCourseAnnouncerForm.h"
#include "timing/devices/SummitSRT1000Form.h"
#include "timing/devices/TIMY3GuideForm.h"
#include "timing/devices/TimerSimulatorForm.h"
#include "timing/devices/TimingLogForm.h"
#include "timing/devices/TimingPopUpForm.h"
#include "timing/devices/TimingTestForm.h"
#include "timing/devices/USBTimyForm.h"
#include "timing/screens/EditCourseForm.h"
#include "timing/screens/SingleCourseForm.h"
#include "timing/screens/TimeEntryForm.h"
#include "timing/screens/TimingScreenRegistry.h"

namespace {
// Passed to LOG_CATCH together with a number, 1 for a window that could not be made and 2 for a
// FormCreate that threw.
const QString unit = QStringLiteral("Tindrel");

// One window of the list. The class name is stored apart from the pointer so that it can still be
// listed after the window itself has gone.
struct Owned {
    QString ClassName;
    QPointer<QWidget> Window;
};
// The list in creation order. Destruction relies on that order, so add only at the end.
std::vector<Owned>& owned()
{
    // A static inside the function is built on the first call, so the list is ready however early
    // another part of the program asks for it.
    static std::vector<Owned> windows;
    return windows;
}

// The update window has no global of its own that its class fills in; registerTimingScreens stores
// it here and SoftwareUpdateForm() reads it back.
QPointer<TSoftwareUpdateForm>& softwareUpdateForm()
{
    // As a QPointer it turns null by itself when the window is deleted, so nothing has to reset it
    // at the end of the run.
    static QPointer<TSoftwareUpdateForm> form;
    return form;
}

// The timing screens that the race library asks about.
void registerTimingScreens(const QString& className, QWidget* window)
{
    // The match is on the ClassName text of the table entry, not on the real type. A changed
    // string in the table would leave the window unregistered without an error, and an entry named
    // TSoftwareUpdateForm must really make that class, because the cast below does not check it.
    if (className == QLatin1String("TSingleCourseForm"))
        TimingScreenWindows().SetWindow(TimingScreen::SingleCourse, window);
    else if (className == QLatin1String("TSoftwareUpdateForm"))
        softwareUpdateForm() = static_cast<TSoftwareUpdateForm*>(window);
}
}  // namespace

namespace {
// A window of the table: made unless its global has made it already (some
// make their window on first use), reached through its global.
template <class Window, Window* (*Global)()>
LongLivedWindowEntry entry(const QString& className)
{
    // Global is a template argument, so the lambdas capture nothing and each class gets its own
    // functions. The third member, FormCreate, stays null, which CreateLongLivedWindows takes to
    // mean there is nothing to run.
    return {className,
            []() -> QWidget* {
                // Asking the global first avoids a second instance. A global that makes its window
                // on first use returns it here; one that only reports an existing window returns
                // null, and the window is then made without a parent, so the list has to delete
                // it.
                Window* window = Global();
                return window ? window : new Window();
            },
            nullptr, []() -> QWidget* { return Global(); }};
}

// Like entry, for classes whose FormCreate method must run once the window exists and is in the
// list.
template <class Window, Window* (*Global)()>
LongLivedWindowEntry entryWithFormCreate(const QString& className)
{
    // The window handed to FormCreate is the one Create returned, so it is a Window and the
    // unchecked cast holds.
    LongLivedWindowEntry e = entry<Window, Global>(className);
    e.FormCreate = [](QWidget* window) { static_cast<Window*>(window)->FormCreate(); };
    return e;
}
// The live results message window sends to FIS Live through the main
// window's sender.
LongLivedWindowEntry messageEntry()
{
    // The two callbacks are set in FormCreate, not in the window's constructor, so the message
    // window itself needs no knowledge of the main window.
    LongLivedWindowEntry e = entry<TRTMessageForm, RTMessageForm>(QStringLiteral("TRTMessageForm"));
    e.FormCreate = [](QWidget* window) {
        auto* message = static_cast<TRTMessageForm*>(window);
        // MainForm() is looked up at every call and not captured. If the main window could not be
        // made, or has gone, the answer is simply false.
        message->FISLiveActive = [] {
            TMainForm* form = MainForm();
            return form && form->FISLive().Active();
        };
        // Without a main window the text is dropped silently, so a caller that needs to know
        // should ask FISLiveActive first.
        message->SendToFISLive = [](const QString& text) {
            if (TMainForm* form = MainForm())
                form->FISLiveMessages().FISLiveSendMessage(text);
        };
    };
    return e;
}

// The graphic report window uploads its reports of a registered race.
LongLivedWindowEntry graphicReportEntry()
{
    // Here FormCreate only hands the window its upload function; the class needs no FormCreate
    // method for this.
    LongLivedWindowEntry e = entry<TPrintGraphicsNewForm, PrintGraphicsNewForm>(QStringLiteral("TPrintGraphicsNewForm"));
    e.FormCreate = [](QWidget* window) { static_cast<TPrintGraphicsNewForm*>(window)->UploadReport = UploadGraphicReport; };
    return e;
}
}  // namespace

// The order of the entries is the order of creation and, reversed, of destruction. TMainForm has
// to stay first: the first window made is the one whose closing ends the program, and being
// destroyed last it outlives the windows that call back into it.
const std::vector<LongLivedWindowEntry>& LongLivedWindowTable()
{
    // Built once, on the first call, and then shared by reference. Building it makes no window;
    // the entries only hold functions that do.
    static const std::vector<LongLivedWindowEntry> table = {
        entryWithFormCreate<TMainForm, MainForm>(QStringLiteral("TMainForm")),
        entry<TDefaultsForm, DefaultsForm>(QStringLiteral("TDefaultsForm")),
        entryWithFormCreate<TAboutBox, AboutBox>(QStringLiteral("TAboutBox")),
        entry<TTimeEntryForm, TimeEntryForm>(QStringLiteral("TTimeEntryForm")),
        entry<TMoveForm, MoveForm>(QStringLiteral("TMoveForm")),
        entry<TPrintForm, PrintForm>(QStringLiteral("TPrintForm")),
        entry<TReportOptionsForm, ReportOptionsForm>(QStringLiteral("TReportOptionsForm")),
        entry<TTimingTestForm, TimingTestForm>(QStringLiteral("TTimingTestForm")),
        entry<TTimingLogForm, TimingLogForm>(QStringLiteral("TTimingLogForm")),
        entry<TSingleCourseForm, SingleCourseForm>(QStringLiteral("TSingleCourseForm")),
        entry<TManualStartNumberEntryForm, ManualStartNumberEntryForm>(QStringLiteral("TManualStartNumberEntryForm")),
        entry<TAssignJudgesScoresForm, AssignJudgesScoresForm>(QStringLiteral("TAssignJudgesScoresForm")),
        entry<TAssignBXRanksForm, AssignBXRanksForm>(QStringLiteral("TAssignBXRanksForm")),
        entry<TKeyPadLogForm, KeyPadLogForm>(QStringLiteral("TKeyPadLogForm")),
        entry<TSummitSRT1000Form, SummitSRT1000Form>(QStringLiteral("TSummitSRT1000Form")),
        entry<TSRT1000OptionsForm, SRT1000OptionsForm>(QStringLiteral("TSRT1000OptionsForm")),
        messageEntry(),
        entry<TRTManageAttachmentsForm, RTManageAttachmentsForm>(QStringLiteral("TRTManageAttachmentsForm")),
        entry<TLogSerialOutputForm, LogSerialOutputForm>(QStringLiteral("TLogSerialOutputForm")),
        entry<TEETForm, EETForm>(QStringLiteral("TEETForm")),
        entry<TSelectOfficialForm, SelectOfficialForm>(QStringLiteral("TSelectOfficialForm")),
        entry<TTimingPopUpForm, TimingPopUpForm>(QStringLiteral("TTimingPopUpForm")),
        entry<TNewSeasonForm, NewSeasonForm>(QStringLiteral("TNewSeasonForm")),
        entry<TSoftwareUpdateForm, SoftwareUpdateForm>(QStringLiteral("TSoftwareUpdateForm")),
        entry<TRTNMDefineForm, RTNMDefineForm>(QStringLiteral("TRTNMDefineForm")),
        entry<TRTNMCustomForm, RTNMCustomForm>(QStringLiteral("TRTNMCustomForm")),
        entry<TLogoHelpForm, LogoHelpForm>(QStringLiteral("TLogoHelpForm")),
        entry<TUSBTimyForm, USBTimyForm>(QStringLiteral("TUSBTimyForm")),
        entry<TBrackwinServerForm, BrackwinServerForm>(QStringLiteral("TBrackwinServerForm")),
        entry<TOverbyteHTTPForm, OverbyteHTTPForm>(QStringLiteral("TOverbyteHTTPForm")),
        entry<TMastersSkiDataSelectForm, MastersSkiDataSelectForm>(QStringLiteral("TMastersSkiDataSelectForm")),
        entry<TMasters2ndRunOptionsSortOnlyForm, Masters2ndRunOptionsSortOnlyForm>(
            QStringLiteral("TMasters2ndRunOptionsSortOnlyForm")),
        entry<TCondensedReportOptionsForm, CondensedReportOptionsForm>(QStringLiteral("TCondensedReportOptionsForm")),
        entry<TCompetitorListsOptionsForm, CompetitorListsOptionsForm>(QStringLiteral("TCompetitorListsOptionsForm")),
        entry<TDakForm, DakForm>(QStringLiteral("TDakForm")),
        entry<TConnectToUSCSAForm, ConnectToUSCSAForm>(QStringLiteral("TConnectToUSCSAForm")),
        entry<TAnnouncerScreenForm, AnnouncerScreenForm>(QStringLiteral("TAnnouncerScreenForm")),
        entry<TReloadFromSeedListOptionsForm, ReloadFromSeedListOptionsForm>(
            QStringLiteral("TReloadFromSeedListOptionsForm")),
        entry<TOfficialsMatchForm, OfficialsMatchForm>(QStringLiteral("TOfficialsMatchForm")),
        entry<TLoadPointsListForm, LoadPointsListForm>(QStringLiteral("TLoadPointsListForm")),
        entry<TNewFTPForm, NewFTPForm>(QStringLiteral("TNewFTPForm")),
        entry<TNotesForm, NotesForm>(QStringLiteral("TNotesForm")),
        entry<TReportHeadersForm, ReportHeadersForm>(QStringLiteral("TReportHeadersForm")),
        entry<TPositionGraphicForm, PositionGraphicForm>(QStringLiteral("TPositionGraphicForm")),
        entry<TPrintGraphicsPreviewForm, PrintGraphicsPreviewForm>(QStringLiteral("TPrintGraphicsPreviewForm")),
        entry<TEmailRaceFileForm, EmailRaceFileForm>(QStringLiteral("TEmailRaceFileForm")),
        entry<TSkiDataEMailForm2, SkiDataEMailForm2>(QStringLiteral("TSkiDataEMailForm2")),
        entry<TTimerSimulatorForm, TimerSimulatorForm>(QStringLiteral("TTimerSimulatorForm")),
        entry<TVolaOpenForm, VolaOpenForm>(QStringLiteral("TVolaOpenForm")),
        entry<TVola2Form, Vola2Form>(QStringLiteral("TVola2Form")),
        entry<TFISLiveSendResultsForm, FISLiveSendResultsForm>(QStringLiteral("TFISLiveSendResultsForm")),
        entry<TFISLiveSetRunForm, FISLiveSetRunForm>(QStringLiteral("TFISLiveSetRunForm")),
        graphicReportEntry(),
        entry<TMasters2ndRunOptionsForm, Masters2ndRunOptionsForm>(QStringLiteral("TMasters2ndRunOptionsForm")),
        entry<TGraphicsReportProgressForm, GraphicsReportProgressForm>(QStringLiteral("TGraphicsReportProgressForm")),
        entry<TTeamScoringForm, TeamScoringForm>(QStringLiteral("TTeamScoringForm")),
        entry<TCaptureDiagnosticsForm, CaptureDiagnosticsForm>(QStringLiteral("TCaptureDiagnosticsForm")),
        entry<TCaptureDiagnosticsSendForm, CaptureDiagnosticsSendForm>(QStringLiteral("TCaptureDiagnosticsSendForm")),
        entry<TEditCustomReportForm, EditCustomReportForm>(QStringLiteral("TEditCustomReportForm")),
        entry<TCustomScoreboardInstructionsForm, CustomScoreboardInstructionsForm>(
            QStringLiteral("TCustomScoreboardInstructionsForm")),
        entry<TDSTimeForm, DSTimeForm>(QStringLiteral("TDSTimeForm")),
        entry<TDSTimingForm, DSTimingForm>(QStringLiteral("TDSTimingForm")),
        entry<TDSPostingBoardForm, DSPostingBoardForm>(QStringLiteral("TDSPostingBoardForm")),
        entry<TEditCourseForm, EditCourseForm>(QStringLiteral("TEditCourseForm")),
        entry<TDSTODForm, DSTODForm>(QStringLiteral("TDSTODForm")),
        entry<TDSTODEditForm, DSTODEditForm>(QStringLiteral("TDSTODEditForm")),
        entry<TMastersFisGenderForm, MastersFisGenderForm>(QStringLiteral("TMastersFisGenderForm")),
        entry<TSkiDataForm, SkiDataForm>(QStringLiteral("TSkiDataForm")),
        entry<TPDFSaveNameForm, PDFSaveNameForm>(QStringLiteral("TPDFSaveNameForm")),
        entry<TSingleCourseAnnouncerForm, SingleCourseAnnouncerForm>(QStringLiteral("TSingleCourseAnnouncerForm")),
        entry<TParaInfoForm, ParaInfoForm>(QStringLiteral("TParaInfoForm")),
        entry<TDSDisplayImageForm, DSDisplayImageForm>(QStringLiteral("TDSDisplayImageForm")),
        entry<TParaPointsListInfoForm, ParaPointsListInfoForm>(QStringLiteral("TParaPointsListInfoForm")),
        entry<TTIMY3GuideForm, TIMY3GuideForm>(QStringLiteral("TTIMY3GuideForm")),
        entry<TRefereeReportForm, RefereeReportForm>(QStringLiteral("TRefereeReportForm")),
        entry<TDSQJudgeAndNoteForm, DSQJudgeAndNoteForm>(QStringLiteral("TDSQJudgeAndNoteForm")),
        entry<TOfficialsDBForm, OfficialsDBForm>(QStringLiteral("TOfficialsDBForm")),
        entry<TDSLogosForm, DSLogosForm>(QStringLiteral("TDSLogosForm")),
        entry<TDSLogoExplanationForm, DSLogoExplanationForm>(QStringLiteral("TDSLogoExplanationForm")),
    };
    // The reference stays valid for the rest of the run, which lets the table serve as a default
    // argument.
    return table;
}

// Works through any table, not just the standard one. A window that fails does not stop the ones
// after it.
void CreateLongLivedWindows(const std::vector<LongLivedWindowEntry>& table)
{
    for (const LongLivedWindowEntry& entry : table) {
        // Declared outside the try block so that it is still null after an exception, which the
        // check below uses to skip the entry.
        QWidget* window = nullptr;
        try {
            window = entry.Create();
        }
        // A throwing constructor ends here: it is logged, nothing enters the list, and the loop
        // goes on with the next entry.
        LOG_CATCH(unit, 1)
        if (!window)
            continue;
        // Must be read before the push below. With an empty list it is true for the first window;
        // for the second the list holds one entry and it is false. It goes by windows made, not by
        // table position, so if the first entry fails the next window made takes over this role.
        const bool first = owned().empty();
        // The window joins the list before its FormCreate runs, so it is destroyed at the end even
        // if FormCreate throws.
        owned().push_back({entry.ClassName, window});
        // An open window that kept this attribute would hold the application up after the main
        // window has closed.
        window->setAttribute(Qt::WA_QuitOnClose, first);
        registerTimingScreens(entry.ClassName, window);
        // Runs before the later entries are created. The main window's FormCreate, for example,
        // cannot count on the windows below it in the table having been made by this loop.
        if (entry.FormCreate) {
            try {
                entry.FormCreate(window);
            }
            // The window is kept although its start-up code stopped halfway, so it may be only
            // partly set up.
            LOG_CATCH(unit, 2)
        }
    }
}

// Hands over ownership: the caller must not delete the window from then on, though doing so would
// only empty the pointer in the list.
void AdoptLongLivedWindow(QWidget* window)
{
    if (!window)
        return;
    // Cleared without looking at the list, so an adopted window never decides when the program
    // ends.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    // There is no table entry to take a name from, so it comes from the Qt meta-object. A class
    // without Q_OBJECT would be listed under the name of its nearest base that has it.
    owned().push_back({QString::fromUtf8(window->metaObject()->className()), window});
}

void DestroyLongLivedWindows()
{
    // With windows A and B created and C adopted, the order is C, B, A. The list is tested again
    // on each pass, so a window adopted by a destructor is destroyed too.
    while (!owned().empty()) {
        QPointer<QWidget> window = owned().back().Window;
        // The entry leaves the list before the window is deleted, so code run by the destructor
        // never finds a half-destroyed window there. The local QPointer still holds it.
        owned().pop_back();
        // The pointer is null when the window has already been deleted, and deleting null does
        // nothing.
        delete window.data();
    }
}

// A window whose FormCreate threw is included, one that could not be made is not. After
// DestroyLongLivedWindows the result is empty.
QStringList LongLivedWindowsCreated()
{
    QStringList names;
    for (const Owned& o : owned())
        names << o.ClassName;
    return names;
}

// Null until the table's entry has been created, and again once the window is destroyed.
TSoftwareUpdateForm* SoftwareUpdateForm() { return softwareUpdateForm().data(); }
