#pragma once
#include <cstdint>
#include <string>

#include "core/EventDispatcher.h"
#include "core/Vector.h"

namespace QVX {

class CScreenInfo;

// The input state: held keys by virtual-key number, the pointer on the canvas and the last
// typed character. Written by the window's message handling, read by the game.
class CInputManager {
public:
    CInputManager();

    // The metrics and canvas size the pointer conversion reads (the application's own).
    void SetScreen(const CScreenInfo* screen, const Vector* canvasSize);

    // Stores a window position; with convert, as a canvas point (y clamped to the visible part).
    void SetMousePosition(int x, int y, bool convert);
    // Character 0 clears the typed character.
    void SetInputChar(char16_t c);
    const std::u16string& GetInputChar() const { return m_typedChar; }
    // Starts a key press; the character typed since then belongs to it.
    void BeginKeyPress() { ++m_keyPress; }
    // The typed character when the current key press typed it, else empty: the typed character
    // stays across keys that type none, and a Shift must not insert a letter typed long before.
    const std::u16string& GetCharOfThisPress() const;

    float GetMouseX() const { return m_mouseX; }
    float GetMouseY() const { return m_mouseY; }
    Vector GetMousePosition() const { return Vector(m_mouseX, m_mouseY, m_mouseZ); }

    bool IsKeyDown(int key) const { return key >= 0 && key < 256 && m_keys[key] != 0; }
    // Keys above 255 (and below 0) are ignored.
    void SetKeyDown(int key, bool down);

    CEventDispatcher& GetDispatcher() { return m_dispatcher; }

    // The window pixel as a canvas point, by the given metrics.
    static Vector WindowToCanvas(const CScreenInfo& screen, const Vector& canvasSize, int x, int y);

private:
    CEventDispatcher m_dispatcher;
    std::u16string m_typedChar;
    uint64_t m_keyPress = 0;
    uint64_t m_typedPress = 0;
    float m_mouseX = 0.0f;
    float m_mouseY = 0.0f;
    float m_mouseZ = 0.0f;
    uint8_t m_keys[256] = {};
    const CScreenInfo* m_screen = nullptr;
    const Vector* m_canvasSize = nullptr;
};

}  // namespace QVX
