/*
 * Lets the user arrange the race's header and footer graphics on two page previews. The slots live
 * in Race().ReportGraphics, indexed by page (1 or 2) and position (1 to 5); the edit handlers
 * change them in place and then call RedrawPage, which has PagePreview build a new image from
 * DrawMargins and AddGraphic and puts it into the page's label. Mouse events of the two labels
 * arrive in eventFilter, which finds the position with PositionAt and fills EditMenu for it. A
 * slot holds a file name, while the picture itself is read from ReportGraphicsFolder at each
 * redraw.
 */
#include "reports/windows/ReportHeadersForm.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/DataFolder.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "core/Prompt.h"
#include "core/RaceFileReader.h"
#include "core/RaceKinds.h"
#include "core/RaceStore.h"
#include "core/ReportGraphics.h"
#include "reports/windows/PositionGraphicForm.h"
#include "reports/windows/ReportGraphicsGeometry.h"
#include "reports/windows/ReportLayout.h"

namespace {
// Not an owner: the constructor sets it and the destructor clears it, so whoever created the
// window still has to destroy it.
TReportHeadersForm* instance = nullptr;
// Goes to LOG_CATCH together with a number that is used once in this code; a new handler needs a
// number of its own.
const QString unit = QStringLiteral("ReportHeaders");

}  // namespace

// Only builds the path. The folder is created by showEvent and AddReplaceGraphic, so other callers
// cannot count on it being there.
QString ReportGraphicsFolder() { return QDir(DataPath()).filePath(QStringLiteral("Report Graphics")); }

void DrawHeaderFooterTestPage(QPainter& painter, const QSize& page)
{
    painter.drawText(QPoint(page.width() / 10, page.height() / 10), QStringLiteral("100,100"));
    // The point is where the text's baseline starts, so the text begins at the middle of the page
    // and is not centred on it.
    painter.drawText(QPoint(page.width() / 2, page.height() / 2), QStringLiteral("This is a test page I made!"));
}

// The numbers must agree with the results of PositionAt and with the second index of
// ReportGraphics. Position 6 gets an empty name because it has no slot to edit.
QString TReportHeadersForm::PositionName(int position)
{
    switch (position) {
    case 1: return QStringLiteral("Top Left");
    case 2: return QStringLiteral("Top Middle");
    case 3: return QStringLiteral("Top Right");
    case 4: return QStringLiteral("Bottom Left");
    case 5: return QStringLiteral("Bottom Middle");
    default: return QString();
    }
}

