/*
 * Reads the object types and item aliases from XML into two maps that the rest of the game looks
 * up by id. The first GetInstance call runs Load, which reads the aliases before the objects
 * because item ids are resolved while the object records are built. A fault in a polygon or a
 * missing top element is reported and the rest is still read. Records are handed out by reference
 * into the map, so Reload ends the life of each one given out before.
 */
#include "gameplay/ObjectsConfig.h"

#include <vector>

#include "core/GameApplication.h"
#include "core/ValuesStore.h"
#include "gameplay/ConfigFile.h"
#include "gameplay/ItemNames.h"

namespace {

constexpr const char* kAliasesFile = "xml/config/aliases.xml";
constexpr const char* kObjectsFile = "xml/config/objects.xml";

// A missing element needs no check by the caller: pugixml returns a null node, whose attributes
// are null too, and ReadReal gets those.
QVX::Vector ReadOffset(const pugi::xml_node& node) {
    return QVX::Vector(CConfigFile::ReadReal(node.attribute("x")), CConfigFile::ReadReal(node.attribute("y")), 0.0f);
}

// Keeps the good points in file order and drops the faulty ones. "0,0;5;10,0" reports point 1 and
// returns the two points (0, 0) and (10, 0). Numbers after the second in a point are ignored.
std::vector<QVX::Vector> ReadPolygon(const CConfigFile& file, const std::string& where, const char* data) {
    std::vector<QVX::Vector> polygon;
    int index = 0;
    for (std::string_view point : CConfigFile::Split(data, ';')) {
        // The index advances before the checks, so a message gives the point's place in the data
        // even after earlier points were skipped.
        const std::string pointName = "polygon point " + std::to_string(index++) + " \"" + std::string(point) + "\"";
        const std::vector<std::string_view> numbers = CConfigFile::Split(point, ',');
        if (numbers.size() < 2) {
            file.Report(where, pointName + " needs two numbers - skipped");
            continue;
        }
        const std::optional<float> x = CConfigFile::ParseReal(numbers[0]);
        const std::optional<float> y = CConfigFile::ParseReal(numbers[1]);
        if (!x || !y) {
            file.Report(where, pointName + ": \"" + std::string(x ? numbers[1] : numbers[0]) +
                                   "\" is no number - skipped");
            continue;
        }
        polygon.emplace_back(*x, *y, 0.0f);
    }
    return polygon;
}

}  // namespace

// The instance is published after Load has finished, so other threads wait for full maps. Code run
// by Load must not call GetInstance, because re-entering the initialisation of a static is
// undefined.
CObjectsConfig* CObjectsConfig::GetInstance() {
    // A function-local static is created once even when the loader thread and another ask together.
    static CObjectsConfig* instance = [] {
        auto* created = new CObjectsConfig();
        created->Load();
        return created;
    }();
    return instance;
}

void CObjectsConfig::Load() {
    // Without a configuration the version stays 1 and aliases are off; 3 is the lowest version
    // that turns them on.
    int version = 1;
    if (const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig()) config->GetInt("morvane_version", version);
    const bool aliases = version > 2;

    if (aliases) {
        const CConfigFile file(kAliasesFile);
        if (const pugi::xml_node document = file.GetDocument()) {
            const pugi::xml_node list = document.child("aliases");
            if (!list) file.Report("document", "no <aliases> at the top");
            // An alias listed twice keeps its last base.
            for (const pugi::xml_node alias : list.children("alias"))
                m_aliases[alias.attribute("alias").value()] = alias.attribute("base").value();
        }
    }

    const CConfigFile file(kObjectsFile);
    const pugi::xml_node document = file.GetDocument();
    if (!document) return;
    const pugi::xml_node list = document.child("objects");
    // Reported without returning: a null node has no children, so the loop below simply runs zero
    // times.
    if (!list) file.Report("document", "no <objects> at the top");
    // With aliases on, the stored ids are already base ids and users of a record need not resolve
    // them. A missing count reads as 0, and an id listed twice stays as two entries.
    const auto readItems = [&](const pugi::xml_node& parent, const char* entry) {
        std::vector<SItemCount> items;
        for (const pugi::xml_node item : parent.children(entry)) {
            SItemCount count{item.attribute("id").value(), item.attribute("count").as_int()};
            if (aliases) ResolveAlias(count.id);
            items.push_back(std::move(count));
        }
        return items;
    };
    for (const pugi::xml_node object : list.children("object")) {
        const std::string id = object.attribute("id").value();
        const std::string where = "object \"" + id + "\"";
        SObjectConfig record;
        record.takeTime = CConfigFile::ReadReal(object.attribute("take_time"));
        record.size = ReadOffset(object.child("size"));
        if (const pugi::xml_node bounds = object.child("bounds")) {
            record.boundsLeft = CConfigFile::ReadReal(bounds.attribute("left"));
            record.boundsTop = CConfigFile::ReadReal(bounds.attribute("top"));
            record.boundsRight = CConfigFile::ReadReal(bounds.attribute("right"));
            record.boundsBottom = CConfigFile::ReadReal(bounds.attribute("bottom"));
        } else {
            // Without explicit bounds the box is the size centred on the object: a size of 80 by
            // 40 gives left -40, top -20, right 40, bottom 20.
            record.boundsLeft = -record.size.x / 2;
            record.boundsTop = -record.size.y / 2;
            record.boundsRight = record.size.x / 2;
            record.boundsBottom = record.size.y / 2;
        }
        if (const pugi::xml_node polygon = object.child("polygon")) {
            record.polygon = ReadPolygon(file, where, polygon.attribute("data").value());
            // Negating x turns (3, 1) into (-3, 1) but keeps the order of the points, so the
            // mirror winds the opposite way round.
            record.mirroredPolygon = record.polygon;
            for (QVX::Vector& point : record.mirroredPolygon) point.x = -point.x;
        }
        record.infoId = object.child("info").attribute("id").value();
        record.bigSelector = CConfigFile::ReadBool(object.attribute("big_selector").value());
        record.selection = ReadOffset(object.child("selection"));
        // Kept apart from the offset, because an offset of (0, 0) could not tell a mark at the
        // centre from no mark.
        record.hasQuestMark = static_cast<bool>(object.child("quest_mark"));
        record.questMark = ReadOffset(object.child("quest_mark"));
        record.arrow = ReadOffset(object.child("arrow"));
        record.progressBar = ReadOffset(object.child("progress_bar"));
        record.gives = readItems(object.child("gives"), "give");
        record.needs = readItems(object.child("needs"), "need");
        record.stock = readItems(object.child("stock"), "item");
        // Must stand before the move below, which empties the record, and after the item lists are
        // filled. A later object with the same id replaces the earlier record.
        ReportUnknownItemNames(id, record);
        m_records[id] = std::move(record);
    }
}

// Clearing destroys the records, so references from GetConfig must be fetched again afterwards.
void CObjectsConfig::Reload() {
    m_records.clear();
    m_aliases.clear();
    Load();
}

// An unknown id is inserted, after which HasConfig answers true for it. Map nodes do not move, so
// adding records leaves earlier references valid.
SObjectConfig& CObjectsConfig::GetConfig(const std::string& id) { return m_records[id]; }

// Follows one step only: if a maps to b and b to c, a becomes b.
void CObjectsConfig::ResolveAlias(std::string& id) const {
    const auto it = m_aliases.find(id);
    if (it != m_aliases.end()) id = it->second;
}
