/*
 * Takes a transmittal from the choice of destinations to the delivery of its files.
 * ChooseDestinations empties the shared session and records the destinations. After a generation,
 * ShowGeneratedFiles fills the destination box from the file names in the session and runs the
 * window, and DestinationChanged writes the destination on show back into the session. The
 * session's files and reports are indexed by destination number, so the box carries that number as
 * item data and its row must not be used in its place. OKButtonClick then opens the mail window or
 * saves the whole set into the chosen folder.
 */
#include "exchange/windows/SkiDataForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

#include "core/CodeTables.h"
#include "core/Cp1252.h"
#include "core/DataFolder.h"
#include "core/DropDownLists.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceKinds.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/SafeSave.h"
#include "exchange/TransmittalFiles.h"
#include "exchange/windows/SkiDataEMailForm2.h"
#include "platform/SpecialFolders.h"
#include "reports/PrintReport.h"
#include "reports/TransmittalSession.h"

namespace {
// Set at the end of the constructor and reset by the destructor; SkiDataForm() hands it out.
TSkiDataForm* instance = nullptr;
const QString Unit = QStringLiteral("SkiData");
}  // namespace

TSkiDataForm::TSkiDataForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SkiDataForm"));
    setWindowTitle(QStringLiteral("SkiData File"));

    const auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    Label1 = new QLabel(this);
    named(Label1, "Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 =
        new QLabel(QStringLiteral("Preview the selected destination file. Save includes all generated files."), this);
    named(Label2, "Label2");
    Label2->setWordWrap(true);
    DestinationBox = new QComboBox(this);
    named(DestinationBox, "DestinationBox");
    DestinationBox->setMinimumWidth(160);

    EMailButton = new QRadioButton(QStringLiteral("E-Mail"), this);
    named(EMailButton, "EMailButton");
    EMailButton->setChecked(true);
    SpecifyPathButton = new QRadioButton(QStringLiteral("Specify Path for SkiData file"), this);
    named(SpecifyPathButton, "SpecifyPathButton");
    HardCopyCheckBox = new QCheckBox(QStringLiteral("Include Hard Copy"), this);
    named(HardCopyCheckBox, "HardCopyCheckBox");
    // The hard copy matters only to the folder save, so the box starts ticked but disabled while
    // E-Mail is the choice; the toggled connection below enables it.
    HardCopyCheckBox->setChecked(true);
    HardCopyCheckBox->setEnabled(false);
    PathLabel = new QLabel(this);
    named(PathLabel, "PathLabel");
    PathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    SkiDataViewMemo = new QPlainTextEdit(this);
    named(SkiDataViewMemo, "SkiDataViewMemo");
    SkiDataViewMemo->setReadOnly(true);
    SkiDataViewMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    SkiDataViewMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    named(OKButton, "OKButton");
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    named(CancelButton, "CancelButton");
    NotepadButton = new QPushButton(QStringLiteral("Open in Notepad"), this);
    named(NotepadButton, "NotepadButton");

    auto* destinationRow = new QHBoxLayout;
    destinationRow->addWidget(new QLabel(QStringLiteral("Destination"), this));
    destinationRow->addWidget(DestinationBox);
    destinationRow->addStretch(1);

    // Adding both radio buttons to this group's layout makes the group their parent. Radio buttons
    // exclude each other only among siblings, so they have to stay under the same parent.
    auto* choice = new QGroupBox(this);
    auto* choiceLayout = new QGridLayout(choice);
    choiceLayout->addWidget(EMailButton, 0, 0);
    choiceLayout->addWidget(SpecifyPathButton, 1, 0);
    choiceLayout->addWidget(HardCopyCheckBox, 1, 1);
    auto* pathRow = new QHBoxLayout;
    pathRow->addSpacing(24);
    pathRow->addWidget(new QLabel(QStringLiteral("Folder:"), choice));
    pathRow->addWidget(PathLabel, 1);
    choiceLayout->addLayout(pathRow, 2, 0, 1, 2);
    choiceLayout->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NotepadButton);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addLayout(destinationRow);
    layout->addWidget(choice);
    layout->addWidget(SkiDataViewMemo, 1);
    layout->addLayout(buttons);

    // fromLocalFile is needed because a plain path such as C:/a.txt would be parsed as a URL with
    // the scheme "c".
    OpenTextFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    connect(DestinationBox, &QComboBox::currentIndexChanged, this, &TSkiDataForm::DestinationChanged);
    // toggled follows each change of state, also when E-Mail is picked instead, so the check box
    // cannot get out of step. The folder chooser hangs on clicked, which also comes when the
    // button is already on: a second click lets the user pick another folder.
    connect(SpecifyPathButton, &QRadioButton::toggled, HardCopyCheckBox, &QWidget::setEnabled);
    connect(SpecifyPathButton, &QRadioButton::clicked, this, &TSkiDataForm::SpecifyPathButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TSkiDataForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(NotepadButton, &QPushButton::clicked, this, &TSkiDataForm::NotepadButtonClick);
    resize(680, 560);
    instance = this;
}

