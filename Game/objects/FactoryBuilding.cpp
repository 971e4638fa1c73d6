/*
 * Runs a producing building from its SFactoryRow. Loading settles the skin and makes the pictures;
 * joining a parent makes one hidden product, if the row has a creator, and that product is reused
 * cycle after cycle. Produce resets it and flies it out, and its being taken, by OnProductTaken or
 * TakeProduct, restarts the production timer. Fades and flights are action queues added as
 * children, so a method returns before its animation has run and callbacks finish the change.
 */
#include "objects/FactoryBuilding.h"

#include <cmath>
#include <cstdlib>

#include "core/EngineServices.h"
#include "core/FileSystem.h"
#include "core/Logger.h"
#include "gameplay/Ballance.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GameProfile.h"
#include "gameplay/ObjectConfig.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/HideAction.h"
#include "helpers/MoveToBezierAction.h"
#include "helpers/ShowAction.h"
#include "ui/ImageWidget.h"

using QVX::Vector;
using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::helpers::CCallbackAction;
using QVX::stratum::helpers::CHideAction;
using QVX::stratum::helpers::CMoveToBezierAction;
using QVX::stratum::helpers::CShowAction;
using QVX::stratum::ui::CImageWidget;

namespace {

constexpr float kFadeTime = 0.4f;
// A negative delay lets the next action wait for this one's end.
constexpr float kAfterEnd = -1.0f;
constexpr int kLinear = 0;

}  // namespace

void CFactoryBuilding::Report(const std::string& message) const {
    QVX::GetLog().WriteError("building " + std::string(m_row.type) + ": " + message);
}

// The row's piece brings its own slashes: skin "night" and level 2 of the food factory give
// "images/elements/night/buildings/food/level_2.png".
std::string CFactoryBuilding::GetLevelPicture(int level) const {
    return "images/elements/" + GetSkin() + m_row.levelPiece + std::to_string(level) + ".png";
}

bool CFactoryBuilding::IsMirrored() const { return GetObjectContainer()->GetScale().x < 0.0f; }

// Only the alpha changes; the widget's own red, green and blue are read first and written back.
void CFactoryBuilding::SetAlpha(Widget* widget, int alpha) {
    QVX::Color color = widget->GetOwnColor();
    color.SetA(alpha);
    widget->SetColor(color, true);
}

void CFactoryBuilding::LoadVisuals(const pugi::xml_node& node) {
    // A negative index has no entry in the balance table, so the maximum is then left alone.
    if (m_row.houseIndex >= 0) SetMaxLevel(CBallance::GetInstance()->GetHouseLevel(m_row.houseIndex));
    CBaseBuilding::LoadVisuals(node);
    // Has to follow the base load, because the picture path is built from the skin and the level.
    BuildLooks();
}

void CFactoryBuilding::BuildLooks() {
    // The skin must be settled before any picture path is made. A skin without this building's
    // folder falls back to "night"; without a file system the skin is kept unchecked.
    const QVX::SEngineServices& services = QVX::SEngineServices::Get();
    if (!services.files)
        QVX::SEngineServices::ReportMissing("file system", "the skin of " + std::string(m_row.type) + " not checked");
    else if (!services.files->DirectoryExists("images/elements/" + GetSkin() + m_row.skinFolder))
        SetSkin("night");

    m_indicator = CreateWidget<Widget>();
    m_indicator->LoadFromXML(m_row.indicatorLayout);
    m_indicator->SetVisible(false);
    // The indicator hangs on the building, not on the object container, so the container's
    // mirroring does not reach it; PrepareIndicator mirrors it by hand.
    AddChild(m_indicator);

    const std::string picture = GetLevelPicture(GetLevel());
    m_mainImage = CImageWidget::CreateWithTexture(picture);
    // Both pictures start with the same texture; the second is used only during a level change.
    m_secondImage = CImageWidget::CreateWithTexture(picture);
    m_secondImage->SetVisible(false);
    GetObjectContainer()->AddChild(m_mainImage);
    GetObjectContainer()->AddChild(m_secondImage);
    if (m_row.decorations) {
        m_decorations = CreateWidget<Widget>();
        GetObjectContainer()->AddChild(m_decorations);
    }
    SetBuildingKind(Kind_Factory);
}

