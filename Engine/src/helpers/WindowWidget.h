#pragma once
#include <cstdint>
#include <string>

#include "ui/BaseWidget.h"

namespace QVX::stratum::ui {

// The base of every pop-up window: shown and hidden with an animation and a sound, a darkening
// band behind it while shown, closing on Escape, and a modal mode that swallows all input and
// freezes the update of what lies beneath. It lives beside the action queues it animates with.
// A new window is invisible by alpha, disabled (so its parent's input walks skip it) and hidden.
class CWindowWidget : public CBaseWidget {
public:
    static constexpr int kEscapeKey = 27;

    static CWindowWidget* Create();

protected:
    ~CWindowWidget() override = default;
    // How a window that lives for the run starts its Init: no children, the window's own Init,
    // persistent, then its layout.
    void InitPersistentLayout(const std::string& layoutPath);

public:
    void Init() override;
    // "is_modal" (always assigned: absent is not modal), "is_darker" and "esc".
    void ParseXMLAttributes(const pugi::xml_node& node) override;
    // The base walk; modal windows answer 2.
    ReturnCodes OnMouseMove(const Vector& point) override;
    ReturnCodes OnMouseDown(const Vector& point, int button) override;
    ReturnCodes OnMouseUp(const Vector& point, int button) override;
    ReturnCodes OnKeyDown(int keyCode) override;
    // Escape released hides the window unless a child handled it.
    ReturnCodes OnKeyUp(int keyCode) override;
    // The children (and the animation queues) run; a shown modal window stops its earlier siblings.
    ReturnCodes Update(float seconds) override;
    // The darkening band, before the children, while shown.
    ReturnCodes Draw(CRenderState& state) override;

    // Raised by Show before the show animation; windows fill themselves here.
    virtual void OnShow() {}
    // Raised at the end of the latest Show's animation.
    virtual void OnShown() {}
    // Raised by Hide before the hide animation.
    virtual void OnHide() {}
    // Raised at the end of the latest Hide's animation; windows often detach themselves here.
    virtual void OnHidden() {}
    // From alpha 0 and scale 0.4 to full opacity and scale 1, then OnShown.
    virtual void PlayShowAnimation();
    // To alpha 0 and scale 1.3, then OnHidden.
    virtual void PlayHideAnimation();
    bool IsDarker() const { return m_darker; }
    void SetDarker(bool darker) { m_darker = darker; }
    bool IsEscClose() const { return m_escClose; }
    void SetEscClose(bool escClose) { m_escClose = escClose; }
    std::string GetOpenSound() const { return m_openSound; }
    void SetOpenSound(const std::string& sound) { m_openSound = sound; }
    std::string GetCloseSound() const { return m_closeSound; }
    void SetCloseSound(const std::string& sound) { m_closeSound = sound; }

    // Enables the window and plays the show animation and the open sound, shown or not.
    void Show();
    // Disables the window and plays the hide animation and the close sound, hidden or not.
    void Hide();
    bool IsShown() const { return m_shown; }
    bool IsModal() const { return m_modal; }
    void SetModal(bool modal) { m_modal = modal; }

protected:
    // Only the animation of the latest Show or Hide raises its hook.
    uint32_t GetAnimationSerial() const { return m_animationSerial; }

private:
    // The queue of one animation, a child of the window, destroyed when it has run.
    void PlayAnimation(bool show);
    ReturnCodes ModalResult(ReturnCodes walk) const { return m_modal ? ui::ReturnCodes_Handled : walk; }

    bool m_modal = false;
    bool m_shown = false;
    bool m_darker = false;
    bool m_escClose = false;
    std::string m_openSound;
    std::string m_closeSound;
    uint32_t m_animationSerial = 0;
};

}  // namespace QVX::stratum::ui
