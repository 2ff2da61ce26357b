/*
 * Collects the options for a graphic report, then builds, uploads and previews it. FormShow reads
 * the report title from LTNameEdit and shows the panels that title needs, so the title must be set
 * before the window opens. GenerateReportClick checks the choices, stores them in the report
 * context and the race header, saves the race and accepts the dialog. GenerateReport works from
 * the report model, that header and the controls of this window, and passes the result to
 * ShowPreparedReport. File picking, preview and upload go through replaceable functions, and the
 * progress window is optional throughout.
 */
#include "reports/windows/PrintGraphicsNewForm.h"

#include "reports/ReportUpload.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceLifecycle.h"
#include "core/RaceStore.h"
#include "reports/GraphicReportModel.h"
#include "reports/PrintReport.h"
#include "reports/windows/GraphicReportOutput.h"
#include "reports/windows/GraphicReportPreview.h"
#include "reports/windows/GraphicsReportProgressForm.h"

namespace {

TPrintGraphicsNewForm* instance = nullptr;
const QString Unit = QStringLiteral("PrintGraphicsNew");
// Stands in the name label of a row without a graphic. graphicName turns it back into an empty
// name, so this text does not reach the race header or the defaults.
const QString NotLoaded = QStringLiteral("N/A");

// Heights of the window and of the panels a title adds to it.
constexpr int BaseHeight = 409;
// Equals BaseHeight plus OptionsPanelHeight, 409 + 77; keep the three in step.
constexpr int ResultsHeight = 486;
constexpr int OptionsPanelHeight = 77;
constexpr int CondensedPanelHeight = 160;

QString platformPictureDialog(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(nullptr, caption, folder, filter);
}

void platformPreview(TGraphicReportPreview& preview) { preview.exec(); }

QCheckBox* box(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(name);
    return b;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a dialog, push buttons are auto-default and take over the Enter key when focused. With
    // this off, Enter stays with the default button, Generate Report.
    b->setAutoDefault(false);
    return b;
}

QLabel* label(const QString& name, const QString& caption, QWidget* parent)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

TPrintGraphicsNewForm::TPrintGraphicsNewForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintGraphicsNewForm"));
    setWindowTitle(QStringLiteral("Report Options"));
    // Both functions can be replaced after construction, so the window can run without a real file
    // dialog or a modal preview.
    OpenPictureDialog = platformPictureDialog;
    ShowPreview = platformPreview;
    SetDoingGraphicsReport(false);
    SetDoingGraphicsPenaltyReport(false);

    // Options panel.
    OptionsPanel = new QWidget(this);
    OptionsPanel->setObjectName(QStringLiteral("OptionsPanel"));
    OptionsPanel->setFixedHeight(OptionsPanelHeight);
    auto* options = new QGridLayout(OptionsPanel);
    options->addWidget(label(QStringLiteral("OptionsLabel"), QStringLiteral("Options"), OptionsPanel), 0, 0);
    ReportIsLabel = label(QStringLiteral("ReportIsLabel"), QStringLiteral("Report is:"), OptionsPanel);
    UnofficialRadio = new QRadioButton(QStringLiteral("Unofficial"), OptionsPanel);
    UnofficialRadio->setObjectName(QStringLiteral("UnofficialRadio"));
    // The two radio buttons exclude each other because they share OptionsPanel as parent.
    UnofficialRadio->setChecked(true);
    OfficialRadio = new QRadioButton(QStringLiteral("Official"), OptionsPanel);
    OfficialRadio->setObjectName(QStringLiteral("OfficialRadio"));
    QuestionCheckBox1 = box(QStringLiteral("QuestionCheckBox1"), QStringLiteral("Include DSQs"), OptionsPanel);
    QuestionCheckBox2 = box(QStringLiteral("QuestionCheckBox2"), QStringLiteral("Include DNFs"), OptionsPanel);
    QuestionCheckBox3 = box(QStringLiteral("QuestionCheckBox3"), QStringLiteral("Include DNSs"), OptionsPanel);
    options->addWidget(ReportIsLabel, 1, 0);
    options->addWidget(UnofficialRadio, 1, 1);
    options->addWidget(OfficialRadio, 1, 2);
    options->addWidget(QuestionCheckBox1, 2, 0);
    options->addWidget(QuestionCheckBox2, 2, 1);
    options->addWidget(QuestionCheckBox3, 2, 2);

