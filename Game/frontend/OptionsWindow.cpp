/*
 * Connects the option controls to the current profile and to the running program. Init binds each
 * control to a handler by tag, OnShow fills the controls from the profile, and the handlers write
 * a change to the profile and apply it at once. Hiding saves the profile and detaches the window,
 * which is shared and kept for the next opening. Every access tolerates a missing control, profile
 * or service, so the rest of the window still works.
 */
#include "frontend/OptionsWindow.h"

#include <string>
#include <utility>

#include "core/BasePlayer.h"
#include "core/EngineServices.h"
#include "core/GameApplication.h"
#include "core/Logger.h"
#include "core/PlayersManager.h"
#include "core/SoundManager.h"
#include "frontend/CreditsWindow.h"
#include "frontend/RunnerPlayer.h"
#include "managers/ScenesManager.h"
#include "ui/ButtonWidget.h"
#include "ui/CheckboxWidget.h"
#include "ui/SliderWidget.h"

namespace ui = QVX::stratum::ui;

namespace {

// Profiles hold volumes as 0 to 100, while sliders and sound groups work with 0 to 1.
constexpr float kPercent = 100.0f;

void SetGroupVolume(float volume, const char* group) {
    if (QVX::CSoundManager* sounds = QVX::SEngineServices::Get().sounds)
        sounds->SetGroupVolume(volume, group);
    else
        QVX::SEngineServices::ReportMissing("sound service", std::string("volume of '") + group + "' not set");
}

}  // namespace

COptionsWindow* COptionsWindow::Create() { return CreateWidget<COptionsWindow>(); }

COptionsWindow* COptionsWindow::s_instance = nullptr;

// Made on first use, and made anew after ReleaseShared.
COptionsWindow* COptionsWindow::GetInstance() {
    if (!s_instance) s_instance = Create();
    return s_instance;
}

void COptionsWindow::ReleaseShared() {
    // The pointer is emptied before the window is destroyed, so nothing can fetch a window that is
    // going away and the destructor finds nothing left to clear.
    if (COptionsWindow* window = std::exchange(s_instance, nullptr)) window->DestroyPersistent();
}

COptionsWindow::~COptionsWindow() {
    // Covers a window destroyed by another route; one that is not the shared one leaves the
    // pointer alone.
    if (s_instance == this) s_instance = nullptr;
}

// Null without a players manager or a current profile. It is looked up anew at each use, so a
// change of profile needs no rebinding.
QVX::CBasePlayer* COptionsWindow::Profile() {
    QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager();
    return players ? players->GetCurrentPlayer() : nullptr;
}

// Each table pairs a tag with a member function, so a new control of a known kind needs one more
// row. Tags that are absent or of the wrong widget type are gathered and reported together.
void COptionsWindow::Init() {
    InitPersistentLayout(kLayout);
    std::string missing;
    const struct {
        int tag;
        void (COptionsWindow::*act)();
    } buttons[] = {{kCloseTag, &COptionsWindow::Hide}, {kCreditsTag, &COptionsWindow::OpenCredits}};
    for (const auto& b : buttons) {
        auto* button = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(b.tag, true));
        if (!button) {
            missing += " " + std::to_string(b.tag);
            continue;
        }
        // Copied because the table is local to Init, while the callback lives on with the button.
        auto act = b.act;
        button->SetCallback([this, act](ui::CBaseWidget*, ui::CButtonWidget_EventType kind) {
            // The handlers take no event, so the filter for clicks sits here.
            if (kind == ui::ButtonEvent_Clicked) (this->*act)();
        });
    }
    const struct {
        int tag;
        void (COptionsWindow::*act)(bool);
    } boxes[] = {{kFullscreenTag, &COptionsWindow::OnFullscreen},
                 {kCursorTag, &COptionsWindow::OnCursor},
                 {kVoicesTag, &COptionsWindow::OnVoices}};
    for (const auto& b : boxes) {
        auto* box = dynamic_cast<ui::CCheckboxWidget*>(GetChildByTag(b.tag, true));
        if (!box) {
            missing += " " + std::to_string(b.tag);
            continue;
        }
        auto act = b.act;
        // The handler receives true for the checked event and false for any other.
        box->SetCallback([this, act](ui::CBaseWidget*, ui::CCheckboxWidget_EventType kind) {
            (this->*act)(kind == ui::CheckboxEvent_Checked);
        });
    }
    // The sliders pass the event kind on, because music follows every change of value and sound
    // waits for the release.
    const struct {
        int tag;
        void (COptionsWindow::*act)(int, float);
    } sliders[] = {{kMusicTag, &COptionsWindow::OnMusic}, {kSoundTag, &COptionsWindow::OnSound}};
    for (const auto& s : sliders) {
        auto* slider = dynamic_cast<ui::CSliderWidget*>(GetChildByTag(s.tag, true));
        if (!slider) {
            missing += " " + std::to_string(s.tag);
            continue;
        }
        auto act = s.act;
        slider->SetCallback([this, act](ui::CSliderWidget*, ui::CSliderWidget_EventType kind, float value) {
            (this->*act)(kind, value);
        });
    }
    if (!missing.empty())
        QVX::GetLog().WriteError(std::string("Options: '") + kLayout + "' lacks the controls" + missing +
                                 "; the window goes without them");
}

