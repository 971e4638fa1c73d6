/*
 * Holds a profile's progress in one set of tables per game mode, and reads and writes it as XML
 * under a "runner" element. Gameplay calls change the tables given by Current(), and most of them
 * end in SaveCurrent, which has the players manager save its current player. Trophy steps pass
 * through StepTrophy. A completed trophy goes to the display or, while that is missing or busy,
 * into this profile's queue, which empties by one each time the trophy window has hidden. The
 * display, its busy flag and the find notices are static, so all profiles share them.
 */
#include "frontend/RunnerPlayer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <pugixml.hpp>
#include <utility>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/PlayersManager.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/StringUtils.h"
#include "core/ValuesStore.h"
#include "core/XMLResource.h"
#include "gameplay/ConfirmWindow.h"
#include "frontend/TrophyDisplay.h"

// Stands at 3 until the first player is constructed, which sets it from the configuration. Each
// player also keeps the number in m_potionCount, which sizes its own tables.
int CRunnerPlayer::s_potionCount = 3;
// Stays null until SetTrophyDisplay is called; trophies completed before that wait in the queue.
ITrophyDisplay* CRunnerPlayer::s_trophyDisplay = nullptr;
bool CRunnerPlayer::s_trophyWindowBusy = false;
CRunnerPlayer::StickerNotice CRunnerPlayer::s_stickerNotice;
CRunnerPlayer::CollectionNotice CRunnerPlayer::s_collectionNotice;

