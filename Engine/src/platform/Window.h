#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "platform/WindowEvent.h"

struct SDL_Window;

namespace QVX::platform {

class CRaiseListener;

// The primary display: its resolution in pixels and its pixels per inch (96 when unknown).
struct SDesktopMetrics {
    int width = 0;
    int height = 0;
    float dpiX = 96.0f;
    float dpiY = 96.0f;
};

// Starts SDL's video part on first use; a zero size when no display answers.
SDesktopMetrics GetDesktopMetrics();
// Shows the system arrow (used when the custom cursor is switched off).
void ResetSystemCursor();
// Hides the system cursor over the window (the game draws its own).
void HideSystemCursor();
// Once video has started: empty when windows go to a display, else why the game shows none
// (SDL fell back to its offscreen driver, or was asked for a windowless one; requested tells).
std::string WindowlessReason(bool& requested);

// The game's one window with its OpenGL 3.3 core context (8-bit stencil, double buffered).
// Every call belongs to the main thread, except HasFocus.
class CWindow {
public:
    CWindow();
    ~CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // Creates and shows the window centred on the desktop (fullscreen: borderless over the
    // whole desktop), makes its context current, and listens for raise requests on a local
    // socket named after the class. The error text says why when it fails.
    bool Create(const std::string& className, const std::string& title, int width, int height,
                bool fullscreen, std::string& error);
    bool IsCreated() const { return m_window != nullptr; }

    void SetTitle(const std::string& utf8Title);
    // A framed window with the given client size, centred.
    void SetWindowed(int width, int height);
    void SetFullscreenDesktop();
    void Minimize();
    // Restores a minimised window and brings it to the front.
    void RestoreAndRaise();
    // Screen saver and monitor power-off are refused only in fullscreen.
    void AllowScreenSaver(bool allow);
    // Safe from any thread: kept from the focus events.
    bool HasFocus() const { return m_hasFocus.load(std::memory_order_relaxed); }

    // Takes at most one message (a raise request from a second start counts as one);
    // false when none is waiting.
    bool PollEvent(SWindowEvent& out);

    // What the renderer needs.
    void MakeCurrent();
    void Swap();
    void GetDrawableSize(int& width, int& height) const;
    // Clears the whole drawable to black (the frame until a renderer draws).
    void ClearToBlack();

private:
    bool TranslateNext(SWindowEvent& out);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    std::unique_ptr<CRaiseListener> m_raise;
    std::atomic<bool> m_hasFocus {false};
};

}  // namespace QVX::platform
