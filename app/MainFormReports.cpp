#include "app/MainFormReports.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "app/AboutBox.h"
#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "app/MainFormPtbCommands.h"
#include "app/logic/ReportCommands.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Exceptions.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "reports/GraphicReportModel.h"
#include "reports/PrintReport.h"
#include "reports/windows/PrintForm.h"
#include "reports/windows/PrintGraphicsNewForm.h"
#include "reports/windows/ReportHeadersForm.h"

namespace {

const QString unit = QStringLiteral("Main");
const QString popUpName = QStringLiteral("PrintPopUp");

// Any mouse button released over the Report button opens the pop-up.
class PrintButtonWatcher final : public QObject {
public:
    PrintButtonWatcher(TMainForm& form, QObject* parent) : QObject(parent), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            PrintButtonMouseUp(form_);
        return QObject::eventFilter(watched, event);
    }

private:
    TMainForm& form_;
};

// ---------------------------------------------------------------- the report windows

TPrintGraphicsNewForm* GraphicWindow();

class MainWindowReportViews final : public ReportCommandViews {
public:
    explicit MainWindowReportViews(TMainForm& form) : form_(form) {}
    bool AutoSort() override { return Defaults().Options.AutoSort; }
    int FirstSelectedRow() override { return form_.FirstSelectedRow(); }
    int LastSelectedRow() override { return form_.LastSelectedRow(); }
    void ShowPrintPreview() override
    {
        TPrintForm* preview = PrintForm();
        if (!preview)
            throw EProgramError(QStringLiteral("PrintForm not created"));
        preview->exec();
    }
    void SetDoingGraphicsReport(bool on) override { ::SetDoingGraphicsReport(on); }
    bool ShowGraphicOptions(const QString& title, int condensedNum) override
    {
        TPrintGraphicsNewForm* window = GraphicWindow();
        GraphicReport().CondensedNum = condensedNum;
        window->LTNameEdit->setText(title);
        return window->exec() == QDialog::Accepted;
    }
    void GenerateReport() override { GraphicWindow()->GenerateReport(); }
    bool ZebraStriping() override { return GraphicWindow()->ZebraStripingCheckBox->isChecked(); }
    void SetZebraStriping(bool on) override { GraphicWindow()->ZebraStripingCheckBox->setChecked(on); }
    void RefreshCompetitorGrid() override { ::RefreshCompetitorGrid(CurrentHalf()); }

private:
    TMainForm& form_;
};

TPrintGraphicsNewForm* GraphicWindow()
{
    TPrintGraphicsNewForm* window = PrintGraphicsNewForm();
    if (!window)
        throw EProgramError(QStringLiteral("PrintGraphicsNewForm not created"));
    return window;
}

// ---------------------------------------------------------------- the commands

// A report command of the pop-up.
struct ReportCommand {
    bool Graphic = false;
    // Judged events print their current round as it stands.
    bool NeverSortJudged = false;
    std::function<QString(const HeaderDataType&)> Title;
    int CondensedNum = 0;
    bool NeedsThreeRuns = false;
    bool WithoutZebraStriping = false;
    // A graphic item that makes its text report in these races.
    std::function<bool(const HeaderDataType&)> TextIn;
    ReportEntryPoint Entry;
};

PrintReport& Engine() { return TheReportEngine(); }

// The current half's header; before a race is set up (no current half) an
// empty one, in which the reports' items are as for a plain race.
HeaderDataType CurrentHeader()
{
    const int sex = Race().CurrentSex;
    if (sex != 1 && sex != 2)
        return HeaderDataType{};
    return CurrentHalf().NonComp.Header;
}

