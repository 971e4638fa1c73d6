/*
 * Runs the level's boosters: it reads them from a values file, ties them to the buttons, looks and
 * emitters of the HUD's booster panel, and puts on the ones the profile wears. The boosters sit in
 * one map by id, and a click, a swap and the frame update all work on the flags, state and timer
 * of its entries. Update moves a worn booster with a cooldown from charging to ready. A click on a
 * ready one acts on the field's buildings, then sends it back to charging, into a timed effect, or
 * out of use for the level. Load has to run before the rest has anything to work on. Other code
 * asks through IsActiveInScene, which goes by way of the current scene's manager.
 */
#include "gameplay/GameBoosterManager.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "core/EngineServices.h"
#include "core/InputManager.h"
#include "core/Logger.h"
#include "core/ValuesStore.h"
#include "gameplay/Field.h"
#include "gameplay/FieldObject.h"
#include "gameplay/GameBonusManager.h"
#include "gameplay/GameProfile.h"
#include "gameplay/InfoPanel.h"
#include "gameplay/SceneDuskmoor.h"
#include "particles/EmmiterWidget.h"
#include "ui/ImageWidget.h"

namespace ui = QVX::stratum::ui;
using QVX::stratum::particles::CEmmiterWidget;

namespace {

// ActOnBuildings compares these with what GetBuildingKind returns, so the numbers have to agree
// with the field objects' own.
constexpr int kMainKind = 1;
constexpr int kFactoryKind = 2;
constexpr int kCellarKind = 3;

// The look pointers are null when a booster has no button or its button lacks the tagged child, so
// callers can pass them on unchecked.
void ShowWidget(ui::CBaseWidget* widget, bool visible) {
    if (widget) widget->SetVisible(visible);
}

// The type ids whose description the coat and the medal change.
bool IsRefreshedBy(const std::string& booster, const std::string& type) {
    // A match anywhere in the type id is enough, so "obstacle_rock_2" counts as "obstacle_rock"
    // and numbered variants need no entry of their own.
    const auto has = [&type](const char* part) { return type.find(part) != std::string::npos; };
    if (booster == "coat") return has("obstacle_snag") || has("obstacle_dead_tree");
    if (booster == "medal") return has("obstacle_boulder") || has("obstacle_cobble") || has("obstacle_rock");
    return false;
}

}  // namespace

// A name's position here is the slot number used with the profile, in Load and in SaveToProfile.
// Reordering the names would make saved slots mean other body parts.
const std::array<const char*, CGameBoosterManager::kBodySlots> CGameBoosterManager::kBodySlotNames = {
    "head", "left_hand", "leg", "body", "right_hand"};

CGameBoosterManager* CGameBoosterManager::Create() { return CreateWidget<CGameBoosterManager>(); }

CGameBoosterManager::~CGameBoosterManager() {
    // The scene's pointer is cleared only while it still names this manager, so one destroyed
    // after its successor was set does not wipe out the successor.
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (scene && scene->GetBoosterManager() == this) scene->SetBoosterManager(nullptr);
}

int CGameBoosterManager::BodySlot(const std::string& type) {
    for (int slot = 0; slot < kBodySlots; ++slot)
        if (type == kBodySlotNames[static_cast<size_t>(slot)]) return slot;
    // A type that matches no name lands in slot 2, the one called "leg".
    return 2;
}

// The effect is written only when the booster is active; otherwise the caller's value stays as it
// was. Callers that only want the yes or no can pass null.
bool CGameBoosterManager::IsActiveInScene(const std::string& id, float* effect) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    CGameBoosterManager* manager = scene ? scene->GetBoosterManager() : nullptr;
    if (!manager || !manager->IsBoosterActive(id)) return false;
    if (effect) *effect = manager->GetBoosterEffect(id);
    return true;
}

// Splits at the first underscore: "3_12" gives 3 and 12. "3_" fails on the empty half, and "3_4_5"
// fails because the second half, "4_5", is not a whole number. Use the outputs only after true,
// since the first may be written before the second half fails.
bool CGameBoosterManager::ParsePairName(const std::string& name, int& first, int& second) {
    const size_t cut = name.find('_');
    if (cut == std::string::npos) return false;
    const auto number = [](std::string_view text, int& out) {
        if (text.empty()) return false;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
        // from_chars stops at the first character that does not fit, so the end check is what
        // refuses "4x". Refusing negatives also keeps a name from matching the default booster
        // number, -1.
        return error == std::errc() && end == text.data() + text.size() && out >= 0;
    };
    const std::string_view all(name);
    return number(all.substr(0, cut), first) && number(all.substr(cut + 1), second);
}