void CFactoryBuilding::OnAddedToParent() {
    CBaseBuilding::OnAddedToParent();
    // The product test keeps a building that is added to a parent again from making a second one.
    if (IsEditorOpen() || m_product || !m_row.createProduct) return;
    m_product = PlaceProduct(m_row.createProduct, m_row.productId);
}

CBasePathObject* CFactoryBuilding::PlaceProduct(CBasePathObject* (*create)(), const char* resourceId) {
    CBasePathObject* product = create();
    product->SetResourceId(resourceId);
    product->PlaceOnPoint(GetPoint());
    product->UpdateRequirements();
    product->SetVisible(false);
    product->SetDisabled(true);
    // One layer above the building, because the product is its sibling and not its child.
    product->SetLayer(GetLayer() + 1);
    // The callback holds this building's pointer, so the building must live as long as the product
    // can be taken.
    product->SetTakenCallback([this] { OnProductTaken(); });
    if (Widget* parent = GetParent()) parent->AddChild(product);
    return product;
}

void CFactoryBuilding::SetLevel(int level, bool lowered) {
    CBaseBuilding::SetLevel(level, false);
    m_secondImage->SetTexture(GetLevelPicture(level));
    SetAlpha(m_secondImage, 0);
    m_secondImage->SetVisible(true);

    CActionQueue* queue = CActionQueue::Create();
    queue->AddAction(new CShowAction(kFadeTime, m_secondImage, kLinear, 0.15f));
    if (m_decorations) queue->AddAction(new CHideAction(0.25f, m_decorations, kLinear, kAfterEnd));
    queue->AddAction(new CHideAction(0.25f, m_mainImage, kLinear, 0.3f));
    queue->AddAction(new CCallbackAction([this, level] { SwapPictures(level); }));
    if (m_decorations) queue->AddAction(new CShowAction(0.2f, m_decorations, kLinear, kAfterEnd));
    AddChild(queue);

    UpdateRequirements();
    UpdateReadyMarks(true);
    QVX::SEngineServices::PlaySound("game_build_complete");
    if (m_row.completeSound) QVX::SEngineServices::PlaySound(m_row.completeSound);
    if (IGameProfile* profile = IGameProfile::GetCurrent()) profile->AddTrophyProgress("trophy_17", 1);

    // People who show while a product waits are not tied to the level, so they are left as they
    // are. The others are cleared and fade in only if the level was not lowered and no product is
    // out.
    if (m_row.indicatorWhileWaiting || !m_indicator) return;
    SetAlpha(m_indicator, 0);
    if (lowered || GetProductionTimer() == kProductOut) return;
    CActionQueue* fadeIn = CActionQueue::Create();
    fadeIn->AddAction(new CShowAction(kFadeTime, m_indicator, kLinear, kAfterEnd));
    AddChild(fadeIn);
}

void CFactoryBuilding::SwapPictures(int level) {
    if (m_decorations) {
        // Loading adds to what is there, so the old level's decorations go first.
        m_decorations->DestroyChildren();
        m_decorations->LoadFromXML((IsMirrored() ? kDecorationsFlipLayout : kDecorationsLayout) +
                                   std::to_string(level) + ".xml");
        // Transparent until the show action that follows this callback in the queue.
        SetAlpha(m_decorations, 0);
    }
    // The main picture takes over the new texture in the same step that hides the second, so the
    // change cannot be seen.
    m_mainImage->SetTexture(GetLevelPicture(level));
    SetAlpha(m_mainImage, 255);
    m_secondImage->SetVisible(false);
}

void CFactoryBuilding::ReadyProduct(CBasePathObject* product) {
    // The fade from the last time it was taken may still be running and would work against the new
    // alpha.
    product->StopHideEffect();
    SetAlpha(product, 0);
    product->SetVisible(true);
    product->SetTaked(false);
    product->SetCatchTouch(true);
    product->SetScale(GetScale());
    // The flight starts at the building; the product stays disabled until FlyOut's callback.
    product->SetPosition(GetPosition());
}

