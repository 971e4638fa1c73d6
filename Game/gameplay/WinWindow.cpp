/*
 * Presents a won level: earned stars fly to their places with particle trails and a sound, and two
 * buttons lead on. Init finds the stars, trails and buttons by tag and remembers where the stars
 * belong, so it must run before SetStars, which builds the flights from those places. A button
 * only records a choice and hides the window; OnHidden then carries the choice out on the current
 * scene. Parts the layout lacks are logged in Init and passed over later.
 */
#include "gameplay/WinWindow.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/EngineServices.h"
#include "core/Logger.h"
#include "core/Random.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/MoveToBezierAction.h"
#include "helpers/MoveToBezierParticleAction.h"
#include "helpers/RotateByAction.h"
#include "helpers/ScaleToAction.h"
#include "helpers/ShowAction.h"
#include "particles/EmmiterWidget.h"
#include "ui/ButtonWidget.h"

namespace ui = QVX::stratum::ui;
namespace helpers = QVX::stratum::helpers;
using QVX::Vector;

namespace {

CWinWindow* s_shared = nullptr;

constexpr float kStartScale = 3.0f;
constexpr float kSideMin = 200.0f;
constexpr float kSideRange = 150.0f;
constexpr float kRiseMin = 250.0f;
constexpr float kRiseRange = 100.0f;
constexpr float kFlightSeconds = 0.5f;
constexpr float kFadeInSeconds = 0.3f;
constexpr float kShrinkSeconds = 0.9f;
constexpr float kSpinDegrees = 360.0f;
constexpr int32_t kFlightEasing = 18;
constexpr int32_t kShrinkEasing = 11;

// rand() / 32767 on the engine's one 15-bit source: always within 0 to 1.
float Unit() { return static_cast<float>(QVX::Rand15()) / 32767.0f; }

// The emitter keeps its offset in its own units: a scaled trail divides by its scale.
Vector Unscaled(const Vector& v, const Vector& scale) {
    // With a scale of 2 an offset of 300 becomes 150; a scale of 0 leaves the value as it is
    // instead of dividing by zero.
    auto part = [](float value, float s) { return s != 0.0f ? value / s : value; };
    return Vector(part(v.x, scale.x), part(v.y, scale.y), part(v.z, scale.z));
}

}  // namespace

CWinWindow* CWinWindow::Create() { return CreateWidget<CWinWindow>(); }

CWinWindow* CWinWindow::GetShared() {
    if (!s_shared) s_shared = Create();
    return s_shared;
}

void CWinWindow::ReleaseShared() {
    // Emptied before the deletion, so the pointer never names a window that is being destroyed.
    if (CWinWindow* window = std::exchange(s_shared, nullptr)) window->DestroyPersistent();
}

CWinWindow::~CWinWindow() {
    // The check spares the shared window when another one, made through Create, is deleted.
    if (s_shared == this) s_shared = nullptr;
}

void CWinWindow::Init() {
    InitPersistentLayout(kLayoutPath);
    // A won level is left only through the buttons, whatever the layout says of Escape.
    SetEscClose(false);
    SetOpenSound(kOpenSound);
    m_starQueue.Reset();
    std::string missing;
    for (int i = 0; i < kStarCount; ++i) {
        m_stars[i] = GetChildByTag(kFirstStarTag + i, true);
        if (!m_stars[i]) missing += " " + std::to_string(kFirstStarTag + i);
        // Read before any flight moves the star. SetStars works from this place and not from the
        // current one, so repeated or interrupted flights do not shift the stars.
        m_homes[i] = m_stars[i] ? m_stars[i]->GetPosition() : Vector();
        ui::CBaseWidget* trail = GetChildByTag(kFirstTrailTag + i, true);
        m_trails[i] = dynamic_cast<QVX::stratum::particles::CEmmiterWidget*>(trail);
        // The note tells a tag that exists on some other kind of widget from a tag that is absent.
        if (!m_trails[i]) missing += " " + std::to_string(kFirstTrailTag + i) + (trail ? " (no emitter)" : "");
    }
    const struct {
        int tag;
        void (CWinWindow::*act)();
    } buttons[] = {{kReplayButtonTag, &CWinWindow::Replay}, {kNextButtonTag, &CWinWindow::NextLevel}};
    for (const auto& button : buttons) {
        auto* widget = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(button.tag, true));
        if (!widget) {
            missing += " " + std::to_string(button.tag);
            continue;
        }
        // The callback keeps its own copy, since the table is gone by the time a click arrives.
        auto act = button.act;
        widget->SetCallback([this, act](ui::CBaseWidget*, ui::CButtonWidget_EventType kind) {
            if (kind == ui::ButtonEvent_Clicked) (this->*act)();
        });
    }
    if (!missing.empty())
        QVX::GetLog().WriteError(std::string("Win window: '") + kLayoutPath + "' lacks the tags" + missing +
                                 "; the window goes without them");
}

