#pragma once
// What the timing screens' pop-up lists share: entries that act like menu
// items (the character after "&" is the entry's key, the entry under the
// mouse is bold), a click that leaves the entry's code in puAction and
// closes the list, a place kept inside the monitor's work area, and a move by
// the user pulled back near where the list opened. The lists are modal
// (exec()); the screen that opens one fills its entries from the pop-up
// rules and carries the chosen action out afterwards.

#include <QDialog>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <functional>

struct PopUpEntry;

// Fits a window's rectangle into a work area: when the area is narrower than
// the window its left is the area's left, else it moves left until its right
// edge is inside, then right until its left edge is inside; the same for the
// height. Returns the new top-left.
QPoint FitIntoWorkArea(const QRect& window, const QRect& area);

// One entry of a pop-up list.
class TPopUpEntryLabel : public QPushButton {
    Q_OBJECT

public:
    explicit TPopUpEntryLabel(QWidget* parent = nullptr);
    // Caption (mnemonic text: a "&" to be shown comes doubled), enabled and
    // visible as the rules give them; an empty caption keeps the designed
    // one.
    void Apply(const PopUpEntry& entry);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setBold(bool bold);
};

class TPopUpList : public QDialog {
    Q_OBJECT

public:
    // The chosen entry's code; 0 while shown and after Cancel or a close.
    int puAction = 0;
    // Where the list was when it was shown.
    int OriginalLeft = 0;
    int OriginalTop = 0;

    // Where the list is to open: topLeft kept inside the work area of the
    // monitor that shows `opener` (or of the mouse pointer without one).
    void PlaceAt(const QPoint& topLeft, const QWidget* opener);
    // Centred in the work area of the monitor that shows `opener` (or of the
    // mouse pointer).
    void CentreOn(const QWidget* opener);
    // The work area of the monitor showing `opener`, or of the mouse pointer.
    static QRect WorkAreaFor(const QWidget* opener);

protected:
    TPopUpList(QWidget* parent, Qt::WindowFlags flags);
    // A new entry named `name` whose click runs `chosen` and closes the list.
    TPopUpEntryLabel* AddEntry(const char* name, const std::function<void()>& chosen);
    // The "&Cancel" entry: closes the list, puAction stays 0.
    TPopUpEntryLabel* AddCancelEntry();

    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // A list without a frame is dragged by its background.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool shown_ = false;
    bool clamping_ = false;
    QPoint dragOffset_;
    bool dragging_ = false;
};
