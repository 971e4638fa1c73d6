#pragma once
#include <vector>

#include "core/Vector.h"
#include "objects/decor/BaseDecor.h"

namespace QVX::stratum::helpers {
class CActionQueue;
}
namespace QVX::stratum::ui {
class CSpriteAnimationWidget;
}

// A mine trolley that rolls back and forth between two points for ever: a pause, the drive
// with its wheels speeding up and slowing down, a stop that shows its cargo at the far end and
// hides it at the near one, another pause, and the next trip.
class CCaveTrolleyDecor : public IBaseDecor {
public:
    static constexpr const char* kTypeName = "decor_cave_trolley";
    static constexpr const char* kBodyPath = "images/misc/cave_trolley/body.png";
    static constexpr const char* kWheelPath = "images/misc/cave_trolley/wheel.png";
    static constexpr const char* kGoldPath = "images/misc/cave_trolley/gold.png";
    static constexpr const char* kWoodPath = "images/misc/cave_trolley/wood.png";
    static constexpr float kScale = 0.75f;
    static constexpr float kDefaultSpeed = 100.0f;
    static constexpr int kWheelCount = 4;

    static CCaveTrolleyDecor* Create();

    // Body, "speed", wheels, "p1_x", "p1_y", "p2_x", "p2_y", "cargo" ("gold", "wood") and
    // "flip"; then the first trip starts.
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    // The trip, then the wheels at the wheel factor.
    QVX::stratum::ui::ReturnCodes Update(float seconds) override;
    // The trolley keeps nothing of its own in a layout node.
    void WriteBack(pugi::xml_node& node) override { (void)node; }

    float GetSpeed() const { return m_speed; }
    float GetDistance() const { return m_distance; }
    float GetTravelTime() const { return m_travelTime; }
    float GetWheelFactor() const { return m_wheelFactor; }
    int GetTargetIndex() const { return m_targetIndex; }
    const std::vector<QVX::Vector>& GetPoints() const { return m_points; }
    QVX::stratum::ui::CImageWidget* GetBody() const { return m_body; }
    QVX::stratum::ui::CImageWidget* GetCargo() const { return m_cargo; }
    const std::vector<QVX::stratum::ui::CSpriteAnimationWidget*>& GetWheels() const { return m_wheels; }
    QVX::stratum::helpers::CActionQueue* GetTripQueue() const { return m_trip; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CCaveTrolleyDecor() = default;
    ~CCaveTrolleyDecor() override;

private:
    // A second parse (a template, then the node) starts over.
    void DropParts();
    void StartTrip();
    void StopWheels();
    void StartWheels();

    QVX::stratum::ui::CImageWidget* m_body = nullptr;
    std::vector<QVX::stratum::ui::CSpriteAnimationWidget*> m_wheels;
    std::vector<QVX::Vector> m_points;
    int m_targetIndex = 0;
    float m_speed = kDefaultSpeed;
    float m_distance = 0.0f;
    float m_travelTime = 0.0f;
    float m_wheelFactor = 0.0f;
    QVX::stratum::ui::CImageWidget* m_cargo = nullptr;
    // The running trip, and the one before it, which is ended when the next trip starts (a
    // queue cannot end itself from its own last action).
    QVX::stratum::helpers::CActionQueue* m_trip = nullptr;
    QVX::stratum::helpers::CActionQueue* m_lastTrip = nullptr;
};
