/*
 * Turns clicks and key presses into edits of a UTF-16 string and shows it through a child text
 * widget that carries the caret as its own child. Events arrive at the listener set by Init:
 * OnEvent switches the focus and passes keys to OnKey, which edits a copy, stores it with SetText
 * and lets RestartBlink place the caret. m_text is the real content; the text widget only displays
 * it and may hold a single blank while m_text is empty. Before SetFont the text is kept, but there
 * is no widget to show it.
 */
#include "ui/InputTextWidget.h"

#include "core/EngineServices.h"
#include "core/FontManager.h"
#include "core/InputManager.h"
#include "core/Localization.h"
#include "core/Logger.h"
#include "core/StringUtils.h"
#include "ui/TextWidget.h"

namespace QVX::stratum::ui {

CInputTextWidget* CInputTextWidget::Create() { return CreateWidget<CInputTextWidget>(); }

const std::u16string& CInputTextWidget::GetDefaultMask() {
    // The letters themselves, as typed; the repeated letters are harmless.
    static const std::u16string mask =
        u"0123456789qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM"
        u"йцукенгшщззхъфывапролджэячсмитьбю"
        u"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДДЖЭЯЧСМИТЬБЮ"
        u"іІїЇєЄ";
    return mask;
}

CInputTextWidget::~CInputTextWidget() {
    // Both callbacks capture this, so a child that ends after the entry would otherwise write into
    // a dead object.
    if (m_textWidget) m_textWidget->SetDestroyCallback(nullptr);
    if (m_caret) m_caret->SetDestroyCallback(nullptr);
}

void CInputTextWidget::Init() {
    CBaseWidget::Init();
    m_mask = GetDefaultMask();
    m_change = nullptr;
    SetCatchTouch(true);
    SetCatchKeyboard(true);
    SetUpdatable(true);
    m_text.clear();
    m_caretIndex = 0;
    m_blinkTimer = 0.0f;
    m_caretShown = false;
    m_maxSymbols = 10;
    m_textWidget = nullptr;
    m_caret = nullptr;
    m_focused = false;
    SetCascadeColorChange(true);
    SetListener([this](CBaseWidget*, CBaseWidget_EventType kind, CBaseWidget_EventData data) {
        return OnEvent(kind, data);
    });
}

void CInputTextWidget::SetFont(const CFont* font) {
    if (m_textWidget) {
        // Removed before the old widget ends, so that its end cannot null m_textWidget once that
        // points to the new one.
        m_textWidget->SetDestroyCallback(nullptr);
        m_textWidget->Destroy();
    }
    m_textWidget = CTextWidget::Create(u"", font);
    // The caret is a child of the text widget, so both pointers are dropped when the text widget
    // ends.
    m_textWidget->SetDestroyCallback([this] { m_textWidget = nullptr; m_caret = nullptr; });
    AddChild(m_textWidget);
    m_caret = CTextWidget::Create(u"|", font);
    m_caret->SetDestroyCallback([this] { m_caret = nullptr; });
    m_caret->SetAnchor(HS_ML);
    m_caret->SetVisible(false);
    m_textWidget->AddChild(m_caret);
    // Text stored before the font was set appears now, without a call of the change function.
    m_textWidget->SetText(m_text);
}

void CInputTextWidget::SetText(const std::u16string& text) {
    if (m_textWidget) m_textWidget->SetText(text);
    m_text = text;
    // A shorter text pulls the caret back: index 5 with "abc" becomes 3. The change function runs
    // last and so sees the new text and a valid index.
    if (m_caretIndex > int32_t(m_text.size())) m_caretIndex = int32_t(m_text.size());
    if (m_change) m_change(0, this);
}

void CInputTextWidget::UpdateCursor() {
    if (!m_focused || !m_textWidget || !m_caret) return;
    // A blank keeps the text widget's line, so the caret has a place in an empty entry.
    if (m_textWidget->GetText().empty()) m_textWidget->SetText(u" ");
    // The width of the text before the caret plus half the caret's own width: 40 and 6 at scale 1
    // give 43.
    const float x = m_textWidget->MeasureRange(0, m_caretIndex) * m_textWidget->GetScale().x +
                    m_caret->MeasureRange(0, 1) * 0.5f * m_caret->GetScale().x;
    m_caret->SetPositionF(x, m_textWidget->GetPosition().y, 0.0f);
    ShowCaret(true);
}

void CInputTextWidget::SetCaretIndex(int32_t index) {
    const int32_t length = int32_t(m_text.size());
    m_caretIndex = index < 0 ? 0 : (index > length ? length : index);
}

void CInputTextWidget::Focus() {
    // Must be set before RestartBlink, because UpdateCursor returns early without the focus.
    m_focused = true;
    SetHovered(true);
    RestartBlink();
}

void CInputTextWidget::ShowCaret(bool shown) {
    m_caretShown = shown;
    if (m_caret) m_caret->SetVisible(shown);
}

void CInputTextWidget::RestartBlink() {
    m_caretShown = true;
    // A full period, so the caret stays visible while edits follow each other faster than every
    // 0.7 seconds.
    m_blinkTimer = kBlinkSeconds;
    UpdateCursor();
}

ReturnCodes CInputTextWidget::OnEvent(CBaseWidget_EventType kind, const CBaseWidget_EventData& data) {
    switch (kind) {
        case WidgetEvent_MouseUpInside: {
            // Read before the focus is set: the click that gives the focus stays unhandled, later
            // clicks are handled.
            const ReturnCodes result = m_focused ? ReturnCodes_Handled : ReturnCodes_NotHandled;
            m_focused = true;
            UpdateCursor();
            ShowCaret(true);
            return result;
        }
        case WidgetEvent_MouseUpOutside:
            m_focused = false;
            UpdateCursor();
            ShowCaret(false);
            return ReturnCodes_NotHandled;
        case WidgetEvent_KeyDown:
            return m_focused ? OnKey(data.keyCode) : ReturnCodes_NotHandled;
        default:
            return ReturnCodes_NotHandled;
    }
}

// Keys that break out of the switch count as handled even when they change nothing, such as
// backspace at index 0. Refused characters return early as unhandled and leave the input's
// character in place.
ReturnCodes CInputTextWidget::OnKey(int32_t keyCode) {
    const int32_t length = int32_t(m_text.size());
    switch (keyCode) {
        case kKeyBackspace:
            if (m_caretIndex > 0) {
                std::u16string text = m_text;
                text.erase(size_t(m_caretIndex - 1), 1);
                // Lowered before SetText, so the change function sees the final index: "abcd" with
                // index 2 becomes "acd" with index 1.
                m_caretIndex = m_caretIndex - 1 > 0 ? m_caretIndex - 1 : 0;
                SetText(text);
                RestartBlink();
            }
            break;
        case kKeyLeft:
            if (m_caretIndex > 0) --m_caretIndex;
            RestartBlink();
            break;
        case kKeyRight:
            if (m_caretIndex < length) ++m_caretIndex;
            RestartBlink();
            break;
        case kKeyDelete:
            if (m_caretIndex < length) {
                std::u16string text = m_text;
                text.erase(size_t(m_caretIndex), 1);
                SetText(text);
                RestartBlink();
            }
            break;
        case kKeySpace:
            break;
        default: {
            CInputManager* input = SEngineServices::Get().input;
            if (!input) {
                SEngineServices::ReportMissing("input state", "typed characters not read");
                return ReturnCodes_NotHandled;
            }
            const std::u16string& typed = input->GetCharOfThisPress();
            // The limit counts UTF-16 units and holds for typing only, not for SetText; a limit of
            // 0 or an empty mask refuses every character.
            if (length >= m_maxSymbols || typed.empty() || m_mask.find(typed[0]) == std::u16string::npos)
                return ReturnCodes_NotHandled;
            std::u16string text = m_text;
            text.insert(size_t(m_caretIndex), 1, typed[0]);
            ++m_caretIndex;
            SetText(text);
            RestartBlink();
            break;
        }
    }
    if (CInputManager* input = SEngineServices::Get().input) input->SetInputChar(0);
    return ReturnCodes_Handled;
}

ReturnCodes CInputTextWidget::Update(float seconds) {
    const ReturnCodes base = CBaseWidget::Update(seconds);
    // A base result above ReturnCodes_Ignored ends the update here, so the blink timer does not
    // run in that turn.
    if (base > ReturnCodes_Ignored) return base;
    if (m_focused) {
        const double* frameTime = SEngineServices::Get().frameTime;
        m_blinkTimer -= frameTime ? float(*frameTime) : seconds;
        if (m_blinkTimer <= 0.0f) {
            m_blinkTimer = kBlinkSeconds;
            ShowCaret(!m_caretShown);
        }
    }
    return base;
}

void CInputTextWidget::OnColorChanged() {
    if (m_caret) m_caret->SetColor(GetColor(), true);
}

void CInputTextWidget::OnHotSpotChanged() {
    if (!m_textWidget) return;
    m_textWidget->SetHotSpot(m_hotSpotKind, Vector());
    m_textWidget->SetAnchor(m_hotSpotKind);
    m_textWidget->UpdateLayout();
}

void CInputTextWidget::ParseXMLAttributes(const pugi::xml_node& node) {
    const SEngineServices& services = SEngineServices::Get();
    if (const pugi::xml_attribute a = node.attribute("font")) {
        const CFont* font = nullptr;
        if (services.fonts)
            font = services.fonts->GetFont(a.value());
        else
            SEngineServices::ReportMissing("font service", std::string("font '") + a.value() + "' not looked up");
        if (!font) GetLog().WriteError("Entry " + m_name + ": no font \"" + a.value() + "\" - the text shows nothing");
        // Called with a null font too, so the entry still gets its text widget and caret.
        SetFont(font);
    }
    if (const pugi::xml_attribute a = node.attribute("max_symbols")) SetMaxSymbols(a.as_int());
    if (const pugi::xml_attribute a = node.attribute("mask")) {
        const std::string value = a.value();
        if (!value.empty() && value[0] == '#') {
            if (services.strings)
                SetMask(services.strings->GetText(value.substr(1)));
            else
                SEngineServices::ReportMissing("string table", "mask '" + value + "' not looked up");
        } else {
            SetMask(Utf8ToUtf16(value));
        }
    }
    // Set again after the font, since the text widget that OnHotSpotChanged aligns may only just
    // have been made.
    SetHotSpot(m_hotSpotKind, Vector());
}

}  // namespace QVX::stratum::ui
