/*
 * Builds a level's road graph and the objects standing on it, lets mouse and keys change them, and
 * writes the result back as the level's path file. LoadLevel turns the XML into point and object
 * records; OnInput routes events by the current mode to methods that alter those records and their
 * widgets; BuildDocument turns them into XML again, and LeaveToGame saves and opens the game
 * scene. Records own their points, while links, objects and the hovered, selected and dragged
 * members hold raw pointers into them, so references must be cleared before a record is erased.
 * Widgets belong to the tree and are checked for life before being destroyed.
 */
#include "editor/SceneEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "core/EngineServices.h"
#include "core/FileSystem.h"
#include "core/GameApplication.h"
#include "core/InputManager.h"
#include "core/Logger.h"
#include "core/Matrix3.h"
#include "core/Random.h"
#include "core/Render.h"
#include "core/RenderState.h"
#include "core/ResourceManager.h"
#include "core/ResourcePack.h"
#include "core/ResourcePath.h"
#include "core/StringUtils.h"
#include "core/XMLResource.h"
#include "editor/EditorResourceSelectorWindow.h"
#include "editor/OutsideScriptEditor.h"
#include "gameplay/Ballance.h"
#include "gameplay/EditorHook.h"
#include "gameplay/GameConfig.h"
#include "gameplay/LevelLoader.h"
#include "gameplay/LevelScripts.h"
#include "gameplay/ObjectsConfig.h"
#include "gameplay/PathObjectFactory.h"
#include "gameplay/SceneDuskmoor.h"
#include "managers/ScenesManager.h"
#include "managers/WidgetRegistry.h"
#include "objects/BaseBuilding.h"
#include "objects/BasePathObject.h"
#include "objects/BoxObject.h"
#include "objects/BridgeObject.h"
#include "objects/Cellar.h"
#include "objects/FunicularBuilding.h"
#include "objects/PlantBridgeObject.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;
using QVX::Color;
using QVX::Vector;

namespace {

constexpr int kLeftButton = 0;
constexpr int kRightButton = 2;
constexpr int kHotSpotUpperLeft = 0;
constexpr int kHotSpotMiddle = 4;
constexpr int kHotSpotBottomMiddle = 7;
constexpr float kScriptedSide = 64.0f;
constexpr float kPlaceholderSide = 32.0f;
// Parking place of the field layer label while it is not in use: DrawOverlay moves the one label
// from object to object and puts it back here.
const Vector kLabelAway(-2000.0f, 0.0f, 0.0f);

// Shared by all editors and set through SetSceneSwitch; while it holds a function, SwitchTo calls
// that instead of asking the scenes manager.
CSceneEditor::SceneSwitch g_sceneSwitch;

void Report(const std::string& message) { QVX::GetLog().WriteError(message); }

// Decimal, or hexadecimal after "0x" behind an optional sign; no number reads 0.
int ReadId(const char* text) {
    // The sign is taken off by hand because the base is chosen from the characters after it:
    // "-0x1F" gives the digits "1F", then 31, then -31.
    const bool negative = text[0] == '-';
    const char* digits = negative ? text + 1 : text;
    long value = 0;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        value = std::strtol(digits + 2, nullptr, 16);
    else
        value = std::strtol(digits, nullptr, 10);
    // The lower bound is one above the smallest 32-bit integer, so that negating the value still
    // fits an int.
    value = std::clamp<long>(value, -2147483647L, 2147483647L);
    return static_cast<int>(negative ? -value : value);
}

// The first character decides: "true", "Yes" and "1" hold, "false" and "0" do not, and an empty
// text gives its terminating zero and so false.
bool IsTrueText(const char* text) {
    switch (text[0]) {
        case '1': case 't': case 'T': case 'y': case 'Y': return true;
        default: return false;
    }
}

// Nine significant digits are enough for a float to read back as the same value, so saving and
// loading again does not shift positions.
std::string Real(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

// A depth layer from a y position; positions far off the canvas are clamped.
int32_t DepthLayer(float y) {
    // Converting a float that does not fit the integer is undefined in C++: infinities and NaN
    // give layer 0, and the clamp's 2.0e9 lies below the 32-bit limit of 2147483647.
    if (!std::isfinite(y)) return 0;
    return static_cast<int32_t>(std::clamp(y, -2.0e9f, 2.0e9f));
}

// Objects of equal percent keep their order; a percent that is no number goes last.
bool ByPercent(const std::unique_ptr<SEditorObject>& a, const std::unique_ptr<SEditorObject>& b) {
    // Plain "<" with a NaN would call it equal to every number and break the strict ordering
    // std::stable_sort relies on. Here NaNs are equal to one another and come after the numbers.
    const bool aNan = std::isnan(a->percent), bNan = std::isnan(b->percent);
    if (aNan || bNan) return !aNan && bNan;
    return a->percent < b->percent;
}

// Takes opacity on a scale of 0 to 255 and drops what stands in the top byte of rgb.
// Alpha(0xFFFFFF, 36) gives 0x24FFFFFF.
Color Alpha(uint32_t rgb, float alpha) {
    const auto a = static_cast<uint32_t>(std::clamp(alpha, 0.0f, 255.0f));
    return Color((a << 24) | (rgb & 0xFFFFFFu));
}

// Looks in one direction: a link from "to" back to "from" does not count.
bool Links(const SEditorPoint* from, const SEditorPoint* to) {
    return std::any_of(from->links.begin(), from->links.end(), [to](const SEditorLink& l) { return l.target == to; });
}

// Adds without looking for existing links, so a caller joining two old points has to ask Links
// first, as the Insert key does. A point made a moment ago cannot have one yet.
void LinkBothWays(SEditorPoint* a, SEditorPoint* b) {
    a->links.push_back({b, false});
    b->links.push_back({a, false});
}

}  // namespace

// Set by the constructor; cleared by the destructor or, earlier, by LeaveToGame.
CSceneEditor* CSceneEditor::s_current = nullptr;

CSceneEditor* CSceneEditor::Create() { return CreateWidget<CSceneEditor>(); }

CSceneEditor::CSceneEditor() { s_current = this; }

CSceneEditor::~CSceneEditor() {
    // A newer editor may have been constructed before this one is destroyed; its entry must then
    // stay.
    if (s_current == this) s_current = nullptr;
    Clear();
}

void CSceneEditor::SetSceneSwitch(SceneSwitch change) { g_sceneSwitch = std::move(change); }

namespace {

// Hands the widget to the installed switch or to the scenes manager. On false the widget has been
// destroyed, so the caller must not touch it again.
bool SwitchTo(ui::CBaseWidget* next) {
    if (g_sceneSwitch) {
        g_sceneSwitch(next);
        return true;
    }
    auto* scenes = QVX::stratum::managers::CScenesManager::GetExisting();
    if (!scenes) {
        Report("Scene editor: no scenes manager to show the next scene; it is dropped");
        next->Destroy();
        return false;
    }
    scenes->SetScene(next);
    return true;
}

}  // namespace

void CSceneEditor::Install() {
    // The hook's function ignores the editor that OpenOnLevel returns; a failed opening has been
    // reported by SwitchTo.
    CEditorHook::Install([](int32_t levelId, bool lux) { OpenOnLevel(levelId, lux); });
}

CSceneEditor* CSceneEditor::OpenOnLevel(int32_t levelId, bool lux) {
    // From now on the level's objects are made for the editor, not for a field.
    CSceneDuskmoor::ClearCurrent();
    CSceneEditor* editor = Create();
    // The editor is put on screen before the level is read. If that fails it is destroyed already,
    // so there is nothing to load into.
    if (!SwitchTo(editor)) return nullptr;
    editor->LoadLevel(levelId, lux);
    return editor;
}

// ---- set-up ----

void CSceneEditor::Init() {
    // The layout comes first: the toolbar buttons, the field and the layer label below are looked
    // up in it by tag.
    LoadFromXML(kLayoutPath);
    SetListener([this](Widget*, ui::CBaseWidget_EventType kind, ui::CBaseWidget_EventData data) {
        return OnInput(kind, data);
    });
    m_mode = Mode_Objects;
    m_hoveredPoint = m_selectedPoint = m_draggedPoint = nullptr;
    m_hoveredObject = m_selectedObject = m_draggedObject = nullptr;
    m_pickRadius = kPickRadius;
    SetSize(QVX::SEngineServices::Get().GetCanvasSize("the scene editor keeps its layout's size"));

    // The cast gives null both for a missing child and for one of another class. Either case is
    // reported once, and the editor goes on without that button.
    m_pointsButton = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kPointsButtonTag, true));
    m_resourcesButton = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kResourcesButtonTag, true));
    m_buildingsButton = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kBuildingsButtonTag, true));
    if (!m_pointsButton || !m_resourcesButton || !m_buildingsButton)
        Report(std::string("Scene editor: ") + kLayoutPath + " lacks a toolbar button (tags 200, 201, 202)");
    if (m_pointsButton)
        m_pointsButton->SetCallback([this](Widget*, ui::CButtonWidget_EventType kind) {
            // Does by hand what SetMode(Mode_Points) does. The button stays disabled while points
            // are edited, and SetMode enables it again on the way to another mode.
            if (kind != ui::ButtonEvent_Clicked || m_mode == Mode_Points) return;
            m_mode = Mode_Points;
            m_pointsButton->SetDisabled(true);
        });
    if (m_resourcesButton)
        m_resourcesButton->SetCallback([this](Widget*, ui::CButtonWidget_EventType kind) {
            // The selectors are created further down; the callback reads the member at the time of
            // the click, when it has been filled in.
            if (kind == ui::ButtonEvent_Clicked) OpenSelector(m_resourceSelector);
        });
    if (m_buildingsButton)
        m_buildingsButton->SetCallback([this](Widget*, ui::CButtonWidget_EventType kind) {
            if (kind == ui::ButtonEvent_Clicked) OpenSelector(m_buildingsSelector);
        });

    // The road's frame, as a level's field layer: children stand at road coordinates.
    m_field = GetChildByTag(kFieldTag, true);
    if (!m_field) {
        // A layout without a field gets one here, so loaded and picked objects have a parent with
        // the road's coordinates.
        m_field = CreateWidget<Widget>();
        m_field->SetTag(kFieldTag);
        m_field->SetAnchor(kHotSpotUpperLeft);
        m_field->SetHotSpot(kHotSpotMiddle, Vector());
        AddChild(m_field);
    }
    m_field->SetSize(GetSize());

    m_layerLabel = nullptr;
    if (ConfigInt("morvane_version", 1) > 3) {
        m_layerLabel = GetChildByTag(kLayerLabelTag, true);
        if (m_layerLabel) {
            // As a child of the field the label takes the same coordinates as the objects, which
            // lets DrawOverlay place it from an object's position.
            m_layerLabel->MoveToParent(m_field, false);
            m_layerLabel->SetPosition(kLabelAway);
        }
    }

    // Both lists share this. AddObject leaves the new object dragged, so it follows the pointer as
    // soon as the list has closed.
    const auto pick = [this](const std::string& objectName) { AddObject(objectName, nullptr); };
    m_resourceSelector = CEditorResourceSelectorWindow::Create();
    m_resourceSelector->Setup(true);
    m_resourceSelector->SetPickCallback(pick);
    AddChild(m_resourceSelector);
    m_buildingsSelector = CEditorResourceSelectorWindow::Create();
    m_buildingsSelector->Setup(false);
    m_buildingsSelector->SetPickCallback(pick);
    AddChild(m_buildingsSelector);
}

