/*
 * Owns the SDL window with its OpenGL 3.3 core context and turns SDL's event queue into
 * SWindowEvent values. Create starts the video part, makes the window and context and then listens
 * for raise requests; the mode changes, SetTitle and Swap do nothing while there is no window.
 * PollEvent asks the raise listener first and otherwise hands one SDL event to TranslateNext.
 * GetDesktopMetrics starts the video part too, while the cursor functions and WindowlessReason
 * only act once it runs.
 */
#include "platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

#include "platform/KeyTable.h"
#include "platform/SingleInstance.h"

namespace QVX::platform {

namespace {

// SDL's own signal handlers would replace ours, and the screen saver is refused only
// while in fullscreen, so both hints come before the video part starts.
bool StartVideo() {
    // GetDesktopMetrics and Create can come in either order: whichever is first sets the hints and
    // starts the video part, the other finds it running.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Keeps a fullscreen window on the screen when another window takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

// Asks about display 0 only. Size and density are read separately, so when one query fails its
// fields keep their defaults and the other can still be filled in.
SDesktopMetrics GetDesktopMetrics() {
    SDesktopMetrics m;
    if (!StartVideo()) return m;
    SDL_DisplayMode mode {};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        m.width = mode.w;
        m.height = mode.h;
    }
    float ddpi = 0, hdpi = 0, vdpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) == 0 && hdpi > 0 && vdpi > 0) {
        m.dpiX = hdpi;
        m.dpiY = vdpi;
    }
    return m;
}

void ResetSystemCursor() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Made once and kept for later calls. If it cannot be made, the pointer is still shown with
    // whatever shape it has.
    static SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (arrow) SDL_SetCursor(arrow);
    SDL_ShowCursor(SDL_ENABLE);
}

void HideSystemCursor() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_ShowCursor(SDL_DISABLE);
}

// Tells why the game has no real window; empty when the video part is not running or its driver is
// neither "offscreen" nor "dummy". requested separates a run where SDL_VIDEODRIVER is set from one
// where SDL fell back because no display opened.
std::string WindowlessReason(bool& requested) {
    requested = false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return {};
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return {};
    const std::string name = driver;
    if (const char* asked = std::getenv("SDL_VIDEODRIVER"); asked && *asked) {
        requested = true;
        return "SDL_VIDEODRIVER asks for the video driver \"" + name + "\": the game runs without a window";
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as unset: DISPLAY="" with no WAYLAND_DISPLAY adds
    // the note, DISPLAY=":0" leaves it out.
    const bool none = (!x11 || !*x11) && (!wayland || !*wayland);
    return std::string("no display could be opened") +
           (none ? " (neither DISPLAY nor WAYLAND_DISPLAY is set)" : "") + ": the game runs without a window";
}

CWindow::CWindow() = default;

CWindow::~CWindow() {
    // Only the socket goes: the window, its context and the video part stay until the process
    // ends. Destroying them unloads the display and GL libraries, and the leak checker can then
    // no longer tell their allocations from ours.
    m_raise.reset();
}

// A second call on a live window returns true and ignores its arguments. error is written only on
// failure. className goes to the raise listener alone; the window gets just the title.
bool CWindow::Create(const std::string& className, const std::string& title, int width, int height,
                     bool fullscreen, std::string& error) {
    if (m_window) return true;
    if (!StartVideo()) {
        error = std::string("video start failed: ") + SDL_GetError();
        return false;
    }
    // SDL reads these attributes when it makes the window and the context, so they must be set
    // before both. The stencil bits are what ClearToBlack clears; no depth buffer is asked for.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // Hidden until the context exists, so a failure below does not flash an empty window.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_window) {
        error = std::string("window creation failed: ") + SDL_GetError();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        error = std::string("OpenGL 3.3 core context failed: ") + SDL_GetError();
        SDL_DestroyWindow(m_window);
        // With m_window null again a later Create makes a new attempt instead of returning true at
        // the top.
        m_window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    // The loop paces frames itself; waiting for the display in Swap would stall input.
    SDL_GL_SetSwapInterval(0);
    AllowScreenSaver(!fullscreen);
    SDL_ShowWindow(m_window);
    SDL_RaiseWindow(m_window);
    m_raise = std::make_unique<CRaiseListener>();
    m_raise->Listen(className);
    return true;
}

void CWindow::SetTitle(const std::string& utf8Title) {
    if (m_window) SDL_SetWindowTitle(m_window, utf8Title.c_str());
}

void CWindow::SetWindowed(int width, int height) {
    if (!m_window) return;
    // Fullscreen is left first, then the border that SetFullscreenDesktop may have removed comes
    // back. Restoring before the size is set keeps a maximized state from overriding it, and
    // centring comes last so that it uses the new size.
    SDL_SetWindowFullscreen(m_window, 0);
    SDL_SetWindowBordered(m_window, SDL_TRUE);
    SDL_RestoreWindow(m_window);
    SDL_SetWindowSize(m_window, width, height);
    SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    AllowScreenSaver(true);
}

void CWindow::SetFullscreenDesktop() {
    if (!m_window) return;
    // Fullscreen from a framed window is only a request to the window manager; with none
    // (a bare X server) it is ignored, yet SDL reports the desktop size from then on and the
    // frame is drawn for a window that never grew. Covering the display first makes the
    // window what SDL says it is either way.
    if (!(SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN)) {
        SDL_Rect bounds {};
        const int display = SDL_GetWindowDisplayIndex(m_window);
        // Without usable bounds the window keeps its border and size, and the fullscreen request
        // below is made all the same.
        if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
            SDL_SetWindowBordered(m_window, SDL_FALSE);
            SDL_SetWindowSize(m_window, bounds.w, bounds.h);
            SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
        }
    }
    SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    AllowScreenSaver(false);
}

