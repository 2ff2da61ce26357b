// The main window's settings commands: the Activities menu (points lists,
// defaults, options, age classes, diagnostics capture), the Other Options
// pop-up's EET items and points-list reload, and the collegiate list's
// download button.
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "app/CaptureDiagnosticsForm.h"
#include "app/CompetitorGrid.h"
#include "app/MainForm.h"
#include "app/ModalDialogs.h"
#include "app/SettingsWindows.h"
#include "app/AboutBox.h"
#include "competitors/DefaultsForm.h"
#include "competitors/LoadPointsListForm.h"
#include "competitors/OptionsForm.h"
#include "core/CompetitorLists.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/RaceStore.h"
#include "scoring/windows/EETForm.h"
#include "scoring/windows/EditClassesForm.h"

namespace {
const char* const unit = "Main";
// Set only while Classes1Click shows its window, and owned by the OnDemandWindow there, so nobody
// else may delete it or keep it past that command.
TEditClassesForm* classesInstance = nullptr;

// A window made for one command: created, shown modally and freed, its
// global pointer set only while it exists, also when showing it fails.
template <typename T>
class OnDemandWindow {
public:
    // The window is built before the global is set, so a constructor that throws leaves the global
    // as it was.
    explicit OnDemandWindow(QWidget* parent, T** global = nullptr) : window_(new T(parent)), global_(global)
    {
        if (global_)
            *global_ = window_;
    }
    ~OnDemandWindow()
    {
        // The global is cleared only if it still points to this window, so a pointer set by
        // someone else in the meantime survives. It goes null before the delete, so code that runs
        // during the window's destruction no longer finds it there.
        if (global_ && *global_ == window_)
            *global_ = nullptr;
        delete window_;
    }
    // A copy would delete the same window a second time.
    OnDemandWindow(const OnDemandWindow&) = delete;
    OnDemandWindow& operator=(const OnDemandWindow&) = delete;
    T& operator*() const { return *window_; }

private:
    // Owned here although it also has a Qt parent: deleting it takes it off the parent's child
    // list, so the parent does not delete it again.
    T* window_;
    T** global_;
};

// The points-list download window, from the menu item or the header tab's
// button; a failure is logged under the caller's site.
void ShowLoadPointsListWindow(int site)
{
    // The window comes from its accessor and is not freed here. When there is none, the command
    // does nothing.
    try {
        if (TLoadPointsListForm* form = LoadPointsListForm())
            ShowModal(*form);
    }
    LOG_CATCH(unit, site)
}

}  // namespace

TEditClassesForm* EditClassesForm() { return classesInstance; }

