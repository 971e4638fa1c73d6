/*
 * Runs a building's level, its production cycle and its floating cost marks on top of the path
 * object's work handling. A click queues a build order; the work that follows holds the cycle, and
 * its end changes the level, which re-binds the template and refreshes the marks and the timer.
 * One float, m_productionTimer, carries the cycle's state: 0 up to the production time while it
 * runs, -1 with a product out, -2 while held. LoadVisuals clamps against the max level, so a
 * subclass with more levels has to set that first.
 */
#include "objects/BaseBuilding.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/EngineServices.h"
#include "core/Logger.h"
#include "gameplay/GameActionManager.h"
#include "gameplay/GameBoosterManager.h"
#include "gameplay/InfoPanelLines.h"
#include "gameplay/ObjectConfig.h"
#include "gameplay/ProductionTime.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/MoveByAction.h"
#include "helpers/MoveByParticleAction.h"
#include "helpers/ScaleToAction.h"
#include "managers/WidgetRegistry.h"
#include "particles/EmmiterWidget.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"

using QVX::Vector;
using QVX::stratum::helpers::CActionQueue;
using QVX::stratum::particles::CEmmiterWidget;
using QVX::stratum::ui::CImageWidget;
using QVX::stratum::ui::ReturnCodes;
namespace helpers = QVX::stratum::helpers;

namespace {

constexpr int kMarkBobModifier = 18;
constexpr int kPulseModifier = 17;
// Larger than kMarkScale (0.65), so the pulse swells the mark before it returns to its normal
// size.
constexpr float kPulseScale = 0.9f;
constexpr float kPulseGrowSeconds = 0.2f;
constexpr float kPulseShrinkSeconds = 0.1f;
// Left this much short of a cycle's end, so the "hands" booster's cycle ends on the next frame.
constexpr float kFinishMargin = 0.01f;
// The panel line kind of a product still to come.
constexpr int kWillGiveLine = 5;

void ReportBadValue(const std::string& type, const std::string& message) {
    QVX::GetLog().WriteError("building " + type + ": " + message);
}

// A level as written: decimal, or hexadecimal after "0x". False for text that is no number.
bool ParseLevel(const char* text, long& value) {
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* digits = hex ? text + 2 : text;
    char* end = nullptr;
    // strtol sets errno only on failure, so an older ERANGE would be taken for an overflow here.
    errno = 0;
    value = std::strtol(digits, &end, hex ? 16 : 10);
    // An overflowing number still counts as a number: it ends at a limit of long, and LoadVisuals
    // then reports it as negative or above the max level.
    if (errno == ERANGE) value = value < 0 ? LONG_MIN : LONG_MAX;
    // At least one digit must be read and nothing may follow: "3" passes, "3a" and an empty text
    // don't.
    return end != digits && *end == '\0';
}

// A product coordinate; one that is absent reads 0, one that is no finite number is reported.
float ReadCoordinate(const pugi::xml_node& node, const char* name, const std::string& type) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return 0.0f;
    const char* text = attribute.value();
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    // strtof accepts "inf" and "nan" and turns an overflow into infinity, so being finite is
    // tested apart from the syntax.
    if (end == text || *end != '\0' || !std::isfinite(value)) {
        ReportBadValue(type, std::string("\"") + name + "\" \"" + text + "\" is not a number; 0 is used");
        return 0.0f;
    }
    return value;
}

}  // namespace

CBaseBuilding::CBaseBuilding() {
    SetObjectClass(1);
    m_productPoint = Vector(0.0f, 0.0f, 0.0f);
    m_damaged = false;
}

CBaseBuilding::~CBaseBuilding() { DestroyMarks(); }

