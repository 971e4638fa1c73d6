#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "ui/BaseWidget.h"

namespace QVX {
class CFont;
}

namespace QVX::stratum::ui {

class CTextWidget;

// A one-line text entry in a bitmap font: a click focuses it, a release elsewhere ends the
// focus; while focused it takes the characters of its mask up to its limit, edits with
// backspace, delete and the arrows, and blinks its caret.
class CInputTextWidget : public CBaseWidget {
public:
    // Called after every text change with 0 and the entry.
    using ChangeFunction = std::function<void(int32_t, CInputTextWidget*)>;

    static constexpr float kBlinkSeconds = 0.7f;
    static constexpr int32_t kKeyBackspace = 8;
    static constexpr int32_t kKeySpace = 32;
    static constexpr int32_t kKeyLeft = 37;
    static constexpr int32_t kKeyRight = 39;
    static constexpr int32_t kKeyDelete = 46;

    static CInputTextWidget* Create();
    // Digits, Latin letters and the Russian and Ukrainian letters.
    static const std::u16string& GetDefaultMask();

protected:
    ~CInputTextWidget() override;

public:
    void Init() override;
    // The caret takes the entry's colour.
    void OnColorChanged() override;
    // The text is aligned by the entry's hot spot.
    void OnHotSpotChanged() override;
    // "font", "max_symbols" and "mask" ("#id" names a string).
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    // Blinks the caret while focused.
    ReturnCodes Update(float seconds) override;

    virtual std::u16string GetMask() const { return m_mask; }
    virtual void SetMask(const std::u16string& mask) { m_mask = mask; }
    virtual int32_t GetMaxSymbols() const { return m_maxSymbols; }
    virtual void SetMaxSymbols(int32_t count) { m_maxSymbols = count; }

    // Makes the text widget and its caret "|" in the font (null: a text without a font).
    void SetFont(const CFont* font);
    // Shows and stores the text, then tells the change function.
    void SetText(const std::u16string& text);
    const std::u16string& GetText() const { return m_text; }
    // Places the caret after the caret index's characters and shows it; only while focused.
    void UpdateCursor();
    // Kept within 0 .. the text's length; the caret moves at the next UpdateCursor.
    void SetCaretIndex(int32_t index);
    // Takes the keys as a click would: focused, hovered, the caret placed and shown.
    void Focus();

    void SetChangeFunction(ChangeFunction function) { m_change = std::move(function); }
    int32_t GetCaretIndex() const { return m_caretIndex; }
    bool IsFocused() const { return m_focused; }
    bool IsCaretShown() const { return m_caretShown; }
    CTextWidget* GetTextWidget() const { return m_textWidget; }
    CTextWidget* GetCaret() const { return m_caret; }

private:
    friend class CBaseWidget;
    CInputTextWidget() = default;

    ReturnCodes OnEvent(CBaseWidget_EventType kind, const CBaseWidget_EventData& data);
    ReturnCodes OnKey(int32_t keyCode);
    void ShowCaret(bool shown);
    // After an edit or a move: the caret shows at once and blinks anew.
    void RestartBlink();

    int32_t m_caretIndex = 0;
    float m_blinkTimer = 0.0f;
    bool m_caretShown = false;
    CTextWidget* m_textWidget = nullptr;
    CTextWidget* m_caret = nullptr;
    std::u16string m_text;
    std::u16string m_mask;
    ChangeFunction m_change;
    bool m_focused = false;
    int32_t m_maxSymbols = 10;
};

}  // namespace QVX::stratum::ui
