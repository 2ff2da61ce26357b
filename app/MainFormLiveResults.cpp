// The Live Results tab: the race half's registration with the live results
// service, the registered race's links, commands and help boxes, and the
// upload timer that runs while the half is registered.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AboutBox.h"
#include "app/CaptureDiagnosticsForm.h"
#include "app/HeaderSheets.h"
#include "app/HelpWindows.h"
#include "app/MainForm.h"
#include "app/QuorvaneExplanationForm.h"
#include "app/WindowHelpers.h"
#include "app/logic/HeaderTransfer.h"
#include "core/ErrorLog.h"
#include "core/Https.h"
#include "core/Prompt.h"
#include "core/RaceContext.h"
#include "core/RaceLifecycle.h"
#include "core/RaceState.h"
#include "core/RaceStore.h"
#include "core/TextHelpers.h"
#include "exchange/LiveResultsExtras.h"
#include "exchange/LiveResultsRequests.h"
#include "exchange/LiveResultsUpload.h"
#include "exchange/windows/RTManageAttachmentsForm.h"
#include "exchange/windows/RTMessageForm.h"
#include "reports/PrintReport.h"
#include "reports/ReportUpload.h"
#include "reports/windows/GraphicsReportProgressForm.h"
#include "reports/windows/PDFSaveNameForm.h"
#include "reports/windows/PrintForm.h"
#include "scoring/LiveResultQueue.h"

