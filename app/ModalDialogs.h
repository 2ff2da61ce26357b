#pragma once
// Showing a window modally from the main window's commands, with one seam:
// tests put in a function that plays the user (fills fields, answers OK or
// Cancel, or fails) in place of the event loop.

#include <QDialog>
#include <functional>

// Shows the dialog modally and gives its result (QDialog::Accepted or
// Rejected); through the hook when one is set.
int ShowModal(QDialog& dialog);
std::function<int(QDialog&)>& ModalDialogHook();