// The commands whose reports are part of the program, by item name.
const QHash<QString, ReportCommand>& ReportCommandTable()
{
    static const QHash<QString, ReportCommand> table = [] {
        QHash<QString, ReportCommand> t;
        const auto text = [&t](const char* name, ReportEntryPoint entry, bool neverSortJudged = false) {
            ReportCommand c;
            c.NeverSortJudged = neverSortJudged;
            c.Entry = std::move(entry);
            t.insert(QLatin1String(name), c);
        };
        const auto graphic = [&t](const char* name, std::function<QString(const HeaderDataType&)> title,
                                  ReportEntryPoint entry, int condensedNum = 0, bool threeRuns = false) {
            ReportCommand c;
            c.Graphic = true;
            c.Title = std::move(title);
            c.CondensedNum = condensedNum;
            c.NeedsThreeRuns = threeRuns;
            c.Entry = std::move(entry);
            t.insert(QLatin1String(name), c);
        };
        const auto fixed = [](const char* title) {
            return [title](const HeaderDataType&) { return QLatin1String(title); };
        };
        const auto pointsList = [](int f, int l, bool s) { return Engine().PointsList(f, l, s); };
        const auto startList = [](bool handTimers) {
            return [handTimers](int f, int l, bool s) { return Engine().FirstRunStartList(f, l, s, handTimers); };
        };
        const auto runResults = [](int run) {
            return [run](int f, int l, bool s) { return Engine().RunResults(run, f, l, s); };
        };
        // An entry point without a result: its report is always shown.
        const auto made = [](void (PrintReport::*list)(int, int, bool)) {
            return [list](int f, int l, bool s) {
                (Engine().*list)(f, l, s);
                return true;
            };
        };
        const auto raceResults = [](bool training) {
            return [training](int f, int l, bool s) { return Engine().RaceResults(f, l, s, training, false); };
        };
        // The include question comes after SortFirst is settled.
        const auto secondRunList = [](bool (PrintReport::*list)(int, int, bool, bool, bool)) {
            return [list](int f, int l, bool s) {
                const bool include = IncludeNonFinishersInSecondRunList(CurrentHeader());
                return (Engine().*list)(f, l, s, include, include);
            };
        };

        graphic("GraphicsFormatPointsList", fixed("Points List"), pointsList);
        text("PointsListOriginalFormat1", pointsList);
        graphic("StartListGraphicsFormat1", FirstRunStartListTitle, startList(false));
        text("StartListOldFormat1", startList(false));
        graphic(
            "StartListCondensedGraphicsFormat", fixed("Run 1 Condensed St"),
            [](int f, int l, bool s) {
                Engine().GraphicsCondensedStartListRun1(f, l, s);
                return true;
            },
            1);
        graphic(
            "GraphicsFormat3Column1", fixed("Run 1 Condensed St"),
            [](int f, int l, bool s) {
                Engine().GraphicsCondensedStartListRun1_3Column(f, l, s);
                return true;
            },
            2);
        text("CondensedStartList1", [](int f, int l, bool s) { return Engine().FirstRunStartListCondensed(f, l, s); });
        text("StartListforhandtimers1", startList(true));
        graphic("Run1ResultsGraphicsFormat1", fixed("Run 1 Results"), runResults(1));
        text("Results1", runResults(1));
        graphic("Run2ResultsGraphicsFormat1", fixed("Run 2 Results"), runResults(2));
        text("Results2", runResults(2));
        graphic("Results6", fixed("Run 3 Results"), runResults(3), 0, true);
        text("StartList3", startList(false), true);
        text("StartListforhandtimers2", startList(true), true);

        graphic("StartListCondensedGraphicsFormatRun2", fixed("Run 2 Start List"),
                made(&PrintReport::GraphicsStartListRun2));
        text("StartList2", secondRunList(&PrintReport::SecondRunStartList));
        graphic("GraphicsFormat2ColumnsRun2", fixed("Run 2 Condensed St"),
                made(&PrintReport::GraphicsCondensedStartListRun2), 3);
        graphic("GraphicsFormat3ColumnsRun2", fixed("Run 2 Condensed St"),
                made(&PrintReport::GraphicsCondensedStartListRun2_3column), 4);
        text("CondensedStartList2", secondRunList(&PrintReport::SecondRunStartListCondensed));
        graphic("StartList6", fixed("Run 3 Start List"), made(&PrintReport::GraphicsStartListRun3), 0, true);
        graphic("N2Column1", fixed("Run 3 Condensed St"), made(&PrintReport::GraphicsCondensedStartListRun3), 3);
        graphic("N3Column1", fixed("Run 3 Condensed St"), made(&PrintReport::GraphicsCondensedStartListRun3), 4);

        text("TrainingResults1", raceResults(true));
        text("TrainingResults2", raceResults(true));
        text("RaceResults1", raceResults(false));
        graphic("RaceResultsGraphicsFormat", fixed("Race Results"), raceResults(false));
        t["RaceResultsGraphicsFormat"].TextIn = [](const HeaderDataType& h) {
            return RaceResultsBranchOf(h, true) != RaceResultsBranch::Other;
        };
        text("PenaltyReportOriginalFormat1", [](int f, int l, bool s) { return Engine().PenaltyReport(s, f, l); });
        // Generated whatever the calculation gave, without zebra striping.
        graphic("GraphicsFormatPenalty", fixed("Penalty Calculation"), [](int f, int l, bool s) {
            Engine().PenaltyReport(s, f, l);
            return true;
        });
        t["GraphicsFormatPenalty"].WithoutZebraStriping = true;
        // The printing timer's lists show their own preview window.
        const auto ptbList = [](PtbReportList list) {
            return [list](int f, int l, bool s) { return RunPtbReport(list, f, l, s); };
        };
        text("StartList4", ptbList(PtbReportList::StartList));
        text("N2ndRunStartList1", ptbList(PtbReportList::SecondRunStartList));
        text("Results4", ptbList(PtbReportList::Results));
        return t;
    }();
    return table;
}

