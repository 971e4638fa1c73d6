// Writes the sample persons' clip frames and shadow under an images folder:
//   personframes <folder>
// <folder>/person/shadow.png, and for the worker and the hero one folder a clip,
// <folder>/person/<who>/<clip>_<direction>/<frame>.png, plus <who>/stand/ (and the hero's
// ladder_0..2/). Each frame is a small figure facing its direction (0 up, clockwise), tinted by
// the clip's group, with its legs apart on odd frames. The frame numbers are those the layouts
// worker.xml and morvane.xml list.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ImageCodec.h"

namespace {

// Draws small placeholder figures as RGBA pixels and saves them as numbered PNG frames. WriteClips
// walks a clip table, makes one folder per clip and direction, and has Figure paint each frame
// into a fresh buffer. The worker and the hero share all of this and differ in clip table, skin
// colour and hat. WriteShadow makes the one shadow image, and main combines the results into the
// exit code.
constexpr int kWidth = 32;
constexpr int kHeight = 48;

// The frame numbers become file names and need not be consecutive; Figure uses only whether each
// is odd or even. A directional clip gets eight folders, with _0 to _7 added to its name.
struct SClip {
    const char* folder;
    uint32_t tint;  // 0xAARRGGBB
    std::vector<int> frames;
    bool directional;
    bool wings;
};

// The work clips carry the frame numbers their hit and sound callbacks wait for.
const std::vector<SClip> kWorkerClips = {
    {"walk", 0xFF6A8A4Au, {0, 1, 2, 3}, true, false},
    {"carry", 0xFFB08A3Au, {0, 1, 2, 3}, true, false},
    {"break", 0xFFA04030u, {0, 1, 47, 166}, true, false},
    {"clear", 0xFF4A7AB0u, {0, 189, 200, 218, 225}, true, false},
    {"repair", 0xFF8A5AB0u, {0, 1, 167, 234}, true, false},
    {"foodtree", 0xFF3AA060u, {0, 1, 212, 253}, true, false},
    {"ladder", 0xFF707070u, {0, 1}, true, false},
    {"custom", 0xFFC06090u, {0, 1}, true, false},
    {"paint", 0xFFE0C030u, {0, 1}, true, false},
    {"acid", 0xFF90D030u, {0, 1}, true, false},
    {"tower", 0xFF505090u, {0, 1, 601}, true, false},
    {"stand", 0xFF6A8A4Au, {0, 1}, false, false},
};

// The ladder clips carry their number in the name and are not directional, so WriteClips adds no
// suffix and the figure faces the viewer.
const std::vector<SClip> kHeroClips = {
    {"walk", 0xFF5A3A8Au, {0, 1, 2, 3}, true, false},
    {"carry", 0xFF8A6A3Au, {0, 1, 2, 3}, true, false},
    {"strike", 0xFFB03040u, {0, 1, 133, 138}, true, false},
    {"bat", 0xFF302040u, {0, 1, 2, 3}, true, true},
    {"super", 0xFFD0A020u, {0, 1}, true, false},
    {"hoover", 0xFF3080A0u, {0, 1}, true, false},
    {"ladder_0", 0xFF707070u, {0, 1}, false, false},
    {"ladder_1", 0xFF707070u, {0, 1}, false, false},
    {"ladder_2", 0xFF707070u, {0, 1}, false, false},
    {"stand", 0xFF5A3A8Au, {0, 1}, false, false},
};

// Points on the edge count as inside; both radii must be non-zero.
bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

// direction -1: facing the viewer, no marker.
std::vector<uint8_t> Figure(const SClip& clip, int direction, int frame, uint32_t skin, bool hat) {
    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4, 0);
    // Directions are steps of 45 degrees. As y grows downwards, 0 gives (0, -1), up, and 2 gives
    // (1, 0), right.
    const float angle = direction < 0 ? 0.0f : float(direction) * 3.1415927f / 4.0f;
    const float fx = std::sin(angle), fy = -std::cos(angle);
    const int stride = frame % 2;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Sampling at pixel centres keeps the ellipses symmetrical about x = 16.
            const float px = x + 0.5f, py = y + 0.5f;
            // Later tests overwrite earlier ones, so their order is the layering: legs at the
            // back, then wings, body, stripe, head, hat and the facing marker.
            uint32_t c = 0;
            // One leg is always two pixels shorter: the left on odd frames, the right on even
            // ones. Flipping between them gives the step.
            const bool leftLeg = x >= 11 && x < 14 && y >= 36 && y < kHeight - (stride ? 2 : 0);
            const bool rightLeg = x >= 18 && x < 21 && y >= 36 && y < kHeight - (stride ? 0 : 2);
            if (leftLeg || rightLeg) c = 0xFF302820u;
            if (clip.wings && InEllipse(px, py, 16, 24, 15, 4)) c = clip.tint;
            if (InEllipse(px, py, 16, 28, 8, 10)) c = clip.tint;
            // A light stripe from the body's centre along the facing direction.
            if (direction >= 0) {
                // Turns the offset from the body's centre into a distance along the facing
                // direction and one across it. Facing right, these are simply dx and dy, so the
                // stripe runs right from the centre.
                const float dx = px - 16, dy = py - 28, along = dx * fx + dy * fy, across = -dx * fy + dy * fx;
                if (along > 0 && along < 8 && std::fabs(across) < 1.2f && InEllipse(px, py, 16, 28, 8, 10))
                    c = 0xFFF0F0F0u;
            }
            if (InEllipse(px, py, 16, 13, 6, 6)) c = skin;
            if (hat && y >= 3 && y < 8 && x >= 10 && x < 22) c = 0xFF201030u;
            // The marker sits 4.5 pixels from the head's centre, just reaching over its edge. It
            // comes after the hat because facing up puts it at (16, 8.5), where it overlaps the
            // hat's lowest row.
            if (direction >= 0 && InEllipse(px, py, 16 + 4.5f * fx, 13 + 4.5f * fy, 1.8f, 1.8f)) c = 0xFF101010u;
            uint8_t* p = &rgba[(size_t(y) * kWidth + x) * 4];
            // Unpacks 0xAARRGGBB into the byte order red, green, blue, alpha.
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
            p[3] = uint8_t(c >> 24);
        }
    return rgba;
}