void CGameBoosterManager::Report(const std::string& what) const {
    QVX::GetLog().WriteError("Boosters: " + (m_source.empty() ? std::string() : m_source + ": ") + what);
}

// ---- loading ----

void CGameBoosterManager::LoadLevel(int level, bool lux) {
    const std::string path = lux ? kLuxFile : kFile;
    QVX::CValuesStore values;
    // Without the cache the values stay empty and Load still runs, so the previous level's
    // boosters are cleared rather than carried over.
    if (QVX::CResourceManager* cache = QVX::SEngineServices::Get().cache)
        values.LoadFromFile(path, *cache);
    else
        QVX::SEngineServices::ReportMissing("resource cache", "'" + path + "' not read; the level has no boosters");
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    Load(values, level, scene ? scene->GetBoosterPanel() : nullptr, path);
}

// Entries without an id and repeated ids are dropped, so count, which is the clamped number from
// the file, can be larger than the list returned. With a count of 5 and entry 2 repeating an id,
// four boosters come back, numbered 0, 1, 3 and 4.
std::vector<SGameBooster> CGameBoosterManager::ReadBoosters(const QVX::CValuesStore& values, int level,
                                                            const std::string& source, int& count) {
    const auto report = [&source](const std::string& what) {
        QVX::GetLog().WriteError("Boosters: " + (source.empty() ? std::string() : source + ": ") + what);
    };
    std::vector<SGameBooster> boosters;
    count = 0;
    if (!values.HasInt("boosters_count")) {
        report("no \"boosters_count\"; the level has no boosters");
        return boosters;
    }
    values.GetInt("boosters_count", count);
    if (count > kMaxBoosters) {
        report("\"boosters_count\" " + std::to_string(count) + " is above " + std::to_string(kMaxBoosters) +
               "; the first " + std::to_string(kMaxBoosters) + " are read");
        count = kMaxBoosters;
    } else if (count < 0) {
        report("\"boosters_count\" " + std::to_string(count) + " is below 0; no boosters are read");
        count = 0;
    }
    for (int n = 0; n < count; ++n) {
        const std::string key = "booster_" + std::to_string(n) + "_";
        SGameBooster booster;
        // The number is the place in the file and not in the result: dropped entries leave gaps,
        // so the later boosters still match their button tags.
        booster.number = n;
        values.GetString(key + "id", booster.id);
        values.GetString(key + "type", booster.type);
        values.GetInt(key + "position", booster.position);
        int firstLevel = 0;
        values.GetInt(key + "first_level", firstLevel);
        values.GetFloat(key + "effect", booster.effect);
        values.GetFloat(key + "effect_time", booster.effectTime);
        values.GetFloat(key + "cooldown", booster.cooldown);
        // The first level itself counts: with first_level 5 the booster is available in level 5
        // but not in level 4.
        booster.activated = level >= firstLevel;
        if (booster.id.empty()) {
            report("booster " + std::to_string(n) + " has no \"" + key + "id\"; it is left out");
            continue;
        }
        bool repeated = false;
        for (const SGameBooster& earlier : boosters) repeated = repeated || earlier.id == booster.id;
        if (repeated) {
            report("booster " + std::to_string(n) + " repeats the id '" + booster.id + "'; the first one stays");
            continue;
        }
        boosters.push_back(booster);
    }
    return boosters;
}

