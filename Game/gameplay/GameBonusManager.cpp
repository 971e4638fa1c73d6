/*
 * Runs a bar that fills with play time and unlocks up to three bonuses as it passes their marks.
 * The config file is read into bonus groups; choosing a group copies its values into the slots,
 * and from then on the per-frame update moves slots between charging, ready and active. A click on
 * a ready bonus starts its effect and takes time off the shared bar, which can push other ready
 * bonuses back to charging. The widgets belong to the current scene's panel, so they have to be
 * looked up before a group is chosen, and other code asks by slot index whether an effect is
 * running.
 */
#include "gameplay/GameBonusManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/EngineServices.h"
#include "core/InputManager.h"
#include "core/Logger.h"
#include "gameplay/ConfigFile.h"
#include "gameplay/GameConfig.h"
#include "gameplay/GameProfile.h"
#include "gameplay/InfoPanel.h"
#include "gameplay/SceneDuskmoor.h"
#include "particles/EmmiterWidget.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"

namespace ui = QVX::stratum::ui;
using QVX::SEngineServices;

namespace {

// A value the file gives as a number that is no finite one (or a negative duration) reads 0.
float FiniteOrZero(const CConfigFile& file, const std::string& where, const pugi::xml_node& node, const char* name,
                   bool negativeAllowed) {
    // Infinity and NaN both fail the finite test, so neither can reach the bar arithmetic. Callers
    // forbid negatives for times and radii but allow them for effects and positions.
    const float value = CConfigFile::ReadReal(node.attribute(name));
    if (std::isfinite(value) && (negativeAllowed || value >= 0.0f)) return value;
    file.Report(where, std::string("\"") + name + "\" " + node.attribute(name).value() + " is no usable number - read as 0");
    return 0.0f;
}

void PlaySound(const char* name) {
    if (SEngineServices::Get().sounds)
        SEngineServices::PlaySound(name);
    else
        SEngineServices::ReportMissing("sound service", std::string("'") + name + "' not played");
}

// Without an input service the key counts as not held.
bool IsFHeld() {
    const QVX::CInputManager* input = SEngineServices::Get().input;
    return input && input->IsKeyDown(CGameBonusManager::kKeyF);
}

}  // namespace

// The static local makes loading, widget lookup and registration happen once, on the first call.
// The config is read before the instance is registered, so its groups are there by the first
// registered update.
CGameBonusManager* CGameBonusManager::GetInstance() {
    static CGameBonusManager* instance = [] {
        auto* made = new CGameBonusManager();
        made->LoadConfig();
        made->Init();
        RegisterWidget(made);
        return made;
    }();
    return instance;
}

void CGameBonusManager::LoadConfig() { ReadConfig(); }

// Groups are appended while reading, so the old ones have to go first or the type indices would
// shift. Slots hold copies of their values and keep the old ones until SetBonusType runs again.
void CGameBonusManager::ReloadConfig() {
    m_groups.clear();
    ReadConfig();
}

