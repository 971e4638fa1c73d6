#include "core/Random.h"

#include <atomic>

namespace QVX {

namespace {
// The classic linear congruential step, so seeded runs repeat exactly on every platform.
std::atomic<unsigned> g_state{1};
}  // namespace

int Rand15() {
    unsigned s = g_state.load(std::memory_order_relaxed);
    unsigned next;
    do {
        next = s * 1103515245u + 12345u;
    } while (!g_state.compare_exchange_weak(s, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFF);
}

void SeedRand15(unsigned seed) { g_state.store(seed, std::memory_order_relaxed); }

}  // namespace QVX
