// The check of the competitors' collegiate classes before the upload.

#include <gtest/gtest.h>

#include <memory>

#include "app/logic/CollegiateCommands.h"

namespace {

TEST(CollegiateCommands, OnlyTheFourClassesWrittenExactlyPass)
{
    // The half holds the slots of all its competitors, so it is kept on the heap.
    auto half = std::make_unique<SexType>();
    const char* classes[] = {"A", "B", "Individual", "Unscored/Guest", "a", "", "B "};
    for (const char* c : classes) {
        // The count is raised before it is used as an index, so the first competitor lands in slot
        // 1. Bibs are ten times the slot, which shows that the message lists bibs: slots 5 to 7
        // appear as 50, 60, 70.
        CompetitorType& comp = half->Comps[++half->NumberComps];
        comp.Bib = QString::number(half->NumberComps * 10);
        comp.USCSAClass = QLatin1String(c);
    }
    EXPECT_EQ(USCSAClassesError(*half),
              "The following competitors don't have a valid setting\rfor 'USCSA Class' for processing by USCSA. This "
              "must be\rcorrected before sending.\r\rBibs: 50, 60, 70\r\rAcceptable values for USCSA Class "
              "are:\r'A'  'B'  'Individual'  'Unscored/Guest'");
    // Slots 5 to 7 keep their bad classes but now lie beyond the count, so they must be ignored.
    half->NumberComps = 4;
    EXPECT_EQ(USCSAClassesError(*half), QString());
}

}  // namespace
