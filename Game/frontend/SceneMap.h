#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/BaseWidget.h"

class CMapMarker;
class CRunnerPlayer;
class CSceneDuskmoor;

// The level select screen: a marker a level with the profile's stars, the pointer at the level to
// play, a click on the pointed marker (or play) starting it in the in-game scene. The same class
// builds the map of the lux set, locked until a game mode is completed.
class CSceneMap : public QVX::stratum::ui::CBaseWidget {
public:
    static constexpr const char* kSceneName = "map";
    static constexpr const char* kLayout = "xml/screens/map/map.xml";
    static constexpr const char* kLuxLayout = "xml/screens/map/map_lux.xml";
    static constexpr const char* kPlaySound = "map_play";
    static constexpr const char* kTitleSound = "title";
    static constexpr const char* kTitleScene = "title";
    static constexpr int kLastLevel = 45;
    static constexpr int kLastLuxLevel = 15;

    static constexpr int kMarkerTag = 100;
    static constexpr int kCoverTag = 200;
    static constexpr int kNumberLayerTag = 300;
    static constexpr int kPlayTag = 400;
    static constexpr int kBackTag = 401;
    static constexpr int kPointerTag = 500;
    static constexpr int kLockTag = 600;
    static constexpr int kLockFirstTag = 314;
    static constexpr int kLockSecondTag = 315;
    static constexpr int kCheatKey = 83;  // S
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kLeavePauseSeconds = 0.1f;

    // A new map scene, set up for the standard set.
    static CSceneMap* Create();
    // The in-game scene's way back to the lux set's map (SFrontEndWindows).
    static void InstallFrontEndSlot();

    // Missing tags are reported once a run for each layout; this starts the count again (tests).
    static void ForgetReportedTags();

    // The standard set's map.
    void Init() override;
    // Rebuilds this scene as the map of the lux set.
    void InitLux();

    bool IsLuxSet() const { return m_luxSet; }
    // The level under the pointer, the one play starts.
    int GetCurrentLevel() const { return m_currentLevel; }

    // Keeps the in-game music going; draws nothing of its own.
    QVX::stratum::ui::ReturnCodes Draw(QVX::CRenderState& state) override;

    // A marker's button: the pointed marker starts its level, another one takes the pointer.
    void OnMarkerClicked(QVX::stratum::ui::CBaseWidget* button, int kind, int level);
    void OnPlayClicked(int kind);
    void OnBackClicked(int kind);
    // The end step of a level start: the in-game scene replaces the map.
    void StartLevel(int level);

    int GetSelectedLevel() const { return m_selectedLevel; }
    // True once a level start or the way back has begun: further clicks do nothing.
    bool IsLeaving() const { return m_leaving; }
    CSceneDuskmoor* GetGameScene() const { return m_gameScene; }
    const std::vector<CMapMarker*>& GetMarkers() const { return m_markers; }
    CMapMarker* GetMarker(int level) const;
    QVX::stratum::ui::CBaseWidget* GetPointer() const { return m_pointer; }
    QVX::stratum::ui::CBaseWidget* GetCover() const { return m_cover; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CSceneMap() = default;
    ~CSceneMap() override = default;

private:
    void Build(bool lux);
    // The tagged widget, or null with one report per layout and tag for the run.
    QVX::stratum::ui::CBaseWidget* Find(int tag, bool recursive, const char* role);
    int StarsOf(CRunnerPlayer* profile, int level) const;
    void PlacePointer(CMapMarker* marker);
    void SetUpLock(bool unlocked);
    void Leave(std::function<void()> end);
    QVX::stratum::ui::ReturnCodes OnCheatKey(QVX::stratum::ui::CBaseWidget_EventType kind,
                                             const QVX::stratum::ui::CBaseWidget_EventData& data, bool lux);

    int m_selectedLevel = -1;
    QVX::stratum::ui::CBaseWidget* m_pointer = nullptr;
    QVX::stratum::ui::CBaseWidget* m_cover = nullptr;
    QVX::Vector m_pointerOffset;
    CSceneDuskmoor* m_gameScene = nullptr;
    int m_currentLevel = 1;
    bool m_luxSet = false;
    bool m_leaving = false;
    std::string m_layout;
    std::vector<CMapMarker*> m_markers;
};
