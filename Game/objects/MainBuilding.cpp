/*
 * Runs the home building's looks, its workers and its parachute deliveries. LoadVisuals creates
 * the pictures and the workers layout; OnAddedToParent then puts the overlays, the layout and the
 * parachute into the parent or the field layer, outside the building's own container. SetLevel
 * activates a worker and fades to the new picture through an action queue, whose callback
 * SwapPictures moves the new look onto the main widgets. DeliverResource plays the fall and ends
 * in Deliver, which takes its index from m_resourceQueue. Several widgets exist only after
 * placement, so these steps test them for null.
 */
#include "objects/MainBuilding.h"

#include <algorithm>

#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Random.h"
#include "core/ValuesStore.h"
#include "gameplay/Ballance.h"
#include "gameplay/Field.h"
#include "gameplay/FieldPerson.h"
#include "gameplay/GameConfig.h"
#include "gameplay/GameProfile.h"
#include "gameplay/GameResources.h"
#include "gameplay/ResourcePopups.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/MoveToAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "helpers/SpriteAnimationWidget.h"
#include "objects/HomeBuildingLooks.h"
#include "ui/ImageWidget.h"

using QVX::Vector;
using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::helpers::CCallbackAction;
using QVX::stratum::helpers::CHideAction;
using QVX::stratum::helpers::CMoveToAction;
using QVX::stratum::helpers::CScaleToAction;
using QVX::stratum::helpers::CShowAction;
using QVX::stratum::helpers::CSleepAction;
using QVX::stratum::ui::CImageWidget;
using QVX::stratum::ui::CSpriteAnimationWidget;

namespace {

const QVX::Color kTransparent(0x00FFFFFFu);
const QVX::Color kOpaque(0xFFFFFFFFu);

// Visible but with zero alpha, so that a show action can fade the widget in without a flash of the
// full picture.
void ShowTransparent(QVX::stratum::ui::CBaseWidget* widget) {
    widget->SetColor(kTransparent, false);
    widget->SetVisible(true);
}

}  // namespace

CMainBuilding* CMainBuilding::Create() { return CreateWidget<CMainBuilding>(); }

// In the editor OnAddedToParent returns early, so the layout never gets a parent and has to be
// freed here. Once placed it belongs to the parent, and freeing it here would free it twice.
CMainBuilding::~CMainBuilding() {
    if (m_workersLayout && !m_workersPlaced) m_workersLayout->Destroy();
}

// The files count from 1 and the levels from 0: level 0 loads "main_1.xml".
std::string CMainBuilding::WorkersLayoutPath(int level) { return kWorkersLayoutPrefix + std::to_string(level + 1) + ".xml"; }

std::string CMainBuilding::Picture(int level) const { return HomeLevelPicture(GetSkin(), kLevelPiece, level); }

// Cuts the last four characters, so the picture needs a three-letter extension: "level_2.png"
// becomes "level_2_overlay.png".
std::string CMainBuilding::OverlayOf(const std::string& picture) {
    return picture.substr(0, picture.size() - 4) + "_overlay.png";
}

void CMainBuilding::LoadVisuals(const pugi::xml_node& node) {
    SetMaxLevel(CBallance::GetInstance()->GetHouseLevel(0));
    CBaseBuilding::LoadVisuals(node);
    // Both this call and the skin change come before the layout and the pictures, because their
    // paths are built from GetLevel() and GetSkin().
    ApplyStableWorkersMode();
    SetSkin(HomeBuildingSkin(GetSkin(), kSkinFolder));

    m_workersLayout = Widget::Create();
    m_workersLayout->LoadFromXML(WorkersLayoutPath(GetLevel()));
    m_workersLayout->SetVisible(true);

    m_mainImage = CImageWidget::CreateWithTexture(Picture(GetLevel()));
    // Starts with the same picture as the main image and stays hidden until SetLevel needs it to
    // fade in the next one.
    m_secondImage = CImageWidget::CreateWithTexture(Picture(GetLevel()));
    m_secondImage->SetVisible(false);
    GetObjectContainer()->AddChild(m_mainImage);
    GetObjectContainer()->AddChild(m_secondImage);
    SetBuildingKind(Kind_Main);

    // Only its position counts; as a hidden child it goes with the building.
    m_parachuteAnchor = Widget::Create();
    m_parachuteAnchor->SetVisible(false);
    AddChild(m_parachuteAnchor);

    if (GetReadyMark()) GetReadyMark()->SetTexture(kUpgradeReadyImage);
    if (GetUnreadyMark()) GetUnreadyMark()->SetTexture(kUpgradeUnreadyImage);
}