// The canvas size is asked for after the change, when the new one is known; the field then takes
// the editor's size, since the two must agree.
void CSceneEditor::OnRenderChange(QVX::RenderChangeType type) {
    CBaseWidget::OnRenderChange(type);
    if (type == QVX::RENDER_CHANGE_AFTER)
        SetSize(QVX::SEngineServices::Get().GetCanvasSize("the scene editor keeps its size"));
    if (m_field) m_field->SetSize(GetSize());
}

// Edits not yet saved are lost: LoadLevel builds the records anew from the level's path file, with
// the id and edition kept from the last load.
void CSceneEditor::Reload() {
    // The objects point at their configuration records: they go before the tables are read again.
    Clear();
    CObjectsConfig::GetInstance()->Reload();
    CBallance::GetInstance()->Reload();
    LoadLevel(m_levelId, m_lux);
}

// Keeps the points button disabled exactly in points mode. OnPointerMove sets Mode_DragButton
// without coming through here, so the button keeps its state during a toolbar drag.
void CSceneEditor::SetMode(int mode) {
    m_mode = mode;
    if (m_pointsButton) m_pointsButton->SetDisabled(mode == Mode_Points);
}

void CSceneEditor::OpenSelector(CEditorResourceSelectorWindow* selector) {
    if (!selector) return;
    selector->BringToFront();
    selector->Show();
    if (m_selectedObject) {
        // The marker is hidden while the pointer to its object is still there; the object would
        // otherwise keep showing as selected.
        SetMarkerVisible(m_selectedObject, false);
        m_hoveredObject = m_selectedObject = m_draggedObject = nullptr;
    }
    // A picked entry becomes an object under the pointer, which moves in object mode.
    if (m_mode != Mode_Objects) SetMode(Mode_Objects);
}

// ---- records ----

void CSceneEditor::DestroyObjectWidget(CBasePathObject* object) {
    // The tree may have released the widget already (a rebuilt layout): never twice.
    if (!object || !QVX::stratum::managers::CWidgetRegistry::GetInstance().IsLive(object)) return;
    if (!object->IsReleased()) object->Destroy();
}

// To be called before points are erased: these three are raw pointers into m_points, and the next
// mouse event would follow them.
void CSceneEditor::ForgetPointReferences() { m_hoveredPoint = m_selectedPoint = m_draggedPoint = nullptr; }

void CSceneEditor::ForgetObjectReferences() { m_hoveredObject = m_selectedObject = m_draggedObject = nullptr; }

// Empties the road and the objects but keeps the level id, the level's three scripts and the
// unreadable flag, so F3 after Ctrl+C writes a level with scripts and no points. The widgets go
// before the records, as the records hold the pointers to them.
void CSceneEditor::Clear() {
    ForgetPointReferences();
    ForgetObjectReferences();
    for (const auto& record : m_objects) DestroyObjectWidget(record->object);
    m_objects.clear();
    m_points.clear();
}

// Accepts null, so callers can pass m_selectedObject without asking whether there is a selection.
void CSceneEditor::SetMarkerVisible(SEditorObject* record, bool visible) {
    if (!record || !record->object) return;
    if (Widget* marker = record->object->GetChildByTag(kMarkerTag, false)) marker->SetVisible(visible);
}

void CSceneEditor::SelectObject(SEditorObject* record) {
    // The old marker is hidden before the new one is shown; in this order, selecting the same
    // object again leaves its marker visible.
    SetMarkerVisible(m_selectedObject, false);
    m_selectedObject = record;
    SetMarkerVisible(record, true);
}

// The resource name used for loading, for saving and for forgetting the cached copy. The three
// must match, or the cache would go on serving the old level.
std::string CSceneEditor::GetPathFile() const { return CLevelLoader::LevelFolder(m_levelId, m_lux) + "/path.xml"; }

// ---- objects ----

std::string CSceneEditor::ReplaceRandomTags(const std::string& text, const std::array<int, 5>& values) {
    std::string out = text;
    for (size_t k = 0; k < values.size(); ++k) {
        const std::string tag = "%RAND_" + std::to_string(k + 1) + "%";
        const std::string number = std::to_string(values[k]);
        // The search goes on behind the inserted number, so the replacement is not scanned again.
        for (size_t at = out.find(tag); at != std::string::npos; at = out.find(tag, at + number.size()))
            out.replace(at, tag.size(), number);
    }
    return out;
}

