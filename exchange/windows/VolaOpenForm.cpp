/*
 * Lets the user pick one of the numbered Vola events in a folder. Each time the window is shown,
 * ListVolaEvents reads the folder named in the defaults into rows_ and the grid, and
 * SpeedButton1Click changes that folder and lists again. Grid row, rows_ index and event number go
 * together: the number is the row plus one. OKButtonClick turns the current row into
 * VolaRaceNumber and accepts only after the event and the Vola program have been checked.
 */
#include "exchange/windows/VolaOpenForm.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/Defaults.h"
#include "core/ErrorLog.h"
#include "core/Paths.h"
#include "core/Prompt.h"
#include "exchange/LiveResultsRequests.h"
#include "exchange/windows/Vola2Form.h"

namespace {
TVolaOpenForm* instance = nullptr;
const QString unit = QStringLiteral("VolaOpen");

const QColor cream(255, 251, 240);

QTableWidgetItem* readOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}
}  // namespace

TVolaOpenForm::TVolaOpenForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VolaOpenForm"));
    setWindowTitle(QStringLiteral("Open Vola File"));
    OpenWebPage = [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); };

    auto* layout = new QVBoxLayout(this);
    const auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    PathLabel = label("PathLabel", QStringLiteral("Location for Vola files:"));
    Label3 = label("Label3", QString());
    Label2 = label("Label2", QStringLiteral("Default Location:"));
    Label4 = label("Label4", QString());
    auto* paths = new QGridLayout;
    paths->addWidget(PathLabel, 0, 0);
    paths->addWidget(Label3, 0, 1);
    paths->addWidget(Label2, 1, 0);
    paths->addWidget(Label4, 1, 1);
    paths->setColumnStretch(1, 1);
    layout->addLayout(paths);

    Grid = new QTableWidget(VolaEventCount, 4, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Title"), QString(), QStringLiteral("Date")});
    Grid->verticalHeader()->setVisible(false);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setWordWrap(false);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    Grid->horizontalHeader()->setStretchLastSection(true);
    const int widths[] = {30, 350, 100, 80};
    for (int c = 0; c < 4; ++c)
        Grid->setColumnWidth(c, widths[c]);
    // The column widths add up to 560, which makes the minimum width 584; a change to widths needs
    // the same change here.
    Grid->setMinimumSize(30 + 350 + 100 + 80 + 24, 320);
    layout->addWidget(Grid, 1);

    Label1 = label("Label1", QStringLiteral("Select from available Vola files. If nothing is listed you may need to"));
    SpeedButton1 = new QPushButton(QStringLiteral("Change"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    Label5 = label("Label5", QStringLiteral("the location for the SkiAlp Pro (Vola) files."));
    auto* change = new QHBoxLayout;
    change->addWidget(Label1);
    change->addWidget(SpeedButton1);
    change->addWidget(Label5);
    change->addStretch(1);
    layout->addLayout(change);

    // The link target is only a placeholder that makes the text clickable. The handler ignores it
    // and Label6Click looks up the real address.
    Label6 = label("Label6", QStringLiteral("<a href=\"vola\">Vola Interface Documentation</a>"));
    Label6->setTextFormat(Qt::RichText);
    Label6->setCursor(Qt::PointingHandCursor);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label6);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    connect(SpeedButton1, &QPushButton::clicked, this, &TVolaOpenForm::SpeedButton1Click);
    connect(Label6, &QLabel::linkActivated, this, [this](const QString&) { Label6Click(); });
    connect(OKButton, &QPushButton::clicked, this, &TVolaOpenForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The cell's position can be ignored because the double click has already made that row
    // current, and OKButtonClick reads the current row.
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        try {
            OKButtonClick();
        }
        LOG_CATCH(unit, 8574)
    });
    instance = this;
}

TVolaOpenForm::~TVolaOpenForm()
{
    if (instance == this)
        instance = nullptr;
}

