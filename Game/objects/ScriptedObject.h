#pragma once
#include <string>

#include "objects/BasePathObject.h"

// An object whose level scripts make its behaviour: no look of its own outside the editor, no
// order; it blocks while its obstacle flag is set and it is not taken.
class CScriptedObject : public CBasePathObject {
public:
    static constexpr const char* kDefaultHitSound = "game_hit_repair";

    static CScriptedObject* Create();

    void LoadVisuals(const pugi::xml_node& node) override;
    // Plays the hit sound when the sound table has it.
    void OnHit() override;
    bool IsAvailable() const override { return m_obstacle && !IsTaked(); }
    std::string GetHitSound() const override { return m_hitSound; }

    virtual bool IsObstacle() const { return m_obstacle; }
    virtual void SetObstacle(bool obstacle) { m_obstacle = obstacle; }
    virtual void SetHitSound(const std::string& sound) { m_hitSound = sound; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CScriptedObject() = default;

private:
    bool m_obstacle = true;
    std::string m_hitSound = kDefaultHitSound;
};
