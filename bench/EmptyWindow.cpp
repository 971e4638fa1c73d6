// The start-up benchmark's baselines: an empty SDL2 + GL 3.3 window made as the engine makes its
// window, cleared, swapped once and finished; with --one-sprite its first frame also draws one
// textured, blended sprite through the raw program (the least any program that shows a picture
// pays the driver at its first draw). Prints "frame <ms from main>" and ends.
#include "EmptyWindowFrame.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "RawSpriteProgram.h"

namespace {

bool DrawOneSprite() {
    // Left to the process's end, as the frame is all this program does.
    static rawbench::CRawSpriteProgram program;
    std::string error;
    if (!program.Init(1, rawbench::kWidth, rawbench::kHeight, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    program.DrawFrame(rawbench::MakeRawSprites(1));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const bool sprite = argc > 1 && std::strcmp(argv[1], "--one-sprite") == 0;
    if (!DrawEmptyWindowFrame(sprite ? DrawOneSprite : nullptr)) return 1;
    std::printf("frame %.2f\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    std::fflush(stdout);
    std::_Exit(0);
}
