/*
 * Carries people along the road in a fixed set of reusable wagons and shows the building before
 * and after its repair. CarryPerson either returns false and leaves the person alone, or takes a
 * free wagon, holds the person and queues the whole ride; the queue's last callback frees the
 * wagon. CreateWagons must have succeeded before the first ride. Update sorts moving wagons by
 * depth and counts down the gap between departures. Wagons and overlay live in the scene's person
 * layer, not under the building, so that they can be layered among the people.
 */
#include "objects/FunicularBuilding.h"

#include <algorithm>
#include <cmath>

#include "core/EngineServices.h"
#include "core/Logger.h"
#include "gameplay/Field.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GameConfig.h"
#include "gameplay/GamePoint.h"
#include "gameplay/GameProfile.h"
#include "gameplay/PathObjectFactory.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/MoveToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "ui/ImageWidget.h"

namespace helpers = QVX::stratum::helpers;
using QVX::Vector;
using QVX::stratum::ui::CImageWidget;
using QVX::stratum::ui::ReturnCodes;

namespace {

// A timed action's delay that lets the next action start only when this one has run its time.
constexpr float kAfterThis = -1.0f;

// Per-frame lines would fill the log of a long level; they are for the developer only.
void Trace(const char* line) {
    if (ConfigBool("cheats")) QVX::GetLog().Write(line);
}

int LayerAt(int offset, float y) { return static_cast<int>(static_cast<float>(offset) + y); }

}  // namespace

CFunicularBuilding* CFunicularBuilding::Create() { return CreateWidget<CFunicularBuilding>(); }

void RegisterFunicularType() {
    CPathObjectFactory::GetInstance().Register(
        "building_funicular", [] { return static_cast<QVX::stratum::ui::CBaseWidget*>(CFunicularBuilding::Create()); });
}

// Levels outside the range use the nearest picture: -1 gives level_0.png and 3 gives level_1.png.
std::string CFunicularBuilding::LevelImagePath(int level) {
    return "images/elements/common/funicular/level_" + std::to_string(std::clamp(level, 0, 1)) + ".png";
}

CFunicularBuilding::Widget* CFunicularBuilding::PersonLayer() {
    // Null when no scene is running; callers must check for it.
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    return scene ? scene->GetField().GetFieldLayer() : nullptr;
}

void CFunicularBuilding::LoadVisuals(const pugi::xml_node& node) {
    SetMaxLevel(1);
    CBaseBuilding::LoadVisuals(node);
    // Set again so that the maximum is 1 whatever the base load has done to it.
    SetMaxLevel(1);
    m_departureWait = 0.0f;
    // Cleared before CreateWagons below, which does nothing while this flag is set.
    m_wagonsReady = false;
    m_mainImage = CImageWidget::CreateWithTexture(LevelImagePath(GetLevel()));
    m_overlay = CImageWidget::CreateWithTexture(kOverlayImage);
    m_secondImage = CImageWidget::CreateWithTexture(LevelImagePath(GetLevel()));
    m_secondImage->SetVisible(false);
    GetObjectContainer()->AddChild(m_mainImage);
    GetObjectContainer()->AddChild(m_secondImage);
    // At level 0 the wagons are made now and the overlay is hidden until the repair. At level 1
    // none are made here, and CarryPerson refuses rides until CreateWagons has run.
    if (GetLevel() == 0) CreateWagons();
    SetBuildingKind(Kind_Funicular);
}

void CFunicularBuilding::OnAddedToParent() {
    if (IsEditorOpen()) return;
    CBaseBuilding::OnAddedToParent();
    Widget* layer = PersonLayer();
    // Placed once; a funicular moved to another parent keeps its overlay.
    if (!layer || !m_overlay || m_overlay->GetParent()) return;
    // The overlay is not a child of the building, so position and scale have to be copied to it.
    m_overlay->SetPosition(GetPosition());
    m_overlay->SetScale(GetObjectContainer()->GetScale());
    layer->AddChild(m_overlay);
    m_overlay->SetLayer(GetLayer() + kRideLayerOffset);
}

