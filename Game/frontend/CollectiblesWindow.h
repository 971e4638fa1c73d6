#pragma once
#include "helpers/WindowWidget.h"

namespace QVX::stratum::ui {
class CButtonWidget;
class CTextWidget;
}  // namespace QVX::stratum::ui

// Pages through pictures of the levels' collectible items, numbered 1 to 45 in page order.
// Only the shown page's pictures are loaded, so the many pictures never sit in memory at once.
class CCollectiblesWindow : public QVX::stratum::ui::CWindowWidget {
public:
    static constexpr const char* kLayout = "xml/screens/title/collectibles.xml";
    static constexpr int kPagesTag = 305;
    static constexpr int kPageContainerTag = 0;
    static constexpr int kLabelTag = 1;
    static constexpr int kCloseTag = 108;
    static constexpr int kPrevTag = 110;
    static constexpr int kNextTag = 111;
    static constexpr int kCounterTag = 400;
    static constexpr int kSecondTextTag = 401;
    // The labels count the items of one set of levels, then start again.
    static constexpr int kItemsPerSet = 45;

    static CCollectiblesWindow* Create();
    // The one window of the run, created on first use.
    static CCollectiblesWindow* GetInstance();
    // Deletes the run's window (tests: it holds pictures of their cache).
    static void ReleaseShared();

    void Init() override;
    void OnPrevPage(QVX::stratum::ui::CBaseWidget* button, int event);
    void OnNextPage(QVX::stratum::ui::CBaseWidget* button, int event);
    // Arrows and counter for the current page; its pictures loaded, what others left freed.
    void ShowPage();

    int GetPage() const { return m_page; }
    int GetPageCount() const { return m_pageCount; }
    QVX::stratum::ui::CBaseWidget* GetPageWidget(int page) const;
    // Text 401: found for layouts that place a caption there; the window leaves it as it is.
    QVX::stratum::ui::CTextWidget* GetSecondText() const { return m_secondText; }

protected:
    friend class QVX::stratum::ui::CBaseWidget;
    CCollectiblesWindow() = default;
    ~CCollectiblesWindow() override;

    void OnHidden() override;

private:
    static CCollectiblesWindow* s_instance;
    void Step(int delta, QVX::stratum::ui::CBaseWidget* button);
    void NumberItems();

    QVX::stratum::ui::CBaseWidget* m_pages = nullptr;
    QVX::stratum::ui::CButtonWidget* m_prev = nullptr;
    QVX::stratum::ui::CButtonWidget* m_next = nullptr;
    QVX::stratum::ui::CTextWidget* m_counter = nullptr;
    QVX::stratum::ui::CTextWidget* m_secondText = nullptr;
    int m_page = 1;
    int m_pageCount = 0;
};
