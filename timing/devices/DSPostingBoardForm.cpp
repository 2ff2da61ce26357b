/*
 * Draws the posting board window from the state held in Board. A 500 ms timer drives it: while the
 * window is visible, a tick advances Board, then ApplyBoard carries its captions, cell texts and
 * colours onto the labels and the grid. SetLayout must have filled the grid with items before
 * ApplyBoard runs, so the constructor calls it before starting the timer; it runs again when the
 * board switches between two-run and three-run columns. Show and hide events pass the window's
 * state to Board.Showing.
 */
#include "timing/devices/DSPostingBoardForm.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <array>

#include "core/ErrorLog.h"
#include "timing/devices/BoardWrites.h"
#include "timing/devices/DSTimingForm.h"

namespace {
TDSPostingBoardForm* instance = nullptr;
const QString unit = QStringLiteral("DSPostingBoard");
const QColor boardBlue(0, 0, 255);

// Splits a 0xRRGGBB value into its bytes: 0xFF8000 gives red 255, green 128 and blue 0. Bits above
// the lower 24 are ignored.
QColor Rgb(uint32_t value) { return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF); }

QLabel* MakeLabel(QWidget* parent, const QString& name, const QFont& font, int left, int top, int width, int height,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Plain text keeps a race name holding < or & from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(align);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    label->setGeometry(left, top, width, height);
    return label;
}

QFont PixelFont(const QString& family, int pixels, bool bold = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QFrame* WhiteStrip(QWidget* parent, int left, int top, int width, int height)
{
    auto* strip = new QFrame(parent);
    // A child widget paints its Window colour only with auto-fill on; without it the strip would
    // show the blue behind.
    strip->setAutoFillBackground(true);
    QPalette p = strip->palette();
    p.setColor(QPalette::Window, Qt::white);
    strip->setPalette(p);
    strip->setGeometry(left, top, width, height);
    return strip;
}

// Widths of one half's columns.
constexpr std::array<int, 9> twoRunWidths = {50, 290, 65, 125, 40, 125, 40, 135, 50};
constexpr std::array<int, 11> threeRunWidths = {45, 195, 60, 115, 40, 115, 40, 115, 40, 120, 40};
}  // namespace

// Tries sizes downwards from height and stops at the first whose measured line fits. If a font's
// lines were 26 px high at size 21 and 25 px at size 20, a height of 25 would give 20. The search
// ends at 1 even if that does not fit, and a height of 1 or less comes back unchanged.
int PixelSizeForLineHeight(const QString& family, int height)
{
    int size = height;
    while (size > 1) {
        QFont f(family);
        f.setPixelSize(size);
        if (QFontMetrics(f).height() <= height)
            break;
        --size;
    }
    return size;
}