bool IsLanguageItem(const QString& name) { return name == u"Language1" || name == u"English1" || name == u"French1"; }

// Whether an item can be chosen now: its report is part of the program and
// the race allows it; a sub-menu while any item under it can.
bool ItemAvailable(const QString& name, const HeaderDataType& header)
{
    for (const ReportMenuEntry& e : ReportMenuEntries()) {
        if (e.Name != name)
            continue;
        if (e.SubMenu) {
            for (const ReportMenuEntry& child : ReportMenuEntries())
                if (child.Parent == name && ItemAvailable(child.Name, header))
                    return true;
            return false;
        }
        if (name == u"DefineHeaderandFooterGraphics1")
            return true;
        return ReportItemEnabled(name, header) && ReportCommandTable().contains(name);
    }
    return false;
}

// Holds an item disabled while it is not available, whoever enables it.
void KeepAvailability(QAction* action)
{
    QObject::connect(action, &QAction::changed, action, [action] {
        if (action->isEnabled() && !ItemAvailable(action->objectName(), CurrentHeader()))
            action->setEnabled(false);
    });
}

// The main window's values that reports read.
void MainWindowToReportContext(TMainForm& form)
{
    ReportContext& ctx = TheReportContext();
    const auto comboText = [&form](const char* name) {
        auto* combo = form.findChild<QComboBox*>(QLatin1String(name));
        return combo ? combo->currentText() : QString();
    };
    ctx.NATListName[1] = comboText("PointsListUSSAMenCombo");
    ctx.NATListName[2] = comboText("PointsListUSSAWomenCombo");
    ctx.FISListName[1] = comboText("PointsListFISMenCombo");
    ctx.FISListName[2] = comboText("PointsListFISWomenCombo");
    if (auto* extra = form.findChild<QLineEdit*>(QStringLiteral("ExtraLineForReportEdit"))) {
        ctx.ExtraLine = extra->text();
        ctx.ExtraLineVisible = extra->isVisibleTo(&form);
    }
    ctx.VersionNumber = TindrelVersionNumber;
    ctx.RevisionNumber = TindrelRevisionNumber;
}

void RunCommand(TMainForm& form, const ReportCommand& c, int site)
{
    MainWindowToReportContext(form);
    MainWindowReportViews views(form);
    const HeaderDataType header = CurrentHeader();
    const ReportSort sort = c.NeverSortJudged && (IsHalfPipe(header) || IsSlopestyle(header) || IsBigAir(header))
                                ? ReportSort::Never
                                : ReportSort::Ask;
    if (c.Graphic && !(c.TextIn && c.TextIn(header)))
        RunGraphicReport(views, site, sort, c.Title ? c.Title(header) : QString(), c.CondensedNum, c.Entry,
                         c.NeedsThreeRuns, &header, c.WithoutZebraStriping);
    else
        RunTextReport(views, site, sort, c.Entry);
}

}  // namespace

// ---------------------------------------------------------------- the pop-up

QMenu* PrintPopUp(const TMainForm& form) { return form.findChild<QMenu*>(popUpName, Qt::FindDirectChildrenOnly); }

QMenu* CreatePrintPopUp(TMainForm& form)
{
    if (QMenu* existing = PrintPopUp(form))
        return existing;
    auto* popUp = new QMenu(&form);
    popUp->setObjectName(popUpName);
    QHash<QString, QMenu*> menus;
    for (const ReportMenuEntry& e : ReportMenuEntries()) {
        QMenu* parent = e.Parent.isEmpty() ? popUp : menus.value(e.Parent, popUp);
        QAction* action = nullptr;
        if (e.SubMenu) {
            QMenu* sub = parent->addMenu(e.Caption);
            sub->setObjectName(e.Name);
            // The layout shows and hides a sub-menu through its item.
            sub->menuAction()->setObjectName(e.Name);
            menus.insert(e.Name, sub);
            action = sub->menuAction();
        } else {
            action = parent->addAction(e.Caption);
            action->setObjectName(e.Name);
            const QString name = e.Name;
            QObject::connect(action, &QAction::triggered, &form, [&form, name] { PrintPopUpItemClick(form, name); });
        }
        if (e.Hidden)
            action->setVisible(false);
        if (!IsLanguageItem(e.Name)) {
            action->setEnabled(ItemAvailable(e.Name, CurrentHeader()));
            KeepAvailability(action);
        }
    }
    form.AuditReport = menus.value(QStringLiteral("AuditReport"));
    QObject::connect(popUp, &QMenu::aboutToShow, &form, [&form] { PrintPopUpPopup(form); });

    // The Report button, after the Sort button.
    if (!form.findChild<QPushButton*>(QStringLiteral("PrintButton")) && form.CompToolPanel) {
        auto* row = qobject_cast<QHBoxLayout*>(form.CompToolPanel->layout());
        auto* button = new QPushButton(QStringLiteral("Report"), form.CompToolPanel);
        button->setObjectName(QStringLiteral("PrintButton"));
        button->setEnabled(false);
        if (row) {
            const int at = form.SortButton ? row->indexOf(form.SortButton) : -1;
            row->insertWidget(at >= 0 ? at + 1 : row->count(), button);
        }
        button->installEventFilter(new PrintButtonWatcher(form, button));
        form.PrintButton = button;
    }
    SetReportLanguage(form);
    // Reading the defaults file shows the language it holds.
    const QPointer<TMainForm> guarded(&form);
    DefaultsFileHooks().SetReportLanguage = [guarded](int) {
        if (guarded)
            SetReportLanguage(*guarded);
    };
    return popUp;
}

