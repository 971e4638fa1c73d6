#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "ui/BaseWidget.h"
#include "ui/WidgetFaces.h"

namespace QVX::stratum::ui {

class CImageWidget;

// What a button tells its callback; also the keys of the event records it raises.
enum CButtonWidget_EventType : int32_t {
    ButtonEvent_Clicked = 100,
    ButtonEvent_ClickedDisabled = 101,
};

// A button made of four images, one per state (normal, over, clicked, disabled), with a click
// sound, a typed callback and event records. A disabled button keeps receiving input, so that
// it can report clicks while disabled; "disabled" is which face shows.
class CButtonWidget : public CBaseWidget {
public:
    using Callback = std::function<void(CBaseWidget*, CButtonWidget_EventType)>;

    static CButtonWidget* Create();

protected:
    // Unhooks the faces that are still alive from this button.
    ~CButtonWidget() override;

public:
    void Init() override;
    // With use alpha, the current face's alpha mask decides; else the size box.
    bool HitTest(const Vector& point) override;
    // Sizes every face to the button, then the button to the normal face.
    void OnSizeChanged() override;
    // "texture" (a folder of faces), "use_alpha" (absent is off) and "sound".
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    // Shows the disabled or the normal face and clears the flag again.
    void OnDisabledChanged() override;
    bool IsDisabled() const override { return false; }
    void SetScale9(bool scale9) override;

    bool IsUseAlpha() const { return m_useAlpha; }
    void SetUseAlpha(bool useAlpha) { m_useAlpha = useAlpha; }
    std::string GetSound() const { return m_sound; }
    void SetSound(const std::string& sound) { m_sound = sound; }
    // A spare flag, kept for callers that mark buttons.
    bool IsUnderline() const { return m_underline; }
    void SetUnderline(bool underline) { m_underline = underline; }

    // Loads normal.png, over.png, clicked.png and disabled.png (normal.png when there is no such
    // file or atlas image) from the folder and shows the normal face.
    void SetTextures(const std::string& folder);
    // Hides the current face and shows this one, unless it is current already.
    void ShowState(CImageWidget* face);

    void SetCallback(Callback callback) { m_callback = std::move(callback); }
    const Callback& GetCallback() const { return m_callback; }

    CImageWidget* GetNormalImage() const { return m_normal; }
    CImageWidget* GetOverImage() const { return m_over; }
    CImageWidget* GetClickedImage() const { return m_clicked; }
    CImageWidget* GetDisabledImage() const { return m_disabledImage; }
    // Null until faces are loaded or shown.
    CImageWidget* GetCurrentImage() const { return m_faces.Current(); }

    ReturnCodes OnListenerEvent(CBaseWidget_EventType kind);

private:
    bool IsDisabledShown() const { return m_faces.Current() && m_faces.Current() == m_disabledImage; }

    bool m_useAlpha = false;
    std::string m_sound;
    bool m_underline = false;
    CImageWidget* m_normal = nullptr;
    CImageWidget* m_over = nullptr;
    CImageWidget* m_disabledImage = nullptr;
    CImageWidget* m_clicked = nullptr;
    CWidgetFaces m_faces{*this};
    Callback m_callback;
};

}  // namespace QVX::stratum::ui
