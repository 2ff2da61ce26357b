/*
 * Lets the user pick and order competitor columns, set the text format, and write the slots from
 * Start to Fini to a file. ExportOptions() holds the stored choice: FormShow() copies it into the
 * controls, OptionsShown() reads the controls back, and both the preview and the export work from
 * that reading. Presets and loaded settings files change the stored options first and then call
 * FormShow() again. What the user sets in the controls reaches the stored options only after an
 * export file has been written.
 */
#include "exchange/windows/ExportForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/Cp1252.h"
#include "core/DropDownLists.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "exchange/DelimitedExport.h"

namespace {

const QString Unit = QStringLiteral("Export");
// The order counts: the save prompt reports the chosen filter by its position from 1, and
// OKButtonClick() adds .csv only for the first.
const QStringList ExportFileFilters = {QStringLiteral("CSV File (*.csv)"), QStringLiteral("Any File (*.*)")};
const QStringList SettingsFilters = {QStringLiteral("Export Settings  (*.TindrelExport)")};
const QString SettingsExtension = QStringLiteral(".TindrelExport");

QPushButton* Button(const QString& caption, const char* name, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        b->setToolTip(hint);
    // In a QDialog an auto-default button takes over Enter while it has the focus. Turning that
    // off here leaves OKButton, which is made the default explicitly, as the one Enter presses.
    b->setAutoDefault(false);
    return b;
}

QListWidget* List(const char* name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QString WithSettingsExtension(const QString& fileName)
{
    // Any suffix the user typed is kept, even a different one: "slalom" becomes
    // "slalom.TindrelExport", while "slalom.txt" stays as it is.
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + SettingsExtension : fileName;
}

}  // namespace

TExportForm::TExportForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExportForm"));
    setWindowTitle(QStringLiteral("Export Competitors"));

    auto* top = new QVBoxLayout(this);
    auto* lists = new QGridLayout();
    Available = List("Available", this);
    ToExport = List("ToExport", this);
    lists->addWidget(new QLabel(QStringLiteral("Available Fields"), this), 0, 0);
    lists->addWidget(Available, 1, 0);
    auto* moves = new QVBoxLayout();
    Right1Button = Button(QStringLiteral(">"), "Right1Button",
                          QStringLiteral("Copy the highlighted field to the Export column"), this);
    RightAllButton = Button(QStringLiteral(">>"), "RightAllButton", QStringLiteral("Copy all to Export column"), this);
    Left1Button = Button(QStringLiteral("<"), "Left1Button",
                         QStringLiteral("Remove the highlighted field from the Export column"), this);
    LeftAllButton = Button(QStringLiteral("<<"), "LeftAllButton", QStringLiteral("Remove all from Export column"), this);
    moves->addStretch();
    for (QPushButton* b : {Right1Button, RightAllButton, Left1Button, LeftAllButton})
        moves->addWidget(b);
    moves->addStretch();
    lists->addLayout(moves, 1, 1);
    lists->addWidget(new QLabel(QStringLiteral("Fields to Export"), this), 0, 2);
    lists->addWidget(ToExport, 1, 2);
    auto* order = new QVBoxLayout();
    UpButton = Button(QStringLiteral("Up"), "UpButton", QString(), this);
    DownButton = Button(QStringLiteral("Down"), "DownButton", QString(), this);
    order->addStretch();
    order->addWidget(UpButton);
    order->addWidget(DownButton);
    order->addStretch();
    lists->addLayout(order, 1, 3);

