/*
 * Keeps one lazily created dialog together with the button mode and answer callbacks of its latest
 * use; each SetButtons call replaces those of the call before.
 */
#include "frontend/ConfirmWindow.h"

CConfirmWindow* CConfirmWindow::Create() { return CreateWidget<CConfirmWindow>(); }

CConfirmWindow* CConfirmWindow::GetShared() {
    static CConfirmWindow* shared = nullptr;
    if (!shared) shared = Create();
    return shared;
}

CConfirmWindow::~CConfirmWindow() = default;

void CConfirmWindow::Init() { CWindowWidget::Init(); }

// Puts the pressed tag back to -1, so an answer given earlier is not taken for one to the new
// question.
void CConfirmWindow::SetButtons(int mode, Callback first, Callback second) {
    m_pressedTag = -1;
    m_mode = mode;
    m_first = std::move(first);
    m_second = std::move(second);
}

void CConfirmWindow::SetTexts(const std::string& titleId, const std::string& textId) {
    (void)titleId;
    (void)textId;
}

void CConfirmWindow::SetTextsFitted(const std::u16string& title, const std::u16string& text) {
    (void)title;
    (void)text;
}

void CConfirmWindow::ShowRaised() {}

void CConfirmWindow::OnHidden() {}