void CWinWindow::SetStars(int earned) {
    // The count is also used as an index limit: below 0 counts as no stars, above kStarCount as
    // all of them.
    earned = std::clamp(earned, 0, kStarCount);
    // Two flights at once would pull the same stars two ways.
    if (helpers::CActionQueue* old = m_starQueue.Get()) old->Destroy();
    helpers::CActionQueue* queue = helpers::CActionQueue::Create();
    m_starQueue.Set(queue);
    for (int i = 0; i < kStarCount; ++i) {
        ui::CBaseWidget* star = m_stars[i];
        QVX::stratum::particles::CEmmiterWidget* trail = m_trails[i];
        if (i >= earned) {
            // An earlier call may have shown this star and started its trail, so both are put away
            // explicitly.
            if (star) star->SetVisible(false);
            if (trail) {
                trail->Stop();
                trail->SetVisible(false);
            }
            continue;
        }
        // Without a star there is no flight, so its trail and sound are left out as well.
        if (!star) continue;
        const Vector home = m_homes[i];
        star->SetVisible(true);
        star->SetScaleF(kStartScale, kStartScale, kStartScale);
        star->SetOpacity(0.0f);

        // The start lies 200 to 350 to one side of home and 250 to 350 less in y. For example,
        // with home (400, 300), both draws at 0.5 and the sign negative, side is 275, rise is 300
        // and the star starts at (125, 0).
        const float side = kSideMin + kSideRange * Unit();
        const float sign = QVX::Rand15() % 2 ? -1.0f : 1.0f;
        const float rise = kRiseMin + kRiseRange * Unit();
        const Vector start(home.x + sign * side, home.y - rise, home.z);
        star->SetPosition(start);
        // Half the star's height, added to both ends of the trail's path so that it keeps the same
        // distance from the star at start and finish.
        const Vector lift(0.0f, star->GetSize().y / 2.0f, 0.0f);
        Vector control = (start + home) * 0.5f;
        // Bends the path away from the straight line, to a side drawn independently of the
        // starting side. In the example above the midpoint (262.5, 150) moves to x 537.5 or -12.5.
        control.x += QVX::Rand15() % 2 ? -side : side;
        if (trail) {
            trail->SetVisible(true);
            trail->SetEmissionOffset(Unscaled(start + lift, trail->GetScale()));
        }

        // Passes the index rather than the trail, which may be null; the star's sound is played in
        // either case.
        queue->AddAction(helpers::CCallbackAction::Create([this, i] { StartStarTrail(i); }));
        queue->AddAction(helpers::CMoveToBezierAction::Create(star, kFlightEasing, kFlightSeconds, home, control, 0.0f));
        if (trail)
            queue->AddAction(
                new helpers::CMoveToBezierParticleAction(kFlightSeconds, trail, home + lift, control, 0, 0.0f));
        queue->AddAction(helpers::CShowAction::Create(star, kFlightEasing, kFadeInSeconds, 0.0f));
        queue->AddAction(new helpers::CRotateByAction(kFlightSeconds, star, kSpinDegrees, kFlightEasing, 0.0f));
        // Brings the star from kStartScale back to its normal size in x and y.
        queue->AddAction(helpers::CScaleToAction::Create(star, kShrinkEasing, kShrinkSeconds, Vector(1.0f, 1.0f, 0.0f),
                                                         kStarSpacingSeconds));
        queue->AddAction(helpers::CCallbackAction::Create([this, i] { StopStarTrail(i); }));
    }
    // Added even when no star was earned and the queue is empty. The window owns it as a child;
    // m_starQueue only watches it, so the next SetStars can tell whether it still exists.
    AddChild(queue);
}

void CWinWindow::StartStarTrail(int index) {
    if (m_trails[index]) m_trails[index]->Play(0.0f);
    QVX::SEngineServices::PlaySound(kStarSound);
}

void CWinWindow::StopStarTrail(int index) {
    if (m_trails[index]) m_trails[index]->Stop();
}

void CWinWindow::Replay() {
    // Must be set before Hide, because OnHidden reads it; the scene is left alone until then.
    // NextLevel works the same way.
    m_choice = Choice_Replay;
    Hide();
}

void CWinWindow::NextLevel() {
    m_choice = Choice_Next;
    Hide();
}

void CWinWindow::OnHidden() {
    // Taken and cleared before anything else, so a choice is carried out once at most and a later
    // hide without a button does nothing.
    const int32_t choice = m_choice;
    m_choice = Choice_None;
    CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent();
    if (choice == Choice_None) return;
    if (!scene) {
        QVX::GetLog().WriteError("Win window: no level is being played; the choice is dropped");
        return;
    }
    if (choice == Choice_Replay)
        scene->RestartLevel();
    else
        scene->GoToNextLevel();
}
