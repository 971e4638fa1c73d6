#pragma once
#include <cstdint>

#include "gameplay/Field.h"
#include "ui/BaseWidget.h"

// The in-game scene: it owns the level's field. The one initialised last is the process-wide
// current scene until it is destroyed; field objects take no current scene to mean the editor.
class CSceneDuskmoor : public QVX::stratum::ui::CBaseWidget {
public:
    static constexpr const char* kSceneName = "game";

    static CSceneDuskmoor* Create();
    // Null outside a level.
    static CSceneDuskmoor* GetCurrent() { return s_current; }

    // Becomes the current scene.
    void Init() override;

    CField& GetField() { return m_field; }
    const CField& GetField() const { return m_field; }
    int32_t GetLevelId() const { return m_levelId; }
    void SetLevelId(int32_t id) { m_levelId = id; }
    // Whether the level belongs to the lux set.
    bool IsLuxLevel() const { return m_luxLevel; }
    void SetLuxLevel(bool lux) { m_luxLevel = lux; }
    // True once every goal is reached and the level timer stopped.
    bool IsLevelDone() const { return m_levelDone; }
    void SetLevelDone(bool done) { m_levelDone = done; }

protected:
    ~CSceneDuskmoor() override;

private:
    friend class QVX::stratum::ui::CBaseWidget;
    CSceneDuskmoor() = default;

    static CSceneDuskmoor* s_current;

    CField m_field;
    int32_t m_levelId = 0;
    bool m_luxLevel = false;
    bool m_levelDone = false;
};
