/*
 * Runs the level select map: Build lays out the standard or the lux set from XML, opens the
 * markers the profile has reached and puts the pointer on the level to play. Widgets are found by
 * tag, and the map goes on without a missing one. m_currentLevel links the parts: Build sets it, a
 * click on another marker moves it, and the play button or a click on the pointed marker starts
 * it. Both ways out go through Leave, which blocks further clicks, fades the cover in and runs its
 * end step from an action queue, so the scene changes after the fade.
 */
#include "frontend/SceneMap.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Logger.h"
#include "core/PlayersManager.h"
#include "core/SoundManager.h"
#include "frontend/MapMarker.h"
#include "frontend/MusicPlaylist.h"
#include "frontend/RunnerPlayer.h"
#include "gameplay/FrontEndWindows.h"
#include "gameplay/GameConfig.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "managers/ScenesManager.h"
#include "ui/ButtonWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;
namespace helpers = QVX::stratum::helpers;
using QVX::stratum::managers::CScenesManager;

namespace {

// Null when there is no players manager, no current player or a player of another class; Build
// then goes on as if the last open level were 0.
CRunnerPlayer* CurrentProfile() {
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    return players ? dynamic_cast<CRunnerPlayer*>(players->GetCurrentPlayer()) : nullptr;
}

// The text in what tells the report which effect is lost; callers only have to test for null.
QVX::CSoundManager* Sounds(const std::string& what) {
    QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds;
    if (!sounds) QVX::SEngineServices::ReportMissing("sound service", what);
    return sounds;
}

// An overlay that lets keys through and keeps every pointer event from what lies below.
ui::ReturnCodes SwallowPointer(ui::CBaseWidget*, ui::CBaseWidget_EventType kind, ui::CBaseWidget_EventData) {
    if (kind == ui::WidgetEvent_KeyDown || kind == ui::WidgetEvent_KeyUp) return ui::ReturnCodes_NotHandled;
    return ui::ReturnCodes_Handled;
}

// Kept outside the scene because a member would start empty with each new map scene and the
// reports would repeat.
std::set<std::pair<std::string, int>>& ReportedTags() {
    static std::set<std::pair<std::string, int>> reported;
    return reported;
}

}  // namespace

void CSceneMap::ForgetReportedTags() { ReportedTags().clear(); }

CSceneMap* CSceneMap::Create() { return CreateWidget<CSceneMap>(); }

void CSceneMap::InstallFrontEndSlot() {
    SFrontEndWindows::Get().makeLuxMap = [](ui::CBaseWidget* map) {
        if (auto* scene = dynamic_cast<CSceneMap*>(map)) scene->InitLux();
    };
}

void CSceneMap::Init() { Build(false); }

void CSceneMap::InitLux() { Build(true); }

CMapMarker* CSceneMap::GetMarker(int level) const {
    for (CMapMarker* marker : m_markers)
        if (marker->GetLevel() == level) return marker;
    return nullptr;
}

ui::CBaseWidget* CSceneMap::Find(int tag, bool recursive, const char* role) {
    if (ui::CBaseWidget* found = GetChildByTag(tag, recursive)) return found;
    // Once a run for each layout and tag: a map built again says nothing new.
    if (ReportedTags().insert({m_layout, tag}).second)
        QVX::GetLog().WriteError("Map: " + m_layout + " has no " + (recursive ? "" : "direct child ") + "tag " +
                                 std::to_string(tag) + " (" + role + "); the map goes on without it");
    return nullptr;
}

// Gives -1 when there is no result to show. The level is used as the index itself: with 10
// results, levels 0 to 9 have stars and level 10 gives -1.
int CSceneMap::StarsOf(CRunnerPlayer* profile, int level) const {
    if (!profile) return -1;
    const int mode = profile->GetMode();
    const std::vector<SLevelResult>& results = m_luxSet ? profile->GetLuxLevelResults(mode) : profile->GetLevelResults(mode);
    if (level < 0 || static_cast<size_t>(level) >= results.size()) return -1;
    return results[static_cast<size_t>(level)].stars;
}

void CSceneMap::PlacePointer(CMapMarker* marker) {
    if (!m_pointer || !marker) return;
    // With an offset of (0, -40), a marker at (200, 100) gets the pointer at (200, 60).
    m_pointer->SetPosition(marker->GetPosition() + m_pointerOffset);
    // SetLayer re-sorts the pointer's parent when it keeps its children in layer order.
    m_pointer->SetLayer(marker->GetLayer());
}