void CGameBonusManager::ReadConfig() {
    const CConfigFile file(kConfigPath);
    const pugi::xml_node root = file.GetDocument().first_child();
    // Leaving here keeps the group list as it was: empty on a first load or a reload, so
    // SetBonusType finds no group and hides the bar.
    if (!root) {
        QVX::GetLog().WriteError(std::string(kConfigPath) + ": no bonuses read - levels play without the bonus bar");
        return;
    }
    m_bonuses.clear();
    int index = 0;
    // The bonus kinds must be read before the groups, because group entries below copy their
    // effect and work from this list by index.
    for (const pugi::xml_node bonus : root.child("config").children("bonus")) {
        const std::string where = "config bonus " + std::to_string(index++);
        SGameBonus record;
        record.effect = FiniteOrZero(file, where, bonus, "effect", true);
        record.work = FiniteOrZero(file, where, bonus, "work", false);
        m_bonuses.push_back(record);
    }
    int groupIndex = 0;
    for (const pugi::xml_node node : root.child("bonuses").children("bonus_group")) {
        const std::string where = "bonus_group " + std::to_string(groupIndex++);
        SBonusGroup group;
        group.time = FiniteOrZero(file, where, node, "time", false);
        group.radius = FiniteOrZero(file, where, node, "radius", false);
        int children = 0;
        for (const pugi::xml_node child : node.children("bonus")) (void)child, ++children;
        // A missing count reads as 0, which is in range, so such a group gets no entries and its
        // bonuses are reported as left out.
        int count = node.attribute("count").as_int();
        if (count < 0 || count > kMaxGroupCount) {
            file.Report(where, "\"count\" " + std::string(node.attribute("count").value()) + " is outside 0 to " +
                                   std::to_string(kMaxGroupCount) + " - its " + std::to_string(children) +
                                   " bonuses are taken");
            count = children;
        }
        group.entries.resize(static_cast<size_t>(count));
        size_t filled = 0;
        for (const pugi::xml_node child : node.children("bonus")) {
            if (filled == group.entries.size()) {
                file.Report(where, "more bonuses than its \"count\" " + std::to_string(count) + " - the rest are left out");
                break;
            }
            SBonusGroup::SEntry& entry = group.entries[filled++];
            entry.id = child.attribute("id").as_int();
            entry.percent = FiniteOrZero(file, where, child, "percent", true);
            // The entry keeps its place in the list with the bad id; SetBonusType skips it by the
            // same range test.
            if (entry.id < 0 || entry.id >= kSlotCount) {
                file.Report(where, "bonus id " + std::string(child.attribute("id").value()) +
                                       " is outside 0 to 2 - it is never placed");
                continue;
            }
            if (static_cast<size_t>(entry.id) >= m_bonuses.size()) {
                // No config bonus: a use that changes nothing and ends at once.
                file.Report(where, "bonus id " + std::to_string(entry.id) + " has no \"config\" bonus - it does nothing");
                // With work 0 the first Update after activation already meets timer >= work and
                // sends the slot back to charging.
                entry.effect = 1.0f;
                entry.work = 0.0f;
                continue;
            }
            entry.effect = m_bonuses[size_t(entry.id)].effect;
            entry.work = m_bonuses[size_t(entry.id)].work;
        }
        m_groups.push_back(std::move(group));
    }
}

// Drops the widget pointers without touching states, timers or the bar's time. The null checks
// elsewhere let the logic go on without a panel until Init finds a new one.
void CGameBonusManager::ForgetPanel() {
    m_panel = nullptr;
    m_bar = nullptr;
    for (SBonusSlot& slot : m_slots) {
        slot.button = nullptr;
        slot.fill = nullptr;
        slot.readyLook = slot.chargingLook = slot.hoverArea = nullptr;
        slot.burst = nullptr;
    }
}

