// Helper process of the single-instance tests: takes the program's lock in
// the folder given, says whether it got it, and holds it until it is killed.
#include <QString>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/SingleInstance.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    SingleInstanceGuard guard(QStringLiteral("Tindrel"), QString::fromLocal8Bit(argv[1]));
    const bool held = guard.TryAcquire();
    std::printf("%s\n", held ? "locked" : "refused");
    std::fflush(stdout);
    if (!held)
        return 1;
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}
