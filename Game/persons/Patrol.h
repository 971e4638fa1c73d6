#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Vector.h"
#include "gameplay/WidgetRef.h"

struct SGamePoint;
class CPerson;

namespace QVX::stratum::helpers {
class CActionQueue;
}

// One point of a scripted walk: the road point, the wait there, its place when added, its rank.
struct SPatrolPoint {
    int32_t pointId = 0;
    float wait = 0.0f;
    QVX::Vector position;
    int32_t order = 0;
};

// The scripted walk of a guard, a mummy or a walking NPC: the points sorted by their order on
// the first step, walked back and forth or round a loop, with the pending wait at a point.
class CPatrol {
public:
    // A bad point (none, or not one of the current level's road points) is reported and left
    // out; a negative or non-finite wait becomes 0, reported.
    void Add(const SGamePoint* point, float wait, int32_t order, const char* who);
    // The points gone (the walk ends at its next arrival); the walk stays started.
    void Clear();

    // One step of the walk: nothing below two points; the first step sorts the points and puts
    // the person on the first; then the person is sent to the next point. True when it was sent.
    // `started` runs once, after the person was put on the first point.
    bool Step(CPerson& person, bool loop, const std::function<void()>& started = nullptr);

    // Sleeps the current point's wait on the person, then runs `next`; a pending wait is dropped first.
    void Wait(CPerson& person, std::function<void()> next);
    // Wait, then the person's Run() while it lives.
    template <class TPerson>
    void WaitThenRun(TPerson& person) {
        const CWidgetRef<TPerson> self(&person);
        Wait(person, [self] {
            if (TPerson* walker = self.Get()) walker->Run();
        });
    }
    // A pending wait dropped, so that its `next` never runs.
    void DropWait();

    size_t GetCount() const { return m_points.size(); }
    const std::vector<SPatrolPoint>& GetPoints() const { return m_points; }
    bool IsStarted() const { return m_started; }
    void MarkStarted() { m_started = true; }
    int32_t GetIndex() const { return m_index; }
    bool IsForward() const { return m_forward; }
    // The point at the index; null when there is none.
    const SPatrolPoint* Current() const;
    bool HasPendingWait() const { return m_wait.Get() != nullptr; }

private:
    void Advance(bool loop);

    std::vector<SPatrolPoint> m_points;
    bool m_started = false;
    int32_t m_index = 0;
    bool m_forward = true;
    CWidgetRef<QVX::stratum::helpers::CActionQueue> m_wait;
};
