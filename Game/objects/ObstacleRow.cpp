/*
 * Holds the table of obstacle types and the functions that read it. Small builder functions fill
 * in what a family of obstacles shares, so a row states only its differences. CObstacleObject
 * finds its row by key and keeps the pointer, and RegisterObstacleTypes walks the same table to
 * give the factory a creator for each key. One row therefore both makes a type known to the
 * factory and sets how it behaves.
 */
#include "objects/ObstacleRow.h"

#include <iterator>

#include "gameplay/PathObjectFactory.h"
#include "objects/AcidLuxObject.h"
#include "objects/AcidObject.h"
#include "objects/BoulderGoldObject.h"
#include "objects/BoulderObject.h"
#include "objects/BreakdownObject.h"
#include "objects/BridgeObject.h"
#include "objects/CobbleObject.h"
#include "objects/DeadTreeObject.h"
#include "objects/FoottrapObject.h"
#include "objects/GarlicObject.h"
#include "objects/GrassObject.h"
#include "objects/MirrorObject.h"
#include "objects/PitObject.h"
#include "objects/PlantBridgeObject.h"
#include "objects/PrickleObject.h"
#include "objects/QuicksandObject.h"
#include "objects/RockObject.h"
#include "objects/SearchPlaceObject.h"
#include "objects/SnagObject.h"
#include "objects/StruchokObject.h"
#include "objects/SwampObject.h"

namespace {

using Row = SObstacleRow;

// Each T::Create returns its own pointer type, and pointers to such functions do not convert to
// one another. This wrapper converts the result instead, so that every row can hold the same kind
// of function pointer.
template <class T>
CBasePathObject* Make() {
    return T::Create();
}

// Order kinds and performers of the order queue.
enum : int {
    // These go from the row to CGameActionManager::AddAction as plain numbers, so they must stay
    // equal to the kinds used there. The gaps are not free: resource piles send 0 and the mummy's
    // post uses 16.
    kCustom = 2,
    kBreak = 3,
    kRepair = 4,
    kClear = 5,
    kRemoveAcid = 7,
    kHeroCustom = 10,
    kHeroResearch = 14,
    kMasterRepair = 21,
};
// The hero works the plant bridge, the search place and the struchok, the master the foottrap, and
// workers the remaining rows.
enum : int { kWorker = 0, kHero = 1, kMaster = 3 };

// Sounds that several rows share; a sound used by a single row is written in that row.
const char* const kPickStone = "game_hit_pick_stone";
const char* const kPickWood = "game_hit_pick_wood";
const char* const kTearGrass = "game_tear_grass";
const char* const kRepairSound = "game_hit_repair";
const char* const kBuilt = "game_build_complete";

// A clip obstacle: the Idle and Carry clips of one file, cascading through its container.
Row Clip(const char* key, CBasePathObject* (*create)(), const char* stroke, const char* booster, const char* file,
         const char* offsets, bool timed) {
    // The values are matched to the fields of SObstacleRow by position, so a field added or moved
    // there must be added or moved here and in Flat. Clip obstacles start as break orders for a
    // worker, with no layer drop, done sound, images or effect.
    return Row{key,     create,  kBreak, kWorker, stroke, booster, 0, Row::Cascade_SelfAndContainer,
               Row::WorkDone_HideResource, nullptr, file, offsets, timed, nullptr, nullptr, nullptr, false, false};
}

// A flat obstacle of images.
Row Flat(const char* key, CBasePathObject* (*create)(), int kind, int performer, const char* stroke, int depth,
         Row::ECascade cascade, Row::EWorkDone done, const char* doneSound, const char* main, const char* second) {
    // Takes no booster and no clip file, so the "_booster" ending of the description id is for
    // clip rows only. A depth of 0 leaves the obstacle on its own layer, as for garlic and
    // prickle.
    return Row{key,       create,  kind,    performer, stroke, nullptr, depth,   cascade, done,
               doneSound, nullptr, nullptr, false,     main,   second,  nullptr, false,   false};
}

// The row comes in by value, so this changes a copy and returns it, and calls can be wrapped round
// one another. Playing and bursting are separate: garlic smokes from the start and ignores
// strokes, while grass and swamp stay stopped until a stroke shoots a burst.
Row WithEffect(Row row, const char* file, bool plays, bool bursts) {
    row.effectFile = file;
    row.effectPlays = plays;
    row.effectBursts = bursts;
    return row;
}

// For a clip row whose order is not the kBreak that Clip sets: grass is cleared, not broken.
Row WithKind(Row row, int kind) {
    row.kind = kind;
    return row;
}

// Keys must be unique, since a search stops at the first match. The rows live as long as the
// program, which lets objects keep pointers to them. As an example, the pit is a worker's repair
// order that sounds "game_hit_pit" on each stroke, lies 100 layers lower, and at the end fades out
// without a done sound.
const Row kRows[] = {
    Flat("obstacle_acid", Make<CAcidObject>, kRemoveAcid, kWorker, nullptr, 100, Row::Cascade_Self,
         Row::WorkDone_Nothing, nullptr, "images/elements/common/acid.png", nullptr),
    Flat("obstacle_acid_lux", Make<CAcidLuxObject>, kRemoveAcid, kWorker, nullptr, 100, Row::Cascade_Self,
         Row::WorkDone_Nothing, nullptr, "images/elements/common/acid.png", nullptr),
    Clip("obstacle_boulder", Make<CBoulderObject>, kPickStone, "medal", "animations/boulder_{skin}.xml", nullptr,
         false),
    Clip("obstacle_boulder_gold", Make<CBoulderGoldObject>, kPickStone, nullptr, "animations/gold.xml",
         "boulder_gold_offset", false),
    Clip("obstacle_breakdown", Make<CBreakdownObject>, kPickStone, nullptr, "animations/breakdown.xml",
         "breakdown_offset", false),
    Flat("obstacle_bridge", Make<CBridgeObject>, kRepair, kWorker, kRepairSound, 100, Row::Cascade_None,
         Row::WorkDone_Own, kBuilt, nullptr, nullptr),
    Clip("obstacle_cobble", Make<CCobbleObject>, kPickStone, "medal", "animations/cobble_{skin}.xml", nullptr, true),
    Clip("obstacle_dead_tree", Make<CDeadTreeObject>, kPickWood, "coat", "animations/dead_tree_{skin}.xml", nullptr,
         true),
    Flat("obstacle_foottrap", Make<CFoottrapObject>, kMasterRepair, kMaster, nullptr, 100, Row::Cascade_None,
         Row::WorkDone_HideResource, "game_foottrap", "images/elements/day/obstacles/foottrap.png", nullptr),
    WithEffect(Flat("obstacle_garlic", Make<CGarlicObject>, kClear, kWorker, kTearGrass, 0, Row::Cascade_Self,
                    Row::WorkDone_HideResource, nullptr, "images/elements/{skin}/obstacles/garlic.png", nullptr),
               "xml/effects/garlic_smoke.xml", true, false),
    WithEffect(WithKind(Clip("obstacle_grass", Make<CGrassObject>, kTearGrass, nullptr, "animations/grass.xml",
                             nullptr, true),
                        kClear),
               "xml/effects/grass.xml", false, true),
    Flat("obstacle_mirror", Make<CMirrorObject>, kCustom, kWorker, kTearGrass, 0, Row::Cascade_Self, Row::WorkDone_Own,
         "game_mirror_close", "images/elements/common/mirror/base.png", "images/elements/common/mirror/over.png"),
    Flat("obstacle_pit", Make<CPitObject>, kRepair, kWorker, "game_hit_pit", 100, Row::Cascade_Self,
         Row::WorkDone_FadeOut, nullptr, "images/elements/{skin}/obstacles/pit.png", nullptr),
    Flat("obstacle_plant_bridge", Make<CPlantBridgeObject>, kHeroCustom, kHero, kRepairSound, 100, Row::Cascade_None,
         Row::WorkDone_Nothing, kBuilt, nullptr, nullptr),
    Flat("obstacle_prickle", Make<CPrickleObject>, kClear, kWorker, kTearGrass, 0, Row::Cascade_Self,
         Row::WorkDone_FadeOut, nullptr, "images/elements/{skin}/obstacles/prickle.png", nullptr),
    Clip("obstacle_rock", Make<CRockObject>, kPickStone, "medal", "animations/rock_{skin}.xml", nullptr, true),
    Flat("obstacle_sand", Make<CQuicksandObject>, kRepair, kWorker, "game_hit_sand", 100, Row::Cascade_None,
         Row::WorkDone_ShowSecond, "game_sand_finish", "images/elements/day/obstacles/sand/base.png",
         "images/elements/day/obstacles/sand/planks.png"),
    Flat("obstacle_search_place", Make<CSearchPlaceObject>, kHeroResearch, kHero, nullptr, 100, Row::Cascade_Self,
         Row::WorkDone_HideResource, "game_2_common_search_end", "images/elements/common/search_place.png", nullptr),
    Clip("obstacle_snag", Make<CSnagObject>, kPickWood, "coat", "animations/snag_{skin}.xml", nullptr, true),
    Flat("obstacle_struchok", Make<CStruchokObject>, kHeroCustom, kHero, nullptr, 0, Row::Cascade_None,
         Row::WorkDone_HideResource, nullptr, "images/elements/common/struchok.png", nullptr),
    WithEffect(Flat("obstacle_swamp", Make<CSwampObject>, kRepair, kWorker, "game_hit_swamp", 300, Row::Cascade_None,
                    Row::WorkDone_ShowSecond, nullptr, "images/elements/{skin}/obstacles/swamp/base.png",
                    "images/elements/{skin}/obstacles/swamp/boards.png"),
               "xml/effects/swamp.xml", false, true),
};

}  // namespace