// Binds the slots to the panel of the current scene and resets them, positions and effects
// included, so SetBonusType has to follow before the bar means anything. Without a scene or panel
// the pointers stay null.
void CGameBonusManager::Init() {
    SetPersistent(true);
    ForgetPanel();
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    m_panel = scene ? scene->GetChildByTag(kPanelTag, false) : nullptr;
    for (int i = 0; i < kSlotCount; ++i) {
        SBonusSlot& slot = m_slots[size_t(i)];
        slot = SBonusSlot();
        slot.index = i;
        slot.state = SBonusSlot::State_Charging;
        if (!m_panel) continue;
        slot.button = dynamic_cast<ui::CButtonWidget*>(m_panel->GetChildByTag(i, false));
        if (slot.button) {
            slot.button->SetDisabled(true);
            // The button was found by tag i, so its tag doubles as the slot index passed on.
            // Capturing this relies on the instance outliving the buttons.
            slot.button->SetCallback([this](ui::CBaseWidget* button, ui::CButtonWidget_EventType kind) {
                if (kind == ui::ButtonEvent_Clicked) ActivateBonus(button->GetTag());
            });
        }
        slot.fill = dynamic_cast<ui::CImageWidget*>(m_panel->GetChildByTag(kFillTag + i, true));
        if (slot.fill) slot.fill->SetCrop(1.0f, 0.0f, true);
        // The two looks of a slot have neighbouring tags: slot 0 uses offsets 0 and 1, slot 1 uses
        // 2 and 3, slot 2 uses 4 and 5.
        slot.readyLook = m_panel->GetChildByTag(kReadyLookTag + 2 * i, true);
        if (slot.readyLook) slot.readyLook->SetVisible(false);
        slot.chargingLook = m_panel->GetChildByTag(kReadyLookTag + 2 * i + 1, true);
        slot.burst = dynamic_cast<QVX::stratum::particles::CEmmiterWidget*>(m_panel->GetChildByTag(kBurstTag + i, true));
        slot.hoverArea = m_panel->GetChildByTag(kHoverAreaTag + i, true);
        if (slot.hoverArea)
            slot.hoverArea->SetListener([this](ui::CBaseWidget* area, ui::CBaseWidget_EventType kind, ui::CBaseWidget_EventData) {
                return OnBonusAreaEvent(area, kind);
            });
    }
    m_bar = m_panel ? dynamic_cast<ui::CSliderWidget*>(m_panel->GetChildByTag(kBarTag, true)) : nullptr;
    if (m_bar) {
        m_bar->SetPercent(false, 0.0f);
        m_panel->SetSize(m_bar->GetSize());
    }
    m_hoverMessage.clear();
}

// Starts a level's bar: everything is switched off and emptied first, then the slots named by the
// group are turned on. Slots the group leaves out stay off and Update passes them by. If a group
// names an id twice, the later entry overwrites the earlier one.
void CGameBonusManager::SetBonusType(int32_t type) {
    for (SBonusSlot& slot : m_slots) {
        slot.state = SBonusSlot::State_Off;
        slot.timer = 0.0f;
        if (slot.button) {
            slot.button->SetVisible(false);
            slot.button->SetDisabled(true);
        }
        if (slot.hoverArea) slot.hoverArea->SetDisabled(true);
    }
    m_elapsed = 0.0f;
    // An unknown type leaves the total at 0, which makes Update return before it divides by it.
    m_total = 0.0f;
    m_used.fill(false);
    bool placed = false;
    if (type < 0 || static_cast<size_t>(type) >= m_groups.size()) {
        QVX::GetLog().WriteError("Bonus bar: bonus type " + std::to_string(type) + " has no group in " + kConfigPath +
                                 " - the bar is hidden");
    } else {
        const SBonusGroup& group = m_groups[size_t(type)];
        m_total = group.time;
        IGameProfile* profile = IGameProfile::GetCurrent();
        const bool relaxed = profile && profile->GetMode() == IGameProfile::kRelaxedMode;
        const float width = m_bar ? m_bar->GetSize().x : 0.0f;
        for (const SBonusGroup::SEntry& entry : group.entries) {
            // Reported when the file was read.
            if (entry.id < 0 || entry.id >= kSlotCount) continue;
            // The clock never runs in the relaxed mode: nothing to stop.
            if (entry.id == 2 && relaxed) continue;
            SBonusSlot& slot = m_slots[size_t(entry.id)];
            slot.state = SBonusSlot::State_Charging;
            if (slot.button) {
                // The percent is a share of the bar, not a number out of 100: on a bar 400 wide,
                // 0.25 puts the button at 100.
                slot.button->SetPositionX(width * entry.percent);
                slot.button->SetVisible(true);
                slot.button->SetDisabled(true);
            }
            if (slot.hoverArea) {
                slot.hoverArea->SetPositionX(width * entry.percent);
                slot.hoverArea->SetDisabled(false);
            }
            slot.percent = entry.percent;
            slot.effect = entry.effect;
            slot.work = entry.work;
            slot.radius = group.radius;
            placed = true;
        }
    }
    if (m_panel && m_bar) m_bar->SetVisible(placed);
    // Nothing placed: the whole panel goes, so no look stands on an empty bar.
    if (m_panel) m_panel->SetVisible(placed);
}