namespace {

// Every level is a file line and a map marker; an edited configuration asking for millions
// would only make every save huge.
constexpr int kMaxLevels = 1000;
// Beyond this many a hostile file would flood the log; the rest are counted.
constexpr int kMaxSkipReports = 8;
constexpr const char* kFoundSound = "game_build_complete";
// These three trophies are stepped by the code in this class, not by callers. The ids must match
// those in the trophy list, because StepTrophy ignores an id it has no record for.
constexpr const char* kAllTrophiesTrophy = "trophy_29";
constexpr const char* kThreeStarTrophy = "trophy_30";
constexpr const char* kAllPotionsTrophy = "trophy_22";

// Says why each left-out element of a profile was left out, then how many more were.
class CSkipReport {
public:
    // The count goes on rising after the log lines stop, so the destructor can tell the rest: 11
    // skipped elements give 8 lines and then "3 more".
    void Skip(const std::string& what) {
        if (++m_count <= kMaxSkipReports) QVX::GetLog().WriteError("Profile: " + what + " - skipped");
    }
    ~CSkipReport() {
        if (m_count > kMaxSkipReports)
            QVX::GetLog().WriteError("Profile: " + std::to_string(m_count - kMaxSkipReports) +
                                     " more elements were skipped");
    }

private:
    int m_count = 0;
};

// A count outside the range is pulled to the nearer end and logged: -5 becomes 0 and 5000 becomes
// 1000. Without a configuration the fallback is used.
int ReadLevelCount(const QVX::CValuesStore* config, const char* key, int fallback) {
    int count = fallback;
    if (config) config->GetInt(key, count);
    if (count < 0 || count > kMaxLevels) {
        const int kept = count < 0 ? 0 : kMaxLevels;
        QVX::GetLog().WriteError(std::string("Configuration: ") + key + " " + std::to_string(count) +
                                 " is outside 0 .. " + std::to_string(kMaxLevels) + "; " + std::to_string(kept) +
                                 " is used");
        count = kept;
    }
    return count;
}

// An unknown name means normal mode. So does the empty name of a profile without a "current_mode"
// element, and loading therefore hands SetMode a valid mode.
int ModeFromName(const std::string& name) {
    for (int m = 0; m < kGameModeCount; ++m)
        if (name == GetGameModeName(m)) return m;
    return E_GAME_MODE_NORMAL;
}

// What a mode outside 0 to 2 has.
template <typename T>
const T& Empty() {
    // A static lives until the program ends, so the getters can return a reference to it. There is
    // one per type, shared by every caller.
    static const T empty;
    return empty;
}

// A missing attribute reads as an empty string, so what an absent flag means is left to
// ParseTruth.
bool Truth(const pugi::xml_attribute& a) { return QVX::CBasePlayer::ParseTruth(a.value()); }

// A saved count may sit at the int limit; progress stops there instead of wrapping.
int SaturatingAdd(int a, int b) {
    // Added in 64 bits and then cut back: 2147483647 plus 1 gives 2147483648, which is clamped to
    // 2147483647 again.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

bool Contains(const CRunnerPlayer::IdList& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

void PlayFoundSound() { QVX::SEngineServices::PlaySound(kFoundSound); }

int ConfiguredTotal(const char* key) {
    int total = 0;
    if (const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig()) config->GetInt(key, total);
    return total;
}

std::u16string LocalText(const char* id) {
    if (QVX::CLocalization* strings = QVX::CGameApplication::GetLocalization()) return strings->GetText(id);
    QVX::SEngineServices::ReportMissing("string table", std::string("'") + id + "' shown as its id");
    return QVX::Utf8ToUtf16(id);
}

// Entry 0 is no level, and -1 stars mark a level without a result. A result on the last level
// counts as everything open, even with gaps before it. Otherwise the answer is the level before
// the first one without a result: results on 1 to 3 and none on 4 give 3, and a new profile gives
// 0.
int LastOpen(const std::vector<SLevelResult>& levels) {
    const int count = static_cast<int>(levels.size()) - 1;
    if (count <= 0) return 0;
    if (levels[static_cast<size_t>(count)].stars != -1) return count;
    for (int level = 1; level <= count; ++level)
        if (levels[static_cast<size_t>(level)].stars == -1) return level - 1;
    return count;
}

// The level list of a group, "level" elements with "id" and "stars".
void ReadLevels(const pugi::xml_node& group, std::vector<SLevelResult>& levels, const std::string& name,
                CSkipReport& skips) {
    // Levels the file does not name keep what the caller put there, and of two entries with the
    // same id the later one wins. The table has at least its entry 0, so the size minus one in the
    // message cannot wrap.
    for (const pugi::xml_node level : group.children("level")) {
        const int id = level.attribute("id").as_int();
        if (id < 0 || static_cast<size_t>(id) >= levels.size()) {
            skips.Skip("level " + std::to_string(id) + " of " + name + " is outside 0 .. " +
                       std::to_string(levels.size() - 1));
            continue;
        }
        levels[static_cast<size_t>(id)].stars = level.attribute("stars").as_int();
    }
}

void WriteLevels(pugi::xml_node group, const std::vector<SLevelResult>& levels) {
    for (size_t i = 0; i < levels.size(); ++i) {
        pugi::xml_node level = group.append_child("level");
        level.append_attribute("id") = static_cast<int>(i);
        level.append_attribute("stars") = levels[i].stars;
    }
}

// Appends in file order without emptying the list first; Load has done that through ClearProgress.
void ReadIds(const pugi::xml_node& group, const char* element, CRunnerPlayer::IdList& list) {
    for (const pugi::xml_node item : group.children(element)) list.emplace_back(item.attribute("id").value());
}

void WriteIds(pugi::xml_node group, const char* element, const CRunnerPlayer::IdList& list) {
    for (const std::string& id : list) group.append_child(element).append_attribute("id") = id.c_str();
}

}  // namespace

CRunnerPlayer::CRunnerPlayer() {
    const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig();
    int version = 0;
    if (config) config->GetInt("morvane_version", version);
    // Two potions only when the configuration gives version 3; any other version, or none, means
    // three.
    s_potionCount = config && config->HasInt("morvane_version") && version == 3 ? 2 : 3;
    m_potionCount = s_potionCount;
    m_levelsCount = ReadLevelCount(config, "levels_count", kStandardLevels);
    m_levelsCountLux = ReadLevelCount(config, "levels_count_lux", kLuxLevels);
    // Must come after the three counts are set, because they size the tables.
    ClearProgress();
}

// The level tables get one entry more than there are levels, so a level's number is its index: 50
// levels give entries 0 to 50. Trophies are left alone here, and both Reset and Load clear them on
// their own. Queued trophies go too, or an old profile's trophy would still pop up later.
void CRunnerPlayer::ClearProgress() {
    for (SModeProgress& p : m_progress) {
        p.levels.assign(static_cast<size_t>(m_levelsCount) + 1, SLevelResult {});
        p.luxLevels.assign(static_cast<size_t>(m_levelsCountLux) + 1, SLevelResult {});
        p.potions.assign(static_cast<size_t>(m_potionCount), false);
        p.cats.clear();
        p.princessPictures.clear();
        p.shoes.clear();
        p.stickers.clear();
        p.collectionItems.clear();
    }
    m_pendingTrophies.clear();
}

void CRunnerPlayer::Reset() {
    // The base class resets first, so the values set below replace its defaults.
    QVX::CBasePlayer::Reset();
    SetFullscreen(true);
    SetCustomCursor(true);
    if (QVX::CLocalization* strings = QVX::CGameApplication::GetLocalization())
        SetName(strings->GetText("common_default_player_name"));
    m_voicesOn = true;
    m_firstComicsShowed = false;
    m_firstLuxComicsShowed = false;
    m_firstStart = true;
    // A slot freed by a deleted profile must not hand its progress to the next one.
    ClearProgress();
    // ReadTrophyList only adds or overwrites records, so without this one that has left the trophy
    // list would survive the reset.
    for (SModeProgress& p : m_progress) p.trophies.clear();
    ReadTrophyList();
    m_boosterSlots = {};
}

// Gives every mode its own record of each trophy in the list, all with the same need. Without a
// cache no records are made, so later trophy steps have no effect.
void CRunnerPlayer::ReadTrophyList() {
    QVX::CResourceManager* cache = QVX::SEngineServices::Get().cache;
    if (!cache) {
        QVX::SEngineServices::ReportMissing("resource cache", std::string("trophy list '") + kTrophiesFile +
                                                                  "' not read");
        m_maxTrophies = 0;
        return;
    }
    int count = 0;
    QVX::IResource* resource = cache->GetResource(kTrophiesFile);
    // A missing or broken file has been reported by the cache.
    if (auto* xml = dynamic_cast<QVX::CXMLResource*>(resource); xml && xml->GetParseResult()) {
        for (const pugi::xml_node trophy : xml->GetDocument().document_element().children("trophy")) {
            ++count;
            STrophyState state;
            state.id = trophy.attribute("id").value();
            state.need = trophy.attribute("need").as_int();
            for (SModeProgress& p : m_progress) p.trophies[state.id] = state;
        }
    }
    // Released whenever the cache returned something, also when it was not XML or did not parse.
    // The records have copied what they need by then.
    if (resource) cache->ReleaseResource(resource);
    m_maxTrophies = count;
}

// The element and attribute names must stay in step with LoadRunner. The level lists hang directly
// under "runner", one per mode, while trophies, potions and finds each have a group element with a
// child per mode.
void CRunnerPlayer::Save(pugi::xml_node& document) {
    QVX::CBasePlayer::Save(document);
    pugi::xml_node runner = document.append_child("runner");
    runner.append_attribute("first_comics_showed") = m_firstComicsShowed;
    runner.append_attribute("first_lux_comics_showed") = m_firstLuxComicsShowed;
    runner.append_child("current_mode").append_attribute("value") = GetGameModeName(GetMode()).c_str();
    pugi::xml_node config = runner.append_child("config");
    config.append_attribute("max_trophies") = m_maxTrophies;
    config.append_attribute("first_start") = m_firstStart;
    config.append_attribute("voices") = m_voicesOn;
    pugi::xml_node trophies = runner.append_child("trophies");
    pugi::xml_node potions = runner.append_child("craft_potions");
    pugi::xml_node cats = runner.append_child("found_cats");
    pugi::xml_node princesses = runner.append_child("found_princesses");
    pugi::xml_node shoes = runner.append_child("found_shoes");
    pugi::xml_node stickers = runner.append_child("found_stickers");
    pugi::xml_node collection = runner.append_child("found_collection");
    for (int m = 0; m < kGameModeCount; ++m) {
        const SModeProgress& p = m_progress[static_cast<size_t>(m)];
        const std::string name = GetGameModeName(m) + "_mode";
        WriteLevels(runner.append_child(name.c_str()), p.levels);
        WriteLevels(runner.append_child((name + "_lux").c_str()), p.luxLevels);
        pugi::xml_node modeTrophies = trophies.append_child(name.c_str());
        for (const auto& [id, state] : p.trophies) {
            pugi::xml_node t = modeTrophies.append_child("trophy");
            t.append_attribute("id") = id.c_str();
            t.append_attribute("count") = state.count;
            t.append_attribute("need") = state.need;
            t.append_attribute("done") = state.done;
        }
        pugi::xml_node modePotions = potions.append_child(name.c_str());
        for (size_t i = 0; i < p.potions.size(); ++i) {
            pugi::xml_node potion = modePotions.append_child("craft_potion");
            potion.append_attribute("id") = static_cast<int>(i);
            // An element of a vector<bool> can come back as a proxy object; the cast makes it a
            // plain bool, so the attribute's bool assignment is the one chosen.
            potion.append_attribute("complete") = static_cast<bool>(p.potions[i]);
        }
        WriteIds(cats.append_child(name.c_str()), "found_cat", p.cats);
        WriteIds(princesses.append_child(name.c_str()), "found_princess", p.princessPictures);
        WriteIds(shoes.append_child(name.c_str()), "found_shoe", p.shoes);
        WriteIds(stickers.append_child(name.c_str()), "found_sticker", p.stickers);
        WriteIds(collection.append_child(name.c_str()), "found_collection", p.collectionItems);
    }
    pugi::xml_node boosters = runner.append_child("boosters");
    // Empty slots are written as well. Loading fills the slots in file order, so leaving out an
    // empty first slot would move the second booster into it.
    for (int slot = 0; slot < kBoosterSlots; ++slot) {
        pugi::xml_node booster = boosters.append_child("booster");
        booster.append_attribute("pos") = slot;
        booster.append_attribute("id") = m_boosterSlots[static_cast<size_t>(slot)].c_str();
    }
}

// Everything is emptied first, because LoadRunner writes only what it finds and the former
// progress would show through the gaps. The trophy records then come from the saved document
// alone; the trophy list is not read here.
void CRunnerPlayer::Load(const pugi::xml_node& document) {
    QVX::CBasePlayer::Load(document);
    ClearProgress();
    for (SModeProgress& p : m_progress) p.trophies.clear();
    m_boosterSlots = {};
    LoadRunner(document.child("runner"));
}

// Missing elements need no checks: pugixml returns empty nodes whose attributes read as an empty
// string or 0, so a document without "runner" leaves the cleared tables as they are.
void CRunnerPlayer::LoadRunner(const pugi::xml_node& runner) {
    // One report serves the whole load, so the limit on log lines covers all modes and kinds
    // together. The closing count is written when this function returns.
    CSkipReport skips;
    SetMode(ModeFromName(runner.child("current_mode").attribute("value").value()));
    m_firstComicsShowed = Truth(runner.attribute("first_comics_showed"));
    m_firstLuxComicsShowed = Truth(runner.attribute("first_lux_comics_showed"));
    const pugi::xml_node config = runner.child("config");
    m_maxTrophies = config.attribute("max_trophies").as_int();
    m_firstStart = Truth(config.attribute("first_start"));
    m_voicesOn = Truth(config.attribute("voices"));
    for (int m = 0; m < kGameModeCount; ++m) {
        SModeProgress& p = m_progress[static_cast<size_t>(m)];
        const std::string name = GetGameModeName(m) + "_mode";
        // The table's size comes from the configuration, not from the file, so levels saved under
        // a larger "levels_count" are skipped and reported.
        ReadLevels(runner.child(name.c_str()), p.levels, name, skips);
        ReadLevels(runner.child((name + "_lux").c_str()), p.luxLevels, name + "_lux", skips);
        for (const pugi::xml_node t : runner.child("trophies").child(name.c_str()).children("trophy")) {
            STrophyState state;
            state.id = t.attribute("id").value();
            state.need = t.attribute("need").as_int();
            state.count = t.attribute("count").as_int();
            state.done = Truth(t.attribute("done"));
            p.trophies[state.id] = state;
        }
        for (const pugi::xml_node potion : runner.child("craft_potions").child(name.c_str()).children("craft_potion")) {
            const int id = potion.attribute("id").as_int();
            // With two potions a saved potion 2 falls outside 0 .. 1 and is skipped.
            if (id < 0 || static_cast<size_t>(id) >= p.potions.size()) {
                skips.Skip("potion " + std::to_string(id) + " of " + name + " is outside 0 .. " +
                           std::to_string(static_cast<int>(p.potions.size()) - 1));
                continue;
            }
            p.potions[static_cast<size_t>(id)] = Truth(potion.attribute("complete"));
        }
        ReadIds(runner.child("found_cats").child(name.c_str()), "found_cat", p.cats);
        ReadIds(runner.child("found_princesses").child(name.c_str()), "found_princess", p.princessPictures);
        ReadIds(runner.child("found_shoes").child(name.c_str()), "found_shoe", p.shoes);
        ReadIds(runner.child("found_stickers").child(name.c_str()), "found_sticker", p.stickers);
        ReadIds(runner.child("found_collection").child(name.c_str()), "found_collection", p.collectionItems);
    }
    // The slots are filled in file order; "pos" is only written for the reader's sake.
    size_t slot = 0;
    for (const pugi::xml_node booster : runner.child("boosters").children("booster")) {
        if (slot >= m_boosterSlots.size()) {
            skips.Skip("booster '" + std::string(booster.attribute("id").value()) + "' beyond the " +
                       std::to_string(kBoosterSlots) + " slots");
            continue;
        }
        // Moves on only after storing, so the boosters fill the slots from 0 up without gaps.
        m_boosterSlots[slot++] = booster.attribute("id").value();
    }
}

int CRunnerPlayer::GetMode() { return m_mode; }

// A bad mode changes nothing, so m_mode remains a valid index into the per-mode tables.
void CRunnerPlayer::SetMode(int mode) {
    if (mode < 0 || mode >= kGameModeCount) {
        QVX::GetLog().WriteError("Profile: game mode " + std::to_string(mode) + " is none of 0 .. " +
                                 std::to_string(kGameModeCount - 1) + "; " + GetGameModeName(m_mode) + " is kept");
        return;
    }
    m_mode = mode;
}

bool CRunnerPlayer::IsFirstComicsShowed() { return m_firstComicsShowed; }
// Like the other plain setters here this one only changes memory; the value reaches the disk with
// the next save.
void CRunnerPlayer::SetFirstComicsShowed(bool showed) { m_firstComicsShowed = showed; }
bool CRunnerPlayer::IsFirstLuxComicsShowed() { return m_firstLuxComicsShowed; }
void CRunnerPlayer::SetFirstLuxComicsShowed(bool showed) { m_firstLuxComicsShowed = showed; }
bool CRunnerPlayer::IsFirstStart() { return m_firstStart; }
void CRunnerPlayer::SetFirstStart(bool firstStart) { m_firstStart = firstStart; }
bool CRunnerPlayer::IsVoicesOn() { return m_voicesOn; }
void CRunnerPlayer::SetVoicesOn(bool on) { m_voicesOn = on; }

// ---- level results ----

void CRunnerPlayer::SetLevelStars(int level, int stars) { SetStars(Current().levels, level, stars, "standard"); }

void CRunnerPlayer::SetLuxLevelStars(int level, int stars) { SetStars(Current().luxLevels, level, stars, "lux"); }

// Keeps the best result: after 3 stars a later 2 changes nothing. The recount and the save follow
// either way. The caller passes the table, and the set's name is only for the message.
void CRunnerPlayer::SetStars(std::vector<SLevelResult>& levels, int level, int stars, const char* set) {
    if (level < 0 || static_cast<size_t>(level) >= levels.size()) {
        QVX::GetLog().WriteError("Profile: " + std::string(set) + " level " + std::to_string(level) +
                                 " is outside 0 .. " + std::to_string(levels.size() - 1) + "; its " +
                                 std::to_string(stars) + " stars are not kept");
        return;
    }
    SLevelResult& result = levels[static_cast<size_t>(level)];
    if (result.stars < stars) result.stars = stars;
    RecountThreeStarLevels();
    SaveCurrent();
}

void CRunnerPlayer::RecountThreeStarLevels() {
    // Without "lux" no trophy moves, and zeroing the count first would lose it.
    if (!IsLux()) return;
    SModeProgress& p = Current();
    const auto it = p.trophies.find(kThreeStarTrophy);
    if (it == p.trophies.end()) return;
    // The count is rebuilt from the tables instead of being raised by one, so playing a three-star
    // level again does not count it twice. A completed trophy keeps its count, and StepTrophy then
    // ignores the steps below.
    if (!it->second.done) it->second.count = 0;
    const auto walk = [this](const std::vector<SLevelResult>& levels, int last) {
        // Limited twice: by the standard number of levels, so extra configured ones do not count,
        // and by the table's size, as the configuration may ask for fewer.
        const size_t end = std::min(static_cast<size_t>(last) + 1, levels.size());
        for (size_t level = 1; level < end; ++level)
            if (levels[level].stars == 3) StepTrophy(kThreeStarTrophy, 1);
    };
    walk(p.levels, kStandardLevels);
    walk(p.luxLevels, kLuxLevels);
}

int CRunnerPlayer::GetLastOpenLevel() { return LastOpen(Current().levels); }

int CRunnerPlayer::GetLastOpenLuxLevel() { return LastOpen(Current().luxLevels); }

// Only the last standard level is looked at. The size check leaves out a mode without levels,
// whose only entry is the unused number 0.
bool CRunnerPlayer::IsAnyModeCompleted() {
    return std::any_of(m_progress.begin(), m_progress.end(), [](const SModeProgress& p) {
        return p.levels.size() > 1 && p.levels.back().stars != -1;
    });
}

// ---- trophies ----

bool CRunnerPlayer::IsLux() {
    bool lux = false;
    if (const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig()) config->GetBool("lux", lux);
    return lux;
}

// Saves only when the record has changed, so steps on an unknown or completed trophy, or without
// "lux", cost no file write.
void CRunnerPlayer::AddTrophyProgress(const std::string& id, int amount) {
    if (StepTrophy(id, amount)) SaveCurrent();
}

// Returns whether the record changed and leaves the saving to the caller, so a recount over many
// levels ends in one save. With a need of 5, a step of 1 from 4 completes the trophy.
bool CRunnerPlayer::StepTrophy(const std::string& id, int amount) {
    if (!IsLux()) return false;
    SModeProgress& p = Current();
    const auto it = p.trophies.find(id);
    if (it == p.trophies.end() || it->second.done) return false;
    STrophyState& state = it->second;
    state.count = SaturatingAdd(state.count, amount);
    if (state.count >= state.need) {
        // Set before the nested step. When "trophy_29" itself completes, the nested call finds it
        // done and returns at once, which ends the recursion.
        state.done = true;
        // Its own progress first, so "trophy_29" is shown before the trophy that raised it.
        StepTrophy(kAllTrophiesTrophy, 1);
        ShowTrophy(state);
    }
    return true;
}

// A completed trophy keeps its count. Unlike AddTrophyProgress this does not save and does not ask
// for "lux".
void CRunnerPlayer::ResetTrophyProgress(const std::string& id) {
    SModeProgress& p = Current();
    const auto it = p.trophies.find(id);
    if (it != p.trophies.end() && !it->second.done) it->second.count = 0;
}

const STrophyState& CRunnerPlayer::TakeTrophyRecord(const std::string& id) {
    Trophies& trophies = Current().trophies;
    auto it = trophies.find(id);
    // Every field set: a record left to chance could read as done and open the trophy.
    if (it == trophies.end()) it = trophies.emplace(id, STrophyState {id, 0, 0, false}).first;
    return it->second;
}

void CRunnerPlayer::ShowTrophy(const STrophyState& state) {
    if (!IsLux()) return;
    if (!s_trophyDisplay || s_trophyWindowBusy) {
        // The queue belongs to this profile although the busy flag is shared, so a trophy waits
        // until its own profile is current when a trophy window hides.
        m_pendingTrophies.push_back(state);
        return;
    }
    PresentTrophy(state);
}

// Does not look at the busy flag itself; OnTrophyWindowHidden clears it just before calling.
void CRunnerPlayer::ShowNextPendingTrophy() {
    if (!IsLux() || m_pendingTrophies.empty() || !s_trophyDisplay) return;
    // Copied before the removal, since PresentTrophy takes a reference and the queue's element is
    // gone by then.
    const STrophyState next = m_pendingTrophies.front();
    m_pendingTrophies.pop_front();
    PresentTrophy(next);
}

// The display must not be null here; both callers check it first.
void CRunnerPlayer::PresentTrophy(const STrophyState& state) {
    // Busy until the hide has ended, not only while shown: a trophy completed during the
    // hide must wait, or it would be shown on a window about to detach itself.
    s_trophyWindowBusy = true;
    s_trophyDisplay->Present(state);
}

// A new display starts out free, whatever the old one was doing. Trophies already queued are not
// shown now but at the next ShowNextPendingTrophy. The display is not deleted here, so its owner
// should pass null before it goes away.
void CRunnerPlayer::SetTrophyDisplay(ITrophyDisplay* display) {
    s_trophyDisplay = display;
    s_trophyWindowBusy = false;
}

// The flag is cleared first and set again if another trophy is shown, so the queue empties one
// trophy per hide.
void CRunnerPlayer::OnTrophyWindowHidden() {
    s_trophyWindowBusy = false;
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    if (auto* current = players ? dynamic_cast<CRunnerPlayer*>(players->GetCurrentPlayer()) : nullptr)
        current->ShowNextPendingTrophy();
}

// ---- potions ----

void CRunnerPlayer::SetCraftPotionComplete(int index) {
    std::vector<bool>& potions = Current().potions;
    if (index < 0 || static_cast<size_t>(index) >= potions.size()) return;
    potions[static_cast<size_t>(index)] = true;
    // Saved before the trophy is stepped, because AddTrophyProgress writes nothing when the trophy
    // cannot move.
    SaveCurrent();
    // Completing a potion again while all are complete steps the trophy once more; once that is
    // done, StepTrophy ignores it.
    if (std::all_of(potions.begin(), potions.end(), [](bool complete) { return complete; }))
        AddTrophyProgress(kAllPotionsTrophy, 1);
}

// ---- finds ----

void CRunnerPlayer::AddFoundCat(const std::string& id) {
    AddFound(&SModeProgress::cats, id, "trophy_19", "dialog_new_trophy_cat_title", "dialog_new_trophy_cat_text");
}

void CRunnerPlayer::AddFoundPrincessPicture(const std::string& id) {
    AddFound(&SModeProgress::princessPictures, id, "trophy_20", "dialog_new_trophy_princess_title",
             "dialog_new_trophy_princess_text");
}

void CRunnerPlayer::AddFoundShoe(const std::string& id) {
    AddFound(&SModeProgress::shoes, id, "trophy_21", "dialog_new_trophy_shoe_title", "dialog_new_trophy_shoe_text");
}

void CRunnerPlayer::AddFound(IdList SModeProgress::*list, const std::string& id, const char* trophy,
                             const char* titleId, const char* textId) {
    IdList& found = Current().*list;
    if (Contains(found, id)) return;
    // Recorded and saved whether or not trophies count, so the find is never lost.
    found.push_back(id);
    // StepTrophy rather than AddTrophyProgress, so that one save holds both the find and the
    // trophy's new count.
    StepTrophy(trophy, 1);
    SaveCurrent();
    int need = 0;
    int count = 0;
    const Trophies& trophies = Current().trophies;
    if (const auto it = trophies.find(trophy); it != trophies.end()) {
        need = it->second.need;
        count = it->second.count;
    }
    // A completed trophy has its own window.
    if (count >= need) return;
    CConfirmWindow* dialog = CConfirmWindow::GetShared();
    // The dialog is shared, so the callbacks of an earlier question are replaced by empty ones.
    dialog->SetButtons(0, {}, {});
    PlayFoundSound();
    dialog->SetTextsFitted(LocalText(titleId), FillCountAndNeed(LocalText(textId), count, need));
    dialog->ShowRaised();
}

void CRunnerPlayer::AddFoundSticker(const std::string& id) {
    if (!RecordFoundItem(&SModeProgress::stickers, id)) return;
    PlayFoundSound();
    // The number passed already includes the new sticker. Without a notice the find is still
    // recorded and saved.
    if (s_stickerNotice)
        s_stickerNotice(id, static_cast<int>(Current().stickers.size()), ConfiguredTotal("lux_stickers_count"));
    SaveCurrent();
}

void CRunnerPlayer::AddFoundCollectionItem(const std::string& id) {
    if (!RecordFoundItem(&SModeProgress::collectionItems, id)) return;
    PlayFoundSound();
    if (s_collectionNotice)
        s_collectionNotice(static_cast<int>(Current().collectionItems.size()), ConfiguredTotal("lux_collection_count"));
    SaveCurrent();
}

// False for an id already in the list, which lets the callers skip the sound, the notice and the
// save.
bool CRunnerPlayer::RecordFoundItem(IdList SModeProgress::*list, const std::string& id) {
    IdList& found = Current().*list;
    if (Contains(found, id)) return false;
    found.push_back(id);
    return true;
}

void CRunnerPlayer::SetFindNotices(StickerNotice sticker, CollectionNotice collection) {
    s_stickerNotice = std::move(sticker);
    s_collectionNotice = std::move(collection);
}

bool CRunnerPlayer::IsStickerFound(const std::string& id) { return Contains(Current().stickers, id); }

bool CRunnerPlayer::IsCollectionItemFound(const std::string& id) { return Contains(Current().collectionItems, id); }

// Fills in the first "%s" with the count and the first "%v" with the need: "%s / %v" with 4 and 10
// becomes "4 / 10". A text lacking either mark is otherwise left as it is.
std::u16string CRunnerPlayer::FillCountAndNeed(std::u16string text, int count, int need) {
    if (const size_t at = text.find(u"%s"); at != std::u16string::npos)
        text.replace(at, 2, QVX::Utf8ToUtf16(std::to_string(count)));
    if (const size_t at = text.find(u"%v"); at != std::u16string::npos)
        text.replace(at, 2, QVX::Utf8ToUtf16(std::to_string(need)));
    return text;
}

// ---- tables ----

const CRunnerPlayer::SModeProgress* CRunnerPlayer::Progress(int mode) const {
    // Null for a mode out of range; the table getters below turn it into an empty table, so their
    // callers need no check of their own.
    if (mode < 0 || mode >= kGameModeCount) return nullptr;
    return &m_progress[static_cast<size_t>(mode)];
}

const std::vector<SLevelResult>& CRunnerPlayer::GetLevelResults(int mode) const {
    const SModeProgress* p = Progress(mode);
    return p ? p->levels : Empty<std::vector<SLevelResult>>();
}

const std::vector<SLevelResult>& CRunnerPlayer::GetLuxLevelResults(int mode) const {
    const SModeProgress* p = Progress(mode);
    return p ? p->luxLevels : Empty<std::vector<SLevelResult>>();
}

const CRunnerPlayer::Trophies& CRunnerPlayer::GetTrophies(int mode) const {
    const SModeProgress* p = Progress(mode);
    return p ? p->trophies : Empty<Trophies>();
}

const std::vector<bool>& CRunnerPlayer::GetCraftPotions(int mode) const {
    const SModeProgress* p = Progress(mode);
    return p ? p->potions : Empty<std::vector<bool>>();
}

const CRunnerPlayer::IdList& CRunnerPlayer::GetFoundCats(int mode) const {
    const SModeProgress* p = Progress(mode);
    return p ? p->cats : Empty<IdList>();
}

const CRunnerPlayer::IdList& CRunnerPlayer::GetFoundPrincessPictures(int mode) const {
    const SModeProgress* p = Progress(mode);
    return p ? p->princessPictures : Empty<IdList>();
}

const CRunnerPlayer::IdList& CRunnerPlayer::GetFoundShoes(int mode) const {
    const SModeProgress* p = Progress(mode);
    return p ? p->shoes : Empty<IdList>();
}

const CRunnerPlayer::IdList& CRunnerPlayer::GetFoundStickers(int mode) const {
    const SModeProgress* p = Progress(mode);
    return p ? p->stickers : Empty<IdList>();
}

const CRunnerPlayer::IdList& CRunnerPlayer::GetFoundCollectionItems(int mode) const {
    const SModeProgress* p = Progress(mode);
    return p ? p->collectionItems : Empty<IdList>();
}

// Changes memory only; the caller has to save. An empty id empties the slot.
void CRunnerPlayer::SetBoosterSlot(int slot, const std::string& id) {
    if (slot < 0 || slot >= kBoosterSlots) {
        QVX::GetLog().WriteError("Profile: booster slot " + std::to_string(slot) + " is none of 0 .. " +
                                 std::to_string(kBoosterSlots - 1) + "; '" + id + "' is not worn");
        return;
    }
    m_boosterSlots[static_cast<size_t>(slot)] = id;
}

std::string CRunnerPlayer::GetBoosterSlot(int slot) {
    // A slot out of range reads the same as an empty one.
    if (slot < 0 || slot >= kBoosterSlots) return std::string();
    return m_boosterSlots[static_cast<size_t>(slot)];
}

// Saves the manager's current player, which need not be this object, so the saving setters belong
// on the current profile. Without a manager the change stays in memory.
void CRunnerPlayer::SaveCurrent() {
    if (QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager()) players->SaveCurrentPlayer();
}