// Builds a scripted object's content by running its init script. Made is for a new object and
// stops after the script; Loaded and Rerun also see to a touch area, and Loaded alone to something
// visible.
void CSceneEditor::RunScriptedInit(CBasePathObject* object, EScriptedRun run) {
    // The script adds its children afresh; without emptying the container a rerun would pile a
    // second set on the first.
    object->GetObjectContainer()->DestroyChildren();
    const std::string init = object->GetInitScript();
    if (!init.empty()) {
        if (ILevelScripts* scripts = ILevelScripts::GetInstalled())
            scripts->RunObjectScript(object, init);
        else
            QVX::SEngineServices::ReportMissing("level scripts", "a scripted object's init not run");
    }
    // AddObject stores the full picked name as the id, template part included. Saving and loading
    // recognise a scripted object by the bare type, so it is set here.
    object->SetResourceId(kScriptedType);
    if (run == EScriptedRun::Made) return;
    // A script may leave its object without touch. The editor gives it touch and a square of 64 to
    // be found by, and leaves an object that already has touch at its own size.
    if (!object->IsCatchTouch()) {
        object->SetCatchTouch(true);
        object->SetSizeF(kScriptedSide, kScriptedSide, 0.0f);
    }
    if (run != EScriptedRun::Loaded) return;
    Widget* container = object->GetObjectContainer();
    // An object whose script draws nothing gets a placeholder image and a square of 32, which
    // replaces the 64 from above. One with children but zero alpha is made opaque, so that it can
    // be seen in the editor.
    if (container->GetChildren().empty()) {
        container->AddChild(CBasePathObject::CreatePlaceholderImage());
        object->SetSizeF(kPlaceholderSide, kPlaceholderSide, 0.0f);
    } else if (object->GetColor().GetA() == 0) {
        object->SetOpacity(1.0f);
    }
}

