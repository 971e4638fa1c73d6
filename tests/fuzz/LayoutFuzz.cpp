// Layout trees built from the fuzzer's bytes, loaded through the real loader: a few files that
// may name each other as templates (loops included), random attribute values, deep nesting, and
// the raw bytes as one more file. The game's decorations and the map's markers are among the types.
#include <cstddef>
#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "../support/MemoryFileSystem.h"
#include "../support/ResourceServices.h"
#include "core/EditionMap.h"
#include "core/Localization.h"
#include "core/ValuesStore.h"
#include "frontend/SceneTitle.h"
#include "frontend/MapMarker.h"
#include "helpers/WindowWidget.h"
#include "managers/WidgetRegistry.h"
#include "objects/decor/DecorFactory.h"
#include "ui/BaseWidget.h"
#include "ui/WidgetTypeFactory.h"

namespace {

constexpr int kFiles = 4;

// A 4 x 4 RGBA PNG, transparent in its upper left quarter: the one real image layouts may show.
const uint8_t kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9, 0xf1, 0x9e, 0x7e, 0x00,
    0x00, 0x00, 0x19, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xdf, 0xc0, 0xc0, 0x00, 0xc5, 0xff,
    0x41, 0x98, 0x01, 0x9b, 0xc0, 0x7f, 0x64, 0x8c, 0x21, 0x00, 0x00, 0x7b, 0x16, 0x23, 0xe5, 0xfa, 0xa2,
    0xde, 0x51, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
const char* const kAtlas =
    "<QVXTexturePacker><texture width='4' height='4' id='a.png'><images>"
    "<image id='images/atlas_item.png' x='1' y='1' width='2' height='2' u1='0.25' v1='0.25' u2='0.75' v2='0.75' "
    "ox='1' oy='1' bwidth='4' bheight='4'/></images></texture></QVXTexturePacker>";

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_pos >= m_size; }
    uint8_t Next() { return m_pos < m_size ? m_data[m_pos++] : 0; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

const char* const kAttributes[] = {"template", "name", "tag", "x", "y", "z", "width", "height", "layer",
                                   "angle", "scale", "sx", "sy", "sz", "color", "blend", "hide", "scale9",
                                   "hot_spot", "anchor", "disable", "touch", "updatable", "cascade_opacity",
                                   "debug", "texture", "mesh_warp", "use_alpha", "sound", "area_type",
                                   "radius", "polygon", "is_modal", "is_darker", "esc", "base", "fill",
                                   "button", "fill_offset_x", "fill_offset_y", "percent", "inertion_stopage",
                                   "inertion_power", "items_distance", "direction", "font", "max_symbols",
                                   "mask", "tree_type", "fog", "speed", "p1_x", "p1_y", "p2_x", "p2_y",
                                   "cargo", "flip", "text", "font_color", "font_scale", "stars_xml", "_layer"};
const char* const kValues[] = {"0", "1", "-2", "0x10", "-0X7fffffff", "99999999999", "3.5", "-1e30", "nan",
                               "inf", "abc", "", "yes", "True", "no", "add", "mod", "screen", "HS_UL", "HS_DR",
                               "HS_BAD", "#80FF0000", "#12", "1 2 3 4", "xml/screens/missing.xml",
                               "images/none.png", "images/a.png", "images/atlas_item.png", "1,2;3,4;5,6;7,8;9,9", ";;,", "%LOCALE%/x.png",
                               "circle", "polygon", "rectangle", "images/b", "images/b/", "images", "1,;,2;a,b;1,2,3",
                               "horizontal", "vertical", "#no_such_id", "#", "gold", "wood", "stone", "1e-44", "3e38"};
const char* const kTypes[] = {"container", "image", "", "unknown_type", "button", "checkbox", "area", "window",
                              "slider", "list", "input_text", "decor_bush", "decor_tree", "decor_fog",
                              "decor_cave_trolley", "map_marker"};

template <size_t N>
const char* Pick(ByteReader& in, const char* const (&list)[N]) {
    return list[in.Next() % N];
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<' || c == '&' || c == '\'' || c == '"' || static_cast<unsigned char>(c) < 0x20) continue;
        out.push_back(c);
    }
    return out;
}

