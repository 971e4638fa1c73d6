#pragma once
#include "core/Vector.h"
#include "objects/BasePathObject.h"

namespace QVX::stratum::particles {
class CEmmiterWidget;
}

// A swaying figure of a level that a script can make burst into particles ("Crash"). It takes
// no clicks and never blocks a route.
class CIfritPathObject : public CBasePathObject {
public:
    static constexpr const char* kFigurePath = "images/misc/level_36_ifrit/ifrit.png";
    static constexpr const char* kEffectPath = "xml/effects/ifrit.xml";
    static constexpr const char* kResourceId = "ifrit";
    static constexpr float kBurstSeconds = 1.1f;

    static CIfritPathObject* Create();

    // The figure and its emitter, whose particles start on the figure's opaque pixels.
    void LoadVisuals(const pugi::xml_node& node) override;
    // Takes the figure's corner offsets.
    void OnAddedToParent() override;
    // Sways, or stretches while bursting; at the burst's end the figure goes and the particles fly.
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;

    // Bursts for 1.1 s from now; a second call restarts the time.
    void Crash();

    bool IsBursting() const { return m_bursting; }
    float GetBurstTimeLeft() const { return m_burstLeft; }
    float GetSwayTime() const { return m_swayTime; }
    float GetDrift() const { return m_drift; }
    bool HasCorners() const { return m_corners != nullptr; }
    QVX::stratum::ui::CImageWidget* GetFigure() const { return m_figure; }
    QVX::stratum::particles::CEmmiterWidget* GetEmitter() const { return m_emitter; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CIfritPathObject() = default;
    ~CIfritPathObject() override;

private:
    QVX::stratum::ui::CImageWidget* m_figure = nullptr;
    // The figure's four corner offsets: top left, top right, bottom left, bottom right.
    QVX::Vector* m_corners = nullptr;
    float m_swayTime = 0.0f;
    float m_drift = 0.0f;
    bool m_bursting = false;
    float m_burstLeft = 0.0f;
    QVX::stratum::particles::CEmmiterWidget* m_emitter = nullptr;
};
