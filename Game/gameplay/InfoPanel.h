#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/Color.h"
#include "core/Vector.h"
#include "gameplay/InfoPanelLines.h"
#include "ui/BaseWidget.h"

namespace QVX::stratum::helpers {
class CActionQueue;
}
namespace QVX::stratum::ui {
class CImageWidget;
class CTextWidget;
}  // namespace QVX::stratum::ui

// The in-game hover and message panel: a framed box near a point that shows one localised
// message or an object's description, a title and up to five lines of a caption and up to five
// item icons with counts. Whoever shows it first hands it a content callback that fills it.
class CInfoPanel : public QVX::stratum::ui::CBaseWidget, public IInfoPanelLines {
public:
    using Widget = QVX::stratum::ui::CBaseWidget;
    using ContentCallback = std::function<void()>;

    static constexpr const char* kLayoutPath = "xml/screens/game/panel_info.xml";
    static constexpr int kBackdropTag = 200;
    static constexpr int kTitleTag = 400;
    static constexpr int kFirstCaptionTag = 401;
    static constexpr int kMessageTag = 500;
    static constexpr int kLineCount = 5;
    static constexpr int kItemCount = 5;
    // Hot spots of the placed panel: hanging above the point, or below it.
    static constexpr int kHotSpotAbove = 7;
    static constexpr int kHotSpotBelow = 1;
    static constexpr float kShowDelaySeconds = 0.5f;
    static constexpr float kFadeSeconds = 0.16f;
    static constexpr int32_t kFadeEasing = 17;
    static constexpr float kOffsetY = 70.0f;
    // The room above the point a panel needs besides its own height.
    static constexpr float kRoomAbove = 100.0f;
    static constexpr float kMessageOffsetY = 20.0f;
    static constexpr float kCaptionGap = 10.0f;
    static constexpr float kBackdropMarginX = 48.0f;
    static constexpr float kBackdropBaseHeight = 95.0f;
    static constexpr float kBackdropLineHeight = 35.0f;
    static constexpr float kBackdropOpacity = 200.0f;
    // Caption kinds besides the need, gives and text lines.
    static constexpr int kStockLine = 1;
    static constexpr int kBrokenLine = 3;
    static constexpr int kRepairLine = 4;
    static constexpr int kWillGiveLine = 5;
    static constexpr int kUpgradeLine = 6;

    static CInfoPanel* Create();

    // The layout and its values, the parts found by tag, transparent, no content.
    void Init() override;

    // Run, then dropped, just before the panel shows.
    void SetContentCallback(ContentCallback callback);
    // The same for a callback that reaches into `owner`: once the owner is released the callback
    // is dropped unrun and a waiting show is called off.
    void SetContentCallback(ContentCallback callback, const Widget* owner);
    bool HasContentCallback() const { return static_cast<bool>(m_content); }
    // Fills and shows the panel near the point (centred canvas coordinates), after half a second
    // unless immediate; an immediate show calls off a running show and hide.
    void Show(const QVX::Vector& position, bool immediate);
    // Fades out; a show still waiting is called off.
    void Hide();
    // The localised text alone, at once, just below the mouse.
    void ShowMessage(const std::string& id);

    // ---- the lines ----
    // Every line's items gone and its caption, icons and counts hidden; kinds stay.
    void ClearLines() override;
    // Both the title and the message get the localised text.
    void SetTitle(const std::string& id) override;
    // Shows the line's caption with the kind's text and colour (kind 7: the id given); any
    // other kind is only stored. Lines outside 0 to 4 are ignored.
    void SetLineCaption(int line, int kind, const std::string& id) override;
    // The line's next icon with "x" and the count, in the not-enough colour when lacking or not
    // held. A sixth item, or a line outside 0 to 4, is ignored.
    void AddLineItem(int line, const std::string& item, int count, bool lacking) override;
    // Hides the empty lines (a kind-7 line stays), then sizes the backdrop around the rest.
    void Layout() override;

    // ---- what the panel shows ----
    Widget* GetBackdrop() const { return m_backdrop; }
    QVX::stratum::ui::CTextWidget* GetTitle() const { return m_title; }
    QVX::stratum::ui::CTextWidget* GetMessage() const { return m_message; }
    // Null for a line outside 0 to 4 or one the layout lacks.
    QVX::stratum::ui::CTextWidget* GetCaption(int line) const;
    QVX::stratum::ui::CImageWidget* GetIcon(int line, int slot) const;
    QVX::stratum::ui::CTextWidget* GetCount(int line, int slot) const;
    int GetLineKind(int line) const;
    int GetLineItemCount(int line) const;
    QVX::Color GetMessageColor() const { return m_messageColor; }
    QVX::Color GetEnoughColor() const { return m_enoughColor; }
    QVX::Color GetNotEnoughColor() const { return m_notEnoughColor; }
    float GetLineItemsSpacing() const { return m_itemsSpacing; }
    const QVX::Vector& GetRequestedPosition() const { return m_requested; }
    bool IsShowRunning() const { return m_showAnimation != nullptr; }
    bool IsHideRunning() const { return m_hideAnimation != nullptr; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CInfoPanel() = default;
    ~CInfoPanel() override;

private:
    struct SLine {
        QVX::stratum::ui::CTextWidget* caption = nullptr;
        QVX::stratum::ui::CImageWidget* icons[kItemCount] = {};
        QVX::stratum::ui::CTextWidget* counts[kItemCount] = {};
        int kind = -1;
        int items = 0;
    };

    void ReadValues();
    void FindParts();
    // The show animation's step before the fade: fill, then place. False when the content's owner
    // is gone and the show is called off.
    bool RunContent();
    void Place();
    void DestroyAnimation(QVX::stratum::helpers::CActionQueue*& animation);
    bool IsLine(int line, const char* what);
    std::u16string Localised(const std::string& id) const;

    ContentCallback m_content;
    const Widget* m_contentOwner = nullptr;
    uint64_t m_contentOwnerSerial = 0;
    QVX::Vector m_requested;
    Widget* m_backdrop = nullptr;
    QVX::stratum::ui::CTextWidget* m_title = nullptr;
    QVX::stratum::ui::CTextWidget* m_message = nullptr;
    QVX::Color m_messageColor;
    QVX::Color m_enoughColor;
    QVX::Color m_notEnoughColor;
    SLine m_lines[kLineCount];
    QVX::stratum::helpers::CActionQueue* m_showAnimation = nullptr;
    QVX::stratum::helpers::CActionQueue* m_hideAnimation = nullptr;
    float m_itemsSpacing = 0.0f;
    bool m_badLineReported = false;
};
