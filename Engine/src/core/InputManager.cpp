/*
 * Keeps the latest pointer, key and character state for later polling. Pointer positions pass
 * through the screen metrics once SetScreen has supplied them, and are stored as raw pixels until
 * then. A typed character is stamped with the running key press number, which later tells whether
 * it is still current.
 */
#include "core/InputManager.h"

#include "core/ScreenInfo.h"

namespace QVX {

CInputManager::CInputManager() = default;

void CInputManager::SetScreen(const CScreenInfo* screen, const Vector* canvasSize) {
    // Only the pointers are kept, so both objects must outlive their use here.
    m_screen = screen;
    m_canvasSize = canvasSize;
}

Vector CInputManager::WindowToCanvas(const CScreenInfo& screen, const Vector& canvasSize, int x, int y) {
    const Vector& scaled = screen.GetScaledCanvasSize();
    // No viewport yet: the pixel stays as it is rather than turning into NaN.
    if (scaled.x <= 0.0f || scaled.y <= 0.0f) return Vector(static_cast<float>(x), static_cast<float>(y), 0.0f);
    // The origin moves to the viewport's centre: with scaled width 800, canvas width 1600 and no
    // offset, pixel 600 becomes 400.
    float cx = (static_cast<float>(x) - scaled.x / 2.0f + screen.GetOffsetX()) * (canvasSize.x / scaled.x);
    float cy = (static_cast<float>(y) - scaled.y / 2.0f + screen.GetOffsetY()) * (canvasSize.y / scaled.y);
    const float half = screen.GetCanvasSize().y / 2.0f;
    if (cy < -half) cy = -half;
    if (cy > half) cy = half;
    return Vector(cx, cy, 0.0f);
}

void CInputManager::SetMousePosition(int x, int y, bool convert) {
    if (convert && m_screen && m_canvasSize) {
        const Vector p = WindowToCanvas(*m_screen, *m_canvasSize, x, y);
        m_mouseX = p.x;
        m_mouseY = p.y;
        return;
    }
    m_mouseX = static_cast<float>(x);
    m_mouseY = static_cast<float>(y);
}

void CInputManager::SetInputChar(char16_t c) {
    m_typedChar.clear();
    if (c != 0) m_typedChar.push_back(c);
    // BeginKeyPress must come before this, or the next press makes the character stale.
    m_typedPress = m_keyPress;
}

const std::u16string& CInputManager::GetCharOfThisPress() const {
    static const std::u16string none;
    return m_typedPress == m_keyPress ? m_typedChar : none;
}

void CInputManager::SetKeyDown(int key, bool down) {
    if (key < 0 || key > 255) return;
    m_keys[key] = down ? 1 : 0;
}

}  // namespace QVX
