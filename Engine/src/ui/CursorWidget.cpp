#include "ui/CursorWidget.h"

#include "ui/ImageWidget.h"

namespace QVX::stratum::ui {

CCursorWidget* CCursorWidget::Create() { return CreateWidget<CCursorWidget>(); }

CCursorWidget::~CCursorWidget() {
    if (m_image) m_image->SetDestroyCallback(nullptr);
}

void CCursorWidget::Init() {
    CBaseWidget::Init();
    m_image = CImageWidget::Create();
    // DestroyChildren may end the image; the cursor must not use it afterwards.
    m_image->SetDestroyCallback([this] { m_image = nullptr; });
    AddChild(m_image);
}

void CCursorWidget::SetTexture(const std::string& path) {
    if (!m_image) return;
    m_image->SetTexture(path);
    SetSize(m_image->GetSize());
}

}  // namespace QVX::stratum::ui
