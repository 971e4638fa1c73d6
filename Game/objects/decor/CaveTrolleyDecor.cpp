/*
 * Builds a trolley from a layout node and keeps it driving between two points through queued
 * actions. Parsing drops the old parts, makes new ones, works out the travel time and starts the
 * first trip; the last action of each trip starts the next. The queue and Update share
 * m_wheelFactor: the queue ramps it up and down, and Update passes it to the wheels as their
 * speed. m_targetIndex names the end being driven to, and also decides whether the cargo shows at
 * a stop.
 */
#include "objects/decor/CaveTrolleyDecor.h"

#include <cmath>
#include <string>

#include "core/Logger.h"
#include "core/Random.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/ClipWidget.h"
#include "helpers/FloatToAction.h"
#include "helpers/MoveToAction.h"
#include "helpers/SleepAction.h"
#include "helpers/SpriteAnimationWidget.h"
#include "managers/WidgetRegistry.h"
#include "ui/ImageWidget.h"

namespace helpers = QVX::stratum::helpers;
namespace ui = QVX::stratum::ui;
using QVX::Vector;

namespace {

constexpr int kWheelFrames = 3;
constexpr int kWheelFirstFrame = 1;
constexpr float kWheelInterval = 0.04f;
constexpr int kMoveModifier = 7;

struct SWheelPlace {
    float x, y;
    int layer;
};
// The body has layer 1, so the wheels at 2 and those at 0 lie on opposite sides of it.
constexpr SWheelPlace kWheelPlaces[CCaveTrolleyDecor::kWheelCount] = {
    {2.0f, 29.0f, 2}, {-40.0f, 11.0f, 2}, {37.0f, 18.0f, 0}, {-5.0f, 0.0f, 0}};

float RandomUnit() { return float(QVX::Rand15()) / 32767.0f; }

// Only the first character counts: "true", "Yes" and "1" are true, "on" is false. An absent
// attribute reads as empty text, whose closing zero gives false.
bool IsTrueText(const char* text) {
    switch (text[0]) {
        case '1': case 't': case 'T': case 'y': case 'Y': return true;
        default: return false;
    }
}

}  // namespace

CCaveTrolleyDecor* CCaveTrolleyDecor::Create() { return CreateWidget<CCaveTrolleyDecor>(); }

CCaveTrolleyDecor::~CCaveTrolleyDecor() = default;

void CCaveTrolleyDecor::DropParts() {
    auto& registry = QVX::stratum::managers::CWidgetRegistry::GetInstance();
    std::vector<ui::CBaseWidget*> parts(m_wheels.begin(), m_wheels.end());
    // The cargo is a child of the body, so it is ended before the body that holds it.
    parts.push_back(m_cargo);
    parts.push_back(m_body);
    parts.push_back(m_trip);
    parts.push_back(m_lastTrip);
    // A part may already be gone, so the registry is asked first; calling IsReleased on a dead
    // pointer would be undefined.
    for (ui::CBaseWidget* part : parts)
        if (part && registry.IsLive(part) && !part->IsReleased()) part->Destroy();
    m_wheels.clear();
    m_cargo = nullptr;
    m_body = nullptr;
    m_trip = nullptr;
    m_lastTrip = nullptr;
}

