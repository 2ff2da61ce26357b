/*
 * Lets the user choose a delimited file, say what each column holds, see the first lines and run
 * the import. FormShow asks for the file, loads the controls from ImportOptions(), then calls
 * DefineColumns to size both tables and RunImport(1) to fill the preview. A change of separator or
 * encoding repeats those last two steps once showing is set. The column uses are edited in
 * FieldDefine but read back from row 1 of Preview, so a change has to reach that row before
 * Choice() collects the settings. OK stores the settings and calls RunImport(2) for the import
 * itself.
 */
#include "exchange/windows/ImportForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Defaults.h"
#include "core/DropDownLists.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/TextHelpers.h"
#include "exchange/DelimitedImport.h"

namespace {

const QString Unit = QStringLiteral("Import");
const QStringList FileFilters{QStringLiteral("CSV files (*.csv)"), QStringLiteral("Text files (*.txt)"),
                              QStringLiteral("Any File (*.*)")};
const QStringList SettingsFilters{QStringLiteral("Import Settings  (*.TindrelImport)")};
// Row 0 holds the column names, row 1 the chosen uses, and rows 2 to 6 the first five lines of
// data.
constexpr int PreviewRows = 7;

// The drop-down of uses for the "Used for:" cells: picked with the mouse,
// typing swallowed.
class UseDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("FieldDefineEditor"));
        box->addItems(ImportUsePickList());
        box->setMaxVisibleItems(30);
        // Committing on activation writes the choice to the table at once, not when the cell loses
        // focus. commitData is a non-const signal and createEditor is const, hence the cast.
        connect(box, &QComboBox::activated, this, [this, box] {
            emit const_cast<UseDelegate*>(this)->commitData(box);
        });
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // A text missing from the pick list gives -1, which leaves the box with no selection;
        // setModelData then writes nothing and the cell keeps its text.
        const int at = box->findText(index.data().toString());
        box->setCurrentIndex(at);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        if (box->currentIndex() >= 0)
            model->setData(index, box->currentText());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The item view installs its delegate as an event filter on the editors it opens, which is
        // how keys meant for the drop-down pass through here. Return is among the dropped keys, so
        // it does not get from the drop-down to the dialog's default OK button.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Escape and Tab still leave the cell; every other key is dropped.
            if (key != Qt::Key_Escape && key != Qt::Key_Tab && key != Qt::Key_Backtab)
                return true;
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }
};

QTableWidgetItem* TextItem(const QString& text, bool editable = false)
{
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

}  // namespace

