// Writes sample images into a folder:
//   sampleimages <folder>              the layouts' badge.png (round, with alpha), frame.png (a
//                                      nine-patch frame) and photo.jpg (an opaque gradient)
//   sampleimages <folder> particles    dot.png, the soft white dot the sample emitters draw
//   sampleimages <folder> animation    the sample clip's parts (body.png, arm.png, flag.png,
//                                      star.png) and the sample sprite's frames spinner/0..7.png
//   sampleimages <folder> widgets      under an images folder: buttons/blue and buttons/close
//                                      (four faces), buttons/plain (no disabled.png), checkbox
//                                      (five faces), windows/frame.png and cursor.png
//   sampleimages <folder> atlas_button the four faces of a button to be packed into an atlas
//   sampleimages <folder> controls     slider_base.png, slider_fill.png, the knob's four faces
//                                      (knob/) and a nine-slice thumb (thumb/: normal, over, clicked)
//   sampleimages <folder> field        under an images folder: the field objects' piles,
//                                      selectors and progress bar (FieldImages.h)
//   sampleimages <folder> hud          the in-game HUD's goal separator and bar (task/) and the
//                                      stock counters' icons (resources/)
//   sampleimages <folder> dialog       under an images folder: the story dialogue's band, bubble
//                                      and portraits (DialogImages.h)
//   sampleimages <folder> win          under an images folder: the win window's stars and the
//                                      in-game fade cover (WinImages.h)
//   sampleimages <folder> info_panel   under an images folder: the info panel's backdrop and item
//                                      icons and the quest and help marks (InfoPanelImages.h)
//   sampleimages <folder> craft        under an images/hud folder: the crafting panel's and craft
//                                      window's frames and buttons (CraftImages.h)
//   sampleimages <folder> bonus        under an images/hud folder: the item icons (tools/) and
//                                      the bonus bar (bonus/) (BonusImages.h)
//   sampleimages <folder> inventory    under an images/hud folder: the inventory bar's slot and
//                                      its infinite look (InventoryImages.h)
//   sampleimages <folder> comics       under an images folder: the comics player's backdrop and
//                                      the opening comics' frames (ComicsImages.h)
//   sampleimages <folder> level_preloader <id>... [lux:<id>...]
//                                      under an images folder: the level preloader's pictures and
//                                      a sketch per level id (PreloaderImages.h)
//   sampleimages <folder> notices      under an images folder: the trophy, sticker and credits
//                                      pictures (NoticeImages.h)
//   sampleimages <folder> guide        under an images folder: the strategy guide's level
//                                      pictures, link faces and scroll bars (GuideImages.h)
//   sampleimages <folder> extras       under an images folder: the extras' and the collectibles'
//                                      pictures and the track buttons (ExtraImages.h)
//   sampleimages <folder> trophy_list  under an images folder: the trophy list's backs, closed
//                                      picture and badge (TrophyListImages.h)
//   sampleimages <folder> splash       under the resource root: Branch/1.jpg and Branch/2.png
//                                      (SplashImages.h)
//   sampleimages <folder> locale       under the data folder: the preloader's seal per language
//                                      and the edition's mark (LocaleImages.h)
//   sampleimages <folder> editor [lux:]<id>=<path.xml>...
//                                      under an images folder: the scene editor's marker and a
//                                      preview per level showing its road (EditorImages.h)
//   sampleimages <folder> title        under an images folder: the title's backdrop, lightning,
//                                      emblem, lights, leaf frames and mask (TitleImages.h)
//   sampleimages <folder> map          under an images folder: the level map's pictures (MapImages.h)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>


#include "BonusImages.h"
#include "BoosterImages.h"
#include "ComicsImages.h"
#include "CraftImages.h"
#include "FieldImages.h"
#include "HudImages.h"
#include "InfoPanelImages.h"
#include "InventoryImages.h"
#include "PreloaderImages.h"
#include "MapImages.h"
#include "NoticeImages.h"
#include "GuideImages.h"
#include "EditorImages.h"
#include "ExtraImages.h"
#include "../shadedimage/ShadedImage.h"
#include "WinImages.h"
#include "TutorialImages.h"
#include "TrophyListImages.h"
#include "SplashImages.h"
#include "TitleImages.h"
#include "LocaleImages.h"
#include "DialogImages.h"
#include "core/ImageCodec.h"