bool WriteClips(const std::filesystem::path& folder, const std::vector<SClip>& clips, uint32_t skin, bool hat) {
    bool ok = true;
    for (const SClip& clip : clips) {
        // A clip without directions runs once and passes -1 to Figure, which then leaves out the
        // stripe and the marker.
        const int directions = clip.directional ? 8 : 1;
        for (int d = 0; d < directions; ++d) {
            const std::string name = clip.directional ? std::string(clip.folder) + "_" + std::to_string(d) : clip.folder;
            const std::filesystem::path dir = folder / name;
            std::filesystem::create_directories(dir);
            for (int frame : clip.frames) {
                const std::vector<uint8_t> rgba = Figure(clip, clip.directional ? d : -1, frame, skin, hat);
                ok &= QVX::WritePngFile((dir / (std::to_string(frame) + ".png")).string(), kWidth, kHeight, rgba.data());
            }
        }
    }
    return ok;
}

bool WriteShadow(const std::filesystem::path& path) {
    const int w = 32, h = 12;
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f), dy = (y + 0.5f - h / 2.0f) / (h / 2.0f);
            const float r = std::sqrt(dx * dx + dy * dy);
            // Only alpha is set, so the shadow is black: 120 at the centre, 90 halfway out, 0 at
            // the rim. The r >= 1 case keeps the corners from giving a negative value to the byte
            // cast.
            rgba[(size_t(y) * w + x) * 4 + 3] = r >= 1.0f ? 0 : uint8_t(std::lround(120.0f * (1.0f - r * r)));
        }
    return QVX::WritePngFile(path.string(), w, h, rgba.data());
}

}  // namespace

// Returns 2 for wrong arguments, 1 if any image failed and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: personframes <images folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "person";
    std::filesystem::create_directories(folder);
    bool ok = WriteShadow(folder / "shadow.png");
    ok &= WriteClips(folder / "worker", kWorkerClips, 0xFF9CB88Au, false);
    ok &= WriteClips(folder / "morvane", kHeroClips, 0xFFF0D8C0u, true);
    if (ok) return 0;
    std::fprintf(stderr, "ERROR: cannot write the person frames into %s\n", folder.string().c_str());
    return 1;
}
