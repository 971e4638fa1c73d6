/*
 * Maps type names to creator functions in a single shared factory. Its constructor enters the
 * built-in types through the same Register that later callers use, so a built-in can be replaced
 * or removed like any other. CreateByName runs the creator found under the name, and callers must
 * be ready for null.
 */
#include "ui/WidgetTypeFactory.h"

#include "core/Logger.h"
#include "ui/AreaWidget.h"
#include "ui/BaseWidget.h"
#include "ui/ButtonWidget.h"
#include "ui/CheckboxWidget.h"
#include "ui/ImageWidget.h"
#include "ui/InputTextWidget.h"
#include "ui/ListViewWidget.h"
#include "ui/SliderWidget.h"
#include "ui/TextButtonWidget.h"
#include "ui/TextWidget.h"

namespace QVX::stratum::ui {

CWidgetTypeFactory& CWidgetTypeFactory::GetInstance() {
    // Constructed on the first call, so the built-in types are present before a caller can
    // register its own.
    static CWidgetTypeFactory factory;
    return factory;
}

CWidgetTypeFactory::CWidgetTypeFactory() {
    Register("container", [] { return CBaseWidget::Create(); });
    Register("image", [] { return CImageWidget::Create(); });
    Register("text", [] { return CTextWidget::Create(); });
    Register("text_button", [] { return CTextButtonWidget::Create(); });
    Register("button", [] { return CButtonWidget::Create(); });
    Register("checkbox", [] { return CCheckboxWidget::Create(); });
    Register("area", [] { return CAreaWidget::Create(); });
    Register("slider", [] { return CSliderWidget::Create(); });
    Register("list", [] { return CListViewWidget::Create(); });
    Register("input_text", [] { return CInputTextWidget::Create(); });
}

void CWidgetTypeFactory::Register(const std::string& name, Creator creator) {
    // An empty creator removes the name instead of being stored, so CreateByName never calls an
    // empty std::function, which would throw.
    if (!creator) {
        m_creators.erase(name);
        return;
    }
    m_creators[name] = std::move(creator);
}

bool CWidgetTypeFactory::IsRegistered(const std::string& name) const { return m_creators.count(name) != 0; }

CBaseWidget* CWidgetTypeFactory::CreateByName(const std::string& name) const {
    auto it = m_creators.find(name);
    if (it == m_creators.end()) {
        GetLog().WriteError("Unknown widget type \"" + name + "\" - nothing is created for it");
        return nullptr;
    }
    return it->second();
}

}  // namespace QVX::stratum::ui
