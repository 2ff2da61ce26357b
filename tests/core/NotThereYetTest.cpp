/*
 * Catches Qt's log output to check that LogNotThereYet writes one line for each pair of window and
 * member, however often the pair is reported.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "core/NotThereYet.h"
#include "tests/support/GlobalsFixture.h"

namespace {

QStringList* captured = nullptr;

// Qt takes a plain function as handler, which cannot capture a variable, so the list is reached
// through a file-level pointer.
void Capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (captured)
        captured->append(message);
}

TEST_F(GlobalsTest, NotThereYetIsLoggedOncePerWindowAndMember)
{
    QStringList lines;
    captured = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(Capture);
    LogNotThereYet(QStringLiteral("TDakForm"), QStringLiteral("DakPortBoxChange"));
    LogNotThereYet(QStringLiteral("TDakForm"), QStringLiteral("DakPortBoxChange"));
    LogNotThereYet(QStringLiteral("TCodiForm"), QStringLiteral("DakPortBoxChange"));
    LogNotThereYet(QStringLiteral("TDakForm"), QStringLiteral("Reset"));
    // Restored before the list goes out of scope, so no later message reaches it.
    qInstallMessageHandler(previous);
    captured = nullptr;

    const QStringList expected = {QStringLiteral("TDakForm is not there yet: DakPortBoxChange did nothing"),
                                  QStringLiteral("TCodiForm is not there yet: DakPortBoxChange did nothing"),
                                  QStringLiteral("TDakForm is not there yet: Reset did nothing")};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(NotThereYetMessages(), expected);
}

}  // namespace