namespace {

// White, its alpha falling off smoothly to nothing at the rim, so additive bursts glow.
bool WriteParticleImages(const std::filesystem::path& folder) {
    return WritePng(folder / "dot.png", 32, 32, [](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f;
        const float r = std::sqrt(dx * dx + dy * dy) / (w / 2.0f);
        if (r >= 1.0f) return 0x00FFFFFFu;
        const float falloff = (1.0f - r) * (1.0f - r);
        return uint32_t(std::lround(255.0f * falloff)) << 24 | 0x00FFFFFFu;
    });
}

bool WriteAnimationImages(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "spinner");
    bool ok = true;
    // Framed so that a turn or a tint shows in a picture.
    ok &= WritePng(folder / "body.png", 40, 60, [](int x, int y, int w, int h) -> uint32_t {
        if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) return 0xFF203060u;
        return y < h / 3 ? 0xFF80C0FFu : 0xFF4080E0u;
    });
    ok &= WritePng(folder / "arm.png", 40, 10, [](int x, int, int w, int) -> uint32_t {
        return x >= w - 8 ? 0xFFFFFFFFu : 0xFFE08020u;
    });
    ok &= WritePng(folder / "flag.png", 30, 20, [](int x, int y, int, int) -> uint32_t {
        return (x / 5 + y / 5) % 2 ? 0xFFFFFFFFu : 0xFF808080u;
    });
    ok &= WritePng(folder / "star.png", 24, 24, [](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f;
        return std::fabs(dx) + std::fabs(dy) < 11.0f ? 0xFFFFE040u : 0u;
    });
    // Frame n: a bar turned by n eighths of a half turn, and n + 1 dots along the top.
    for (int n = 0; n < 8; ++n) {
        const float angle = n * 3.1415927f / 8.0f, c = std::cos(angle), s = std::sin(angle);
        ok &= WritePng(folder / "spinner" / (std::to_string(n) + ".png"), 32, 32,
                       [n, c, s](int x, int y, int w, int h) -> uint32_t {
                           if (y >= 1 && y < 3 && x % 4 == 1 && x / 4 <= n) return 0xFFFFFFFFu;
                           const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f;
                           const float along = dx * c + dy * s, across = -dx * s + dy * c;
                           if (std::fabs(along) < 12.0f && std::fabs(across) < 3.0f) return 0xFF40E080u;
                           return 0u;
                       });
    }
    return ok;
}

// A rounded box: a dark rim, a fill shaded from top to bottom, transparent corners.
Shader RoundedBox(uint32_t fill, uint32_t rim, int radius) {
    return [=](int x, int y, int w, int h) -> uint32_t {
        const float cx = std::fmin(std::fmax(x + 0.5f, float(radius)), float(w - radius));
        const float cy = std::fmin(std::fmax(y + 0.5f, float(radius)), float(h - radius));
        const float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::sqrt(dx * dx + dy * dy);
        if (d > radius) return 0;
        if (d > radius - 2.5f || x < 2 || y < 2 || x >= w - 2 || y >= h - 2) return rim;
        // Lighter at the top, so a pressed face (darker fill) reads as sunk.
        const float shade = 1.15f - 0.3f * float(y) / float(h);
        auto channel = [shade](uint32_t c, int shift) {
            return uint32_t(std::fmin(255.0f, float((c >> shift) & 0xFF) * shade)) << shift;
        };
        return 0xFF000000u | channel(fill, 16) | channel(fill, 8) | channel(fill, 0);
    };
}

