/*
 * Collects the race code, race type and sender's details, then either saves the results file to a
 * chosen place or uploads it with its progress listed in the dialog. FormShow fills the fields
 * from the current half's header and the program defaults, and done passes through FormClose,
 * which puts them back. Each change of a field runs Edit1Change, which enables both action buttons
 * together. Saving and sending build the same bytes from FieldsOf and USCSAResultsBytes and differ
 * in where these go. After a successful upload only Close remains, until FormShow restores the
 * other buttons.
 */
#include "exchange/windows/ConnectToUSCSAForm.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceStore.h"
#include "exchange/USCSAResultsFile.h"

namespace {

// Set by the constructor and cleared by the destructor, so ConnectToUSCSAForm() gives null while
// no form exists.
TConnectToUSCSAForm* instance = nullptr;
const QString Unit = QStringLiteral("ConnectToUSCSA");
// Both the text shown before a choice and the mark for "no type yet": Edit1Change and FormClose
// compare RaceTypeText() with it.
const QString SelectText = QStringLiteral("select...");

QLabel* Label(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    return label;
}

}  // namespace

TConnectToUSCSAForm::TConnectToUSCSAForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConnectToUSCSAForm"));
    setWindowTitle(QStringLiteral("Send Race to USCSA"));
    setWindowFlag(Qt::Tool, true);
    instance = this;

    auto* top = new QVBoxLayout(this);
    top->addWidget(Label(QStringLiteral("This will send the race results to USCSA (you must be online)"), this));
    top->addWidget(Label(QStringLiteral("Or, it will save the file to your computer for you to send manually"), this));
    top->addWidget(
        Label(QStringLiteral("Make sure race results are correct, then fill in all fields below and hit Send"), this));
    auto* red = Label(QStringLiteral("All fields must be filled in"), this);
    red->setStyleSheet(QStringLiteral("color: red"));
    top->addWidget(red);

    auto* grid = new QGridLayout();
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    grid->addWidget(Label(QStringLiteral("Race Code"), this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Label(QStringLiteral("Assigned by USCSA"), this), 0, 2);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("DH"), QStringLiteral("SL"), QStringLiteral("GS"), QStringLiteral("SG"),
                         QStringLiteral("CL  (Classic - XC)"), QStringLiteral("FR  (Freestyle - XC)")});
    // With index -1 the box shows its placeholder, so no type is preselected and the user has to
    // pick one.
    ComboBox1->setPlaceholderText(SelectText);
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->installEventFilter(this);
    grid->addWidget(Label(QStringLiteral("Race Type"), this), 1, 0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(Label(QStringLiteral("Person submitting the results"), this), 2, 0, 1, 3);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit4 = new QLineEdit(this);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    grid->addWidget(Label(QStringLiteral("Name"), this), 3, 0);
    grid->addWidget(Edit2, 3, 1, 1, 2);
    grid->addWidget(Label(QStringLiteral("E-mail"), this), 4, 0);
    grid->addWidget(Edit3, 4, 1, 1, 2);
    grid->addWidget(Label(QStringLiteral("Phone"), this), 5, 0);
    grid->addWidget(Edit4, 5, 1, 1, 2);
    top->addLayout(grid);

    ProgressLabel = Label(QStringLiteral("Progress:"), this);
    ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    ProgressBox = new QListWidget(this);
    ProgressBox->setObjectName(QStringLiteral("ProgressBox"));
    top->addWidget(ProgressLabel);
    top->addWidget(ProgressBox);

    auto* buttons = new QHBoxLayout();
    SendButton = new QPushButton(QStringLiteral("Send"), this);
    SendButton->setObjectName(QStringLiteral("SendButton"));
    SendButton->setDefault(true);
    SaveButton = new QPushButton(QStringLiteral("Save"), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    buttons->addStretch();
    buttons->addWidget(SendButton);
    // Save sits where Close shows after an upload.
    buttons->addWidget(SaveButton);
    buttons->addWidget(CloseButton);
    buttons->addWidget(CancelButton);
    top->addLayout(buttons);

    // All inputs lead to the same check, since whether the buttons may be used depends on the
    // fields together.
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4})
        connect(edit, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { Edit1Change(); });
    connect(SendButton, &QPushButton::clicked, this, [this] { SendButtonClick(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    ProgressLabel->hide();
    ProgressBox->hide();
    CloseButton->hide();
    // The fields are still empty here, so both action buttons start disabled.
    Edit1Change();
}

TConnectToUSCSAForm::~TConnectToUSCSAForm()
{
    // If a second form has been made meanwhile, the pointer is already its own, and destroying the
    // older form must not clear it.
    if (instance == this)
        instance = nullptr;
}

QString TConnectToUSCSAForm::RaceTypeText() const
{
    // FormShow puts a type stored with the race into the placeholder, so without a picked item the
    // placeholder may be a real type such as "CL" and counts as one.
    return ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : ComboBox1->placeholderText();
}

void TConnectToUSCSAForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Refilling the fields then would discard what the user has typed.
    if (!event->spontaneous())
        FormShow();
}

void TConnectToUSCSAForm::FormShow()
{
    try {
        // A successful upload hides these two buttons, so a form shown again has to bring them
        // back.
        SendButton->show();
        SaveButton->show();
        const HeaderDataType& header = CurrentHalf().NonComp.Header;
        Edit1->setText(header.USCSARaceCode);
        // The header holds two letters, which need not equal an item's text: "CL" is not "CL
        // (Classic - XC)". The stored type is therefore shown as the placeholder and not searched
        // for in the list.
        if (!header.USCSARaceType.isEmpty()) {
            ComboBox1->setCurrentIndex(-1);
            ComboBox1->setPlaceholderText(header.USCSARaceType);
        }
        Edit2->setText(Defaults().USCSAName);
        Edit3->setText(Defaults().USCSAEmail);
        Edit4->setText(Defaults().USCSAPhone);
        // The call is needed although the fields are connected: a changed placeholder emits no
        // index change, and setText with the same text emits no signal.
        Edit1Change();
        CancelButton->show();
        CloseButton->hide();
        ProgressLabel->hide();
        ProgressBox->hide();
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    LOG_CATCH(Unit, 8460)
}

void TConnectToUSCSAForm::done(int result)
{
    // accept and reject both end here, so Cancel, Escape and closing the window store the fields
    // just as Close does. It runs before QDialog::done hides the dialog.
    FormClose();
    QDialog::done(result);
}

void TConnectToUSCSAForm::FormClose()
{
    try {
        HeaderDataType& header = CurrentHalf().NonComp.Header;
        header.USCSARaceCode = Edit1->text().trimmed();
        const QString type = RaceTypeText();
        // "CL  (Classic - XC)" is stored as "CL". The prompt text is stored as empty, or the next
        // FormShow would take it for a type.
        header.USCSARaceType = type == SelectText ? QString() : type.left(2);
        Defaults().USCSAName = Edit2->text().trimmed();
        Defaults().USCSAEmail = Edit3->text().trimmed();
        Defaults().USCSAPhone = Edit4->text().trimmed();
        SaveDefaultsFile();
    }
    LOG_CATCH(Unit, 8461)
}

void TConnectToUSCSAForm::Edit1Change()
{
    try {
        // Trimming makes a field of blanks count as empty, in line with FormClose, which stores
        // the trimmed text.
        const bool filled = !Edit1->text().trimmed().isEmpty() && !Edit2->text().trimmed().isEmpty() &&
                            !Edit3->text().trimmed().isEmpty() && !Edit4->text().trimmed().isEmpty() &&
                            RaceTypeText() != SelectText;
        SendButton->setEnabled(filled);
        SaveButton->setEnabled(filled);
    }
    LOG_CATCH(Unit, 8462)
}

bool TConnectToUSCSAForm::eventFilter(QObject* watched, QEvent* event)
{
    // A type is picked from the list only: typing into the box does
    // nothing. The dialog's own keys (moving on, Enter, Escape) still work.
    if (watched == ComboBox1 && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        // Returning true swallows the key, and that covers the arrow keys too, so they don't
        // change the type while the box has the focus.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape && key != Qt::Key_Return &&
            key != Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

USCSAFileFields FieldsOf(const TConnectToUSCSAForm& form)
{
    // Texts go in as typed, untrimmed. The race type is the whole item text after a pick, or the
    // two stored letters when the placeholder stands in for it.
    USCSAFileFields fields;
    fields.RaceCode = form.Edit1->text();
    fields.RaceTypeText = form.RaceTypeText();
    fields.Name = form.Edit2->text();
    fields.Email = form.Edit3->text();
    fields.Phone = form.Edit4->text();
    fields.VersionNumber = form.VersionNumber;
    fields.RevisionNumber = form.RevisionNumber;
    fields.SchemaAddress = USCSASchemaAddress();
    return fields;
}

}  // namespace

void TConnectToUSCSAForm::SaveButtonClick()
{
    try {
        // The first save proposes the data folder; later ones in the life of this form start where
        // the last file was put.
        if (saveFolder_.isEmpty())
            saveFolder_ = DataPath();
        // fileName goes in as the proposed name and comes back as the user's choice; cancelling
        // the box leaves the form open and unchanged.
        QString fileName = USCSARemoteFileName(Edit1->text());
        int filterIndex = 1;
        if (!Prompt().SaveFileName(QStringLiteral("Save USCSA XML File"), saveFolder_,
                                   {QStringLiteral("XML files (*.xml)")}, fileName, filterIndex))
            return;
        // "R12" becomes "R12.xml", while "R12.txt" keeps its suffix. Text after a last dot counts
        // as one, so "R1.2" is left as it is.
        if (QFileInfo(fileName).suffix().isEmpty())
            fileName += QStringLiteral(".xml");
        // The folder is remembered before the write, so a retry after a failure starts in the same
        // place.
        saveFolder_ = QFileInfo(fileName).absolutePath();
        const QByteArray bytes = USCSAResultsBytes(CurrentHalf(), Race().CurrentSex, FieldsOf(*this));
        // A failed write has its own catch because the user must see the reason. The return keeps
        // the dialog and its fields open for another try.
        try {
            WriteUSCSAFile(fileName, bytes);
        } catch (const EUSCSAFileError& e) {
            LogError(Unit, 8463, e.Message(), &e);
            Prompt().Error(QStringLiteral("The file was not saved.\r\r") + e.Message());
            return;
        }
        Prompt().Information(QStringLiteral("File Saved to\r\r") + fileName);
        // Accepting goes through done, so the fields are stored as part of closing.
        accept();
    }
    LOG_CATCH(Unit, 8464)
}

void TConnectToUSCSAForm::SendButtonClick()
{
    try {
        ProgressLabel->show();
        ProgressBox->show();
        // Lines of an earlier attempt are removed, so the list shows the steps of this one.
        ProgressBox->clear();
        const QByteArray bytes = USCSAResultsBytes(CurrentHalf(), Race().CurrentSex, FieldsOf(*this));
        const bool sent = SendUSCSAResults(bytes, Edit1->text(), [this](const QString& line) {
            ProgressBox->addItem(line);
            // repaint draws the line at once; update would leave it to the event loop, which has
            // to wait while this click is being handled.
            ProgressBox->repaint();
        });
        // Taking Send away after a success keeps the same results from being sent twice by another
        // click. After a failure the buttons stay, so the user can try again or save the file
        // instead.
        if (sent) {
            SendButton->hide();
            CancelButton->hide();
            SaveButton->hide();
            CloseButton->show();
        }
    }
    LOG_CATCH(Unit, 8465)
}

TConnectToUSCSAForm* ConnectToUSCSAForm() { return instance; }
