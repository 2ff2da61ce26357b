#include "timing/screens/logic/DualCourseSession.h"

#include "core/RaceStore.h"
#include "core/UndoStacks.h"
#include "timing/screens/logic/TimingSeams.h"

// Placeholder bodies until the engine is written.

namespace {
DualCourseSession* active = nullptr;
}

DualColour DualColourOf(const QString& /*name*/) { return DualColour::ButtonFace; }
bool DualCaptionBlack(DualColour colour) { return colour == DualColour::Yellow || colour == DualColour::ButtonFace; }

DualCourseSession::DualCourseSession() { Right.Course = 2; }
DualCourseSession::~DualCourseSession() = default;

DualCourseLane& DualCourseSession::Lane(int course) { return course == 2 ? Right : Left; }
const DualCourseLane& DualCourseSession::Lane(int course) const { return course == 2 ? Right : Left; }

void DualCourseSession::Show() {}
bool DualCourseSession::Close() { return true; }
void DualCourseSession::Tick() {}
void DualCourseSession::SecondTick() {}
void DualCourseSession::StopPoll() {}
void DualCourseSession::RestartPoll() {}
void DualCourseSession::StartReceived(int, int32_t, int32_t, int64_t) {}
void DualCourseSession::FinishReceived(int, int32_t, int64_t) {}
void DualCourseSession::UpdateRunningTimes() {}
bool DualCourseSession::SetMinimumTimeText(const QString&) { return false; }
void DualCourseSession::ShowMinimumTime() {}
void DualCourseSession::FalseStartButtonClick(int) {}
void DualCourseSession::FalseFinishButtonClick(int) {}
void DualCourseSession::UndoFSButtonClick(int) {}
void DualCourseSession::UndoFFButtonClick(int) {}
bool DualCourseSession::FalseStartEnabled(int) const { return false; }
bool DualCourseSession::FalseFinishEnabled(int) const { return false; }
UndoStackType& DualCourseSession::FSStack(int course) { return course == 2 ? RightUndoFSStack() : LeftUndoFSStack(); }
UndoStackType& DualCourseSession::FFStack(int course) { return course == 2 ? RightUndoFFStack() : LeftUndoFFStack(); }
QString DualCourseSession::NextStarter(const QString&) const { return QStringLiteral("FA"); }
bool DualCourseSession::FilterStartKey(QChar&) { return false; }
void DualCourseSession::BeginStartEdit(int) {}
void DualCourseSession::StartGridExit(int, bool) {}
int DualCourseSession::PlaceOfRow(int gridRow)
{
    for (int p = 0; p < 4; ++p)
        if (DualOnCourseRows[p] == gridRow)
            return p;
    return -1;
}
void DualCourseSession::RemoveFromCourse(int, const QString&) {}
void DualCourseSession::AddToFinished(int, const QString&, int) {}
void DualCourseSession::RemoveFromFinished(int, const QString&) {}
void DualCourseSession::RemoveFromTrash(const QString&, const QString&) {}
DualRowText DualCourseSession::RowText(int, DualGrid, const QString&) const { return {}; }
DualPopUpItems DualCourseSession::PopUpItems(int, int, const QString&) const { return {}; }
void DualCourseSession::PopUpAction(int, int, const QString&, int) {}
void DualCourseSession::AddToTrash(const QString&, const QString&) {}
void DualCourseSession::TrashClick(int) {}
SexType& DualCourseSession::Half() const { return CurrentHalf(); }
TimeType& DualCourseSession::RunOf(int slot, int course) const { return Half().Comps[slot].Time[course]; }
bool DualCourseSession::FindSlot(const QString&, int&) const { return false; }
void DualCourseSession::WriteLog(const QString&) {}
bool DualCourseSession::LiveResultsOn() const { return false; }
void DualCourseSession::Redraw(const DualRedraw& what)
{
    if (OnRedraw)
        OnRedraw(what);
}
TimingClock& DualCourseSession::Clock() const { return TimingScreenClock(); }

DualCourseSession* ActiveDualCourseSession() { return active; }
void SetActiveDualCourseSession(DualCourseSession* session) { active = session; }