// The same box with a white cross over it, for a close button.
Shader CrossedBox(uint32_t fill, uint32_t rim) {
    const Shader box = RoundedBox(fill, rim, 8);
    return [box](int x, int y, int w, int h) -> uint32_t {
        const uint32_t c = box(x, y, w, h);
        const float u = x + 0.5f - w / 2.0f, v = y + 0.5f - h / 2.0f;
        const bool arm = std::fabs(u - v) < 2.5f || std::fabs(u + v) < 2.5f;
        return c && arm && std::fabs(u) < w / 4.0f && std::fabs(v) < h / 4.0f ? 0xFFFFFFFFu : c;
    };
}

struct SFace {
    const char* name;
    uint32_t fill;
};

// The four faces of a button: normal, over (lighter), clicked (darker) and disabled (grey).
const SFace kButtonFaces[] = {
    {"normal.png", 0xFF3070C0u}, {"over.png", 0xFF4A90E8u}, {"clicked.png", 0xFF204E88u}, {"disabled.png", 0xFF808080u}};

bool WriteButton(const std::filesystem::path& folder, bool withDisabled, uint32_t tint) {
    std::filesystem::create_directories(folder);
    bool ok = true;
    for (const SFace& face : kButtonFaces) {
        const bool disabled = std::string(face.name) == "disabled.png";
        if (disabled && !withDisabled) continue;
        // The tint swaps red and blue for a second look from the same faces.
        const uint32_t fill = tint ? (face.fill & 0xFF00FF00u) | (face.fill >> 16 & 0xFF) | (face.fill & 0xFF) << 16
                                   : face.fill;
        ok &= WritePng(folder / face.name, 120, 40, RoundedBox(disabled ? face.fill : fill, 0xFF102040u, 10));
    }
    return ok;
}

bool WriteWidgetImages(const std::filesystem::path& folder) {
    bool ok = WriteButton(folder / "buttons/blue", true, 0);
    ok &= WriteButton(folder / "buttons/plain", false, 1);
    std::filesystem::create_directories(folder / "buttons/close");
    const SFace closeFaces[] = {
        {"normal.png", 0xFFC03030u}, {"over.png", 0xFFE05050u}, {"clicked.png", 0xFF882020u}, {"disabled.png", 0xFF808080u}};
    for (const SFace& face : closeFaces)
        ok &= WritePng(folder / "buttons/close" / face.name, 32, 32, CrossedBox(face.fill, 0xFF401010u));

    // Unchecked faces are empty boxes; checked ones carry a tick.
    std::filesystem::create_directories(folder / "checkbox");
    const struct {
        const char* name;
        uint32_t fill;
        bool tick;
    } boxes[] = {{"normal.png", 0xFFE0E0E0u, false},
                 {"over.png", 0xFFFFFFFFu, false},
                 {"clicked.png", 0xFFE0E0E0u, true},
                 {"clicked_over.png", 0xFFFFFFFFu, true},
                 {"disabled.png", 0xFF909090u, false}};
    for (const auto& b : boxes) {
        const Shader box = RoundedBox(b.fill, 0xFF303030u, 5);
        const bool tick = b.tick;
        ok &= WritePng(folder / "checkbox" / b.name, 32, 32, [box, tick](int x, int y, int w, int h) -> uint32_t {
            const uint32_t c = box(x, y, w, h);
            // Two strokes: down from (8, 16) to (14, 22), then up to (25, 9).
            const float px = x + 0.5f, py = y + 0.5f;
            const bool first = px >= 8 && px <= 14 && std::fabs((py - 16) - (px - 8)) < 2.2f;
            const bool second = px >= 14 && px <= 25 && std::fabs((py - 22) + (px - 14) * 13.0f / 11.0f) < 2.6f;
            return tick && (first || second) ? 0xFF208020u : c;
        });
    }

    // A window frame to stretch as a nine-patch: a rim and a title band above a light body.
    std::filesystem::create_directories(folder / "windows");
    ok &= WritePng(folder / "windows/frame.png", 48, 48, [](int x, int y, int w, int h) -> uint32_t {
        const uint32_t c = RoundedBox(0xFFE8DCC0u, 0xFF5A3A1Au, 12)(x, y, w, h);
        return c && c != 0xFF5A3A1Au && y < 10 ? 0xFF8A6A3Au : c;
    });

    // An arrow whose tip is the image's upper left pixel.
    ok &= WritePng(folder / "cursor.png", 24, 32, [](int x, int y, int, int) -> uint32_t {
        const bool body = x <= y * 0.6f && y < 26 && !(y > 18 && x < (y - 18) * 0.5f);
        const bool edge = body && (x == 0 || x >= int(y * 0.6f) - 1 || y >= 25);
        if (edge) return 0xFF000000u;
        return body ? 0xFFFFFFFFu : 0;
    });
    return ok;
}

