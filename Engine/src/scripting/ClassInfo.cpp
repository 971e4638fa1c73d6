/*
 * Records links to base classes and answers questions by walking them recursively, which ends only
 * while no class reaches itself through its bases.
 */
#include "scripting/ClassInfo.h"

namespace QVX::stratum::scripting {

void CClassInfo::AddBase(const SBase& base) {
    if (!base.base || base.base == this) return;
    for (const SBase& b : m_bases)
        if (b.base == base.base) return;
    m_bases.push_back(base);
    // Copied once, here: marking the base tracked after this link is made does not reach this
    // class.
    if (base.base->tracked) tracked = true;
}

bool CClassInfo::IsA(const CClassInfo* other) const {
    if (other == this) return true;
    for (const SBase& b : m_bases)
        if (b.base->IsA(other)) return true;
    return false;
}

bool CClassInfo::HasProperties() const {
    for (const auto& m : m_members)
        if (m.second->kind == SMember::EKind::Property) return true;
    for (const SBase& b : m_bases)
        if (b.base->HasProperties()) return true;
    return false;
}

}  // namespace QVX::stratum::scripting