// Charging spans percent minus radius to percent plus radius. With percent 0.5 and radius 0.1, a
// bar at 0.45 gives 0.25, at 0.6 about 1, and beyond that more than 1, which Update takes as
// ready. Since the bar stops at 1, a span ending above 1 cannot complete.
float CGameBonusManager::ChargeShare(const SBonusSlot& slot, float filled) {
    const float low = slot.percent - slot.radius;
    const float high = slot.percent + slot.radius;
    if (!(filled > low)) return 0.0f;
    // A bonus without a charging span is ready as soon as the bar passes it.
    return high > low ? (filled - low) / (high - low) : 2.0f;
}

void CGameBonusManager::SetFill(SBonusSlot& slot, float share) {
    if (slot.fill) slot.fill->SetCrop(1.0f, std::clamp(share, 0.0f, 1.0f), true);
}

// Puts the look back from ready or active to charging; the caller sets the state itself.
void CGameBonusManager::ShowCharging(SBonusSlot& slot, float share) {
    SetFill(slot, share);
    if (slot.fill) slot.fill->SetVisible(true);
    if (slot.button) slot.button->SetDisabled(true);
    if (slot.readyLook) slot.readyLook->SetVisible(false);
    if (slot.chargingLook) slot.chargingLook->SetVisible(true);
}

CGameBonusManager::ReturnCodes CGameBonusManager::Update(float seconds) {
    const ReturnCodes children = CBaseWidget::Update(seconds);
    if (children >= ui::ReturnCodes_Ignored) return children;
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    // Nothing charges and no active effect runs down until the level has started.
    if (!scene || scene->IsWaitingForStart()) return ui::ReturnCodes_NotHandled;

    m_elapsed = std::min(m_elapsed + seconds, m_total);
    // The cheat fills the bar at once; the slots then become ready through the normal path below.
    if (ConfigBool("cheats") && IsFHeld()) m_elapsed = m_total;
    if (m_total <= 0.0f) return ui::ReturnCodes_NotHandled;
    const float filled = m_elapsed / m_total;
    if (m_bar) m_bar->SetPercent(false, filled);

    for (SBonusSlot& slot : m_slots) {
        switch (slot.state) {
            case SBonusSlot::State_Charging: {
                float share = ChargeShare(slot, filled);
                // The test is strict, so a share of exactly 1 still charges. The state changes in
                // the same step, which keeps the burst and sound to one per charge.
                if (share > 1.0f) {
                    slot.state = SBonusSlot::State_Ready;
                    if (slot.fill) slot.fill->SetVisible(false);
                    if (slot.button) {
                        slot.button->SetDisabled(false);
                        slot.button->SetCatchTouch(true);
                    }
                    if (slot.readyLook) slot.readyLook->SetVisible(true);
                    if (slot.chargingLook) slot.chargingLook->SetVisible(false);
                    if (slot.burst) slot.burst->Play(kBurstSeconds);
                    PlaySound(kReadySound);
                    share = 1.0f;
                }
                SetFill(slot, share);
                break;
            }
            case SBonusSlot::State_Ready:
                // Reached when another bonus has spent bar time. With the bar at 0.7, using a
                // bonus at 0.3 with radius 0.1 takes 0.4 and leaves 0.3, so a ready one at 0.5
                // with radius 0.1 drops back to a share of 0.
                if (filled < slot.percent + slot.radius) {
                    slot.state = SBonusSlot::State_Charging;
                    ShowCharging(slot, ChargeShare(slot, filled));
                }
                break;
            case SBonusSlot::State_Active:
                slot.timer += seconds;
                // The bar went on filling while the effect ran. The fill shows 0 for this frame,
                // and the next Update works out the real share, so the bonus may be ready again
                // straight away.
                if (slot.timer >= slot.work) {
                    slot.timer = 0.0f;
                    slot.state = SBonusSlot::State_Charging;
                    ShowCharging(slot, 0.0f);
                    if (slot.burst) slot.burst->Stop();
                }
                break;
            default: break;
        }
    }
    return ui::ReturnCodes_NotHandled;
}

