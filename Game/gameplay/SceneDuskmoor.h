#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gameplay/Field.h"
#include "gameplay/GameResources.h"
#include "gameplay/Inventory.h"
#include "gameplay/StarLimits.h"
#include "gameplay/WidgetRef.h"
#include "ui/BaseWidget.h"

namespace QVX::stratum::ui {
class CSliderWidget;
class CTextWidget;
}  // namespace QVX::stratum::ui

class CGameActionManager;
class CGameBonusManager;
class CGameBoosterManager;
class CGameInventoryManager;
class CCraftWindow;
class CGameCraftManager;
class CDialogWindow;
class CGameTasks;
class CInfoPanel;
class CPauseWindow;
class CLevelPreloader;
class CResourcePopups;
class CWinWindow;

// The in-game scene: it owns the level's field, stock and inventory, builds the HUD from its
// layout, starts each level, runs the level timer, and carries the level-to-level sequence.
// The one initialised last is the process-wide current scene until it is destroyed; field
// objects take no current scene to mean the editor.
class CSceneDuskmoor : public QVX::stratum::ui::CBaseWidget {
public:
    using Widget = QVX::stratum::ui::CBaseWidget;
    using ReturnCodes = QVX::stratum::ui::ReturnCodes;
    static constexpr const char* kSceneName = "game";
    static constexpr const char* kLayoutPath = "xml/screens/Duskmoor/Duskmoor.xml";
    static constexpr const char* kSurveyLayoutPath = "xml/screens/game/survey.xml";
    // The level a scene opened without one plays.
    static constexpr int32_t kFallbackLevel = 15;
    // The last levels of the standard and the lux set: beyond them come the credits.
    static constexpr int32_t kLastLevel = 45;
    static constexpr int32_t kLastLuxLevel = 15;
    static constexpr float kBeginDelaySeconds = 0.2f;
    static constexpr float kWinWindowDelaySeconds = 0.5f;
    static constexpr float kEndLevelDelaySeconds = 0.1f;
    // Longer than the start panel's fade with any number of entries the panel shows.
    static constexpr float kStartFadeSeconds = 1.0f;
    static constexpr float kIdleSeconds = 15.0f;
    static constexpr float kHelpSeconds = 16.0f;
    static constexpr float kTrophy17Seconds = 60.0f;
    static constexpr float kClickWindowSeconds = 0.3f;

    // Direct children the scene's parts find by tag.
    static constexpr int kCraftButtonTag = 100;
    static constexpr int kPauseButtonTag = 101;
    static constexpr int kFadeCoverTag = 200;
    static constexpr int kSceneContainerTag = 300;
    static constexpr int kArrowsContainerTag = 301;
    static constexpr int kInfoPanelHolderTag = 302;
    static constexpr int kOverlayContainerTag = 304;
    static constexpr int kBoosterParentTag = 305;
    static constexpr int kWindowsLayerTag = 305;
    static constexpr int kUpdateContainerTag = 307;
    static constexpr int kStartOverlayTag = 308;
    static constexpr int kHeldContainerTag = 309;
    static constexpr int kCraftPanelTag = 310;
    static constexpr int kLevelNumberTag = 311;
    static constexpr int kTimeBarTag = 312;
    static constexpr int kStartPanelTag = 313;
    static constexpr int kStartListBTag = 314;
    static constexpr int kStartListATag = 315;
    static constexpr int kBoosterPanelTag = 316;
    static constexpr int kDebugClockTag = 4000;

    // Virtual-key codes of the scene's keys.
    static constexpr int kKeyEscape = 27;
    static constexpr int kKeyPageUp = 33;
    static constexpr int kKeyPageDown = 34;
    static constexpr int kKeyB = 66;
    static constexpr int kKeyH = 72;
    static constexpr int kKeyI = 73;
    static constexpr int kKeyJ = 74;
    static constexpr int kKeyK = 75;
    static constexpr int kKeyY = 89;
    static constexpr int kKeyM = 77;
    static constexpr int kKeyP = 80;
    static constexpr int kKeyU = 85;
    static constexpr int kKeyF3 = 114;
    static constexpr int kKeyF5 = 116;

    // The layout values of the HUD's 4:3 and wide arrangements.
    struct SLayoutValues {
        float pauseOffset4x3 = 0.0f;
        float pauseOffsetWide = 0.0f;
        float craftOffset4x3 = 0.0f;
        float craftOffsetWide = 0.0f;
        float minimalWideWidth = 0.0f;
        std::vector<int32_t> wideOnlyTags;
    };