namespace {
// Builds the registration column of the live results tab, registers the current half with the
// service and un-registers it, and keeps the tab in step with that state. BuildLiveResultsCommands
// has to run first, as it makes the widgets, the upload object and the timer that the other
// methods use. The shared state is the race ID in the half's RTData: zero means not registered,
// and SetRT turns it into enabled fields, visible links and a running or stopped timer. Handlers
// that depend on what is typed call ScreenToHeader before they read the header. The logo previews
// are fetched apart from this, on pool threads.
const char* const unit = "Main";

// "Men", "Women", "Masters": the sex title, each word capitalised.
QString CapitalisedWords(const QString& text)
{
    // Lowering the whole text first lets one pass do the rest: "MEN'S OPEN" becomes "Men's Open".
    // The character after an apostrophe or a bracket stays small, because only white space sets
    // start again.
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return out;
}

// Fetches a logo's picture on a pool thread (from the cache when it was
// fetched before) and shows it in the preview, unless the choice has moved on
// meanwhile: the choice's token decides.
void LoadLogoPreview(QComboBox* combo, QLabel* image, const QString& folder)
{
    const QString name = LogoFileName(combo->currentText());
    // Cleared before anything can fail, so a logo that is not previewable, not found or not
    // readable shows as an empty label and not as the picture of the choice before it.
    image->clear();
    // A later choice, even one without a preview, outdates any load still
    // under way.
    const int token = combo->property("logoToken").toInt() + 1;
    // A property that was not yet set reads as 0, so the first choice gets token 1 and the next
    // one token 2. A picture that arrives with token 1 while the combo box holds 2 is dropped.
    combo->setProperty("logoToken", token);
    if (!IsPreviewableLogo(name))
        return;
    const QString address = LogoAddress(folder, name);
    // The format is taken from the name and not from the answer: a name ending in ".gif", in
    // either case, is read as GIF and every other one as JPEG.
    const bool jpeg = !name.toLower().endsWith(QStringLiteral(".gif"));
    // The window can close while the fetch is running. The worker just carries these guarded
    // pointers along; they are tested and used in the queued call at the end, by which time they
    // read as null if the widget has gone.
    QPointer<QComboBox> choice(combo);
    QPointer<QLabel> preview(image);
    QThreadPool::globalInstance()->start([choice, preview, address, token, jpeg] {
        QByteArray bytes;
        try {
            // An empty array stands for "not in the cache", so a logo whose fetch gave no bytes is
            // asked for again the next time it is chosen.
            bytes = TheLogoCache().Find(address);
            if (bytes.isEmpty()) {
                HttpTransferOptions options;
                options.MaxBytes = MaxLogoBytes;
                options.UserAgent = "QuorvaneLogoPreview";
                const HttpTransferResult answer = PerformHttpTransfer(address, "https", false, QByteArray(), options);
                if (answer.Status >= 200 && answer.Status < 300)
                    bytes = answer.Body;
                TheLogoCache().Add(address, bytes);
            }
        } catch (...) {
            // A logo that cannot be fetched leaves the preview empty.
            return;
        }
        if (bytes.isEmpty())
            return;
        // Widgets and pixmaps may be touched only on the application's own thread, so the bytes
        // are handed over by a queued call on qApp. The token is compared there too, which means
        // no new choice can slip in between the test and setPixmap.
        QMetaObject::invokeMethod(
            qApp,
            [choice, preview, token, jpeg, bytes] {
                if (!choice || !preview || choice->property("logoToken").toInt() != token)
                    return;
                QImage picture;
                if (!picture.loadFromData(bytes, jpeg ? "JPEG" : "GIF"))
                    return;
                // Fits the picture into 160 by 60 without distorting it: 320 by 60 becomes 160 by
                // 30, and 100 by 100 becomes 60 by 60. Smaller pictures are enlarged in the same
                // way.
                preview->setPixmap(
                    QPixmap::fromImage(picture).scaled(160, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            },
            Qt::QueuedConnection);
    });
}

// The parent owns the button. The caller still has to place it in a layout and connect its click.
QToolButton* HelpButton(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("?"));
    return b;
}

// Shows a text in an edit, a combo box or a label.
void ShowText(QWidget* w, const QString& text)
{
    // A null widget fails every cast, so callers may pass the result of HeaderControl without
    // testing it. A combo box that is not editable changes its choice only if the text is one of
    // its items.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentText(text);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
}

// The caption left of a field in its grid row.
QWidget* CaptionOf(QWidget* field)
{
    // Gives null when the field is null, when it does not sit directly in its parent's grid, when
    // it is itself in column 0, or when column 0 of its row holds something other than a label. A
    // field in row 3, column 1 gives the label in row 3, column 0.
    QWidget* parent = field ? field->parentWidget() : nullptr;
    auto* grid = parent ? qobject_cast<QGridLayout*>(parent->layout()) : nullptr;
    const int at = grid ? grid->indexOf(field) : -1;
    if (at < 0)
        return nullptr;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    QLayoutItem* first = column > 0 ? grid->itemAtPosition(row, 0) : nullptr;
    return first ? qobject_cast<QLabel*>(first->widget()) : nullptr;
}

// Puts a widget into the grid cell right of the one that holds `beside`.
void PlaceBeside(QGridLayout* grid, QWidget* beside, QWidget* widget)
{
    // The column span counts: beside a field in column 1 that spans two columns, the widget goes
    // to column 3. If the field is missing or not in this grid, the widget is not added to the
    // grid at all.
    const int at = beside ? grid->indexOf(beside) : -1;
    if (at < 0)
        return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    grid->addWidget(widget, row, column + columns, Qt::AlignLeft);
}
}  // namespace

// Makes the column, the help buttons, the options menu, the upload and its timer, and connects
// them all. Call it once per window, as a second call would add another column and connect the
// handlers twice. Without the tab's panel and grid it returns before making anything, which is why
// SetRT tests RTRegisterRaceButton before it goes on.
void TMainForm::BuildLiveResultsCommands()
{
    try {
        auto* panel = TabQuorvane ? TabQuorvane->findChild<QWidget*>(QStringLiteral("LiveResultsPanel")) : nullptr;
        auto* grid = panel ? qobject_cast<QGridLayout*>(panel->layout()) : nullptr;
        if (!grid)
            return;
        // The registration column right of the fields.
        auto* column = new QWidget(panel);
        column->setObjectName(QStringLiteral("RTRegistrationPanel"));
        auto* v = new QVBoxLayout(column);
        v->setContentsMargins(12, 0, 0, 0);
        // The object name repeats the member's name so that code which searches the window by
        // name, such as NamedTargets in the layout code, can find the control. Rename both
        // together.
        const auto button = [column](const char* name, const QString& caption) {
            auto* b = new QPushButton(caption, column);
            b->setObjectName(QLatin1String(name));
            return b;
        };
        const auto label = [column](const char* name, const QString& text) {
            auto* l = new QLabel(text, column);
            l->setObjectName(QLatin1String(name));
            return l;
        };
        RTRegisterRaceButton = button("RTRegisterRaceButton", QStringLiteral("Register Race"));
        RTRegisteredLabel1 =
            label("RTRegisteredLabel1", QStringLiteral("Your race has been registered. You cannot change any"));
        RTRegisteredLabel2 =
            label("RTRegisteredLabel2", QStringLiteral("of the fields without first 'Un Registering' your race."));
        // The caption is a placeholder that SetRT recognises and clears for a registered half, so
        // this text and the one compared there have to stay the same.
        RTQueueLabel = label("RTQueueLabel", QStringLiteral("RTQueueLabel"));
        RTUploadButton = button("RTUploadButton", QStringLiteral("Upload All Competitors"));
        RTUploadAllHelpButton = HelpButton(column, "RTUploadAllHelpButton");
        RTOtherOptionsButton = button("RTOtherOptionsButton", QStringLiteral("Other Options..."));
        RTIDLabel = label("RTIDLabel", QString());
        RTLinkLabel1 = label("RTLinkLabel1", QStringLiteral("Quorvane Link:"));
        RTLinkLabel2 = LinkLabel(QStringLiteral("Quorvane Link:"), column);
        RTLinkLabel2->setObjectName(QStringLiteral("RTLinkLabel2"));
        RTLink2Clipboard = button("RTLink2Clipboard", QStringLiteral("Link to clipboard"));
        HowToUseLTButton = button("HowToUseLTButton", QStringLiteral("How to use Quorvane - PLEASE READ"));
        RTLoadLogosButton = button("RTLoadLogosButton", QStringLiteral("Load Logos from Quorvane"));
        RTLogoHelpButton = HelpButton(column, "RTLogoHelpButton");
        // This edit and the trace memo below start hidden, and their visibility works as a switch:
        // the registration handler writes its request here only while the edit is visible, and the
        // upload is told the visibility of both through its State hook.
        RTredirectEdit = new QLineEdit(column);
        RTredirectEdit->setObjectName(QStringLiteral("RTredirectEdit"));
        RTredirectEdit->setReadOnly(true);
        RTredirectEdit->hide();
        RTTraceMemo = new QPlainTextEdit(column);
        RTTraceMemo->setObjectName(QStringLiteral("RTTraceMemo"));
        RTTraceMemo->setReadOnly(true);
        RTTraceMemo->hide();

        // The stretch at the end of each row keeps the widgets at their own width on the left when
        // the column is wider than they are.
        const auto row = [v](std::initializer_list<QWidget*> widgets) {
            auto* h = new QHBoxLayout;
            for (QWidget* w : widgets)
                h->addWidget(w);
            h->addStretch(1);
            v->addLayout(h);
        };
        row({RTRegisterRaceButton});
        v->addWidget(RTRegisteredLabel1);
        v->addWidget(RTRegisteredLabel2);
        v->addWidget(RTQueueLabel);
        row({RTUploadButton, RTUploadAllHelpButton});
        row({RTOtherOptionsButton});
        v->addWidget(RTIDLabel);
        row({RTLinkLabel1, RTLinkLabel2});
        row({RTLink2Clipboard});
        row({RTLoadLogosButton, RTLogoHelpButton});
        row({HowToUseLTButton});
        v->addWidget(RTredirectEdit);
        v->addWidget(RTTraceMemo);
        v->addStretch(1);
        // Both counts are read before the grid grows: in a grid of 5 rows and 3 columns the new
        // column goes to column 3 and spans rows 0 to 4, to the right of all the fields.
        grid->addWidget(column, 0, grid->columnCount(), grid->rowCount(), 1);

        // The help buttons of the password and of "Send Data".
        RTPasswordHelpButton = HelpButton(panel, "RTPasswordHelpButton");
        PlaceBeside(grid, HeaderControl(QStringLiteral("RTPasswordEdit")), RTPasswordHelpButton);
        SendDataInfoButton = HelpButton(panel, "SendDataInfoButton");
        PlaceBeside(grid, HeaderControl(QStringLiteral("RTSendDataCheckbox")), SendDataInfoButton);

        // "Other Options...": the race's message, attachments, link page and
        // PDF upload.
        RTOptionPopup = new QMenu(this);
        RTOptionPopup->setObjectName(QStringLiteral("RTOptionPopup"));
        SendAMessage1 = AddMenuItem(RTOptionPopup, "SendAMessage1", QStringLiteral("Send A Message"), this,
                                    &TMainForm::SendAMessage1Click);
        ManageAttachedReports1 =
            AddMenuItem(RTOptionPopup, "ManageAttachedReports1", QStringLiteral("Manage Attached Reports"), this,
                        &TMainForm::ManageAttachedReports1Click);
        WebSiteLinktoThisRace1 =
            AddMenuItem(RTOptionPopup, "WebSiteLinktoThisRace1", QStringLiteral("Create an HTML Link to This Race"),
                        this, &TMainForm::WebSiteLinktoThisRace1Click);
        UploadPDF1 =
            AddMenuItem(RTOptionPopup, "UploadPDF1", QStringLiteral("Upload PDF"), this, &TMainForm::UploadPDF1Click);

        connect(RTOtherOptionsButton, &QPushButton::released, this, &TMainForm::RTOtherOptionsButtonMouseUp);
        OnLabelClick(RTLinkLabel2, [this] { RTLinkLabel2Click(); });
        connect(RTLink2Clipboard, &QPushButton::clicked, this, &TMainForm::RTLink2ClipboardClick);
        connect(RTUploadAllHelpButton, &QToolButton::clicked, this, &TMainForm::RTUploadAllHelpButtonClick);
        connect(RTPasswordHelpButton, &QToolButton::clicked, this, &TMainForm::RTPasswordHelpButtonClick);
        connect(SendDataInfoButton, &QToolButton::clicked, this, &TMainForm::SendDataInfoButtonClick);
        connect(RTLogoHelpButton, &QToolButton::clicked, this, [] {
            try {
                if (TLogoHelpForm* help = LogoHelpForm())
                    help->exec();
            }
            LOG_CATCH(unit, 8820)
        });
        connect(HowToUseLTButton, &QPushButton::clicked, this, &TMainForm::HowToUseLTButtonClick);
        // Print Preview holds the upload while it shows.
        const QPointer<TMainForm> self(this);
        // These two functions are kept outside the window and may be called after it has gone,
        // hence the guarded pointer. Pause reports whether it stopped a running timer, and that
        // answer is to be handed back to Restore, so that a timer that was already idle is not
        // started.
        RTTimerSeam().Pause = [self] {
            const bool running = self && self->RTTimer && self->RTTimer->isActive();
            if (running)
                self->RTTimer->stop();
            return running;
        };
        // Goes through SetRT and does not start the timer itself, so if the half is no longer
        // registered when the preview closes, the upload stays stopped.
        RTTimerSeam().Restore = [self](bool running) {
            if (running && self)
                self->SetRT();
        };
        connect(RTLoadLogosButton, &QPushButton::clicked, this, &TMainForm::RTLoadLogosButtonClick);
        // The activated signal comes from the user's choice and not from changes made in code, so
        // filling or resetting the combo box does not start a fetch.
        if (auto* logo = qobject_cast<QComboBox*>(HeaderControl(QStringLiteral("RTLocationLogoCombo"))))
            connect(logo, &QComboBox::activated, this, [this](int) { RTLocationLogoComboChange(); });
        if (auto* logo = qobject_cast<QComboBox*>(HeaderControl(QStringLiteral("RTRaceLogoCombo"))))
            connect(logo, &QComboBox::activated, this, [this](int) { RTRaceLogoComboChange(); });
        // No "<" or ">" is typed into the race name or the ski area.
        const auto noTags = [this](const char* name, void (TMainForm::*exit)()) {
            // The pattern has to match the whole text and also accepts an empty one, so a field
            // can be cleared while a typed "<" is refused. The edit owns its validator.
            if (auto* edit = qobject_cast<QLineEdit*>(HeaderControl(QLatin1String(name)))) {
                edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^<>]*")), edit));
                connect(edit, &QLineEdit::editingFinished, this, exit);
            }
        };
        noTags("RTRaceNameEdit", &TMainForm::RTRaceNameEditExit);
        noTags("RTResortEdit", &TMainForm::RTResortEditExit);
        connect(RTRegisterRaceButton, &QPushButton::clicked, this, &TMainForm::RTRegisterRaceButtonClick);
        // Connected to clicked, which setChecked does not emit, so showing a header on the tab
        // does not write the screen back into that header.
        if (auto* send = qobject_cast<QCheckBox*>(HeaderControl(QStringLiteral("RTSendDataCheckbox"))))
            connect(send, &QCheckBox::clicked, this, &TMainForm::RTSendDataCheckboxClick);
        if (auto* display = qobject_cast<QComboBox*>(HeaderControl(QStringLiteral("RTHideTimesCombo"))))
            connect(display, &QComboBox::activated, this, [this](int) { RTHideTimesComboChange(); });
        // Unlike the signals above, dateChanged is also emitted when code sets the date, so a
        // header shown on the sheet passes its date on to the tab of an unregistered half as well.
        if (auto* date = qobject_cast<QDateEdit*>(HeaderControl(QStringLiteral("DateTimePicker1"))))
            connect(date, &QDateEdit::dateChanged, this, [this](QDate) { DateTimePicker1Change(); });

        // The upload: the queue to the service, confirmed entry by entry.
        rtUpload_ = std::make_shared<LiveResultsUpload>();
        LiveResultsUpload& upload = *rtUpload_;
        // The upload reaches the window through these hooks. State is asked afresh on each call,
        // so a window opened or a field shown later is taken into account. The hooks that capture
        // this hold a bare pointer and may be called only while the main window exists.
        upload.State = [this] {
            LiveResultsUploadState s;
            if (TAboutBox* about = AboutBox()) {
                s.VersionNumber = about->Version->text();
                s.RevisionNumber = about->RevisionLabel->text();
            }
            TCaptureDiagnosticsForm* capture = CaptureDiagnosticsForm();
            s.DiagnosticsCapture = capture && capture->Capturing();
            s.DiagnosticFieldVisible = RTredirectEdit->isVisible();
            s.TraceMemoVisible = RTTraceMemo->isVisible();
            return s;
        };
        upload.ShowStatus = [this](const QString& text) { RTStatusLabel->setText(text); };
        upload.ShowQueueLabel = [this](const QString& text) { RTQueueLabel->setText(text); };
        upload.ShowQueuePanel = [this](const QString& text) { SetStatusPanelText(2, text); };
        // The form is looked up for each line, so lines that come while there is no such form are
        // dropped.
        upload.AddDiagnostics = [](const QString& line) {
            if (TCaptureDiagnosticsForm* capture = CaptureDiagnosticsForm())
                capture->AddToDiagnostics(line);
        };
        upload.ShowRequest = [this](const QString& text) { RTredirectEdit->setText(text); };
        upload.AddTrace = [this](const QString& line) { RTTraceMemo->appendPlainText(line); };
        connect(RTUploadButton, &QPushButton::clicked, this, [this] {
            try {
                // Stores the tab first, so that edits still only on the screen are in the header
                // when the upload of all competitors begins.
                ScreenToHeader(CurrentHalf().NonComp);
                rtUpload_->RTUploadButtonClick();
            }
            LOG_CATCH(unit, 8831)
        });

        // Made idle: SetRT starts it for a registered half and stops it for any other. At 250
        // milliseconds it gives the upload up to four turns a second.
        RTTimer = new QTimer(this);
        RTTimer->setObjectName(QStringLiteral("RTTimer"));
        RTTimer->setInterval(250);
        connect(RTTimer, &QTimer::timeout, this, [this] { rtUpload_->RTTimerTimer(); });
    }
    LOG_CATCH(unit, 8821)
}