// Can run on a scene that is already built, as when InitLux follows Init, so it first drops the
// old widgets together with the raw pointers to them and any cheat listener. The action queues are
// children too: a leave under way ends here, which is why m_leaving goes back to false.
void CSceneMap::Build(bool lux) {
    DestroyChildren();
    m_markers.clear();
    m_selectedLevel = -1;
    m_gameScene = nullptr;
    m_leaving = false;
    m_pointer = nullptr;
    m_cover = nullptr;
    m_luxSet = lux;
    m_layout = lux ? kLuxLayout : kLayout;
    SetListener(nullptr);

    CRunnerPlayer* profile = CurrentProfile();
    if (lux) {
        // The level after the last open one, kept within the set: 7 gives 8, while 15 gives
        // min(16, 15) = 15. Without a profile it is 0 + 1 = 1.
        m_currentLevel = std::min((profile ? profile->GetLastOpenLuxLevel() : 0) + 1, kLastLuxLevel);
    } else {
        m_currentLevel = std::min((profile ? profile->GetLastOpenLevel() : 0) + 1, kLastLevel);
        if (ConfigBool("survey")) {
            // The map stops short of survey_level: with 10 configured, a player at level 12 is put
            // back to 9. The default of 999 lies above kLastLevel and so changes nothing.
            const int surveyLevel = ConfigInt("survey_level", 999);
            if (m_currentLevel >= surveyLevel) m_currentLevel = surveyLevel - 1;
        }
    }
    // Without a profile the lux map counts as locked. This has to follow the computation above,
    // whose level a locked map replaces.
    const bool unlocked = !lux || (profile && profile->IsAnyModeCompleted());
    // A locked lux map: no marker past the backdrop is open.
    if (!unlocked) m_currentLevel = 0;

    LoadFromXML(m_layout);
    ui::CBaseWidget* numbers = Find(kNumberLayerTag, true, "the number layer");
    m_pointer = Find(kPointerTag, true, "the pointer");
    // Must be read before the first PlacePointer call moves the pointer; the position given in the
    // layout is the offset from a marker.
    if (m_pointer) m_pointerOffset = m_pointer->GetPosition();

    // Placing the pointer may re-sort the children: walk a copy, in the layout's order.
    const std::vector<ui::CBaseWidget*> children = GetChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->GetTag() != kMarkerTag) continue;
        auto* marker = dynamic_cast<CMapMarker*>(children[i]);
        if (!marker) {
            QVX::GetLog().WriteError("Map: " + m_layout + ": child " + std::to_string(i) + " has tag " +
                                     std::to_string(kMarkerTag) + " but is no map_marker; skipped");
            continue;
        }
        m_markers.push_back(marker);
        // Without a number layer each number stays where its marker has it.
        if (numbers) marker->GetNumberText()->MoveToParent(numbers, true);
        const int level = marker->GetLevel();
        // Set before the test for closed markers, so that one opened later by the cheat key
        // already answers clicks.
        marker->GetButton()->SetCallback([this, level](ui::CBaseWidget* button, ui::CButtonWidget_EventType kind) {
            OnMarkerClicked(button, kind, level);
        });
        // The child's index among all direct children decides, backdrop included.
        if (static_cast<int>(i) > m_currentLevel) {
            marker->SetDisabled(true);
            continue;
        }
        marker->SetStars(StarsOf(profile, level));
        if (level == m_currentLevel) PlacePointer(marker);
    }
    // Done after the loop because PlacePointer reads the marker's layer: the order decides which
    // layer the pointer starts on.
    for (CMapMarker* marker : m_markers) marker->SetLayer(marker->GetMarkerLayer());

    if (lux) SetUpLock(unlocked);
    if (ConfigBool("cheats"))
        SetListener([this, lux](ui::CBaseWidget*, ui::CBaseWidget_EventType kind, ui::CBaseWidget_EventData data) {
            return OnCheatKey(kind, data, lux);
        });

    m_cover = Find(kCoverTag, true, "the cover");
    if (m_cover) {
        // The cover takes the touches while it fades out, so no click reaches a map still partly
        // hidden; the callback queued behind the fade releases them.
        m_cover->SetCatchTouch(true);
        helpers::CActionQueue* queue = helpers::CActionQueue::Create();
        queue->AddAction(helpers::CHideAction::Create(m_cover, 0, kFadeSeconds, -1.0f));
        ui::CBaseWidget* cover = m_cover;
        queue->AddAction(helpers::CCallbackAction::Create([cover] { cover->SetCatchTouch(false); }));
        AddChild(queue);
    }

    if (QVX::CSoundManager* sounds = Sounds("the title music not stopped"))
        if (sounds->GetSound(kTitleSound)) sounds->Stop(kTitleSound);
    CMusicPlaylist::GetInstance().Play(-1);

    // Only direct children are searched for play and back, so a button nested deeper in the layout
    // counts as missing.
    if (auto* play = dynamic_cast<ui::CButtonWidget*>(Find(kPlayTag, false, "the play button")))
        play->SetCallback([this](ui::CBaseWidget*, ui::CButtonWidget_EventType kind) { OnPlayClicked(kind); });
    if (auto* back = dynamic_cast<ui::CButtonWidget*>(Find(kBackTag, false, "the back button")))
        back->SetCallback([this](ui::CBaseWidget*, ui::CButtonWidget_EventType kind) { OnBackClicked(kind); });
}