// Checks the index but not the state; it relies on Update enabling the button when the slot turns
// ready.
void CGameBonusManager::ActivateBonus(int32_t index) {
    if (index < 0 || index >= kSlotCount) return;
    SBonusSlot& slot = m_slots[size_t(index)];
    slot.state = SBonusSlot::State_Active;
    IGameProfile* profile = IGameProfile::GetCurrent();
    if (profile) profile->AddTrophyProgress("trophy_18", 1);
    m_used[size_t(index)] = true;
    // Counts different bonuses used since SetBonusType, not clicks: using the same one twice still
    // counts as 1.
    int used = static_cast<int>(std::count(m_used.begin(), m_used.end(), true));
    int threshold = 3;
    if (ConfigInt("morvane_version", 1) == 1) {
        // Boosters make up for unused bonuses, so two bonuses and one booster reach 3. With three
        // bonuses used the threshold is met already and the boosters needn't be asked.
        if (used != 3 && m_usedBoosters) used += m_usedBoosters();
    } else {
        threshold = ConfigInt("trophy_bonus_count", 3);
    }
    if (used >= threshold && profile) profile->AddTrophyProgress("trophy_23", 1);
    if (slot.button) slot.button->SetCatchTouch(false);
    slot.timer = 0.0f;
    if (slot.burst) slot.burst->Play(0.0f);
    PlaySound(kReadySound);
    // The price is the bar up to the end of the bonus's span, not the whole bar. With a total of
    // 60 seconds, percent 0.5 and radius 0.1 it costs 36, so 45 elapsed seconds become 9. The
    // floor at 0 keeps the bar from going negative.
    m_elapsed = std::max(m_elapsed - (slot.radius + slot.percent) * m_total, 0.0f);
}

namespace {

// Looked up at each use, since the panel belongs to whichever scene is current.
CInfoPanel* ScenePanel() {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    return scene ? scene->GetInfoPanel() : nullptr;
}

}  // namespace

CGameBonusManager::ReturnCodes CGameBonusManager::OnBonusAreaEvent(ui::CBaseWidget* area, ui::CBaseWidget_EventType kind) {
    if (!area) return ui::ReturnCodes_NotHandled;
    if (kind == ui::WidgetEvent_MouseEnter) {
        // The area's tag minus the base tag gives the slot index, which completes the message
        // name. It is kept even when there is no info panel to show it.
        m_hoverMessage = kHoverMessagePrefix + std::to_string(area->GetTag() - kHoverAreaTag);
        if (CInfoPanel* panel = ScenePanel()) panel->ShowMessage(m_hoverMessage);
        return ui::ReturnCodes_Handled;
    }
    if (kind == ui::WidgetEvent_MouseLeave) {
        m_hoverMessage.clear();
        if (CInfoPanel* panel = ScenePanel()) panel->Hide();
        return ui::ReturnCodes_Handled;
    }
    return ui::ReturnCodes_NotHandled;
}

bool CGameBonusManager::IsSlotActive(int32_t index) const {
    return index >= 0 && index < kSlotCount && m_slots[size_t(index)].IsActive();
}

// Leaves effect untouched when it returns false, so a caller can preset its own default.
bool CGameBonusManager::GetActiveEffect(int32_t index, float& effect) const {
    if (!IsSlotActive(index)) return false;
    effect = m_slots[size_t(index)].effect;
    return true;
}
