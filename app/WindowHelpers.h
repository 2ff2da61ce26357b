#pragma once
// Small pieces the program's windows share.

#include <QAction>
#include <QString>
#include <type_traits>

class QBoxLayout;
class QDialog;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;

// A label drawn as a web link: underlined, link-coloured, with a pointing
// hand cursor. What a click does is up to the caller (see OnLabelClick).
QLabel* LinkLabel(const QString& text, QWidget* parent);

// A button of a dialog's closing row: its caption and object name.
struct DialogButton {
    QString Caption;
    QString Name;
};
// Adds to the layout a row with two buttons at its right, the first
// accepting the dialog and the second rejecting it, and gives them back.
void AddAcceptRejectRow(QDialog* dialog, QBoxLayout* layout, const DialogButton& accept, const DialogButton& reject,
                        QPushButton*& acceptButton, QPushButton*& rejectButton);

// Windows that keep their one open instance in a slot clear it when they
// go, unless another instance has taken the slot since.
template <typename T>
void ForgetInstance(T*& slot, const T* window)
{
    if (slot == window)
        slot = nullptr;
}

// An item appended to a menu under its object name.
QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption);
// The same, running the receiver's handler when chosen; an item without a
// handler (a command whose window comes later) is shown disabled.
template <typename Receiver>
QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption, Receiver* receiver,
                     std::type_identity_t<void (Receiver::*)()> handler)
{
    QAction* a = AddMenuItem(menu, name, caption);
    if (handler)
        QObject::connect(a, &QAction::triggered, receiver, handler);
    else
        a->setEnabled(false);
    return a;
}
