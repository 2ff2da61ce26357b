/*
 * Keeps one Mersenne Twister for the program, created and seeded from the performance counter on
 * first use. Seeding again restarts that same object, so references obtained earlier stay valid
 * and continue with the new sequence.
 */
#include "scoring/ProgramRandom.h"

#include "core/ChangeStamps.h"

namespace {

void SeedFrom(std::mt19937& generator, uint64_t seed)
{
    // Both halves of a counter value reach the generator.
    std::seed_seq sequence{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
    generator.seed(sequence);
}

std::mt19937& Generator()
{
    static std::mt19937 generator = [] {
        std::mt19937 g;
        SeedFrom(g, static_cast<uint64_t>(PerformanceCounterNow()));
        return g;
    }();
    return generator;
}

}  // namespace

std::mt19937& ProgramRandom() { return Generator(); }

void SeedProgramRandom(uint64_t seed) { SeedFrom(Generator(), seed); }

int32_t RandomBetween(int32_t low, int32_t high)
{
    // Also upholds the distribution's precondition that low is not above high.
    if (high <= low)
        return low;
    std::uniform_int_distribution<int32_t> draw(low, high);
    return draw(Generator());
}
