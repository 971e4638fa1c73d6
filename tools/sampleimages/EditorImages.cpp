// The scene editor's pictures: the marker over a selected object, and a backdrop per level with
// the level's road drawn where the editor shows its points.
#include "EditorImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <pugixml.hpp>
#include <string>

#include "../shadedimage/ShadedImage.h"

namespace {

// The editor shows the preview at three quarters, centred on the 1024 x 768 canvas: a picture of
// 4/3 the canvas puts canvas point (x, y) at pixel (x, y) x 4/3.
constexpr int kPreviewW = 1366, kPreviewH = 1024;
constexpr float kPixelsPerUnit = 4.0f / 3.0f;
constexpr float kRoadHalfWidth = 14.0f;

// Which pixels lie on the road: every link of the file's points stamped as a band.
std::vector<uint8_t> RoadMask(const std::filesystem::path& path, bool& ok) {
    std::vector<uint8_t> mask(size_t(kPreviewW) * kPreviewH, 0);
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        std::fprintf(stderr, "ERROR: cannot read the road of %s\n", path.string().c_str());
        ok = false;
        return mask;
    }
    std::map<int, std::pair<float, float>> points;
    for (pugi::xml_node p : doc.child("points").children("point"))
        points[p.attribute("id").as_int()] = {p.attribute("x").as_float() * kPixelsPerUnit,
                                              p.attribute("y").as_float() * kPixelsPerUnit};
    const float r = kRoadHalfWidth * kPixelsPerUnit;
    auto stamp = [&](float cx, float cy) {
        for (int y = std::max(0, int(cy - r)); y <= std::min(kPreviewH - 1, int(cy + r)); ++y)
            for (int x = std::max(0, int(cx - r)); x <= std::min(kPreviewW - 1, int(cx + r)); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) mask[size_t(y) * kPreviewW + x] = 1;
    };
    for (pugi::xml_node p : doc.child("points").children("point")) {
        const auto from = points[p.attribute("id").as_int()];
        for (pugi::xml_node n : p.child("neighbours").children("neighbour")) {
            const auto found = points.find(n.attribute("id").as_int());
            if (found == points.end()) continue;
            const auto to = found->second;
            const float length = std::hypot(to.first - from.first, to.second - from.second);
            const int steps = std::max(1, int(length / 4.0f));
            for (int i = 0; i <= steps; ++i) {
                const float t = float(i) / float(steps);
                stamp(from.first + (to.first - from.first) * t, from.second + (to.second - from.second) * t);
            }
        }
    }
    return mask;
}

Shader Preview(const std::vector<uint8_t>& mask, int level, bool lux) {
    const uint32_t ground = lux ? 0xFF3C4A6Eu : 0xFF4E7A3Au;
    return [&mask, level, ground](int x, int y, int, int) -> uint32_t {
        if (mask[size_t(y) * kPreviewW + x]) return (x / 8 + y / 8) % 2 ? 0xFFC8B080u : 0xFFBCA474u;
        // A faint grid every 100 canvas units helps placing by eye.
        const int gx = int(std::lround(x / kPixelsPerUnit)), gy = int(std::lround(y / kPixelsPerUnit));
        if (gx % 100 == 0 || gy % 100 == 0) return ShiftColour(ground, 22);
        return (x / 48 + y / 48 + level) % 2 ? ground : ShiftColour(ground, -10);
    };
}

}  // namespace

bool WriteEditorImages(const std::filesystem::path& folder, const std::vector<SEditorPreviewLevel>& levels) {
    const std::filesystem::path own = folder / "editor";
    bool ok = true;
    // A downward arrow whose tip is the bottom middle, where the marker's hot spot sits.
    ok &= WriteCentredPng(own / "selected.png", 28, 24, [](float x, float y, float w, float h) -> uint32_t {
        const float half = (h - y) / h * (w / 2.0f);
        const float dx = std::fabs(x - w / 2.0f);
        if (dx > half) return 0;
        return dx > half - 2.5f || y < 2.5f ? 0xFF402000u : 0xFFFFD030u;
    });
    for (const SEditorPreviewLevel& level : levels) {
        const std::filesystem::path sub = own / (level.lux ? "levels_lux" : "levels");
        std::filesystem::create_directories(sub);
        const std::vector<uint8_t> mask = RoadMask(level.path, ok);
        ok &= WriteJpeg(sub / (std::to_string(level.id) + ".jpg"), kPreviewW, kPreviewH,
                        Preview(mask, level.id, level.lux), 85);
    }
    return ok;
}