ReturnCodes CFunicularBuilding::Update(float seconds) {
    Trace("Before update funicular");
    CBaseBuilding::Update(seconds);
    if (m_wagonsReady) {
        // Layers are refreshed each frame because a wagon's y changes as it moves; free wagons are
        // hidden and skipped.
        for (SFunicularWagon& wagon : m_wagons)
            if (!wagon.free && wagon.image) wagon.image->SetLayer(LayerAt(m_layerOffset, wagon.image->GetPosition().y));
        if (m_departureWait > 0.0f) {
            // Stops at exactly 0, the value CarryPerson reads as no wait.
            m_departureWait -= seconds;
            if (m_departureWait <= 0.0f) m_departureWait = 0.0f;
        }
    }
    Trace("After update funicular");
    return ReturnCodes(0);
}

void CFunicularBuilding::OnClick() {
    // Only a funicular still below its maximum level takes a repair order; after that a click does
    // nothing.
    if (GetLevel() < GetMaxLevel())
        CGameActionManager::GetInstance()->AddAction(this, kMasterRepairKind, kMasterPerformer);
}

void CFunicularBuilding::SetLevel(int level, bool lowered) {
    (void)lowered;
    CBaseBuilding::SetLevel(level, false);
    // Uses the level the building has after the base call, not the argument.
    const std::string picture = LevelImagePath(GetLevel());
    if (m_mainImage && m_secondImage && m_overlay) {
        m_secondImage->SetTexture(picture);
        m_secondImage->SetOpacity(0.0f);
        m_secondImage->SetVisible(true);
        // The overlay appears first, over 0.4 seconds; the new picture then fades in, and 0.15
        // seconds later the old one starts to fade out. The callback comes 0.3 seconds after that,
        // at about 0.85, and puts the new texture on the main image so that the second is free for
        // the next change.
        auto* queue = helpers::CActionQueue::Create();
        queue->AddAction(new helpers::CShowAction(0.4f, m_overlay, 0, kAfterThis));
        queue->AddAction(new helpers::CShowAction(0.4f, m_secondImage, 0, 0.15f));
        queue->AddAction(new helpers::CHideAction(0.25f, m_mainImage, 0, 0.3f));
        queue->AddAction(new helpers::CCallbackAction([this, picture] {
            m_mainImage->SetTexture(picture);
            m_mainImage->SetOpacity(255.0f);
            m_secondImage->SetVisible(false);
        }));
        AddChild(queue);
    }
    UpdateRequirements();
    UpdateReadyMarks(true);
    QVX::SEngineServices::PlaySound(kBuiltSound);
    QVX::SEngineServices::PlaySound(kRepairSound);
    if (IGameProfile* profile = IGameProfile::GetCurrent()) profile->AddTrophyProgress(kRepairTrophy, 1);
}

void CFunicularBuilding::CreateWagons() {
    // A second call would strand the running rides' wagons and double the images.
    if (IsEditorOpen() || m_wagonsReady) return;
    Widget* layer = PersonLayer();
    if (!layer) {
        QVX::GetLog().WriteError("Funicular " + GetResourceId() +
                                 ": the level has no person layer; no wagons are made");
        return;
    }
    for (SFunicularWagon& wagon : m_wagons) {
        // Wagons start hidden and fully transparent, ready for the ride's show action.
        wagon.free = true;
        wagon.image = CImageWidget::CreateWithTexture(kWagonImage);
        wagon.image->SetVisible(false);
        wagon.image->SetOpacity(0.0f);
        wagon.image->SetScaleF(kWagonScale, kWagonScale, kWagonScale);
    }
    if (m_overlay) {
        m_overlay->SetVisible(false);
        m_overlay->SetOpacity(0.0f);
    }
    // Set only once every wagon has its image, since Update and CarryPerson rely on it.
    m_wagonsReady = true;
    for (SFunicularWagon& wagon : m_wagons) layer->AddChild(wagon.image);
}

CFunicularBuilding::SFunicularWagon* CFunicularBuilding::FreeWagon() {
    for (SFunicularWagon& wagon : m_wagons)
        if (wagon.free && wagon.image) return &wagon;
    // Null means that all wagons are taken.
    return nullptr;
}