// Valid only once BuildLiveResultsCommands has made the upload; the pointer is not tested here.
LiveResultsUpload& TMainForm::RTUpload() { return *rtUpload_; }

QString TMainForm::LiveResultsBase() const { return ::LiveResultsURL(); }

QString TMainForm::RTRacePage(int32_t raceId) const { return QVRacePage(raceId); }

// Brings the tab, the links and the timer into line with the current half's race ID. Call it after
// every change of that ID. It can be repeated freely, since filled fields are left alone and the
// menu action is connected just once. For a sex other than 1 or 2 it returns at once and leaves
// everything as it was, the timer included.
void TMainForm::SetRT()
{
    try {
        const int sex = Race().CurrentSex;
        if ((sex != 1 && sex != 2) || !RTRegisterRaceButton)
            return;
        NonCompType& nonComp = CurrentHalf().NonComp;
        RTDataType& rt = nonComp.RTData;
        const HeaderDataType& h = nonComp.Header;
        // Empty fields from the header.
        const auto fill = [this](const char* name, QString& field, const QString& from) {
            // A field of nothing but spaces counts as empty. The value goes into both the record
            // and the control, because a later ScreenToHeader would otherwise bring the old blank
            // back from the screen.
            if (!field.trimmed().isEmpty())
                return;
            field = from;
            ShowText(HeaderControl(QLatin1String(name)), from);
        };
        fill("RTCountryCombo", rt.RTCountry, h.Country);
        fill("RTStateCombo", rt.RTState, h.State);
        fill("RTResortEdit", rt.RTResort, h.SkiAreaName);
        if (rt.RTRaceType.trimmed().isEmpty())
            if (auto* events = qobject_cast<TRadioGroup*>(HeaderControl(QStringLiteral("RaceTypeGroup"))))
                fill("RTRaceTypeCombo", rt.RTRaceType, events->ItemText(events->ItemIndex()));
        // The sex label shows the half's sex (stored with the tab).
        ShowText(HeaderControl(QStringLiteral("RTSexLabel")), CapitalisedWords(SexTitle()));

        // Zero is the mark of an unregistered half, written back when the service confirms a
        // deletion. Everything below follows from this one flag.
        const bool registered = rt.RTRaceID != 0;
        RTRegisterRaceButton->setText(registered ? QStringLiteral("Un-Register Race")
                                                 : QStringLiteral("Register Race"));
        // These fields are locked, together with their captions, while the half is registered:
        // they go to the service at registration, and changing them here alone would leave the two
        // sides different.
        for (const char* name : {"RTRaceNameEdit", "RTCountryCombo", "RTStateCombo", "RTResortEdit", "RTRaceTypeCombo",
                                 "RTSexLabel", "RTDatePicker", "RTTimePicker", "RTPasswordEdit", "RTUserIDEdit",
                                 "RTLocationLogoCombo", "RTRaceLogoCombo"})
            if (QWidget* w = HeaderControl(QLatin1String(name))) {
                w->setEnabled(!registered);
                if (QWidget* caption = CaptionOf(w))
                    caption->setEnabled(!registered);
            }
        RTLoadLogosButton->setEnabled(!registered);
        // These two work the other way round and are of use only for a registered half.
        for (const char* name : {"RTSendDataCheckbox", "RTDisableChatterCheckBox"})
            if (QWidget* w = HeaderControl(QLatin1String(name)))
                w->setEnabled(registered);
        for (const char* name : {"CopyLTFromOtherGenderButton", "CopyLTFromOtherGenderButtonLabel"})
            if (auto* w = TabQuorvane->findChild<QWidget*>(QLatin1String(name)))
                w->setEnabled(!registered);
        // Clears just the placeholder from the build; a text that the upload has put there since
        // then stays.
        if (registered && RTQueueLabel->text() == QLatin1String("RTQueueLabel"))
            RTQueueLabel->clear();
        for (QWidget* w : std::initializer_list<QWidget*>{
                 RTStatusLabel, RTQueueLabel, RTRegisteredLabel1, RTRegisteredLabel2, RTUploadButton,
                 RTUploadAllHelpButton, RTOtherOptionsButton, RTLinkLabel1, RTLinkLabel2, RTIDLabel, RTLink2Clipboard})
            w->setVisible(registered);
        // The Report pop-up's own PDF upload, only for a registered half.
        if (auto* userPdf = findChild<QAction*>(QStringLiteral("UploadUserPDFtoQuorvane1"))) {
            // SetRT runs many times, and each further connection would open the file dialog once
            // more per click. The mark on the action keeps it to one.
            if (!userPdf->property("uploadConnected").toBool()) {
                userPdf->setProperty("uploadConnected", true);
                connect(userPdf, &QAction::triggered, this, &TMainForm::UploadPDF1Click);
            }
            userPdf->setEnabled(registered);
        }
        RTIDLabel->setText(QStringLiteral("Quorvane ID is:   ") + QString::number(rt.RTRaceID));
        // RTLink2ClipboardClick copies this label's text, so the label has to hold the page
        // address and nothing else. For an unregistered half the old text may remain, as the label
        // is hidden then.
        if (registered)
            RTLinkLabel2->setText(RTRacePage(rt.RTRaceID));
        if (RTTimer) {
            if (registered)
                RTTimer->start();
            else
                RTTimer->stop();
        }
    }
    LOG_CATCH(unit, 8822)
}