// The order matters. Boosters and their buttons come first, then what the profile wears, and only
// then the pairs, which choose a booster themselves when neither half is worn. Panel may be null;
// the boosters then play without buttons.
void CGameBoosterManager::Load(const QVX::CValuesStore& values, int level, Widget* panel, const std::string& source) {
    m_source = source;
    m_usedBoosters.clear();
    m_boosters.clear();
    for (SGameBooster& booster : ReadBoosters(values, level, source, m_boostersCount)) {
        const int n = booster.number;
        booster.button = panel ? dynamic_cast<ui::CButtonWidget*>(panel->GetChildByTag(n, false)) : nullptr;
        if (booster.button) {
            // The callback holds a bare pointer to this manager, so the manager has to be there
            // for as long as the button can be clicked.
            booster.button->SetCallback([this](Widget* button, ButtonEvent kind) { OnBoosterButton(button, kind); });
            booster.fill = dynamic_cast<ui::CImageWidget*>(booster.button->GetChildByTag(kFillTag, false));
            booster.readyLook = booster.button->GetChildByTag(kReadyLookTag, false);
            booster.chargingLook = booster.button->GetChildByTag(kChargingLookTag, false);
            booster.burst = dynamic_cast<CEmmiterWidget*>(booster.button->GetChildByTag(kBurstTag, false));
            // Buttons start hidden and dead; the wearing steps further down bring back those that
            // are needed.
            booster.button->SetDisabled(true);
            booster.button->SetVisible(false);
            booster.button->SetCatchTouch(false);
        } else {
            Report("booster '" + booster.id + "' has no button with tag " + std::to_string(n) +
                   " on the booster panel; it plays without one");
        }
        m_boosters.emplace(booster.id, booster);
    }

    if (IGameProfile* profile = IGameProfile::GetCurrent()) {
        for (int slot = 0; slot < kBodySlots; ++slot) {
            const std::string id = profile->GetBoosterSlot(slot);
            if (id.empty()) continue;
            SGameBooster* booster = Find(id);
            if (!booster) {
                Report("the profile wears '" + id + "', which this file does not list");
                continue;
            }
            // Set directly and not through WearBooster, which would write to the profile while its
            // slots are still being read here.
            booster->worn = true;
            if (booster->button) {
                // This does not look at whether the booster is available in this level;
                // RefreshButtons at the end hides the button again if it is not.
                booster->button->SetVisible(true);
                booster->button->SetCatchTouch(true);
            }
            if ((id == "coat" || id == "medal") && booster->activated) RefreshBoostedObjects(id);
        }
    }

    if (panel) {
        for (Widget* child : panel->GetChildren()) {
            if (child->GetTag() != kPairTag) continue;
            SGameBooster* a = nullptr;
            SGameBooster* b = nullptr;
            if (!PairOf(child, a, b)) {
                child->SetVisible(false);
                child->SetCatchTouch(false);
                continue;
            }
            if (auto* button = dynamic_cast<ui::CButtonWidget*>(child))
                button->SetCallback([this](Widget* pair, ButtonEvent kind) { OnPairButton(pair, kind); });
            // A swap needs both halves available. With first levels 3 and 6, level 4 hides the
            // swap button and the first booster is put on if it is not worn yet; from level 6 the
            // button shows.
            const bool both = a->activated && b->activated;
            child->SetVisible(both);
            child->SetCatchTouch(both);
            // Both halves keep the same swap button, so ActivateBooster can show it and a spent
            // crown can hide it from either side.
            a->pairWidget = b->pairWidget = child;
            if (both && !a->worn && !b->worn)
                WearBooster(a->id);
            else if (a->activated && !b->activated && !a->worn)
                WearBooster(a->id);
            else if (b->activated && !a->activated && !b->worn)
                WearBooster(b->id);
        }
    }

    // The ring needs no choice by the player: once available it is put on, and WearBooster also
    // saves that.
    if (SGameBooster* ring = Find("ring"); ring && ring->activated && !ring->worn) WearBooster("ring");

    for (auto& emitter : m_hudEmitters) {
        emitter = CEmmiterWidget::Create();
        emitter->LoadFromFile(kHudEmitterFile);
        emitter->SetVisible(false);
        // The scene's HUD layer holds them beside the buttons; without a panel they stay with the
        // manager, unseen.
        if (panel)
            panel->AddChild(emitter);
        else
            AddChild(emitter);
    }
    // Comes last because it works out button visibility and HUD indices from the worn and
    // available flags, which the steps above may still change.
    RefreshButtons();
}

// Looks the two boosters up by the numbers in the widget's name, so "2_5" joins boosters 2 and 5.
// A number that was not loaded, or the same number twice, fails. The pointers are fit for use only
// after true.
bool CGameBoosterManager::PairOf(Widget* pair, SGameBooster*& first, SGameBooster*& second) {
    const std::string name = pair->GetName();
    int a = -1;
    int b = -1;
    if (!ParsePairName(name, a, b)) {
        Report("the swap button '" + name + "' is not named after two button tags joined by \"_\"; it is hidden");
        return false;
    }
    first = FindByNumber(a);
    second = FindByNumber(b);
    if (!first || !second || first == second) {
        Report("the swap button '" + name + "' names no two loaded boosters; it is hidden");
        return false;
    }
    return true;
}

