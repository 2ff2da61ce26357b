#pragma once
// Runs a command that shows a window of type W modally, with `act` playing
// the user on that window once it is the active modal window. A window still
// open after 5 s is rejected, so a test never hangs on it. True when act ran;
// false when show() returned without a modal W coming up.

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>
#include <functional>

template <class W>
bool WhileModal(const std::function<void()>& show, const std::function<void(W&)>& act)
{
    bool ran = false;
    // Should show() run no event loop, the call goes with this context
    // instead of coming later to a frame that has returned.
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        if (auto* window = qobject_cast<W*>(QApplication::activeModalWidget())) {
            ran = true;
            act(*window);
        }
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    guard.start(5000);
    show();
    return ran;
}
