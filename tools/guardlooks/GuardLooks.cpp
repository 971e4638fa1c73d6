// Writes the looks of the companion, the master, the guard, the mummy and the walking NPC under a
// data folder:
//   guardlooks <data folder>
// <folder>/images/person/<who>/<clip>_<direction>/<frame>.png (and the single standing clips
// <who>/stand/<frame>.png), the guard's sight cone <folder>/images/person/guardsman/vision_cone.png,
// the layouts <folder>/xml/screens/game/{frenky,master,guard,mummy}.xml and the walking NPC's file
// <folder>/xml/screens/game/walking_npc.xml, which holds its values ("speed") and its layout in one.
// Each frame is a small figure facing its direction (0 up, clockwise) with its legs apart on odd
// frames; every person has a mark of its own (the companion's horns, the master's apron, the
// guard's helmet and spear, the mummy's bandages, the NPC's lantern). The clips list the frame
// numbers the persons' callbacks wait for.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../shadedimage/ShadedImage.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 32;
constexpr int kHeight = 48;
constexpr float kPi = 3.14159265f;

enum class EMark { Horns, Apron, Helmet, Bandages, Lantern };

struct SClip {
    const char* folder;
    int group;  // tag 1000 + 100 x group + direction; -1: a single clip of its own tag
    int tag;    // the single clip's tag
    uint32_t tint;
    std::vector<int> frames;
};

struct SPerson {
    const char* who;     // the frames' folder under images/person/
    const char* layout;  // the layout's name under xml/screens/game/
    EMark mark;
    uint32_t skin;
    float girth;  // the body's half width
    std::vector<SClip> clips;
};

// The companion's attack clip carries the frames of the tower sound; the rest loop four frames.
const std::vector<SPerson> kPersons = {
    {"frenky", "frenky", EMark::Horns, 0xFF8AA070u, 10.0f,
     {{"walk", 0, 0, 0xFF7A4A2Au, {0, 1, 2, 3}},
      {"attack", 1, 0, 0xFFB03A2Au, {0, 1, 169, 178}},
      {"repair", 2, 0, 0xFF8A6AB0u, {0, 1, 2, 3}},
      {"danger", 4, 0, 0xFFD07020u, {0, 1, 2, 3}},
      {"stand", -1, 1300, 0xFF7A4A2Au, {0, 1}}}},
    {"master", "master", EMark::Apron, 0xFFE8C8A8u, 8.0f,
     {{"walk", 0, 0, 0xFF4A5A8Au, {0, 1, 2, 3}},
      {"repair", 1, 0, 0xFF6A7AB0u, {0, 1, 2, 3}},
      {"carry", 3, 0, 0xFF8A7A4Au, {0, 1, 2, 3}},
      {"stand", -1, 1200, 0xFF4A5A8Au, {0, 1}}}},
    {"guardsman", "guard", EMark::Helmet, 0xFFE0C0A0u, 8.0f,
     {{"walk", 0, 0, 0xFF8A2A2Au, {0, 1, 2, 3}},
      {"stand", 1, 0, 0xFF8A2A2Au, {0, 1}},
      {"face", 2, 0, 0xFFB04040u, {0, 1, 2, 3}}}},
    {"mummy", "mummy", EMark::Bandages, 0xFFD8D0B0u, 7.0f,
     {{"walk", 0, 0, 0xFFC8C0A0u, {0, 1, 2, 3}},
      {"face", 2, 0, 0xFFB8A880u, {0, 1, 2, 3}}}},
    {"npc", "walking_npc", EMark::Lantern, 0xFFF0D8C0u, 7.0f,
     {{"walk", 0, 0, 0xFF3A7A6Au, {0, 1, 2, 3}},
      {"stand", 1, 0, 0xFF3A7A6Au, {0, 1}}}},
};

// The walking NPC's pace, read from its file.
constexpr float kNpcSpeed = 30.0f;

bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