SGameBooster* CGameBoosterManager::Find(const std::string& id) {
    const auto found = m_boosters.find(id);
    return found != m_boosters.end() ? &found->second : nullptr;
}

SGameBooster* CGameBoosterManager::FindByNumber(int number) {
    for (auto& [id, booster] : m_boosters)
        if (booster.number == number) return &booster;
    return nullptr;
}

const SGameBooster* CGameBoosterManager::GetBooster(const std::string& id) const {
    const auto found = m_boosters.find(id);
    return found != m_boosters.end() ? &found->second : nullptr;
}

// An index past the last emitter gives null, and PlayHudEmitter then simply shows nothing.
CEmmiterWidget* CGameBoosterManager::GetHudEmitter(int index) const {
    return index >= 0 && index < kHudEmitters ? m_hudEmitters[static_cast<size_t>(index)] : nullptr;
}

// ---- the questions of the readers ----

bool CGameBoosterManager::IsBoosterActive(const std::string& id) const {
    const SGameBooster* booster = GetBooster(id);
    // A passive booster counts as soon as it is worn and available; one with a cooldown counts
    // only during its timed effect, not while ready. A click never puts a booster with effect time
    // 0 or kOncePerLevel into State_Acting, so with a cooldown it does not count here.
    return booster && booster->activated && booster->worn &&
           (booster->IsPassive() || booster->state == SGameBooster::State_Acting);
}

float CGameBoosterManager::GetBoosterEffect(const std::string& id) const {
    const SGameBooster* booster = GetBooster(id);
    return booster ? booster->effect : 0.0f;
}

void CGameBoosterManager::SetBoosterForTest(const std::string& id, bool active, float effect) {
    // An id that is not loaded gets a new entry. The zero cooldown makes it passive, so it counts
    // as active without charging or a click.
    SGameBooster& booster = m_boosters[id];
    booster.id = id;
    booster.activated = active;
    booster.worn = active;
    booster.cooldown = 0.0f;
    booster.effect = effect;
}

// ---- wearing ----

void CGameBoosterManager::ActivateBooster(const std::string& id) {
    SGameBooster* booster = Find(id);
    if (!booster) {
        Report("cannot activate '" + id + "': no such booster is loaded");
        return;
    }
    // Set before the pair is checked, because that check reads this flag too. The booster becomes
    // available but is not put on.
    booster->activated = true;
    if (!booster->pairWidget) return;
    SGameBooster* a = nullptr;
    SGameBooster* b = nullptr;
    if (PairOf(booster->pairWidget, a, b) && a->activated && b->activated) {
        booster->pairWidget->SetVisible(true);
        booster->pairWidget->SetCatchTouch(true);
    }
}

// Puts the booster on, restarts its charge from zero and saves the choice. It does not take off
// the other half of a pair; callers do that first.
void CGameBoosterManager::WearBooster(const std::string& id) {
    SGameBooster* booster = Find(id);
    if (!booster) {
        Report("cannot wear '" + id + "': no such booster is loaded");
        return;
    }
    booster->worn = true;
    RefreshBoostedObjects(id);
    if (booster->button) {
        booster->button->SetVisible(true);
        booster->button->SetCatchTouch(true);
        // A booster with a cooldown must not be clickable yet; UpdateCharge enables the button
        // when the charge is full. A passive one never charges, so its button is enabled here.
        booster->button->SetDisabled(!booster->IsPassive());
    }
    if (!booster->IsPassive()) {
        ShowWidget(booster->fill, true);
        booster->timer = 0.0f;
        booster->state = SGameBooster::State_Charging;
        ShowWidget(booster->readyLook, false);
        ShowWidget(booster->chargingLook, true);
    }
    SaveToProfile(*booster);
}

void CGameBoosterManager::SaveToProfile(const SGameBooster& booster) {
    IGameProfile* profile = IGameProfile::GetCurrent();
    if (!profile) return;
    // The slot comes from the type, so two boosters of one type write to the same profile slot and
    // the one put on last is what is saved there.
    profile->SetBoosterSlot(BodySlot(booster.type), booster.id);
    profile->SaveProfile();
}