// Creates the widget and its record at the pointer and leaves it hovered, selected and dragged.
// Returns null, with nothing added, when the type is unknown or is not a path object. "source" is
// the object being copied, or null for a picked or loaded one.
SEditorObject* CSceneEditor::AddObject(const std::string& objectName, CBasePathObject* source) {
    std::vector<std::string> parts;
    // Splits at '|': "a|b" gives "a" and "b", and a name without a bar gives one part equal to
    // itself.
    for (size_t start = 0;;) {
        const size_t bar = objectName.find('|', start);
        parts.push_back(objectName.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // With a second part the object is of the scripted type whatever the first part says; the
    // second part names the template file.
    const bool templated = parts.size() > 1;
    const std::string type = templated ? kScriptedType : objectName;

    const CPathObjectFactory& factory = CPathObjectFactory::GetInstance();
    Widget* made = factory.IsRegistered(type) ? factory.CreateByName(type) : nullptr;
    auto* object = dynamic_cast<CBasePathObject*>(made);
    if (!object) {
        // A registered type may still make a widget that is not a path object. Nothing owns it
        // yet, so it has to be destroyed here.
        if (made) made->Destroy();
        Report("Type is not register: " + objectName);
        return nullptr;
    }
    // Read once, so the object's place and the drag start stored below agree.
    const Vector pointer = Pointer();
    object->LoadVisuals(pugi::xml_node());
    object->SetResourceId(objectName);
    object->SetPosition(pointer);
    object->UpdateRequirements();

    // Scripts are carried over from a scripted source alone. If the name also has a template, the
    // block below replaces five of the six with the template's, and the hit script stays the
    // source's.
    if (source && source->GetResourceId() == kScriptedType) {
        object->SetInitScript(source->GetInitScript());
        object->SetClickScript(source->GetClickScript());
        object->SetAfterTakeScript(source->GetAfterTakeScript());
        object->SetBeforeTakeScript(source->GetBeforeTakeScript());
        object->SetHitScript(source->GetHitScript());
        object->SetStoreScript(source->GetStoreScript());
        if (!object->GetInitScript().empty()) RunScriptedInit(object, EScriptedRun::Made);
    }

    if (templated) {
        QVX::CResourceManager* cache = QVX::SEngineServices::Get().cache;
        const std::string file = kTemplateFolder + parts[1] + ".xml";
        QVX::IResource* resource = cache ? cache->GetResource(file) : nullptr;
        if (!cache) QVX::SEngineServices::ReportMissing("resource cache", "object template '" + file + "' not read");
        auto* xml = dynamic_cast<QVX::CXMLResource*>(resource);
        if (xml && xml->GetParseResult()) {
            std::array<int, 5> draws{};
            // The remainder keeps a draw at 10000 or below. The five draws are made once per
            // object, so "%RAND_1%" stands for the same number in its init and in its click
            // script.
            for (int& draw : draws) draw = QVX::Rand15() % 10001;
            const pugi::xml_node first = xml->GetDocument().first_child();
            // An attribute the template lacks reads as an empty text and so clears that script.
            const auto script = [&](const char* name) { return ReplaceRandomTags(first.attribute(name).value(), draws); };
            object->SetInitScript(script("init"));
            object->SetClickScript(script("click"));
            object->SetAfterTakeScript(script("after_take"));
            object->SetBeforeTakeScript(script("before_take"));
            object->SetStoreScript(script("store"));
            if (!object->GetInitScript().empty()) RunScriptedInit(object, EScriptedRun::Made);
        }
        // The scripts have been copied out by now; the XML nodes must not be used once the
        // resource is released.
        if (cache && resource) cache->ReleaseResource(resource);
    }

    (m_field ? m_field : this)->AddChild(object);
    // The marker is added to the object, not to the object container that RunScriptedInit empties.
    ui::CImageWidget* marker = ui::CImageWidget::CreateWithTexture(kSelectedImage);
    marker->SetHotSpot(kHotSpotBottomMiddle, Vector());
    marker->SetTag(kMarkerTag);
    marker->SetVisible(true);
    object->AddChild(marker);

    auto record = std::make_unique<SEditorObject>();
    record->object = object;
    // The id is looked at now, after RunScriptedInit may have changed it. The record's name keeps
    // the full picked text, which a Shift copy and the file's template attribute need.
    record->scripted = object->GetResourceId() == kScriptedType;
    record->name = objectName;
    SEditorObject* raw = record.get();
    // With the new object dragged at once, it follows the pointer without a button held until a
    // left release drops it on the road.
    m_hoveredObject = m_selectedObject = m_draggedObject = raw;
    m_dragStart = pointer;
    if (m_mode != Mode_Objects) SetMode(Mode_Objects);
    // Moving the unique_ptr into the vector leaves the record where it is, so "raw" and the three
    // members stay valid, also when the vector grows later.
    m_objects.push_back(std::move(record));
    return raw;
}

// ---- loading ----

void CSceneEditor::LoadLevel(int32_t levelId, bool lux) {
    Clear();
    m_levelId = levelId;
    m_lux = lux;
    m_beforeInit.clear();
    m_afterInit.clear();
    m_finish.clear();
    m_unreadable = false;
    m_leftOutPoints.clear();
    if (m_preview) {
        // The tree may have released the old preview by now, hence the same test of life as for
        // object widgets.
        if (QVX::stratum::managers::CWidgetRegistry::GetInstance().IsLive(m_preview) && !m_preview->IsReleased())
            m_preview->Destroy();
        m_preview = nullptr;
    }

    const std::string pathFile = GetPathFile();
    QVX::CResourceManager* cache = QVX::SEngineServices::Get().cache;
    if (!cache) QVX::SEngineServices::ReportMissing("resource cache", "level '" + pathFile + "' not opened");
    QVX::IResource* resource = cache ? cache->GetResource(pathFile) : nullptr;
    auto* xml = dynamic_cast<QVX::CXMLResource*>(resource);
    // These stay null when there is no usable document. pugixml answers null nodes with no
    // children and empty values, so the code below runs unchanged and finds nothing.
    pugi::xml_node pointsNode, objectsNode, settings;
    if (xml && xml->IsMalformed()) {
        m_unreadable = true;
        Report("Scene editor: " + pathFile + " cannot be read (" + xml->DescribeParseError() +
               "); the editor opens empty and F3 leaves the file as it is");
    } else if (xml && xml->GetParseResult()) {
        pugi::xml_document& document = xml->GetDocument();
        pointsNode = document.child("points");
        objectsNode = document.child("objects");
        settings = document.child("settings");
    }
    m_beforeInit = settings.attribute("before_init").value();
    m_afterInit = settings.attribute("after_init").value();
    m_finish = settings.attribute("finish").value();

    // Every point by its id; points of another type only resolve references, and own no place.
    std::map<int, SEditorPoint*> byId;
    // Keeps the points of other types alive until the end of the load, since byId and elements
    // hold raw pointers to them.
    std::vector<std::unique_ptr<SEditorPoint>> leftOut;
    // Links wait for a second pass, because a point may name a neighbour that comes later in the
    // file.
    std::vector<std::pair<pugi::xml_node, SEditorPoint*>> elements;
    for (pugi::xml_node element : pointsNode.children("point")) {
        auto point = std::make_unique<SEditorPoint>();
        point->id = ReadId(element.attribute("id").value());
        point->x = element.attribute("x").as_float();
        point->y = element.attribute("y").as_float();
        point->type = ReadId(element.attribute("type").value());
        point->initScript = element.attribute("initS").value();
        point->stepScript = element.attribute("stepS").value();
        // With an id used twice, the later point takes the references; both still stand in the
        // road.
        byId[point->id] = point.get();
        elements.emplace_back(element, point.get());
        if (point->type == 0) {
            m_points.push_back(std::move(point));
        } else {
            const std::string name = "id " + std::to_string(point->id) + " (type " + std::to_string(point->type) + ")";
            Report("Scene editor: " + pathFile + ": point " + name + " is not a road point; it is left out");
            m_leftOutPoints.push_back(name);
            leftOut.push_back(std::move(point));
        }
    }
    const auto roadPoint = [&byId](const pugi::xml_attribute& attribute) -> SEditorPoint* {
        // A missing attribute has to be told apart here: ReadId would turn its empty text into 0
        // and attach the reference to the point with id 0.
        if (!attribute) return nullptr;
        auto it = byId.find(ReadId(attribute.value()));
        return it != byId.end() && it->second->type == 0 ? it->second : nullptr;
    };
    for (const auto& [element, point] : elements) {
        if (point->type != 0) continue;
        for (pugi::xml_node neighbour : element.child("neighbours").children("neighbour")) {
            SEditorPoint* target = roadPoint(neighbour.attribute("id"));
            // Links are taken as written, in one direction. The way back exists if the other point
            // lists this one.
            if (target) point->links.push_back({target, IsTrueText(neighbour.attribute("ignore").value())});
        }
    }

    for (pugi::xml_node element : objectsNode.children("object")) {
        // AddObject places the object at the pointer and starts a drag; what follows replaces that
        // with the file's values and ends the drag.
        SEditorObject* record = AddObject(element.attribute("type").value(), nullptr);
        if (!record) continue;
        CBasePathObject* object = record->object;
        record->scripted = false;
        record->percent = element.attribute("percent").as_float();
        object->SetPositionF(element.attribute("x").as_float(), element.attribute("y").as_float(), 0.0f);
        record->offset = Vector(element.attribute("ox").as_float(), element.attribute("oy").as_float(), 0.0f);
        SetMarkerVisible(record, false);
        // A point reference takes precedence: p1 and p2 are not read when the attribute is there.
        if (element.attribute("point")) {
            record->point = roadPoint(element.attribute("point"));
        } else {
            record->point = nullptr;
            record->p1 = roadPoint(element.attribute("p1"));
            record->p2 = roadPoint(element.attribute("p2"));
        }
        // Set even if the references did not resolve. BuildDocument tests them again and reports
        // an object that has no place on the road.
        record->onPath = true;
        object->LoadFromNode(element);
        object->UpdateRequirements();
        // A turn written beyond one round is kept as the same turn within it.
        const float angle = object->GetObjectContainer()->GetRotation();
        if (std::isfinite(angle) && (angle < 0.0f || angle >= 360.0f)) {
            // fmod keeps the sign of the angle: 405 gives 45, while -450 gives -90 and needs a
            // full turn added to become 270.
            float folded = std::fmod(angle, 360.0f);
            if (folded < 0.0f) folded += 360.0f;
            object->GetObjectContainer()->SetRotation(folded);
        }
        // The id is asked for after LoadFromNode, and the scripted init runs last, when position,
        // scripts and turn from the file are in place.
        if (object->GetResourceId() == kScriptedType) {
            record->scripted = true;
            record->name = element.attribute("template").value();
            RunScriptedInit(object, EScriptedRun::Loaded);
        }
        // Undoes the hover, selection and drag set by AddObject; without it the last object loaded
        // would stick to the pointer.
        ForgetObjectReferences();
    }

    // Released after the objects, as their elements are nodes of this resource's document.
    if (cache && resource) cache->ReleaseResource(resource);
    const std::string preview = std::string(lux ? "images/editor/levels_lux/" : "images/editor/levels/") +
                                std::to_string(levelId) + ".jpg";
    m_preview = ui::CImageWidget::CreateWithTexture(preview);
    m_preview->SetAnchor(kHotSpotUpperLeft);
    m_preview->SetHotSpot(kHotSpotUpperLeft, Vector());
    m_preview->SetScaleOne(kPreviewScale);
    m_preview->SetLayer(kPreviewLayer);
    AddChild(m_preview);
    // AddObject has done this already if there was an object; a level without objects needs it
    // here.
    if (m_mode != Mode_Objects) SetMode(Mode_Objects);
}

// ---- saving ----

void CSceneEditor::BuildDocument(pugi::xml_document& document) {
    const int version = ConfigInt("morvane_version", 1);
    pugi::xml_node points = document.append_child("points");
    pugi::xml_node objects = document.append_child("objects");
    pugi::xml_node settings = document.append_child("settings");
    settings.append_attribute("before_init") = m_beforeInit.c_str();
    settings.append_attribute("after_init") = m_afterInit.c_str();
    settings.append_attribute("finish") = m_finish.c_str();

    for (const std::string& name : m_leftOutPoints)
        Report("Scene editor: the file's point " + name + " is not a road point and is not written");
    // Ids are given by position, so points loaded as 7 and 9 are written as 0 and 1. Links and
    // objects refer to points by pointer and look up the new number here.
    std::map<const SEditorPoint*, int> index;
    for (size_t k = 0; k < m_points.size(); ++k) {
        m_points[k]->id = static_cast<int>(k);
        index[m_points[k].get()] = static_cast<int>(k);
    }
    // The point wins over the edge, as in LoadLevel, so a record with both is not written as
    // standing on an edge.
    for (const auto& record : m_objects)
        if (record->point) record->p1 = record->p2 = nullptr;
    // The order stays changed after saving, and with it which of two overlapping objects the hover
    // test in OnPointerMove meets first.
    std::stable_sort(m_objects.begin(), m_objects.end(), ByPercent);

    for (const auto& point : m_points) {
        pugi::xml_node element = points.append_child("point");
        element.append_attribute("id") = point->id;
        // pugixml copies the text during the assignment, so the temporary string from Real may end
        // with the statement.
        element.append_attribute("x") = Real(point->x).c_str();
        element.append_attribute("y") = Real(point->y).c_str();
        element.append_attribute("type") = point->type;
        element.append_attribute("initS") = point->initScript.c_str();
        element.append_attribute("stepS") = point->stepScript.c_str();
        pugi::xml_node neighbours = element.append_child("neighbours");
        for (const SEditorLink& link : point->links) {
            auto it = index.find(link.target);
            if (it == index.end()) continue;
            pugi::xml_node neighbour = neighbours.append_child("neighbour");
            neighbour.append_attribute("id") = it->second;
            neighbour.append_attribute("ignore") = link.ignore ? "true" : "false";
        }
    }

    for (const auto& record : m_objects) {
        CBasePathObject* object = record->object;
        const std::string id = object->GetResourceId();
        if (!record->onPath) {
            Report("Not on path!!! " + id);
            continue;
        }
        // An edge counts with both ends in the road; p1 or p2 alone does not place an object.
        const bool onEdge = record->p1 && record->p2 && index.count(record->p1) && index.count(record->p2);
        const bool onPoint = record->point && index.count(record->point);
        if (!onEdge && !onPoint) {
            // A half element would load as a different object: written like one off the road.
            Report("Point is nullptr!!! " + id);
            continue;
        }
        pugi::xml_node element = objects.append_child("object");
        element.append_attribute("type") = id.c_str();
        // The position as shown, with the offset already in it; ox and oy are written beside it so
        // that LoadLevel can restore the offset without adding it again.
        const Vector position = object->GetPosition();
        element.append_attribute("x") = Real(position.x).c_str();
        element.append_attribute("y") = Real(position.y).c_str();
        element.append_attribute("ox") = Real(record->offset.x).c_str();
        element.append_attribute("oy") = Real(record->offset.y).c_str();
        element.append_attribute("template") = record->name.c_str();
        element.append_attribute("angle") = Real(object->GetObjectContainer()->GetRotation()).c_str();
        if (onEdge) {
            element.append_attribute("p1") = index[record->p1];
            element.append_attribute("p2") = index[record->p2];
        } else {
            element.append_attribute("point") = index[record->point];
        }
        // Written from version 4 on, the same condition under which Init looks for the layer
        // label.
        if (version > 3) element.append_attribute("field_layer") = object->GetFieldLayer();
        element.append_attribute("percent") = Real(record->percent).c_str();
        // The object adds its own data last, to an element that already holds the common
        // attributes.
        object->SaveToNode(element);
    }
}

// Not a pure query: it goes through BuildDocument and so renumbers the points and sorts the
// objects.
std::string CSceneEditor::SaveToText() {
    pugi::xml_document document;
    BuildDocument(document);
    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    return text.str();
}

// Writes to a temporary file and renames it over the level, so a write that breaks off leaves the
// old level whole. Kept means the file was unreadable and was left alone on purpose; NotWritten
// means the edits exist in the editor alone, and LeaveToGame then stays.
CSceneEditor::ESaveResult CSceneEditor::SaveLevel() {
    const std::string pathFile = GetPathFile();
    if (m_unreadable) {
        Report("Scene editor: " + pathFile + " was not readable when opened; it is left as it is");
        return ESaveResult::Kept;
    }
    const QVX::SEngineServices& services = QVX::SEngineServices::Get();
    if (!QVX::g_pApplication) {
        Report("Scene editor: no application, so no resource folder to write " + pathFile + " in");
        return ESaveResult::NotWritten;
    }
    // The whole text is ready before a file is opened, so the time during which the temporary file
    // is incomplete is short.
    const std::string text = SaveToText();
    // Where the game reads it: through the edition's remap.
    std::string real = services.GetRealPath(pathFile);
    std::string normal;
    // If the path cannot be normalized, the remapped one is used as it is.
    if (QVX::NormalizeResourcePath(real, normal)) real = normal;
    auto* files = dynamic_cast<QVX::CFileSystem*>(services.files);
    if (files && files->GetPack().IsOpen() && files->GetPack().Contains(real))
        Report("Scene editor: " + real + " also lies in the resource pack, which is read first: the game "
               "reads the pack's copy until the pack is made again");

    const std::filesystem::path folder = std::filesystem::path(QVX::g_pApplication->GetScreen().GetResourceFolderUtf8());
    const std::filesystem::path target = folder / real;
    std::filesystem::path temporary = target;
    // Beside the target, "path.xml.saving" for "path.xml": a rename within one folder does not
    // have to cross to another disk.
    temporary += ".saving";
    // A level read from the pack or the generated data has no folder of its own yet.
    std::error_code made;
    // The error is not tested here; if the folder is missing, opening the temporary file fails and
    // is reported below.
    std::filesystem::create_directories(target.parent_path(), made);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed before the test, so that an error while flushing counts, and before the remove,
        // since Windows may refuse to delete an open file.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            Report("Scene editor: cannot write " + temporary.string() + "; the level stays in the editor unsaved");
            return ESaveResult::NotWritten;
        }
    }
    std::error_code renamed;
    // Replaces an existing level in one step; until then the game's file is the old one.
    std::filesystem::rename(temporary, target, renamed);
    if (renamed) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        Report("Scene editor: cannot replace " + target.string() + " (" + renamed.message() +
               "); the level stays in the editor unsaved");
        return ESaveResult::NotWritten;
    }
    // The game's next load reads the new file, not the copy held since the editor opened.
    if (services.cache) services.cache->Forget(pathFile);
    QVX::GetLog().WriteInfo("Scene editor: level written to " + target.string());
    return ESaveResult::Written;
}