// With the mode on, the building starts at its top level with the requirements hidden. If the
// config has the key for this level, it starts one lower with them shown: with a max level of 3
// that is level 2. Level 7 of the lux edition looks for "stable_workers_mode_lux_7".
void CMainBuilding::ApplyStableWorkersMode() {
    if (!ConfigBool("stable_workers_mode")) return;
    SetLevelValue(GetMaxLevel());
    bool keyed = false;
    const CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    const QVX::CValuesStore* config = QVX::CGameApplication::GetConfig();
    if (scene && config) {
        const std::string key = std::string(scene->IsLuxLevel() ? "stable_workers_mode_lux_" : "stable_workers_mode_") +
                                std::to_string(scene->GetLevelId());
        keyed = config->HasBool(key);
    }
    if (keyed) {
        // The level's one upgrade left: its cost shows again.
        SetLevelValue(std::max(0, GetMaxLevel() - 1));
        SetHideRequirements(false);
    } else {
        SetHideRequirements(true);
    }
}

void CMainBuilding::OnAddedToParent() {
    // The editor shows the bare building.
    if (IsEditorOpen()) return;
    CBaseBuilding::OnAddedToParent();
    Widget* parent = GetParent();
    // An existing overlay means the building was placed before; a second pass would add every
    // widget again.
    if (!parent || m_overlay) return;

    // The overlays and the workers are siblings of the building, not its children, so they inherit
    // nothing from it. Mirroring, position and layer have to be copied by hand.
    const bool mirrored = GetObjectContainer()->GetScale().x < 0.0f;
    const std::string overlay = OverlayOf(Picture(GetLevel()));
    m_overlay = CImageWidget::CreateWithTexture(overlay);
    m_secondOverlay = CImageWidget::CreateWithTexture(overlay);
    m_secondOverlay->SetVisible(false);
    for (CImageWidget* image : {m_overlay, m_secondOverlay}) {
        image->SetPosition(GetPosition());
        image->SetScale(Vector(mirrored ? -kLooksScale : kLooksScale, kLooksScale, 0.0f));
        image->SetLayer(GetLayer() + kOverlayLayerStep);
        parent->AddChild(image);
    }

    if (m_workersLayout) {
        m_workersLayout->SetScaleX(mirrored ? -1.0f : 1.0f);
        m_workersLayout->SetLayer(GetLayer() + kWorkersLayerStep);
        // Adds the building's position to the layout's own offset: an offset of (10, 5) on a
        // building at (300, 200) gives (310, 205).
        m_workersLayout->SetPosition(m_workersLayout->GetPosition() + GetPosition());
        parent->AddChild(m_workersLayout);
        m_workersPlaced = true;
    }

    m_parachute = CSpriteAnimationWidget::Create();
    m_parachute->InitAnimation(kParachuteFrameSeconds, kParachute, kParachuteFrames, 0, 0);
    m_parachute->SetLayer(kParachuteLayer);
    m_parachute->SetColor(kTransparent, false);
    m_parachute->SetVisible(false);
    Widget* persons = CSceneDuskmoor::GetCurrent()->GetField().GetFieldLayer();
    (persons ? persons : parent)->AddChild(m_parachute);
}

void CMainBuilding::SetLevel(int level, bool lowered) {
    (void)lowered;
    // The base is told false whatever the caller passed.
    CBaseBuilding::SetLevel(level, false);
    ActivateWorker(level);

    const std::string picture = Picture(level);
    if (m_secondImage) {
        // The second widgets take the new picture while the main ones still show the old, so the
        // building never vanishes during the change.
        m_secondImage->SetTexture(picture);
        ShowTransparent(m_secondImage);
    }
    if (m_secondOverlay) {
        m_secondOverlay->SetTexture(OverlayOf(picture));
        ShowTransparent(m_secondOverlay);
    }
    CActionQueue* queue = CActionQueue::Create();
    if (m_secondImage) queue->AddAction(new CShowAction(0.4f, m_secondImage, 0, 0.0f));
    if (m_secondOverlay) queue->AddAction(new CShowAction(0.4f, m_secondOverlay, 0, 0.15f));
    if (m_mainImage) queue->AddAction(new CHideAction(0.25f, m_mainImage, 0, 0.0f));
    if (m_workersLayout) queue->AddAction(new CHideAction(0.25f, m_workersLayout, 0, 0.0f));
    if (m_overlay) queue->AddAction(new CHideAction(0.25f, m_overlay, 0, 0.3f));
    // Queued after the old looks' hide actions and before the workers' show action, so the layout
    // is reloaded before it fades back in.
    queue->AddAction(new CCallbackAction([this] { SwapPictures(); }));
    if (m_workersLayout) queue->AddAction(new CShowAction(0.25f, m_workersLayout, 0, -1.0f));
    AddChild(queue);

    UpdateRequirements();
    UpdateReadyMarks(true);
    QVX::SEngineServices::PlaySound("game_build_complete");
    QVX::SEngineServices::PlaySound("building_complete_main");
    if (IGameProfile* profile = IGameProfile::GetCurrent()) profile->AddTrophyProgress("trophy_17", 1);
}