// Without a profile the controls keep what they showed before.
void COptionsWindow::OnShow() {
    QVX::CBasePlayer* profile = Profile();
    if (!profile) {
        QVX::GetLog().WriteError("Options: there is no current profile to show");
        return;
    }
    if (auto* music = dynamic_cast<ui::CSliderWidget*>(GetChildByTag(kMusicTag, true)))
        music->SetPercent(false, profile->GetMusicVolume() / kPercent);
    if (auto* sound = dynamic_cast<ui::CSliderWidget*>(GetChildByTag(kSoundTag, true)))
        sound->SetPercent(false, profile->GetSoundVolume() / kPercent);
    // Not taken from the profile, unlike the other controls.
    ShowFullscreenMode();
    if (auto* cursor = dynamic_cast<ui::CCheckboxWidget*>(GetChildByTag(kCursorTag, true)))
        cursor->SetChecked(profile->IsCustomCursor());
    if (auto* voices = dynamic_cast<ui::CCheckboxWidget*>(GetChildByTag(kVoicesTag, true))) {
        // The voices setting belongs to CRunnerPlayer; a profile of another type shows the box
        // unchecked.
        auto* runner = dynamic_cast<CRunnerPlayer*>(profile);
        voices->SetChecked(runner && runner->IsVoicesOn());
    }
}

void COptionsWindow::ShowFullscreenMode() {
    // The application's mode, which an Alt+Enter may have changed behind the profile's back.
    if (auto* box = dynamic_cast<ui::CCheckboxWidget*>(GetChildByTag(kFullscreenTag, true)))
        box->SetChecked(QVX::g_pApplication && QVX::g_pApplication->IsFullscreen());
}

// The box is refreshed after the change, when the application's mode is settled.
void COptionsWindow::OnRenderChange(QVX::RenderChangeType type) {
    CWindowWidget::OnRenderChange(type);
    if (type == QVX::RENDER_CHANGE_AFTER) ShowFullscreenMode();
}

// Follows the drag, so the music can be heard changing: a slider at 0.4 stores 40 in the profile
// and gives the group 0.4. Without a profile the group still changes.
void COptionsWindow::OnMusic(int event, float value) {
    if (event != ui::SliderEvent_ValueChanged) return;
    if (QVX::CBasePlayer* profile = Profile()) profile->SetMusicVolume(value * kPercent);
    SetGroupVolume(value, "music");
}

void COptionsWindow::OnSound(int event, float value) {
    // Only on release: a drag would set off the sample at every step.
    if (event != ui::SliderEvent_Released) return;
    if (QVX::CBasePlayer* profile = Profile()) profile->SetSoundVolume(value * kPercent);
    SetGroupVolume(value, "sounds");
    // Played after the group volume is set, so the sample sounds at the new level.
    QVX::SEngineServices::PlaySound(kSoundSample);
}

// The profile keeps the choice even when there is no application to switch.
void COptionsWindow::OnFullscreen(bool on) {
    if (QVX::CBasePlayer* profile = Profile()) profile->SetFullscreen(on);
    if (QVX::g_pApplication) QVX::g_pApplication->SetWindowMode(on);
}

// The system cursor is hidden exactly when the custom one is chosen, so the two do not show
// together.
void COptionsWindow::OnCursor(bool custom) {
    if (QVX::CBasePlayer* profile = Profile()) profile->SetCustomCursor(custom);
    auto& scenes = QVX::stratum::managers::CScenesManager::GetInstance();
    scenes.SetSystemCursorHidden(custom);
    if (ui::CBaseWidget* cursor = scenes.GetCursor()) cursor->SetVisible(custom);
}

// The cast also gives null for no profile, and the click then changes nothing.
void COptionsWindow::OnVoices(bool on) {
    if (auto* runner = dynamic_cast<CRunnerPlayer*>(Profile())) runner->SetVoicesOn(on);
}

// The credits window is shared and may still hang under another parent. It is removed there before
// it is added here, and left in place if this window already holds it.
void COptionsWindow::OpenCredits() {
    CCreditsWindow* credits = CCreditsWindow::GetInstance();
    if (credits->GetParent() != this) {
        if (credits->GetParent()) credits->GetParent()->RemoveChild(credits);
        AddChild(credits);
    }
    credits->Show();
}

void COptionsWindow::OnHidden() {
    // The handlers above ask for no save, so a series of changes is written once, here. It comes
    // before the detaching and happens however the window was hidden.
    if (QVX::CPlayersManager* players = QVX::CGameApplication::GetPlayersManager()) players->SaveCurrentPlayer();
    if (ui::CBaseWidget* parent = GetParent()) parent->RemoveChild(this);
}
