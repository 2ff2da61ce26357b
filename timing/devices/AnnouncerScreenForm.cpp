/*
 * Keeps a pointer to the window constructed last, which AnnouncerScreenForm() hands out until that
 * window's destructor sets it back to nullptr.
 */
#include "timing/devices/AnnouncerScreenForm.h"

namespace {
TAnnouncerScreenForm* instance = nullptr;
}

TAnnouncerScreenForm::TAnnouncerScreenForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AnnouncerScreenForm"));
    setWindowTitle(QStringLiteral("Announcer Screen"));
    instance = this;
}

TAnnouncerScreenForm::~TAnnouncerScreenForm()
{
    // A window that is no longer the registered one must not clear the pointer of the newer one.
    if (instance == this)
        instance = nullptr;
}

TAnnouncerScreenForm* AnnouncerScreenForm() { return instance; }
