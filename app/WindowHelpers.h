#pragma once
// Small pieces the program's windows share.

#include <QString>

class QBoxLayout;
class QDialog;
class QLabel;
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