// The menu opens below its button, wherever the window is.
void TMainForm::RTOtherOptionsButtonMouseUp()
{
    try {
        // The point is the button's lower left corner in screen coordinates: a button 25 pixels
        // high at (300, 200) opens the menu at (300, 225).
        if (RTOptionPopup && RTOtherOptionsButton)
            RTOptionPopup->popup(RTOtherOptionsButton->mapToGlobal(QPoint(0, RTOtherOptionsButton->height())));
    }
    LOG_CATCH(unit, 8823)
}

void TMainForm::SendAMessage1Click()
{
    try {
        // Uses show, which returns at once, where the attachments window uses exec and holds this
        // handler until it is closed.
        if (TRTMessageForm* window = RTMessageForm())
            window->show();
    }
    LOG_CATCH(unit, 8824)
}

void TMainForm::WebSiteLinktoThisRace1Click()
{
    try {
        if (Prompt().ConfirmOkCancel(QStringLiteral(
                "This will open your browser to a Web Page\rdetailing how to create an HTML link to\rthis race")))
            OpenWebPage(LiveResultsBase() + QStringLiteral("/link.php?r=") +
                        QString::number(CurrentHalf().NonComp.RTData.RTRaceID));
    }
    LOG_CATCH(unit, 8825)
}

void TMainForm::RTLinkLabel2Click()
{
    try {
        OpenWebPage(RTRacePage(CurrentHalf().NonComp.RTData.RTRaceID));
    }
    LOG_CATCH(unit, 8826)
}