TSkiDataForm::~TSkiDataForm()
{
    // Only the registered window clears the pointer; destroying an earlier one must not unregister
    // its successor.
    if (instance == this)
        instance = nullptr;
}

TransmittalSession& TSkiDataForm::Session() const { return TheTransmittalSession(); }

// The leading :: picks the free function; without it the method would call itself without end.
QString TSkiDataForm::DestinationName(int index) { return ::DestinationName(index); }

bool TSkiDataForm::ChooseDestinations()
{
    try {
        TransmittalSession& s = Session();
        // The reset comes before the user is asked, so a cancelled dialog also leaves the session
        // without the previous files and reports.
        s.SelectedDestinations.clear();
        s.PenaltyWarningShown = false;
        s.GeneratedFiles = {};
        s.GeneratedReports = {};
        s.XMLSkiDataFileName.clear();
        const int national = NationalDestination(IsCanadianRace());
        // Below FIS level there is nothing to ask: with national destination 1 the selection holds
        // just 1, which is made active at once.
        if (!IsFISLevelRace(CurrentHalf().NonComp.Header)) {
            s.SelectedDestinations.insert(national);
            s.ActiveDestination = national;
            return true;
        }
        TTransmittalDestinationsDialog dialog(national, this);
        if (RunDestinationsDialog(dialog) != QDialog::Accepted)
            return false;
        // The Generate button does not accept the dialog with both boxes empty, so an accepted run
        // selects one or two destinations. Both boxes ticked with national destination 2 select 0
        // and 2.
        if (dialog.FISBox->isChecked())
            s.SelectedDestinations.insert(0);
        if (dialog.NationalBox->isChecked())
            s.SelectedDestinations.insert(national);
        return true;
    }
    // After an exception control falls through to the return below, so the caller sees the same
    // result as for a cancel.
    LOG_CATCH(QStringLiteral("SkiData"), 8520)
    return false;
}