    // Condensed panel.
    CondensedPanel = new QWidget(this);
    CondensedPanel->setObjectName(QStringLiteral("CondensedPanel"));
    CondensedPanel->setFixedHeight(CondensedPanelHeight);
    auto* condensed = new QGridLayout(CondensedPanel);
    CondensedLabel = label(QStringLiteral("CondensedLabel"), QString(), CondensedPanel);
    condensed->addWidget(CondensedLabel, 0, 0, 1, 3);
    // The order matters: loadCondensedBoxes and condensedBoxClicked match these boxes by position
    // to the letters of the stored field choice. Reordering them would give saved choices another
    // meaning.
    const char* captions[] = {"Start #",
                              "Year of Birth",
                              "Club",
                              "Nation",
                              "Class",
                              "1st Run Result",
                              "1st Run Result with Rank (counts as 2)",
                              "Seed Points"};
    // Three boxes to a row, starting below the heading: index 4 goes to row 2, column 1, and index
    // 7 to row 3, column 1. The object names count from 1, so index 4 is CheckBox5.
    for (int i = 0; i < 8; ++i) {
        CondensedBoxes[i] = box(QStringLiteral("CheckBox%1").arg(i + 1), QLatin1String(captions[i]), CondensedPanel);
        condensed->addWidget(CondensedBoxes[i], 1 + i / 3, i % 3);
        // Uses clicked, which setChecked does not emit, so filling the boxes from the stored
        // choice does not save it again.
        connect(CondensedBoxes[i], &QCheckBox::clicked, this, [this] { condensedBoxClicked(); });
    }
    SelectedLabel = label(QStringLiteral("SelectedLabel"), QString(), CondensedPanel);
    condensed->addWidget(SelectedLabel, 4, 0);
    condensed->addWidget(label(QStringLiteral("NumberDisplayedCaption"),
                               QStringLiteral("Number displayed on the 1st page:"), CondensedPanel),
                         4, 1);
    NumberDisplayedLabel = label(QStringLiteral("NumberDisplayedLabel"), QString(), CondensedPanel);
    condensed->addWidget(NumberDisplayedLabel, 4, 2);
    CondensedStartListEdit = new QLineEdit(QStringLiteral("CONDENSED START LIST"), CondensedPanel);
    CondensedStartListEdit->setObjectName(QStringLiteral("CondensedStartListEdit"));
    condensed->addWidget(CondensedStartListEdit, 5, 0, 1, 3);