void CFactoryBuilding::PrepareIndicator() {
    SetAlpha(m_indicator, 0);
    m_indicator->SetScaleX(IsMirrored() ? -1.0f : 1.0f);
}

// The steps run one after another: the indicator's fade, the product's fade-in over the building,
// the flight, then input. At 0.4 seconds each, the product can be clicked after 0.8 seconds, or
// 1.2 with an indicator to hide first.
void CFactoryBuilding::FlyOut(CBasePathObject* product, Widget* indicatorBefore, Widget* indicatorAfter) {
    // With the building at (400, 300) and a product point of (60, 20), it lands at (460, 320) and
    // the curve bends towards (460, 270).
    const Vector target = GetPosition() + GetProductPoint();
    CActionQueue* queue = CActionQueue::Create();
    if (indicatorBefore) queue->AddAction(new CHideAction(kFadeTime, indicatorBefore, kLinear, kAfterEnd));
    queue->AddAction(new CShowAction(kFlightTime, product, kLinear, kAfterEnd));
    queue->AddAction(
        new CMoveToBezierAction(kFlightTime, product, target, target + Vector(0.0f, -kFlightRise, 0.0f), 0, -1.0f));
    queue->AddAction(new CCallbackAction([product] { product->SetDisabled(false); }));
    if (indicatorAfter) queue->AddAction(new CShowAction(kFadeTime, indicatorAfter, kLinear, kAfterEnd));
    AddChild(queue);
}

void CFactoryBuilding::HideIndicatorSlowly() {
    CActionQueue* queue = CActionQueue::Create();
    queue->AddAction(new CHideAction(kFadeTime, m_indicator, kLinear, kAfterEnd));
    AddChild(queue);
}

void CFactoryBuilding::ShowIndicatorAgain() {
    SetAlpha(m_indicator, 0);
    CActionQueue* queue = CActionQueue::Create();
    queue->AddAction(new CShowAction(kFadeTime, m_indicator, kLinear, kAfterEnd));
    AddChild(queue);
}

void CFactoryBuilding::Produce() {
    if (!m_product) {
        Report("a cycle ended before the building was placed - no product");
        return;
    }
    if (m_row.produceSound) QVX::SEngineServices::PlaySound(m_row.produceSound);
    ReadyProduct(m_product);
    // Set anew each cycle, so the reward follows the template the building has at that moment.
    m_product->SetGivesOverride(GetTemplate() ? &GetTemplate()->gives : nullptr);
    if (m_row.indicatorWhileWaiting) {
        PrepareIndicator();
        FlyOut(m_product, nullptr, m_indicator);
    } else {
        FlyOut(m_product, m_indicator, nullptr);
    }
}

void CFactoryBuilding::OnProductTaken() {
    RestartProduction();
    // At level 0 nobody is at work, so the indicator is left untouched.
    if (GetLevel() <= 0) return;
    if (m_row.indicatorWhileWaiting)
        HideIndicatorSlowly();
    else
        ShowIndicatorAgain();
}

bool CFactoryBuilding::TakeProduct(bool force) {
    // Unforced, only a product that is out: a held cycle (-2) has made nothing yet.
    if (!force && GetProductionTimer() != kProductOut) return false;
    // An order already given for the product wins, even over a forced take, so a worker on the way
    // does not lose it.
    if (!m_product || CGameActionManager::GetInstance()->HasActionFor(m_product)) return false;
    m_product->SetGivesOverride(GetTemplate() ? &GetTemplate()->gives : nullptr);
    m_product->GiveReward(this);
    // Started without a performer: the reward has been given above, and the product only has to
    // disappear.
    m_product->StartWork(nullptr);
    m_product->SetDisabled(true);
    RestartProduction();
    return true;
}

void CFactoryBuilding::HideProductIndicator() {
    // Hidden at once, without a fade; before BuildLooks there is no indicator yet.
    if (m_indicator) m_indicator->SetVisible(false);
}