    // How the level sequence hands over to the next scene; by default the scenes manager's SetScene.
    using SceneSwitch = std::function<void(Widget* next)>;

    static CSceneDuskmoor* Create();
    // Null outside a level.
    static CSceneDuskmoor* GetCurrent() { return s_current; }
    // ---- scene editor: the level's objects live in the editor from now on ----
    static void ClearCurrent() { s_current = nullptr; }
    // ---- end scene editor ----
    // Null restores the scenes manager.
    static void SetSceneSwitch(SceneSwitch change);

    // Becomes the current scene, waiting for the start click; loads the layout (a plain
    // container stands in for each tagged child the layout lacks) and fades the cover out.
    void Init() override;
    // Configuration tables read again, then the same level again.
    void Reload() override;
    // The scene takes the canvas size; the HUD's buttons and wide-only layers follow its width.
    void OnRenderChange(QVX::RenderChangeType type) override;
    void OnFocusChange(QVX::FocusChangeType type) override;
    // Any click resets the idle timers.
    ReturnCodes OnMouseDown(const QVX::Vector& point, int button) override;
    // The level sequence, the children, the timers, then the order queue.
    ReturnCodes Update(float seconds) override;
    // With "cheats" and P held the hero follows the mouse.
    ReturnCodes DrawAfterChildren(QVX::CRenderState& state) override;

    // ---- levels ----
    // Remembers the level at once; it starts 0.2 s later.
    void LoadLevel(int32_t levelId, bool lux);
    // Reads the layout values and starts the remembered level.
    void BeginLevel();
    // Builds the level: field, goals, stock, timers, windows, sounds.
    void StartLevel(int32_t levelId);
    // The scene's listener: developer keys under "cheats", Escape always.
    ReturnCodes OnKeyEvent(QVX::stratum::ui::CBaseWidget_EventType kind, int key);
    // The start overlay's listener: the first release inside starts the level's clock.
    ReturnCodes OnStartOverlayEvent(Widget* overlay, QVX::stratum::ui::CBaseWidget_EventType kind);
    // A plain widget from the survey layout that holds all input; its child 100 ends the program.
    void ShowSurvey();

    // ---- the level's end ----
    // The goal list's last goal was reached: the clock stops, the stars are stored, everyone
    // walks to the finish. Once per level.
    virtual void OnAllGoalsDone();
    // The hero reached the finish (false) or a script finished the level (true).
    virtual void Win(bool fromScript);
    // Hides the info panel, opens the win window with the stars of the level timer.
    void ShowWinWindow();
    // Fade out, then the next update starts the level (or the next one) in a new scene.
    void RestartLevel();
    void LeaveLevel();
    void GoToNextLevel();

    // ---- tagged children, looked up once after each level start and then kept ----
    Widget* GetSceneContainer() { return Cached(m_sceneContainer, kSceneContainerTag); }
    Widget* GetArrowsContainer() { return Cached(m_arrowsContainer, kArrowsContainerTag); }
    Widget* GetOrderMarkerLayer() { return GetArrowsContainer(); }
    Widget* GetOverlayContainer() { return Cached(m_overlayContainer, kOverlayContainerTag); }
    Widget* GetBoosterParent() { return Cached(m_boosterParent, kBoosterParentTag); }
    Widget* GetWindowsLayer() { return GetBoosterParent(); }
    Widget* GetUpdateContainer() { return Cached(m_updateContainer, kUpdateContainerTag); }
    Widget* GetHeldContainer() { return Cached(m_heldContainer, kHeldContainerTag); }
    Widget* GetStartOverlay() { return Cached(m_startOverlay, kStartOverlayTag); }
    Widget* GetBoosterPanel() { return Cached(m_boosterPanel, kBoosterPanelTag); }
    Widget* GetCraftPanelLayer() { return Cached(m_craftPanelLayer, kCraftPanelTag); }

    // From the scene's start until the player's first click on the opening overlay.
    bool IsWaitingForStart() const { return m_waitingForStart; }
    void SetWaitingForStart(bool waiting) { m_waitingForStart = waiting; }