    auto* options = new QVBoxLayout();
    DelimiterRadio = new QGroupBox(QStringLiteral("Delimiter"), this);
    DelimiterRadio->setObjectName(QStringLiteral("DelimiterRadio"));
    CommaRadio = new QRadioButton(QStringLiteral("Comma"), DelimiterRadio);
    CommaRadio->setObjectName(QStringLiteral("CommaRadio"));
    TabRadio = new QRadioButton(QStringLiteral("Tab"), DelimiterRadio);
    TabRadio->setObjectName(QStringLiteral("TabRadio"));
    auto* radios = new QVBoxLayout(DelimiterRadio);
    radios->addWidget(CommaRadio);
    radios->addWidget(TabRadio);
    delimiterGroup_ = new QButtonGroup(this);
    // The ids match the values of ExportType::Delimiter, 0 for comma and 1 for tab. The group also
    // makes the two buttons exclusive and gives one signal for both.
    delimiterGroup_->addButton(CommaRadio, 0);
    delimiterGroup_->addButton(TabRadio, 1);
    CommaRadio->setChecked(true);
    options->addWidget(DelimiterRadio);
    TextQuoted = new QCheckBox(QStringLiteral("Text fields quoted"), this);
    TextQuoted->setObjectName(QStringLiteral("TextQuoted"));
    HeaderLine = new QCheckBox(QStringLiteral("Include a header line"), this);
    HeaderLine->setObjectName(QStringLiteral("HeaderLine"));
    UTF8CheckBox = new QCheckBox(QStringLiteral("Encode file in UTF-8"), this);
    UTF8CheckBox->setObjectName(QStringLiteral("UTF8CheckBox"));
    options->addWidget(TextQuoted);
    options->addWidget(HeaderLine);
    options->addWidget(UTF8CheckBox);
    options->addWidget(new QLabel(QStringLiteral("Format of Times:"), this));
    TimeFormatCombo = new QComboBox(this);
    TimeFormatCombo->setObjectName(QStringLiteral("TimeFormatCombo"));
    TimeFormatCombo->addItems(ExportTimeFormatItems());
    TimeFormatCombo->installEventFilter(this);
    options->addWidget(TimeFormatCombo);
    Button2 = Button(QStringLiteral("set to Export System B Times"), "Button2", QString(), this);
    ClearButton = Button(QStringLiteral("Clear"), "ClearButton", QString(), this);
    LoadButton = Button(QStringLiteral("Load Settings"), "LoadButton", QString(), this);
    SaveButton = Button(QStringLiteral("Save Settings"), "SaveButton", QString(), this);
    options->addSpacing(8);
    for (QPushButton* b : {Button2, ClearButton, LoadButton, SaveButton})
        options->addWidget(b);
    options->addStretch();
    lists->addLayout(options, 1, 4);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(2, 1);
    top->addLayout(lists, 1);

    NumberLabel = new QLabel(this);
    NumberLabel->setObjectName(QStringLiteral("NumberLabel"));
    top->addWidget(NumberLabel);