void TMainForm::RTLink2ClipboardClick()
{
    try {
        QGuiApplication::clipboard()->setText(RTLinkLabel2->text());
        Prompt().Information(QStringLiteral("Link has been copied to clipboard"));
    }
    LOG_CATCH(unit, 8827)
}

void TMainForm::RTUploadAllHelpButtonClick()
{
    try {
        Prompt().Information(QStringLiteral(
            "Competitor information will automatically be uploaded\rwhile timing but this button will send all\r"
            "competitor data as it currently stands.\r\rSuggested uses are:\r\r- At any time before the race to make a "
            "list of\r  competitors available\r\r- After the race if any changes have been made\r  (such as DQs) to "
            "make sure the web site reflects\r  the final results"));
    }
    LOG_CATCH(unit, 8828)
}

void TMainForm::RTPasswordHelpButtonClick()
{
    try {
        Prompt().Information(
            QStringLiteral("You don't have to enter a User Name and Password to\rregister your race.\rBut, if you do, "
                           "it will allow you more control over your\rrace.\rAt ") +
            LiveResultsWebSite() +
            QStringLiteral(
                " you'll be able to edit your race\rlisting or delete your race.\r\rYour password must be at "
                "least 4 characters long and be a\rcombination characters and digits. No other characters "
                "are\rallowed. Password is not case sensitive."));
    }
    LOG_CATCH(unit, 8829)
}