void CCaveTrolleyDecor::ParseXMLAttributes(const pugi::xml_node& node) {
    IBaseDecor::ParseXMLAttributes(node);
    DropParts();

    m_body = ui::CImageWidget::Create();
    m_body->SetTexture(kBodyPath);
    m_body->SetLayer(1);
    AddChild(m_body);
    SetScaleF(kScale, kScale, kScale);
    const Vector bodySize = m_body->GetSize();
    const Vector bodyScale = m_body->GetScale();
    SetSizeF(bodySize.x * bodyScale.x, bodySize.y * bodyScale.y, 0.0f);

    m_speed = ReadFloat(node, "speed", kDefaultSpeed);
    // No speed would make the trip endless, a negative one would run it backwards in time.
    if (!(m_speed > 0.0f)) {
        ReportBadValue("speed", node.attribute("speed").value(), std::to_string(kDefaultSpeed));
        m_speed = kDefaultSpeed;
    }

    for (const SWheelPlace& place : kWheelPlaces) {
        ui::CSpriteAnimationWidget* wheel = ui::CSpriteAnimationWidget::Create();
        wheel->InitAnimation(kWheelInterval, kWheelPath, kWheelFrames, ui::AnimationType_ForwardLoop, kWheelFirstFrame);
        wheel->Play();
        wheel->SetPositionF(place.x, place.y, 0.0f);
        wheel->SetLayer(place.layer);
        AddChild(wheel);
        m_wheels.push_back(wheel);
    }

    const Vector p1(ReadFloat(node, "p1_x", 0.0f), ReadFloat(node, "p1_y", 0.0f), 0.0f);
    Vector p2(ReadFloat(node, "p2_x", 0.0f), ReadFloat(node, "p2_y", 0.0f), 0.0f);
    m_distance = std::hypot(p2.x - p1.x, p2.y - p1.y);
    // Finite coordinates can still overflow here: x values of 3e38 and -3e38 are an infinite
    // distance apart. With both ends at p1 the trips go on, but the trolley stays in place.
    if (!std::isfinite(m_distance)) {
        QVX::GetLog().WriteError("Layout: " + Describe() + " has points too far apart to drive between; it stays at p1");
        p2 = p1;
        m_distance = 0.0f;
    } else if (!std::isfinite(m_distance / m_speed)) {
        // So slow that the trip would never end.
        ReportBadValue("speed", node.attribute("speed").value(), std::to_string(kDefaultSpeed));
        m_speed = kDefaultSpeed;
    }
    m_points = {p1, p2};
    // StartTrip flips the index before using it, so starting from 0 sends the first drive to p2.
    m_targetIndex = 0;
    // Points (0, 0) and (300, 400) are 500 apart, which takes 5 seconds at the default speed of
    // 100.
    m_travelTime = m_distance / m_speed;
    SetPosition(p1);
    m_wheelFactor = 0.0f;
    // Started only now because it reads the points and the travel time set above.
    StartTrip();

    if (const pugi::xml_attribute cargo = node.attribute("cargo")) {
        const std::string kind = cargo.value();
        if (kind == "gold" || kind == "wood") {
            m_cargo = ui::CImageWidget::Create();
            m_cargo->SetTexture(kind == "gold" ? kGoldPath : kWoodPath);
            m_cargo->SetPositionF(0.0f, kind == "gold" ? -20.0f : -28.0f, 0.0f);
            m_body->AddChild(m_cargo);
        } else {
            ReportBadValue("cargo", kind, "no cargo");
        }
    }
    if (IsTrueText(node.attribute("flip").value())) SetScaleX(-kScale);
    // Hidden for the first drive; StopWheels shows it on arrival at p2.
    if (m_cargo) m_cargo->SetVisible(false);
}

void CCaveTrolleyDecor::StopWheels() {
    for (ui::CSpriteAnimationWidget* wheel : m_wheels) wheel->Stop();
    // The index still names the end just reached, since it changes only when the next trip starts.
    if (m_cargo) m_cargo->SetVisible(m_targetIndex == 1);
}

void CCaveTrolleyDecor::StartWheels() {
    for (ui::CSpriteAnimationWidget* wheel : m_wheels) {
        wheel->Stop();
        wheel->Play();
    }
}

void CCaveTrolleyDecor::StartTrip() {
    auto& registry = QVX::stratum::managers::CWidgetRegistry::GetInstance();
    // This usually runs inside the last action of m_trip, so that queue is kept and the one before
    // it is ended: starting trip 3 ends trip 1 and keeps trip 2.
    if (m_lastTrip && registry.IsLive(m_lastTrip) && !m_lastTrip->IsReleased()) m_lastTrip->Destroy();
    m_lastTrip = m_trip;

    m_targetIndex = m_targetIndex == 0 ? 1 : 0;
    const float half = m_travelTime / 2.0f;
    helpers::CActionQueue* trip = helpers::CActionQueue::Create();
    // A pause of 1.8 to 2.2 seconds before the drive; the one after it lasts 1.5 to 2.
    trip->AddAction(new helpers::CSleepAction(1.8f + 0.4f * RandomUnit()));
    // The move holds nothing back, so the ramps run beside it. On a 5-second trip the factor
    // climbs to 1 in 2.5 seconds and falls to 0 in the next 2.5, so StopWheels comes as the
    // trolley arrives.
    trip->AddAction(new helpers::CMoveToAction(m_travelTime, this, m_points[size_t(m_targetIndex)], kMoveModifier, 0.0f));
    // Each ramp holds the next action back for its own length: up, then down, over the drive.
    trip->AddAction(new helpers::CFloatToAction(half, &m_wheelFactor, 1.0f, 0, half));
    trip->AddAction(new helpers::CFloatToAction(half, &m_wheelFactor, 0.0f, 0, half));
    trip->AddAction(helpers::CCallbackAction::Create([this] { StopWheels(); }));
    trip->AddAction(new helpers::CSleepAction(1.5f + 0.5f * RandomUnit()));
    trip->AddAction(helpers::CCallbackAction::Create([this] { StartWheels(); }));
    trip->AddAction(helpers::CCallbackAction::Create([this] { StartTrip(); }));
    m_trip = trip;
    AddChild(trip);
}

ui::ReturnCodes CCaveTrolleyDecor::Update(float seconds) {
    const ui::ReturnCodes result = IBaseDecor::Update(seconds);
    // Set after the base update, so the wheels get the factor the trip has just reached.
    for (ui::CSpriteAnimationWidget* wheel : m_wheels) wheel->SetSpeed(m_wheelFactor);
    return result;
}