void CSceneEditor::LeaveToGame() {
    // With NotWritten the editor stays open, or the edits would be lost. Kept goes on to the game,
    // as that file was not to be changed.
    if (SaveLevel() == ESaveResult::NotWritten) return;
    // The editor stops being the current one before the game scene is created, not when it is
    // destroyed later.
    if (s_current == this) s_current = nullptr;
    CSceneDuskmoor* scene = CSceneDuskmoor::Create();
    if (SwitchTo(scene)) scene->LoadLevel(m_levelId, m_lux);
}

// ---- input ----

bool CSceneEditor::IsKeyHeld(int key) {
    const QVX::CInputManager* input = QVX::SEngineServices::Get().input;
    if (!input) {
        QVX::SEngineServices::ReportMissing("input service", "the scene editor reads no held keys");
        return false;
    }
    return input->IsKeyDown(key);
}

Vector CSceneEditor::Pointer() {
    const QVX::CInputManager* input = QVX::SEngineServices::Get().input;
    // Without an input service the origin serves as the pointer, so AddObject still has a position
    // to use.
    return input ? input->GetMousePosition() : Vector();
}

// Tests a square, not a circle, with its border left out: for a radius of 10 a distance of (9, 9)
// is near and (10, 0) is not.
bool CSceneEditor::IsNear(float x, float y, const Vector& pointer, float radius) {
    return std::fabs(pointer.x - x) < radius && std::fabs(pointer.y - y) < radius;
}

// The first match in m_points wins, not the closest one, when two points lie within the radius.
SEditorPoint* CSceneEditor::PointNear(const Vector& pointer) const {
    for (const auto& point : m_points)
        if (IsNear(point->x, point->y, pointer, m_pickRadius)) return point.get();
    return nullptr;
}

// The four handlers, like the default case, return ReturnCodes_NotHandled, also when they changed
// something.
CSceneEditor::ReturnCodes CSceneEditor::OnInput(ui::CBaseWidget_EventType kind, const ui::CBaseWidget_EventData& data) {
    const Vector pointer(data.x, data.y, 0.0f);
    switch (kind) {
        case ui::WidgetEvent_MouseMoveInside: return OnPointerMove(pointer);
        case ui::WidgetEvent_MouseDownInside: return OnPointerDown(pointer, data.button);
        case ui::WidgetEvent_MouseUpInside: return OnPointerUp(pointer, data.button);
        case ui::WidgetEvent_KeyUp: return OnKeyReleased(data.keyCode);
        default: return ui::ReturnCodes_NotHandled;
    }
}