TReportHeadersForm::TReportHeadersForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportHeadersForm"));
    setWindowTitle(QStringLiteral("Define Header and Footer Graphics"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* note =
        new QLabel(QStringLiteral("Note: No reports have been completed using graphics yet. But, this page has "
                                  "been made available so you can get an idea of what is to come (ASAP!)"),
                   this);
    note->setObjectName(QStringLiteral("NoteLabel"));
    note->setWordWrap(true);
    note->setFixedWidth(200);
    left->addWidget(note);
    // Each call appends to the left column, so the order of the calls is the order on screen; the
    // stretch added before the Close button pushes that one to the bottom.
    const auto button = [this, left](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        left->addWidget(b);
        return b;
    };
    QPushButton* zoomIn = button("ZoomInButton", QStringLiteral("Zoom In"));
    QPushButton* zoomOut = button("ZoomOutButton", QStringLiteral("Zoom Out"));
    OtherOptionsButton = button("OtherOptionsButton", QStringLiteral("Other Options"));
    QPushButton* details = button("FurtherDetailsButton", QStringLiteral("Further details"));
    MissingLabel = new QLabel(this);
    MissingLabel->setObjectName(QStringLiteral("MissingLabel"));
    MissingLabel->setWordWrap(true);
    MissingLabel->setFixedWidth(200);
    left->addWidget(MissingLabel);
    left->addStretch(1);
    QPushButton* close = button("CloseButton", QStringLiteral("Close"));
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    PositionLabel = new QLabel(this);
    PositionLabel->setObjectName(QStringLiteral("PositionLabel"));
    right->addWidget(PositionLabel);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tab order matters: WhichImage turns tab index 0 into page 1 and index 1 into page 2.
    for (int page = 1; page <= 2; ++page) {
        auto* image = new QLabel(PageControl1);
        image->setObjectName(page == 1 ? QStringLiteral("Image1") : QStringLiteral("Image2"));
        // Keeps the preview's corner at the label's corner. The mouse position, which is relative
        // to the label, can then be used as a point of the preview even when the label is larger
        // than the picture.
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Without tracking, move events come only while a button is held, and PositionLabel would
        // not follow the pointer.
        image->setMouseTracking(true);
        image->installEventFilter(this);
        PageControl1->addTab(image, page == 1 ? QStringLiteral("First page") : QStringLiteral("All other pages"));
        (page == 1 ? Image1 : Image2) = image;
    }
    right->addWidget(PageControl1, 1);
    layout->addLayout(right, 1);

    OtherOptionsMenu = new QMenu(this);
    OtherOptionsMenu->setObjectName(QStringLiteral("OtherOptionsMenu"));
    const auto item = [this](const char* name, const QString& caption, void (TReportHeadersForm::*handler)()) {
        QAction* a = OtherOptionsMenu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
    };
    item("Print1", QStringLiteral("Print"), &TReportHeadersForm::PrintTestPage);
    item("CopyToOtherPage1", QStringLiteral("Copy all graphics on this page to the other page"),
         &TReportHeadersForm::CopyToOtherPage);
    item("SetToDefault1", QStringLiteral("Set back to original default graphics"),
         &TReportHeadersForm::SetBackToDefaults);
    item("UseForNewRaces1", QStringLiteral("Use current graphics when a new race is created"),
         &TReportHeadersForm::UseForNewRaces);
    item("CopyFromRace1", QStringLiteral("Copy graphics from another race"), &TReportHeadersForm::CopyFromAnotherRace);
    item("DeleteAll1", QStringLiteral("Delete all"), &TReportHeadersForm::DeleteAll);
    EditMenu = new QMenu(this);
    EditMenu->setObjectName(QStringLiteral("EditMenu"));

    connect(OtherOptionsButton, &QPushButton::clicked, this, [this] {
        OtherOptionsMenu->popup(OtherOptionsButton->mapToGlobal(QPoint(0, OtherOptionsButton->height())));
    });
    connect(zoomIn, &QPushButton::clicked, this, &TReportHeadersForm::ZoomIn);
    connect(zoomOut, &QPushButton::clicked, this, &TReportHeadersForm::ZoomOut);
    connect(details, &QPushButton::clicked, this, &TReportHeadersForm::FurtherDetails);
    // Closing saves and undoes nothing, as the handlers have already written their changes to the
    // race.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    instance = this;
}

TReportHeadersForm::~TReportHeadersForm()
{
    // A second window would have taken over the pointer in its constructor; the check keeps the
    // first one's end from clearing it.
    if (instance == this)
        instance = nullptr;
}

int TReportHeadersForm::WhichImage() const { return PageControl1->currentIndex() == 1 ? 2 : 1; }

void TReportHeadersForm::DrawMargins(QImage& image) const
{
    // PagePreview passes an image whose pixels are not yet set, and filling wipes whatever is
    // there, so this has to come before any graphic is drawn.
    image.fill(Qt::white);
    QPainter p(&image);
    const QSize s = image.size();
    p.setPen(Qt::black);
    // A one pixel outline covers one pixel more than the given width and height; without the -1
    // the right and bottom edges would fall outside the image.
    p.drawRect(0, 0, s.width() - 1, s.height() - 1);
    QPen dashed(Qt::gray);
    dashed.setDashPattern({10.0, 10.0});
    p.setPen(dashed);
    const int top = ReportGraphicsTopMargin(s), bottom = ReportGraphicsBottomMargin(s);
    const int left = ReportGraphicsLeftMargin(s), right = ReportGraphicsRightMargin(s);
    p.drawLine(0, top, s.width(), top);
    p.drawLine(0, bottom, s.width(), bottom);
    p.drawLine(left, 0, left, s.height());
    p.drawLine(right, 0, right, s.height());
    p.setPen(Qt::darkGray);
    const QFontMetrics m = p.fontMetrics();
    p.drawText(QRect(0, 0, s.width(), s.height()), Qt::AlignCenter, QStringLiteral("body of report"));
    // These are thirds of the space between the margins, 109 pixels on a 410 wide preview, while
    // PositionAt divides the full width into thirds of 136. The captions therefore do not mark the
    // exact borders of the clickable areas.
    const int third = (right - left) / 3;
    const QStringList tops = {QStringLiteral("^ top left ^"), QStringLiteral("^ top middle ^"),
                              QStringLiteral("^ top right ^")};
    for (int i = 0; i < 3; ++i)
        p.drawText(QRect(left + i * third, top + 2, third, m.height()), Qt::AlignCenter, tops[i]);
    // The bottom row has no third caption, since the place at the right belongs to the maker's
    // logo.
    p.drawText(QRect(left, bottom - m.height() - 2, third, m.height()), Qt::AlignCenter, QStringLiteral("bottom left"));
    p.drawText(QRect(left + third, bottom - m.height() - 2, third, m.height()), Qt::AlignCenter,
               QStringLiteral("bottom middle"));
}

void TReportHeadersForm::AddGraphic(QImage& image, int page, int position)
{
    try {
        // Page 2 stands for all later pages, so a real page number such as 5 uses the slots of
        // page 2.
        if (page > 2)
            page = 2;
        const HeaderDataType& header = CurrentHalf().NonComp.Header;
        // Position 6 has no slot to look up, so it gets a default one, which ResolveReportGraphic
        // does not look at for that position.
        const ReportImageType slot = position <= 5 ? Race().ReportGraphics[page][position] : ReportImageType{};
        // While this window is visible the default FIS logo is drawn for any race, so that it can
        // be seen in the preview; otherwise the race's level decides.
        const ResolvedReportGraphic g =
            ResolveReportGraphic(slot, position, header.Country, IsFISLevelRace(header), isVisible());
        if (!g.Draw)
            return;
        QImage picture;
        if (g.MakersLogo) {
            picture = MakerLogoImage();
        } else {
            const QString path = QDir(ReportGraphicsFolder()).filePath(g.FileName);
            // Tested apart from loading so that a missing file is only listed beside the preview,
            // while a file that exists but cannot be read brings up an error message.
            if (!QFileInfo::exists(path)) {
                const QString line = QStringLiteral("  - ") + g.FileName;
                // Both pages often use the same picture, and each redraw passes here again; a name
                // is listed once.
                if (!MissingGraphics.contains(line))
                    MissingGraphics << line;
                return;
            }
            if (!picture.load(path)) {
                Prompt().Error(g.FileName + QStringLiteral("\r\rError loading image file!"));
                return;
            }
        }
        // Holds the rectangle of the last graphic that got this far; the early returns above leave
        // the previous value. After a full PagePreview it belongs to the last position drawn, not
        // to a chosen one.
        RectTo = ReportGraphicRect(image.size(), picture.size(), position, g.Size, g.XOffset, g.YOffset);
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(RectTo, picture);
    }
    LOG_CATCH(unit, 1)
}

QImage TReportHeadersForm::PagePreview(int page, int exceptPosition)
{
    QImage image(ReportGraphicsPreviewSize(ImageZoom), QImage::Format_RGB32);
    DrawMargins(image);
    // The margins are already on the image, so graphics cover the lines and captions, and a higher
    // position covers a lower one where they overlap. Passing 0 as exceptPosition matches no
    // position and leaves nothing out.
    for (int position = 1; position <= 6; ++position)
        if (position != exceptPosition)
            AddGraphic(image, page, position);
    return image;
}

void TReportHeadersForm::ShowMissing()
{
    // The entries already carry their dash and indent from AddGraphic. An empty list clears the
    // label.
    MissingLabel->setText(MissingGraphics.isEmpty()
                              ? QString()
                              : QStringLiteral("The following graphics not found:\n") + MissingGraphics.join(u'\n'));
}

void TReportHeadersForm::RedrawPage(int page)
{
    try {
        PageLabel(page)->setPixmap(QPixmap::fromImage(PagePreview(page, 0)));
        // Has to follow PagePreview, because the list of missing files grows while the graphics
        // are being drawn.
        ShowMissing();
    }
    LOG_CATCH(unit, 2)
}

int TReportHeadersForm::PositionAt(const QSize& preview, const QPoint& point)
{
    const int top = ReportGraphicsTopMargin(preview);
    const int bottom = ReportGraphicsBottomMargin(preview);
    AdVertical = 0;
    // The clickable bands reach a quarter of their height into the body. On a 410 x 534 preview
    // the margins are at 80 and 480, so y below 100 counts as top and y above 467 as bottom.
    if (point.y() < top * 125 / 100)
        AdVertical = 1;
    else if (point.y() > bottom - (preview.height() - bottom) * 25 / 100)
        AdVertical = 2;
    const int third = preview.width() / 3;
    // With a width of 410 a third is 136: x 135 gives 1, x 136 gives 2 and x 272 gives 3.
    AdHorizontal = point.x() < third ? 1 : (point.x() < 2 * third ? 2 : 3);
    if (AdVertical == 1)
        return AdHorizontal;
    // Maps the bottom left and middle to 4 and 5, so the point (200, 500) yields 5. The point
    // (300, 500) lies in the bottom right third and yields 0.
    if (AdVertical == 2 && AdHorizontal < 3)
        return 3 + AdHorizontal;
    return 0;
}

bool TReportHeadersForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<QLabel*>(watched);
    // Also passes on events that arrive while the constructor has installed the filter but not yet
    // stored the label in Image1 or Image2.
    if (!label || (label != Image1 && label != Image2))
        return QDialog::eventFilter(watched, event);
    try {
        // Must be the size the shown preview was built with, or the hit areas would not match the
        // picture; ZoomIn and ZoomOut therefore redraw both pages at once.
        const QSize size = ReportGraphicsPreviewSize(ImageZoom);
        if (event->type() == QEvent::Leave) {
            PositionLabel->clear();
        } else if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            const int position = PositionAt(size, at);
            PositionLabel->setText(position ? QStringLiteral("[ ") + PositionName(position) + QStringLiteral(" ]")
                                            : QString());
            if (event->type() == QEvent::MouseButtonRelease && position) {
                const int page = label == Image1 ? 1 : 2;
                // An empty slot can only be added to; resizing and deleting are disabled below,
                // and the first entry's caption changes between Add and Replace.
                const bool held = !Race().ReportGraphics[page][position].ImageName.isEmpty();
                // The menu is reused for every position. Clearing deletes the old actions, and
                // their connections to the previous position go with them.
                EditMenu->clear();
                const QString name = PositionName(position);
                // The position is captured by value because popup returns at once and the action
                // fires after this function has ended.
                connect(EditMenu->addAction(
                            name + (held ? QStringLiteral(" - Replace Graphic") : QStringLiteral(" - Add Graphic"))),
                        &QAction::triggered, this, [this, position] { AddReplaceGraphic(position); });
                QAction* resize = EditMenu->addAction(name + QStringLiteral(" - Resize / Move Graphic"));
                resize->setEnabled(held);
                connect(resize, &QAction::triggered, this, [this, position] { ResizeMoveGraphic(position); });
                QAction* del = EditMenu->addAction(name + QStringLiteral(" - Delete Graphic"));
                del->setEnabled(held);
                connect(del, &QAction::triggered, this, [this, position] { DeleteGraphic(position); });
                // The menu opens at a fixed place in the window, higher for the top positions than
                // for the bottom ones, and not at the pointer.
                EditMenu->popup(mapToGlobal(QPoint(350, position <= 3 ? 150 : 440)));
            }
        }
    }
    LOG_CATCH(unit, 3)
    return QDialog::eventFilter(watched, event);
}

