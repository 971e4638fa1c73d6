/*
 * Owns the game's main window and turns what happens to it into calls on the application.
 * CreateMainWindow settles a size and opens the window; Run then repeats RunTurn, which hands at
 * most one event to HandleEvent and runs a frame unless the application is paused. Size choices
 * pass through ChooseSizeFor and FitsDesktop, which depend only on their arguments, and
 * SetFullscreen applies the outcome to both the viewport and the window. HandleEvent sets the
 * activation guard and RunTurn clears it.
 */
#include "core/OperatingSystem.h"

#include <chrono>
#include <thread>

#include "core/GameApplication.h"
#include "core/StringUtils.h"
#include "platform/Console.h"
#include "platform/Signals.h"

namespace QVX {

namespace {

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The first UTF-16 unit of typed UTF-8 text, when it is one whole character; 0 otherwise.
char16_t FirstCharacter(const std::string& utf8) {
    const std::u16string wide = Utf8ToUtf16(utf8);
    if (wide.empty()) return 0;
    const char16_t c = wide[0];
    // A character outside the basic plane, such as an emoji, becomes two surrogate units, and half
    // a pair is no character, so it gives 0. Typed "é" gives 0x00E9.
    return (c >= 0xD800 && c <= 0xDFFF) ? 0 : c;
}

}  // namespace

COperatingSystem::COperatingSystem(CGameApplication& app) : m_app(app) {}

COperatingSystem::~COperatingSystem() = default;

// The object can exist without an open window behind it, so both are tested and callers need only
// compare the result with null.
platform::CWindow* COperatingSystem::GetWindow() { return m_window && m_window->IsCreated() ? m_window.get() : nullptr; }

bool COperatingSystem::CreateMainWindow() {
    if (GetWindow()) return true;
    Vector size = m_app.GetScreen().GetSize();
    const bool fullscreen = m_app.IsFullscreen();
    // A framed window larger than the desktop would hang off the screen: take the first
    // size that fits instead (the mode switch does the same).
    if (!fullscreen && !FitsScreen(size)) {
        // ChooseWindowSize writes its argument only on success, so when no candidate fits, size
        // keeps its value and the window is still opened with it.
        Vector chosen = size;
        if (ChooseWindowSize(chosen)) {
            m_app.GetScreen().SetViewport(chosen, m_app.GetBaseSize(), m_app.GetRequestedSize());
            size = chosen;
        }
    }
    if (fullscreen) {
        const platform::SDesktopMetrics desktop = platform::GetDesktopMetrics();
        m_app.GetScreen().SetViewport(Vector(static_cast<float>(desktop.width), static_cast<float>(desktop.height), 0.0f),
                                      m_app.GetBaseSize(), m_app.GetRequestedSize());
    }
    m_window = std::make_unique<platform::CWindow>();
    std::string error;
    if (!m_window->Create(kWindowClassName, Utf16ToUtf8(m_app.GetWindowTitle()), static_cast<int>(size.x), static_cast<int>(size.y), fullscreen, error)) {
        ::QVX::GetLog().WriteError(error);
        // Dropping the failed object puts things back as they were before the call, so
        // CreateMainWindow can be tried again.
        m_window.reset();
        return false;
    }
    // Without a display SDL falls back to drawing offscreen; the player would see nothing.
    bool requested = false;
    // A reason found here does not fail the creation. It is only logged, as information when
    // requested comes back true and as an error otherwise.
    if (const std::string why = platform::WindowlessReason(requested); !why.empty()) {
        if (requested)
            ::QVX::GetLog().WriteInfo(why);
        else
            ::QVX::GetLog().WriteError(why);
    }
    return true;
}

void COperatingSystem::Run() {
    while (!m_app.IsQuit()) RunTurn();
    platform::ConsolePrint(platform::ConsoleKind::Plain, "Stopped");
}

void COperatingSystem::RunTurn() {
    // The turn still runs to its end after this; Run tests IsQuit before starting the next one.
    if (platform::QuitSignalReceived()) m_app.QuitApplication();
    platform::SWindowEvent event;
    platform::CWindow* window = GetWindow();
    if (window && window->PollEvent(event)) {
        HandleEvent(event);
    } else {
        // Without this wait an idle loop would spin on the processor. While events are waiting it
        // is skipped, so they are taken one a turn without delay.
        SleepMs(1);
    }
    // Events are still polled during a pause, about ten a second, which is how FocusGained gets
    // through to end it. The early return also leaves the activation guard as it is, since no
    // frame has run.
    if (m_app.IsPaused()) {
        SleepMs(100);
        return;
    }
    m_app.UpdateFrame();
    m_app.DrawFrame();
    m_activationGuard = false;
}

void COperatingSystem::HandleEvent(const platform::SWindowEvent& event) {
    using Kind = platform::SWindowEvent::Kind;
    CInputManager& input = m_app.GetInput();
    switch (event.kind) {
        case Kind::None:
            break;
        case Kind::Close:
            m_app.QuitApplication();
            break;
        case Kind::Maximized:
            m_app.SetWindowMode(true);
            break;
        case Kind::Resized:
            m_app.GetScreen().SetViewport(Vector(static_cast<float>(event.x), static_cast<float>(event.y), 0.0f),
                                          m_app.GetBaseSize(), m_app.GetRequestedSize());
            break;
        case Kind::FocusLost:
            // The pause is set first, so whatever RaiseFocusLost runs already finds the
            // application paused.
            m_app.SetPaused(true);
            m_app.RaiseFocusLost();
            if (m_app.IsFullscreen())
                if (platform::CWindow* window = GetWindow()) window->Minimize();
            break;
        case Kind::FocusGained:
            m_activationGuard = true;
            m_app.SetPaused(false);
            // The time spent inactive never becomes a frame time.
            m_app.GetTimer().GetDeltaSeconds();
            m_app.RaiseFocusGained();
            break;
        case Kind::RaiseRequest:
            ::QVX::GetLog().WriteInfo("another start of the game: bringing the window forward");
            if (platform::CWindow* window = GetWindow()) window->RestoreAndRaise();
            break;
        case Kind::DisplayChanged:
            m_app.SetWindowMode(m_app.IsFullscreen());
            break;
        case Kind::ToggleFullscreen:
            m_app.SetWindowMode(!m_app.IsFullscreen());
            break;
        case Kind::KeyDown:
            m_app.RaiseKeyDown(event.key, FirstCharacter(event.typedText));
            break;
        case Kind::KeyUp:
            m_app.RaiseKeyUp(event.key);
            break;
        case Kind::MouseMove:
            input.SetMousePosition(event.x, event.y, true);
            if (m_app.MouseMoveCallback) m_app.MouseMoveCallback();
            break;
        case Kind::ButtonDown:
            // Press and release are both held back while the guard is set; moves, keys and the
            // wheel still pass.
            if (!m_activationGuard) m_app.RaiseMouseDown(event.button);
            break;
        case Kind::ButtonUp:
            if (!m_activationGuard) m_app.RaiseMouseUp(event.button);
            break;
        case Kind::Wheel: {
            // One notch is a delta of 120. A delta of -240 gives -2 notches and the factor 0.9; a
            // fine step of 60 gives 0.5, which RaiseMouseWheel receives as 0 while the dispatched
            // event still carries 1.1. The factor shows direction only, not the number of notches.
            const float notches = static_cast<float>(event.wheelDelta) / 120.0f;
            m_app.RaiseMouseWheel(static_cast<int>(notches));
            CEvent wheel(0);
            wheel.factor = notches > 0.0f ? 1.1f : 0.9f;
            wheel.mousePosition = input.GetMousePosition();
            input.GetDispatcher().DispatchEvent(wheel);
            break;
        }
    }
}

void COperatingSystem::SetTitle(const std::u16string& title) {
    if (platform::CWindow* window = GetWindow()) window->SetTitle(Utf16ToUtf8(title));
}

void COperatingSystem::SetFullscreen(bool fullscreen) {
    CScreenInfo& screen = m_app.GetScreen();
    const platform::SDesktopMetrics desktop = platform::GetDesktopMetrics();
    const Vector target = fullscreen
        ? Vector(static_cast<float>(desktop.width), static_cast<float>(desktop.height), 0.0f)
        : m_app.GetRequestedSize();
    // For a framed window this viewport is provisional: the one set from the chosen size below
    // replaces it.
    screen.SetViewport(target, m_app.GetBaseSize(), m_app.GetRequestedSize());
    platform::CWindow* window = GetWindow();
    if (fullscreen) {
        if (window) window->SetFullscreenDesktop();
    } else {
        Vector chosen = m_app.GetRequestedSize();
        if (!ChooseWindowSize(chosen)) {
            // Nothing fits in a frame: fullscreen it is.
            m_app.SetFullscreenFlag(true);
            // The flag and the requested size change before the nested call, because that call
            // passes the requested size to the viewport. It goes one level deep at most, since the
            // fullscreen branch never looks for a window size.
            m_app.GetRequestedSize() = m_app.GetFullscreenSize();
            SetFullscreen(true);
            return;
        }
        screen.SetViewport(chosen, m_app.GetBaseSize(), m_app.GetRequestedSize());
        if (window) window->SetWindowed(static_cast<int>(chosen.x), static_cast<int>(chosen.y));
    }
    if (window) window->RestoreAndRaise();
}

bool COperatingSystem::ChooseDefaultWindowSize() {
    Vector scratch;
    return ChooseWindowSize(scratch);
}

bool COperatingSystem::IsForeground() {
    platform::CWindow* window = m_window.get();
    return window && window->HasFocus();
}

bool COperatingSystem::ChooseWindowSize(Vector& out) {
    return ChooseSizeFor(platform::GetDesktopMetrics(), m_app.GetWindowedSize(), m_app.GetBaseSize(), out);
}

bool COperatingSystem::FitsScreen(Vector size) {
    return FitsDesktop(platform::GetDesktopMetrics(), size, m_app.GetWindowedSize());
}

bool COperatingSystem::FitsDesktop(const platform::SDesktopMetrics& desktop, Vector size, const Vector& windowed) {
    if (size.x == -1.0f && size.y == -1.0f) size = windowed;
    // Metrics without a dpi value count as 96, a scale of 1. A 1920x1080 desktop at 144 dpi has
    // scale 1.5 and 1280x720 usable units, so 1067x600 fits (1117 < 1280 and 650 < 720) and
    // 1280x720 does not.
    const float scaleX = desktop.dpiX > 0.0f ? desktop.dpiX / 96.0f : 1.0f;
    const float scaleY = desktop.dpiY > 0.0f ? desktop.dpiY / 96.0f : 1.0f;
    const int usableWidth = static_cast<int>(static_cast<float>(desktop.width) / scaleX);
    const int usableHeight = static_cast<int>(static_cast<float>(desktop.height) / scaleY);
    return size.x + 50.0f < static_cast<float>(usableWidth) && size.y + 50.0f < static_cast<float>(usableHeight);
}

bool COperatingSystem::ChooseSizeFor(const platform::SDesktopMetrics& desktop, const Vector& windowed,
                                     const Vector& base, Vector& out) {
    const Vector candidates[] = {windowed, base, Vector(1067, 600), Vector(854, 480), Vector(800, 600), Vector(640, 480)};
    // The first fit wins, so the order of the list is the order of preference. On a 1024x768
    // desktop at 96 dpi, with windowed and base both 1280x720, 1067x600 fails on width (1117) and
    // 854x480 is taken (904 and 530).
    for (const Vector& c : candidates) {
        if (FitsDesktop(desktop, c, windowed)) {
            out.x = c.x;
            out.y = c.y;
            return true;
        }
    }
    return false;
}

}  // namespace QVX
