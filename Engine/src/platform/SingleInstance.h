#pragma once
#include <string>

namespace QVX::platform {

// The one-copy rule: a lock file held with flock in the user's runtime folder.
class CSingleInstanceLock {
public:
    enum class Result { Acquired, HeldElsewhere, Unavailable };

    CSingleInstanceLock() = default;
    ~CSingleInstanceLock();
    CSingleInstanceLock(const CSingleInstanceLock&) = delete;
    CSingleInstanceLock& operator=(const CSingleInstanceLock&) = delete;

    // Unavailable when no safe runtime folder or lock file exists; the caller then runs anyway.
    Result Acquire(const std::string& name);
    void Release();

private:
    int m_fd = -1;
};

// Listens on a per-user local socket named after the window class, so a second start
// can ask this one to bring its window forward.
class CRaiseListener {
public:
    CRaiseListener() = default;
    ~CRaiseListener();
    CRaiseListener(const CRaiseListener&) = delete;
    CRaiseListener& operator=(const CRaiseListener&) = delete;

    bool Listen(const std::string& name);
    // Never blocks; true when another start of ours asked to raise the window.
    bool PollRaiseRequest();

private:
    int m_fd = -1;
    std::string m_path;
};

// Asks the running instance listening on the name to restore and raise its window, trying
// again for up to waitMilliseconds: a copy started in the same instant holds the lock before
// it listens. False when nothing listened there in that time.
bool AskRunningInstanceToRaise(const std::string& name, int waitMilliseconds = 0);

}  // namespace QVX::platform
