#pragma once
// GlobalsTest with the data folder in a fresh temporary folder (dir) and
// the error log on, written there.

#include <QTemporaryDir>

#include "core/DataFolder.h"
#include "core/ErrorLog.h"
#include "tests/support/GlobalsFixture.h"

class DataFolderTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        GlobalsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        AssignDataPath(dir.path());
        SetErrorLoggingOn(true);
    }
    QTemporaryDir dir;
};
