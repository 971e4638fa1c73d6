#pragma once
#include <cstddef>
#include <deque>
#include <string>

#include "core/Vector.h"
#include "gameplay/DialogRemark.h"
#include "helpers/WindowWidget.h"

namespace QVX::stratum::helpers {
class CActionQueue;
}
namespace QVX::stratum::ui {
class CImageWidget;
class CTextWidget;
}  // namespace QVX::stratum::ui

// The story dialogue of a level: two portraits face each other and the queued lines appear one
// after another in speech bubbles that slide down, stay their time and slide up again; a line
// may give a speaker a new picture with a short cross-fade. Scripts fill and show it; it hides
// itself after the last line, and a click skips to the next one. Each level makes its own.
class CDialogWindow : public QVX::stratum::ui::CWindowWidget {
public:
    using ReturnCodes = QVX::stratum::ui::ReturnCodes;
    static constexpr const char* kLayoutPath = "xml/screens/game/dialog.xml";
    static constexpr int kBackgroundTag = 1000;
    static constexpr int kLeftPortraitTag = 1001;
    static constexpr int kRightPortraitTag = 1002;
    static constexpr int kLeftBubbleTag = 1003;
    static constexpr int kRightBubbleTag = 1004;
    static constexpr int kLeftOverlayTag = 1011;
    static constexpr int kRightOverlayTag = 1012;
    static constexpr int kBubbleTextTag = 0;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kFadeDelaySeconds = 0.1f;
    static constexpr float kOpenFadeSeconds = 0.3f;
    static constexpr float kOpenStretchSeconds = 0.7f;

    // Constructed, initialised and registered; the caller gives it a parent.
    static CDialogWindow* Create();
    // Frees a window for good: it is persistent, so detaching or destroying it never deletes it.
    static void Free(CDialogWindow* window);
    // Windows alive in the process, to show that levels free theirs.
    static size_t GetInstanceCount() { return s_instances; }

    // The layout with its parts by tag, persistent, Escape off, layer 1; no lines.
    void Init() override;
    // Any release delivered to the shown window ends the running line and its picture changes.
    ReturnCodes OnMouseUp(const QVX::Vector& point, int button) override;
    // The level's info panel hides.
    void OnShow() override;
    // The first line starts.
    void OnShown() override;
    // From a vertical line: it fades in while it widens with a spring.
    void PlayShowAnimation() override;

    // A new dialogue: the running line ends without starting another, the queue empties, and
    // each side takes its picture (an empty path hides that side's portrait).
    void InitDialog(const std::string& leftPortrait, const std::string& rightPortrait);
    // Appends a line; the text id is looked up now.
    void AddRemark(bool left, const std::string& textId, float seconds, const std::string& speakerPortrait);
    void AddRemarkWithOppositeChange(bool left, const std::string& textId, float seconds,
                                     const std::string& speakerPortrait, const std::string& oppositePortrait);
    // Shows the window that many seconds later; the wait runs under the parent, so a hidden
    // window is reached too.
    void ShowDelayed(float seconds);
    void SetBG(const std::string& path);
    // The front line slides in, or the window hides when none is left.
    void ShowNextRemark();

    size_t GetRemarkCount() const { return m_remarks.size(); }
    bool IsLinePlaying() const { return m_lineQueue != nullptr; }
    QVX::stratum::ui::CImageWidget* GetBackground() const { return m_background; }
    QVX::stratum::ui::CImageWidget* GetPortrait(bool left) const { return left ? m_leftPortrait : m_rightPortrait; }
    QVX::stratum::ui::CImageWidget* GetOverlay(bool left) const { return left ? m_leftOverlay : m_rightOverlay; }
    QVX::stratum::ui::CBaseWidget* GetBubble(bool left) const { return left ? m_leftBubble : m_rightBubble; }
    QVX::stratum::ui::CTextWidget* GetText(bool left) const { return left ? m_leftText : m_rightText; }
    QVX::Vector GetBubbleHome(bool left) const { return left ? m_leftHome : m_rightHome; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CDialogWindow();
    ~CDialogWindow() override;

private:
    void FindParts();
    // A cross-fade of the portrait to the picture, in the queue the slot keeps.
    void ChangePortrait(QVX::stratum::ui::CImageWidget* portrait, QVX::stratum::ui::CImageWidget* overlay,
                        const std::string& path, QVX::stratum::helpers::CActionQueue*& slot);
    // Stopping finishes what the queue still holds, end callback included.
    static void StopQueue(QVX::stratum::helpers::CActionQueue* queue);
    void StopPortraitQueues();
    std::u16string LookUp(const std::string& textId) const;

    static size_t s_instances;

    std::deque<SDialogRemark> m_remarks;
    QVX::stratum::ui::CImageWidget* m_leftPortrait = nullptr;
    QVX::stratum::ui::CImageWidget* m_rightPortrait = nullptr;
    QVX::stratum::ui::CImageWidget* m_leftOverlay = nullptr;
    QVX::stratum::ui::CImageWidget* m_rightOverlay = nullptr;
    QVX::stratum::ui::CBaseWidget* m_leftBubble = nullptr;
    QVX::stratum::ui::CBaseWidget* m_rightBubble = nullptr;
    QVX::stratum::ui::CTextWidget* m_leftText = nullptr;
    QVX::stratum::ui::CTextWidget* m_rightText = nullptr;
    QVX::Vector m_leftHome;
    QVX::Vector m_rightHome;
    QVX::stratum::helpers::CActionQueue* m_lineQueue = nullptr;
    QVX::stratum::helpers::CActionQueue* m_speakerQueue = nullptr;
    QVX::stratum::helpers::CActionQueue* m_oppositeQueue = nullptr;
    QVX::stratum::ui::CImageWidget* m_background = nullptr;
};