TDSPostingBoardForm::TDSPostingBoardForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DSPostingBoardForm"));
    setWindowTitle(QStringLiteral("Posting Board"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    resize(1920, 1080);
    // The controls sit at fixed positions and do not follow a resize, so the size may differ from
    // 1920 x 1080 by at most 40 pixels each way.
    setMinimumSize(1880, 1040);
    setMaximumSize(1960, 1120);
    QPalette p = palette();
    p.setColor(QPalette::Window, boardBlue);
    setPalette(p);
    setAutoFillBackground(true);

    const QString arial = QStringLiteral("Arial");
    const QFont title = PixelFont(arial, 33, true);
    RaceNameLabel = MakeLabel(this, QStringLiteral("RaceNameLabel"), title, 8, 20, 900, 44);
    PageLabel = MakeLabel(this, QStringLiteral("PageLabel"), title, 1600, 20, 310, 44, Qt::AlignCenter);
    const QFont caption = PixelFont(arial, 22, true);
    PresenterLabel = MakeLabel(this, QStringLiteral("PresenterLabel"), caption, 960, 17, 160, 49,
                               Qt::AlignRight | Qt::AlignVCenter);
    PresenterLabel->setText(QStringLiteral("Presented by:"));
    // The sponsor pictures: the maker's name.
    PresenterImage = MakeLabel(this, QStringLiteral("PresenterImage"), PixelFont(arial, 40, true), 1130, 17, 369, 49,
                               Qt::AlignCenter);
    PresenterImage->setText(QStringLiteral("Harrowmeade"));
    DesignerLabel = MakeLabel(this, QStringLiteral("DesignerLabel"), caption, 960, 5, 160, 74,
                              Qt::AlignRight | Qt::AlignVCenter);
    DesignerLabel->setText(QStringLiteral("Designed by:"));
    DesignerImage = MakeLabel(this, QStringLiteral("DesignerImage"), PixelFont(arial, 34, true), 1130, 5, 254, 74,
                              Qt::AlignCenter);
    DesignerImage->setText(QStringLiteral("Harrowmeade"));
    // The designer pair lies over the same area as the presenter pair, so it starts hidden;
    // ApplyBoard later shows or hides each pair by Board's flags.
    DesignerLabel->hide();
    DesignerImage->hide();

    LeadersGrid = new QTableWidget(this);
    LeadersGrid->setObjectName(QStringLiteral("LeadersGrid"));
    LeadersGrid->setGeometry(3, 83, 1909, 977);
    LeadersGrid->setFrameShape(QFrame::NoFrame);
    LeadersGrid->setShowGrid(false);
    LeadersGrid->horizontalHeader()->hide();
    // The separator columns are narrower than a header section may be by default.
    LeadersGrid->horizontalHeader()->setMinimumSectionSize(1);
    LeadersGrid->verticalHeader()->hide();
    LeadersGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LeadersGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LeadersGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LeadersGrid->setSelectionMode(QAbstractItemView::NoSelection);
    LeadersGrid->setFocusPolicy(Qt::NoFocus);
    LeadersGrid->setTextElideMode(Qt::ElideNone);
    LeadersGrid->setWordWrap(false);
    QPalette gp = LeadersGrid->palette();
    gp.setColor(QPalette::Base, boardBlue);
    gp.setColor(QPalette::Text, Qt::white);
    LeadersGrid->setPalette(gp);
    WhiteStrip(this, 0, 83, 3, 997);
    WhiteStrip(this, 1912, 83, 8, 997);
    WhiteStrip(this, 0, 1060, 1920, 20);
    SetLayout(false);

    LeadersTimer = new QTimer(this);
    LeadersTimer->setInterval(500);
    connect(LeadersTimer, &QTimer::timeout, this, &TDSPostingBoardForm::LeadersTimerTimer);
    LeadersTimer->start();
    instance = this;
}

TDSPostingBoardForm::~TDSPostingBoardForm()
{
    if (instance == this)
        instance = nullptr;
}

TDSPostingBoardForm* DSPostingBoardForm() { return instance; }

void TDSPostingBoardForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored;
    // the window then keeps its place and Board is not told of a new showing.
    if (event->spontaneous())
        return;
    PlaceBesideMainWindow(*this);
    Board.Showing = true;
    Board.Shown();
}

void TDSPostingBoardForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Minimising also arrives here although isVisible() stays true, which is why the tick sets
    // Showing again.
    Board.Showing = false;
}