    // Main panel.
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("MainPanel"));
    auto* grid = new QGridLayout(main);
    grid->addWidget(label(QStringLiteral("GraphicsLabel"), QStringLiteral("Graphics"), main), 0, 0);
    const char* rows[] = {"Top (640 x 80)", "Bottom Center (200 x 30)", "Bottom Right (200 x 30)"};
    // The control arrays count from 0, while the handlers and the race header count the graphics
    // from 1; hence k + 1 in the connections.
    for (int k = 0; k < 3; ++k) {
        DisplayCheckBoxes[k] = box(QStringLiteral("Display%1CheckBox").arg(k + 1), QLatin1String(rows[k]), main);
        LoadButtons[k] = button(QStringLiteral("LoadButton%1").arg(k + 1), QStringLiteral("Load"), main);
        GraphicNameLabels[k] = label(QStringLiteral("GraphicNameLabel%1").arg(k + 1), NotLoaded, main);
        grid->addWidget(DisplayCheckBoxes[k], 1 + k, 0);
        grid->addWidget(LoadButtons[k], 1 + k, 1);
        grid->addWidget(GraphicNameLabels[k], 1 + k, 2);
        connect(DisplayCheckBoxes[k], &QCheckBox::clicked, this, [this, k] { displayBoxClicked(k + 1); });
        connect(LoadButtons[k], &QPushButton::clicked, this, [this, k] { loadGraphic(k + 1); });
    }
    SaveDefaultButton = button(QStringLiteral("SaveDefaultButton"), QStringLiteral("Save as default"), main);
    LoadDefaultButton = button(QStringLiteral("LoadDefaultButton"), QStringLiteral("Load defaults"), main);
    AboutGraphicsButton =
        button(QStringLiteral("AboutGraphicsButton"), QStringLiteral("About Graphics - please read"), main);
    grid->addWidget(SaveDefaultButton, 4, 0);
    grid->addWidget(LoadDefaultButton, 4, 1);
    grid->addWidget(AboutGraphicsButton, 4, 2);
    connect(SaveDefaultButton, &QPushButton::clicked, this, [this] { saveAsDefault(); });
    connect(LoadDefaultButton, &QPushButton::clicked, this, [this] { loadDefaults(); });
    connect(AboutGraphicsButton, &QPushButton::clicked, this, [this] { aboutGraphics(); });

    grid->addWidget(label(QStringLiteral("QuorvaneLabel"), QStringLiteral("Quorvane"), main), 5, 0);
    QVStatusLabel = label(QStringLiteral("QVStatusLabel"), QString(), main);
    QVStatusLabel->setWordWrap(true);
    grid->addWidget(QVStatusLabel, 6, 0, 1, 3);
    UploadCheckBox = box(QStringLiteral("UploadCheckBox"), QStringLiteral("Upload the Report"), main);
    UploadCheckBox->setChecked(true);
    grid->addWidget(UploadCheckBox, 7, 0);
    grid->addWidget(label(QStringLiteral("LTNameLabel"), QStringLiteral("Report Title (max 20 characters):"), main), 8,
                    0);
    LTNameEdit = new QLineEdit(main);
    LTNameEdit->setObjectName(QStringLiteral("LTNameEdit"));
    // FormShow compares the cleaned text with fixed titles, so a title longer than this limit
    // could not match in full.
    LTNameEdit->setMaxLength(20);
    grid->addWidget(LTNameEdit, 8, 1, 1, 2);
    // Typed and pasted text alike keep only the allowed characters.
    connect(LTNameEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString clean = CleanReportName(text);
        if (clean != text) {
            // setText moves the cursor to the end, so its place is worked out first. If cleaning
            // takes 2 characters from a text of 10 with the cursor at 6, the cursor goes to 4.
            // setText does not emit textEdited, so this handler is not entered again.
            const int cursor = LTNameEdit->cursorPosition() - int(text.size() - clean.size());
            LTNameEdit->setText(clean);
            LTNameEdit->setCursorPosition(std::max(0, cursor));
        }
    });
    ZebraStripingCheckBox = box(QStringLiteral("ZebraStripingCheckBox"),
                                QStringLiteral("Highlight alternating data rows (called \"zebra striping\")"), main);
    ZebraStripingCheckBox->setChecked(true);
    grid->addWidget(ZebraStripingCheckBox, 9, 0, 1, 3);
    AutoSortLabel =
        label(QStringLiteral("AutoSortLabel"),
              QStringLiteral(
                  "Auto-sort is currently on. If you need more control over the order of reports turn it off via "),
              main);
    AutoSortLabel->setWordWrap(true);
    // The main window's options window is not built yet: the link shows but
    // cannot be followed.
    EditOptionsLink = label(QStringLiteral("EditOptionsLink"), QStringLiteral("Edit | Options"), main);
    EditOptionsLink->setEnabled(false);
    EditOptionsLink->setToolTip(QStringLiteral("The options window is not available yet."));
    grid->addWidget(AutoSortLabel, 10, 0, 1, 2);
    grid->addWidget(EditOptionsLink, 10, 2);

    // Bottom panel.
    auto* bottom = new QHBoxLayout;
    GenerateButton = button(QStringLiteral("GenerateButton"), QStringLiteral("Generate Report"), this);
    GenerateButton->setDefault(true);
    CancelButton = button(QStringLiteral("CancelButton"), QStringLiteral("Cancel"), this);
    bottom->addStretch();
    bottom->addWidget(GenerateButton);
    bottom->addWidget(CancelButton);
    connect(GenerateButton, &QPushButton::clicked, this, [this] { GenerateReportClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(OptionsPanel);
    layout->addWidget(CondensedPanel);
    layout->addWidget(main, 1);
    layout->addLayout(bottom);
    OptionsPanel->hide();
    CondensedPanel->hide();
    resize(495, BaseHeight);
    instance = this;
}

TPrintGraphicsNewForm::~TPrintGraphicsNewForm()
{
    // Leaves the pointer alone when a later window has taken it over.
    if (instance == this)
        instance = nullptr;
}

void TPrintGraphicsNewForm::showEvent(QShowEvent* event)
{
    // Runs before the base handler, so panels, texts and height are set for the current title at
    // each show.
    FormShow();
    QDialog::showEvent(event);
}

// Cleans the text again on each read, because setText from code bypasses the textEdited handler.
QString TPrintGraphicsNewForm::ReportTitle() const { return CleanReportName(LTNameEdit->text()); }

void TPrintGraphicsNewForm::FormShow()
{
    try {
        const QString title = ReportTitle();
        const HeaderDataType& h = CurrentHalf().NonComp.Header;
        // The window is reused for different reports, so all the optional controls are hidden
        // first; otherwise those of the previous title would remain.
        OptionsPanel->hide();
        ReportIsLabel->hide();
        OfficialRadio->hide();
        UnofficialRadio->hide();
        for (QCheckBox* b : {QuestionCheckBox1, QuestionCheckBox2, QuestionCheckBox3})
            b->hide();
        CondensedPanel->hide();
        // Reset at each show, because the branches below add to it and the sums would otherwise
        // pile up from one show to the next.
        designHeight = BaseHeight;
        // The ticks are cleared for the run 3 titles, while the run 2 titles keep those of the
        // previous show.
        auto showIncludes = [&](bool untick) {
            for (QCheckBox* b : {QuestionCheckBox1, QuestionCheckBox2, QuestionCheckBox3}) {
                b->show();
                if (untick)
                    b->setChecked(false);
            }
        };
        if (title == QLatin1String("Run 1 Results") || title == QLatin1String("Run 2 Results") ||
            title == QLatin1String("Run 3 Results") || title == QLatin1String("Race Results")) {
            // Results reports use the options panel for official or unofficial, and the include
            // boxes stay hidden. The start lists below use the same panel the other way round.
            OptionsPanel->show();
            ReportIsLabel->show();
            OfficialRadio->show();
            UnofficialRadio->show();
            designHeight = ResultsHeight;
        } else if (title == QLatin1String("Run 3 Start List") || title == QLatin1String("Run 3 Condensed St")) {
            OptionsPanel->show();
            showIncludes(true);
            designHeight += OptionsPanelHeight;
            // Both panels show here, giving 409 + 77 + 160 = 646.
            if (title == QLatin1String("Run 3 Condensed St")) {
                CondensedPanel->show();
                designHeight += CondensedPanelHeight;
            }
        } else if (title == QLatin1String("Run 2 Start List") || title == QLatin1String("Run 2 Condensed St")) {
            const bool condensed = title == QLatin1String("Run 2 Condensed St");
            // For run 2 the include boxes appear only with this race type or level. A condensed
            // run 2 list is therefore 569 high without them and 646 with them.
            if (h.RaceType == 5 || h.RaceLevel == QLatin1Char('U')) {
                showIncludes(false);
                OptionsPanel->show();
                designHeight += OptionsPanelHeight;
            }
            if (condensed) {
                CondensedPanel->show();
                designHeight += CondensedPanelHeight;
            }
        } else if (title.contains(QLatin1String("Condensed"))) {
            CondensedPanel->show();
            designHeight += CondensedPanelHeight;
        }
        // The boxes are loaded only when the branches above have shown the panel.
        if (CondensedPanel->isVisibleTo(this))
            loadCondensedBoxes();

        EnsureFolder(ReportGraphicsDirectory());
        // Copies the names and ticks from the race header into the rows. Whether the files exist
        // is not checked here, but in displayBoxClicked when a box is ticked.
        for (int k = 1; k <= 3; ++k)
            setGraphicRow(k, h.GraphicName[k], h.GraphicChecked[k]);

        // Registration is tested first, since the setting for sending data matters only for a
        // registered race. This label merely informs; GenerateReport decides about the upload with
        // ReportUploadWanted.
        const RTDataType& rt = CurrentHalf().NonComp.RTData;
        if (rt.RTRaceID == 0)
            QVStatusLabel->setText(QStringLiteral("The race is not currently registered with ") + PublicSiteName +
                                   QStringLiteral(" - So, the report will not be uploaded"));
        else if (rt.RTDontSend)
            QVStatusLabel->setText(
                QStringLiteral("The race is registered but \"Send Data\" is not checked - So, the report will not be "
                               "uploaded"));
        else
            QVStatusLabel->setText(QStringLiteral("If checked below the report will be uploaded automatically..."));

        EnsureFolder(ReportsDirectory());
        const bool autoSort = Defaults().Options.AutoSort;
        AutoSortLabel->setVisible(autoSort);
        EditOptionsLink->setVisible(autoSort);
        // Comes last, when each panel shown has added its height.
        resize(495, designHeight);
    }
    LOG_CATCH(Unit, 1)
}

void TPrintGraphicsNewForm::loadCondensedBoxes()
{
    // While this is set, condensedBoxClicked updates the counter but does not save.
    SettingOptions = true;
    try {
        GraphicReportModel& model = GraphicReport();
        const int num = model.CondensedNum;
        const QString title = ReportTitle();
        QCheckBox* result = CondensedBoxes[5];
        QCheckBox* withRank = CondensedBoxes[6];
        // The result box is offered when num is above 2. The box with rank needs num to be exactly
        // 3 and a title other than the run 3 condensed list.
        result->setVisible(num > 2);
        if (title == QLatin1String("Run 3 Condensed St")) {
            result->setText(QStringLiteral("Run 1 + Run 2"));
            withRank->hide();
        } else {
            result->setText(QStringLiteral("1st Run Result"));
            withRank->setVisible(num == 3);
        }
        const int allowed = model.CondensedNumAllowed();
        CondensedLabel->setText(QStringLiteral("On this report, other than Bib and Name you may select ") +
                                QString::number(allowed) + QStringLiteral(" field") +
                                (allowed == 1 ? QString() : QStringLiteral("s")));
        NumberDisplayedLabel->setText(num == 2 || num == 4 ? QStringLiteral("123 / 135") : QStringLiteral("82 / 90"));
        // The letters belong to one num and title, so another condensed report can have its own
        // choice.
        const QString letters = EnsureCondensedFieldChoice(num, title);
        for (int i = 0; i < 8; ++i) {
            // The letters are taken by position and a box beyond their end is unticked: "YNY"
            // ticks boxes 1 and 3 and clears the rest. The last box is ticked only by a string of
            // exactly 8 letters.
            if (i == 7 && letters.size() != 8)
                CondensedBoxes[i]->setChecked(false);
            else
                CondensedBoxes[i]->setChecked(i < letters.size() && letters[i] == QLatin1Char('Y'));
        }
        updateCounter();
    }
    LOG_CATCH(Unit, 2)
    SettingOptions = false;
}

// Counts through Choices(), so the number shown and the check before generating both rest on the
// values that go into the report context.
int TPrintGraphicsNewForm::SelectedCount() const { return NumCondensedSelected(Choices()); }

void TPrintGraphicsNewForm::updateCounter()
{
    const int n = SelectedCount();
    SelectedLabel->setText(QString::number(n) + QStringLiteral(" selected"));
    QPalette pal = SelectedLabel->palette();
    // Red means any count other than the allowed one, too few as well as too many. Too few is just
    // a hint, since GenerateReportClick refuses only too many.
    pal.setColor(QPalette::WindowText,
                 n == GraphicReport().CondensedNumAllowed() ? palette().color(QPalette::WindowText) : QColor(Qt::red));
    SelectedLabel->setPalette(pal);
}

void TPrintGraphicsNewForm::condensedBoxClicked()
{
    try {
        updateCounter();
        if (SettingOptions)
            return;
        // One letter per box in array order, hidden boxes included, so the string has 8 letters.
        // Boxes 1 and 3 ticked give "YNYNNNNN".
        QString letters;
        for (QCheckBox* b : CondensedBoxes)
            letters += b->isChecked() ? QLatin1Char('Y') : QLatin1Char('N');
        // Saved at each click, so the choice is kept even if the dialog is cancelled afterwards.
        SetCondensedFieldChoice(GraphicReport().CondensedNum, letters);
        SaveDefaultsFile();
    }
    LOG_CATCH(Unit, 3)
}

GraphicWindowChoices TPrintGraphicsNewForm::Choices() const
{
    GraphicWindowChoices c;
    c.Official = OfficialRadio->isChecked();
    c.IncludeDSQs = QuestionCheckBox1->isChecked();
    c.IncludeDNFs = QuestionCheckBox2->isChecked();
    c.IncludeDNSs = QuestionCheckBox3->isChecked();
    // isVisibleTo tells whether a box would show if the window did, so the answer also holds once
    // the dialog is closed; isVisible would then be false for all of them.
    c.IncludeDSQsVisible = QuestionCheckBox1->isVisibleTo(this);
    c.IncludeDNFsVisible = QuestionCheckBox2->isVisibleTo(this);
    c.IncludeDNSsVisible = QuestionCheckBox3->isVisibleTo(this);
    c.ZebraStriping = ZebraStripingCheckBox->isChecked();
    for (int i = 0; i < 8; ++i) {
        // The arrays of GraphicWindowChoices are filled from index 1. Visibility is asked relative
        // to CondensedPanel, so a hidden panel does not make its boxes count as hidden.
        c.Condensed[i + 1] = CondensedBoxes[i]->isChecked();
        c.CondensedVisible[i + 1] = CondensedBoxes[i]->isVisibleTo(CondensedPanel);
    }
    c.CondensedStartListTitle = CondensedStartListEdit->text();
    c.TopGraphic = DisplayCheckBoxes[0]->isChecked();
    return c;
}

// Takes the graphic number from 1 to 3; the label array starts at 0.
QString TPrintGraphicsNewForm::graphicName(int k) const
{
    const QString name = GraphicNameLabels[k - 1]->text();
    return name == NotLoaded ? QString() : name;
}

void TPrintGraphicsNewForm::setGraphicRow(int k, const QString& name, bool ticked)
{
    GraphicNameLabels[k - 1]->setText(name.isEmpty() ? NotLoaded : name);
    DisplayCheckBoxes[k - 1]->setChecked(ticked);
}

void TPrintGraphicsNewForm::displayBoxClicked(int k)
{
    try {
        // Only ticking needs a file; a box can be cleared without one.
        if (!DisplayCheckBoxes[k - 1]->isChecked())
            return;
        const QString path = ReportGraphicPath(ReportGraphicsDirectory(), graphicName(k));
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            Prompt().Warning(
                QStringLiteral("Either a graphic has not been selected or the file can't be found!\r\rPlease use the "
                               "Load button to load a graphic file"));
            // setChecked does not emit clicked, so this does not call the handler again.
            DisplayCheckBoxes[k - 1]->setChecked(false);
        }
    }
    LOG_CATCH(Unit, 4)
}