TTransmittalDestinationsDialog::TTransmittalDestinationsDialog(int nationalDestination, QWidget* parent)
    : QDialog(parent), National(nationalDestination)
{
    setObjectName(QStringLiteral("TransmittalDestinationsDialog"));
    setWindowTitle(QStringLiteral("Transmittal destinations"));
    setFixedSize(430, 220);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        QStringLiteral("Select one or more destinations. A separate XML file will be generated for each destination."),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    FISBox = new QCheckBox(QStringLiteral("FIS"), this);
    FISBox->setObjectName(QStringLiteral("FISBox"));
    // FIS starts ticked and the national box does not, so pressing Generate straight away selects
    // FIS alone.
    FISBox->setChecked(true);
    layout->addWidget(FISBox);
    // Destination 2 gets the Canadian text, any other value the U.S. one. The doubled && shows as
    // one ampersand; a single one would be taken as a shortcut marker.
    NationalBox = new QCheckBox(nationalDestination == 2 ? QStringLiteral("ACA / Alpine Canada")
                                                         : QStringLiteral("USSA / U.S. Ski && Snowboard"),
                                this);
    NationalBox->setObjectName(QStringLiteral("NationalBox"));
    layout->addWidget(NationalBox);
    layout->addStretch();
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* generate = buttons->addButton(QStringLiteral("Generate"), QDialogButtonBox::AcceptRole);
    generate->setObjectName(QStringLiteral("GenerateButton"));
    generate->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    // Generate goes to generateClick and not directly to accept, otherwise the dialog could close
    // with nothing selected.
    connect(generate, &QPushButton::clicked, this, &TTransmittalDestinationsDialog::generateClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// With no box ticked the dialog says so and stays.
void TTransmittalDestinationsDialog::generateClick()
{
    if (!FISBox->isChecked() && !NationalBox->isChecked()) {
        Prompt().Warning(QStringLiteral("Select at least one destination."));
        return;
    }
    accept();
}

void TSkiDataForm::ShowGeneratedFiles()
{
    try {
        const TransmittalSession& s = Session();
        {
            // Clearing and filling the box changes its current index, and each change would run
            // DestinationChanged on a half-filled box. The inner block ends the silence before the
            // window is shown, so that the user's choices get through.
            const QSignalBlocker quiet(DestinationBox);
            DestinationBox->clear();
            // Destinations without a file are skipped, so rows and destination numbers can differ:
            // with files for 0 and 2 the box has two rows, and row 1 carries destination 2.
            for (int d = 0; d < int(s.GeneratedFiles.size()); ++d)
                if (!s.GeneratedFiles[d].isEmpty())
                    DestinationBox->addItem(DestinationName(d), d);
            DestinationBox->setCurrentIndex(DestinationBox->count() > 0 ? 0 : -1);
        }
        // Without a generated file the window is not opened at all.
        if (DestinationBox->count() == 0)
            return;
        // Called by hand because the blocked signal did not load the first row.
        DestinationChanged(0);
        RunModal(*this);
    }
    LOG_CATCH(Unit, 8521)
}

void TSkiDataForm::DestinationChanged(int index)
{
    try {
        // The box reports -1 when it has no current row; that must not reach the lookups below.
        if (index < 0 || index >= DestinationBox->count())
            return;
        TransmittalSession& s = Session();
        const int d = DestinationBox->itemData(index).toInt();
        // The session follows the box, since the mail window works on the active destination. Both
        // file name fields get the same name.
        s.ActiveDestination = d;
        s.SkiDataFileName = s.GeneratedFiles[d];
        s.XMLSkiDataFileName = s.GeneratedFiles[d];
        // The session's name is resolved against SkiDataFolder(). The file is read as code page
        // 1252 and its lines are joined with line feeds, as the memo takes one text.
        SkiDataViewMemo->setPlainText(
            ReadTextLinesCp1252(QDir(SkiDataFolder()).filePath(s.GeneratedFiles[d])).join(QLatin1Char('\n')));
        TheReportEngine().SetLines(SplitTextLines(s.GeneratedReports[d]));
        const QString name = DestinationName(d);
        Label1->setText(QStringLiteral("Email the selected ") + name + QStringLiteral(" file"));
        setWindowTitle(QStringLiteral("Transmittal files - ") + name);
    }
    LOG_CATCH(Unit, 8522)
}

bool TSkiDataForm::PickFolder()
{
    // The variable carries the starting folder in and the choice out. On Cancel the method returns
    // before touching chosenFolder or the label, so an earlier choice stays in force.
    QString folder = DataPath();
    if (!Prompt().ChooseFolder(QStringLiteral("Path for SkiData file . ."), folder))
        return false;
    chosenFolder = folder;
    PathLabel->setText(QDir::toNativeSeparators(folder));
    return true;
}

// Needs chosenFolder to be set; OKButtonClick sees to that before calling.
void TSkiDataForm::SaveToFolder()
{
    const TransmittalSession& s = Session();
    QList<GeneratedTransmittal> generated;
    // Goes through the session and not the box, so the destination on show makes no difference.
    // Entries with an empty file name are passed along as well.
    for (int d = 0; d < int(s.GeneratedFiles.size()); ++d)
        generated << GeneratedTransmittal{DestinationName(d), s.GeneratedFiles[d], s.GeneratedReports[d]};
    const QStringList saved =
        SaveGeneratedFilesToFolder(generated, SkiDataFolder(), chosenFolder, HardCopyCheckBox->isChecked());
    QStringList shown;
    for (const QString& path : saved)
        shown << QDir::toNativeSeparators(path);
    Prompt().Information(QStringLiteral("Files saved:\r\r") + shown.join(QLatin1Char('\r')));
}

void TSkiDataForm::OKButtonClick()
{
    // Two levels of handling: the inner one tells the user, the outer one logs.
    try {
        try {
            if (EMailButton->isChecked()) {
                // One destination at a time: the window stays for the next one.
                if (TSkiDataEMailForm2* mail = SkiDataEMailForm2())
                    RunEmailWindow(*mail);
                // Returns without accept(), so the window remains open after the mail window
                // closes, whether or not a mail went out.
                return;
            }
            // The folder is kept after a save, so later transmittals in the same run go there
            // without a question. Declining here or cancelling the chooser returns with the window
            // still open and nothing saved.
            if (chosenFolder.isEmpty()) {
                if (!Prompt().ConfirmOkCancel(
                        QStringLiteral("A path for the files must be selected.\r\rSelect a path now?")))
                    return;
                if (!PickFolder())
                    return;
            }
            SaveToFolder();
            // The save holds every generated file: nothing is left to do here.
            accept();
        } catch (const std::exception& e) {
            Prompt().Error(QStringLiteral("Unable to save or send the transmittal:\r\r") + ExceptionMessage(e));
            // Rethrown so that the outer handler gets it too; without this the failure would be
            // shown but not logged.
            throw;
        }
    }
    LOG_CATCH(Unit, 8523)
}

void TSkiDataForm::SpecifyPathButtonClick()
{
    try {
        // The result can be ignored: after a cancel with no earlier folder, OKButtonClick asks
        // again.
        PickFolder();
    }
    LOG_CATCH(Unit, 8524)
}

void TSkiDataForm::NotepadButtonClick()
{
    try {
        const QString docs = UserDocumentsFolder();
        if (docs.isEmpty()) {
            Prompt().Error(QStringLiteral("Unable to determine 'My Documents' path"));
            return;
        }
        // Creates the folder when it does not exist yet; an existing one is left as it is.
        QDir().mkpath(docs);
        const QString path = QDir(docs).filePath(QStringLiteral("HarrowmeadeXML.txt"));
        if (!EnsureFileWritable(path))
            return;
        // Writes the memo's text to a separate copy, so changes made in the text editor do not
        // reach the generated file. The name is fixed, so each use replaces the copy before it.
        SaveListSafely(SplitTextLines(SkiDataViewMemo->toPlainText()), path, FileSavePurposeRaceFile);
        OpenTextFile(path);
    }
    LOG_CATCH(Unit, 8525)
}

TSkiDataForm* SkiDataForm() { return instance; }
