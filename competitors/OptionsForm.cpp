/*
 * Edits the program's options on three tabs: settings, data folder and proxy. On showing, FormShow
 * loads the stored options into an OptionsFormValues and ShowValues spreads it over the controls;
 * on OK, Values gathers the controls into the same structure and OptionsFormOK receives it
 * together with the folder. Between the two, changes live in the controls alone, so Cancel has
 * nothing to undo. The chosen folder travels apart from the other values, as the text of
 * FolderLabel.
 */
#include "competitors/OptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "competitors/ChoiceOnlyCombo.h"
#include "competitors/DialogButtons.h"
#include "core/DataFolder.h"
#include "core/ErrorLog.h"
#include "core/Nations.h"
#include "core/Prompt.h"

namespace {
// Points to the window made last and does not own it; the constructor sets it and OptionsForm()
// returns it.
TOptionsForm* instance = nullptr;
const QString unit = QStringLiteral("Options.pas");
}  // namespace

TOptionsForm::TOptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("Options"));
    instance = this;

    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    auto combo = [](QWidget* page, const QString& name, const QStringList& items) {
        auto* c = new QComboBox(page);
        c->setObjectName(name);
        MakeChoiceOnly(c);
        c->addItems(items);
        return c;
    };
    auto check = [](QWidget* page, const QString& name, const QString& caption) {
        auto* c = new QCheckBox(caption, page);
        c->setObjectName(name);
        return c;
    };

    // ---------------------------------------------------------------- Settings
    auto* settings = new QWidget(PageControl1);
    auto* sg = new QGridLayout(settings);
    sg->addWidget(new QLabel(QStringLiteral("Save every"), settings), 0, 0);
    ComboBox1 = combo(settings, QStringLiteral("ComboBox1"), SaveEveryChoices);
    sg->addWidget(ComboBox1, 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("minutes"), settings), 0, 2);
    sg->addWidget(new QLabel(QStringLiteral("Backup every"), settings), 1, 0);
    ComboBox2 = combo(settings, QStringLiteral("ComboBox2"), BackupEveryChoices);
    sg->addWidget(ComboBox2, 1, 1);
    sg->addWidget(new QLabel(QStringLiteral("minutes"), settings), 1, 2);
    sg->addWidget(new QLabel(QStringLiteral("(it only backs up if the data has changed)"), settings), 2, 1, 1, 2);
    sg->addWidget(new QLabel(QStringLiteral("Number of Backups to keep"), settings), 3, 0);
    ComboBox3 = combo(settings, QStringLiteral("ComboBox3"), BackupsToKeepChoices);
    sg->addWidget(ComboBox3, 3, 1);
    SpeedButton1 = new QPushButton(QStringLiteral("About Backups"), settings);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    // Push buttons in a dialog are auto-default; with this off, Enter in another control does not
    // open the help text.
    SpeedButton1->setAutoDefault(false);
    sg->addWidget(SpeedButton1, 3, 2);
    CheckBox1 = check(settings, QStringLiteral("CheckBox1"), QStringLiteral("Automatically Capitalize"));
    sg->addWidget(CheckBox1, 4, 0, 1, 3);
    CheckBox2 = check(settings, QStringLiteral("CheckBox2"),
                      QStringLiteral("Automatically Sort when generating reports"));
    sg->addWidget(CheckBox2, 5, 0, 1, 3);
    auto* sortNote = new QLabel(
        QStringLiteral("If un-checked you will be prompted whenever it would normally sort. Choosing No when "
                       "prompted will produce the report in the current competitor order."),
        settings);
    sortNote->setWordWrap(true);
    sg->addWidget(sortNote, 6, 0, 1, 3);
    AutoPrintLogCheckBox = check(settings, QStringLiteral("AutoPrintLogCheckBox"),
                                 QStringLiteral("Automatically Print Log as each page is full"));
    sg->addWidget(AutoPrintLogCheckBox, 7, 0, 1, 3);
    IncludeIgnoredTimesInLogCheckBox =
        check(settings, QStringLiteral("IncludeIgnoredTimesInLogCheckBox"),
              QStringLiteral("Include ignored times in Timing Log (may result in very large timing log!)"));
    sg->addWidget(IncludeIgnoredTimesInLogCheckBox, 8, 0, 1, 3);
    // Row 9 is empty and takes the spare height, which keeps rows 0 to 8 together at the top. An
    // option added in row 9 needs the stretch moved to row 10. The other two tabs do the same with
    // rows 3 and 5.
    sg->setRowStretch(9, 1);
    PageControl1->addTab(settings, QStringLiteral("Settings"));

    // ---------------------------------------------------------------- Default Folder
    auto* folder = new QWidget(PageControl1);
    auto* fg = new QGridLayout(folder);
    fg->addWidget(new QLabel(QStringLiteral("Default Folder for Data Files (races):"), folder), 0, 0);
    FolderLabel = new QLabel(folder);
    FolderLabel->setObjectName(QStringLiteral("FolderLabel"));
    // A path is shown literally, even if it contains characters that look like markup. The label
    // is also the store for the folder: ChangeButtonClick writes it and BitBtn1Click reads it, so
    // its text must stay a bare path without any caption.
    FolderLabel->setTextFormat(Qt::PlainText);
    fg->addWidget(FolderLabel, 1, 0);
    ChangeButton = new QPushButton(QStringLiteral("Change"), folder);
    ChangeButton->setObjectName(QStringLiteral("ChangeButton"));
    ChangeButton->setAutoDefault(false);
    fg->addWidget(ChangeButton, 1, 1);
    auto* oneDrive = new QLabel(
        QStringLiteral("NOTE: Do not use OneDrive or a folder in OndeDrive as a location to save files. An "
                       "automatic save that meets the cloud synchronisation can end in a file error or a "
                       "partly saved file."),
        folder);
    oneDrive->setWordWrap(true);
    fg->addWidget(oneDrive, 2, 0, 1, 2);
    fg->setRowStretch(3, 1);
    PageControl1->addTab(folder, QStringLiteral("Default Folder"));

    // ---------------------------------------------------------------- Proxy
    auto* proxy = new QWidget(PageControl1);
    auto* pg = new QGridLayout(proxy);
    // Places a caption in column 0 and its edit in column 1 of the given row. Rows 0 to 3 are
    // taken this way and the note follows in row 4, so a further field means moving the note and
    // the stretch down.
    auto edit = [proxy, pg](const QString& name, const QString& caption, int row) {
        pg->addWidget(new QLabel(caption, proxy), row, 0);
        auto* e = new QLineEdit(proxy);
        e->setObjectName(name);
        pg->addWidget(e, row, 1);
        return e;
    };
    ProxyServerEdit = edit(QStringLiteral("ProxyServerEdit"), QStringLiteral("Server (default is blank)"), 0);
    ProxyPortEdit = edit(QStringLiteral("ProxyPortEdit"), QStringLiteral("Port (default is 0)"), 1);
    ProxyUserNameEdit = edit(QStringLiteral("ProxyUserNameEdit"), QStringLiteral("User Name (default is blank)"), 2);
    ProxyPasswordEdit = edit(QStringLiteral("ProxyPasswordEdit"), QStringLiteral("Password (default is blank)"), 3);
    // Masks the display only; text() still gives Values the password as typed.
    ProxyPasswordEdit->setEchoMode(QLineEdit::Password);
    auto* proxyNote = new QLabel(
        QStringLiteral("The proxy serves the program's web calls, the update check and the live results "
                       "service among them."),
        proxy);
    proxyNote->setWordWrap(true);
    pg->addWidget(proxyNote, 4, 0, 1, 2);
    pg->setRowStretch(5, 1);
    PageControl1->addTab(proxy, QStringLiteral("Proxy"));

    // BitBtn1 and CancelButton get their buttons from this call, so they can be connected only
    // after it.
    AddOkCancelRow(this, layout, QStringLiteral("BitBtn1"), QStringLiteral("CancelButton"), BitBtn1, CancelButton);
    // Done here and not in FormShow, so a later showing of the same window opens on the tab that
    // was last used.
    PageControl1->setCurrentIndex(0);

    connect(BitBtn1, &QPushButton::clicked, this, &TOptionsForm::BitBtn1Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ChangeButton, &QPushButton::clicked, this, &TOptionsForm::ChangeButtonClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TOptionsForm::SpeedButton1Click);
}