void CWindow::Minimize() {
    if (m_window) SDL_MinimizeWindow(m_window);
}

void CWindow::RestoreAndRaise() {
    if (!m_window) return;
    SDL_ShowWindow(m_window);
    SDL_RestoreWindow(m_window);
    SDL_RaiseWindow(m_window);
}

void CWindow::AllowScreenSaver(bool allow) {
    if (allow) SDL_EnableScreenSaver();
    else SDL_DisableScreenSaver();
}

// Delivers at most one event a call; false means nothing is waiting. A true result may carry an
// event that means nothing here, so callers should loop until false and skip kinds they do not
// handle.
bool CWindow::PollEvent(SWindowEvent& out) {
    out = SWindowEvent {};
    if (!m_window) return false;
    if (m_raise && m_raise->PollRaiseRequest()) {
        out.kind = SWindowEvent::Kind::RaiseRequest;
        return true;
    }
    return TranslateNext(out);
}

bool CWindow::TranslateNext(SWindowEvent& out) {
    SDL_Event e;
    // Only an empty queue gives false. An event without a translation still returns true with
    // out.kind untouched, or it would end the caller's loop with later events still queued.
    if (!SDL_PollEvent(&e)) return false;
    using Kind = SWindowEvent::Kind;
    switch (e.type) {
        case SDL_QUIT:
            out.kind = Kind::Close;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: out.kind = Kind::Close; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // Set as the event is taken from the queue, so the flag is only as fresh as
                    // the last poll.
                    m_hasFocus = true;
                    out.kind = Kind::FocusGained;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    m_hasFocus = false;
                    out.kind = Kind::FocusLost;
                    break;
                case SDL_WINDOWEVENT_MAXIMIZED: out.kind = Kind::Maximized; break;
                // SDL sends this for size changes made by the program as well as by the user. The
                // numbers are window units; GetDrawableSize gives the pixels.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out.kind = Kind::Resized;
                    out.x = e.window.data1;
                    out.y = e.window.data2;
                    break;
                default: break;
            }
            break;
        case SDL_DISPLAYEVENT:
            if (e.display.event == SDL_DISPLAYEVENT_CONNECTED || e.display.event == SDL_DISPLAYEVENT_DISCONNECTED)
                out.kind = Kind::DisplayChanged;
            break;
        case SDL_KEYDOWN: {
            const int key = VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
            // The text of this key, when SDL queued it right behind the key.
            SDL_Event next;
            std::string typed;
            // Looks at the head of the queue without removing it, so any other event there stays
            // for the next poll. Pressing "a" queues a key and then a text event, and both leave
            // as one KeyDown with typedText "a".
            if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                next.type == SDL_TEXTINPUT) {
                // Taken out before the Alt test below, so the text of a dropped Alt combination
                // goes with its key.
                SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
                typed = next.text.text;
            }
            // Alt combinations are system keys: only Alt+Enter means something (the mode switch).
            if (e.key.keysym.mod & KMOD_ALT) {
                // Repeats are left out, or holding the keys would switch the mode back and forth.
                if (key == 13 && !e.key.repeat) out.kind = Kind::ToggleFullscreen;
                break;
            }
            if (key == 0 || key == 18) break;
            out.kind = Kind::KeyDown;
            out.key = key;
            // Keys that SDL sends no text for can still carry a control character; a zero from the
            // table leaves the text empty.
            if (typed.empty())
                if (const char16_t control = ControlCharacterOfKey(key)) typed = std::string(1, static_cast<char>(control));
            out.typedText = std::move(typed);
            break;
        }
        case SDL_KEYUP: {
            const int key = VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
            // Drops the same two codes as the key press. Alt is not tested here, so a key pressed
            // before Alt went down still gets its KeyUp.
            if (key == 0 || key == 18) break;
            out.kind = Kind::KeyUp;
            out.key = key;
            break;
        }
        case SDL_MOUSEMOTION:
            out.kind = Kind::MouseMove;
            out.x = e.motion.x;
            out.y = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other buttons pass without an event; left is reported as 0 and right as 2.
            if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::ButtonDown : Kind::ButtonUp;
            out.button = e.button.button == SDL_BUTTON_LEFT ? 0 : 2;
            break;
        case SDL_MOUSEWHEEL: {
            float notches = e.wheel.preciseY;
            // A flipped wheel reports the opposite sign, so this brings back the plain direction.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            // One notch is 120 and smooth wheels send parts of it: 0.25 gives 30. The cast cuts
            // toward zero, so 0.005 gives 0.6, then 0, and no event is sent.
            const int delta = static_cast<int>(notches * 120.0f);
            if (delta == 0) break;
            out.kind = Kind::Wheel;
            out.wheelDelta = delta;
            break;
        }
        default:
            break;
    }
    return true;
}

void CWindow::MakeCurrent() {
    if (m_window && m_context) SDL_GL_MakeCurrent(m_window, m_context);
}

void CWindow::Swap() {
    if (m_window) SDL_GL_SwapWindow(m_window);
}

// The size in pixels, which can exceed the window size on a high-density display; 0 by 0 without a
// window.
void CWindow::GetDrawableSize(int& width, int& height) const {
    width = height = 0;
    if (m_window) SDL_GL_GetDrawableSize(m_window, &width, &height);
}

// Draws into the back buffer, so nothing shows until Swap. The context must be current, and the
// viewport and clear values stay changed afterwards.
void CWindow::ClearToBlack() {
    if (!m_context) return;
    int w = 0, h = 0;
    GetDrawableSize(w, h);
    glViewport(0, 0, w, h);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

}  // namespace QVX::platform