TImportForm::TImportForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportForm"));
    setWindowTitle(QStringLiteral("Import"));

    SeparatorRadioGroup = new QGroupBox(this);
    SeparatorRadioGroup->setObjectName(QStringLiteral("SeparatorRadioGroup"));
    SeparatorButtons = new QButtonGroup(this);
    auto* separatorLayout = new QVBoxLayout(SeparatorRadioGroup);
    const QStringList separators{QStringLiteral("Comma Separated"), QStringLiteral("Tab Separated")};
    for (int i = 0; i < separators.size(); ++i) {
        auto* b = new QRadioButton(separators[i], SeparatorRadioGroup);
        // The id is the value stored in the options: 0 for comma, 1 for tab. Reordering the list
        // would change the meaning of saved settings.
        SeparatorButtons->addButton(b, i);
        separatorLayout->addWidget(b);
    }
    SeparatorButtons->button(0)->setChecked(true);

    auto* linesLabel = new QLabel(QStringLiteral("Lines to ignore:"), this);
    LinesToIgnore = new QLineEdit(QStringLiteral("0"), this);
    LinesToIgnore->setObjectName(QStringLiteral("LinesToIgnore"));
    LinesToIgnore->setReadOnly(true);
    LinesToIgnore->setMaximumWidth(60);
    UpDown1 = new QSpinBox(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setRange(0, 9999);
    UpDown1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    UpDown1->setMaximumWidth(60);

    auto* detectBox = new QGroupBox(QStringLiteral("How should duplicates be detected?"), this);
    auto* detectLayout = new QVBoxLayout(detectBox);
    DuplicatesByBibRadio = new QRadioButton(QStringLiteral("by Bib"), detectBox);
    DuplicatesByBibRadio->setObjectName(QStringLiteral("DuplicatesByBibRadio"));
    DuplicatesByBibRadio->setChecked(true);
    DuplicatesByNumberRadio = new QRadioButton(QStringLiteral("by USSA or FIS number"), detectBox);
    DuplicatesByNumberRadio->setObjectName(QStringLiteral("DuplicatesByNumberRadio"));
    detectLayout->addWidget(DuplicatesByBibRadio);
    detectLayout->addWidget(DuplicatesByNumberRadio);

    DuplicatesRadio = new QGroupBox(QStringLiteral("How to handle duplicates:"), this);
    DuplicatesRadio->setObjectName(QStringLiteral("DuplicatesRadio"));
    DuplicatesButtons = new QButtonGroup(this);
    auto* duplicatesLayout = new QVBoxLayout(DuplicatesRadio);
    const QStringList duplicates{QStringLiteral("Don't overwrite when find a duplicate"),
                                 QStringLiteral("Update (only change imported fields)"), QStringLiteral("Replace")};
    for (int i = 0; i < duplicates.size(); ++i) {
        auto* b = new QRadioButton(duplicates[i], DuplicatesRadio);
        // The ids are the Overwrite values: 0 keeps, 1 updates, 2 replaces. OKButtonClick tests
        // for 2 before warning.
        DuplicatesButtons->addButton(b, i);
        duplicatesLayout->addWidget(b);
    }
    DuplicatesButtons->button(0)->setChecked(true);

    UTF8CheckBox = new QCheckBox(QStringLiteral("File is UTF-8 Encoded"), this);
    UTF8CheckBox->setObjectName(QStringLiteral("UTF8CheckBox"));

    FieldDefine = new QTableWidget(0, 2, this);
    FieldDefine->setObjectName(QStringLiteral("FieldDefine"));
    FieldDefine->setHorizontalHeaderLabels({QStringLiteral("Column"), QStringLiteral("Used for:")});
    FieldDefine->verticalHeader()->setVisible(false);
    FieldDefine->horizontalHeader()->setStretchLastSection(true);
    // A table does not take ownership of a column delegate, so the delegate gets the table as its
    // parent.
    FieldDefine->setItemDelegateForColumn(1, new UseDelegate(FieldDefine));
    FieldDefine->setEditTriggers(QAbstractItemView::AllEditTriggers);
    FieldDefine->setMinimumWidth(300);

    SpeedButton1 = new QPushButton(QStringLiteral("Clear All Columns"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    LoadButton = new QPushButton(QStringLiteral("Load Settings"), this);
    LoadButton->setObjectName(QStringLiteral("LoadButton"));
    SaveButton = new QPushButton(QStringLiteral("Save Settings"), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));

    Preview = new QTableWidget(PreviewRows, 0, this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->horizontalHeader()->setVisible(false);
    Preview->verticalHeader()->setVisible(false);
    Preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Preview->setMinimumHeight(PreviewRows * 30 + 6);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* linesRow = new QHBoxLayout;
    linesRow->addWidget(linesLabel);
    linesRow->addWidget(LinesToIgnore);
    linesRow->addWidget(UpDown1);
    linesRow->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(SeparatorRadioGroup);
    left->addLayout(linesRow);
    left->addWidget(detectBox);
    left->addWidget(DuplicatesRadio);
    left->addWidget(UTF8CheckBox);
    left->addStretch();
    auto* columnButtons = new QHBoxLayout;
    columnButtons->addWidget(SpeedButton1);
    columnButtons->addWidget(LoadButton);
    columnButtons->addWidget(SaveButton);
    auto* right = new QVBoxLayout;
    right->addWidget(FieldDefine);
    right->addLayout(columnButtons);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(OKButton);
    bottom->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(Preview);
    layout->addLayout(bottom);
    resize(820, 660);

    connect(SeparatorButtons, &QButtonGroup::idToggled, this, [this](int, bool on) {
        try {
            // One click toggles two buttons, the old one off and the new one on; testing the flag
            // makes that a single re-read.
            if (on && showing && DefineColumns())
                RunImport(1);
        }
        LOG_CATCH(Unit, 8901)
    });
    connect(UTF8CheckBox, &QCheckBox::toggled, this, [this] {
        try {
            if (showing && DefineColumns())
                RunImport(1);
        }
        LOG_CATCH(Unit, 8902)
    });
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int value) {
        try {
            // The text is written first because RunImport takes the line count from it through
            // Choice(). The columns are not counted again here, so both tables keep their size.
            LinesToIgnore->setText(QString::number(value));
            if (showing)
                RunImport(1);
        }
        LOG_CATCH(Unit, 8903)
    });
    connect(FieldDefine, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        try {
            if (item->column() == 1)
                FieldDefineSetEditText(item->row(), item->text());
        }
        LOG_CATCH(Unit, 8904)
    });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        try {
            SpeedButton1Click();
        }
        LOG_CATCH(Unit, 8905)
    });
    connect(LoadButton, &QPushButton::clicked, this, [this] {
        try {
            LoadButtonClick();
        }
        LOG_CATCH(Unit, 8906)
    });
    connect(SaveButton, &QPushButton::clicked, this, [this] {
        try {
            SaveButtonClick();
        }
        LOG_CATCH(Unit, 8907)
    });
    connect(OKButton, &QPushButton::clicked, this, [this] {
        try {
            OKButtonClick();
        }
        LOG_CATCH(Unit, 8908)
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TImportForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        FormShow();
    }
    LOG_CATCH(Unit, 8909)
}

