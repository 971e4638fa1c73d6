#pragma once
#include "ui/BaseWidget.h"

// The level select screen: a marker a level with the profile's stars, the pointer at the level to
// play, a click on the pointed marker (or play) starting it in the in-game scene. The same class
// builds the map of the lux set, locked until a game mode is completed.
class CSceneMap : public QVX::stratum::ui::CBaseWidget {
public:
    static constexpr const char* kSceneName = "map";
    static constexpr const char* kLayout = "xml/screens/map/map.xml";
    static constexpr const char* kLuxLayout = "xml/screens/map/map_lux.xml";

    // A new map scene, set up for the standard set.
    static CSceneMap* Create();

    // The standard set's map.
    void Init() override;
    // Rebuilds this scene as the map of the lux set.
    void InitLux();

    bool IsLuxSet() const { return m_luxSet; }
    // The level under the pointer, the one play starts.
    int GetCurrentLevel() const { return m_currentLevel; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CSceneMap() = default;
    ~CSceneMap() override = default;

private:
    int m_currentLevel = 1;
    bool m_luxSet = false;
};