// Run once, after the menu bar, OtherOptionsPopUp and the header tab's controls exist: a second
// run would add a second menu and connect the buttons twice. One try block covers everything, so
// an exception also skips all steps after it, including the three Connect calls at the end.
void TMainForm::BuildSettingsCommands()
{
    try {
        // Ties caption, object name and handler together. The menu owns the action; the returned
        // pointer is only kept for later access.
        const auto item = [this](QMenu* menu, const char* name, const QString& caption, void (TMainForm::*handler)()) {
            QAction* a = menu->addAction(caption);
            a->setObjectName(QLatin1String(name));
            connect(a, &QAction::triggered, this, handler);
            return a;
        };
        Activities1 = new QMenu(QStringLiteral("&Activities"), menuBar());
        Activities1->setObjectName(QStringLiteral("Activities1"));
        // Goes in just before Help; with a null action Qt appends the menu at the end of the bar
        // instead.
        menuBar()->insertMenu(Help1 ? Help1->menuAction() : nullptr, Activities1);
        LoadPointsLists1 = item(Activities1, "LoadPointsLists1", QStringLiteral("&Load Points Lists"),
                                &TMainForm::LoadPointsLists1Click);
        Activities1->addSeparator();
        Defaults1 = item(Activities1, "Defaults1", QStringLiteral("&Defaults"), &TMainForm::Defaults1Click);
        Defaults1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
        Options1 = item(Activities1, "Options1", QStringLiteral("&Options"), &TMainForm::Options1Click);
        Classes1 = item(Activities1, "Classes1", QStringLiteral("&Classes"), &TMainForm::Classes1Click);
        Activities1->addSeparator();
        CaptureDiagnostics1 = item(Activities1, "CaptureDiagnostics1", QStringLiteral("&Capture Diagnostics"),
                                   &TMainForm::CaptureDiagnostics1Click);

        // Other Options: the points-list reload and the EET items.
        OtherOptionsPopUp->addSeparator();
        ReloadFromSeedList1 = item(OtherOptionsPopUp, "ReloadFromSeedList1",
                                   QStringLiteral("Reload Points from Points Lists"), &TMainForm::ReloadFromSeedList1Click);
        EETElectronicEquivTimes1 = OtherOptionsPopUp->addMenu(QStringLiteral("EET (Electronic Equiv Times)"));
        EETElectronicEquivTimes1->setObjectName(QStringLiteral("EETElectronicEquivTimes1"));
        // Each action captures its own n by value, so item 3 opens the window for number 3
        // whatever its caption says later.
        for (int n = 1; n <= 10; ++n) {
            QAction* a = EETElectronicEquivTimes1->addAction(QStringLiteral("%1 - unused").arg(n));
            a->setObjectName(QStringLiteral("N%1unused1").arg(n));
            connect(a, &QAction::triggered, this, [this, n] {
                try {
                    OpenEETWindow(n);
                }
                // The site follows the item: 12596 for item 1, 12605 for item 10.
                LOG_CATCH(unit, 12596 + n - 1)
            });
        }

        // The header tab's buttons of the points lists and the collegiate
        // list.
        if (auto* load = findChild<QPushButton*>(QStringLiteral("LoadPointsListButton"))) {
            load->setText(QStringLiteral("Download Points Lists"));
            load->setEnabled(true);
            connect(load, &QPushButton::clicked, this, &TMainForm::LoadPointsListButtonClick);
        }
        if (QWidget* send = HeaderControl(QStringLiteral("SendUSCSAButton"))) {
            // The button sits in a row widget, and that row in the header's grid, hence two
            // parents up. The cast gives null if that layout is not a grid, and the check boxes
            // are then not placed below the row.
            auto* grid = qobject_cast<QGridLayout*>(send->parentWidget()->parentWidget()->layout());
            QWidget* host = send->parentWidget();
            USCSADownloadButton = new QPushButton(QStringLiteral("Download USCSA List"), host);
            USCSADownloadButton->setObjectName(QStringLiteral("USCSADownloadButton"));
            USCSALabel2 = new QLabel(host);
            USCSALabel2->setObjectName(QStringLiteral("USCSALabel2"));
            USCSADownloadingLabel = new QLabel(QStringLiteral("Downloading, please wait..."), host);
            USCSADownloadingLabel->setObjectName(QStringLiteral("USCSADownloadingLabel"));
            USCSADownloadHelpButton = new QPushButton(QStringLiteral("?"), host);
            USCSADownloadHelpButton->setObjectName(QStringLiteral("USCSADownloadHelpButton"));
            USCSAShowClass = new QCheckBox(QStringLiteral("Show USCSA Class on Competitor tab instead of Class"), host);
            USCSAShowClass->setObjectName(QStringLiteral("USCSAShowClass"));
            USCSAShowNumber =
                new QCheckBox(QStringLiteral("Show USCSA Number on Competitor tab instead of Nat/FIS Number"), host);
            USCSAShowNumber->setObjectName(QStringLiteral("USCSAShowNumber"));
            if (auto* row = host->layout()) {
                row->addWidget(USCSADownloadButton);
                row->addWidget(USCSADownloadHelpButton);
                row->addWidget(USCSALabel2);
                row->addWidget(USCSADownloadingLabel);
            }
            // The display switches below the collegiate row.
            if (grid) {
                // Adding the check boxes to this column moves them from the button row to the new
                // widget, which then owns them.
                auto* boxes = new QWidget(host->parentWidget());
                auto* column = new QVBoxLayout(boxes);
                column->setContentsMargins(0, 0, 0, 0);
                column->addWidget(USCSAShowClass);
                column->addWidget(USCSAShowNumber);
                int row = 0, col = 0, rowSpan = 0, colSpan = 0;
                // Only the column and its span are used: with the row widget in column 1 across 3
                // columns of an 8-row grid, the boxes go to row index 8, the first free one, under
                // columns 1 to 3.
                grid->getItemPosition(grid->indexOf(host), &row, &col, &rowSpan, &colSpan);
                grid->addWidget(boxes, grid->rowCount(), col, 1, colSpan);
            }
            // Hidden one by one, so showing the header tab does not bring them up; each has to be
            // made visible itself.
            for (QWidget* w : std::initializer_list<QWidget*>{USCSADownloadButton, USCSADownloadHelpButton, USCSALabel2,
                                                              USCSADownloadingLabel, USCSAShowClass, USCSAShowNumber})
                w->setVisible(false);
            connect(USCSADownloadButton, &QPushButton::clicked, this, &TMainForm::USCSADownloadButtonClick);
            connect(USCSADownloadHelpButton, &QPushButton::clicked, this, &TMainForm::USCSADownloadHelpButtonClick);
            // Both check boxes share one handler. It hangs on clicked, not toggled, so setting a
            // box from code does not run it.
            connect(USCSAShowClass, &QCheckBox::clicked, this, &TMainForm::USCSAShowClassClick);
            connect(USCSAShowNumber, &QCheckBox::clicked, this, &TMainForm::USCSAShowClassClick);
            // HeaderControl returns a plain QWidget, so the text and the click signal need the
            // cast.
            if (auto* sendButton = qobject_cast<QPushButton*>(send)) {
                sendButton->setText(QStringLiteral("Send to USCSA"));
                sendButton->setEnabled(true);
                connect(sendButton, &QPushButton::clicked, this, &TMainForm::SendUSCSAButtonClick);
            }
            if (auto* event = findChild<QCheckBox*>(QStringLiteral("USCSACheckBox")))
                connect(event, &QCheckBox::clicked, this, &TMainForm::USCSACheckBoxClick);
        }

        ConnectPointsListSelectors();
        ConnectOfficialsLookup();
        ConnectCopyButtons();
    }
    LOG_CATCH(unit, 12387)
}