// Closes the window from the event loop. FormShow runs inside showEvent, and rejecting there would
// hide the dialog while it is still being shown; a zero timer puts that off until control is back
// in the loop. Clearing showing keeps the separator, encoding and line count handlers from reading
// the file meanwhile.
void TImportForm::CloseSoon()
{
    closeWanted = true;
    showing = false;
    QTimer::singleShot(0, this, [this] { reject(); });
}

// Every early return has gone through CloseSoon, and showing turns true only after both tables are
// filled. The controls must be set before DefineColumns, which reads the file with the encoding,
// line count and separator they show.
void TImportForm::FormShow()
{
    QString chosen;
    if (!Prompt().OpenFileName(QStringLiteral("Import from..."), LastImportFolder(), FileFilters, chosen)) {
        CloseSoon();
        return;
    }
    if (IsFileInUse(chosen)) {
        Prompt().Warning(ImportLockedFileMessage(chosen));
        CloseSoon();
        return;
    }
    fileName = chosen;
    LastImportFolder() = QFileInfo(chosen).absolutePath();
    ControlsFromOptions();
    if (!DefineColumns())
        return;
    RunImport(1);
    showing = true;
}

void TImportForm::ControlsFromOptions()
{
    const ImportType& o = ImportOptions();
    // Blocked so that setting the controls does not run the handlers. The spin box then cannot
    // pass its value on, which is why LinesToIgnore is written separately below.
    const QSignalBlocker b1(SeparatorButtons);
    const QSignalBlocker b2(UpDown1);
    const QSignalBlocker b3(UTF8CheckBox);
    if (QAbstractButton* b = SeparatorButtons->button(o.Delimiter))
        b->setChecked(true);
    UpDown1->setValue(std::max(0, o.LinesToIgnore));
    LinesToIgnore->setText(QString::number(o.LinesToIgnore));
    (o.OverwriteMethod == 0 ? DuplicatesByBibRadio : DuplicatesByNumberRadio)->setChecked(true);
    if (QAbstractButton* b = DuplicatesButtons->button(o.Overwrite))
        b->setChecked(true);
    UTF8CheckBox->setChecked(o.UTF8);
}

// Collects what the controls show into one value used for counting, preview, import and storing.
// checkedId() is -1 with nothing checked, and max turns that into 0, the first choice.
DelimitedImportChoice TImportForm::Choice() const
{
    DelimitedImportChoice c;
    c.Delimiter = std::max(0, SeparatorButtons->checkedId());
    c.LinesToIgnore = StrToInt64Safe(LinesToIgnore->text());
    c.OverwriteMethod = DuplicatesByBibRadio->isChecked() ? 0 : 1;
    c.Overwrite = std::max(0, DuplicatesButtons->checkedId());
    c.UTF8 = UTF8CheckBox->isChecked();
    c.ColumnUse = ColumnUses();
    return c;
}

