#pragma once
#include <functional>
#include <utility>

#include "helpers/WindowWidget.h"

namespace QVX::stratum::helpers {
class CActionQueue;
}

// The credits: an endless upward scroll of the credits over two slideshows of pictures, each
// showing a new random picture every few seconds. Opened from the options window and after the
// last level of a set, which may ask for the closing message over them.
class CCreditsWindow : public QVX::stratum::ui::CWindowWidget {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kLayout = "xml/screens/common/credits.xml";
    static constexpr int kScrollTag = 300;
    static constexpr int kGroupATag = 301;
    static constexpr int kGroupBTag = 302;
    static constexpr int kCloseTag = 400;
    static constexpr int kNoticeTag = 888;
    // The configuration string shown in text 888.
    static constexpr const char* kNoticeKey = "credits_notice";
    // The scroll starts just below the canvas and rises this far in kScrollSeconds.
    static constexpr float kCanvasHeight = 768.0f;
    static constexpr float kScrollSeconds = 30.0f;
    static constexpr float kPictureSeconds = 5.0f;

    static CCreditsWindow* Create();
    // The one credits window of the run, created on first use.
    static CCreditsWindow* GetInstance();
    // Deletes the run's window (tests: it holds pictures of their cache).
    static void ReleaseShared();

    void Init() override;
    // With RENDER_CHANGE_AFTER the window and both picture groups take the canvas size.
    void OnRenderChange(QVX::RenderChangeType type) override;

    virtual bool IsFinalMessage() const { return m_finalMessage; }
    // The closing message is shown once, the next time the window has appeared.
    virtual void SetFinalMessage(bool finalMessage) { m_finalMessage = finalMessage; }
    // Run once, after the window has closed and the profile is saved.
    void SetCloseCallback(Callback callback) { m_closeCallback = std::move(callback); }

    // A new random pair of pictures fades in, the previous pair out; then again in 5 s.
    void ShowNextPictures();

    QVX::stratum::ui::CBaseWidget* GetScrollBox() const { return m_scrollBox; }
    QVX::stratum::ui::CBaseWidget* GetShownA() const { return m_shownA; }
    QVX::stratum::ui::CBaseWidget* GetShownB() const { return m_shownB; }
    QVX::stratum::helpers::CActionQueue* GetScrollQueue() const { return m_scrollQueue; }
    QVX::stratum::helpers::CActionQueue* GetSlideQueue() const { return m_slideQueue; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CCreditsWindow() = default;
    ~CCreditsWindow() override;

    void OnShow() override;
    void OnShown() override;
    void OnHidden() override;
    // None: the credits are there at once.
    void PlayShowAnimation() override;

private:
    static CCreditsWindow* s_instance;
    void StartScroll();
    // Picture of the group at a random index, null for an empty group.
    static QVX::stratum::ui::CBaseWidget* RandomPicture(QVX::stratum::ui::CBaseWidget* group, int count);

    bool m_finalMessage = false;
    QVX::stratum::ui::CBaseWidget* m_scrollBox = nullptr;
    QVX::stratum::ui::CBaseWidget* m_groupA = nullptr;
    QVX::stratum::ui::CBaseWidget* m_groupB = nullptr;
    QVX::stratum::ui::CBaseWidget* m_shownA = nullptr;
    QVX::stratum::ui::CBaseWidget* m_shownB = nullptr;
    Callback m_closeCallback;
    int m_countA = 0;
    int m_countB = 0;
    QVX::stratum::helpers::CActionQueue* m_scrollQueue = nullptr;
    QVX::stratum::helpers::CActionQueue* m_slideQueue = nullptr;
};
