// The start-up benchmark's baseline: an empty SDL2 + GL 3.3 window made as the engine makes its
// window, cleared, swapped once and finished; prints "frame <ms from main>" and ends.
#include "EmptyWindowFrame.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int, char**) {
    const auto start = std::chrono::steady_clock::now();
    if (!DrawEmptyWindowFrame()) return 1;
    std::printf("frame %.2f\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    std::fflush(stdout);
    std::_Exit(0);
}