QString TPrintGraphicsNewForm::PictureFilter()
{
    return QStringLiteral(
        "All (*.png *.jpg *.jpeg *.bmp *.ico);;PNG images (*.png);;JPEG images (*.jpg *.jpeg);;Bitmaps (*.bmp);;"
        "Icons (*.ico)");
}

void TPrintGraphicsNewForm::loadGraphic(int k)
{
    try {
        const char* captions[] = {"Load Top Graphic", "Load Bottom Center Graphic", "Load Bottom Right Graphic"};
        const QString folder = ReportGraphicsDirectory();
        EnsureFolder(folder);
        // An empty result stands for a cancelled dialog, and so does having no picker set. The row
        // then stays as it was.
        const QString chosen =
            OpenPictureDialog ? OpenPictureDialog(QLatin1String(captions[k - 1]), folder, PictureFilter()) : QString();
        if (chosen.isEmpty())
            return;
        const QFileInfo file(chosen);
        const QString name = file.fileName();
        // The header stores just the file name, so the picture has to be in the report graphics
        // folder. QDir compares the two folders as paths, which avoids a needless copy when they
        // are the same.
        if (QDir(file.absolutePath()) != QDir(folder)) {
            const QString target = QDir(folder).filePath(name);
            // QFile::copy does not overwrite, so a picture of the same name already in the folder
            // is removed first and replaced by the chosen one.
            QFile::remove(target);
            if (!QFile::copy(file.absoluteFilePath(), target)) {
                Prompt().Error(QStringLiteral("Unable to copy ") + QDir::toNativeSeparators(chosen) +
                               QStringLiteral(" into the report graphics folder."));
                // Leaves before setGraphicRow, so the row keeps its previous name and tick.
                return;
            }
            Prompt().Information(QStringLiteral("Since your file (") + name +
                                 QStringLiteral(") was opened from a different location ") + QStringLiteral("\r") +
                                 QStringLiteral("than the folder for report graphics it has been copied into the ") +
                                 QStringLiteral("\r") +
                                 QStringLiteral("report graphics folder and will be accessed from there.") +
                                 QStringLiteral("\r\r") + QDir::toNativeSeparators(folder) + QDir::separator() + name);
        }
        // A loaded graphic is ticked at once. The race header gets it only in GenerateReportClick,
        // so Cancel drops the change.
        setGraphicRow(k, name, true);
    }
    LOG_CATCH(Unit, 5)
}

