#pragma once
#include <memory>
#include <string>

#include "core/Vector.h"
#include "platform/Window.h"

namespace QVX {

class CGameApplication;

// The window and its message loop, as the engine sees them.
class IOperatingSystem {
public:
    virtual ~IOperatingSystem() = default;
    virtual bool CreateMainWindow() = 0;
    // Runs turns until the application's quit flag is set.
    virtual void Run() = 0;
    virtual void SetTitle(const std::u16string& title) = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool CanRun() = 0;
    // Whether any candidate size fits the screen; the size itself is dropped.
    virtual bool ChooseDefaultWindowSize() = 0;
    // Safe from any thread.
    virtual bool IsForeground() = 0;
    // The first candidate size that fits the screen, written to out (z untouched).
    virtual bool ChooseWindowSize(Vector& out) = 0;
    // -1 x -1 stands for the windowed size.
    virtual bool FitsScreen(Vector size) = 0;
    // The platform window (none before CreateMainWindow or when it failed).
    virtual platform::CWindow* GetWindow() = 0;
};

class COperatingSystem : public IOperatingSystem {
public:
    // The name another start finds this window by.
    static constexpr const char* kWindowClassName = "ZenthraEngineClass";

    explicit COperatingSystem(CGameApplication& app);
    ~COperatingSystem() override;

    bool CreateMainWindow() override;
    void Run() override;
    void SetTitle(const std::u16string& title) override;
    void SetFullscreen(bool fullscreen) override;
    bool CanRun() override { return true; }
    bool ChooseDefaultWindowSize() override;
    bool IsForeground() override;
    bool ChooseWindowSize(Vector& out) override;
    bool FitsScreen(Vector size) override;
    platform::CWindow* GetWindow() override;

    // One turn of the loop: at most one message, then update and draw (or a pause).
    void RunTurn();
    // What the window procedure does with one message.
    void HandleEvent(const platform::SWindowEvent& event);
    bool IsActivationGuardSet() const { return m_activationGuard; }

    // The fit rule on given desktop metrics: the size plus a 50-pixel margin must be
    // strictly inside the desktop measured in 96-dpi units.
    static bool FitsDesktop(const platform::SDesktopMetrics& desktop, Vector size, const Vector& windowed);
    // Candidates in order: windowed size, base size, 1067x600, 854x480, 800x600, 640x480.
    static bool ChooseSizeFor(const platform::SDesktopMetrics& desktop, const Vector& windowed,
                              const Vector& base, Vector& out);

private:
    CGameApplication& m_app;
    std::unique_ptr<platform::CWindow> m_window;
    // Set on activation and cleared after the next update-and-draw turn, so the click that
    // activates the window does not reach the game.
    bool m_activationGuard = false;
};

}  // namespace QVX
