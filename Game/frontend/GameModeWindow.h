#pragma once
#include <array>
#include <functional>

#include "helpers/WindowWidget.h"

namespace QVX::stratum::ui {
class CBaseWidget;
}

// The choice of the current profile's game mode: the chosen mode's button is shown disabled.
// However the window closes, hiding stores the chosen mode in the profile and saves it; on the
// profile's first visit OK first explains the modes in the shared dialog.
class CGameModeWindow : public QVX::stratum::ui::CWindowWidget {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kLayout = "xml/screens/title/game_mode.xml";
    static constexpr int kOkTag = 100;
    // The mode buttons, in mode order from 101.
    static constexpr int kFirstModeTag = 101;
    static constexpr int kModeCount = 3;

    static CGameModeWindow* Create();
    // The one window of the run, made on first use; the preloader makes it early.
    static CGameModeWindow* GetShared();
    // Gives the shared window up (tests, shut-down).
    static void ReleaseShared();

    void Init() override;
    // The chosen mode is the profile's.
    void OnShow() override;
    // Stores the mode, clears the first start, saves, runs the callback once and detaches.
    void OnHidden() override;

    // Runs once after the mode was stored, then is dropped.
    virtual Callback GetCallback() { return m_callback; }
    virtual void SetCallback(Callback callback) { m_callback = std::move(callback); }

    int GetChosenMode() const { return m_chosenMode; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CGameModeWindow() = default;
    ~CGameModeWindow() override;

private:
    void SelectMode(int mode, int kind);
    void OnOkClicked(int kind);
    void MarkMode(int mode);

    Callback m_callback;
    int m_chosenMode = 0;
    std::array<QVX::stratum::ui::CBaseWidget*, kModeCount> m_modeButtons{};
};