// Ctrl over a toolbar button switches to moving the toolbar. Otherwise the mode decides: a dragged
// point takes its objects along, a dragged object looks for a place on the road, and without a
// drag what lies under the pointer is noted for the click that follows.
CSceneEditor::ReturnCodes CSceneEditor::OnPointerMove(const Vector& pointer) {
    if (IsKeyHeld(kKeyCtrl)) {
        for (Widget* button : {static_cast<Widget*>(m_pointsButton), static_cast<Widget*>(m_resourcesButton),
                               static_cast<Widget*>(m_buildingsButton)}) {
            if (!button || !button->HitTest(pointer)) continue;
            m_mode = Mode_DragButton;
            if (!m_draggedButton) {
                // The button gives up its touch so that the coming press can reach OnPointerDown
                // instead of clicking it; OnPointerUp gives it back.
                m_buttonUnder = button;
                button->SetCatchTouch(false);
            }
            break;
        }
        // Worked out from the start of the drag, so nothing adds up over the moves: a button at
        // (50, 20) pressed at (60, 30) stands at (90, 20) when the pointer is at (100, 30).
        if (m_draggedButton) m_draggedButton->SetPosition(m_buttonStart + (pointer - m_pointerStart));
    } else {
        m_buttonUnder = m_draggedButton = nullptr;
    }

    if (m_mode == Mode_Points) {
        if (m_draggedPoint) {
            SEditorPoint* dragged = m_draggedPoint;
            // The point keeps its old coordinates until the loop is done: this shift and the edge
            // ends below are measured against them.
            const Vector moved(pointer.x - dragged->x, pointer.y - dragged->y, 0.0f);
            for (const auto& record : m_objects) {
                if (record->p1 == dragged || record->p2 == dragged) {
                    const auto at = [&](const SEditorPoint* p) {
                        return p == dragged ? Vector(pointer.x, pointer.y, 0.0f) : Vector(p->x, p->y, 0.0f);
                    };
                    if (record->p1 && record->p2) {
                        const Vector a = at(record->p1), b = at(record->p2);
                        // Percent is a fraction from 0 to 1: between (0, 0) and (100, 0), 0.25
                        // with an offset of (0, 5) gives (25, 5).
                        record->object->SetPosition(a + (b - a) * record->percent + record->offset);
                    }
                } else if (record->point == dragged) {
                    // Moving by the same step as the point preserves the object's offset from it.
                    record->object->SetPosition(record->object->GetPosition() + moved);
                }
            }
            dragged->x = pointer.x;
            dragged->y = pointer.y;
        }
        m_hoveredPoint = PointNear(pointer);
    } else if (m_mode == Mode_Objects) {
        if (SEditorObject* record = m_draggedObject) {
            CBasePathObject* object = record->object;
            object->SetPosition(pointer);
            // The place is sought anew on every move, so the old offset and attachment go first;
            // whatever is found below sets them again.
            record->offset = Vector();
            record->onPath = false;
            record->point = record->p1 = record->p2 = nullptr;
            // Points come before edges. An edge starts at a point, and near that point its samples
            // would match as well.
            if (SEditorPoint* point = PointNear(pointer)) {
                record->point = point;
                object->SetPositionF(point->x, point->y, 0.0f);
                record->onPath = true;
            } else {
                for (size_t g = 0; g < m_points.size() && !record->onPath; ++g) {
                    SEditorPoint* from = m_points[g].get();
                    for (const SEditorLink& link : from->links) {
                        const SEditorPoint* to = link.target;
                        // Samples the edge from its start and takes the first spot near the
                        // pointer, so the object lands towards "from". On an edge from (0, 0) to
                        // (200, 0), a match at t = 0.25 puts it at (50, 0) and stores 0.25 as
                        // percent.
                        for (float t = 0.0f; t <= 1.0f; t += kEdgeStep) {
                            const float x = from->x + (to->x - from->x) * t;
                            const float y = from->y + (to->y - from->y) * t;
                            if (!IsNear(x, y, pointer, m_pickRadius)) continue;
                            record->p1 = from;
                            record->p2 = link.target;
                            record->percent = t;
                            object->SetPositionF(x, y, 0.0f);
                            record->onPath = true;
                            break;
                        }
                        if (record->onPath) break;
                    }
                }
            }
            record->dropPosition = pointer;
            // A larger y gives a higher layer, taken from the snapped position rather than from
            // the pointer.
            object->SetLayer(DepthLayer(object->GetPosition().y));
            object->SetCascadeColorChange(true);
            // Translucent red tells the user that a release here will not drop the object.
            object->SetColor(Color(record->onPath ? 0xFFFFFFFFu : 0xAAFF0000u), false);
        } else {
            if (m_selectedObject && m_selectedObject->object->GetObjectClass() == 1 && IsKeyHeld(kKeySpace))
                if (auto* building = dynamic_cast<CBaseBuilding*>(m_selectedObject->object))
                    building->SetProductPoint(pointer - building->GetPosition());
            // Cleared first, so that a click on empty ground finds nothing and ends the selection.
            m_hoveredObject = nullptr;
            for (const auto& record : m_objects)
                if (record->object->HitTest(pointer)) {
                    m_hoveredObject = record.get();
                    break;
                }
        }
    }
    return ui::ReturnCodes_NotHandled;
}

// Starts drags, and selects in object mode. It works from what the last OnPointerMove found under
// the pointer, not from a search of its own.
CSceneEditor::ReturnCodes CSceneEditor::OnPointerDown(const Vector& pointer, int button) {
    const bool ctrl = IsKeyHeld(kKeyCtrl);
    if (m_mode == Mode_DragButton) {
        if (ctrl && m_buttonUnder) {
            // Both starting positions are kept, since OnPointerMove adds the pointer's way to the
            // button's first place.
            m_draggedButton = m_buttonUnder;
            m_buttonStart = m_draggedButton->GetPosition();
            m_pointerStart = pointer;
        }
    } else if (m_mode == Mode_Objects) {
        if (button == kLeftButton && m_hoveredObject) {
            SelectObject(m_hoveredObject);
            // A plain press selects; Ctrl is needed to drag, so a click does not move an object by
            // accident.
            if (ctrl) {
                m_draggedObject = m_hoveredObject;
                m_dragStart = pointer;
            }
        }
    } else if (m_mode == Mode_Points) {
        if (button == kLeftButton && m_hoveredPoint && ctrl) {
            m_draggedPoint = m_hoveredPoint;
            m_dragStart = pointer;
        }
    }
    return ui::ReturnCodes_NotHandled;
}

CSceneEditor::ReturnCodes CSceneEditor::OnPointerUp(const Vector& pointer, int button) {
    if (m_mode == Mode_DragButton) {
        // The button under the pointer and the dragged one may differ, so touch is given back to
        // both.
        if (m_buttonUnder) m_buttonUnder->SetCatchTouch(true);
        m_buttonUnder = nullptr;
        if (m_draggedButton) {
            m_draggedButton->SetCatchTouch(true);
            SetMode(Mode_Objects);
            m_draggedButton = nullptr;
        }
    } else if (m_mode == Mode_Points) {
        if (button == kLeftButton) {
            const auto newPoint = [&] {
                // The id needs no care here: BuildDocument numbers the points when it writes them.
                auto point = std::make_unique<SEditorPoint>();
                point->x = pointer.x;
                point->y = pointer.y;
                SEditorPoint* raw = point.get();
                m_points.push_back(std::move(point));
                return raw;
            };
            // The first point has nothing to be linked to. Later ones are made by clicking empty
            // ground while a point is selected.
            if (m_points.empty()) {
                m_selectedPoint = newPoint();
            } else if (m_hoveredPoint) {
                m_selectedPoint = m_hoveredPoint;
            } else if (m_selectedPoint && !IsKeyHeld(kKeyCtrl)) {
                SEditorPoint* made = newPoint();
                LinkBothWays(m_selectedPoint, made);
                // The new point becomes the selected one, so a row of clicks draws a connected
                // road.
                m_selectedPoint = made;
            } else {
                // Ctrl on empty ground, or no selected point: the click adds nothing and leaves
                // nothing selected.
                m_selectedPoint = nullptr;
            }
            m_draggedPoint = nullptr;
        } else if (button == kRightButton) {
            m_selectedPoint = nullptr;
        }
    } else if (m_mode == Mode_Objects) {
        if (button == kLeftButton) {
            // Off the road the release does not end the drag, and the object goes on following the
            // pointer.
            if (m_draggedObject && m_draggedObject->onPath) {
                if (IsKeyHeld(kKeyShift)) {
                    SEditorObject* dropped = m_draggedObject;
                    SetMarkerVisible(dropped, false);
                    // A scripted object's id is the bare type; its record's name still has the
                    // template part, which the copy needs.
                    const std::string objectName = dropped->scripted ? dropped->name : dropped->object->GetResourceId();
                    // The dropped object stays where it is, and the copy becomes the dragged one,
                    // so Shift sets down one after another. The old object is passed along for its
                    // scripts.
                    AddObject(objectName, dropped->object);
                } else {
                    m_draggedObject = nullptr;
                }
            }
            SetMarkerVisible(m_selectedObject, false);
            // The hover is not updated during a drag, so this is the object just dropped, or the
            // new copy after Shift. Without a drag it is what lies under the pointer, or null.
            m_selectedObject = m_hoveredObject;
            SetMarkerVisible(m_selectedObject, true);
        } else if (button == kRightButton) {
            DeleteSelectedObject();
        }
    }
    return ui::ReturnCodes_NotHandled;
}

