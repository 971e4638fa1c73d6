#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "ui/BaseWidget.h"

namespace QVX::stratum::ui {

class CTextWidget;

// What a text button tells its callback.
enum CTextButtonWidget_EventType : int32_t {
    TextButtonEvent_Clicked = 0,
    TextButtonEvent_ClickedDisabled = 1,
};

// A button made of four texts, one per state (normal, over, clicked, disabled), each in its own
// colour, underlined while not normal, with a click sound and a typed callback.
class CTextButtonWidget : public CBaseWidget {
public:
    using Callback = std::function<void(CBaseWidget*, CTextButtonWidget_EventType)>;

    static CTextButtonWidget* Create();

protected:
    ~CTextButtonWidget() override = default;

public:
    void Init() override;
    // "sound", "line_y", "color_normal", "color_over", "color_clicked", "color_disabled",
    // "text" (a string id) and "font".
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    void OnDisabledChanged() override;
    // The underline, while a face other than the normal one shows.
    ReturnCodes Draw(CRenderState& state) override;

    const std::string& GetSound() const { return m_sound; }
    void SetSound(const std::string& sound) { m_sound = sound; }
    float GetLineY() const { return m_lineY; }
    void SetLineY(float lineY) { m_lineY = lineY; }
    bool IsUnderline() const { return m_underline; }
    void SetUnderline(bool underline) { m_underline = underline; }

    void SetCallback(Callback callback) { m_callback = std::move(callback); }

    CTextWidget* GetNormalText() const { return m_normalText; }
    CTextWidget* GetOverText() const { return m_overText; }
    CTextWidget* GetDisabledText() const { return m_disabledText; }
    CTextWidget* GetClickedText() const { return m_clickedText; }
    CTextWidget* GetCurrentText() const { return m_current; }

    ReturnCodes OnListenerEvent(CBaseWidget_EventType kind);

private:
    // Hides the current face and shows this one.
    void ShowFace(CTextWidget* face);

    std::string m_sound = "button_click";
    float m_lineY = 8.0f;
    bool m_underline = true;
    CTextWidget* m_normalText = nullptr;
    CTextWidget* m_overText = nullptr;
    CTextWidget* m_disabledText = nullptr;
    CTextWidget* m_clickedText = nullptr;
    CTextWidget* m_current = nullptr;
    Callback m_callback;
};

}  // namespace QVX::stratum::ui
