/*
 * Keeps a map from type name to creator, filled in the constructor and then offered entry by entry
 * to the layout type factory. Direct calls to Create and the layout loader therefore go through
 * the same creators.
 */
#include "objects/decor/DecorFactory.h"

#include "objects/decor/BushDecor.h"
#include "objects/decor/CaveTrolleyDecor.h"
#include "objects/decor/FogDecor.h"
#include "objects/decor/TreeDecor.h"
#include "ui/WidgetTypeFactory.h"

namespace {

// Gives the static Create of each class one common signature, so that they fit in one map.
template <class T>
IBaseDecor* Make() {
    return T::Create();
}

}  // namespace

CDecorFactory& CDecorFactory::GetInstance() {
    static CDecorFactory factory;
    return factory;
}

CDecorFactory::CDecorFactory() {
    m_creators[CBushDecor::kTypeName] = &Make<CBushDecor>;
    m_creators[CTreeDecor::kTypeName] = &Make<CTreeDecor>;
    m_creators[CFogDecor::kTypeName] = &Make<CFogDecor>;
    m_creators[CCaveTrolleyDecor::kTypeName] = &Make<CCaveTrolleyDecor>;
    auto& layouts = QVX::stratum::ui::CWidgetTypeFactory::GetInstance();
    // The lambda keeps its own copy of the creator, and its stated return type turns the
    // IBaseDecor pointer into the widget pointer the layouts expect.
    for (const auto& [name, creator] : m_creators)
        layouts.Register(name, [creator = creator]() -> QVX::stratum::ui::CBaseWidget* { return creator(); });
}

IBaseDecor* CDecorFactory::Create(const std::string& type) const {
    auto it = m_creators.find(type);
    return it == m_creators.end() ? nullptr : it->second();
}