// Counts the columns in the file and fits both tables to that number. Rows already in FieldDefine
// keep their uses; new ones take the saved use at the same index, or ImportColumnIgnored past the
// end of the saved list. False means the error has been reported and the window is about to close,
// so callers must not go on to the preview.
bool TImportForm::DefineColumns()
{
    const DelimitedImportChoice c = Choice();
    ImportFileLines file;
    if (!ReadImportFileLines(fileName, c.UTF8, c.LinesToIgnore, file)) {
        Prompt().Error(ImportDefineColumnsErrorMessage(fileName));
        CloseSoon();
        return false;
    }
    numColumns = ImportColumnCount(file.Lines, c.Delimiter);
    if (numColumns == 0) {
        Prompt().Error(ImportEmptyFileMessage());
        CloseSoon();
        return false;
    }
    // setItem would signal itemChanged and run its handler while Preview still has the old column
    // count.
    const QSignalBlocker blocker(FieldDefine);
    const QStringList& saved = ImportOptions().ColumnUse;
    const int kept = FieldDefine->rowCount();
    FieldDefine->setRowCount(numColumns);
    // With 3 rows kept and 5 columns found, i takes 3 and 4 and adds Column 4 and Column 5; with 2
    // found, the third row is cut and nothing is added.
    for (int i = kept; i < numColumns; ++i) {
        FieldDefine->setItem(i, 0, TextItem(QStringLiteral("Column ") + QString::number(i + 1)));
        FieldDefine->setItem(i, 1, TextItem(i < saved.size() ? saved[i] : ImportColumnIgnored, true));
    }
    Preview->setColumnCount(numColumns);
    for (int i = 0; i < numColumns; ++i) {
        Preview->setItem(0, i, TextItem(QStringLiteral("  Column ") + QString::number(i + 1)));
        SetPreviewUse(i, FieldDefine->item(i, 1)->text());
    }
    return true;
}

// The three leading spaces indent the text on screen; ColumnUses trims them off again.
void TImportForm::SetPreviewUse(int column, const QString& use)
{
    Preview->setItem(1, column, TextItem((QStringLiteral("   ") + use).left(99)));
}

QStringList TImportForm::ColumnUses() const
{
    QStringList uses;
    for (int i = 0; i < Preview->columnCount(); ++i) {
        const QTableWidgetItem* item = Preview->item(1, i);
        uses << (item ? item->text().trimmed() : QString());
    }
    return uses;
}

// Mode 2 runs the import and returns its result; other modes only refresh the preview. The preview
// relies on DefineColumns having set numColumns and given Preview the same number of columns.
bool TImportForm::RunImport(int mode)
{
    const DelimitedImportChoice c = Choice();
    if (mode == 2)
        return RunDelimitedImport(fileName, c);
    // Each data cell first gets a new empty item. That wipes earlier text when fewer lines are
    // left to show or the file can't be read, and gives the loop below an item to write to.
    for (int row = 2; row < PreviewRows; ++row)
        for (int col = 0; col < Preview->columnCount(); ++col)
            Preview->setItem(row, col, TextItem(QString()));
    ImportFileLines file;
    if (!ReadImportFileLines(fileName, c.UTF8, c.LinesToIgnore, file))
        return false;
    // Lines[0] goes to row 2, so at most Lines[0] to Lines[4] are shown. With 4 columns, a line of
    // 6 fields loses its last two on screen, and a line of 2 leaves two cells blank.
    for (int row = 2; row < PreviewRows && row - 2 < file.Lines.size(); ++row) {
        const QStringList fields = SplitImportLine(file.Lines[row - 2], c.Delimiter);
        for (int col = 0; col < numColumns && col < fields.size(); ++col)
            Preview->item(row, col)->setText(fields[col]);
    }
    Preview->resizeColumnsToContents();
    return true;
}

// A row of FieldDefine is a column of Preview. Empty text is ignored, so the earlier use stays,
// and an unchanged use is not written again.
void TImportForm::FieldDefineSetEditText(int row, const QString& use)
{
    if (row < 0 || row >= Preview->columnCount())
        return;
    const QString wanted = use.trimmed();
    const QTableWidgetItem* shown = Preview->item(1, row);
    if (!wanted.isEmpty() && (!shown || shown->text().trimmed() != wanted))
        SetPreviewUse(row, wanted);
}

