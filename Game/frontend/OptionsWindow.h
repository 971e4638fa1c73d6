#pragma once
#include "helpers/WindowWidget.h"

namespace QVX {
class CBasePlayer;
}

// The settings pop-up: music and sound volume, fullscreen, the game's cursor and the voices,
// and the credits. Every control acts on the current profile at once; the profile is written
// once, when the window has closed.
class COptionsWindow : public QVX::stratum::ui::CWindowWidget {
public:
    static constexpr const char* kLayout = "xml/screens/common/options.xml";
    static constexpr int kCloseTag = 100;
    static constexpr int kCreditsTag = 101;
    static constexpr int kMusicTag = 200;
    static constexpr int kSoundTag = 201;
    static constexpr int kCursorTag = 300;
    static constexpr int kFullscreenTag = 301;
    static constexpr int kVoicesTag = 302;
    static constexpr const char* kSoundSample = "button_click";

    static COptionsWindow* Create();
    // The one options window of the run, created on first use.
    static COptionsWindow* GetInstance();
    // Deletes the run's window (tests: it holds pictures of their cache).
    static void ReleaseShared();

    void Init() override;
    // After the device was made again (a window mode switch) the fullscreen box shows the mode.
    void OnRenderChange(QVX::RenderChangeType type) override;

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    COptionsWindow() = default;
    ~COptionsWindow() override;

    // Fills the controls from the profile without running their handlers.
    void OnShow() override;
    // Saves the profile and detaches.
    void OnHidden() override;

private:
    static COptionsWindow* s_instance;
    void OnMusic(int event, float value);
    void OnSound(int event, float value);
    void OnFullscreen(bool on);
    void OnCursor(bool custom);
    void OnVoices(bool on);
    void OpenCredits();
    void ShowFullscreenMode();
    static QVX::CBasePlayer* Profile();
};
