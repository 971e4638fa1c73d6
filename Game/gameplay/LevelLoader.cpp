/*
 * Builds a level into the field from its folder's scene.xml, which gives the widget layer, and
 * path.xml, which gives the road, the objects and the script texts. Points come first, then links,
 * then objects; objects that stand on a link then split it with a point of their own. Workers, the
 * hero and a point beyond the finish go onto the finished road. The steps share the loader's
 * members, so their order in Load matters. Bad data is mostly reported and left out while loading
 * goes on.
 */
#include "gameplay/LevelLoader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Logger.h"
#include "core/ResourceManager.h"
#include "core/TimeManager.h"
#include "core/ValuesStore.h"
#include "core/XMLResource.h"
#include "gameplay/Ballance.h"
#include "gameplay/Field.h"
#include "gameplay/FieldObject.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/GameConfig.h"
#include "gameplay/GamePoint.h"
#include "gameplay/LevelScripts.h"
#include "gameplay/PathObjectFactory.h"
#include "gameplay/PersonsPool.h"
#include "gameplay/SceneDuskmoor.h"
#include "platform/Console.h"
#include "ui/BaseWidget.h"

namespace {

using QVX::stratum::ui::CBaseWidget;

constexpr int kFieldLayerTag = 300;
constexpr const char* kHeroScreen = "xml/screens/game/morvane.xml";
constexpr const char* kWorkerScreen = "xml/screens/game/worker.xml";
// Collectibles of the lux edition; other editions never show them.
constexpr const char* kLuxCollectibles[] = {"cat_trophy",     "princess_billboard", "death_scythe", "lux_king_sheep",
                                            "princess_boot",  "surikat_trophy",     "morvane_trophy", "food_trophy",
                                            "shoe_trophy",    "toy_trophy"};

void ReportError(const std::string& message) { QVX::GetLog().WriteError(message); }

float Distance(const QVX::Vector& a, const QVX::Vector& b) {
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Makes a one-way link; a two-way road takes a second call with the ends swapped. The two lists
// run in parallel: distances[i] belongs to neighbours[i], so both must change together.
void Link(SGamePoint* from, SGamePoint* to) {
    from->neighbours.push_back(to);
    from->distances.push_back(Distance(from->position, to->position));
}

// Removes the first link from `from` to `to` with its distance; none is fine.
void Unlink(SGamePoint* from, SGamePoint* to) {
    auto it = std::find(from->neighbours.begin(), from->neighbours.end(), to);
    if (it == from->neighbours.end()) return;
    // Taken before the erase, which invalidates the iterator; the same index then finds the
    // distance.
    const auto index = std::distance(from->neighbours.begin(), it);
    from->neighbours.erase(it);
    if (index < static_cast<std::ptrdiff_t>(from->distances.size())) from->distances.erase(from->distances.begin() + index);
}

// Coordinates far beyond any canvas (or not numbers) would overflow the depth layers made of them.
constexpr double kMaxCoordinate = 1e6;

// A depth layer from a position; an object's own "y" is read unchecked by the object.
int32_t DepthLayer(float layer) {
    // NaN would pass through std::clamp, and casting it to an integer is undefined, so it is
    // sorted out first. The clamp stays inside the int32 limit of 2147483647.
    if (!std::isfinite(layer)) return 0;
    return static_cast<int32_t>(std::clamp(layer, -2.0e9f, 2.0e9f));
}

// A missing attribute or text without a number gives 0 with no report, as strtod does. Only a
// value that is not finite or lies beyond kMaxCoordinate is reported.
float ReadReal(const pugi::xml_node& node, const char* name) {
    const char* text = node.attribute(name).value();
    const double value = std::strtod(text, nullptr);
    if (std::isfinite(value) && std::fabs(value) <= kMaxCoordinate) return static_cast<float>(value);
    QVX::GetLog().WriteError(std::string("Level: the ") + node.name() + " attribute \"" + name + "\" is \"" + text +
                             "\", outside the canvas; 0 is used");
    return 0.0f;
}

bool IsLuxCollectible(const std::string& id) {
    for (const char* name : kLuxCollectibles)
        if (id == name) return true;
    return false;
}

QVX::CValuesStore* Config() { return QVX::CGameApplication::GetConfig(); }

// Asks only whether the key exists, in whichever of the four types. A key set to false still
// counts, which PlaceStableWorkers relies on for its per-level keys.
bool ConfigHasKey(const std::string& key) {
    const QVX::CValuesStore* config = Config();
    return config && (config->HasInt(key) || config->HasBool(key) || config->HasFloat(key) || config->HasString(key));
}

}  // namespace

// The loader is a temporary: its members last for this one load, and only what it puts into the
// field and the scene stays.
void CField::LoadLevel(int32_t levelId, bool lux) { CLevelLoader(*this, levelId, lux).Load(); }

std::string CLevelLoader::LevelFolder(int32_t levelId, bool lux) {
    return std::string(lux ? "xml/levels_lux/" : "xml/levels/") + std::to_string(levelId);
}

CLevelLoader::CLevelLoader(CField& field, int32_t levelId, bool lux)
    : m_field(field), m_levelId(levelId), m_lux(lux), m_folder(LevelFolder(levelId, lux)),
      m_pathFile(m_folder + "/path.xml") {}

void CLevelLoader::Load() {
    // Without the key m_version keeps its initial value. LoadObjects compares it with 3 to choose
    // how depth is worked out.
    if (const QVX::CValuesStore* config = Config(); config && config->HasInt("morvane_version"))
        config->GetInt("morvane_version", m_version);
    ResetLevelState();
    const SLevelBallance& balance =
        m_lux ? CBallance::GetInstance()->GetLuxLevel(m_levelId) : CBallance::GetInstance()->GetLevel(m_levelId);
    CPersonsPool* pool = CPersonsPool::GetInstance();
    pool->ResetForLevel();
    // Must come before LoadObjects, which hands the field's skin to each object.
    m_field.SetSkin(balance.skin);
    m_field.SetSelectedObject(nullptr);
    const double levelStart = Now();

    if (ILevelScripts* scripts = Scripts()) scripts->ResetLevel();
    // Sets m_layer, the parent that objects, workers and the hero are added to further down.
    LoadScene();
    OpenPath();
    if (IFieldPerson* hero = pool->GetMorvane()) hero->ChangeSkin(kHeroScreen);
    // Its text comes from OpenPath. It runs before LoadPoints replaces the field's points, so it
    // cannot work on this level's road.
    RunLevelScript(m_beforeInit);

    const double pathStart = Now();
    // The order holds the road together: links may lead to later points, so all points must exist
    // first. Lux objects go before PlaceObjectsOnLinks, so that a dropped one does not split a
    // link, and before AddObjectsToLayer, while no parent holds them yet.
    LoadPoints();
    LoadLinks();
    LoadObjects();
    DropLuxCollectibles();
    PlaceObjectsOnLinks();
    AddObjectsToLayer();
    m_field.MarkRoadChanged();
    PrintTiming("Time to load path", pathStart, Now());
    // The last step that reads the document is done; the script texts were copied into members and
    // the field.
    ReleasePath();

    const double workersStart = Now();
    PlaceWorkers();
    PrintTiming("Time to load workers", workersStart, Now());
    // Has to follow PlaceWorkers, which gives the field its worker list and sets the jobs of
    // placed workers after the first back to 0.
    PlaceStableWorkers();
    PlaceHero();
    // Before the after_init script, so that the script already sees the moved finish point.
    AddPointBeyondFinish();
    RunLevelScript(m_afterInit);
    PrintTiming("Time to load level", levelStart, Now());
}

// Drops the field's pointers into the level before. LoadPoints deletes those points, and
// PlaceWorkers, PlaceHero and AddPointBeyondFinish act on any house, hero or finish point that is
// not null, so a stale one would be used after its deletion.
void CLevelLoader::ResetLevelState() {
    m_field.SetFinishPoint(nullptr);
    m_field.SetHousePoint(nullptr);
    m_field.SetMorvanePoint(nullptr);
    m_field.SetFrenkyPoint(nullptr);
    m_field.SetMasterPoint(nullptr);
    m_field.SetWarriorBuilding(nullptr);
    m_field.SetMasterBuilding(nullptr);
    m_field.SetLevelId(m_levelId);
    m_field.ClearGuards();
    m_field.m_buildings.clear();
    m_field.SetFrenky(nullptr);
    m_field.SetMaster(nullptr);
    m_field.SetMorvane(nullptr);
}

void CLevelLoader::LoadScene() {
    // Cleared before the first early return, so that a failed load leaves no container or layer of
    // the level before in the field.
    m_field.SetSceneContainer(nullptr);
    m_field.SetFieldLayer(nullptr);
    m_scene = CSceneDuskmoor::GetCurrent();
    if (!m_scene) {
        ReportError("Level " + m_folder + ": no in-game scene; scene.xml is not loaded");
        return;
    }
    Widget* container = m_scene->GetSceneContainer();
    m_field.SetSceneContainer(container);
    if (!container) {
        ReportError("Level " + m_folder + ": the in-game scene has no child 300; scene.xml is not loaded");
        return;
    }
    container->LoadFromXML(m_folder + "/scene.xml");
    container->SetCatchTouch(true);
    m_layer = container->GetChildByTag(kFieldLayerTag, false);
    if (!m_layer) {
        // The objects and persons still need a parent that the level takes away with it.
        ReportError("Level " + m_folder + "/scene.xml has no field layer (a child with tag 300); the scene "
                    "container holds the objects instead");
        m_layer = container;
    }
    m_field.SetFieldLayer(m_layer);
}

// Keeps the resource in m_pathResource until ReleasePath, because the nodes taken here are only
// handles into its document. On an early return the nodes stay empty, and the loops over their
// children then run zero times.
void CLevelLoader::OpenPath() {
    m_cache = QVX::SEngineServices::Get().cache;
    if (!m_cache) {
        QVX::SEngineServices::ReportMissing("resource cache", "level '" + m_pathFile + "' not loaded");
        return;
    }
    m_pathResource = m_cache->GetResource(m_pathFile);
    auto* xml = dynamic_cast<QVX::CXMLResource*>(m_pathResource);
    // A null resource casts to null as well, so only a file of another kind gets the report below.
    if (!xml) {
        if (m_pathResource) ReportError("Not a level file - " + m_pathFile);
        return;
    }
    // The cache has reported a missing file; a cut document would give half a road, so none.
    if (xml->IsMalformed()) ReportPath("cannot be read: " + xml->DescribeParseError() + "; the level has no road");
    if (!xml->GetParseResult()) return;
    pugi::xml_document& document = xml->GetDocument();
    // The three sections stand side by side at the top of the document, not under a common root.
    m_pointsNode = document.child("points");
    m_objectsNode = document.child("objects");
    const pugi::xml_node settings = document.child("settings");
    // A missing attribute reads as empty text, which RunLevelScript skips.
    m_beforeInit = settings.attribute("before_init").value();
    m_afterInit = settings.attribute("after_init").value();
    // Only stored in the field; the loader does not run it.
    m_field.SetFinishScript(settings.attribute("finish").value());
}

// Keeps the rule that a point's id is its index in m_field.m_points. Element k always becomes
// point k, even when its own id disagrees: a third element with id 5 stays as point 2 but is
// marked in m_leftOut, and LoadLinks gives it no links in either direction.
void CLevelLoader::LoadPoints() {
    for (SGamePoint* point : m_field.m_points) SGamePoint::Delete(point);
    m_field.m_points.clear();
    // Collected into a vector so that LoadLinks can reach the element of point k by index.
    for (pugi::xml_node element : m_pointsNode.children("point")) m_pointElements.push_back(element);
    m_field.m_points.reserve(m_pointElements.size());
    m_leftOut.assign(m_pointElements.size(), false);
    for (size_t k = 0; k < m_pointElements.size(); ++k) {
        const pugi::xml_node element = m_pointElements[k];
        auto* point = new SGamePoint;
        point->id = static_cast<int32_t>(k);
        point->position = QVX::Vector(ReadReal(element, "x"), ReadReal(element, "y"), 0.0f);
        point->type = SGamePoint::kPlain;
        // Ids index the list: a point with another id stays in its place without links or scripts.
        const int id = element.attribute("id").as_int();
        // A missing id reads as 0, so it passes for the first point and leaves out a later one.
        if (id != static_cast<int>(k)) {
            m_leftOut[k] = true;
            ReportPath("point " + std::to_string(k) + " has the id " + std::to_string(id) +
                       ", not its place in the list; left out of the road");
        } else {
            point->stepScript = element.attribute("stepS").value();
        }
        // Stored before its script runs, as RunPointScript looks the point up by index. That
        // script sees the points up to this one and no links yet.
        m_field.m_points.push_back(point);
        if (!m_leftOut[k]) {
            if (const pugi::xml_attribute init = element.attribute("initS")) RunPointScript(static_cast<int>(k), init.value());
        }
    }
}

// Each element makes links only from its own point; the way back needs an entry at the other
// point.
void CLevelLoader::LoadLinks() {
    const int count = static_cast<int>(m_pointElements.size());
    for (int k = 0; k < count; ++k) {
        if (m_leftOut[k]) continue;
        SGamePoint* point = m_field.m_points[k];
        int index = -1;
        for (pugi::xml_node link : m_pointElements[k].child("neighbours").children("neighbour")) {
            // Counted before the ignore test, so the number in a report is the entry's place in
            // the file.
            ++index;
            if (link.attribute("ignore").as_bool()) continue;
            const int to = link.attribute("id").as_int();
            const std::string where = "point " + std::to_string(k) + ", link " + std::to_string(index);
            // The range is tested first, as m_leftOut[to] may only be read for an index inside the
            // list.
            if (to < 0 || to >= count || m_leftOut[to]) {
                ReportPath(where + ": no point " + std::to_string(to) + "; the link is left out");
            } else if (to == k) {
                ReportPath(where + " leads back to the point itself; the link is left out");
            } else {
                Link(point, m_field.m_points[to]);
            }
        }
    }
}

void CLevelLoader::LoadObjects() {
    m_field.m_objects.clear();
    const CPathObjectFactory& factory = CPathObjectFactory::GetInstance();
    size_t k = 0;
    for (pugi::xml_node element : m_objectsNode.children("object")) {
        // Skipped elements count too, so reports name the object's place in the file.
        const size_t index = k++;
        const std::string type = element.attribute("type").value();
        // An unregistered type and a factory that returns null end in the same report.
        CBaseWidget* widget = factory.IsRegistered(type) ? factory.CreateByName(type) : nullptr;
        if (!widget) {
            ReportError("Type is not register: " + type);
            continue;
        }
        auto* object = dynamic_cast<IFieldObject*>(widget);
        if (!object) {
            ReportPath("object " + std::to_string(index) + ": the type \"" + type + "\" makes no field object; skipped");
            // Nothing holds the widget yet, so it has to be destroyed here.
            widget->Destroy();
            continue;
        }
        object->SetSkin(m_field.GetSkin());
        object->LoadFromNode(element);
        object->UpdateRequirements();
        // Read after LoadFromNode, once the object has taken its values from the element.
        const float y = widget->GetPosition().y;
        // Above version 3 the field layer outweighs y: layer 2 at y 350 gives 2350 and lies over
        // layer 1 at y 900 with 1900. Up to version 3 y alone decides.
        const float layer = m_version > 3 ? static_cast<float>(object->GetFieldLayer()) * 1000.0f + y : y;
        // SetLayer re-sorts a parent that keeps its children sorted.
        widget->SetLayer(DepthLayer(layer));
        const std::string id = object->GetResourceId();
        if (id == "building_warrior") {
            m_field.SetWarriorBuilding(object);
            m_field.SetFrenkyPoint(object->GetPoint());
        } else if (id == "building_master") {
            m_field.SetMasterPoint(object->GetPoint());
            m_field.SetMasterBuilding(object);
        }
        if (object->GetObjectClass() == 1) m_field.m_buildings.push_back(object);
        // At this moment the object has no parent and is not in m_field.m_objects; a building is
        // already in m_buildings.
        RunObjectScript(object, object->GetInitScript());
        m_objects.push_back({object, widget, index});
        m_field.m_objects.push_back(object);
    }
}

// The "lux" setting decides, not the loader's m_lux, so collectibles can go from a level of either
// folder.
void CLevelLoader::DropLuxCollectibles() {
    if (ConfigBool("lux")) return;
    std::erase_if(m_objects, [this](const SLoadedObject& loaded) {
        if (!IsLuxCollectible(loaded.object->GetResourceId())) return false;
        // Both field lists give up the pointer before the widget is destroyed; otherwise they
        // would keep a dangling one.
        std::erase(m_field.m_objects, loaded.object);
        std::erase(m_field.m_buildings, loaded.object);
        loaded.widget->Destroy();
        return true;
    });
}

// Splits a link for each object that names its two ends but has no point. Objects A and B on the
// link x to n turn it into x - p - q - n, with p for A and q for B. The chain follows the order of
// m_objects, not the percent values. The new links run both ways, even where the file had only one
// direction.
void CLevelLoader::PlaceObjectsOnLinks() {
    std::vector<SGamePoint*>& points = m_field.m_points;
    // New ids go on from the list's size: with 10 points the first new one gets 10, which is also
    // its index once the created points are appended in the same order.
    int32_t count = static_cast<int32_t>(points.size());
    // Held apart, as growing the list inside the loop over it would invalidate the loop's
    // iterators.
    std::vector<SGamePoint*> created;
    // Recorded while walking the links, applied afterwards, so the walk sees the file's links.
    std::map<SGamePoint*, std::vector<SGamePoint*>> additions;
    std::vector<std::pair<SGamePoint*, SGamePoint*>> removals;
    for (SGamePoint* x : points) {
        for (SGamePoint* n : x->neighbours) {
            SGamePoint* previous = x;
            for (const SLoadedObject& loaded : m_objects) {
                IFieldObject* object = loaded.object;
                // Only the direction from P1 to P2 matches, so the opposite link does not place
                // the object again; the point test does the same for a repeated link.
                if (object->GetPoint() || object->GetP1() != x || object->GetP2() != n) continue;
                auto* p = new SGamePoint;
                p->id = count++;
                const float percent = object->GetPercent();
                // The percent is a fraction of the way from P1 to P2: 0.25 between x 100 and 300
                // gives 150.
                p->position = QVX::Vector(x->position.x + (n->position.x - x->position.x) * percent,
                                          x->position.y + (n->position.y - x->position.y) * percent, 0.0f);
                p->type = SGamePoint::kPlain;
                created.push_back(p);
                // For the second object on a link, previous is the first one's new point. The link
                // between that point and n is then taken out again, which leaves a plain chain.
                removals.emplace_back(previous, n);
                removals.emplace_back(n, previous);
                additions[previous].push_back(p);
                additions[n].push_back(p);
                additions[p].push_back(previous);
                additions[p].push_back(n);
                previous = p;
                object->SetPoint(p);
            }
        }
    }
    points.insert(points.end(), created.begin(), created.end());
    // Links are added before any are removed, because some of the removals are for links that only
    // these additions create. A reverse link the file never had is no trouble to Unlink.
    for (auto& [from, list] : additions)
        for (SGamePoint* to : list) Link(from, to);
    for (auto& [from, to] : removals) Unlink(from, to);

    for (const SLoadedObject& loaded : m_objects) {
        IFieldObject* object = loaded.object;
        // Both ends are known but no link from P1 to P2 was met; one that runs only the other way
        // does not count.
        if (object->GetPoint() || !object->GetP1() || !object->GetP2()) continue;
        ReportPath("object " + std::to_string(loaded.element) + " (\"" + object->GetResourceId() +
                   "\") stands on the link " + std::to_string(object->GetP1()->id) + " -> " +
                   std::to_string(object->GetP2()->id) + ", which the road lacks; it gets no road point");
    }
}

void CLevelLoader::AddObjectsToLayer() {
    if (m_layer) {
        // Waits until the lux objects are gone, so m_objects holds just those that stay.
        for (const SLoadedObject& loaded : m_objects) m_layer->AddChild(loaded.widget);
        return;
    }
    // Nothing else would ever take them away.
    if (!m_objects.empty())
        ReportError("Level " + m_folder + ": no field layer; its " + std::to_string(m_objects.size()) +
                    " objects are dropped");
    // The field's lists and the two building pointers refer to these same objects, so they are
    // cleared along with them. The road points are separate and stay.
    for (const SLoadedObject& loaded : m_objects) loaded.widget->Destroy();
    m_objects.clear();
    m_field.m_objects.clear();
    m_field.m_buildings.clear();
    m_field.SetWarriorBuilding(nullptr);
    m_field.SetMasterBuilding(nullptr);
}

void CLevelLoader::ReleasePath() {
    // Also gives back a resource that OpenPath refused as not a level file.
    if (m_cache && m_pathResource) m_cache->ReleaseResource(m_pathResource);
    m_pathResource = nullptr;
    // The nodes point into the released document and must not be used again.
    m_pointsNode = {};
    m_objectsNode = {};
    m_pointElements.clear();
}

void CLevelLoader::PlaceWorkers() {
    const int maxWorkers = ConfigInt("max_workers", 0);
    const std::vector<IFieldPerson*>& workers = CPersonsPool::GetInstance()->GetWorkers();
    // The field gets the whole pool, although only the first "max_workers" are placed below.
    m_field.SetWorkers(workers);
    if (SGamePoint* house = m_field.GetHousePoint()) {
        // Keeps the loop inside the pool when the setting asks for more workers than there are.
        const int count = std::min(maxWorkers, static_cast<int>(workers.size()));
        if (count < maxWorkers)
            ReportError("Level " + m_folder + ": \"max_workers\" is " + std::to_string(maxWorkers) + " but the pool has " +
                        std::to_string(workers.size()) + " workers");
        for (int i = 0; i < count; ++i) {
            IFieldPerson* worker = workers[i];
            worker->SetCurrentPointId(house->id);
            worker->GetWidget()->SetPosition(house->position);
            worker->SetHomePoint(house);
            if (m_layer) m_layer->AddChild(worker->GetWidget());
            // The first worker keeps its job; the others start from job 0, and SetStableWorkers
            // may then give some of them job 1.
            if (i > 0 && worker->GetJob() != 0) worker->SetJob(0);
        }
    }
    m_field.SetWorkersSkin(kWorkerScreen);
}

// Gives job 1 to workers 1 to count and leaves worker 0 out. A pool of 3 has last = 2, so a count
// of 3 is reported and cut to 2. With an empty pool last is -1 and the loop does not run.
void CLevelLoader::SetStableWorkers(const std::vector<IFieldPerson*>& workers, int count) {
    if (count <= 0) return;
    const int last = static_cast<int>(workers.size()) - 1;
    if (count > last) {
        ReportError("Stable workers: " + std::to_string(count) + " asked, the pool has workers 1 to " +
                    std::to_string(last) + "; stopping at the last");
        count = last;
    }
    for (int i = 1; i <= count; ++i) workers[i]->SetJob(1);
}

void CLevelLoader::PlaceStableWorkers() {
    int count = CBallance::GetInstance()->GetHouseLevel(0);
    if (!ConfigBool("stable_workers_mode")) return;
    // The scene's answer comes first; the loader's own flag serves only when there is no scene.
    const bool luxLevel = m_scene ? m_scene->IsLuxLevel() : m_lux;
    const std::string key =
        std::string(luxLevel ? "stable_workers_mode_lux_" : "stable_workers_mode_") + std::to_string(m_levelId);
    // The key's mere presence takes one off: with a count of 3, level 7 and
    // "stable_workers_mode_7" in the settings, workers 1 and 2 get the job.
    if (ConfigHasKey(key)) --count;
    SetStableWorkers(m_field.GetWorkers(), count);
}

void CLevelLoader::PlaceHero() {
    SGamePoint* point = m_field.GetMorvanePoint();
    // A level without a hero point is no error; the field's hero stays null from ResetLevelState.
    if (!point) return;
    IFieldPerson* hero = CPersonsPool::GetInstance()->GetMorvane();
    if (!hero) {
        ReportError("Level " + m_folder + ": the level has a hero point but there is no hero");
        return;
    }
    m_field.SetMorvane(hero);
    CBaseWidget* widget = hero->GetWidget();
    hero->SetCurrentPointId(point->id);
    widget->SetPosition(point->position);
    hero->SetHomePoint(point);
    // Depth is y alone here, so the hero sorts by y against objects of field layer 0.
    widget->SetLayer(DepthLayer(point->position.y));
    // The hero comes from the pool and not from the level's files, so visibility and colour are
    // set outright, whatever they were before.
    widget->SetVisible(true);
    widget->SetColor(QVX::Color(255, 255, 255, 255), true);
    if (m_layer) m_layer->AddChild(widget);
}

// Extends the road past the finish by one more step in the same direction, then makes the new
// point the finish. With the finish at (500, 300) and its first neighbour at (450, 280), the new
// point lies at (550, 320). It needs the final links, so it runs after PlaceObjectsOnLinks.
void CLevelLoader::AddPointBeyondFinish() {
    SGamePoint* finish = m_field.GetFinishPoint();
    if (!finish) return;
    // front() on an empty list is undefined, and without a neighbour there is no direction to
    // extend.
    if (finish->neighbours.empty()) {
        ReportPath("the finish point " + std::to_string(finish->id) + " has no neighbours; no point beyond it");
        return;
    }
    const SGamePoint* first = finish->neighbours.front();
    auto* beyond = new SGamePoint;
    // The size before the push_back below, so the id is again the index.
    beyond->id = static_cast<int32_t>(m_field.m_points.size());
    beyond->position = QVX::Vector(finish->position.x + (finish->position.x - first->position.x),
                                   finish->position.y + (finish->position.y - first->position.y), 0.0f);
    beyond->type = SGamePoint::kPlain;
    Link(beyond, finish);
    Link(finish, beyond);
    m_field.SetFinishPoint(beyond);
    m_field.m_points.push_back(beyond);
    // The road has changed again since Load marked it.
    m_field.MarkRoadChanged();
}

// Returns null without a runner, so callers must test it. The flag limits the report to one per
// load, however many scripts are asked for.
ILevelScripts* CLevelLoader::Scripts() {
    ILevelScripts* scripts = ILevelScripts::GetInstalled();
    if (!scripts && !m_noScriptsReported) {
        m_noScriptsReported = true;
        ReportError("Level " + m_folder + ": no level script runner; the level's scripts do not run");
    }
    return scripts;
}

void CLevelLoader::RunLevelScript(const std::string& text) {
    if (text.empty()) return;
    if (ILevelScripts* scripts = Scripts()) scripts->RunLevelScript(text);
}

// The index must already be in m_field.m_points.
void CLevelLoader::RunPointScript(int index, const std::string& text) {
    if (text.empty()) return;
    if (ILevelScripts* scripts = Scripts()) scripts->RunPointScript(m_field.m_points[index], text);
}

void CLevelLoader::RunObjectScript(IFieldObject* object, const std::string& text) {
    if (text.empty()) return;
    if (ILevelScripts* scripts = Scripts()) scripts->RunObjectScript(object, text);
}

void CLevelLoader::ReportPath(const std::string& message) const { ReportError(m_pathFile + ": " + message); }

// Milliseconds, from the engine's timer or else the steady clock. Only the difference between two
// calls means anything, as the steady clock's start is arbitrary.
double CLevelLoader::Now() const {
    if (QVX::ITimeManager* timer = QVX::SEngineServices::Get().timer) return timer->GetTime();
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void CLevelLoader::PrintTiming(const char* what, double since, double now) {
    // The cast drops the fraction: 12.9 prints as 12ms.
    const int ms = static_cast<int>(now - since);
    QVX::platform::ConsolePrint(QVX::platform::ConsoleKind::Success, std::string(what) + ": " + std::to_string(ms) + "ms");
}