void TVolaOpenForm::showEvent(QShowEvent* event)
{
    // Listing on each show, not in the constructor, picks up events that changed while the window
    // was hidden.
    QDialog::showEvent(event);
    try {
        ListVolaEvents();
    }
    LOG_CATCH(unit, 8570)
}

void TVolaOpenForm::ListVolaEvents()
{
    DefaultsType& defaults = Defaults();
    // An empty path is filled in memory only; SaveDefaults is not called here.
    if (defaults.VolaPath.isEmpty())
        defaults.VolaPath = DefaultVolaPath();
    Label3->setText(defaults.VolaPath);
    Label4->setText(DefaultVolaPath());
    // The default location is shown only when the path in use differs from it.
    const bool elsewhere = defaults.VolaPath != DefaultVolaPath();
    Label2->setVisible(elsewhere);
    Label4->setVisible(elsewhere);

    // The :: is required, since the method of the same name hides the free function.
    rows_ = ::ListVolaEvents(defaults.VolaPath);
    // Fills the full set of rows even when fewer events were read: value() gives an empty entry
    // past the end, which also blanks texts left from the previous folder. The grid owns its items
    // and deletes those that setItem replaces.
    for (int i = 1; i <= VolaEventCount; ++i) {
        QTableWidgetItem* number = readOnlyItem(QString::number(i));
        number->setBackground(cream);
        Grid->setItem(i - 1, 0, number);
        const VolaEventInfo& row = rows_.value(i - 1);
        Grid->setItem(i - 1, 1, readOnlyItem(row.Title1));
        Grid->setItem(i - 1, 2, readOnlyItem(row.Title2));
        Grid->setItem(i - 1, 3, readOnlyItem(row.Date));
    }
    // Picks the first event when no row is current. On a later listing the user's row stays,
    // though it may now stand for another folder's event.
    if (Grid->currentRow() < 0)
        Grid->setCurrentCell(0, 1);
}

void TVolaOpenForm::SpeedButton1Click()
{
    try {
        QString folder = Defaults().VolaPath;
        // A cancel or an empty choice leaves the stored path and the list unchanged.
        if (!Prompt().ChooseFolder(QStringLiteral("Select a directory"), folder) || folder.isEmpty())
            return;
        Defaults().VolaPath = WithTrailingSeparator(folder);
        // Saved before listing, so the new path is kept even if reading the folder fails.
        SaveDefaults();
        ListVolaEvents();
    }
    LOG_CATCH(unit, 8571)
}

void TVolaOpenForm::Label6Click()
{
    try {
        const QString address = LiveResultsSettingAddress(VolaDocumentationPageSetting, BuiltInVolaDocumentationPage);
        if (!address.isEmpty() && OpenWebPage)
            OpenWebPage(address);
    }
    LOG_CATCH(unit, 8572)
}

void TVolaOpenForm::OKButtonClick()
{
    try {
        // Row 4 is event 5, whose details are at index 4 of rows_. Without a current row
        // currentRow() is -1, n becomes 0 and the click does nothing.
        const int n = Grid->currentRow() + 1;
        if (n < 1 || n > VolaEventCount)
            return;
        // Set before the checks, so it can hold a number whose event was then refused; it counts
        // only once the dialog is accepted.
        VolaRaceNumber = n;
        // An empty text means the event can be opened. Otherwise the warning is shown and the
        // dialog stays for another choice.
        const QString problem = VolaOpenProblem(Defaults().VolaPath, n, rows_.value(n - 1));
        if (!problem.isEmpty()) {
            Prompt().Warning(problem);
            return;
        }
        // Comes last, so the wait for the Vola program starts only for an event that can be
        // opened. False ends the dialog as a cancel, because the program may be about to close;
        // with no link window the check is skipped.
        if (TVola2Form* link = Vola2Form(); link && !link->CheckVolaOpen()) {
            reject();
            return;
        }
        accept();
    }
    LOG_CATCH(unit, 8573)
}

TVolaOpenForm* VolaOpenForm() { return instance; }
