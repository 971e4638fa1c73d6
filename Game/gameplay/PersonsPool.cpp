/*
 * Builds the persons once through the widget factory and hands the same objects to every level.
 * GetInstance makes and fills the pool on first use, and ResetForLevel cuts each person loose from
 * the last level before the next one takes it. ReleaseShared takes the pool apart, persons first.
 */
#include "gameplay/PersonsPool.h"

#include <string>
#include <utility>
#include <vector>

#include "core/GameApplication.h"
#include "core/Logger.h"
#include "core/ValuesStore.h"
#include "gameplay/FieldPerson.h"
#include "ui/BaseWidget.h"
#include "ui/WidgetTypeFactory.h"

namespace {

IFieldPerson* MakePersistent(const char* type) {
    auto* widget = QVX::stratum::ui::CWidgetTypeFactory::GetInstance().CreateByName(type);
    if (!widget) return nullptr;
    auto* person = dynamic_cast<IFieldPerson*>(widget);
    if (!person) {
        QVX::GetLog().WriteError(std::string("Persons pool: the widget type \"") + type + "\" is not a person");
        // Not persistent yet, so a plain Destroy does here, where ReleaseShared needs
        // DestroyPersistent.
        widget->Destroy();
        return nullptr;
    }
    widget->SetPersistent(true);
    return person;
}

CPersonsPool* g_pool = nullptr;

}  // namespace

CPersonsPool* CPersonsPool::GetInstance() {
    if (!g_pool) {
        g_pool = new CPersonsPool;
        g_pool->Create();
    }
    return g_pool;
}

void CPersonsPool::ReleaseShared() {
    CPersonsPool* pool = std::exchange(g_pool, nullptr);
    if (!pool) return;
    // The walk runs over a copy of the list, and the pool itself is deleted only after its last
    // person.
    std::vector<IFieldPerson*> persons = pool->m_workers;
    if (pool->m_morvane) persons.push_back(pool->m_morvane);
    for (IFieldPerson* person : persons) person->GetWidget()->DestroyPersistent();
    delete pool;
}

void CPersonsPool::Create() {
    m_morvane = MakePersistent(kMorvaneType);
    // Stays 0 without a configuration or the value, which gives a pool with no workers. A worker
    // that cannot be made is skipped, so m_workers holds no nulls but may be shorter than count.
    int count = 0;
    if (QVX::CValuesStore* config = QVX::CGameApplication::GetConfig()) config->GetInt("max_workers", count);
    for (int i = 0; i < count; ++i)
        if (IFieldPerson* worker = MakePersistent(kWorkerType)) m_workers.push_back(worker);
}

void CPersonsPool::Reset(IFieldPerson& person) {
    QVX::stratum::ui::CBaseWidget* widget = person.GetWidget();
    // Taken off the old parent's list too: that layer, deleted later, would still treat the
    // person as its child and cut it loose from the next level's layer.
    if (QVX::stratum::ui::CBaseWidget* parent = widget->GetParent()) parent->RemoveChild(widget);
    widget->SetColor(widget->GetColor(), true);
    person.ResetAction();
    // They point into the last field, whose points are gone.
    person.SetHomePoint(nullptr);
    person.SetFromPoint(nullptr);
    person.SetToPoint(nullptr);
}

void CPersonsPool::ResetForLevel() {
    if (m_morvane) Reset(*m_morvane);
    for (size_t i = 0; i < m_workers.size(); ++i) {
        Reset(*m_workers[i]);
        // The first worker's job is left as it is: of three workers, those at 1 and 2 get job 0.
        if (i > 0) m_workers[i]->SetJob(0);
    }
}