void TPrintGraphicsNewForm::saveAsDefault()
{
    try {
        if (graphicName(1).isEmpty() && graphicName(2).isEmpty() && graphicName(3).isEmpty()) {
            Prompt().Warning(QStringLiteral("There are no graphics loaded!"));
            return;
        }
        // The three names are saved as a set: an empty row clears its earlier default. The ticks
        // are not stored; loadDefaults derives them from the names.
        for (int k = 1; k <= 3; ++k)
            Defaults().Header.GraphicName[k] = graphicName(k);
        SaveDefaultsFile();
        Prompt().Information(QStringLiteral("Saved."));
    }
    LOG_CATCH(Unit, 6)
}

void TPrintGraphicsNewForm::loadDefaults()
{
    try {
        const HeaderDataType& d = Defaults().Header;
        if (d.GraphicName[1].isEmpty() && d.GraphicName[2].isEmpty() && d.GraphicName[3].isEmpty()) {
            Prompt().Warning(QStringLiteral("There are no default graphics saved!"));
            return;
        }
        // Rows without a default name are reset to no graphic and unticked, so what was loaded
        // there before is replaced too.
        for (int k = 1; k <= 3; ++k)
            setGraphicRow(k, d.GraphicName[k], !d.GraphicName[k].isEmpty());
        Prompt().Information(QStringLiteral("All 3 graphics names have been loaded from the defaults."));
    }
    LOG_CATCH(Unit, 7)
}