void WriteElement(ByteReader& in, std::string& out, const char* tag, int depth) {
    out += "<";
    out += tag;
    if (std::string(tag) == "object") out += std::string(" type='") + Pick(in, kTypes) + "'";
    const int attributes = in.Next() % 5;
    for (int i = 0; i < attributes; ++i) {
        const char* name = Pick(in, kAttributes);
        std::string value;
        // A marker's stars file may be any of the files, itself included.
        if (std::string(name) == "template" || std::string(name) == "stars_xml") {
            value = "xml/screens/f" + std::to_string(in.Next() % (kFiles + 1)) + ".xml";
        } else if (in.Next() % 4 == 0) {
            const int length = in.Next() % 12;
            for (int k = 0; k < length; ++k) value.push_back(static_cast<char>(in.Next()));
            value = Escape(value);
        } else {
            value = Pick(in, kValues);
        }
        // A repeated attribute makes the document invalid; that is input too.
        out += std::string(" ") + name + "='" + value + "'";
    }
    // Byte 0xFF asks for a long chain, to reach the nesting limit.
    const uint8_t shape = in.Next();
    int children = shape % 4;
    if (shape == 0xFF && depth < 400) children = 1;
    if (depth > 400 || in.Empty()) children = 0;
    out += ">";
    for (int i = 0; i < children; ++i) {
        if (in.Next() % 8 == 0) out += "<other/>";
        WriteElement(in, out, "object", depth + 1);
    }
    out += "</";
    out += tag;
    out += ">";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace QVX::stratum;
    MemoryFileSystem fs;
    ByteReader in(data, size);
    for (int f = 0; f < kFiles; ++f) {
        std::string text;
        WriteElement(in, text, "root", 0);
        fs.files["xml/screens/f" + std::to_string(f) + ".xml"] = text;
    }
    fs.files["xml/screens/f4.xml"].assign(reinterpret_cast<const char*>(data), size);
    fs.files["images/a.png"].assign(reinterpret_cast<const char*>(kPng), sizeof(kPng));
    fs.files["atlases/a.png"] = fs.files["images/a.png"];
    // A face folder without disabled.png, so the fallback runs too.
    for (const char* face : {"normal.png", "over.png", "clicked.png", "clicked_over.png"})
        fs.files[std::string("images/b/") + face] = fs.files["images/a.png"];
    // Windows are not a layout type of the engine; the game's windows load layouts into themselves.
    static const bool windows = [] {
        ui::CWidgetTypeFactory::GetInstance().Register("window", [] { return ui::CWindowWidget::Create(); });
        return true;
    }();
    (void)windows;
    // The level map's markers, as the program registers them at start-up.
    static const bool markers = [] {
        CMapMarker::RegisterType();
        return true;
    }();
    (void)markers;
    // The game's decorations are layout types too.
    CDecorFactory::GetInstance();

    QVX::CEditionMap editions;
    QVX::CLocalization strings;
    ResourceServices resources(fs);
    resources.services.editions = &editions;
    resources.services.strings = &strings;
    pugi::xml_document atlas;
    atlas.load_string(kAtlas);
    resources.textures.ParseAtlasDescription(atlas, "atlases", "a");

    ui::CBaseWidget* root = ui::CBaseWidget::Create();
    root->LoadFromXML("xml/screens/f0.xml");
    root->LoadFromXML("xml/screens/f4.xml");
    // ---- title: a layout's values block names widgets by tag, as the title's lightning does ----
    {
        pugi::xml_document document;
        document.load_buffer(data, size);
        QVX::CValuesStore values;
        values.Parse(document.child("elements"));
        for (int tag : CSceneTitle::LightningTags(values))
            if (ui::CBaseWidget* element = root->GetChildByTag(tag, true)) element->SetVisible(true);
    }
    // ---- end title ----
    // The loaded buttons, check boxes and areas answer a click and Escape as the player gives them.
    root->SetCatchTouch(true);
    for (const QVX::Vector point : {QVX::Vector(1, 1, 0), QVX::Vector(-3, 2, 0)}) {
        root->OnMouseMove(point);
        root->OnMouseDown(point, 0);
        root->OnMouseUp(point, 0);
    }
    // Lists scroll and coast, entries take keys.
    root->OnMouseWheel(1);
    root->OnKeyDown(8);
    root->OnKeyDown(65);
    root->Update(0.05f);
    root->OnKeyUp(27);
    root->Destroy();
    managers::CWidgetRegistry::GetInstance().Flush();
    return 0;
}