void TMainForm::SendDataInfoButtonClick()
{
    try {
        Prompt().Information(QStringLiteral(
            "Uncheck this box if you don't want data sent to Quorvane.\r\rThe most likely reason to use this feature "
            "would be if the\ralready-registered race file has been copied so more than one\rinstance exists. This is "
            "often the case when the file has\rbeen duplicated to be used for system B timing."));
    }
    LOG_CATCH(unit, 8830)
}

// ---------------------------------------------------------------- registration

void TMainForm::RTRegisterRaceButtonClick()
{
    // One button serves both directions, and the stored race ID decides which: a non-zero ID asks
    // for deletion and returns, zero goes on to register. Any sex value but 1 or 2 has no half to
    // register.
    const int sex = Race().CurrentSex;
    if (sex != 1 && sex != 2)
        return;
    try {
        // What the tab shows is what is sent.
        ScreenToHeader(CurrentHalf().NonComp);
        NonCompType& nonComp = CurrentHalf().NonComp;
        RTDataType& rt = nonComp.RTData;
        if (rt.RTRaceID != 0) {
            if (!Prompt().ConfirmOkCancel(RTUnregisterQuestion))
                return;
            const QString data = QStringLiteral("?R=") + QString::number(rt.RTRaceID);
            // The copy on the screen goes through QVRedacted, while the request below is sent with
            // the data as it is. The registration branch does the same.
            if (RTredirectEdit->isVisible())
                RTredirectEdit->setText(QVRedacted(QVEndpoint(QStringLiteral("rtdelete")) + data));
            const QString reply = QVPost(QVEndpoint(QStringLiteral("rtdelete")), data, rt.RTRaceKey);
            const RTUnregisterAction action = RTUnregisterReply(reply);
            // Any reply but a confirmed deletion leaves the ID and the key untouched, so the half
            // still counts as registered and the user can try again.
            if (action.What != RTUnregisterAction::Kind::Deleted) {
                Prompt().Warning(action.Text);
                return;
            }
            BumpRaceContextVersion();
            // The ID has to be zero before SetRT reads it, and the race is saved after both so
            // that the file agrees with the service. The password is cleared on the screen as
            // well, since the next ScreenToHeader would otherwise store it again. The message
            // comes last, so the save does not wait for the user's answer.
            rt.RTRaceID = 0;
            rt.RTRaceKey.clear();
            rt.RTPassword.clear();
            ShowText(HeaderControl(QStringLiteral("RTPasswordEdit")), QString());
            SetRT();
            SaveRace();
            Prompt().Information(action.Text);
            return;
        }
        const QString password = rt.RTPassword.trimmed();
        const QString refusal = RTRegistrationRefusal(rt.RTRaceName, password);
        if (!refusal.isEmpty()) {
            // With no race name the typed password is kept. With a name present the password is
            // cleared in the record and on the screen, and has to be typed again.
            if (!rt.RTRaceName.trimmed().isEmpty()) {
                rt.RTPassword.clear();
                ShowText(HeaderControl(QStringLiteral("RTPasswordEdit")), QString());
            }
            Prompt().Warning(refusal);
            return;
        }
        RTRegisterRaceButton->setEnabled(false);
        // The button is off during the request so that a second click cannot register the half
        // twice. The destructor turns it on again on every way out: success, an unreadable reply,
        // or an exception from the request.
        const struct Enable {
            QPushButton* button;
            ~Enable() { button->setEnabled(true); }
        } enableAgain{RTRegisterRaceButton};
        RTRegistrationValues v;
        v.Country = rt.RTCountry;
        v.State = rt.RTState;
        v.Resort = rt.RTResort;
        v.RaceType = rt.RTRaceType;
        v.SexTitle = CapitalisedWords(SexTitle());
        v.RaceName = rt.RTRaceName;
        v.RaceDate = rt.RTDate;
        v.StartTime = rt.RTTime;
        // The prompt text shown in a logo combo box means that nothing was chosen, so it is sent
        // as an empty value and not as a logo's name.
        v.LocationLogo = rt.RTLocationLogo == LogoPromptText ? QString() : rt.RTLocationLogo;
        v.RaceLogo = rt.RTRaceLogo == LogoPromptText ? QString() : rt.RTRaceLogo;
        v.Password = password;
        v.UserID = rt.RTUserID;
        v.NationalRaceCode = nonComp.Header.USSARaceCode;
        v.FisRaceCode = nonComp.Header.FisRaceCode;
        v.HideTimes = rt.RTHideTimes;
        const QString data = RTRegistrationData(v);
        if (RTredirectEdit->isVisible())
            RTredirectEdit->setText(QVRedacted(QVEndpoint(QStringLiteral("rtregister")) + data));
        const QString reply = QVPost(QVEndpoint(QStringLiteral("rtregister")), data, QString());
        int id = 0;
        QString key;
        // A reply that cannot be parsed stores nothing, so the half stays unregistered and its
        // fields stay open. The ID and key go into locals first for that reason.
        if (!QVParseRegistrationReply(reply, id, key)) {
            Prompt().Warning(RTRegisteredInvalidReply);
            return;
        }
        // Both values are needed later: the ID for the links and every request about this race,
        // the key for deleting it, for its attachments and for PDF uploads. They are set before
        // SetRT, which locks the fields and starts the timer, and saved at once so that the
        // registration survives closing the race.
        rt.RTRaceID = id;
        rt.RTRaceKey = key;
        SetRT();
        SaveRace();
        Prompt().Information(RTRegisteredText(LiveResultsWebSite()));
    }
    LOG_CATCH(unit, 8832)
}

