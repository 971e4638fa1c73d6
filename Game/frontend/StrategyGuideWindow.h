#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "helpers/WindowWidget.h"

namespace QVX {
class CEvent;
}

namespace QVX::stratum::ui {
class CButtonWidget;
class CListViewWidget;
class CSliderWidget;
}  // namespace QVX::stratum::ui

// The strategy guide: a scrolling list of level links (the standard set, then the lux set) and
// beside it the page of the chosen level with its picture, hints, strategy and start stock.
// One window for the run, made on first use and kept out of the widget registry's sweep.
class CStrategyGuideWindow : public QVX::stratum::ui::CWindowWidget {
public:
    using Widget = QVX::stratum::ui::CBaseWidget;
    // Makes the window the collectibles button opens; it is made once and kept.
    using CollectiblesFactory = std::function<QVX::stratum::ui::CWindowWidget*()>;

    static constexpr const char* kLayout = "xml/screens/title/strategy_guide.xml";
    static constexpr const char* kTitleLayout1 = "xml/screens/title/strategy_guide_title_1.xml";
    static constexpr const char* kTitleLayout2 = "xml/screens/title/strategy_guide_title_2.xml";
    static constexpr const char* kLinkLayout = "xml/screens/title/strategy_guide_link.xml";
    static constexpr const char* kLevelLayout = "xml/screens/title/strategy_guide_level.xml";
    static constexpr int kCloseTag = 100;
    static constexpr int kCollectiblesTag = 987;
    static constexpr int kListTag = 1000;
    static constexpr int kListSliderTag = 101;
    static constexpr int kPageListTag = 1100;
    static constexpr int kPageSliderTag = 102;
    // In a link.
    static constexpr int kNumberTag = 1500;
    static constexpr int kLinkButtonTag = 1400;
    // In a level page.
    static constexpr int kPictureTag = 1100;
    static constexpr int kHintsTag = 1003;
    static constexpr int kHintsFrameTag = 1002;
    static constexpr int kBelowHintsTag = 1001;
    static constexpr int kStrategyTag = 1000;
    static constexpr int kResourcesTag = 999;
    static constexpr int kStandardLevels = 45;
    static constexpr int kLuxLevels = 15;
    static constexpr const char* kStandardName = "tarn";
    static constexpr const char* kLuxName = "lux";
    // Alpha first.
    static constexpr const char* kMarkerColor = "FF2dc1dc";

    // The one guide of the run, made on first call.
    static CStrategyGuideWindow* GetInstance();
    // Deletes the run's window (tests: it holds pictures of their cache).
    static void ReleaseShared();
    static void SetCollectiblesFactory(CollectiblesFactory factory);

    void Init() override;
    // Hides the recorded opener.
    void OnAddedToParent() override;

    // Shows the level's page with its link selected and scrolled to; the caller then shows the window.
    void SelectLevel(int32_t level, bool lux);
    // Builds the level's page.
    void ShowLevel(int32_t level, bool lux);

    // The window that opened the guide: hidden while the guide is up, shown again when it closes.
    void SetOpener(Widget* opener) { m_opener = opener; }
    Widget* GetOpener() const { return m_opener; }

    QVX::stratum::ui::CListViewWidget* GetList() const { return m_list; }
    QVX::stratum::ui::CListViewWidget* GetPageList() const { return m_pageList; }
    QVX::stratum::ui::CSliderWidget* GetListSlider() const { return m_listSlider; }
    QVX::stratum::ui::CSliderWidget* GetPageSlider() const { return m_pageSlider; }
    Widget* GetPage() const { return m_page; }
    QVX::stratum::ui::CButtonWidget* GetSelectedLink() const { return m_selected; }
    // The link of the level (null when the list has none), and its button.
    Widget* FindLink(int32_t level, bool lux) const;
    QVX::stratum::ui::CButtonWidget* FindLinkButton(int32_t level, bool lux) const;
    int32_t GetShownLevel() const { return m_shownLevel; }
    bool IsShownLux() const { return m_shownLux; }
    bool HasHints() const { return m_hasHints; }
    bool AreNumbersPlaced() const { return m_numbersPlaced; }

    // The strategy text as shown: tabs become spaces, hint markers "(A)" .. "(Z)" coloured.
    static std::u16string FormatStrategy(const std::u16string& text);

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CStrategyGuideWindow() = default;
    ~CStrategyGuideWindow() override;

    // The first time, the link numbers move above the links.
    void OnShown() override;
    // Detaches and gives the opener back.
    void OnHidden() override;
    // None: the guide is there at once.
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;

private:
    static CStrategyGuideWindow* s_instance;
    static CollectiblesFactory s_collectiblesFactory;

    void BuildList();
    void AddLinks(const char* setName, int count);
    void AddHeading(const char* layout);
    void OnButtonClicked(Widget* sender);
    void OnLinkClicked(const QVX::CEvent& event);
    void OpenCollectibles();
    void Select(QVX::stratum::ui::CButtonWidget* button);
    std::u16string StartResourcesText(int32_t level, bool lux) const;
    bool IsMobile() const { return m_edition == "mobile"; }

    Widget* m_opener = nullptr;
    std::string m_edition = "desktop";
    QVX::stratum::ui::CListViewWidget* m_list = nullptr;
    QVX::stratum::ui::CSliderWidget* m_listSlider = nullptr;
    QVX::stratum::ui::CListViewWidget* m_pageList = nullptr;
    QVX::stratum::ui::CSliderWidget* m_pageSlider = nullptr;
    Widget* m_page = nullptr;
    QVX::stratum::ui::CButtonWidget* m_selected = nullptr;
    QVX::stratum::ui::CWindowWidget* m_collectibles = nullptr;
    bool m_numbersPlaced = false;
    bool m_hasHints = false;
    int32_t m_shownLevel = 0;
    bool m_shownLux = false;
};