void TReportHeadersForm::AddReplaceGraphic(int position)
{
    try {
        const int page = WhichImage();
        ReportImageType& slot = Race().ReportGraphics[page][position];
        const QString title =
            PositionName(position) +
            (slot.ImageName.isEmpty() ? QStringLiteral(" - Add Graphic") : QStringLiteral(" - Replace Graphic"));
        // Gives the file dialog an existing folder to open in and the copy below a place to go;
        // mkpath also succeeds when the folder is already there.
        QDir().mkpath(ReportGraphicsFolder());
        // Qt reads no EMF or WMF, so they are not offered.
        const QString chosen = QFileDialog::getOpenFileName(
            this, title, ReportGraphicsFolder(),
            QStringLiteral("All (*.png *.gif *.jpg *.jpeg *.bmp);;Portable Network Graphics (*.png);;GIF Image "
                           "(*.gif);;JPEG Image File (*.jpg *.jpeg);;Bitmaps (*.bmp)"));
        if (chosen.isEmpty())
            return;
        const QFileInfo info(chosen);
        const QString target = QDir(ReportGraphicsFolder()).filePath(info.fileName());
        // A picture chosen from the graphics folder itself is used where it lies. Going through
        // the copy would find it as its own target, remove it and leave nothing to copy.
        if (QFileInfo(info.absolutePath()) != QFileInfo(ReportGraphicsFolder())) {
            if (QFileInfo::exists(target)) {
                if (!Prompt().ConfirmOkCancel(
                        QStringLiteral("Graphics file are copied to the following folder to be used by the "
                                       "software.\rBut, there's already a file by that name.\r\r") +
                        chosen + QStringLiteral("\r\rReplace?")))
                    return;
                // QFile::copy does not overwrite, so the old file has to go first. Cancelling the
                // question above leaves both the file and the slot as they were.
                QFile::remove(target);
            }
            QFile::copy(chosen, target);
        }
        // Only the bare file name is stored, because AddGraphic looks it up in the graphics
        // folder.
        slot.ImageName = info.fileName();
        // A new picture starts at 75 percent of its band, but the offsets of a replaced one stay
        // in the slot and apply to it too.
        slot.Size = 75;
        RedrawPage(page);
    }
    LOG_CATCH(unit, 4)
}