void CGameBoosterManager::UnwearBooster(const std::string& id) {
    SGameBooster* booster = Find(id);
    if (!booster) {
        Report("cannot take off '" + id + "': no such booster is loaded");
        return;
    }
    // The timer and the profile are left alone: OnPairButton still reads the timer after this
    // call, and the profile slot changes when the other booster is put on.
    booster->worn = false;
    if (booster->button) {
        booster->button->SetCatchTouch(false);
        booster->button->SetVisible(false);
    }
    if (booster->burst) booster->burst->Stop();
    RefreshBoostedObjects(id);
}

void CGameBoosterManager::OnPairButton(Widget* pair, ButtonEvent kind) {
    if (kind != ui::ButtonEvent_Clicked || !pair) return;
    SGameBooster* a = nullptr;
    SGameBooster* b = nullptr;
    if (!PairOf(pair, a, b)) return;
    if (a->worn) {
        UnwearBooster(a->id);
        WearBooster(b->id);
        // Has to follow WearBooster, which zeroes the timer. The charge passes over less a
        // hundredth of a second: 12 becomes 11.99. A full 30 becomes 29.99, so a booster with the
        // same cooldown still goes through UpdateCharge's step to ready, which enables the button
        // and changes the looks.
        if (!b->IsPassive()) b->timer = a->timer - 0.01f;
    } else if (b->worn) {
        UnwearBooster(b->id);
        WearBooster(a->id);
        // As the game has always done: B's cooldown decides, also for A's charge.
        if (!b->IsPassive()) a->timer = b->timer - 0.01f;
    }
    RefreshButtons();
}

void CGameBoosterManager::RefreshButtons() {
    int index = 0;
    for (auto& [id, booster] : m_boosters) {
        // Indices run without gaps over the boosters that pass this test, with or without a
        // button. If the second of three is used up, the others get 0 and 1.
        if (booster.worn && booster.activated && booster.state != SGameBooster::State_UsedUp) {
            if (booster.button) {
                // A button that comes back from hidden starts disabled and with its timer at zero.
                if (!booster.button->IsVisible()) {
                    booster.button->SetDisabled(true);
                    booster.timer = 0.0f;
                }
                booster.button->SetVisible(true);
            }
            booster.hudIndex = index;
            // The index may have moved since the effect began, so the emitter that now belongs to
            // it is placed and started.
            if (booster.state == SGameBooster::State_Acting) PlayHudEmitter(index, 0.0f, booster);
            ++index;
        } else if (booster.button) {
            booster.button->SetVisible(false);
            booster.button->SetDisabled(true);
        }
    }
}

void CGameBoosterManager::RefreshBoostedObjects(const std::string& id) {
    // Only these two change what field objects ask for, so putting on or taking off another
    // booster skips the walk over the field.
    if (id != "coat" && id != "medal") return;
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return;
    for (IFieldObject* object : scene->GetField().GetObjects())
        if (object && IsRefreshedBy(id, object->GetResourceId())) object->UpdateRequirements();
}

void CGameBoosterManager::PlayHudEmitter(int index, float seconds, const SGameBooster& booster) {
    CEmmiterWidget* emitter = GetHudEmitter(index);
    if (!emitter) return;
    // Where its button stands: both are children of the booster panel.
    if (booster.button && booster.button->GetParent() == emitter->GetParent()) {
        emitter->SetAnchor(booster.button->GetAnchor());
        emitter->SetPosition(booster.button->GetPosition());
    }
    emitter->SetVisible(true);
    emitter->Play(seconds);
}

// ---- the frame ----

CGameBoosterManager::ReturnCodes CGameBoosterManager::Update(float seconds) {
    const ReturnCodes result = CBaseWidget::Update(seconds);
    // When the base class returns anything else, the boosters neither charge nor run down in this
    // frame.
    if (result != ui::ReturnCodes_NotHandled) return result;
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (scene && scene->IsWaitingForStart()) return result;
    for (auto& [id, booster] : m_boosters) {
        // A booster that is taken off keeps its timer where it stood.
        if (!booster.activated || !booster.worn) continue;
        UpdateHover(booster);
        if (!booster.IsPassive()) UpdateCharge(booster, seconds);
    }
    return result;
}