    CGameResources& GetResources() { return m_resources; }
    CInventory& GetInventory() { return m_inventory; }
    // The level's goal list, null until the level made it.
    CGameTasks* GetTasks() const { return m_tasks; }
    void SetTasks(CGameTasks* tasks) { m_tasks = tasks; }
    CGameTasks* GetGoalList() const { return m_tasks; }
    CGameActionManager* GetActionManager() const { return m_actionManager; }
    // ---- boosters ----
    // The level's booster manager, made at each level start; null before and in tests without one.
    CGameBoosterManager* GetBoosterManager() const { return m_boosterManager; }
    void SetBoosterManager(CGameBoosterManager* manager) { m_boosterManager = manager; }
    void SetActionManager(CGameActionManager* manager) { m_actionManager = manager; }
    // ---- bonus bar and resource pop-ups ----
    // The run's bonus bar once a level started in this scene; null before.
    CGameBonusManager* GetBonusManager() const { return m_bonusManager; }
    // The bar drives this scene's panel from now on.
    void SetBonusManager(CGameBonusManager* manager);
    // The level's pop-ups, owned by the scene; null before a level start.
    CResourcePopups* GetResourcePopups() const { return m_resourcePopups; }
    // Takes the pop-ups over (null: none); the old ones are deleted.
    void SetResourcePopups(CResourcePopups* popups);
    // ---- end of bonus bar and resource pop-ups ----
    // The win window once a level has started, else null.
    CWinWindow* GetWinWindow() const { return m_winWindow; }
    // ---- pause window ----
    // The run's pause window once a level has started in this scene, else null.
    CPauseWindow* GetPauseWindow() const { return m_pauseWindow; }
    // Hides the info panel, shows the pause window in front; nothing (false) while it or the
    // win window is shown, or before a level start.
    bool ShowPauseWindow();
    // ---- end pause window ----
    // ---- info panel ----
    // The level's hover and message panel in child 302, made at each level start; null before.
    CInfoPanel* GetInfoPanel() const { return m_infoPanel; }
    // ---- end info panel ----
    // ---- inventory bar ----
    // The level's inventory bar, made at each level start and owned by the scene; null before.
    CGameInventoryManager* GetInventoryManager() const { return m_inventoryManager; }
    // Takes the bar over (null: none); the old one is deleted.
    void SetInventoryManager(CGameInventoryManager* manager);
    // ---- end inventory bar ----
    // ---- crafting ----
    // The run's crafting panel and craft window once a level started in this scene; null before.
    CGameCraftManager* GetCraftManager() const { return m_craftManager; }
    CCraftWindow* GetCraftWindow() const { return m_craftWindow; }
    // For tests that build no level: the panel the stock and the inventory refresh.
    void SetCraftManager(CGameCraftManager* manager) { m_craftManager = manager; }
    // ---- end crafting ----
    // ---- dialogue window ----
    // The level's story dialogue in child 309, made at each level start; null before.
    CDialogWindow* GetDialogWindow() const { return m_dialogWindow; }
    // ---- end dialogue window ----
    // ---- tutorial ----
    // The HUD's pause button (direct child 101), looked up on first use; null when the layout lacks it.
    Widget* GetPauseButton() {
        if (!m_pauseButton) m_pauseButton = GetChildByTag(kPauseButtonTag, false);
        return m_pauseButton;
    }
    // Moves the tutorial window into the windows layer (child 305) when it is elsewhere.
    void AttachTutorialWindow();
    // ---- end tutorial ----
    // ---- level preloader ----
    // The cover this scene's Init made, until it has closed and been deleted; null then.
    CLevelPreloader* GetLevelPreloader() const { return m_preloader.Get(); }
    // ---- end level preloader ----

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
    void SetLevelComplete(bool done) { m_levelDone = done; }
    // Set by level scripts: the level ends with the script's Finish, not with the hero's arrival.
    bool IsManualFinish() const { return m_manualFinish; }
    void SetManualFinish(bool manual) { m_manualFinish = manual; }
    float GetLevelTimer() const { return m_levelTimer; }
    void SetLevelTimer(float seconds) { m_levelTimer = seconds; }
    const SStarLimits& GetStarLimits() const { return m_starLimits; }
    // The stars the level timer earns now.
    int GetStars() const { return m_starLimits.StarsFor(m_levelTimer); }
    QVX::stratum::ui::CSliderWidget* GetTimeBar() const { return m_timeBar; }
    bool IsRestartRequested() const { return m_restartRequested; }
    bool IsMapRequested() const { return m_mapRequested; }
    bool IsReplaced() const { return m_replaced; }
    const SLayoutValues& GetLayoutValues() const { return m_layout; }
    float GetIdleTimer() const { return m_idleTimer; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    // Protected so that a test scene can hear the goal list's end.
    CSceneDuskmoor() = default;
    ~CSceneDuskmoor() override;

private:
    Widget* Cached(Widget*& slot, int tag);
    void ForgetCachedChildren();
    void ReadLayoutValues();
    // Play runs: not waiting for the start click (an absent tutorial counts as not shown).
    void UpdatePlayTimers(float seconds, int32_t version);
    void UpdateLevelTimer(float seconds);
    // The restart request: a new scene for the level id, or the credits after the last level.
    void RunLevelSequence();
    // The front end's credits, then the map once they close; the map at once without them.
    void ShowSetCredits();
    void OpenMap();
    void StopAmbience();
    // The playlist's frame check, through the front end's slot.
    void KeepMusicGoing();
    void StoreStars(int stars);
    // Adds a queue to the scene: a sleep, then the callback.
    void After(float seconds, std::function<void()> callback);
    // The fade cover comes up, then the flag is set for the next update.
    void FadeOutThen(bool& request);
    void ToggleHud();
    // F5: an empty debug script in the user's editor, run with this scene once the editor ends.
    void EditDebugScript();

    static CSceneDuskmoor* s_current;

    Widget* m_sceneContainer = nullptr;
    Widget* m_arrowsContainer = nullptr;
    Widget* m_overlayContainer = nullptr;
    Widget* m_boosterParent = nullptr;
    Widget* m_updateContainer = nullptr;
    Widget* m_heldContainer = nullptr;
    Widget* m_startOverlay = nullptr;
    Widget* m_boosterPanel = nullptr;
    Widget* m_craftPanelLayer = nullptr;
    Widget* m_startPanel = nullptr;
    Widget* m_startListA = nullptr;
    Widget* m_startListB = nullptr;
    Widget* m_pauseButton = nullptr;
    QVX::stratum::ui::CSliderWidget* m_timeBar = nullptr;
    QVX::stratum::ui::CTextWidget* m_debugClock = nullptr;
    bool m_waitingForStart = true;
    // A begin is waiting its 0.2 s; a level was built in this scene.
    bool m_beginPending = false;
    bool m_levelStarted = false;

    CField m_field;
    CGameResources m_resources;
    CInventory m_inventory;
    CGameTasks* m_tasks = nullptr;
    CGameActionManager* m_actionManager = nullptr;
    CWinWindow* m_winWindow = nullptr;
    // ---- pause window ----
    CPauseWindow* m_pauseWindow = nullptr;
    // ---- end pause window ----
    CInfoPanel* m_infoPanel = nullptr;
    CGameCraftManager* m_craftManager = nullptr;
    CCraftWindow* m_craftWindow = nullptr;
    // Persistent, so the scene frees it: going with child 309 would only detach it.
    CDialogWindow* m_dialogWindow = nullptr;
    // The bonus bar drives widgets of this scene's panel; they go with the scene's children.
    void ReleaseBonusPanel();
    CGameBonusManager* m_bonusManager = nullptr;
    // The panel of this scene the bar was given; only compared, it may be gone.
    const Widget* m_bonusPanel = nullptr;
    CResourcePopups* m_resourcePopups = nullptr;
    CGameBoosterManager* m_boosterManager = nullptr;
    CGameInventoryManager* m_inventoryManager = nullptr;
    int32_t m_levelId = -1;
    bool m_luxLevel = false;
    bool m_levelDone = false;
    bool m_manualFinish = false;
    // Each level's end runs once: the goal list's report and the win window.
    bool m_goalsDone = false;
    bool m_winStarted = false;
    float m_levelTimer = 0.0f;
    SStarLimits m_starLimits;
    bool m_restartRequested = false;
    bool m_mapRequested = false;
    bool m_replaced = false;
    SLayoutValues m_layout;
    float m_debugClockTimer = 0.0f;
    float m_helpTimer = 0.0f;
    float m_idleTimer = 0.0f;
    float m_trophy17Timer = 0.0f;
    float m_clickWindow = 0.0f;
    std::string m_ambience;
    std::string m_ambience2;
    // ---- level preloader ----
    // Released by itself once closed: held by serial, so a deleted cover reads null.
    CWidgetRef<CLevelPreloader> m_preloader;
    // The cover while it is up and not yet released.
    CLevelPreloader* OpenPreloader() const;
    // ---- end level preloader ----
};
