// The defaults-file reader: any bytes as the defaults file, read over the
// built-in values as at start-up. A damaged file is kept aside (in the
// scratch folder) and read up to the damage.

#include <QFileInfo>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/DataFolder.h"
#include "core/Defaults.h"
#include "core/DefaultsFile.h"
#include "core/ErrorLog.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {
const FuzzScratch* scratchFolder = nullptr;
std::vector<std::string> arguments;
std::vector<char*> argumentPointers;
}  // namespace

// An older race file named as the current race is renamed on disk; the
// target works inside its scratch folder so that a relative name can reach
// nothing else. The corpus folders named relative to where the run started
// are made absolute first.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    for (int i = 0; i < *argc; ++i) {
        const QString arg = QFile::decodeName((*argv)[i]);
        arguments.push_back(i > 0 && !arg.startsWith(QLatin1Char('-'))
                                ? QFile::encodeName(QFileInfo(arg).absoluteFilePath()).toStdString()
                                : arg.toStdString());
    }
    for (std::string& a : arguments)
        argumentPointers.push_back(a.data());
    argumentPointers.push_back(nullptr);
    *argv = argumentPointers.data();
    scratchFolder = new FuzzScratch();
    scratchFolder->Enter();
    AssignDataPath(scratchFolder->Path(QStringLiteral(".")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzScratch& scratch = *scratchFolder;
    SetBuiltInDefaults();
    scratch.Write(QStringLiteral("Tindrel Defaults.Tindrel"), data, size);
    LoadDefaultsFile();
    ResetDefaults();
    ResetErrorLog();
    scratch.Clear();
    return 0;
}
