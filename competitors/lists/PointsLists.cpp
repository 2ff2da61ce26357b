#include "competitors/lists/PointsLists.h"

USSAListType& USSAList()
{
    static USSAListType* list = new USSAListType();
    return *list;
}

FISListType& FISList()
{
    static FISListType* list = new FISListType();
    return *list;
}

OfficialsListType& OfficialsList()
{
    static OfficialsListType* list = new OfficialsListType();
    return *list;
}

PointsListChoices& CurrentPointsListChoices()
{
    static PointsListChoices* choices = new PointsListChoices();
    return *choices;
}

std::function<void(const PointsListChoices&)>& PointsListChoicesChanged()
{
    static std::function<void(const PointsListChoices&)> changed;
    return changed;
}

std::function<void(const QString&)>& PointsListStatusText()
{
    static std::function<void(const QString&)> status;
    return status;
}