// Takes down the marks that still exist. A mark whose registry serial no longer matches the one
// noted in Init is gone, and its pointer must not be followed.
void CBaseBuilding::DestroyMarks() {
    auto& registry = QVX::stratum::managers::CWidgetRegistry::GetInstance();
    // The same order as m_markSerials, since the index pairs each pointer with its serial.
    QVX::stratum::ui::CBaseWidget* marks[] = {m_readyMark, m_unreadyMark, m_readyEffect};
    for (size_t i = 0; i < 3; ++i) {
        QVX::stratum::ui::CBaseWidget* mark = marks[i];
        // The scene's layer may have taken them down already.
        if (!mark || registry.GetSerial(mark) != m_markSerials[i]) continue;
        // Off the layer at once: this may run while the registry deletes, before the layer
        // drops its released children.
        if (QVX::stratum::ui::CBaseWidget* parent = mark->GetParent()) parent->RemoveChild(mark);
        mark->Destroy();
    }
    m_readyMark = m_unreadyMark = nullptr;
    m_readyEffect = nullptr;
}

void CBaseBuilding::Init() {
    CBasePathObject::Init();
    m_level = 0;
    m_maxLevel = 1;
    m_kind = Kind_Funicular;
    m_productionTimer = 0.0f;
    // Never 0: a cycle of no length would never be reached by a timer that starts at 0.
    m_productionTime = ConfiguredProductionTime();
    m_readyMark = CImageWidget::Create();
    m_readyMark->SetTexture(kBuildReadyImage);
    m_unreadyMark = CImageWidget::Create();
    m_unreadyMark->SetTexture(kBuildUnreadyImage);
    m_readyEffect = CEmmiterWidget::Create();
    m_readyEffect->LoadFromFile(kReadyEffect);
    // The marks have no parent yet; OnAddedToParent hangs them under the scene's layer. Their
    // serials are noted now, while the widgets surely exist, for DestroyMarks to compare.
    auto& registry = QVX::stratum::managers::CWidgetRegistry::GetInstance();
    m_markSerials[0] = registry.GetSerial(m_readyMark);
    m_markSerials[1] = registry.GetSerial(m_unreadyMark);
    m_markSerials[2] = registry.GetSerial(m_readyEffect);
    m_buildingWorked = false;
}

void CBaseBuilding::OnAddedToParent() {
    CBasePathObject::OnAddedToParent();
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    // Without a scene or its arrow layer the marks stay without a parent and no bobbing starts.
    if (!scene || !m_readyMark) return;
    Widget* layer = scene->GetArrowsContainer();
    if (!layer) return;
    for (Widget* mark : {static_cast<Widget*>(m_readyMark), static_cast<Widget*>(m_unreadyMark),
                         static_cast<Widget*>(m_readyEffect)}) {
        // This runs again when the building changes layers, and a mark already in place must not
        // be added twice.
        if (mark->GetParent() != layer) layer->AddChild(mark);
    }

    // Used while no template is bound, so the bounds can be read without a null test.
    static const SObjectConfig kNoTemplate;
    const SObjectConfig& bounds = GetTemplate() ? *GetTemplate() : kNoTemplate;
    // The marks stand 10 inside the right bound, but the unmirrored main building has them at the
    // left. A right bound of 60 gives an offset of 50, a left bound of -60 gives -50.
    const bool mainUnmirrored = GetResourceId() == "building_main" && GetObjectContainer()->GetScale().x > 0.0f;
    const float offset = mainUnmirrored ? bounds.boundsLeft + kMarkInset : bounds.boundsRight - kMarkInset;
    // The marks are children of the layer, not of the building, so the building's position has to
    // be added by hand.
    Vector at = GetPosition();
    at.x += offset;
    for (Widget* mark : {static_cast<Widget*>(m_readyMark), static_cast<Widget*>(m_unreadyMark),
                         static_cast<Widget*>(m_readyEffect)})
        mark->SetPosition(at);
    m_readyMark->SetScaleOne(kMarkScale);
    m_unreadyMark->SetScaleOne(kMarkScale);

    // Placed again (a move between layers) the marks keep the one bobbing they have.
    if (m_bobQueue) return;
    m_bobQueue = CActionQueue::Create();
    // First 10 up, then 10 down: each round ends where it began, so endless repeating doesn't make
    // the marks drift.
    for (const float dy : {-kBobHeight, kBobHeight}) {
        const Vector by(0.0f, dy, 0.0f);
        m_bobQueue->AddAction(new helpers::CMoveByAction(kBobSeconds, m_readyMark, by, kMarkBobModifier, 0.0f));
        m_bobQueue->AddAction(new helpers::CMoveByAction(kBobSeconds, m_unreadyMark, by, kMarkBobModifier, 0.0f));
        m_bobQueue->AddAction(new helpers::CMoveByParticleAction(kBobSeconds, m_readyEffect, by, 0, kBobSeconds));
    }
    m_bobQueue->SetRepeatType(helpers::RepeatType_Unlimited, -1);
    AddChild(m_bobQueue);
}