// All refusals come before the first change to wagon or person, so after false the caller can
// simply let the person walk on.
bool CFunicularBuilding::CarryPerson(const Vector& from, const Vector& to, int targetPointId, IFieldPerson* person) {
    if (!person || !person->IsPointOnPath(targetPointId)) return false;
    if (!m_wagonsReady) {
        // Logged once for each funicular, because people may keep asking.
        if (!m_noWagonsReported)
            QVX::GetLog().WriteError("Funicular " + GetResourceId() +
                                     ": a ride before its wagons were made (InitFuniculars); the person walks on");
        m_noWagonsReported = true;
        return false;
    }
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return false;
    const auto& points = scene->GetField().GetPoints();
    // The id is used as an index: with 40 points, 0 to 39 pass.
    if (targetPointId < 0 || static_cast<size_t>(targetPointId) >= points.size()) {
        QVX::GetLog().WriteError("Funicular " + GetResourceId() + ": no road point " + std::to_string(targetPointId) +
                                 " to land on (the level has " + std::to_string(points.size()) +
                                 "); the ride is refused");
        return false;
    }
    SFunicularWagon* wagon = FreeWagon();
    if (!wagon) {
        QVX::GetLog().Write("Funicular " + GetResourceId() + ": every wagon is on its way; the person walks on");
        return false;
    }
    // Taken at once, before the queue runs, so another person asking in the same frame gets a
    // different wagon.
    wagon->free = false;
    // A ride down the screen starts with the raised layer and ends without it; a ride up does the
    // reverse.
    m_layerOffset = to.y > from.y ? kRideLayerOffset : 0;
    CImageWidget* image = wagon->image;
    image->SetPosition(from);
    image->SetLayer(LayerAt(m_layerOffset, from.y));
    const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    // Constant speed, so time grows with distance: offsets of 300 and 400 make 500 units, divided
    // by kWagonSpeed.
    const float rideTime = std::sqrt(dx * dx + dy * dy + dz * dz) / kWagonSpeed;
    // Held until the landing callback, so the person does not walk on while hidden.
    person->SetHeld(true);
    QVX::SEngineServices::PlaySound(kRideSound);

    Widget* rider = person->GetWidget();
    auto* queue = helpers::CActionQueue::Create();
    queue->AddAction(new helpers::CHideAction(0.15f, rider, 0, kAfterThis));
    // Waits out what is left of the gap after the previous departure, with the person already
    // faded out and the wagon not yet shown.
    if (m_departureWait > 0.0f) queue->AddAction(new helpers::CSleepAction(m_departureWait));
    queue->AddAction(new helpers::CShowAction(0.3f, image, 0, kAfterThis));
    // The zero delay lets the two sleeps below run alongside the move. They add up to the ride
    // time, so a 4 second ride changes depth at 2 seconds and lands at 4.
    queue->AddAction(new helpers::CMoveToAction(rideTime, image, to, 0, 0.0f));
    queue->AddAction(new helpers::CSleepAction(rideTime / 2.0f));
    // Halfway the wagon passes from one depth to the other.
    queue->AddAction(
        new helpers::CCallbackAction([this] { m_layerOffset = m_layerOffset == 0 ? kRideLayerOffset : 0; }));
    queue->AddAction(new helpers::CSleepAction(rideTime / 2.0f));
    queue->AddAction(new helpers::CCallbackAction([person, rider, targetPointId] {
        // Scene and point are looked up again at landing rather than kept from the start. If
        // either is gone the person is not moved, but is still released.
        CSceneDuskmoor* current = CSceneDuskmoor::GetCurrent();
        SGamePoint* target = current ? current->GetField().GetPoint(targetPointId) : nullptr;
        if (target) {
            rider->SetPosition(target->position);
            rider->SetLayer(static_cast<int>(target->position.y));
        }
        // The hold is lifted before the person is sent to the next point of the path.
        person->SetHeld(false);
        person->NextPathPoint(true);
    }));
    queue->AddAction(new helpers::CShowAction(0.15f, rider, 0, kAfterThis));
    // The delay equals the fade time, so the wagon is freed only when it can no longer be seen.
    queue->AddAction(new helpers::CHideAction(0.3f, image, 0, 0.3f));
    // The pointer leads into m_wagons, so its elements must stay in place while a ride is running.
    queue->AddAction(new helpers::CCallbackAction([wagon] { wagon->free = true; }));
    AddChild(queue);
    // Starts the gap for the next ride, replacing whatever was left of the old one.
    m_departureWait = kDepartureGap;
    return true;
}

void CFunicularBuilding::ToggleLevel() {
    // Calls the base directly to change the level without the fade, sounds and trophy progress of
    // this class's own SetLevel.
    CBaseBuilding::SetLevel(GetLevel() == 0 ? 1 : 0, false);
    if (m_mainImage) m_mainImage->SetTexture(LevelImagePath(GetLevel()));
}