void TMainForm::Defaults1Click()
{
    try {
        if (TDefaultsForm* form = DefaultsForm())
            form->EditDefaults();
    }
    LOG_CATCH(unit, 2221)
}

void TMainForm::Options1Click()
{
    try {
        // No global is passed, so the window is reachable only from here. A fresh one is made for
        // each command, and it is freed before a failure is logged.
        OnDemandWindow<TOptionsForm> form(this);
        ShowModal(*form);
    }
    LOG_CATCH(unit, 3203)
}

void TMainForm::Classes1Click()
{
    try {
        // Passing classesInstance lets EditClassesForm() return this window while it is open, and
        // null again afterwards.
        OnDemandWindow<TEditClassesForm> form(this, &classesInstance);
        ShowModal(*form);
    }
    LOG_CATCH(unit, 3887)
}

void TMainForm::CaptureDiagnostics1Click()
{
    try {
        TCaptureDiagnosticsForm* form = CaptureDiagnosticsForm();
        if (!form)
            return;
        ShowModal(*form);
        // The dialog's result is not looked at, so the defaults are saved however it was closed.
        // They are saved before the diagnostics start, so a failure there does not lose the
        // setting.
        SaveDefaultsFile();
        // Read after the dialog has closed, so a change made in it counts at once: on has the
        // About box save the initial diagnostics, off empties what the form's Capture holds.
        if (PeripheralSettings().CaptureDiagnostics) {
            if (AboutBox())
                AboutBox()->SaveInitialDiagnostics();
        } else {
            form->Capture.Clear();
        }
    }
    LOG_CATCH(unit, 11994)
}

// Differs from the button's handler only in the logged site, which tells the two ways in apart.
void TMainForm::LoadPointsLists1Click() { ShowLoadPointsListWindow(12601); }

void TMainForm::LoadPointsListButtonClick() { ShowLoadPointsListWindow(12602); }

void TMainForm::OpenEETWindow(int n)
{
    try {
        TEETForm* form = EETForm();
        if (!form)
            return;
        // Set before the window is shown, so that it opens with the chosen number; the menu passes
        // 1 to 10.
        form->EETnum = n;
        ShowModal(*form);
        // Menu captions and grid are brought up to date after every closing, as the dialog's
        // result is not checked. CurrentHalf() is asked only now, so the grid gets the half that
        // is current after the dialog.
        UpdateEETMenuCaptions();
        RefreshCompetitorGrid(CurrentHalf());
    }
    LOG_CATCH(unit, 12563)
}