ReturnCodes CBaseBuilding::Update(float seconds) {
    // Goes first because it may finish the work and restart the timer through OnWorkDone; the
    // cycle then already advances in this frame.
    CBasePathObject::Update(seconds);
    const CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!IsUpdatable() || !scene || scene->IsWaitingForStart()) return ReturnCodes(0);
    // Only a built factory or cellar with a running cycle goes on. The negative values, product
    // out and held, wait here until something else sets the timer.
    if (m_productionTimer < 0.0f || (m_kind != Kind_Factory && m_kind != Kind_Cellar) || m_level <= 0 ||
        m_productionTimer >= m_productionTime)
        return ReturnCodes(0);

    // A booster stretches the step and not the cycle's length: with an effect of 2, a frame of 0.1
    // s adds 0.2 s.
    float step = seconds;
    float effect = 1.0f;
    if (m_kind == Kind_Factory && CGameBoosterManager::IsActiveInScene("fast_house", &effect))
        step *= effect;
    else if (m_kind == Kind_Cellar && CGameBoosterManager::IsActiveInScene("fast_cellar", &effect))
        step *= effect;

    m_productionTimer += step;
    QVX::stratum::ui::CSliderWidget* bar = GetProgressBar();
    // The last step usually overshoots: 10.05 s of a 10 s cycle would be 1.005, cut to 1.
    bar->SetPercent(false, std::min(m_productionTimer / m_productionTime, 1.0f));
    bar->SetVisible(true);
    if (m_productionTimer >= m_productionTime) {
        // Set before the product is handed out, so an override that starts the next cycle there
        // isn't overwritten afterwards.
        m_productionTimer = kProductOut;
        if (CGameBoosterManager::IsActiveInScene("hat"))
            TakeProduct(true);
        else
            Produce();
        // If the hand-out has begun a new cycle, the next Update shows the bar again.
        bar->SetVisible(false);
    }
    return ReturnCodes(0);
}

void CBaseBuilding::LoadVisuals(const pugi::xml_node& node) {
    const std::string type = GetResourceId();
    m_level = 0;
    if (const pugi::xml_attribute attribute = node.attribute("level")) {
        long level = 0;
        if (!ParseLevel(attribute.value(), level)) {
            ReportBadValue(type, std::string("\"level\" \"") + attribute.value() + "\" is not a number; 0 is used");
            level = 0;
        } else if (level < 0) {
            ReportBadValue(type, std::string("\"level\" ") + attribute.value() + " is negative; 0 is used");
            level = 0;
        } else if (level > m_maxLevel) {
            ReportBadValue(type, std::string("\"level\" ") + attribute.value() + " is above the max level " +
                                     std::to_string(m_maxLevel) + ", which is used");
            level = m_maxLevel;
        }
        // Stored directly and not through SetLevel, so loading causes no burst, sound or cycle
        // restart. The value lies between 0 and m_maxLevel by now, so the cast loses nothing.
        m_level = static_cast<int>(level);
    }
    m_productPoint = Vector(ReadCoordinate(node, "product_x", type), ReadCoordinate(node, "product_y", type), 0.0f);
    // Hiding the requirements drops the template's cost, gives and text lines from the panel;
    // FillInfoPanelBottom then adds what a producer gives.
    if (m_level >= m_maxLevel) SetHideRequirements(true);
}

