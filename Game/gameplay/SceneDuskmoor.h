#pragma once
#include <cstdint>

#include "gameplay/Field.h"
#include "gameplay/GameResources.h"
#include "gameplay/Inventory.h"
#include "ui/BaseWidget.h"

// The in-game scene: it owns the level's field. The one initialised last is the process-wide
// current scene until it is destroyed; field objects take no current scene to mean the editor.
class CGameTasks;

class CSceneDuskmoor : public QVX::stratum::ui::CBaseWidget {
public:
    using Widget = QVX::stratum::ui::CBaseWidget;
    static constexpr const char* kSceneName = "game";

    static CSceneDuskmoor* Create();
    // Null outside a level.
    static CSceneDuskmoor* GetCurrent() { return s_current; }

    // Direct children the scene's parts find by tag.
    static constexpr int kSceneContainerTag = 300;
    static constexpr int kArrowsContainerTag = 301;
    static constexpr int kOverlayContainerTag = 304;
    static constexpr int kBoosterParentTag = 305;
    static constexpr int kUpdateContainerTag = 307;
    static constexpr int kHeldContainerTag = 309;

    // Becomes the current scene. Until the scene has its own layout, a plain container stands
    // in for each of the tagged children it lacks.
    void Init() override;

    // The tagged direct children, looked up once they exist and then kept.
    Widget* GetSceneContainer() { return Cached(m_sceneContainer, kSceneContainerTag); }
    Widget* GetArrowsContainer() { return Cached(m_arrowsContainer, kArrowsContainerTag); }
    Widget* GetOverlayContainer() { return Cached(m_overlayContainer, kOverlayContainerTag); }
    Widget* GetBoosterParent() { return Cached(m_boosterParent, kBoosterParentTag); }
    Widget* GetUpdateContainer() { return Cached(m_updateContainer, kUpdateContainerTag); }
    Widget* GetHeldContainer() { return Cached(m_heldContainer, kHeldContainerTag); }

    // From the scene's start until the player's first click on the opening overlay.
    bool IsWaitingForStart() const { return m_waitingForStart; }
    void SetWaitingForStart(bool waiting) { m_waitingForStart = waiting; }

    CGameResources& GetResources() { return m_resources; }
    CInventory& GetInventory() { return m_inventory; }
    // The level's goal list, null until the level made it.
    CGameTasks* GetTasks() const { return m_tasks; }
    void SetTasks(CGameTasks* tasks) { m_tasks = tasks; }
    // The goal list's last goal was reached.
    virtual void OnAllGoalsDone() {}
    // Ends the level as won; `fromScript` when a level script asked for it.
    virtual void Win(bool fromScript) { (void)fromScript; }

    CField& GetField() { return m_field; }
    const CField& GetField() const { return m_field; }
    int32_t GetLevelId() const { return m_levelId; }
    void SetLevelId(int32_t id) { m_levelId = id; }
    // Whether the level belongs to the lux set.
    bool IsLuxLevel() const { return m_luxLevel; }
    void SetLuxLevel(bool lux) { m_luxLevel = lux; }
    // True once every goal is reached and the level timer stopped.
    bool IsLevelDone() const { return m_levelDone; }
    bool IsLevelComplete() const { return m_levelDone; }
    void SetLevelDone(bool done) { m_levelDone = done; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    // Protected so that a test scene can hear the goal list's end.
    CSceneDuskmoor() = default;
    ~CSceneDuskmoor() override;

private:

    Widget* Cached(Widget*& slot, int tag);

    static CSceneDuskmoor* s_current;

    Widget* m_sceneContainer = nullptr;
    Widget* m_arrowsContainer = nullptr;
    Widget* m_overlayContainer = nullptr;
    Widget* m_boosterParent = nullptr;
    Widget* m_updateContainer = nullptr;
    Widget* m_heldContainer = nullptr;
    bool m_waitingForStart = true;

    CField m_field;
    CGameResources m_resources;
    CInventory m_inventory;
    CGameTasks* m_tasks = nullptr;
    int32_t m_levelId = 0;
    bool m_luxLevel = false;
    bool m_levelDone = false;
};
