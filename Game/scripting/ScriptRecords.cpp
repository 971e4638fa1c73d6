#include "scripting/ScriptRecords.h"

#include "gameplay/GamePoint.h"
#include "scripting/Binder.h"

CScriptRecords& CScriptRecords::GetInstance() {
    // Never destroyed: the script state outlives every static.
    static CScriptRecords* instance = new CScriptRecords();
    return *instance;
}

void CScriptRecords::Keep(SGamePoint* point) { m_points.push_back(point); }

void CScriptRecords::Keep(CFunicularPoint* record) { m_funiculars.emplace_back(record); }

void CScriptRecords::Keep(CInventory* inventory) { m_inventories.emplace_back(inventory); }

void CScriptRecords::Release() {
    // The points' and inventories' own deletion tells the binder; the funicular record has no hook.
    for (SGamePoint* point : m_points) SGamePoint::Delete(point);
    m_points.clear();
    auto& binder = QVX::stratum::scripting::CBinder::GetInstance();
    for (const auto& record : m_funiculars) binder.ObjectDestroyed(record.get());
    m_funiculars.clear();
    m_inventories.clear();
}
