/*
 * Turns a list of road points into a walk, one Step per leg: Advance picks the next index and the
 * person's GoToPoint does the walking. The first Step sorts the list once, so points added later
 * stay at the end whatever their order. Nothing here notices an arrival; the person's own code has
 * to call Step, or Wait and then Step, each time. A pending wait is a queue hung on the person,
 * and the patrol keeps just a reference to it.
 */
#include "persons/Patrol.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Logger.h"
#include "gameplay/Field.h"
#include "gameplay/GamePoint.h"
#include "gameplay/SceneDuskmoor.h"
#include "helpers/ActionQueue.h"
#include "helpers/CallbackAction.h"
#include "helpers/SleepAction.h"
#include "persons/Person.h"

using QVX::stratum::helpers::CActionQueue;

void CPatrol::Add(const SGamePoint* point, float wait, int32_t order, const char* who) {
    if (!point) {
        QVX::GetLog().WriteError(std::string(who) + ": AddPoint without a point - ignored");
        return;
    }
    if (const CSceneDuskmoor* scene = CSceneDuskmoor::GetCurrent()) {
        const std::vector<SGamePoint*>& points = scene->GetField().GetPoints();
        // The id must lead back to this very object, since GoToPoint later finds the point by its
        // id alone.
        if (point->id < 0 || size_t(point->id) >= points.size() || points[size_t(point->id)] != point) {
            QVX::GetLog().WriteError(std::string(who) + ": AddPoint with a point that is no road point of the level - ignored");
            return;
        }
    }
    if (!std::isfinite(wait) || wait < 0.0f) {
        QVX::GetLog().WriteError(std::string(who) + ": AddPoint wait " + std::to_string(wait) +
                                 " is not a time - 0 is used");
        wait = 0.0f;
    }
    m_points.push_back({point->id, wait, point->position, order});
}

void CPatrol::Clear() {
    m_points.clear();
    DropWait();
}

const SPatrolPoint* CPatrol::Current() const {
    if (m_index < 0 || size_t(m_index) >= m_points.size()) return nullptr;
    return &m_points[size_t(m_index)];
}

void CPatrol::Advance(bool loop) {
    const int32_t count = static_cast<int32_t>(m_points.size());
    if (loop) {
        m_index = m_index + 1 >= count ? 0 : m_index + 1;
        return;
    }
    if (m_forward) {
        // With three points the indexes run 0, 1, 2, 1, 0, 1: past the end it turns to count - 2,
        // and below zero to 1. Both turns need at least two points, which Step checks.
        if (++m_index >= count) {
            m_forward = false;
            m_index = count - 2;
        }
    } else if (--m_index < 0) {
        m_index = 1;
        m_forward = true;
    }
}

bool CPatrol::Step(CPerson& person, bool loop, const std::function<void()>& started) {
    if (m_points.size() < 2) return false;
    if (!m_started) {
        // Stable, so points of equal order keep the order they were added in.
        std::stable_sort(m_points.begin(), m_points.end(),
                         [](const SPatrolPoint& a, const SPatrolPoint& b) { return a.order < b.order; });
        m_started = true;
        const SPatrolPoint& first = m_points.front();
        person.SetPosition(first.position);
        person.SetCurrentPointId(first.pointId);
        // PlaceAtPoint logs an error outside a level, where the stored position has to do.
        if (CSceneDuskmoor::GetCurrent()) person.PlaceAtPoint(first.pointId);
        m_index = 0;
        m_forward = true;
        if (started) started();
    }
    Advance(loop);
    person.GoToPoint(m_points[size_t(m_index)].pointId);
    return true;
}

void CPatrol::Wait(CPerson& person, std::function<void()> next) {
    DropWait();
    const SPatrolPoint* here = Current();
    CActionQueue* queue = CActionQueue::Create();
    queue->AddAction(QVX::stratum::helpers::CSleepAction::Create(here ? here->wait : 0.0f));
    queue->AddAction(QVX::stratum::helpers::CCallbackAction::Create(std::move(next)));
    person.AddChild(queue);
    m_wait.Set(queue);
}

void CPatrol::DropWait() {
    if (CActionQueue* queue = m_wait.Get()) queue->Destroy();
    m_wait.Reset();
}