QPoint PrintPopUpPoint(const QPoint& windowTopLeft, const QPoint& buttonTopLeft)
{
    return {windowTopLeft.x() + buttonTopLeft.x() + 8, windowTopLeft.y() + 96};
}

void PrintButtonMouseUp(TMainForm& form)
{
    try {
        QMenu* popUp = PrintPopUp(form);
        auto* button = form.findChild<QPushButton*>(QStringLiteral("PrintButton"));
        if (!popUp || !button)
            return;
        popUp->popup(PrintPopUpPoint(form.pos(), button->pos()));
    }
    LOG_CATCH(unit, 6400)
}

void PrintPopUpPopup(TMainForm& form)
{
    try {
        QMenu* popUp = PrintPopUp(form);
        if (!popUp)
            return;
        const HeaderDataType header = CurrentHeader();
        for (QAction* a : popUp->findChildren<QAction*>())
            if (!a->objectName().isEmpty() && !IsLanguageItem(a->objectName()))
                a->setEnabled(ItemAvailable(a->objectName(), header));
        for (QMenu* m : popUp->findChildren<QMenu*>())
            if (!IsLanguageItem(m->objectName()))
                m->menuAction()->setEnabled(ItemAvailable(m->objectName(), header));
    }
    LOG_CATCH(unit, 6401)
}

// ---------------------------------------------------------------- report language

void SetReportLanguage(TMainForm& form)
{
    try {
        auto* language = form.findChild<QMenu*>(QStringLiteral("Language1"));
        auto* english = form.findChild<QAction*>(QStringLiteral("English1"));
        auto* french = form.findChild<QAction*>(QStringLiteral("French1"));
        if (!language || !english || !french)
            return;
        const int l = Defaults().ReportLanguage;
        if (l != 0 && l != 1)
            return;
        language->setTitle(l == 0 ? QStringLiteral("Report Language (English)")
                                  : QStringLiteral("Report Language (French)"));
        english->setEnabled(l == 1);
        french->setEnabled(l == 0);
    }
    LOG_CATCH(unit, 6402)
}

void English1Click(TMainForm& form)
{
    try {
        Defaults().ReportLanguage = 0;
        SaveDefaultsFile();
        SetReportLanguage(form);
    }
    LOG_CATCH(unit, 6403)
}

void French1Click(TMainForm& form)
{
    try {
        Defaults().ReportLanguage = 1;
        SaveDefaultsFile();
        SetReportLanguage(form);
        Prompt().Information(QStringLiteral(
            "Note:\r\rNot all reports have been converted to French.\rBut, most reports contain common sections, "
            "such\ras header and footer that may have been\rconverted. So, reports that havn't been\rconverted may be "
            "a mix of English and French."));
    }
    LOG_CATCH(unit, 6404)
}

// ---------------------------------------------------------------- the commands

void PrintPopUpItemClick(TMainForm& form, const QString& name)
{
    try {
        if (name == u"English1")
            return English1Click(form);
        if (name == u"French1")
            return French1Click(form);
        if (name == u"DefineHeaderandFooterGraphics1") {
            if (TReportHeadersForm* headers = ReportHeadersForm())
                headers->exec();
            return;
        }
        const auto it = ReportCommandTable().constFind(name);
        if (it == ReportCommandTable().cend() || !ItemAvailable(name, CurrentHeader()))
            return;
        RunCommand(form, *it, 6410);
    }
    LOG_CATCH(unit, 6405)
}
