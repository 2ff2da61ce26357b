/*
 * A function-local static holds the hook; while it is empty, the dialog's own exec() runs.
 */
#include "app/ModalDialogs.h"

std::function<int(QDialog&)>& ModalDialogHook()
{
    static std::function<int(QDialog&)> hook;
    return hook;
}

int ShowModal(QDialog& dialog)
{
    if (ModalDialogHook())
        return ModalDialogHook()(dialog);
    return dialog.exec();
}
