#include <gtest/gtest.h>

#include "platform/Processes.h"
#include "tests/support/SkiAlpStandIn.h"

namespace {

TEST(ProcessIsRunning, FindsTheStandInByItsNamesAndNotOnceItEnded)
{
    EXPECT_FALSE(ProcessIsRunning(QStringLiteral("SkiAlp.exe")));
    SkiAlpStandIn skiAlp;
    for (const QString& name : {QStringLiteral("SkiAlp.exe"), QStringLiteral("skialp.EXE"), skiAlp.Path(),
                                skiAlp.Path().toUpper()})
        EXPECT_TRUE(ProcessIsRunning(name)) << name.toStdString();
    // A folder in the name matches only the whole path.
    EXPECT_FALSE(ProcessIsRunning(QStringLiteral("/elsewhere/SkiAlp.exe")));
    // Letter case is ignored but the extension is not: a name without .exe finds nothing.
    EXPECT_FALSE(ProcessIsRunning(QStringLiteral("SkiAlp")));
    EXPECT_FALSE(ProcessIsRunning(QString()));
    skiAlp.End();
    EXPECT_FALSE(ProcessIsRunning(QStringLiteral("SkiAlp.exe")));
}

}  // namespace