void TPrintGraphicsNewForm::aboutGraphics()
{
    Prompt().Information(QStringLiteral(
        "There are four places for graphics on a report. Three of them you choose yourself; the fourth, at the "
        "bottom left, is preset to Harrowmeade's logo.\r\r"
        "Formats: .bmp .jpg .png .ico\r\r"
        "Across the top: 640 x 80 pixels\rBottom left: preset\rBottom center and bottom right: 200 x 30 pixels\r\r"
        "A smaller graphic leaves the rest of its space unused; a larger one is shrunk in proportion and never "
        "distorted. The top graphic may combine several logos in one picture.\r\r"
        "Graphics are always used from the folder \"/Harrowmeade/Tindrel/Report Graphics\"; a graphic chosen "
        "elsewhere is first copied there.\r\r"
        "Graphics are not stored with a race: move them with the race to another computer, or its reports leave "
        "them out. The defaults buttons let several races share one set."));
}

void TPrintGraphicsNewForm::GenerateReportClick()
{
    try {
        // Checked before anything is stored, so a refused click changes neither the report context
        // nor the race. With the panel hidden, left-over ticks do not matter.
        if (CondensedPanel->isVisibleTo(this) && SelectedCount() > GraphicReport().CondensedNumAllowed()) {
            // The progress window is closed first so that it does not stay up beside the warning.
            if (TGraphicsReportProgressForm* progress = GraphicsReportProgressForm(); progress && progress->isVisible())
                progress->close();
            Prompt().Warning(QStringLiteral(
                "Too many fields selected for this condensed report!\r\rPlease correct before continuing"));
            return;
        }
        // Puts the cleaned title into the field, so what the user sees matches what ReportTitle
        // returns to GenerateReport.
        LTNameEdit->setText(ReportTitle());
        // Stored before the dialog closes, so the report code can read the choices from the
        // context without this window.
        TheReportContext().GraphicWindow = Choices();
        if (TGraphicsReportProgressForm* progress = GraphicsReportProgressForm())
            progress->show();
        GraphicReportModel& model = GraphicReport();
        model.SetJuryBandVisible(true);
        model.SetBottomBands(false, true);
        HeaderDataType& h = CurrentHalf().NonComp.Header;
        // The names and ticks must be in the header before SaveRace, which keeps them with the
        // race, and before GenerateReport, which takes the graphics from this header.
        for (int k = 1; k <= 3; ++k) {
            h.GraphicName[k] = graphicName(k);
            h.GraphicChecked[k] = DisplayCheckBoxes[k - 1]->isChecked();
        }
        SaveRace();
        // Reached only when the steps above succeed; after an exception the dialog stays open.
        accept();
    }
    LOG_CATCH(Unit, 8)
}