// Goes through the rows in order and compares the text of the keys, not their addresses. The
// caller must allow for null or be sure of its key.
const SObstacleRow* FindObstacleRow(const std::string& key) {
    for (const SObstacleRow& row : kRows)
        if (key == row.key) return &row;
    return nullptr;
}

// Begin and End form a half-open range: End is one past the last row and must not be read.
const SObstacleRow* ObstacleRowsBegin() { return std::begin(kRows); }

const SObstacleRow* ObstacleRowsEnd() { return std::end(kRows); }

// "animations/rock_{skin}.xml" with the skin "day" gives "animations/rock_day.xml". The pattern
// must not be null, so a row's unset path has to be checked before the call.
std::string ObstacleSkinPath(const char* pattern, const std::string& skin) {
    std::string path = pattern;
    static const std::string kSkin = "{skin}";
    // Only the first mark is replaced, and a path without one, such as "animations/gold.xml",
    // comes back unchanged.
    if (const size_t at = path.find(kSkin); at != std::string::npos) path.replace(at, kSkin.size(), skin);
    return path;
}

void RegisterObstacleTypes() {
    CPathObjectFactory& factory = CPathObjectFactory::GetInstance();
    for (const SObstacleRow& row : kRows) {
        // The creator keeps a copy of this function pointer and so does not depend on the loop's
        // row variable.
        CBasePathObject* (*create)() = row.create;
        // The upcast needs the full class of CBasePathObject, which the obstacle headers bring in.
        factory.Register(row.key, [create] { return static_cast<QVX::stratum::ui::CBaseWidget*>(create()); });
    }
}