// The level is the index into the field's workers, so level 2 needs a list of at least three. A
// missing worker is reported once per building, and the level change goes on without it.
void CMainBuilding::ActivateWorker(int level) {
    // Worker 0 is always in play; a lowering brings nobody.
    if (level <= 0) return;
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return;
    const std::vector<IFieldPerson*>& workers = scene->GetField().GetWorkers();
    if (level >= static_cast<int>(workers.size()) || !workers[static_cast<size_t>(level)]) {
        if (!m_missingWorkerReported)
            ReportHomeError("Home building: level " + std::to_string(level) + " has no worker to bring into play (" +
                            std::to_string(workers.size()) + " workers)");
        m_missingWorkerReported = true;
        return;
    }
    IFieldPerson* worker = workers[static_cast<size_t>(level)];
    // One already in play keeps its job.
    if (worker->GetJob() != 0) return;
    worker->SetJob(1);
    worker->SetFree(true);
}

// Gives the main widgets the picture the second ones already show, then hides the second ones.
// Nothing seems to change on screen, and the second pair is free for the next SetLevel.
void CMainBuilding::SwapPictures() {
    const std::string picture = Picture(GetLevel());
    if (m_workersLayout) {
        const Vector position = m_workersLayout->GetPosition();
        const Vector scale = m_workersLayout->GetScale();
        const int32_t layer = m_workersLayout->GetLayer();
        // The old level's people must go first, or they would stand among the new ones. Position,
        // scale and layer are put back after the load, so the placement from OnAddedToParent holds
        // whatever the file sets.
        m_workersLayout->DestroyChildren();
        m_workersLayout->LoadFromXML(WorkersLayoutPath(GetLevel()));
        m_workersLayout->SetPosition(position);
        m_workersLayout->SetScale(scale);
        m_workersLayout->SetLayer(layer);
    }
    if (m_mainImage) {
        m_mainImage->SetTexture(picture);
        m_mainImage->SetColor(kOpaque, false);
        m_mainImage->SetVisible(true);
    }
    if (m_overlay) {
        m_overlay->SetTexture(OverlayOf(picture));
        m_overlay->SetColor(kOpaque, false);
        m_overlay->SetVisible(true);
    }
    if (m_secondImage) m_secondImage->SetVisible(false);
    if (m_secondOverlay) m_secondOverlay->SetVisible(false);
}

void CMainBuilding::AddItemToQueue(int index) {
    if (index < 0 || index >= kResourceCount) {
        ReportHomeError("CMainBuilding::AddItemToQueue: " + std::to_string(index) +
                        " is no resource index (0 food .. 4 gold); refused");
        return;
    }
    m_resourceQueue.push_back(index);
}

// The point is used unchanged as the parachute's position, so it is in the coordinates of the
// parachute's parent, not relative to the building.
void CMainBuilding::SetParachutePos(float x, float y) {
    if (m_parachuteAnchor) m_parachuteAnchor->SetPosition(Vector(x, y, 0.0f));
}

int CMainBuilding::TakeNextResource() {
    // An empty queue gives a random index from 0 to 4; a draw of 13 gives 3.
    if (m_resourceQueue.empty()) return QVX::Rand15() % kResourceCount;
    const int index = m_resourceQueue.front();
    m_resourceQueue.pop_front();
    return index;
}

void CMainBuilding::DeliverResource() {
    if (!m_parachute || !m_parachuteAnchor) {
        // Not placed in a scene: no fall to show.
        Deliver();
        return;
    }
    const Vector anchor = m_parachuteAnchor->GetPosition();
    // An earlier delivery leaves the parachute enlarged, faded and at its landing point, so each
    // fall first resets it.
    m_parachute->SetVisible(false);
    m_parachute->Stop();
    m_parachute->SetScale(Vector(0.75f, 0.75f, 0.0f));
    // The fall begins 200 units above the anchor: an anchor at y 500 starts it at y 300.
    m_parachute->SetPosition(anchor - Vector(0.0f, 200.0f, 0.0f));
    m_parachute->SetColor(kTransparent, false);

    CActionQueue* queue = CActionQueue::Create();
    queue->AddAction(new CShowAction(0.3f, m_parachute, 0, 0.0f));
    queue->AddAction(new CMoveToAction(1.64f, m_parachute, anchor, 0, -1.0f));
    queue->AddAction(new CSleepAction(0.5f));
    queue->AddAction(new CScaleToAction(0.3f, m_parachute, Vector(1.2f, 1.2f, 0.0f), 0, 0.0f));
    queue->AddAction(new CHideAction(0.3f, m_parachute, 0, 0.0f));
    queue->AddAction(new CCallbackAction([this] { Deliver(); }));
    // As a child the queue goes with the building, whose pointer its callback holds.
    AddChild(queue);
}

void CMainBuilding::Deliver() {
    // The index is taken on landing, not at the start of the fall, so an item the script adds
    // meanwhile can still be the one delivered.
    const int index = TakeNextResource();
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return;
    scene->GetResources().Add(index, kClockAmount);
    if (CResourcePopups* popups = scene->GetResourcePopups())
        popups->Show(CGameResources::GetName(index), kClockAmount, true, this);
}