void TPrintGraphicsNewForm::ShowPreparedReport(const PreparedReport& report, const HeaderDataType& h,
                                               const QString& title, bool uploaded,
                                               TGraphicsReportProgressForm* progress)
{
    // The upload is marked as done only if it took place.
    if (uploaded && progress)
        progress->SetShown(progress->UploadingDone, true);
    // A local object, so it lives just as long as this call. ShowPreview must therefore not return
    // while the preview is still in use, which exec() in platformPreview ensures.
    TGraphicReportPreview preview(report, SuggestedPdfName(h.RaceName, Race().CurrentSex, title),
                                  ReportDocumentInfo(h, title), parentWidget());
    // The progress window is finished after the preview has been built and before it is shown, so
    // it covers the building time too.
    if (progress)
        progress->Finish(uploaded);
    if (ShowPreview)
        ShowPreview(preview);
}

void TPrintGraphicsNewForm::GenerateReport()
{
    // May be null, so each use below is guarded. It is fetched outside the try block because the
    // closing step after it needs the pointer as well.
    TGraphicsReportProgressForm* progress = GraphicsReportProgressForm();
    try {
        const HeaderDataType& h = CurrentHalf().NonComp.Header;
        // Striping is read from its box here, not from the choices stored in the report context.
        GraphicRenderInput input = RenderInputFromModel(GraphicReport(), ZebraStripingCheckBox->isChecked());
        // Adds the graphics to the input, so it has to come before PrepareReport.
        ApplyReportGraphics(input, h);
        const PreparedReport report = PrepareReport(input);
        if (progress) {
            progress->SetShown(progress->GeneratingReportDone, true);
            progress->SetShown(progress->UploadingLabel, true);
        }
        const QString title = ReportTitle();
        // The tests run from left to right and stop at the first false one: an upload function
        // must be set, the race, the box and the title must allow it, and then the upload itself
        // must succeed. A false result does not hold back the preview.
        const bool uploaded =
            UploadReport && ReportUploadWanted(CurrentHalf().NonComp.RTData, UploadCheckBox->isChecked(), title) &&
            UploadReport(report, title);
        ShowPreparedReport(report, h, title, uploaded, progress);
    }
    // The closing step comes after the handler so that it also runs when building the report has
    // failed; otherwise the progress window would stay on the screen.
    LOG_CATCH(Unit, 9)
    if (progress && progress->isVisible())
        progress->close();
}

TPrintGraphicsNewForm* PrintGraphicsNewForm() { return instance; }
