/*
 * Shows pages of item pictures and lets two arrows step through them, loading pictures for the
 * current page alone. Init finds the widgets, counts the pages, numbers the labels once and ends
 * in ShowPage, which sets arrows, counter and pictures from m_page. An arrow click goes through
 * Step, which drops the old page's pictures, moves m_page and calls ShowPage again. Missing
 * widgets are gathered into a single log message, and the window works on without them.
 */
#include "frontend/CollectiblesWindow.h"

#include <string>
#include <utility>

#include "core/EngineServices.h"
#include "core/Logger.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace ui = QVX::stratum::ui;

CCollectiblesWindow* CCollectiblesWindow::Create() { return CreateWidget<CCollectiblesWindow>(); }

CCollectiblesWindow* CCollectiblesWindow::s_instance = nullptr;

CCollectiblesWindow* CCollectiblesWindow::GetInstance() {
    if (!s_instance) s_instance = Create();
    return s_instance;
}

void CCollectiblesWindow::ReleaseShared() {
    // Emptied first, so GetInstance cannot return the window while it is being destroyed.
    if (CCollectiblesWindow* window = std::exchange(s_instance, nullptr)) window->DestroyPersistent();
}

CCollectiblesWindow::~CCollectiblesWindow() {
    // Only the shared window resets the pointer; another one from Create must not.
    if (s_instance == this) s_instance = nullptr;
}

void CCollectiblesWindow::Init() {
    InitPersistentLayout(kLayout);
    std::string missing;
    if (auto* close = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kCloseTag, true)))
        close->SetCallback([this](ui::CBaseWidget*, ui::CButtonWidget_EventType kind) {
            if (kind == ui::ButtonEvent_Clicked) Hide();
        });
    else
        missing += " 108";
    ui::CBaseWidget* section = GetChildByTag(kPagesTag, true);
    m_pages = section ? section->GetChildByTag(kPageContainerTag, false) : nullptr;
    m_page = 1;
    // The count comes from the container's children, but GetPageWidget finds a page by its tag, so
    // the pages must be tagged 1 up to the count.
    m_pageCount = m_pages ? static_cast<int>(m_pages->GetChildren().size()) : 0;
    if (!m_pages) missing += " 305 (with its page container 0)";
    m_counter = dynamic_cast<ui::CTextWidget*>(GetChildByTag(kCounterTag, true));
    m_secondText = dynamic_cast<ui::CTextWidget*>(GetChildByTag(kSecondTextTag, true));
    if (!m_counter) missing += " 400";
    // Must follow the page count: with m_pageCount still 0 the loop inside would number nothing.
    NumberItems();
    m_prev = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kPrevTag, true));
    m_next = dynamic_cast<ui::CButtonWidget*>(GetChildByTag(kNextTag, true));
    if (m_prev)
        m_prev->SetCallback([this](ui::CBaseWidget* button, ui::CButtonWidget_EventType kind) { OnPrevPage(button, kind); });
    else
        missing += " 110";
    if (m_next)
        m_next->SetCallback([this](ui::CBaseWidget* button, ui::CButtonWidget_EventType kind) { OnNextPage(button, kind); });
    else
        missing += " 111";
    if (!missing.empty())
        QVX::GetLog().WriteError(std::string("Collectibles: '") + kLayout + "' lacks the tags" + missing +
                                 "; the window goes without them");
    ShowPage();
}

ui::CBaseWidget* CCollectiblesWindow::GetPageWidget(int page) const {
    // Pages count from 1. A number outside the range gives null, and callers test for it.
    if (!m_pages || page < 1 || page > m_pageCount) return nullptr;
    return m_pages->GetChildByTag(page, true);
}

void CCollectiblesWindow::NumberItems() {
    // The number runs on across pages; an item without a label uses none up.
    int number = 1;
    for (int page = 1; page <= m_pageCount; ++page) {
        ui::CBaseWidget* pageWidget = GetPageWidget(page);
        if (!pageWidget) continue;
        for (ui::CBaseWidget* item : pageWidget->GetChildren()) {
            auto* label = dynamic_cast<ui::CTextWidget*>(item->GetChildByTag(kLabelTag, false));
            if (!label) continue;
            // The number goes into the label's template: "No. %s" becomes "No. 7" for the seventh
            // label.
            label->SetText(QVX::ReplaceAll(label->GetTemplateText(), u"%s", QVX::Utf8ToUtf16(std::to_string(number)),
                                           false));
            // Wraps after a full set: 44 % 45 + 1 is 45, and 45 % 45 + 1 is 1 again.
            number = number % kItemsPerSet + 1;
        }
    }
}

void CCollectiblesWindow::OnPrevPage(ui::CBaseWidget* button, int event) {
    if (event == ui::ButtonEvent_Clicked) Step(-1, button);
}

void CCollectiblesWindow::OnNextPage(ui::CBaseWidget* button, int event) {
    if (event == ui::ButtonEvent_Clicked) Step(1, button);
}

void CCollectiblesWindow::Step(int delta, ui::CBaseWidget* button) {
    const int target = m_page + delta;
    // A click that lands while the arrow still looks enabled must not leave the pages.
    if (target < 1 || target > m_pageCount) return;
    if (ui::CBaseWidget* page = GetPageWidget(m_page)) {
        // The old page must let go of its pictures before ShowPage asks the cache to free what is
        // unused, or they would still count as used.
        for (ui::CBaseWidget* item : page->GetChildren())
            if (auto* image = dynamic_cast<ui::CImageWidget*>(item)) image->SetTextureResource(nullptr);
        page->SetVisible(false);
    }
    m_page = target;
    if (ui::CBaseWidget* page = GetPageWidget(m_page)) page->SetVisible(true);
    // The end depends on the direction. With three pages, a step forward from 2 reaches 3, so the
    // next arrow goes off; a step back from 2 reaches 1 and turns off the previous one.
    const bool atEnd = delta < 0 ? m_page == 1 : m_page == m_pageCount;
    if (button) button->SetDisabled(atEnd);
    // A step leaves at least one page behind it, so the opposite arrow can be used again.
    if (ui::CBaseWidget* other = delta < 0 ? m_next : m_prev) other->SetDisabled(false);
    ShowPage();
}

void CCollectiblesWindow::ShowPage() {
    if (m_prev) {
        m_prev->SetVisible(true);
        // Both tests use ranges, so a window with one page, or with none, has both arrows off.
        m_prev->SetDisabled(m_page <= 1);
    }
    if (m_next) {
        m_next->SetVisible(true);
        m_next->SetDisabled(m_page >= m_pageCount);
    }
    if (m_counter) {
        m_counter->SetVisible(true);
        m_counter->SetText(QVX::Utf8ToUtf16(std::to_string(m_page) + "/" + std::to_string(m_pageCount)));
    }
    if (ui::CBaseWidget* page = GetPageWidget(m_page))
        for (ui::CBaseWidget* item : page->GetChildren())
            if (auto* image = dynamic_cast<ui::CImageWidget*>(item)) image->SetTexture(item->GetName());
    // Runs after the new pictures are set, so one that both pages use stays in the cache instead
    // of being freed and loaded again.
    if (QVX::CResourceManager* cache = QVX::SEngineServices::Get().cache)
        cache->ReleaseUnused();
    else
        QVX::SEngineServices::ReportMissing("resource cache", "pictures of other pages not freed");
}

void CCollectiblesWindow::OnHidden() {
    // Detached only, so the shared window keeps its page and can be shown again.
    if (ui::CBaseWidget* parent = GetParent()) parent->RemoveChild(this);
}