void CBaseBuilding::SaveToNode(pugi::xml_node& node) {
    CBasePathObject::SaveToNode(node);
    node.append_attribute("level") = std::to_string(m_level).c_str();
    node.append_attribute("product_x") = m_productPoint.x;
    node.append_attribute("product_y") = m_productPoint.y;
}

// UpdateRequirements looks the template up by this id, so each level has its own record:
// building_main at level 2 is "building_main_2".
std::string CBaseBuilding::GetDescriptionId() const { return GetResourceId() + "_" + std::to_string(m_level); }

void CBaseBuilding::OnClick() {
    // The level doesn't change yet: the order only asks for work, and OnWorkDone raises it.
    if (m_level < m_maxLevel) CGameActionManager::GetInstance()->AddAction(this, kRepairBuildingKind, 0);
}

void CBaseBuilding::OnHit() { QVX::SEngineServices::PlaySound(kHitSound); }

void CBaseBuilding::OnWorkStarted() {
    m_buildingWorked = true;
    // A product already out stays available during the work. A half-run cycle is held and loses
    // its progress, as RestartProduction later begins at 0.
    if (m_productionTimer != kProductOut) m_productionTimer = kCycleHeld;
}

void CBaseBuilding::OnWorkDone() {
    // Cleared before RestartProduction is reached, which would otherwise hold the cycle again
    // instead of starting it.
    m_buildingWorked = false;
    if (m_damaged) {
        SetLevel(m_level - 1, true);
        // SetLevel only switches the hiding on, so after a step down it has to be switched off
        // here.
        SetHideRequirements(false);
    } else {
        SetLevel(m_level + 1, false);
    }
    SetTaked(false);
    // StartWork switched touch off; the building must take clicks again for its next level.
    SetCatchTouch(true);
    // SetLevel restarts the cycle only for a producer above level 0; this covers the other cases.
    // A product that is out keeps its -1.
    if (m_productionTimer != kProductOut) RestartProduction();
    if (m_damaged) HideProductIndicator();
}

bool CBaseBuilding::PayRequirements(MissingList& missing, bool checkOnly) {
    // Returns without touching the list, so `missing` keeps what the caller had in it.
    if (m_level >= m_maxLevel) return true;
    return CBasePathObject::PayRequirements(missing, checkOnly);
}

void CBaseBuilding::ResetWork() {
    // The level stays, unlike in OnWorkDone. The flag goes first so that the interrupted cycle
    // restarts at 0 instead of being held.
    m_buildingWorked = false;
    CBasePathObject::ResetWork();
    SetTaked(false);
    SetCatchTouch(true);
    if (m_productionTimer != kProductOut) RestartProduction();
}

void CBaseBuilding::FillInfoPanelBottom(IInfoPanelLines* panel, int& line) {
    if (!panel || (m_kind != Kind_Factory && m_kind != Kind_Cellar)) return;
    const SObjectConfig* config = GetTemplate();
    // Selects both caption and list: at the maximum the template's gives, below it the stock list
    // as what is still to come. The line is used up even without a template, because its caption
    // is already set.
    const bool maxed = m_level >= m_maxLevel;
    if (maxed)
        panel->SetLineCaption(line, IInfoPanelLines::kGivesLine, "info_panel_gives");
    else
        panel->SetLineCaption(line, kWillGiveLine, "game_object_description_will_give");
    if (config)
        for (const SItemCount& item : maxed ? config->gives : config->stock)
            panel->AddLineItem(line, item.id, item.count, false);
    ++line;
}