void CGameBoosterManager::UpdateHover(SGameBooster& booster) {
    if (!booster.button || !booster.button->IsVisible() || !booster.button->IsCatchTouch()) return;
    const QVX::CInputManager* input = QVX::SEngineServices::Get().input;
    if (!input) return;
    const bool inside = booster.button->HitTest(input->GetMousePosition());
    const int tag = kHoverPanelTag + booster.hudIndex;
    // The text is shown and hidden only when the mouse crosses the button's edge, so the panel is
    // not set again in each frame.
    if (inside && !booster.hovered) {
        booster.hovered = true;
        ShowHoverText("booster_" + booster.id + "_text", tag);
    } else if (!inside && booster.hovered) {
        booster.hovered = false;
        HideHoverText(tag);
    }
}

void CGameBoosterManager::ShowHoverText(const std::string& textId, int panelTag) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    CInfoPanel* panel = scene ? scene->GetInfoPanel() : nullptr;
    if (!panel) return;
    panel->ShowMessage(textId);
    // The tag records whose text the panel holds; HideHoverText compares it before hiding
    // anything.
    panel->SetTag(panelTag);
}

void CGameBoosterManager::HideHoverText(int panelTag) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    CInfoPanel* panel = scene ? scene->GetInfoPanel() : nullptr;
    // Another button's text may have taken the panel over meanwhile.
    if (panel && panel->GetTag() == panelTag) panel->Hide();
}

// One timer serves both phases: it climbs to the cooldown while charging and to the effect time
// while acting. In the ready and used-up states nothing moves.
void CGameBoosterManager::UpdateCharge(SGameBooster& booster, float seconds) {
    if (booster.state == SGameBooster::State_Charging) {
        if (booster.timer < booster.cooldown) booster.timer += seconds;
        if (booster.timer >= booster.cooldown) {
            // The overshoot is cut off: with a cooldown of 30, a step from 29.99 to 30.006 is set
            // to 30, so the crop below ends at exactly 1.
            booster.timer = booster.cooldown;
            if (booster.button) booster.button->SetDisabled(false);
            ShowWidget(booster.readyLook, true);
            ShowWidget(booster.chargingLook, false);
            ShowWidget(booster.fill, false);
            booster.state = SGameBooster::State_Ready;
            if (booster.burst) booster.burst->Play(kBurstSeconds);
            QVX::SEngineServices::PlaySound(kReadySound);
        }
        // The division needs a cooldown above zero; Update keeps passive boosters out of this
        // method.
        if (booster.fill) booster.fill->SetCrop(1.0f, booster.timer / booster.cooldown, true);
    } else if (booster.state == SGameBooster::State_Acting) {
        if (booster.timer < booster.effectTime) booster.timer += seconds;
        if (booster.timer >= booster.effectTime) {
            // The charge starts again from zero, and any time past the end of the effect is
            // dropped.
            booster.timer = 0.0f;
            if (booster.button) booster.button->SetDisabled(true);
            ShowWidget(booster.readyLook, false);
            ShowWidget(booster.chargingLook, true);
            ShowWidget(booster.fill, true);
            booster.state = SGameBooster::State_Charging;
            if (booster.burst) booster.burst->Stop();
        }
    }
}

// ---- the click ----

