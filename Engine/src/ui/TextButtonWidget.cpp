/*
 * Shows one of four text children at a time and turns pointer events into clicks. The listener set
 * in Init routes events to OnListenerEvent, which switches faces through ShowFace and, on a
 * completed click, plays the sound, calls the callback and dispatches an event, in that order.
 * ParseXMLAttributes gives the four faces the same text and font with different colours. m_current
 * is the shared state: it decides which face is hidden next, whether a release counts as a click
 * and whether Draw adds the underline.
 */
#include "ui/TextButtonWidget.h"

#include "core/EngineServices.h"
#include "core/Event.h"
#include "core/FontManager.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/Matrix3.h"
#include "core/Render.h"
#include "core/SoundManager.h"
#include "core/StringUtils.h"
#include "ui/TextWidget.h"

namespace QVX::stratum::ui {

CTextButtonWidget* CTextButtonWidget::Create() { return CreateWidget<CTextButtonWidget>(); }

void CTextButtonWidget::Init() {
    CBaseWidget::Init();
    SetCatchTouch(true);
    SetListener([this](CBaseWidget*, CBaseWidget_EventType kind, CBaseWidget_EventData) {
        return OnListenerEvent(kind);
    });
    m_callback = nullptr;
    m_normalText = CTextWidget::Create();
    m_overText = CTextWidget::Create();
    m_clickedText = CTextWidget::Create();
    m_disabledText = CTextWidget::Create();
    AddChild(m_normalText);
    AddChild(m_overText);
    AddChild(m_clickedText);
    AddChild(m_disabledText);
    m_current = m_normalText;
    m_sound = "button_click";
    m_underline = true;
    m_lineY = 8.0f;
}

void CTextButtonWidget::ParseXMLAttributes(const pugi::xml_node& node) {
    if (const pugi::xml_attribute a = node.attribute("sound")) m_sound = a.value();
    if (const pugi::xml_attribute a = node.attribute("line_y")) m_lineY = a.as_float();

    // Absent colours stay opaque white.
    auto colorOf = [&node](const char* name) {
        Color color;
        if (const pugi::xml_attribute a = node.attribute(name)) color.Parse(a.value());
        return color;
    };
    const Color normal = colorOf("color_normal");
    const Color over = colorOf("color_over");
    const Color clicked = colorOf("color_clicked");
    const Color disabled = colorOf("color_disabled");

    const SEngineServices& services = SEngineServices::Get();
    std::u16string text;
    if (const pugi::xml_attribute a = node.attribute("text")) {
        CLocalization* strings = services.strings;
        if (!strings) SEngineServices::ReportMissing("string table", std::string("'") + a.value() + "' shown as it is");
        // Without a string table the id itself is shown, so the button still has a label.
        text = strings ? strings->GetText(a.value()) : Utf8ToUtf16(a.value());
    }
    const CFont* font = nullptr;
    const std::string fontName = node.attribute("font").value();
    CFontManager* fonts = services.fonts;
    if (fonts) font = fonts->GetFont(fontName);
    else SEngineServices::ReportMissing("font service", "font '" + fontName + "' not looked up");
    if (!font) GetLog().WriteError("Text button " + m_name + ": no font \"" + fontName + "\" - the button shows no text");

    const std::pair<CTextWidget*, Color> faces[] = {
        {m_normalText, normal}, {m_overText, over}, {m_clickedText, clicked}, {m_disabledText, disabled}};
    for (const auto& [face, color] : faces) {
        face->SetFont(font, text);
        face->SetColor(color, true);
    }
    // Set one by one and not through ShowFace, which hides only the face it holds as current and
    // would leave the others as they are.
    m_overText->SetVisible(false);
    m_disabledText->SetVisible(false);
    m_clickedText->SetVisible(false);
    m_current = m_normalText;
    m_normalText->SetVisible(true);
}

void CTextButtonWidget::ShowFace(CTextWidget* face) {
    if (face == m_current) return;
    if (m_current) m_current->SetVisible(false);
    m_current = face;
    m_current->SetVisible(true);
}

// Enabling goes back to the normal face even under the pointer; the over face returns with the
// next enter event.
void CTextButtonWidget::OnDisabledChanged() { ShowFace(m_disabled ? m_disabledText : m_normalText); }

ReturnCodes CTextButtonWidget::OnListenerEvent(CBaseWidget_EventType kind) {
    switch (kind) {
        case WidgetEvent_MouseDownInside:
            // A disabled button still takes the press but keeps its face.
            if (!m_disabled) ShowFace(m_clickedText);
            return ReturnCodes_Handled;
        case WidgetEvent_MouseUpInside:
            if (m_disabled) {
                if (m_callback) m_callback(this, TextButtonEvent_ClickedDisabled);
                return ReturnCodes_Handled;
            }
            // A click needs both the press and the clicked face, so a press begun elsewhere and
            // released here does nothing.
            if (m_current != m_clickedText || !m_pressed) return ReturnCodes_NotHandled;
            // The face changes before the callback, so a callback that disables the button is not
            // overruled by the over face.
            ShowFace(m_overText);
            // The sound depends on a callback being set; the event below goes out either way.
            if (m_callback) {
                if (CSoundManager* sounds = SEngineServices::Get().sounds) sounds->Play(m_sound);
                else SEngineServices::ReportMissing("sound service", "'" + m_sound + "' not played");
                // A copy: the callback may replace itself or end the button's owner.
                Callback callback = m_callback;
                callback(this, TextButtonEvent_Clicked);
            }
            {
                CEvent event(0);
                event.sender = this;
                DispatchEvent(event);
            }
            return ReturnCodes_Handled;
        case WidgetEvent_MouseUpOutside:
            if (!m_disabled) ShowFace(m_normalText);
            return ReturnCodes_NotHandled;
        case WidgetEvent_MouseEnter:
            // Only from normal: the disabled face stays, and so does the clicked one when a held
            // press comes back in.
            if (m_current == m_normalText) ShowFace(m_overText);
            return ReturnCodes_Handled;
        case WidgetEvent_MouseLeave:
            // A held press keeps the clicked face outside; the release then decides, inside as a
            // click, outside back to normal.
            if (!m_disabled && !m_pressed) ShowFace(m_normalText);
            return ReturnCodes_NotHandled;
        default:
            return ReturnCodes_NotHandled;
    }
}

ReturnCodes CTextButtonWidget::Draw(CRenderState& state) {
    if (!m_underline || m_current == m_normalText || !m_normalText) return ReturnCodes_NotHandled;
    CRender* render = state.GetRender();
    if (!render) {
        SEngineServices::ReportMissing("renderer", "underline of '" + m_name + "' not drawn");
        return ReturnCodes_NotHandled;
    }
    const STransform world = m_normalText->GetTransform().GetWorldTransform();
    Matrix3 matrix;
    matrix.SetFromTransform(world, true);
    const Vector size = m_normalText->GetSize();
    // With a line_y of 8, a scale of 1 and a text 22 high, the line lies at 30, below the text.
    const float d = m_lineY * world.scale.y + size.y;
    const Vector a = matrix.TransformPoint(Vector(0.0f, d, 0.0f));
    const Vector b = matrix.TransformPoint(Vector(size.x, d, 0.0f));
    // The position comes from the normal text, whichever face shows; only the colour is the
    // current face's.
    render->DrawLine(2.0f * world.scale.x, a.x, a.y, b.x, b.y, m_current->GetColor());
    return ReturnCodes_NotHandled;
}

}  // namespace QVX::stratum::ui
