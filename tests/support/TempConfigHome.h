#pragma once
// A fresh temporary folder that XDG_CONFIG_HOME points at for the holder's
// lifetime, so a test's settings never reach the user's own. Held as a
// fixture member it is set before SetUp and put back after TearDown.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "tests/support/ScopedEnv.h"

class TempConfigHome {
public:
    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }

private:
    // Declared in this order: the variable is put back before the folder goes.
    QTemporaryDir dir_;
    ScopedEnv env_{"XDG_CONFIG_HOME", QFile::encodeName(dir_.path()).constData()};
};