void TMainForm::RTSendDataCheckboxClick()
{
    try {
        const int sex = Race().CurrentSex;
        if (sex == 1 || sex == 2)
            ScreenToHeader(CurrentHalf().NonComp);
    }
    LOG_CATCH(unit, 8833)
}

void TMainForm::RTHideTimesComboChange()
{
    try {
        const int sex = Race().CurrentSex;
        if (sex != 1 && sex != 2)
            return;
        ScreenToHeader(CurrentHalf().NonComp);
        const RTDataType& rt = CurrentHalf().NonComp.RTData;
        // Reads the choice that ScreenToHeader has just stored. An unregistered half needs no
        // queue entry, because the registration sends this setting along with the other values.
        if (rt.RTRaceID != 0)
            QueueLiveResult(QLatin1Char('X'), 0, RTHideTimesExtra(rt.RTHideTimes), QString(), QString());
    }
    LOG_CATCH(unit, 8834)
}

void TMainForm::DateTimePicker1Change()
{
    try {
        const int sex = Race().CurrentSex;
        // A registered half keeps the date it was registered with. The sex is tested first, so the
        // half is not asked for when there is none.
        if ((sex != 1 && sex != 2) || CurrentHalf().NonComp.RTData.RTRaceID != 0)
            return;
        auto* header = qobject_cast<QDateEdit*>(HeaderControl(QStringLiteral("DateTimePicker1")));
        auto* tab = qobject_cast<QDateEdit*>(HeaderControl(QStringLiteral("RTDatePicker")));
        // The date passes one way, from the header sheet to the tab: a different date picked on
        // the tab lasts until the header's date changes again.
        if (header && tab && tab->date() != header->date())
            tab->setDate(header->date());
    }
    LOG_CATCH(unit, 8835)
}

// ---------------------------------------------------------------- logos and names

void TMainForm::RTLoadLogosButtonClick()
{
    try {
        QStringList names;
        // The inner handler tells the user of a failed connection and leaves the combo boxes as
        // they are, since the new names are fetched before either list is cleared.
        try {
            names = SplitLogoList(QVPost(QVEndpoint(QStringLiteral("rtlogos")), QString(), QString()));
        } catch (const std::exception& e) {
            LogError(unit, 8836, ExceptionClassName(e), &e);
            Prompt().Error(QStringLiteral("Error connecting to site"));
            return;
        }
        for (const char* name : {"RTLocationLogoCombo", "RTRaceLogoCombo"})
            if (auto* combo = qobject_cast<QComboBox*>(HeaderControl(QLatin1String(name)))) {
                // Keeps the combo box's signals quiet while its list is replaced. The index is set
                // to -1 last because adding items to an emptied combo box can select the first
                // one, which would look like a chosen logo.
                const QSignalBlocker quiet(combo);
                combo->clear();
                combo->addItems(names);
                combo->setCurrentIndex(-1);
            }
    }
    LOG_CATCH(unit, 8837)
}

void TMainForm::RTLocationLogoComboChange()
{
    try {
        // The location logo belongs to the left picture and the race logo to the right one. If
        // either control is missing, nothing is fetched.
        auto* combo = qobject_cast<QComboBox*>(HeaderControl(QStringLiteral("RTLocationLogoCombo")));
        auto* image = qobject_cast<QLabel*>(HeaderControl(QStringLiteral("imgLeftLogo")));
        if (combo && image)
            LoadLogoPreview(combo, image, ::LiveResultsURL() + QStringLiteral("/includes/logos/"));
    }
    LOG_CATCH(unit, 8838)
}

void TMainForm::RTRaceLogoComboChange()
{
    try {
        // The load token is kept on each combo box, so a choice made here does not outdate a
        // location logo still being fetched.
        auto* combo = qobject_cast<QComboBox*>(HeaderControl(QStringLiteral("RTRaceLogoCombo")));
        auto* image = qobject_cast<QLabel*>(HeaderControl(QStringLiteral("imgRightLogo")));
        if (combo && image)
            LoadLogoPreview(combo, image, ::LiveResultsURL() + QStringLiteral("/includes/logos/"));
    }
    LOG_CATCH(unit, 8839)
}

void TMainForm::RTResortEditExit()
{
    try {
        // Setting the text in code does not emit editingFinished, so this handler does not call
        // itself.
        if (auto* edit = qobject_cast<QLineEdit*>(HeaderControl(QStringLiteral("RTResortEdit"))))
            edit->setText(StripTags(edit->text()));
    }
    LOG_CATCH(unit, 8840)
}

