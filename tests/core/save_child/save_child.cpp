// Saves the two contents in turn to the file given, without end, until it is
// killed. Prints "ready" once the first save is done.
#include <cstdio>

#include "core/SafeSave.h"
#include "tests/core/save_child/SaveChildContent.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const QString target = QString::fromLocal8Bit(argv[1]);
    const QStringList a = SaveChildContent(false);
    const QStringList b = SaveChildContent(true);
    try {
        for (long long i = 0;; ++i) {
            SaveListSafely(i % 2 == 0 ? a : b, target, FileSavePurposeRaceFile);
            if (i == 0) {
                std::puts("ready");
                std::fflush(stdout);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
