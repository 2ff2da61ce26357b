#pragma once
// Small pieces the program's windows share.

#include <QString>

class QLabel;
class QWidget;

// A label drawn as a web link: underlined, link-coloured, with a pointing
// hand cursor. What a click does is up to the caller (see OnLabelClick).
QLabel* LinkLabel(const QString& text, QWidget* parent);

// Windows that keep their one open instance in a slot clear it when they
// go, unless another instance has taken the slot since.
template <typename T>
void ForgetInstance(T*& slot, const T* window)
{
    if (slot == window)
        slot = nullptr;
}