void CGameBoosterManager::OnBoosterButton(Widget* button, ButtonEvent kind) {
    if (kind != ui::ButtonEvent_Clicked || !button) return;
    SGameBooster* booster = nullptr;
    for (auto& [id, candidate] : m_boosters)
        if (candidate.button && candidate.button == button) booster = &candidate;
    // This state check, and not the button alone, keeps a charging, acting or used-up booster from
    // being spent.
    if (!booster || booster->state != SGameBooster::State_Ready) return;

    // If no building could be acted on, the booster stays ready and the click costs nothing. An id
    // without a branch in ActOnBuildings ends here as well, so a new clickable booster needs one
    // there.
    if (ActOnBuildings(*booster) == 0) return;
    // Keyed by id, so using the same booster again adds no second entry.
    m_usedBoosters[booster->id] = true;
    // The bonus bar's used slots count too, the boosters only while not all three are used.
    int used = 0;
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (const CGameBonusManager* bonuses = scene ? scene->GetBonusManager() : nullptr)
        for (int32_t slot = 0; slot < CGameBonusManager::kSlotCount; ++slot) used += bonuses->IsUsed(slot) ? 1 : 0;
    if (used != 3) used += GetUsedBoostersCount();
    // Two used bonus slots and a booster count of 1 make 3. With all three slots used the mark is
    // reached without the boosters.
    if (used >= 3)
        if (IGameProfile* profile = IGameProfile::GetCurrent()) profile->AddTrophyProgress("trophy_23", 1);
    ShowWidget(booster->fill, true);
    booster->timer = 0.0f;
    // An immediate effect is over once the buildings were acted on, so the booster goes straight
    // back to charging.
    if (booster->effectTime == 0.0f) {
        if (booster->button) booster->button->SetDisabled(true);
        ShowWidget(booster->readyLook, false);
        ShowWidget(booster->chargingLook, true);
        PlayHudEmitter(booster->hudIndex, kHudEmitterSeconds, *booster);
        booster->state = SGameBooster::State_Charging;
        RefreshButtons();
    } else if (booster->effectTime == SGameBooster::kOncePerLevel) {
        // Set before RefreshButtons, which hides a used-up booster's button and closes the gap in
        // the indices. It leaves this booster's hudIndex as it was, so the emitter below uses the
        // last one.
        booster->state = SGameBooster::State_UsedUp;
        RefreshButtons();
        PlayHudEmitter(booster->hudIndex, kHudEmitterSeconds, *booster);
    } else {
        // The button stays enabled during the effect; the state check at the top ignores clicks
        // until the booster has charged again.
        booster->state = SGameBooster::State_Acting;
        PlayHudEmitter(booster->hudIndex, 0.0f, *booster);
    }
}

// Applies the booster to each fitting building and returns how many it worked on; the caller
// spends the booster only when that is above zero.
int CGameBoosterManager::ActOnBuildings(SGameBooster& booster) {
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (!scene) return 0;
    const std::string& id = booster.id;
    int acted = 0;
    // A copy: a level completed at once may add to the field's lists.
    const std::vector<IFieldObject*> objects = scene->GetField().GetObjects();
    for (IFieldObject* object : objects) {
        if (!object) continue;
        const int kind = object->GetBuildingKind();
        const bool built = object->GetBuildingLevel() > 0;
        bool did = false;
        if (id == "hat") {
            // TakeProduct stands last so that it is called only on a built factory or cellar, and
            // its result decides whether the building counts.
            did = (kind == kFactoryKind || kind == kCellarKind) && built && object->TakeProduct(false);
        } else if (id == "fast_house" || id == "fast_cellar") {
            // Nothing is done to the building here; one fitting building that stands is enough for
            // the click to be accepted.
            did = kind == (id == "fast_house" ? kFactoryKind : kCellarKind) && built;
        } else if (id == "hands") {
            if (kind == kFactoryKind && built) {
                did = object->FinishProductionNow();
                // With the hat active the product is taken at once too, but whether that worked
                // does not change the count.
                if (IsBoosterActive("hat")) object->TakeProduct(false);
            }
        } else if (id == "clock") {
            if (kind == kMainKind) {
                object->DeliverResource();
                // A main building counts whatever the delivery did.
                did = true;
            }
        } else if (id == "crown") {
            did = (kind == kFactoryKind || kind == kMainKind) && object->CompleteUpgradeNow();
        }
        if (!did) continue;
        ++acted;
        // Counted per building: one click that works on three of them adds 3.
        if (IGameProfile* profile = IGameProfile::GetCurrent()) profile->AddTrophyProgress("trophy_4", 1);
        if ((id == "hat" || id == "fast_house" || id == "fast_cellar") && booster.burst) booster.burst->Play(0.0f);
    }
    if (acted == 0) return 0;
    if (id == "crown") {
        // The crown gives way to the hat after one successful use, and hiding the swap button
        // keeps the player from changing back.
        UnwearBooster("crown");
        WearBooster("hat");
        if (booster.pairWidget) {
            booster.pairWidget->SetVisible(false);
            booster.pairWidget->SetCatchTouch(false);
        }
    }
    // Has to come after the crown is taken off, since UnwearBooster stops this same burst.
    if ((id == "hands" || id == "clock" || id == "crown") && booster.burst) booster.burst->Play(kBurstSeconds);
    return acted;
}