TOptionsForm::~TOptionsForm()
{
    // The pointer is cleared only if it still refers to this window, so a newer one stays
    // reachable.
    if (instance == this)
        instance = nullptr;
}

void TOptionsForm::ShowValues(const OptionsFormValues& v)
{
    // setEditText acts on an editable combo box and does nothing on one without a line edit, so
    // the combos must stay editable for the stored values to appear. It sets the text without
    // moving the current index, which also lets a value show that is not among the choices.
    ComboBox1->setEditText(v.ComboBox1);
    ComboBox2->setEditText(v.ComboBox2);
    ComboBox3->setEditText(v.ComboBox3);
    CheckBox1->setChecked(v.CheckBox1);
    CheckBox2->setChecked(v.CheckBox2);
    AutoPrintLogCheckBox->setChecked(v.AutoPrintLogCheckBox);
    IncludeIgnoredTimesInLogCheckBox->setChecked(v.IncludeIgnoredTimesInLogCheckBox);
    ProxyServerEdit->setText(v.ProxyServerEdit);
    ProxyPortEdit->setText(v.ProxyPortEdit);
    ProxyUserNameEdit->setText(v.ProxyUserNameEdit);
    ProxyPasswordEdit->setText(v.ProxyPasswordEdit);
}

OptionsFormValues TOptionsForm::Values() const
{
    OptionsFormValues v;
    // The text is read, not the index, because ShowValues sets only the text. This method mirrors
    // ShowValues field by field: an option added to one and not the other would be shown but not
    // saved, or saved without being shown.
    v.ComboBox1 = ComboBox1->currentText();
    v.ComboBox2 = ComboBox2->currentText();
    v.ComboBox3 = ComboBox3->currentText();
    v.CheckBox1 = CheckBox1->isChecked();
    v.CheckBox2 = CheckBox2->isChecked();
    v.AutoPrintLogCheckBox = AutoPrintLogCheckBox->isChecked();
    v.IncludeIgnoredTimesInLogCheckBox = IncludeIgnoredTimesInLogCheckBox->isChecked();
    v.ProxyServerEdit = ProxyServerEdit->text();
    // The port is passed on as typed; no check or conversion to a number takes place in this
    // window.
    v.ProxyPortEdit = ProxyPortEdit->text();
    v.ProxyUserNameEdit = ProxyUserNameEdit->text();
    v.ProxyPasswordEdit = ProxyPasswordEdit->text();
    return v;
}

void TOptionsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TOptionsForm::FormShow()
{
    try {
        // Loading anew on showing replaces whatever a cancelled visit left in the controls, the
        // folder included.
        FolderLabel->setText(DataPath());
        OptionsFormValues values;
        // The options go through a separate structure, so nothing reaches the controls if this
        // step throws; they then keep their previous contents and the error is logged.
        ShowOptionsInForm(Defaults().Options, values);
        ShowValues(values);
    }
    LOG_CATCH(unit, 10)
}

void TOptionsForm::ChangeButtonClick()
{
    try {
        // The current folder goes in as a local copy, and the label takes it over only when
        // ChooseFolder reports a choice.
        QString folder = FolderLabel->text();
        if (Prompt().ChooseFolder(QStringLiteral("Default Folder for Data Files (races):"), folder))
            FolderLabel->setText(folder);
        // The test reads the label, so it covers the folder now shown, whether it was just chosen
        // or kept after a cancelled choice. The warning does not reject the folder; the label
        // keeps it.
        if (IsOneDriveFolder(FolderLabel->text()))
            Prompt().Warning(OneDriveFolderWarning);
    }
    LOG_CATCH(unit, 11)
}

void TOptionsForm::SpeedButton1Click()
{
    try {
        Prompt().Information(QStringLiteral(
            "Automatic Backups:\r\rThis option will periodically make a backup of the current race "
            "file.\r\rBackups are created in a sub folder of the Default Folder called\r'Backups'. A sequence "
            "number is added to the file name as backups\rare created.\r\rBackups are only made if the data has "
            "changed since the last backup.\rYou may select how many backups will be kept for each file.\r\rIf a "
            "backup is needed simply open it from the Backups folder. To work\rout which file to use it may be "
            "useful to look at the date and time\rthe file was created, or the file size."));
    }
    LOG_CATCH(unit, 12)
}

void TOptionsForm::BitBtn1Click()
{
    try {
        // Values() takes its snapshot before the window closes. accept stands after the catch, so
        // the dialog closes as accepted even when applying the options failed and was logged.
        OptionsFormOK(Values(), FolderLabel->text());
    }
    LOG_CATCH(unit, 13)
    accept();
}

// Gives nullptr before the window is created and after it is destroyed.
TOptionsForm* OptionsForm() { return instance; }