// A round knob of the given colour inside a dark ring.
Shader Knob(uint32_t inside) {
    return [inside](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
        if (r > w / 2.0f - 0.5f) return 0;
        return r > w / 2.0f - 3.0f ? 0xFF202020u : inside;
    };
}

bool WriteControls(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "knob");
    bool ok = true;
    ok &= WritePng(folder / "slider_base.png", 200, 16, [](int x, int y, int w, int h) -> uint32_t {
        return x < 2 || y < 2 || x >= w - 2 || y >= h - 2 ? 0xFF303030u : 0xFF606060u;
    });
    ok &= WritePng(folder / "slider_fill.png", 196, 12, [](int x, int, int w, int) -> uint32_t {
        const uint32_t g = uint32_t(120 + 120 * x / (w - 1));
        return 0xFF206000u | g << 8;
    });
    ok &= WritePng(folder / "knob" / "normal.png", 24, 24, Knob(0xFFE0E0E0u));
    ok &= WritePng(folder / "knob" / "over.png", 24, 24, Knob(0xFFFFFFC0u));
    ok &= WritePng(folder / "knob" / "clicked.png", 24, 24, Knob(0xFFA0A0A0u));
    ok &= WritePng(folder / "knob" / "disabled.png", 24, 24, Knob(0xFF707070u));
    // A rounded bar whose 2-pixel rim keeps its shape when stretched; the slider's button asks
    // for its over and pressed faces too, lighter and darker.
    std::filesystem::create_directories(folder / "thumb");
    const struct {
        const char* name;
        uint32_t fill;
    } thumbs[] = {{"normal.png", 0xFFC0C0C0u}, {"over.png", 0xFFE0E0E0u}, {"clicked.png", 0xFFA0A0A0u}};
    for (const auto& thumb : thumbs)
        ok &= WritePng(folder / "thumb" / thumb.name, 12, 12, [fill = thumb.fill](int x, int y, int w, int h) -> uint32_t {
            if ((x == 0 || x == w - 1) && (y == 0 || y == h - 1)) return 0;
            return x < 2 || y < 2 || x >= w - 2 || y >= h - 2 ? 0xFF404040u : fill;
        });
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc == 3 ? argv[2] : "";
    // ---- scene editor ----
    if (argc >= 3 && std::string(argv[2]) == "editor") {
        std::vector<SEditorPreviewLevel> levels;
        for (int i = 3; i < argc; ++i) {
            std::string level = argv[i];
            const size_t split = level.find('=');
            if (split == std::string::npos) {
                std::fprintf(stderr, "ERROR: '%s' is not [lux:]<id>=<path.xml>\n", argv[i]);
                return 1;
            }
            SEditorPreviewLevel entry;
            entry.lux = level.rfind("lux:", 0) == 0;
            entry.id = std::atoi(level.c_str() + (entry.lux ? 4 : 0));
            entry.path = level.substr(split + 1);
            levels.push_back(entry);
        }
        if (WriteEditorImages(argv[1], levels)) return 0;
        std::fprintf(stderr, "ERROR: cannot write the scene editor images into %s\n", argv[1]);
        return 1;
    }
    // ---- end scene editor ----
    // ---- level preloader ----
    if (argc >= 3 && std::string(argv[2]) == "level_preloader") {
        std::vector<int> levels, luxLevels;
        for (int i = 3; i < argc; ++i) {
            const std::string id = argv[i];
            const bool lux = id.rfind("lux:", 0) == 0;
            (lux ? luxLevels : levels).push_back(std::atoi(id.c_str() + (lux ? 4 : 0)));
        }
        if (WritePreloaderImages(argv[1], levels, luxLevels)) return 0;
        std::fprintf(stderr, "ERROR: cannot write the level preloader images into %s\n", argv[1]);
        return 1;
    }
    // ---- end level preloader ----
    // ---- level map ----
    if (argc == 3 && kind == "map") {
        if (WriteMapImages(argv[1])) return 0;
        std::fprintf(stderr, "ERROR: cannot write the level map images into %s\n", argv[1]);
        return 1;
    }
    // ---- end level map ----
    // ---- inventory bar ----
    if (argc == 3 && kind == "inventory") {
        if (WriteInventoryImages(argv[1])) return 0;
        std::fprintf(stderr, "ERROR: cannot write the inventory bar images into %s\n", argv[1]);
        return 1;
    }
    // ---- end inventory bar ----
    // ---- comics ----
    if (argc == 3 && kind == "comics") {
        if (WriteComicsImages(argv[1])) return 0;
        std::fprintf(stderr, "ERROR: cannot write the comics images into %s\n", argv[1]);
        return 1;
    }
    // ---- end comics ----
    // ---- trophy, sticker and credits pictures ----
    if (argc == 3 && kind == "notices") {
        if (WriteNoticeImages(argv[1])) return 0;
        std::fprintf(stderr, "ERROR: cannot write the trophy, sticker and credits pictures into %s\n", argv[1]);
        return 1;
    }
    // ---- end trophy, sticker and credits pictures ----
    // ---- strategy guide ----
    if (argc == 3 && kind == "guide") {
        if (WriteGuideImages(argv[1])) return 0;
        std::fprintf(stderr, "ERROR: cannot write the strategy guide images into %s\n", argv[1]);
        return 1;
    }
    // ---- end strategy guide ----
    // ---- extras and collectibles ----
    if (argc == 3 && kind == "extras") {
        if (WriteExtraImages(argv[1])) return 0;
        std::fprintf(stderr, "ERROR: cannot write the extras and collectibles pictures into %s\n", argv[1]);
        return 1;
    }
    // ---- end extras and collectibles ----
    // ---- trophy list ----
    if (argc == 3 && kind == "trophy_list") {
        if (WriteTrophyListImages(argv[1])) return 0;
        std::fprintf(stderr, "ERROR: cannot write the trophy list images into %s\n", argv[1]);
        return 1;
    }
    // ---- end trophy list ----
    // ---- splash ----
    if (argc == 3 && kind == "splash") {
        if (WriteSplashImages(argv[1])) return 0;
        std::fprintf(stderr, "ERROR: cannot write the splash pictures into %s\n", argv[1]);
        return 1;
    }
    // ---- end splash ----
    // ---- title ----
    if (argc == 3 && kind == "title") {
        if (WriteTitleImages(argv[1])) return 0;
        std::fprintf(stderr, "ERROR: cannot write the title images into %s\n", argv[1]);
        return 1;
    }
    // ---- end title ----
    // ---- languages and editions ----
    if (argc == 3 && kind == "locale") {
        if (WriteLocaleImages(argv[1])) return 0;
        std::fprintf(stderr, "ERROR: cannot write the language and edition pictures into %s\n", argv[1]);
        return 1;
    }
    // ---- end languages and editions ----
    if (argc != 2 && !(argc == 3 && (kind == "particles" || kind == "animation" || kind == "widgets" ||
                                     kind == "atlas_button" || kind == "controls" || kind == "field" ||
                                     kind == "hud" || kind == "win" || kind == "info_panel" || kind == "bonus" ||
                                     kind == "boosters" || kind == "craft" || kind == "dialog" ||
                                     kind == "tutorial"))) {
        std::fprintf(stderr,
                     "usage: sampleimages <folder> [particles | animation | widgets | atlas_button | controls | field | hud | win |"
                     " info_panel | bonus | boosters | craft | dialog]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    if (kind == "animation") {
        if (WriteAnimationImages(folder)) return 0;
        std::fprintf(stderr, "ERROR: cannot write the animation images into %s\n", folder.string().c_str());
        return 1;
    }
    if (kind == "widgets" || kind == "atlas_button") {
        if (kind == "widgets" ? WriteWidgetImages(folder) : WriteButton(folder, true, 1)) return 0;
        std::fprintf(stderr, "ERROR: cannot write the widget images into %s\n", folder.string().c_str());
        return 1;
    }
    if (kind == "controls") {
        if (WriteControls(folder)) return 0;
        std::fprintf(stderr, "ERROR: cannot write the controls images into %s\n", folder.string().c_str());
        return 1;
    }
    if (kind == "field") {
        if (WriteFieldImages(folder)) return 0;
        std::fprintf(stderr, "ERROR: cannot write the field images into %s\n", folder.string().c_str());
        return 1;
    }
    if (kind == "hud") {
        if (WriteHudImages(folder)) return 0;
        std::fprintf(stderr, "ERROR: cannot write the HUD images into %s\n", folder.string().c_str());
        return 1;
    }
    if (kind == "boosters") {
        if (WriteBoosterImages(folder)) return 0;
        std::fprintf(stderr, "ERROR: cannot write the booster images into %s\n", folder.string().c_str());
        return 1;
    }
    // ---- crafting ----
    if (kind == "craft") {
        if (WriteCraftImages(folder)) return 0;
        std::fprintf(stderr, "ERROR: cannot write the crafting images into %s\n", folder.string().c_str());
        return 1;
    }
    // ---- end crafting ----
    // ---- dialogue ----
    if (kind == "dialog") {
        if (WriteDialogImages(folder)) return 0;
        std::fprintf(stderr, "ERROR: cannot write the dialogue images into %s\n", folder.string().c_str());
        return 1;
    }
    // ---- end dialogue ----
    // ---- tutorial ----
    if (kind == "tutorial") {
        if (WriteTutorialImages(folder)) return 0;
        std::fprintf(stderr, "ERROR: cannot write the tutorial images into %s\n", folder.string().c_str());
        return 1;
    }
    // ---- end tutorial ----
    if (kind == "win") {
        if (WriteWinImages(folder)) return 0;
        std::fprintf(stderr, "ERROR: cannot write the win window images into %s\n", folder.string().c_str());
        return 1;
    }
    if (kind == "info_panel") {
        if (WriteInfoPanelImages(folder)) return 0;
        std::fprintf(stderr, "ERROR: cannot write the info panel images into %s\n", folder.string().c_str());
        return 1;
    }
    if (kind == "bonus") {
        if (WriteToolIcons(folder) && WriteBonusImages(folder)) return 0;
        std::fprintf(stderr, "ERROR: cannot write the item icons and bonus bar into %s\n", folder.string().c_str());
        return 1;
    }
    if (kind == "particles") {
        if (WriteParticleImages(folder)) return 0;
        std::fprintf(stderr, "ERROR: cannot write the particle images into %s\n", folder.string().c_str());
        return 1;
    }
    bool ok = true;
    ok &= WritePng(folder / "badge.png", 40, 40, [](int x, int y, int w, int h) -> uint32_t {
        const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
        if (r > 19.0f) return 0;
        if (r > 16.0f) return 0xFF203060u;
        return (x / 10 + y / 10) % 2 ? 0xFF4080E0u : 0xFF80C0FFu;
    });
    // Dark 4-pixel border, light inside; only the one-texel centre lines are stretched.
    ok &= WritePng(folder / "frame.png", 24, 24, [](int x, int y, int w, int h) -> uint32_t {
        if (x < 4 || y < 4 || x >= w - 4 || y >= h - 4) return 0xFF603010u;
        return 0xC0F0E0C0u;
    });
    ok &= WriteJpeg(folder / "photo.jpg", 64, 48, [](int x, int y, int w, int h) -> uint32_t {
        const uint32_t r = uint32_t(255 * x / (w - 1)), g = uint32_t(255 * y / (h - 1)), b = 160;
        return 0xFF000000u | r << 16 | g << 8 | b;
    });
    if (!ok) {
        std::fprintf(stderr, "ERROR: cannot write the sample images into %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