    PreviewBox = new QGroupBox(QStringLiteral("Preview"), this);
    PreviewBox->setObjectName(QStringLiteral("PreviewBox"));
    PreviewMemo = new QPlainTextEdit(PreviewBox);
    PreviewMemo->setObjectName(QStringLiteral("PreviewMemo"));
    PreviewMemo->setReadOnly(true);
    // Each record stays on one line, and the fixed-width font lets columns be compared by eye. A
    // tab stop is eight spaces wide, so a longer field pushes the rest of its line to a later
    // stop.
    PreviewMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    PreviewMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    PreviewMemo->setTabStopDistance(8 * PreviewMemo->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    auto* previewLayout = new QVBoxLayout(PreviewBox);
    previewLayout->addWidget(PreviewMemo);
    top->addWidget(PreviewBox);

    auto* buttons = new QHBoxLayout();
    OKButton = Button(QStringLiteral("OK"), "OKButton", QString(), this);
    OKButton->setDefault(true);
    CancelButton = Button(QStringLiteral("Cancel"), "CancelButton", QString(), this);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    top->addLayout(buttons);
    resize(900, 620);

    // The connections come last on purpose: filling TimeFormatCombo and checking CommaRadio above
    // emit change signals, which would otherwise run RefreshPreview() before PreviewMemo exists.
    connect(Right1Button, &QPushButton::clicked, this, [this] { Right1ButtonClick(); });
    connect(Left1Button, &QPushButton::clicked, this, [this] { Left1ButtonClick(); });
    connect(RightAllButton, &QPushButton::clicked, this, [this] { RightAllButtonClick(); });
    connect(LeftAllButton, &QPushButton::clicked, this, [this] { LeftAllButtonClick(); });
    connect(UpButton, &QPushButton::clicked, this, [this] { UpButtonClick(); });
    connect(DownButton, &QPushButton::clicked, this, [this] { DownButtonClick(); });
    connect(delimiterGroup_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        // Switching the delimiter toggles two buttons, one off and one on. Reacting only to the
        // one going on gives a single refresh, made when the new choice is set.
        if (on)
            PreviewChanged(8534);
    });
    connect(TextQuoted, &QCheckBox::toggled, this, [this] { PreviewChanged(8535); });
    connect(HeaderLine, &QCheckBox::toggled, this, [this] { PreviewChanged(8536); });
    connect(TimeFormatCombo, &QComboBox::currentIndexChanged, this, [this] { PreviewChanged(8537); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(ClearButton, &QPushButton::clicked, this, [this] { ClearButtonClick(); });
    connect(LoadButton, &QPushButton::clicked, this, [this] { LoadButtonClick(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TExportForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored. Running FormShow() then would replace the user's unsaved choices with the stored
    // options.
    if (!event->spontaneous())
        FormShow();
}

bool TExportForm::eventFilter(QObject* watched, QEvent* event)
{
    // A format is picked from the list only: typing into the box does
    // nothing. The dialog's own keys (moving on, Enter, Escape) still work.
    try {
        // Returning true swallows the key, so arrow keys and letters do not change the format
        // while the box has the focus. Releases are filtered along with presses, so the box does
        // not see half of a keystroke.
        if (watched == TimeFormatCombo &&
            (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape && key != Qt::Key_Return &&
                key != Qt::Key_Enter)
                return true;
        }
    }
    LOG_CATCH(Unit, 8550)
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- what the controls show

ExportType TExportForm::OptionsShown() const
{
    ExportType o;
    // This is the one place where the controls are turned into options, so a new option has to be
    // read here as well as set in FormShow(). The time format goes by the text shown, not by the
    // index.
    o.Delimiter = TabRadio->isChecked() ? 1 : 0;
    o.QuotedTextFields = TextQuoted->isChecked();
    o.IncludeHeaderLine = HeaderLine->isChecked();
    o.TimeFormat = ExportTimeFormatOfText(TimeFormatCombo->currentText());
    // The order of the rows in ToExport is the order of the columns in the file, which is what the
    // Up and Down buttons change.
    for (int i = 0; i < ToExport->count(); ++i)
        o.ExportColumn << ToExport->item(i)->text().trimmed();
    o.ExportUTF8 = UTF8CheckBox->isChecked();
    return o;
}

// The leading :: is needed: without it the name would find this member, which hides the free
// function that builds the line.
QString TExportForm::BuildExportLine(int slot) const { return ::BuildExportLine(OptionsShown(), slot, Start, Fini); }

QString TExportForm::BuildHeaderLine() const { return ::BuildHeaderLine(OptionsShown()); }

QChar TExportForm::DelimiterChar() const { return ExportDelimiterChar(OptionsShown()); }

// Both ends are included, so Start 3 and Fini 7 give 5 competitors; a Fini below Start gives 0
// instead of a negative number.
int TExportForm::NumberToExport() const { return Fini >= Start ? Fini - Start + 1 : 0; }

// ---------------------------------------------------------------- showing

void TExportForm::FormShow()
{
    try {
        const int n = Fini - Start + 1;
        const QString word = n == 1 ? QStringLiteral(" Competitor") : QStringLiteral(" Competitors");
        NumberLabel->setText(QString::number(n) + word + QStringLiteral(" to Export"));
        setWindowTitle(QStringLiteral("Export ") + QString::number(n) + word);
        // This refers to the stored options themselves, not to a copy. The signals fired by the
        // setters below only redraw the preview from the controls, so they cannot alter the values
        // still to be read.
        const ExportType& o = ExportOptions();
        (o.Delimiter == 1 ? TabRadio : CommaRadio)->setChecked(true);
        TextQuoted->setChecked(o.QuotedTextFields);
        HeaderLine->setChecked(o.IncludeHeaderLine);
        UTF8CheckBox->setChecked(o.ExportUTF8);
        // A format the list does not hold shows as the default.
        TimeFormatCombo->setCurrentIndex(ExportTimeFormatOf(o.TimeFormat));
        // The order is fixed: the full list of fields must be in place before MoveSavedColumns()
        // can take the saved ones out of it. The closing refresh replaces any preview drawn while
        // the controls were half set.
        FillAvailableFields();
        MoveSavedColumns();
        RefreshPreview();
    }
    LOG_CATCH(Unit, 8526)
}

void TExportForm::FillAvailableFields()
{
    try {
        Available->clear();
        Available->addItems(ExportColumnNames());
    }
    LOG_CATCH(Unit, 8545)
}

void TExportForm::MoveSavedColumns()
{
    try {
        ToExport->clear();
        for (const QString& name : ExportOptions().ExportColumn) {
            // The saved name is added whether or not Available knows it, so an unknown name still
            // shows up in the export list. A name saved twice is added twice, the second time with
            // nothing left to remove.
            ToExport->addItem(name);
            const QList<QListWidgetItem*> found = Available->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
            // takeItem() only detaches the item and leaves it to the caller. As ToExport got a new
            // item made from the name, the old one has to be deleted here.
            if (!found.isEmpty())
                delete Available->takeItem(Available->row(found.first()));
        }
    }
    LOG_CATCH(Unit, 8527)
}

void TExportForm::RefreshPreview()
{
    try {
        PreviewMemo->clear();
        const ExportType o = OptionsShown();
        PreviewBox->setTitle(o.Delimiter == 1 ? QStringLiteral("Preview (columns with tabs may not line up in preview)")
                                              : QStringLiteral("Preview"));
        // The old preview is cleared and the title set even when hidden, but the lines are built
        // only for a visible window. FormShow() runs after the window counts as visible, so its
        // refresh does fill the box.
        if (!isVisible())
            return;
        QStringList lines;
        // The preview holds at most six lines, the header included. With Start 10, Fini 30 and a
        // header it shows the header and slots 10 to 14; without one it shows slots 10 to 15.
        int competitors = 6;
        if (o.IncludeHeaderLine) {
            lines << ::BuildHeaderLine(o);
            competitors = 5;
        }
        lines << ::BuildExportLine(o, Start, Start, Fini);
        // The line for Start is already in, so counting begins at 1 and the loop at the next slot.
        // It stops at Fini when there are fewer competitors than room.
        for (int slot = Start + 1, added = 1; slot <= Fini && added < competitors; ++slot, ++added)
            lines << ::BuildExportLine(o, slot, Start, Fini);
        PreviewMemo->setPlainText(lines.join(QLatin1Char('\n')));
    }
    LOG_CATCH(Unit, 8543)
}

void TExportForm::PreviewChanged(int site)
{
    // The caller's site number goes to LOG_CATCH, so the controls that share this method keep
    // separate numbers in the log.
    try {
        RefreshPreview();
    }
    LOG_CATCH(Unit, site)
}

// ---------------------------------------------------------------- picking and ordering

void TExportForm::Right1ButtonClick()
{
    try {
        // A list can have a current item that is not highlighted, so both are checked; otherwise
        // the button could move a field the user did not pick. The item itself changes lists, and
        // addItem() takes over its ownership.
        if (QListWidgetItem* item = Available->currentItem(); item && item->isSelected())
            ToExport->addItem(Available->takeItem(Available->row(item)));
        RefreshPreview();
    }
    LOG_CATCH(Unit, 8528)
}

void TExportForm::Left1ButtonClick()
{
    try {
        if (QListWidgetItem* item = ToExport->currentItem(); item && item->isSelected())
            Available->addItem(ToExport->takeItem(ToExport->row(item)));
        RefreshPreview();
    }
    LOG_CATCH(Unit, 8529)
}

void TExportForm::RightAllButtonClick()
{
    try {
        // Taking row 0 until the list is empty keeps the fields in order and appends them after
        // those already chosen. An index counting up would skip rows, as each removal shifts the
        // rest.
        while (Available->count() > 0)
            ToExport->addItem(Available->takeItem(0));
        RefreshPreview();
    }
    LOG_CATCH(Unit, 8530)
}

void TExportForm::LeftAllButtonClick()
{
    try {
        // Fields go to the end of Available in export order, so this does not bring back the
        // default order; ClearButtonClick() does that by refilling the list.
        while (ToExport->count() > 0)
            Available->addItem(ToExport->takeItem(0));
        RefreshPreview();
    }
    LOG_CATCH(Unit, 8531)
}

void TExportForm::UpButtonClick()
{
    try {
        QListWidgetItem* item = ToExport->currentItem();
        const int row = item && item->isSelected() ? ToExport->row(item) : -1;
        // With nothing highlighted row is -1, and the top row is 0, so this one test covers both
        // cases in which there is nothing to move.
        if (row > 0) {
            // The row is taken out before it is put back, so the target counts in the shortened
            // list. In A, B, C with row 2, taking C leaves A, B, and inserting at 1 gives A, C, B.
            ToExport->insertItem(row - 1, ToExport->takeItem(row));
            ToExport->setCurrentRow(row - 1);
        }
        RefreshPreview();
    }
    LOG_CATCH(Unit, 8532)
}

void TExportForm::DownButtonClick()
{
    try {
        QListWidgetItem* item = ToExport->currentItem();
        const int row = item && item->isSelected() ? ToExport->row(item) : -1;
        if (row >= 0 && row < ToExport->count() - 1) {
            // The target again counts in the shortened list: in A, B, C with row 0, taking A
            // leaves B, C, and inserting at 1 gives B, A, C. Selecting the new row lets repeated
            // clicks carry the same field on.
            ToExport->insertItem(row + 1, ToExport->takeItem(row));
            ToExport->setCurrentRow(row + 1);
        }
        RefreshPreview();
    }
    LOG_CATCH(Unit, 8533)
}

void TExportForm::EmptyLists()
{
    Available->clear();
    ToExport->clear();
}

// ---------------------------------------------------------------- presets

void TExportForm::Button2Click()
{
    try {
        // The preset is written to the stored options, not to the controls, because FormShow()
        // fills the controls from there. It is therefore in force before OK is pressed, though not
        // yet saved by SaveDefaults().
        ExportType& o = ExportOptions();
        o.Delimiter = 0;
        o.QuotedTextFields = false;
        o.IncludeHeaderLine = false;
        o.ExportUTF8 = false;
        o.ExportColumn = {QStringLiteral("Bib"), QStringLiteral("First Run Start TOD"),
                          QStringLiteral("First Run Finish TOD"), QStringLiteral("Second Run Start TOD"),
                          QStringLiteral("Second Run Finish TOD")};
        EmptyLists();
        FormShow();
    }
    LOG_CATCH(Unit, 8538)
}

void TExportForm::ClearButtonClick()
{
    try {
        if (!Prompt().ConfirmOkCancel(QStringLiteral("This will clear 'Fields to Export' and set the\r'Available "
                                                     "Fields' back to their default order.\r\rContinue?")))
            return;
        ExportType& o = ExportOptions();
        o.Delimiter = 0;
        o.TimeFormat = 0;
        o.QuotedTextFields = false;
        o.IncludeHeaderLine = false;
        o.ExportColumn.clear();
        // With the lists emptied first, previews triggered while FormShow() sets the controls do
        // not show the old columns. FormShow() then fills both lists again, with Available in its
        // default order.
        EmptyLists();
        FormShow();
    }
    LOG_CATCH(Unit, 8539)
}

// ---------------------------------------------------------------- the export

void TExportForm::OKButtonClick()
{
    try {
        QString fileName;
        int filterIndex = 1;
        if (Prompt().SaveFileName(QStringLiteral("Export to . . ."), LastExportFolder(), ExportFileFilters, fileName,
                                  filterIndex) &&
            !fileName.isEmpty()) {
            // The extension is added before the test for an existing file, so the overwrite
            // question names the file really written. With the CSV filter "list" becomes
            // "list.csv" and "list.txt" becomes "list.txt.csv", while "LIST.CSV" is kept.
            if (filterIndex == 1 && !fileName.toUpper().endsWith(QStringLiteral(".CSV")))
                fileName += QStringLiteral(".csv");
            if (!QFileInfo::exists(fileName) ||
                Prompt().Confirm(fileName + QStringLiteral(" already exists\r\rDo you want to overwrite this file ?"))) {
                // The folder is remembered before writing, so the next export starts there even if
                // this one fails.
                LastExportFolder() = QFileInfo(fileName).absolutePath();
                bool written = false;
                // A write error gets its own handler so that the user sees the file's name;
                // written then stays false, which skips both the success message and the storing
                // of the options.
                try {
                    WriteExportFile(fileName, OptionsShown(), Start, Fini);
                    written = true;
                } catch (const std::exception& e) {
                    LogError(Unit, 8547, QString::fromUtf8(e.what()), &e);
                    Prompt().Error(QStringLiteral("File Error writing to Export File\r\r") + fileName);
                }
                if (written) {
                    const int n = NumberToExport();
                    Prompt().Information(QString::number(n) +
                                         (n == 1 ? QStringLiteral(" competitor") : QStringLiteral(" competitors")) +
                                         QStringLiteral(" written to:\r\r") + fileName);
                    StoreExportSettings();
                }
            }
        }
    }
    // Cancelling the prompt, declining to overwrite and a failed write all run on to accept() as
    // well, so OK closes the window in each case.
    LOG_CATCH(Unit, 8540)
    accept();
}

void TExportForm::StoreExportSettings()
{
    try {
        // The assignment updates the options in memory, and SaveDefaults() then makes them last
        // beyond this run, so the order of the two matters.
        ExportOptions() = OptionsShown();
        SaveDefaults();
    }
    LOG_CATCH(Unit, 8544)
}

// ---------------------------------------------------------------- settings files

void TExportForm::LoadButtonClick()
{
    try {
        const QString folder = EnsureExportSettingsFolder();
        QString fileName;
        if (!Prompt().OpenFileName(QStringLiteral("Open Export Settings"), folder, SettingsFilters, fileName) ||
            fileName.isEmpty())
            return;
        fileName = WithSettingsExtension(fileName);
        // The lock is tested before reading so that the user gets that specific reason rather than
        // the general read error below.
        if (IsFileInUse(fileName)) {
            Prompt().Error(fileName + QStringLiteral("\r\rFile is locked by another application!"));
            return;
        }
        // A separate flag reports failure, since an empty list of lines could also come from an
        // empty file.
        bool ok = false;
        const QStringList lines = ReadTextLinesCp1252(fileName, &ok);
        if (!ok) {
            Prompt().Error(QStringLiteral("Unable to Read File"));
            return;
        }
        // The stored options are replaced only here, after a successful read, so the early returns
        // above leave them and the controls untouched.
        ExportOptions() = ReadExportSettingsLines(lines);
        EmptyLists();
        FormShow();
    }
    LOG_CATCH(Unit, 8541)
}

void TExportForm::SaveButtonClick()
{
    try {
        const QString folder = EnsureExportSettingsFolder();
        QString fileName;
        // Declining to replace a file asks for a name again, while cancelling the prompt leaves
        // the method. The name is cleared on each pass so that a refused one is not carried over.
        for (;;) {
            fileName.clear();
            int filterIndex = 1;
            if (!Prompt().SaveFileName(QStringLiteral("Save Export Settings"), folder, SettingsFilters, fileName,
                                       filterIndex) ||
                fileName.isEmpty())
                return;
            fileName = WithSettingsExtension(fileName);
            if (!QFileInfo::exists(fileName) ||
                Prompt().Confirm(QStringLiteral("File '") + fileName +
                                 QStringLiteral("' already exists\r\rDo you want to replace it ?")))
                break;
        }
        try {
            // What is written comes from the controls as they stand, including changes not yet
            // exported; ExportOptions() is not touched.
            WriteExportSettingsFile(fileName, OptionsShown());
        } catch (const std::exception& e) {
            LogError(Unit, 8549, QString::fromUtf8(e.what()), &e);
            Prompt().Error(QStringLiteral("Unable to Save Export Settings File"));
        }
    }
    LOG_CATCH(Unit, 8542)
}