void CBaseBuilding::UpdateReadyMarks(bool withEffects) {
    if (!m_readyMark) return;
    if (!IsVisible() || m_level >= m_maxLevel) {
        m_readyMark->SetVisible(false);
        m_unreadyMark->SetVisible(false);
        return;
    }
    if (!PayRequirements(m_readyMissing, true)) {
        m_unreadyMark->SetVisible(true);
        m_readyMark->SetVisible(false);
        return;
    }
    // Only the change to payable pulses and bursts; further calls with the mark already shown
    // repeat nothing.
    if (!m_readyMark->IsVisible()) {
        CActionQueue* pulse = CActionQueue::Create();
        // Swells from 0.65 to 0.9 in 0.2 s, then goes back to 0.65 in 0.1 s.
        pulse->AddAction(new helpers::CScaleToAction(kPulseGrowSeconds, m_readyMark,
                                                     Vector(kPulseScale, kPulseScale, 0.0f), kPulseModifier,
                                                     kPulseGrowSeconds));
        pulse->AddAction(new helpers::CScaleToAction(kPulseShrinkSeconds, m_readyMark,
                                                     Vector(kMarkScale, kMarkScale, 0.0f), kPulseModifier,
                                                     kPulseShrinkSeconds));
        AddChild(pulse);
        if (withEffects) {
            m_readyEffect->Emit(0.0f, kReadyBurst);
            QVX::SEngineServices::PlaySound(kReadySound);
        }
    }
    // Switched only now, because the test above needs the mark's earlier visibility.
    m_unreadyMark->SetVisible(false);
    m_readyMark->SetVisible(true);
}

void CBaseBuilding::RestartProduction() {
    // A restart during the work, for instance after the product is taken, becomes a hold;
    // OnWorkDone or ResetWork starts the cycle later.
    if (m_buildingWorked) {
        m_productionTimer = kCycleHeld;
        return;
    }
    m_productionTimer = 0.0f;
    if (m_level > 0) GetProgressBar()->SetVisible(true);
    GetProgressBar()->SetPercent(false, 0.0f);
}

bool CBaseBuilding::FinishProductionNow() {
    // Refuses unless a cycle is under way, strictly between 0 and the production time, so a held
    // cycle or a waiting product isn't affected.
    if (m_level == 0 || !(m_productionTimer > 0.0f && m_productionTimer < m_productionTime)) return false;
    // A 10 s cycle is put at 9.99 s. The product isn't made here: Update reaches the end the usual
    // way, with its own booster test.
    m_productionTimer = m_productionTime - kFinishMargin;
    GetProgressBar()->SetVisible(false);
    return true;
}

bool CBaseBuilding::CompleteUpgradeNow() {
    // Only the main building may go up from level 0; the others must have been built already.
    if (!(m_kind == Kind_Main || m_level != 0) || m_level >= m_maxLevel) return false;
    // A queued order or running work would raise the level once more when it is done.
    if (CGameActionManager::GetInstance()->HasActionFor(this) || m_buildingWorked) return false;
    // Read before OnWorkDone, which can turn a held cycle into a running one.
    const bool stopped = m_productionTimer < 0.0f;
    OnWorkDone();
    // A timer that stood still before, and the main building's in each case, ends as product out,
    // so the upgrade doesn't set a cycle going.
    if (stopped || m_kind == Kind_Main) {
        m_productionTimer = kProductOut;
        GetProgressBar()->SetVisible(false);
    }
    return true;
}

bool CBaseBuilding::TakeProduct(bool force) {
    (void)force;
    return true;
}

void CBaseBuilding::SetLevel(int level, bool lowered) {
    (void)lowered;
    // The level comes first because the rest follows from it: the template is looked up by the new
    // description id, then pictures, cycle and marks are brought in line.
    m_level = level;
    if (m_level >= m_maxLevel) SetHideRequirements(true);
    // The marks below test the new level's cost.
    UpdateRequirements();
    if (m_readyMark) {
        m_readyMark->SetTexture(m_level == 0 ? kBuildReadyImage : kUpgradeReadyImage);
        m_unreadyMark->SetTexture(m_level == 0 ? kBuildUnreadyImage : kUpgradeUnreadyImage);
    }
    // A waiting product keeps its -1, since a restart would discard it.
    if ((m_kind == Kind_Factory || m_kind == Kind_Cellar) && m_level > 0 && m_productionTimer != kProductOut)
        RestartProduction();
    UpdateReadyMarks(true);
}
