#pragma once
#include <vector>

class IFieldPerson;

// The hero and the workers, made once for the whole run and reused by every level: they are
// persistent widgets, so destroying a level never deletes them.
class CPersonsPool {
public:
    // Widget type names the pool creates by; the persons register them.
    static constexpr const char* kMorvaneType = "morvane";
    static constexpr const char* kWorkerType = "worker";

    // Made and filled on first use.
    static CPersonsPool* GetInstance();
    // Frees the pool and its persons (their pictures come from the cache they were made with);
    // the next GetInstance makes and fills a new one.
    static void ReleaseShared();

    CPersonsPool() = default;
    CPersonsPool(const CPersonsPool&) = delete;
    CPersonsPool& operator=(const CPersonsPool&) = delete;

    // The hero and "max_workers" workers (0 when absent), all persistent, in creation order.
    void Create();
    // At the start of every level load: every person detached from the last level, its colour
    // re-applied, its order and its points of the last field dropped; workers after the first
    // out of play.
    void ResetForLevel();

    IFieldPerson* GetMorvane() const { return m_morvane; }
    const std::vector<IFieldPerson*>& GetWorkers() const { return m_workers; }

private:
    static void Reset(IFieldPerson& person);

    std::vector<IFieldPerson*> m_workers;
    IFieldPerson* m_morvane = nullptr;
};
