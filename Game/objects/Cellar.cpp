/*
 * Runs a building that hands out one of five resources again and again. Loading fixes the type,
 * the doubled time and the looks; joining a parent outside the editor creates all five products in
 * advance, hidden and disabled. Produce brings out the product of the current type, and taking it
 * restarts production, either through the product's callback or through TakeProduct. The products
 * are reused from round to round, so Produce has to reset what the last round left on them.
 */
#include "objects/Cellar.h"

#include <cerrno>
#include <cstdlib>

#include "core/EngineServices.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/MoveToBezierAction.h"
#include "helpers/ShowAction.h"
#include "helpers/SleepAction.h"
#include "helpers/SpriteAnimationWidget.h"
#include "objects/FoodObject.h"
#include "objects/GoldObject.h"
#include "objects/HomeBuildingLooks.h"
#include "objects/IronObject.h"
#include "objects/StoneObject.h"
#include "objects/WoodObject.h"

using QVX::Vector;
using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::helpers::CCallbackAction;
using QVX::stratum::helpers::CMoveToBezierAction;
using QVX::stratum::helpers::CShowAction;
using QVX::stratum::helpers::CSleepAction;
using QVX::stratum::ui::CSpriteAnimationWidget;

namespace {

const char* const kWords[CCellar::kTypeCount] = {"food", "wood", "stone", "iron", "gold"};

// The cases must keep the order of kWords, since the same index names the product's resource id.
// Gold is the default, so 4 lands there.
CBasePathObject* CreateProduct(int type) {
    switch (type) {
        case 0: return CFoodObject::Create();
        case 1: return CWoodObject::Create();
        case 2: return CStoneObject::Create();
        case 3: return CIronObject::Create();
        default: return CGoldObject::Create();
    }
}

}  // namespace

CCellar* CCellar::Create() { return CreateWidget<CCellar>(); }

const char* CCellar::TypeWord(int type) {
    return type >= 0 && type < kTypeCount ? kWords[type] : kWords[kFallbackType];
}

std::string CCellar::TemplatePath(int type) { return kTemplatePrefix + std::to_string(type) + ".xml"; }

// Runs up and back with a doubled frame at the top, so a repeat starts and ends on frame 1. At
// kFrameSeconds each, the 41 frames last 1.64 seconds.
std::vector<int32_t> CCellar::AnimationFrames() {
    std::vector<int32_t> frames;
    for (int32_t n = 1; n <= 20; ++n) frames.push_back(n);
    frames.push_back(20);
    for (int32_t n = 20; n >= 2; --n) frames.push_back(n);
    frames.push_back(1);
    return frames;
}

std::string CCellar::GetDescriptionId() const { return std::string(kType) + "_" + TypeWord(m_cellarType); }

CBasePathObject* CCellar::GetProduct(int type) const {
    return type >= 0 && type < kTypeCount ? m_products[static_cast<size_t>(type)] : nullptr;
}

void CCellar::SetCellarType(int type) { m_cellarType = type >= 0 && type < kTypeCount ? type : kFallbackType; }

void CCellar::LoadVisuals(const pugi::xml_node& node) {
    // A node without "cellar_type" keeps this 0, food, while an unusable value becomes wood.
    m_cellarType = 0;
    CBaseBuilding::LoadVisuals(node);
    // Has to follow the base's loading, so that the loaded time is the one doubled: 10 becomes 20.
    SetProductionTime(GetProductionTime() * 2.0f);

    const pugi::xml_attribute attribute = node.attribute("cellar_type");
    if (attribute) {
        const char* text = attribute.value();
        char* end = nullptr;
        // strtol sets errno on overflow but never clears it, so an old error would make a good
        // number look bad.
        errno = 0;
        const long value = std::strtol(text, &end, 10);
        // The whole text must be a number: "3" passes, while "3x", an empty text and an
        // overflowing value do not.
        const bool number = end != text && *end == '\0' && errno == 0;
        if (!number || value < 0 || value >= kTypeCount) {
            ReportHomeError(std::string("Cellar: \"cellar_type\" '") + text + "' is none of 0 .. 4; it stores " +
                            kWords[kFallbackType]);
            SetCellarType(kFallbackType);
        } else {
            SetCellarType(static_cast<int>(value));
        }
    }
    // Complete from the start: it never takes an order.
    SetLevelValue(1);
    SetMaxLevel(1);
    SetHideRequirements(true);
    // Set before the animation is made, since its image path is built from GetSkin().
    SetSkin(HomeBuildingSkin(GetSkin(), kSkinFolder));

    m_currentProduct = nullptr;
    // LoadTemplate returns without loading while this widget is null, so it is created first.
    m_templateWidget = Widget::Create();
    LoadTemplate();
    m_animation = CSpriteAnimationWidget::Create();
    m_animation->InitAnimationFrames("images/elements/" + GetSkin() + "/buildings/cellar.png", AnimationFrames(),
                                     kFrameSeconds, 0);
    GetObjectContainer()->AddChild(m_templateWidget);
    GetObjectContainer()->AddChild(m_animation);
    SetBuildingKind(Kind_Cellar);
}

