#pragma once
// Working a report's options window in a test: the user's work once the
// window shows, then OK or Cancel; and the captions of a group's radio
// buttons.

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTimer>

#include <functional>

// Works the window once it shows, then presses a button.
template <class Form>
void WhenShown(Form& form, std::function<void()> work, bool ok)
{
    QTimer::singleShot(0, &form, [&form, work, ok] {
        work();
        (ok ? form.OKButton : form.CancelButton)->click();
    });
}

inline QStringList Captions(const QGroupBox* box)
{
    QStringList out;
    for (const QRadioButton* b : box->findChildren<QRadioButton*>())
        out << b->text();
    return out;
}