void TImportForm::SpeedButton1Click()
{
    {
        // With signals off the preview row still has the old uses; DefineColumns below copies the
        // new ones over, since it keeps the text of existing rows.
        const QSignalBlocker blocker(FieldDefine);
        for (int i = 0; i < FieldDefine->rowCount(); ++i)
            FieldDefine->item(i, 1)->setText(ImportColumnIgnored);
    }
    DefineColumns();
}

void TImportForm::OKButtonClick()
{
    if (DuplicatesButtons->checkedId() == 2 && !Prompt().WarningOkCancel(ImportReplaceWarning()))
        return;
    // Stored before the import runs, so the settings survive a failed one; the window then stays
    // open for another try.
    StoreImportSettings();
    if (RunImport(2))
        accept();
}

void TImportForm::StoreImportSettings()
{
    const DelimitedImportChoice c = Choice();
    ImportType& o = ImportOptions();
    o.Delimiter = c.Delimiter;
    // The text was written from UpDown1 or from this same field, so the narrowing loses nothing.
    o.LinesToIgnore = static_cast<int32_t>(c.LinesToIgnore);
    o.OverwriteMethod = c.OverwriteMethod;
    o.Overwrite = c.Overwrite;
    o.ColumnUse = c.ColumnUse;
    o.UTF8 = c.UTF8;
    SaveDefaults();
}

void TImportForm::SaveButtonClick()
{
    // The options are stored before a name is asked for, so cancelling the file dialog still
    // leaves them as the new defaults.
    StoreImportSettings();
    EnsureImportSettingsFolder();
    QString name;
    for (;;) {
        int filter = 1;
        name.clear();
        if (!Prompt().SaveFileName(QStringLiteral("Save Import Settings"), ImportSettingsFolder(), SettingsFilters,
                                   name, filter))
            return;
        // The suffix is added before the existence test, so the test applies to the name really
        // written: abc becomes abc.TindrelImport, while abc.txt stays as it is.
        if (QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".TindrelImport");
        if (!QFileInfo::exists(name))
            break;
        if (Prompt().Confirm(QStringLiteral("File '") + name + QStringLiteral("' already exists") +
                             QStringLiteral("\r\r") + QStringLiteral("Do you want to replace it ?")))
            break;
    }
    if (!WriteImportSettingsFile(name, ImportOptions()))
        Prompt().Error(QStringLiteral("Unable to Save Import Settings File"));
}

void TImportForm::LoadButtonClick()
{
    EnsureImportSettingsFolder();
    QString name;
    if (!Prompt().OpenFileName(QStringLiteral("Open Import Settings"), ImportSettingsFolder(), SettingsFilters, name))
        return;
    if (IsFileInUse(name)) {
        Prompt().Error(ImportLockedFileMessage(name));
        return;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        Prompt().Error(QStringLiteral("Unable to Read File"));
        return;
    }
    // From here the loaded options replace those in memory, and Cancel does not bring the old ones
    // back. This method does not save the defaults; StoreImportSettings does that on OK or Save
    // Settings.
    ImportOptions() = ReadImportSettings(file.readAll());
    const ImportType& o = ImportOptions();
    {
        const QSignalBlocker b1(SeparatorButtons);
        const QSignalBlocker b2(UpDown1);
        const QSignalBlocker b3(UTF8CheckBox);
        if (QAbstractButton* b = SeparatorButtons->button(o.Delimiter))
            b->setChecked(true);
        UpDown1->setValue(std::max(0, o.LinesToIgnore));
        LinesToIgnore->setText(QString::number(o.LinesToIgnore));
        if (QAbstractButton* b = DuplicatesButtons->button(o.Overwrite))
            b->setChecked(true);
        UTF8CheckBox->setChecked(o.UTF8);
    }
    // Dropping the rows makes kept 0 in DefineColumns, so the uses come from the loaded options;
    // otherwise those on screen would win.
    FieldDefine->setRowCount(0);
    if (DefineColumns())
        RunImport(1);
}