void TReportHeadersForm::ResizeMoveGraphic(int position)
{
    try {
        // Without that window nothing is edited, and the page is merely drawn again.
        if (TPositionGraphicForm* form = PositionGraphicForm())
            form->Execute(WhichImage(), position);
        RedrawPage(WhichImage());
    }
    LOG_CATCH(unit, 5)
}

void TReportHeadersForm::DeleteGraphic(int position)
{
    try {
        const int page = WhichImage();
        ReportImageType& slot = Race().ReportGraphics[page][position];
        if (!Prompt().ConfirmOkCancel(PositionName(position) + QStringLiteral(" - ") + slot.ImageName +
                                      QStringLiteral("\r\rDelete?")))
            return;
        // Empties the slot only. The picture file stays in the graphics folder, where the other
        // page may still use it.
        slot = ReportImageType{};
        RedrawPage(page);
    }
    LOG_CATCH(unit, 6)
}

void TReportHeadersForm::PrintTestPage()
{
    try {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setDocName(QStringLiteral("  Header and Footer Test Print"));
        printer.setCopyCount(1);
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The printable area in device pixels at the chosen resolution, read after the dialog
        // because the user's choice of printer and settings can change it.
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        QImage bitmap(page.size(), QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        {
            QPainter p(&bitmap);
            DrawHeaderFooterTestPage(p, bitmap.size());
        }
        QPainter painter(&printer);
        painter.drawImage(QRect(200, 200, 1000, 300), bitmap);
    }
    LOG_CATCH(unit, 7)
}

void TReportHeadersForm::CopyToOtherPage()
{
    try {
        if (!Prompt().ConfirmOkCancel(QStringLiteral("This will copy all the graphics used on the current page\rto the "
                                                     "other page (overwriting any graphics set on that page)\r\r"
                                                     "Continue?")))
            return;
        const int page = WhichImage();
        const int other = page == 1 ? 2 : 1;
        // Takes over every slot of the page with its sizes and offsets. The current page does not
        // change, so only the other one is redrawn.
        Race().ReportGraphics[other] = Race().ReportGraphics[page];
        RedrawPage(other);
    }
    LOG_CATCH(unit, 8)
}

void TReportHeadersForm::SetBackToDefaults()
{
    try {
        // Changes both pages, whichever tab is active, and does so without asking.
        SetGraphicsToDefault(Race().ReportGraphics);
        RedrawPage(1);
        RedrawPage(2);
    }
    LOG_CATCH(unit, 9)
}

void TReportHeadersForm::UseForNewRaces()
{
    try {
        // Copies the slots, not the pictures, and must come before the save so that the file
        // receives the new values. The open race stays as it is.
        Defaults().ReportGraphics = Race().ReportGraphics;
        SaveDefaultsFile();
        Prompt().Information(QStringLiteral("Settings saved"));
    }
    LOG_CATCH(unit, 10)
}

void TReportHeadersForm::CopyFromAnotherRace()
{
    try {
        const QString name = QFileDialog::getOpenFileName(
            this, QStringLiteral("Copy Graphics From Another Race - Select Race"), DataPath(),
            QStringLiteral("Race File (*.Tindrel);;Race File created before ver 7.0 (*.xml);;Alpine File, created "
                           "before ver 4.00 (*.alp)"));
        if (name.isEmpty())
            return;
        // The chosen file is checked there, and that method also reports the outcome, so nothing
        // is left to do here.
        CopyGraphicsFromRaceFile(name);
    }
    LOG_CATCH(unit, 11)
}

void TReportHeadersForm::CopyGraphicsFromRaceFile(const QString& name)
{
    try {
        if (!QFileInfo::exists(name)) {
            Prompt().Error(QStringLiteral("File '") + name + QStringLiteral("' doesn't exist"));
            return;
        }
        // The file is read into a copy, so a failed read or a file without graphics leaves the
        // race's own slots untouched.
        ReportGraphicsType graphics = Race().ReportGraphics;
        int sections = 0;
        if (!ReadReportGraphicsFromFile(name, graphics, &sections)) {
            Prompt().Error(QStringLiteral("Unable to Read Race File\r\r") + name);
            return;
        }
        if (sections == 0) {
            Prompt().Information(QStringLiteral("No graphics found in the race file\r\r") + name);
            return;
        }
        // Pictures are not brought along: a name whose file is not in the graphics folder shows up
        // in the missing list after the redraw.
        Race().ReportGraphics = graphics;
        RedrawPage(1);
        RedrawPage(2);
        Prompt().Information(QStringLiteral("Graphics copied"));
    }
    LOG_CATCH(unit, 15)
}

void TReportHeadersForm::DeleteAll()
{
    try {
        if (!Prompt().ConfirmOkCancel(
                QStringLiteral("This will delete all the graphics used on the current page\r\rContinue?")))
            return;
        const int page = WhichImage();
        // Clears the slots of the active page only; the maker's logo at position 6 is not a slot
        // and remains on the preview.
        for (int position = 1; position <= 5; ++position)
            Race().ReportGraphics[page][position] = ReportImageType{};
        RedrawPage(page);
    }
    LOG_CATCH(unit, 12)
}

void TReportHeadersForm::ZoomIn()
{
    // One step is a factor of 1.25: 65536 becomes 81920, and the preview grows from 410 x 534 to
    // 512 x 667.
    ImageZoom = static_cast<int>(static_cast<qint64>(ImageZoom) * 125 / 100);
    RedrawPage(1);
    RedrawPage(2);
}

void TReportHeadersForm::ZoomOut()
{
    // The inverse step takes 81920 back to 65536. Fractions are dropped, so 65536 goes to 52428.
    ImageZoom = static_cast<int>(static_cast<qint64>(ImageZoom) * 100 / 125);
    RedrawPage(1);
    RedrawPage(2);
}

void TReportHeadersForm::FurtherDetails()
{
    Prompt().Information(QStringLiteral(
        "Graphics are defined per race and apply to both sexes.\r\rThey are not kept with the race file but in the "
        "folder \"<my documents> Harrowmeade > Tindrel > Report Graphics\", so they must be moved with a race.\r\r"
        "Large images print sharpest. For more logos make one wide graphic for the centre position.\r\rThe default "
        "is a national logo (USSA or Alpine Canada Alpin) top left and a FIS logo top right that appears only on "
        "reports of FIS races."));
}

void TReportHeadersForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        // Comes before the redraws, which look for the pictures in this folder.
        QDir().mkpath(ReportGraphicsFolder());
        PageControl1->setCurrentIndex(0);
        // The redraws only add names, so clearing here starts a new list each time the window is
        // shown.
        MissingGraphics.clear();
        // The window outlives a single showing, so both previews are rebuilt here from the slots
        // the race holds now. The window already counts as visible at this point, which is what
        // lets AddGraphic draw the default FIS logo.
        RedrawPage(1);
        RedrawPage(2);
        PositionLabel->clear();
    }
    LOG_CATCH(unit, 13)
}

TReportHeadersForm* ReportHeadersForm() { return instance; }
