/*
 * Fills a printing-timer preview with one of three lists and shows it modally, handing it the
 * timing window's ports when that window exists; the false result keeps the caller from opening a
 * text preview.
 */
#include "app/MainFormPtbCommands.h"

#include "app/ModalDialogs.h"
#include "timing/devices/PTBReportForm.h"
#include "timing/devices/TimingTestForm.h"

bool RunPtbReport(PtbReportList list, int first, int last, bool sortFirst)
{
    TTimingTestForm* timing = TimingTestForm();
    TPTBReportForm form(timing ? &timing->Ports : nullptr);
    switch (list) {
    case PtbReportList::StartList:
        form.PTBStartList(first, last, sortFirst);
        break;
    case PtbReportList::SecondRunStartList:
        form.PTB2ndRunStartList(first, last, sortFirst);
        break;
    case PtbReportList::Results:
        form.PTBFinalResults(first, last, sortFirst);
        break;
    }
    ShowModal(form);
    return false;
}