// A locked map keeps the overlay visible and lets it take the pointer events, so the markers below
// get no clicks while the cheat key still passes. An unlocked one hides the overlay and its two
// parts.
void CSceneMap::SetUpLock(bool unlocked) {
    ui::CBaseWidget* lock = Find(kLockTag, true, "the lock overlay");
    if (!unlocked) {
        if (lock) lock->SetListener(SwallowPointer);
        return;
    }
    if (lock) lock->SetVisible(false);
    for (int tag : {kLockFirstTag, kLockSecondTag})
        if (ui::CBaseWidget* part = Find(tag, true, "a part of the lock")) part->SetVisible(false);
}

ui::ReturnCodes CSceneMap::OnCheatKey(ui::CBaseWidget_EventType kind, const ui::CBaseWidget_EventData& data, bool lux) {
    if (kind != ui::WidgetEvent_KeyUp || data.keyCode != kCheatKey) return ui::ReturnCodes_NotHandled;
    // What the map shows only: the profile keeps its results.
    for (ui::CBaseWidget* child : GetChildren()) {
        if (child->GetTag() != kMarkerTag) continue;
        if (auto* marker = dynamic_cast<CMapMarker*>(child)) {
            marker->SetDisabled(false);
            marker->SetStars(CMapMarker::kStarCount);
        }
    }
    if (lux) {
        // Uses GetChildByTag and not Find, as Build has already reported a missing lock.
        if (ui::CBaseWidget* lock = GetChildByTag(kLockTag, true)) {
            lock->SetVisible(false);
            lock->SetCatchTouch(false);
        }
        for (int tag : {kLockFirstTag, kLockSecondTag})
            if (ui::CBaseWidget* part = GetChildByTag(tag, true)) part->SetVisible(false);
    }
    // Not handled even after acting, so the key stays available to others.
    return ui::ReturnCodes_NotHandled;
}

void CSceneMap::Leave(std::function<void()> end) {
    // One way out: a second click while the cover fades in would start a second scene.
    m_leaving = true;
    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    if (m_cover) {
        m_cover->SetCatchTouch(true);
        queue->AddAction(helpers::CShowAction::Create(m_cover, 0, kFadeSeconds, -1.0f));
    }
    // With a cover, end runs about 0.3 + 0.1 = 0.4 seconds after the click; without one only this
    // pause comes before it.
    queue->AddAction(helpers::CSleepAction::Create(kLeavePauseSeconds));
    queue->AddAction(helpers::CCallbackAction::Create(std::move(end)));
    AddChild(queue);
}

void CSceneMap::OnMarkerClicked(ui::CBaseWidget* button, int kind, int level) {
    if (kind != ui::ButtonEvent_Clicked || m_leaving) return;
    m_selectedLevel = level;
    // With the pointer on 5, a click on 3 only moves it there, and a second click on 3 starts that
    // level.
    if (level == m_currentLevel) {
        if (QVX::CSoundManager* sounds = Sounds("'map_play' not played")) sounds->Play(kPlaySound);
        Leave([this, level] { StartLevel(level); });
        return;
    }
    m_currentLevel = level;
    // The marker is the parent of its button; a call without a button finds it by level instead.
    // PlacePointer accepts null if neither gives one.
    PlacePointer(button ? dynamic_cast<CMapMarker*>(button->GetParent()) : GetMarker(level));
}

void CSceneMap::OnPlayClicked(int kind) {
    if (kind != ui::ButtonEvent_Clicked || m_leaving) return;
    if (QVX::CSoundManager* sounds = Sounds("'map_play' not played")) sounds->Play(kPlaySound);
    const int level = m_currentLevel;
    Leave([this, level] { StartLevel(level); });
}

void CSceneMap::OnBackClicked(int kind) {
    if (kind != ui::ButtonEvent_Clicked || m_leaving) return;
    CMusicPlaylist::GetInstance().Stop();
    Leave([] {
        if (CScenesManager* scenes = CScenesManager::GetExisting())
            scenes->ChangeScene(kTitleScene);
        else
            QVX::GetLog().WriteError("Map: no scenes manager to go back to the title");
    });
}

void CSceneMap::StartLevel(int level) {
    // The first in-game scene stays the only one: a second would lose the current-scene pointer
    // when the first is destroyed.
    if (m_gameScene) return;
    CScenesManager* scenes = CScenesManager::GetExisting();
    if (!scenes) {
        QVX::GetLog().WriteError("Map: no scenes manager to start level " + std::to_string(level));
        return;
    }
    m_gameScene = CSceneDuskmoor::Create();
    // Both sets number their levels from the low end, so the level alone would not tell which set
    // is meant. Loading comes before SetScene so that the scene handed over already has its level.
    m_gameScene->LoadLevel(level, m_luxSet);
    scenes->SetScene(m_gameScene);
}

ui::ReturnCodes CSceneMap::Draw(QVX::CRenderState& state) {
    (void)state;
    CMusicPlaylist::GetInstance().KeepPlaying();
    return ui::ReturnCodes_NotHandled;
}