void TMainForm::RTRaceNameEditExit()
{
    try {
        if (auto* edit = qobject_cast<QLineEdit*>(HeaderControl(QStringLiteral("RTRaceNameEdit"))))
            edit->setText(StripTags(edit->text()));
        // Stored after the tags are stripped, so the header gets the cleaned name.
        const int sex = Race().CurrentSex;
        if (sex == 1 || sex == 2)
            ScreenToHeader(CurrentHalf().NonComp);
    }
    LOG_CATCH(unit, 8841)
}

// ---------------------------------------------------------------- attachments, PDFs, explanation

void TMainForm::ManageAttachedReports1Click()
{
    try {
        const RTDataType& rt = CurrentHalf().NonComp.RTData;
        const QString site = LiveResultsWebSite();
        if (!Prompt().ConfirmOkCancel(QStringLiteral("This will first get the names of any/all Attached Reports\r") +
                                      QStringLiteral("from ") + site +
                                      QStringLiteral(" (this may take a few seconds)\r\rContinue?")))
            return;
        // The ID and key are copied because the attachments window goes on using them through
        // RaceID and Post while it is open, whatever happens to the half's record meanwhile.
        const int32_t id = rt.RTRaceID;
        const QString key = rt.RTRaceKey;
        const auto post = [key](const QString& data) {
            return QVPost(QVEndpoint(QStringLiteral("rtattachedreports")), data, key);
        };
        QString reply;
        try {
            reply = post(QStringLiteral("?R=") + QString::number(id));
        } catch (const std::exception& e) {
            LogError(unit, 8842, ExceptionClassName(e), &e);
            Prompt().Error(QStringLiteral("Error connecting to site"));
            return;
        }
        // A reply that lists reports contains "**"; one without it, such as an empty reply, is
        // told to the user as no reports.
        if (!reply.contains(QStringLiteral("**"))) {
            Prompt().Information(QStringLiteral("No Attached Reports found for this race"));
            return;
        }
        TRTManageAttachmentsForm* window = RTManageAttachmentsForm();
        if (!window)
            return;
        // All of these have to be set before exec, which does not return until the window is
        // closed.
        window->ReportList = reply;
        window->Post = post;
        window->SiteName = site;
        window->RaceID = id;
        window->ShowReport = [](const QStringList& lines) {
            TheReportEngine().ClearPreview();
            TheReportEngine().SetLines(lines);
            if (TPrintForm* preview = PrintForm())
                preview->exec();
        };
        window->exec();
    }
    LOG_CATCH(unit, 8843)
}

void TMainForm::UploadPDF1Click()
{
    // Declared outside the try block so that both handlers can close the progress window.
    // LOG_CATCH alone would log the error and leave that window standing.
    TGraphicsReportProgressForm* progress = nullptr;
    try {
        // Cancelling the file dialog or the name dialog returns before the progress window is
        // shown and before anything is sent.
        QString file;
        if (!Prompt().OpenFileName(QStringLiteral("Upload PDF"), ReportsDirectory(),
                                   QStringList{QStringLiteral("PDF File (*.pdf)")}, file))
            return;
        TPDFSaveNameForm* names = PDFSaveNameForm();
        if (!names)
            return;
        names->Prepare(file, PdfNameOnService(file));
        if (names->exec() != QDialog::Accepted)
            return;
        const RTDataType& rt = CurrentHalf().NonComp.RTData;
        progress = GraphicsReportProgressForm();
        if (progress) {
            progress->show();
            // The file already exists, so the two labels for generating a report are hidden and
            // only the upload step is shown.
            progress->SetShown(progress->GeneratingReportLabel, false);
            progress->SetShown(progress->GeneratingReportDone, false);
            progress->SetShown(progress->UploadingLabel, true);
        }
        const QString data = ReportUploadData(rt.RTRaceID, RTFix(names->Name().trimmed()), ConvertToHex(file));
        const QString reply =
            QVPost(::LiveResultsURL() + QStringLiteral("/graphicsFileUpload.php"), data, rt.RTRaceKey);
        // A refusal by the service arrives as a normal reply that begins with "Error". Throwing
        // it, cut to 200 characters, sends it down the same path as a failed request: logged,
        // progress window closed, message shown.
        if (reply.trimmed().startsWith(QStringLiteral("Error")))
            throw EProgramError(reply.trimmed().left(200));
        if (progress) {
            progress->SetShown(progress->UploadingDone, true);
            progress->Finish(true);
        }
        return;
    } catch (const std::exception& e) {
        LogError(unit, 8844, ExceptionClassName(e), &e);
        // The window goes and the failure shows.
        if (progress && progress->isVisible())
            progress->close();
        // An EProgramError, such as the refusal thrown above, shows its own message; every other
        // standard exception shows its what() text.
        const auto* own = dynamic_cast<const EProgramError*>(&e);
        Prompt().Error(own ? own->Message() : QString::fromUtf8(e.what()));
    } catch (...) {
        // Something that is not a standard exception carries no text to show, so it is just logged
        // and the progress window closed.
        LogError(unit, 8844, QStringLiteral("Exception"), nullptr);
        if (progress && progress->isVisible())
            progress->close();
    }
}

void TMainForm::HowToUseLTButtonClick()
{
    try {
        // Made on the stack for this one showing and destroyed on return, unlike the windows that
        // are fetched through a function and may not exist.
        TQuorvaneExplanationForm window(this);
        window.exec();
    }
    LOG_CATCH(unit, 8845)
}
