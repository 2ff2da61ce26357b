// The set-up window's part of the Summit SRT1000 cross-country units (timer
// type 17): their initialisation window, their options and their item in the
// timer type lists.
#include <QComboBox>
#include <QStandardItemModel>

#include "core/ErrorLog.h"
#include "timing/devices/SRT1000OptionsForm.h"
#include "timing/devices/SummitSRT1000Form.h"
#include "timing/devices/TimingTestForm.h"

namespace {
const QString unit = QStringLiteral("TimingTest");
}

void TTimingTestForm::setSrt1000TypeItem()
{
    auto* model = qobject_cast<QStandardItemModel*>(TimerType->model());
    if (!model)
        return;
    if (QStandardItem* item = model->item(17)) {
        const bool usable = Srt1000TypeUsable();
        item->setEnabled(usable);
        item->setToolTip(usable ? QString() : Srt1000LibraryMissingHint);
    }
}

void TTimingTestForm::ShowSRT1000Setup()
{
    try {
        TSummitSRT1000Form* setup = SummitSRT1000Form();
        if (!setup)
            throw EProgramError(QStringLiteral("The SRT1000 initialisation window does not exist"));
        setup->exec();
    }
    LOG_CATCH(unit, 13541)
}

void TTimingTestForm::SRT1000OptionsClick()
{
    try {
        TSRT1000OptionsForm* options = SRT1000OptionsForm();
        if (!options)
            throw EProgramError(QStringLiteral("The SRT1000 options window does not exist"));
        options->exec();
    }
    LOG_CATCH(unit, 13542)
}