// Rebuilds the grid for two or three runs: 9 + 2 + 9 = 20 or 11 + 2 + 11 = 24 columns, the middle
// two being separators. The new items are empty, so ApplyBoard has to fill them afterwards.
void TDSPostingBoardForm::SetLayout(bool threeRun)
{
    // Two-run: 36 px rows, 27 px text, "Rnk" 25 px lines; three-run: 24 and 22.
    const QString tahoma = BoardGridFamily();
    const int columns = threeRun ? 24 : 20;
    const int half = threeRun ? 11 : 9;
    const int offset = half + 2;
    QFont cellFont(tahoma);
    cellFont.setPixelSize(threeRun ? 24 : 27);
    QFont rankFont(tahoma);
    rankFont.setPixelSize(PixelSizeForLineHeight(tahoma, threeRun ? 22 : 25));
    LeadersGrid->clear();
    LeadersGrid->setRowCount(PostingBoard::Rows);
    LeadersGrid->setColumnCount(columns);
    for (int r = 0; r < PostingBoard::Rows; ++r)
        LeadersGrid->setRowHeight(r, 36);
    for (int c = 0; c < columns; ++c) {
        // Position within the half: with two runs offset is 11, so column 13 is position 2 of the
        // right half. The separators come out as 9 and 10, past the end of twoRunWidths, so the
        // width choice must test for them first.
        const int inHalf = c < offset ? c : c - offset;
        const bool separator = c == half || c == half + 1;
        int width = 0;
        if (c == half)
            width = 6;
        else if (c == half + 1)
            width = 4;
        else if (threeRun)
            width = threeRunWidths[static_cast<size_t>(inHalf)];
        else
            width = (c >= offset && inHalf == 7) ? 125 : twoRunWidths[static_cast<size_t>(inHalf)];
        LeadersGrid->setColumnWidth(c, width);
        // Positions 4, 6 and 8, and 10 with three runs, are the narrow columns that take the
        // smaller rank font.
        const bool rank = !separator && inHalf >= 4 && inHalf % 2 == 0;
        for (int r = 0; r < PostingBoard::Rows; ++r) {
            auto* item = new QTableWidgetItem;
            item->setFont(rank ? rankFont : cellFont);
            item->setTextAlignment(((!separator && (inHalf == 1 || inHalf == 2)) ? Qt::AlignLeft : Qt::AlignRight) |
                                   Qt::AlignVCenter);
            // The second separator is the white line between the halves; the first is a blue gap
            // before it.
            item->setBackground(c == half + 1 ? QColor(Qt::white) : boardBlue);
            item->setForeground(QColor(Qt::white));
            LeadersGrid->setItem(r, c, item);
        }
    }
    threeRunShown_ = threeRun;
    ++writes_;
}

void TDSPostingBoardForm::LeadersTimerTimer()
{
    if (!isVisible())
        return;
    try {
        Board.Showing = true;
        Board.Tick();
        ApplyBoard();
    }
    LOG_CATCH(unit, 11)
}

void TDSPostingBoardForm::Text(QLabel* label, const QString& text)
{
    writes_ += SetTextIfDifferent(label, text);
}

void TDSPostingBoardForm::Visible(QWidget* widget, bool visible)
{
    writes_ += SetVisibleIfDifferent(widget, visible);
}

// The layout is settled first, since SetLayout empties the cells that the loop fills. Board's
// column counts must match those SetLayout used: item() gives nullptr for a column the grid does
// not have.
void TDSPostingBoardForm::ApplyBoard()
{
    if (Board.ThreeRunColumns() != threeRunShown_)
        SetLayout(Board.ThreeRunColumns());
    Text(RaceNameLabel, Board.RaceName);
    Text(PageLabel, Board.PageLabel);
    Visible(PresenterLabel, Board.PresenterVisible);
    Visible(PresenterImage, Board.PresenterVisible);
    Visible(DesignerLabel, Board.DesignerVisible);
    Visible(DesignerImage, Board.DesignerVisible);
    const int columns = Board.ColumnCount();
    const int half = Board.HalfColumns();
    for (int r = 0; r < PostingBoard::Rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c == half || c == half + 1)
                continue;
            QTableWidgetItem* item = LeadersGrid->item(r, c);
            // Board.Cell and Board.Colour take the column first, the grid's item() the row first.
            writes_ += SetCellTextIfDifferent(item, Board.Cell(c, r));
            // Row 0 takes text only and keeps the white set by SetLayout.
            if (r == 0)
                continue;
            writes_ += SetForegroundIfDifferent(item, Rgb(Board.Colour(c, r)));
        }
    }
}
