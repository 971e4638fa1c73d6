// Layout files: the common attributes every widget reads and the walk that creates children.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/EngineServices.h"
#include "core/Geometry.h"
#include "core/Logger.h"
#include "core/Render.h"
#include "core/ResourceManager.h"
#include "core/ResourcePath.h"
#include "core/XMLResource.h"
#include "ui/BaseWidget.h"
#include "ui/WidgetTypeFactory.h"

namespace QVX::stratum::ui {

namespace {

// Deeper layouts are cut off so that a hostile file cannot exhaust the stack.
constexpr int kMaxLayoutDepth = 200;

// The files being loaded on this thread, outermost first: loading one of them again would
// never end. The preloader thread loads layouts of its own, hence one list per thread.
thread_local std::vector<std::string> t_openLayouts;
thread_local int t_layoutDepth = 0;

struct SDepthGuard {
    SDepthGuard() { ++t_layoutDepth; }
    ~SDepthGuard() { --t_layoutDepth; }
};

bool IsObjectElement(const pugi::xml_node& node) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), "object") == 0;
}

pugi::xml_node FirstElement(const pugi::xml_node& parent) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) return n;
    return {};
}

}  // namespace

void CBaseWidget::LoadFromXML(const std::string& spelling) {
    // The guard compares normal spellings: "xml/./x.xml" and "xml//x.xml" are one file, and
    // each spelling let through would load the layout again inside itself.
    std::string path;
    if (!NormalizeResourcePath(spelling, path)) path = spelling;
    CResourceManager* cache = SEngineServices::Get().cache;
    if (!cache) {
        SEngineServices::ReportMissing("resource cache", "layout '" + path + "' not loaded");
        return;
    }
    if (std::find(t_openLayouts.begin(), t_openLayouts.end(), path) != t_openLayouts.end()) {
        GetLog().WriteError("Layout " + path + " includes itself (\"template\" or a widget loading it) - skipped");
        return;
    }
    if (t_layoutDepth >= kMaxLayoutDepth) {
        GetLog().WriteError("Layout " + path + " is nested too deep - skipped");
        return;
    }
    IResource* resource = cache->GetResource(path);
    if (!resource) return;  // the cache has reported it
    auto* xml = dynamic_cast<CXMLResource*>(resource);
    if (!xml) {
        GetLog().WriteError("Not a layout file - " + path);
    } else if (const pugi::xml_parse_result& parsed = xml->GetParseResult(); !parsed) {
        // A cut-off document parses partly; half a screen is worse than none.
        if (parsed.status != pugi::status_file_not_found)
            GetLog().WriteError("Layout " + path + " cannot be read: " + parsed.description() + " at offset " +
                                std::to_string(parsed.offset));
    } else {
        if (const pugi::xml_node root = FirstElement(xml->GetDocument())) {
            t_openLayouts.push_back(path);
            LoadFromXMLNode(root, nullptr);
            t_openLayouts.pop_back();
        }
    }
    cache->ReleaseResource(resource);
}

void CBaseWidget::LoadFromXMLNode(const pugi::xml_node& node, CBaseWidget* container) {
    if (container) {
        for (pugi::xml_node n = node; n; n = n.next_sibling()) {
            if (!IsObjectElement(n)) continue;
            if (t_layoutDepth >= kMaxLayoutDepth) {
                GetLog().WriteError("Layout nested deeper than " + std::to_string(kMaxLayoutDepth) +
                                    " widgets - the deeper objects are skipped");
                break;
            }
            CBaseWidget* child = CWidgetTypeFactory::GetInstance().CreateByName(n.attribute("type").value());
            // An unknown type skips the element and all it holds; the factory has said so.
            if (!child) continue;
            // Applied while detached, so its placement waits for the parent.
            child->LoadFromXMLNode(n, nullptr);
            container->AddChild(child);
        }
        container->UpdateLayout();
        return;
    }
    if (!node) return;
    SDepthGuard depth;

    SetLoading(true);
    if (const pugi::xml_attribute a = node.attribute("template")) LoadFromXML(a.value());

    if (const pugi::xml_attribute a = node.attribute("name")) SetName(a.value());
    if (const pugi::xml_attribute a = node.attribute("tag")) SetTag(a.as_int());

    const Vector position(node.attribute("x").as_float(), node.attribute("y").as_float(),
                          node.attribute("z").as_float());
    const float width = node.attribute("width").as_float();
    const float height = node.attribute("height").as_float();
    const int32_t layer = node.attribute("layer").as_int();
    const float angle = node.attribute("angle").as_float();
    Vector scale;
    if (const pugi::xml_attribute a = node.attribute("scale")) {
        const float s = a.as_float();
        scale = Vector(s, s, s);
    } else {
        scale = Vector(node.attribute("sx").as_float(1.0f), node.attribute("sy").as_float(1.0f),
                       node.attribute("sz").as_float(1.0f));
    }

    if (const pugi::xml_attribute a = node.attribute("color")) {
        Color color;  // opaque white
        color.Parse(a.value());
        SetColor(color, true);
    }
    if (const pugi::xml_attribute a = node.attribute("blend")) {
        const std::string mode = a.value();
        if (mode == "add")
            m_blendMode = CRender::kBlendAdditive;
        else if (mode == "mod")
            m_blendMode = CRender::kBlendInverse;
        else if (mode == "screen")
            m_blendMode = CRender::kBlendMultiply;
        OnBlendModeChanged();
    }
    if (const pugi::xml_attribute a = node.attribute("hide")) SetVisible(!a.as_bool());

    SetPosition(position);
    SetSizeF(width, height, 0.0f);
    SetScale(scale);
    SetRotation(angle);
    SetLayer(layer);

    if (const pugi::xml_attribute a = node.attribute("scale9")) SetScale9(a.as_bool());
    SetHotSpot(ParseHotSpotType(node.attribute("hot_spot").value()), Vector());
    SetAnchor(ParseHotSpotType(node.attribute("anchor").value()));

    SetLoading(false);
    UpdateLayout();

    ParseXMLAttributes(node);

    if (const pugi::xml_attribute a = node.attribute("disable")) SetDisabled(a.as_bool());
    if (const pugi::xml_attribute a = node.attribute("touch")) SetCatchTouch(a.as_bool());
    if (const pugi::xml_attribute a = node.attribute("updatable")) SetUpdatable(a.as_bool());
    if (const pugi::xml_attribute a = node.attribute("cascade_opacity")) SetCascadeOpacity(a.as_bool());
    SetDebug(node.attribute("debug").as_bool());

    LoadFromXMLNode(node.first_child(), this);
    OnXMLLoaded();
    if (m_sortMode == 1) SortByLayer();
    UpdateLayout();
}

}  // namespace QVX::stratum::ui
