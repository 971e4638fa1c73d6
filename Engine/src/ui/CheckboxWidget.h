#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "ui/BaseWidget.h"
#include "ui/WidgetFaces.h"

namespace QVX::stratum::ui {

class CImageWidget;

// What a check box tells its callback after a click toggled it.
enum CCheckboxWidget_EventType : int32_t {
    CheckboxEvent_Checked = 0,
    CheckboxEvent_Unchecked = 1,
};

// A two-state toggle made of five images: unchecked, unchecked under the pointer, checked,
// checked under the pointer, and disabled. It keeps its checked state while disabled.
class CCheckboxWidget : public CBaseWidget {
public:
    using Callback = std::function<void(CBaseWidget*, CCheckboxWidget_EventType)>;

    static CCheckboxWidget* Create();

protected:
    // Unhooks the faces that are still alive from this check box.
    ~CCheckboxWidget() override;

public:
    void Init() override;
    // With use alpha, the current face's alpha mask decides; else the size box.
    bool HitTest(const Vector& point) override;
    // Sizes every face to the check box, then the check box to the normal face.
    void OnSizeChanged() override;
    // "sound", "texture" (a folder of faces) and "use_alpha" (absent is off).
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    // Disabled shows the disabled face; enabled again, the face of the kept state.
    void OnDisabledChanged() override;
    void SetScale9(bool scale9) override;

    std::string GetSound() const { return m_sound; }
    void SetSound(const std::string& sound) { m_sound = sound; }
    bool IsUseAlpha() const { return m_useAlpha; }
    void SetUseAlpha(bool useAlpha) { m_useAlpha = useAlpha; }

    // Loads normal.png, over.png, clicked.png, clicked_over.png and disabled.png (normal.png when
    // there is no such file) from the folder and shows the normal face, unchecked.
    void SetTextures(const std::string& folder);
    // Hides the current face and shows this one, unless it is current already; a checked or an
    // unchecked face also sets the state. Calls nothing.
    void ShowState(CImageWidget* face);
    bool IsChecked() const { return m_checked; }
    // Shows the face of the state; while disabled only the state changes. Calls nothing.
    void SetChecked(bool checked);

    void SetCallback(Callback callback) { m_callback = std::move(callback); }
    const Callback& GetCallback() const { return m_callback; }

    CImageWidget* GetNormalImage() const { return m_normal; }
    CImageWidget* GetOverImage() const { return m_over; }
    CImageWidget* GetClickedImage() const { return m_clicked; }
    CImageWidget* GetClickedOverImage() const { return m_clickedOver; }
    CImageWidget* GetDisabledImage() const { return m_disabledImage; }
    // Null until faces are loaded or shown.
    CImageWidget* GetCurrentImage() const { return m_faces.Current(); }

    ReturnCodes OnListenerEvent(CBaseWidget_EventType kind);

private:
    // The face of the state, without the pointer over it.
    CImageWidget* RestingFace() const { return m_checked ? m_clicked : m_normal; }
    // After a click: the face under the pointer, the callback, then the sound.
    void Toggle(bool checked);

    std::string m_sound;
    bool m_useAlpha = false;
    CImageWidget* m_normal = nullptr;
    CImageWidget* m_over = nullptr;
    CImageWidget* m_clicked = nullptr;
    CImageWidget* m_clickedOver = nullptr;
    CImageWidget* m_disabledImage = nullptr;
    CWidgetFaces m_faces{*this};
    bool m_checked = false;
    Callback m_callback;
};

}  // namespace QVX::stratum::ui
