/*
 * Puts the state of Board, the digital scoreboard's logic, onto the window's labels and results
 * grid. Two timers drive it while the window is visible: one advances Board every 100 ms, the
 * other its leaders every 500 ms, and both finish with ApplyFace, which compares the controls with
 * Board.Face(). AddToQueue and RemoveFromQueue change Board alone, so their effect reaches the
 * controls at a later tick. Showing the window goes through FormShow, which also chooses between
 * the results grid and a replacement picture.
 */
#include "timing/devices/DSTimingForm.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>

#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "timing/devices/BoardWrites.h"

namespace {
TDSTimingForm* instance = nullptr;
const QString unit = QStringLiteral("DSTiming");

const QColor boardBlue(0, 0, 255);
const QColor yellow(255, 255, 0);

QColor Rgb(uint32_t value) { return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF); }

QFont PixelFont(const QString& family, int pixels, bool bold = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QFont& font, const QColor& colour, int left, int top,
                  int width, int height, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Race texts are shown as typed, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(align);
    label->setAutoFillBackground(false);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    label->setGeometry(left, top, width, height);
    return label;
}
}  // namespace

// The choice is made at the first call and kept for the rest of the run, so a font installed later
// goes unnoticed. That first call needs the application object to exist, because it asks the font
// database.
QString BoardGridFamily()
{
    static const QString family = QFontDatabase::families().contains(QStringLiteral("Tahoma"))
                                      ? QStringLiteral("Tahoma")
                                      : QStringLiteral("Arial");
    return family;
}