void CSceneEditor::DeleteSelectedObject() {
    SEditorObject* doomed = m_selectedObject;
    // The references go first, also when nothing is selected; the local copy is what the rest
    // works with.
    ForgetObjectReferences();
    if (!doomed) return;
    auto it = std::find_if(m_objects.begin(), m_objects.end(), [doomed](const auto& r) { return r.get() == doomed; });
    if (it == m_objects.end()) return;
    // Before the erase, as the record holds the pointer to the widget.
    DestroyObjectWidget(doomed->object);
    m_objects.erase(it);
}

// Clears whatever points at the doomed point before freeing it: links from other points, then the
// objects' places, then the editor's own references. Objects that stood on it stay in the editor,
// but BuildDocument leaves them out until they are placed again.
void CSceneEditor::DeleteSelectedPoint() {
    SEditorPoint* doomed = m_selectedPoint;
    if (!doomed) return;
    for (const auto& point : m_points)
        std::erase_if(point->links, [doomed](const SEditorLink& link) { return link.target == doomed; });
    for (const auto& record : m_objects) {
        if (record->point == doomed) record->point = nullptr;
        // An edge needs two ends, so losing one gives up both.
        if (record->p1 == doomed || record->p2 == doomed) record->p1 = record->p2 = nullptr;
    }
    ForgetPointReferences();
    std::erase_if(m_points, [doomed](const auto& p) { return p.get() == doomed; });
}

void CSceneEditor::MoveSelection(float dx, float dy) {
    if (m_mode == Mode_Objects && m_selectedObject) {
        CBasePathObject* object = m_selectedObject->object;
        object->SetPosition(object->GetPosition() + Vector(dx, dy, 0.0f));
        // The offset takes the same step, so the position minus the offset, the object's place on
        // the road, stays put while its picture moves.
        m_selectedObject->offset = m_selectedObject->offset + Vector(dx, dy, 0.0f);
    } else if (m_mode == Mode_Points && m_selectedPoint) {
        m_selectedPoint->x += dx;
        m_selectedPoint->y += dy;
    }
}

// Picks the class by resource id, and the cast then guards against an object whose id does not
// match its class. The plant bridge and the funicular react to "next" alone, so Page Up does
// nothing to them.
void CSceneEditor::ChangeVariant(bool next) {
    if (m_mode != Mode_Objects || !m_selectedObject) return;
    CBasePathObject* object = m_selectedObject->object;
    const std::string id = object->GetResourceId();
    if (id == "resource_box") {
        if (auto* box = dynamic_cast<CBoxObject*>(object)) next ? box->NextType() : box->PrevType();
    } else if (id == "obstacle_bridge") {
        if (auto* bridge = dynamic_cast<CBridgeObject*>(object)) next ? bridge->NextType() : bridge->PrevType();
    } else if (id == "building_cellar") {
        if (auto* cellar = dynamic_cast<CCellar*>(object)) next ? cellar->NextType() : cellar->PrevType();
    } else if (next && id == "obstacle_plant_bridge") {
        if (auto* bridge = dynamic_cast<CPlantBridgeObject*>(object)) bridge->NextType();
    } else if (next && id == "building_funicular") {
        if (auto* funicular = dynamic_cast<CFunicularBuilding*>(object)) funicular->ToggleLevel();
    }
}

// Chooses the scripts by mode and selection: the selected object's six, the level's three when no
// object is selected, or the selected point's two. It blocks until the text editor is closed.
void CSceneEditor::EditScripts() {
    if (m_mode == Mode_Objects && m_selectedObject) {
        CBasePathObject* object = m_selectedObject->object;
        std::string init = object->GetInitScript(), click = object->GetClickScript();
        std::string beforeTake = object->GetBeforeTakeScript(), hit = object->GetHitScript();
        std::string afterTake = object->GetAfterTakeScript(), store = object->GetStoreScript();
        const bool edited = COutsideScriptEditor::Edit(
            {{"init.lua", &init}, {"click.lua", &click}, {"before_take.lua", &beforeTake}, {"hit.lua", &hit},
             {"after_take.lua", &afterTake}, {"store.lua", &store}},
            {"store.lua", "after_take.lua", "hit.lua", "before_take.lua", "click.lua", "init.lua"});
        // The object's scripts were edited as copies; without an edit its setters are not called.
        // Changing the init script does not run it here; RerunScripted does that.
        if (!edited) return;
        object->SetInitScript(init);
        object->SetClickScript(click);
        object->SetBeforeTakeScript(beforeTake);
        object->SetHitScript(hit);
        object->SetAfterTakeScript(afterTake);
        object->SetStoreScript(store);
    } else if (m_mode == Mode_Objects) {
        // These strings are members and are edited in place; Edit leaves them unchanged when it
        // fails, so its result is not needed.
        COutsideScriptEditor::Edit(
            {{"before_init.lua", &m_beforeInit}, {"after_init.lua", &m_afterInit}, {"finish.lua", &m_finish}},
            {"finish.lua", "before_init.lua", "after_init.lua"});
    } else if (m_mode == Mode_Points && m_selectedPoint) {
        COutsideScriptEditor::Edit(
            {{"step.lua", &m_selectedPoint->stepScript}, {"init.lua", &m_selectedPoint->initScript}},
            {"step.lua", "init.lua"});
    }
}

void CSceneEditor::RerunScripted() {
    if (m_mode != Mode_Objects || !m_selectedObject) return;
    CBasePathObject* object = m_selectedObject->object;
    if (object->GetResourceId() == kScriptedType) RunScriptedInit(object, EScriptedRun::Rerun);
}

