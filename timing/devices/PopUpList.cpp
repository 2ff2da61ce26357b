/*
 * Provides the shared behaviour of the modal pop-up lists. A derived list builds its entries with
 * AddEntry and AddCancelEntry, and the opener positions it with PlaceAt or CentreOn before showing
 * it. showEvent then clears puAction and records the opening position, which moveEvent uses as the
 * anchor for limiting later moves. A click runs the entry's callback first and closes the list
 * afterwards, so whatever the callback stores is ready when exec() returns.
 */
#include "timing/devices/PopUpList.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include "core/ErrorLog.h"
#include "timing/screens/logic/PopUpRules.h"

namespace {
const char* const unit = "TimingPopUp";

// Works on one axis. With an area from 0 to 1920, a window 300 long starting at 1800 would end at
// 2100, so it moves to 1620; one starting at -50 moves to 0. A window longer than the area starts
// at the area's start and sticks out at the far end.
int fitAxis(int start, int length, int areaStart, int areaLength)
{
    if (areaLength < length)
        return areaStart;
    if (start + length > areaStart + areaLength)
        start = areaStart + areaLength - length;
    if (start < areaStart)
        start = areaStart;
    return start;
}
}  // namespace

QPoint FitIntoWorkArea(const QRect& window, const QRect& area)
{
    return {fitAxis(window.left(), window.width(), area.left(), area.width()),
            fitAxis(window.top(), window.height(), area.top(), area.height())};
}

// ---------------------------------------------------------------- entries

TPopUpEntryLabel::TPopUpEntryLabel(QWidget* parent) : QPushButton(parent)
{
    setFlat(true);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // the focused entry. Tab focus means that a mouse click does not move the focus.
    setAutoDefault(false);
    setFocusPolicy(Qt::TabFocus);
    setStyleSheet(QStringLiteral("text-align: left; padding: 1px 6px;"));
}

void TPopUpEntryLabel::Apply(const PopUpEntry& entry)
{
    // An entry the rules give no caption keeps its designed one.
    if (!entry.Caption.isEmpty())
        setText(entry.Caption);
    setEnabled(entry.Enabled);
    setVisible(entry.Visible);
}

void TPopUpEntryLabel::setBold(bool bold)
{
    QFont f = font();
    if (f.bold() == bold)
        return;
    f.setBold(bold);
    setFont(f);
}

void TPopUpEntryLabel::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    // A disabled entry stays in regular type under the mouse.
    if (isEnabled())
        setBold(true);
}

void TPopUpEntryLabel::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    setBold(false);
}

void TPopUpEntryLabel::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // An entry disabled under the mouse goes back to regular type.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setBold(false);
}

// ---------------------------------------------------------------- the list

TPopUpList::TPopUpList(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) { setModal(true); }

TPopUpEntryLabel* TPopUpList::AddEntry(const char* name, const std::function<void()>& chosen)
{
    auto* entry = new TPopUpEntryLabel(this);
    entry->setObjectName(QLatin1String(name));
    // The callback is captured by copy, so the caller's function object need not outlive this
    // call. If it throws, the error is logged and the list still closes, with puAction as the
    // callback left it.
    connect(entry, &QPushButton::clicked, this, [this, chosen] {
        try {
            chosen();
        }
        LOG_CATCH(unit, 1)
        accept();
    });
    return entry;
}

TPopUpEntryLabel* TPopUpList::AddCancelEntry()
{
    auto* entry = new TPopUpEntryLabel(this);
    entry->setObjectName(QStringLiteral("CancelLabel"));
    entry->setText(QStringLiteral("&Cancel"));
    connect(entry, &QPushButton::clicked, this, [this] { reject(); });
    return entry;
}

QRect TPopUpList::WorkAreaFor(const QWidget* opener)
{
    // The monitor holding the opener's middle (the screen Qt gives the
    // window may lag behind a move to another monitor).
    QScreen* screen = nullptr;
    // A hidden opener counts as none, since its position says nothing about where the user is
    // looking. The search then goes on to the mouse pointer's screen and last to the primary one.
    if (opener && opener->isVisible()) {
        screen = QGuiApplication::screenAt(opener->frameGeometry().center());
        if (!screen)
            screen = opener->screen();
    }
    if (!screen)
        screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without any screen the rectangle is null; both placing methods test isValid() for this case.
    return screen ? screen->availableGeometry() : QRect();
}

void TPopUpList::PlaceAt(const QPoint& topLeft, const QWidget* opener)
{
    try {
        // A list given its size keeps it.
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();
        const QRect area = WorkAreaFor(opener);
        move(area.isValid() ? FitIntoWorkArea(QRect(topLeft, size()), area) : topLeft);
    }
    LOG_CATCH(unit, 2)
}

void TPopUpList::CentreOn(const QWidget* opener)
{
    try {
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();
        const QRect area = WorkAreaFor(opener);
        if (!area.isValid())
            return;
        // Centring alone can push an oversized list off the top or left: 1200 high in an area of
        // 1000 starts near -100. The fit afterwards brings it back to the area's edge.
        QRect r(QPoint(), size());
        r.moveCenter(area.center());
        move(FitIntoWorkArea(r, area));
    }
    LOG_CATCH(unit, 3)
}

void TPopUpList::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        // Reset at every showing, so a reused list cannot report its previous choice. The origin
        // must be stored before shown_ is set, because moveEvent measures against it from then on.
        puAction = 0;
        OriginalLeft = x();
        OriginalTop = y();
        shown_ = true;
        raise();
        activateWindow();
    }
    LOG_CATCH(unit, 4)
}

void TPopUpList::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // Placement before the first showing is not limited. The clamping_ flag stops the move() below
    // from entering this correction again through its own move event.
    if (!shown_ || clamping_)
        return;
    try {
        // A drag that ends far away snaps back near where the list opened.
        const QPoint allowed = ClampPopUpPosition(QPoint(OriginalLeft, OriginalTop), pos());
        if (allowed != pos()) {
            clamping_ = true;
            move(allowed);
            clamping_ = false;
        }
    }
    LOG_CATCH(unit, 5)
    clamping_ = false;
}

void TPopUpList::mousePressEvent(QMouseEvent* event)
{
    // A list with a frame is moved by its title bar, so dragging by the background is limited to
    // frameless ones.
    dragging_ = (windowFlags() & Qt::FramelessWindowHint) && event->button() == Qt::LeftButton;
    if (dragging_)
        dragOffset_ = event->globalPosition().toPoint() - pos();
    QDialog::mousePressEvent(event);
}

void TPopUpList::mouseMoveEvent(QMouseEvent* event)
{
    // dragging_ stays set until the next press, so the button test is what ends the drag. The
    // offset keeps the grabbed point under the pointer: grabbed 50 right of the left edge, the
    // list stays 50 left of the pointer, unless moveEvent pulls it back.
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - dragOffset_);
    QDialog::mouseMoveEvent(event);
}