void CCellar::LoadTemplate() {
    if (!m_templateWidget) return;
    // Clears the previous type's parts, which would otherwise stay beside the new ones.
    m_templateWidget->DestroyChildren();
    m_templateWidget->LoadFromXML(TemplatePath(m_cellarType));
}

void CCellar::SaveToNode(pugi::xml_node& node) {
    CBaseBuilding::SaveToNode(node);
    node.append_attribute("cellar_type") = m_cellarType;
}

void CCellar::NextType() {
    // Needs no range check: loading stores only 0 to 4, and the remainder keeps it there, with 4
    // going to 0.
    m_cellarType = (m_cellarType + 1) % kTypeCount;
    LoadTemplate();
}

void CCellar::PrevType() {
    m_cellarType = (m_cellarType + kTypeCount - 1) % kTypeCount;
    LoadTemplate();
}

void CCellar::OnAddedToParent() {
    CBaseBuilding::OnAddedToParent();
    // In the editor the cellar stands still and gets no products, so GetProduct gives null there.
    if (IsEditorOpen()) {
        SetUpdatable(false);
        return;
    }
    Widget* parent = GetParent();
    // The first slot stands for the whole set: once it is filled, joining a parent again makes no
    // second set.
    if (!parent || m_products[0]) return;
    for (int type = 0; type < kTypeCount; ++type) {
        CBasePathObject* product = CreateProduct(type);
        product->SetResourceId(std::string("cellar_resource_") + kWords[type]);
        product->PlaceOnPoint(GetPoint());
        product->UpdateRequirements();
        product->SetVisible(false);
        product->SetDisabled(true);
        product->SetLayer(GetLayer() + 1);
        // Products become siblings of the cellar, not children, and sit one layer above it. That
        // is why Produce copies the cellar's scale and offsets from its position.
        parent->AddChild(product);
        m_products[static_cast<size_t>(type)] = product;
    }
}

void CCellar::Produce() {
    QVX::SEngineServices::PlaySound(kProduceSound);
    if (m_animation) m_animation->Stop();
    CBasePathObject* product = GetProduct(m_cellarType);
    if (!product) return;
    // A hide queue from the last taking could still be running and would hide the product again,
    // so it is stopped before the product is shown.
    if (CActionQueue* hide = product->GetHideQueue()) {
        hide->Stop();
        hide->Destroy();
    }
    product->SetColor(QVX::Color(0x00FFFFFFu), false);
    product->SetVisible(true);
    product->SetTaked(false);
    product->SetCatchTouch(true);
    product->SetScale(GetScale());
    product->SetPosition(GetPosition() + Vector(0.0f, 10.0f, 0.0f));
    // The lambda holds a plain this pointer, so it may only run while the cellar exists.
    product->SetTakenCallback([this] { OnProductTaken(); });
    m_currentProduct = product;

    const Vector target = GetPosition() + GetProductPoint();
    CActionQueue* queue = CActionQueue::Create();
    queue->AddAction(new CSleepAction(0.35f));
    queue->AddAction(new CShowAction(0.4f, product, 0, 0.0f));
    queue->AddAction(new CMoveToBezierAction(0.4f, product, target, target + Vector(-10.0f, -100.0f, 0.0f), 0, -1.0f));
    // The disabled flag is cleared as the queue's last step, after the product has been shown and
    // moved to its target.
    queue->AddAction(new CCallbackAction([product] { product->SetDisabled(false); }));
    AddChild(queue);
}

void CCellar::OnProductTaken() {
    RestartProduction();
    // Loading sets the level to 1, so the pointer is normally cleared here, and an unforced
    // TakeProduct then finds nothing until the next Produce.
    if (GetLevel() > 0) m_currentProduct = nullptr;
}

// Forcing picks the current type's product whatever the timer says; otherwise the timer must be
// below zero. Returns true only if a product was really taken.
bool CCellar::TakeProduct(bool force) {
    if (force)
        m_currentProduct = GetProduct(m_cellarType);
    else if (GetProductionTimer() >= 0.0f)
        return false;
    if (!m_currentProduct) return false;
    // An order already waiting for this product keeps it, so the reward is not given here as well.
    if (CGameActionManager::GetInstance()->HasActionFor(m_currentProduct)) return false;
    // A local copy, because OnProductTaken may clear the member while the product is being taken.
    CBasePathObject* product = m_currentProduct;
    product->GiveReward(this);
    product->SetDisabled(true);
    product->StartWork(nullptr);
    RestartProduction();
    return true;
}
