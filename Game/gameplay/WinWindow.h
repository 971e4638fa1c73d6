#pragma once
#include "helpers/WindowWidget.h"

// The won level's window: the stars earned, replay and next level. The choice is acted on when
// the hide animation has run, by the current in-game scene.
class CWinWindow : public QVX::stratum::ui::CWindowWidget {
public:
    static constexpr const char* kLayoutPath = "xml/screens/game/win.xml";
    static constexpr const char* kOpenSound = "game_win_window";
    static constexpr int kReplayButtonTag = 100;
    static constexpr int kNextButtonTag = 101;
    static constexpr int kFirstStarTag = 400;
    static constexpr int kStarCount = 3;
    enum EChoice : int32_t { Choice_None = -1, Choice_Replay = 0, Choice_Next = 1 };

    static CWinWindow* Create();

    // The layout, Escape closing off, the open sound, the stars and the two buttons.
    void Init() override;
    // The first `earned` stars show, the others hide; outside 0 to 3 is clamped.
    void SetStars(int earned);
    // What the buttons do: remember the choice and hide.
    void Replay();
    void NextLevel();

    int32_t GetChoice() const { return m_choice; }
    QVX::stratum::ui::CBaseWidget* GetStar(int index) const { return m_stars[index]; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CWinWindow() = default;
    ~CWinWindow() override = default;

    // Restarts or moves on, once per choice: a hide without a choice does nothing.
    void OnHidden() override;

private:
    int32_t m_choice = Choice_None;
    QVX::stratum::ui::CBaseWidget* m_stars[kStarCount] = {};
};