TDSTimingForm::TDSTimingForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DSTimingForm"));
    setWindowTitle(QStringLiteral("Digital Scoreboard"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    resize(1920, 1080);
    setMinimumSize(1880, 1040);
    setMaximumSize(1960, 1120);
    QPalette p = palette();
    p.setColor(QPalette::Window, boardBlue);
    setPalette(p);
    setAutoFillBackground(true);

    const QString arial = QStringLiteral("Arial");
    const QFont big = PixelFont(arial, 160);
    NameLabel = MakeLabel(this, QStringLiteral("NameLabel"), big, yellow, 100, 1, 1720, 184);
    TeamLabel = MakeLabel(this, QStringLiteral("TeamLabel"), big, yellow, 100, 185, 400, 184);
    ClubLabel = MakeLabel(this, QStringLiteral("ClubLabel"), big, yellow, 600, 185, 400, 184);
    ClassLabel = MakeLabel(this, QStringLiteral("ClassLabel"), big, yellow, 1400, 185, 400, 184);

    // Rows 1 to 3 from top to bottom. The rank labels are 30 pixels lower in height than the digit
    // cells (154 against 184), and their tops lie 14 further down, which nearly centres them on
    // the row.
    const std::array<int, 3> rowTops = {374, 553, 753};
    const std::array<int, 3> rankTops = {388, 567, 767};
    const std::array<int, 8> cellLefts = {5, 99, 184, 227, 319, 405, 445, 533};
    QFont runFont(arial);
    // This size is in points, unlike the other fonts here, so it follows the screen's dots per
    // inch: 18 points are 24 pixels at 96 dots an inch, inside a label 32 high.
    runFont.setPointSize(18);
    for (size_t r = 0; r < 3; ++r) {
        const int row = static_cast<int>(r) + 1;
        for (size_t k = 0; k < 8; ++k) {
            // The ":" and "." cells are half as wide.
            const int width = (k == 2 || k == 5) ? 44 : 88;
            Digits[r][k] = MakeLabel(this, QStringLiteral("R%1%2").arg(row).arg(k + 1), big, yellow,
                                     cellLefts[k], rowTops[r], width, 184, Qt::AlignHCenter | Qt::AlignVCenter);
        }
        RankLabels[r] = MakeLabel(this, QStringLiteral("R%1").arg(row), PixelFont(arial, 133), yellow, 618,
                                  rankTops[r], 310, 154, Qt::AlignRight | Qt::AlignVCenter);
        RankLabels[r]->hide();
        // The status text shares the row with the digits: it spans 184 + 150 = 334 to 694 and so
        // lies over the later cells. It starts hidden, and ApplyFace shows it when the face says
        // so.
        StatusLabels[r] = MakeLabel(this, QStringLiteral("ST%1").arg(row), Digits[r][2]->font(), yellow,
                                    cellLefts[2] + 150, rowTops[r], 360, 184, Qt::AlignRight | Qt::AlignVCenter);
        StatusLabels[r]->hide();
        RunLabels[r] = MakeLabel(this, QStringLiteral("RunCaption%1").arg(row), runFont, yellow, 640, rowTops[r],
                                 280, 32);
        RunLabels[r]->hide();
    }

    ResultsCaption = MakeLabel(this, QStringLiteral("ResultsCaption"), PixelFont(arial, 53, true), Qt::white, 976,
                               340, 300, 62);
    ResultsCaption->setText(QStringLiteral("Results"));
    PageLabel = MakeLabel(this, QStringLiteral("PageLabel"), PixelFont(arial, 40), Qt::white, 1280, 353, 300, 48,
                          Qt::AlignCenter);
    // The fixed logo: the maker's name.
    LogoLabel = MakeLabel(this, QStringLiteral("LogoLabel"), PixelFont(arial, 40, true), Qt::white, 1600, 353, 300,
                          48, Qt::AlignRight | Qt::AlignVCenter);
    LogoLabel->setText(QStringLiteral("Harrowmeade"));

    LeadersGrid = new QTableWidget(11, 4, this);
    LeadersGrid->setObjectName(QStringLiteral("LeadersGrid"));
    // The size fits the contents exactly: the columns add up to 100 + 100 + 540 + 180 = 920 and
    // eleven rows of 55 make 605. With both scroll bars off, anything larger would be cut off.
    LeadersGrid->setGeometry(976, 408, 920, 11 * 55);
    LeadersGrid->setFrameShape(QFrame::NoFrame);
    LeadersGrid->setShowGrid(false);
    LeadersGrid->horizontalHeader()->hide();
    LeadersGrid->verticalHeader()->hide();
    LeadersGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LeadersGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LeadersGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LeadersGrid->setSelectionMode(QAbstractItemView::NoSelection);
    LeadersGrid->setFocusPolicy(Qt::NoFocus);
    LeadersGrid->setFont(PixelFont(BoardGridFamily(), 47));
    LeadersGrid->setTextElideMode(Qt::ElideNone);
    LeadersGrid->setWordWrap(false);
    QPalette gp = LeadersGrid->palette();
    gp.setColor(QPalette::Base, boardBlue);
    gp.setColor(QPalette::Text, Qt::white);
    LeadersGrid->setPalette(gp);
    const std::array<int, 4> widths = {100, 100, 540, 180};
    const std::array<const char*, 4> headers = {"Rnk", "Bib", " Name", "Result"};
    for (int c = 0; c < 4; ++c) {
        LeadersGrid->setColumnWidth(c, widths[static_cast<size_t>(c)]);
        for (int r = 0; r < 11; ++r) {
            // Every cell gets its item here and the grid owns it from setItem on. Cell and
            // CellColour count on item() finding one.
            auto* item = new QTableWidgetItem;
            item->setTextAlignment((c == 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            item->setForeground(r == 0 ? QColor(Qt::white) : yellow);
            LeadersGrid->setItem(r, c, item);
        }
        // Row 0 serves as the heading in place of the hidden header. ApplyFace replaces the text
        // of its last column with the face's own result heading.
        LeadersGrid->item(0, c)->setText(QString::fromLatin1(headers[static_cast<size_t>(c)]));
    }
    for (int r = 0; r < 11; ++r)
        LeadersGrid->setRowHeight(r, 55);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Covers the grid with some pixels to spare on each side. The caption and page label lie
    // almost wholly above it, so FormShow has to hide those separately.
    Image1->setGeometry(968, 400, 938, 636);
    // Stretches the picture to the label's size without keeping its proportions.
    Image1->setScaledContents(true);
    Image1->hide();

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TDSTimingForm::Timer1Timer);
    LeadersTimer = new QTimer(this);
    LeadersTimer->setInterval(500);
    connect(LeadersTimer, &QTimer::timeout, this, &TDSTimingForm::LeadersTimerTimer);
    Timer1->start();
    LeadersTimer->start();

    // Gives the controls Board's initial face before the window can be shown; the timers cannot
    // fire until the event loop runs.
    ApplyFace();
    instance = this;
}

TDSTimingForm::~TDSTimingForm()
{
    if (instance == this)
        instance = nullptr;
}

TDSTimingForm* DSTimingForm() { return instance; }

void TDSTimingForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TDSTimingForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    Board.Showing = false;
}

// Runs at each real showing but not when a minimised window is restored, so a changed picture
// setting takes effect at the next opening. Showing is set before Board.Shown() so that Board is
// already marked as on display during that call.
void TDSTimingForm::FormShow()
{
    try {
        PlaceBesideMainWindow(*this);
        Board.Showing = true;
        Board.Shown();
        const QString file = PeripheralSettings().DSReplacementGraphic;
        const bool image = !file.isEmpty() && QFileInfo::exists(file);
        Visible(LeadersGrid, !image);
        Visible(ResultsCaption, !image);
        Visible(PageLabel, !image);
        Visible(Image1, image);
        // Drops a picture left from an earlier showing when none is wanted now.
        if (!image && !Image1->pixmap().isNull()) {
            Image1->clear();
            ++writes_;
        }
        if (image) {
            QPixmap picture;
            // The grid was hidden because the file exists, before its content was read. If loading
            // fails, the old picture is cleared, the area stays empty and the log names the file.
            if (!picture.load(file)) {
                LogError(unit, 12, QStringLiteral("Cannot load the display image ") + file);
                Image1->clear();
            } else {
                Image1->setPixmap(picture);
            }
            ++writes_;
        }
    }
    LOG_CATCH(unit, 11)
}

void TDSTimingForm::AddToQueue(const QString& bib)
{
    // These calls may come while the window is hidden or minimised, so Showing is taken afresh
    // from the window instead of relying on the last event or tick.
    Board.Showing = isVisible();
    Board.AddToQueue(bib);
}

void TDSTimingForm::RemoveFromQueue(const QString& bib)
{
    Board.Showing = isVisible();
    Board.RemoveFromQueue(bib);
}

void TDSTimingForm::Timer1Timer()
{
    if (!isVisible())
        return;
    try {
        // Needed on each tick: minimising makes hideEvent clear Showing while isVisible() stays
        // true, and restoring does not run FormShow.
        Board.Showing = true;
        Board.Timer1Tick();
        ApplyFace();
    }
    LOG_CATCH(unit, 13)
}

void TDSTimingForm::LeadersTimerTimer()
{
    if (!isVisible())
        return;
    try {
        Board.Showing = true;
        Board.LeadersTick();
        ApplyFace();
    }
    LOG_CATCH(unit, 14)
}

void TDSTimingForm::Text(QLabel* label, const QString& text)
{
    writes_ += SetTextIfDifferent(label, text);
}

void TDSTimingForm::Visible(QWidget* widget, bool visible)
{
    writes_ += SetVisibleIfDifferent(widget, visible);
}

void TDSTimingForm::Cell(int row, int column, const QString& text)
{
    writes_ += SetCellTextIfDifferent(LeadersGrid->item(row, column), text);
}

// Colours a whole grid row, all four columns, from one 0xRRGGBB value; 0xFFFF00 gives the yellow
// the rows start with.
void TDSTimingForm::CellColour(int row, uint32_t colour)
{
    const QColor c = Rgb(colour);
    for (int column = 0; column < 4; ++column)
        writes_ += SetForegroundIfDifferent(LeadersGrid->item(row, column), c);
}

// Copies the complete face each time and leaves it to the helpers to skip what already matches, so
// a caller need not know what a tick changed. Texts are written to hidden labels too, so a label
// already holds its current text when it becomes visible.
void TDSTimingForm::ApplyFace()
{
    const DigitalBoardFace& f = Board.Face();
    Text(NameLabel, f.Name);
    Text(TeamLabel, f.Team);
    Text(ClubLabel, f.Club);
    Text(ClassLabel, f.Class);
    // isHidden() tells whether the cell itself was hidden, whereas isVisible() would be false for
    // all of them while the window is closed, as in the constructor's call. Hidden equal to
    // wanted-visible means a change is due: true and true shows the row, false and false hides it.
    for (size_t r = 0; r < 3; ++r) {
        // The eight cells change together, judged by the first.
        if (Digits[r][0]->isHidden() == f.DigitsVisible[r])
            for (QLabel* cell : Digits[r])
                Visible(cell, f.DigitsVisible[r]);
        for (size_t k = 0; k < 8; ++k)
            Text(Digits[r][k], f.Cells[r][k]);
        Text(StatusLabels[r], f.Status[r]);
        Visible(StatusLabels[r], f.StatusVisible[r]);
        Text(RankLabels[r], f.Rank[r]);
        Visible(RankLabels[r], f.RankVisible[r]);
        Text(RunLabels[r], f.RunLabel[r]);
        Visible(RunLabels[r], f.RunLabelVisible[r]);
    }
    Cell(0, 3, f.ResultHeader);
    Text(PageLabel, f.PageLabel);
    for (size_t r = 0; r < 10; ++r) {
        // Leader 0 goes into grid row 1 and leader 9 into row 10, which leaves the heading in row
        // 0 its white colour.
        const int row = static_cast<int>(r) + 1;
        for (size_t c = 0; c < 4; ++c)
            Cell(row, static_cast<int>(c), f.Leaders[r][c]);
        CellColour(row, f.LeaderColour[r]);
    }
}
