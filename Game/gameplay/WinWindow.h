#pragma once
#include "core/Vector.h"
#include "gameplay/WidgetRef.h"
#include "helpers/WindowWidget.h"

namespace QVX::stratum::helpers {
class CActionQueue;
}
namespace QVX::stratum::particles {
class CEmmiterWidget;
}

// The won level's window: the stars earned fly in one after another with a sparkling trail;
// replay and next level. One for the run, persistent: a level start places it among the
// scene's windows. The choice is acted on when the hide animation has run, by the current scene.
class CWinWindow : public QVX::stratum::ui::CWindowWidget {
public:
    static constexpr const char* kLayoutPath = "xml/screens/game/win.xml";
    static constexpr const char* kOpenSound = "game_win_window";
    static constexpr const char* kStarSound = "game_win_star";
    static constexpr int kReplayButtonTag = 100;
    static constexpr int kNextButtonTag = 101;
    static constexpr int kFirstStarTag = 400;
    static constexpr int kFirstTrailTag = 500;
    static constexpr int kStarCount = 3;
    // One star's flight: it lands and the next one starts this long after it started.
    static constexpr float kStarSpacingSeconds = 0.6f;
    enum EChoice : int32_t { Choice_None = -1, Choice_Replay = 0, Choice_Next = 1 };

    static CWinWindow* Create();
    // The run's window, made on first use.
    static CWinWindow* GetShared();
    // Tests: the shared window goes (its pictures belong to the test's cache).
    static void ReleaseShared();

    // The layout, Escape closing off, the open sound, the stars, their trails and homes, the buttons.
    void Init() override;
    // The first `earned` stars fly in (one queue, 0.6 s apart), the others and their trails
    // hide; outside 0 to 3 is clamped. A flight still running from an earlier call is dropped.
    void SetStars(int earned);
    // What the buttons do: remember the choice and hide.
    void Replay();
    void NextLevel();

    int32_t GetChoice() const { return m_choice; }
    QVX::stratum::ui::CBaseWidget* GetStar(int index) const { return m_stars[index]; }
    QVX::stratum::particles::CEmmiterWidget* GetTrail(int index) const { return m_trails[index]; }
    const QVX::Vector& GetStarHome(int index) const { return m_homes[index]; }
    // The queue of the last SetStars, null once it is gone.
    QVX::stratum::helpers::CActionQueue* GetStarQueue() const { return m_starQueue.Get(); }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CWinWindow() = default;
    // The shared window is forgotten when it goes.
    ~CWinWindow() override;

    // Restarts or moves on, once per choice: a hide without a choice does nothing.
    void OnHidden() override;

private:
    void StartStarTrail(int index);
    void StopStarTrail(int index);

    int32_t m_choice = Choice_None;
    QVX::Vector m_homes[kStarCount];
    QVX::stratum::ui::CBaseWidget* m_stars[kStarCount] = {};
    QVX::stratum::particles::CEmmiterWidget* m_trails[kStarCount] = {};
    CWidgetRef<QVX::stratum::helpers::CActionQueue> m_starQueue;
};