// direction -1: facing the viewer, no facing marks.
CentreShader Figure(const SPerson& person, const SClip& clip, int direction, int frame) {
    return [&person, &clip, direction, frame](float px, float py, float, float) -> uint32_t {
        const float angle = direction < 0 ? 0.0f : float(direction) * kPi / 4.0f;
        const float fx = std::sin(angle), fy = -std::cos(angle);
        const bool stride = frame % 2 != 0;
        const int x = int(px), y = int(py);
        uint32_t c = 0;
        const bool leftLeg = x >= 11 && x < 14 && y >= 36 && y < kHeight - (stride ? 2 : 0);
        const bool rightLeg = x >= 18 && x < 21 && y >= 36 && y < kHeight - (stride ? 0 : 2);
        if (leftLeg || rightLeg) c = person.mark == EMark::Bandages ? 0xFFC8C0A0u : 0xFF302820u;
        const bool body = InEllipse(px, py, 16, 28, person.girth, 10);
        if (body) c = clip.tint;
        switch (person.mark) {
            case EMark::Apron:
                if (body && x >= 13 && x < 19 && y >= 26) c = 0xFFE8E0D0u;
                break;
            case EMark::Bandages:
                if ((body || leftLeg || rightLeg) && (y + frame) % 4 == 0) c = 0xFF9A9070u;
                break;
            case EMark::Lantern:
                if (InEllipse(px, py, 25, 30 + (stride ? 1.0f : 0.0f), 3, 3)) c = 0xFFFFD850u;
                break;
            case EMark::Helmet:
                // The spear beside the body.
                if (x == 26 && y >= 6 && y < 44) c = 0xFF6A4A2Au;
                if (x >= 25 && x <= 27 && y >= 3 && y < 6) c = 0xFFC0C0C8u;
                break;
            case EMark::Horns:
                break;
        }
        // A light stripe from the body's centre along the facing direction.
        if (direction >= 0 && body) {
            const float dx = px - 16, dy = py - 28, along = dx * fx + dy * fy, across = -dx * fy + dy * fx;
            if (along > 0 && along < 8 && std::fabs(across) < 1.2f) c = 0xFFF0F0F0u;
        }
        if (InEllipse(px, py, 16, 13, 6, 6)) c = person.skin;
        if (person.mark == EMark::Bandages && InEllipse(px, py, 16, 13, 6, 6) && (y + frame) % 3 == 0) c = 0xFF9A9070u;
        if (person.mark == EMark::Helmet && y >= 5 && y < 10 && x >= 9 && x < 23) c = 0xFFA0A0B0u;
        if (person.mark == EMark::Horns && y >= 3 && y < 9 && (x == 9 + (y - 3) / 2 || x == 22 - (y - 3) / 2))
            c = 0xFFE8E0C8u;
        if (person.mark == EMark::Apron && y >= 4 && y < 8 && x >= 11 && x < 21) c = 0xFF4A3A2Au;
        if (direction >= 0 && InEllipse(px, py, 16 + 4.5f * fx, 13 + 4.5f * fy, 1.8f, 1.8f)) c = 0xFF101010u;
        return c;
    };
}

std::string ClipName(const SClip& clip, int direction) {
    return clip.group < 0 ? clip.folder : std::string(clip.folder) + "_" + std::to_string(direction);
}

bool WriteFrames(const fs::path& images, const SPerson& person) {
    bool ok = true;
    for (const SClip& clip : person.clips) {
        const int directions = clip.group < 0 ? 1 : 8;
        for (int d = 0; d < directions; ++d) {
            const fs::path dir = images / "person" / person.who / ClipName(clip, d);
            for (int frame : clip.frames)
                ok &= WriteCentredPng(dir / (std::to_string(frame) + ".png"), kWidth, kHeight,
                                      Figure(person, clip, clip.group < 0 ? -1 : d, frame));
        }
    }
    return ok;
}

std::string FramesMap(const std::vector<int>& frames) {
    std::string map;
    for (int frame : frames) map += (map.empty() ? "" : ",") + std::to_string(frame);
    return map;
}

// The clips as layout elements, one a direction and group, then the single clips.
std::string ClipElements(const SPerson& person) {
    std::string out;
    for (const SClip& clip : person.clips) {
        const int directions = clip.group < 0 ? 1 : 8;
        for (int d = 0; d < directions; ++d) {
            const int tag = clip.group < 0 ? clip.tag : 1000 + 100 * clip.group + d;
            out += "  <object type=\"sprite_animation\" tag=\"" + std::to_string(tag) + "\" texture=\"images/person/" +
                   person.who + "/" + ClipName(clip, d) + ".png\" frames_map=\"" + FramesMap(clip.frames) +
                   "\" interval=\"0.1\" animation_type=\"forward_loop\" play_from_start=\"1\"/>\n";
        }
    }
    return out;
}

bool WriteText(const fs::path& path, const std::string& text) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

bool WriteLayout(const fs::path& data, const SPerson& person) {
    const fs::path path = data / "xml" / "screens" / "game" / (std::string(person.layout) + ".xml");
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- Written by tools/guardlooks. -->\n";
    if (person.mark == EMark::Lantern) {
        // One file for both readers: the values store reads the "element" entries of the root
        // "elements", the layout loader its "object" children. The root has no name: the layout
        // would give it to the person.
        return WriteText(path, head + "<elements>\n  <element id=\"speed\" type=\"float\" value=\"" +
                                   std::to_string(int(kNpcSpeed)) + "\"/>\n" + ClipElements(person) + "</elements>\n");
    }
    return WriteText(path, head + "<screen name=\"" + person.layout + "\">\n" + ClipElements(person) + "</screen>\n");
}

// The guard's sight: a pale wedge from the bottom centre, 70 x 100, over the polygon the guard
// tests, (0, 0), (-35, -84), (0, -100), (35, -84) from the bottom centre.
uint32_t Cone(float x, float y, float w, float h) {
    const float cx = x - w / 2.0f, cy = y - h;  // from the bottom centre, cy negative upwards
    const float up = -cy;
    // Inside the two lower edges and under the two upper ones.
    const bool inside = std::fabs(cx) <= 35.0f * up / 84.0f && up <= 100.0f - 16.0f * std::fabs(cx) / 35.0f;
    if (!inside) return 0;
    const uint32_t alpha = uint32_t(40 + 50 * up / 100.0f);
    return (alpha << 24) | 0xFFF0A0u;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: guardlooks <data folder>\n");
        return 2;
    }
    const fs::path data = argv[1];
    const fs::path images = data / "images";
    bool ok = WriteCentredPng(images / "person" / "guardsman" / "vision_cone.png", 70, 100, Cone);
    for (const SPerson& person : kPersons) {
        ok &= WriteFrames(images, person);
        ok &= WriteLayout(data, person);
    }
    if (ok) return 0;
    std::fprintf(stderr, "ERROR: cannot write the guard looks into %s\n", argv[1]);
    return 1;
}