// Keys act on release, so holding one down does not repeat it. Shift and Ctrl are read at that
// moment and must still be held.
CSceneEditor::ReturnCodes CSceneEditor::OnKeyReleased(int key) {
    const float step = IsKeyHeld(kKeyShift) ? 10.0f : 1.0f;
    // Null outside object mode, so the flip, turn and layer keys have no effect while points are
    // edited.
    SEditorObject* selected = m_mode == Mode_Objects ? m_selectedObject : nullptr;
    switch (key) {
        case kKeyEscape:
            if (m_mode != Mode_Objects) SetMode(Mode_Objects);
            break;
        case kKeyPageUp: ChangeVariant(false); break;
        case kKeyPageDown: ChangeVariant(true); break;
        case kKeyLeft:
        case kKeyA: MoveSelection(-step, 0.0f); break;
        case kKeyUp:
        case kKeyW: MoveSelection(0.0f, -step); break;
        case kKeyRight:
        case kKeyD: MoveSelection(step, 0.0f); break;
        case kKeyDown:
        case kKeyS: MoveSelection(0.0f, step); break;
        case kKeyInsert:
            if (m_mode == Mode_Points && m_selectedPoint && m_hoveredPoint && m_hoveredPoint != m_selectedPoint) {
                if (!Links(m_hoveredPoint, m_selectedPoint)) LinkBothWays(m_selectedPoint, m_hoveredPoint);
                // The selection moves on to the hovered point even if the link was there already,
                // so further points can be joined in a chain.
                m_selectedPoint = m_hoveredPoint;
            }
            break;
        case kKeyDelete:
            if (m_mode == Mode_Objects) DeleteSelectedObject();
            if (m_mode == Mode_Points) DeleteSelectedPoint();
            break;
        case kKeyC:
            if (IsKeyHeld(kKeyCtrl)) Clear();
            break;
        case kKeyF:
            if (selected) selected->object->ToggleFlip();
            break;
        case kKeyX:
        case kKeyZ:
            if (selected) {
                Widget* container = selected->object->GetObjectContainer();
                // X turns by 5 degrees and Z by -5; with Shift it is 45 and -45. The sum is not
                // folded here: three steps from 350 are saved as 365 and come back from LoadLevel
                // as 5.
                const float turn = (IsKeyHeld(kKeyShift) ? 45.0f : 5.0f) * (key == kKeyX ? 1.0f : -1.0f);
                container->SetRotation(container->GetRotation() + turn);
            }
            break;
        case kKeyF1:
            // F1 and F2 hold the field layer between 0 and 5; at 0 DrawOverlay shows no number.
            if (selected) selected->object->SetFieldLayer(std::max(0, selected->object->GetFieldLayer() - 1));
            break;
        case kKeyF2:
            if (selected) selected->object->SetFieldLayer(std::min(5, selected->object->GetFieldLayer() + 1));
            break;
        case kKeyF3: LeaveToGame(); break;
        case kKeyF5: EditScripts(); break;
        case kKeyF6: RerunScripted(); break;
        default: break;
    }
    return ui::ReturnCodes_NotHandled;
}

// ---- overlay ----

CSceneEditor::ReturnCodes CSceneEditor::DrawAfterChildren(QVX::CRenderState& state) {
    if (QVX::CRender* render = state.GetRender()) DrawOverlay(*render, state);
    return ui::ReturnCodes_NotHandled;
}

// Draws the road graph, the guides for the next point, the selected object's lines and the field
// layer numbers. It changes no record; the one widget it moves, the layer label, is put back at
// the end.
void CSceneEditor::DrawOverlay(QVX::CRender& render, QVX::CRenderState& state) {
    // Road coordinates are those of the field's children: drawn where they stand.
    QVX::Matrix3 local;
    // Collects the transforms from the field up to and including the editor, the inner one first.
    // What lies above the editor comes from the state's top matrix below, so stopping at "this"
    // avoids applying it twice.
    for (Widget* frame = m_field ? m_field : this; frame; frame = frame->GetParent()) {
        QVX::Matrix3 step;
        step.SetFromTransform(frame->GetTransform(), frame->IsChildrenUseHotSpot());
        local.Multiply(step);
        if (frame == this) break;
    }
    QVX::Matrix3 toWorld = local;
    toWorld.Multiply(state.Top());
    const auto line = [&](float width, float x1, float y1, float x2, float y2, Color color) {
        const Vector a = toWorld.TransformPoint(Vector(x1, y1, 0.0f));
        const Vector b = toWorld.TransformPoint(Vector(x2, y2, 0.0f));
        render.DrawLine(width, a.x, a.y, b.x, b.y, color);
    };
    // A filled rectangle drawn as one thick line: width 10 and half length 10 give 20 by 10,
    // centred on (x, y).
    const auto bar = [&](float width, float halfLength, float x, float y, Color color) {
        line(width, x - halfLength, y, x + halfLength, y, color);
    };
    const bool graph = m_mode == Mode_Points || (m_mode == Mode_Objects && m_draggedObject);
    // While an object is dragged the graph is a faint background: an opacity of 190 becomes 57.
    const float u = m_mode == Mode_Points ? 1.0f : 0.3f;
    if (graph) {
        const SEditorObject* dragged = m_draggedObject;
        for (const auto& point : m_points) {
            const SEditorPoint* p = point.get();
            Color color = Alpha(0xFFFFFF, (p == m_hoveredPoint || p == m_selectedPoint ? 255.0f : 190.0f) * u);
            // Red shows where the dragged object would attach: its point, or the two ends of its
            // edge.
            const bool red = dragged && (dragged->point == p || dragged->p1 == p || dragged->p2 == p);
            if (red) color = Color(0xFFFF0000u);
            bar(m_pickRadius, m_pickRadius, p->x, p->y, color);
            if (dragged && dragged->point == p)
                for (const SEditorLink& link : p->links)
                    bar(m_pickRadius, m_pickRadius, link.target->x, link.target->y, Color(0xFFFF0000u));
            // Links are drawn from their owner, so a two-way link is drawn twice and looks denser
            // than a one-way link.
            for (const SEditorLink& link : p->links)
                line(2.0f, link.target->x, link.target->y, p->x, p->y, Alpha(0xFFFFFF, 120.0f * u));
        }
        // Previews the point a click would add; over an existing point or during a drag no point
        // would be made, so it is left out.
        if (m_selectedPoint && !m_draggedPoint && !m_hoveredPoint) {
            const Vector pointer = Pointer();
            const SEditorPoint* s = m_selectedPoint;
            const float length = std::hypot(pointer.x - s->x, pointer.y - s->y);
            for (int k = 0; k < 8; ++k) {
                // 0.785 is about an eighth of a turn in radians, so the eight rays lie 45 degrees
                // apart, with the pointer's distance as their length: a help for straight and
                // diagonal roads.
                const float angle = static_cast<float>(k) * 0.785f;
                line(2.0f, s->x, s->y, s->x + std::cos(angle) * length, s->y + std::sin(angle) * length,
                     Color(0xC8FF7850u));
            }
            line(2.0f, pointer.x, pointer.y, s->x, s->y, Color(0xC85078FFu));
            bar(m_pickRadius, m_pickRadius, pointer.x, pointer.y, Alpha(0x00FFFF, 120.0f * u));
        }
    }
    if (m_mode == Mode_Objects && m_selectedObject) {
        CBasePathObject* object = m_selectedObject->object;
        const Vector at = object->GetPosition();
        if (object->GetObjectClass() == 1)
            if (const auto* building = dynamic_cast<const CBaseBuilding*>(object)) {
                const Vector product = building->GetProductPoint();
                line(2.0f, product.x, product.y, at.x, at.y, Color(0x96B478FFu));
                bar(m_pickRadius, m_pickRadius, product.x, product.y, Color(0xDC5078FFu));
            }
        // The place on the road, before the offset: a position of (100, 60) with an offset of (10,
        // -5) gives (90, 65). The line shows how far the object was nudged.
        const Vector place = at - m_selectedObject->offset;
        line(1.0f, place.x, place.y, at.x, at.y, Color(0xFFB478FFu));
        bar(5.0f, 5.0f, place.x, place.y, Color(0xDC50FF78u));
    }
    // PushMatrix stands last in the condition, so it runs when the other tests have passed and is
    // matched by the PopMatrix below.
    if (m_layerLabel && ConfigInt("morvane_version", 1) > 3 && state.PushMatrix()) {
        // The label is drawn by hand from here, outside its parent's drawing, so the field's
        // transform has to be applied first.
        state.MultMatrix(local);
        auto* text = dynamic_cast<ui::CTextWidget*>(m_layerLabel);
        for (const auto& record : m_objects) {
            const int layer = record->object->GetFieldLayer();
            if (layer <= 0) continue;
            m_layerLabel->SetPosition(record->object->GetPosition() + Vector(20.0f, 0.0f, 0.0f));
            if (text) text->SetText(QVX::Utf8ToUtf16(std::to_string(layer)));
            // Text and position have just changed for this object, so the layout is brought up to
            // date before the label is drawn.
            m_layerLabel->UpdateLayout();
            m_layerLabel->DrawTree(state);
        }
        state.PopMatrix();
        // Moved away again, so that drawing it as an ordinary child of the field does not leave a
        // number standing by the last object.
        m_layerLabel->SetPosition(kLabelAway);
    }
}
