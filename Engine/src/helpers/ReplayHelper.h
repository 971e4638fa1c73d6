#pragma once
#include <deque>
#include <functional>
#include <vector>

#include "core/Vector.h"
#include "helpers/ReplayEvent.h"

namespace QVX::stratum::helpers {

// Records the mouse and the keys with their timing, or plays such a record back through their
// handlers.
// Both modes are off after construction; only a test harness turns one on.
class CReplayHelper {
public:
    using MoveHandler = std::function<void(const Vector&)>;
    using ButtonHandler = std::function<void(const Vector&, int)>;
    // The virtual key and the character the press typed (0: none).
    using KeyDownHandler = std::function<void(int, char16_t)>;
    using KeyUpHandler = std::function<void(int)>;

    CReplayHelper();
    virtual ~CReplayHelper() = default;

    virtual MoveHandler GetMouseMoveCallback() const { return m_onMove; }
    virtual void SetMouseMoveCallback(const MoveHandler& f) { m_onMove = f; }
    virtual ButtonHandler GetMouseDownCallback() const { return m_onDown; }
    virtual void SetMouseDownCallback(const ButtonHandler& f) { m_onDown = f; }
    virtual ButtonHandler GetMouseUpCallback() const { return m_onUp; }
    virtual void SetMouseUpCallback(const ButtonHandler& f) { m_onUp = f; }
    KeyDownHandler GetKeyDownCallback() const { return m_onKeyDown; }
    void SetKeyDownCallback(const KeyDownHandler& f) { m_onKeyDown = f; }
    KeyUpHandler GetKeyUpCallback() const { return m_onKeyUp; }
    void SetKeyUpCallback(const KeyUpHandler& f) { m_onKeyUp = f; }

    // While recording: a wait record with the time since the last event, then the event.
    void OnMouseMove(const Vector& position);
    void OnMouseDown(const Vector& position, int button);
    void OnMouseUp(const Vector& position, int button);
    void OnKeyDown(int key, char16_t typed);
    void OnKeyUp(int key);

    // First thing of every frame: counts time while recording, dispatches at most one due
    // event while replaying.
    void Update(float seconds);

    bool IsRecording() const { return m_recording; }
    // Starting a recording keeps what was recorded before; the first wait counts from here.
    void SetRecording(bool recording);
    bool IsReplaying() const { return m_replaying; }
    // Starts playing the queue from a clock of 0.
    void StartReplay();
    const std::vector<SReplayEvent>& GetRecorded() const { return m_recorded; }
    void ClearRecorded() { m_recorded.clear(); }
    // Appends records to the replay queue.
    void QueueEvents(const std::vector<SReplayEvent>& events);
    size_t GetQueuedCount() const { return m_queue.size(); }
    float GetReplayClock() const { return m_replayClock; }

private:
    void Record(const SReplayEvent& event);
    void Dispatch(const SReplayEvent& event);
    void EndReplay();

    std::vector<SReplayEvent> m_recorded;
    std::deque<SReplayEvent> m_queue;
    bool m_recording = false;
    float m_sinceLastEvent = 0.0f;
    MoveHandler m_onMove;
    ButtonHandler m_onDown;
    ButtonHandler m_onUp;
    KeyDownHandler m_onKeyDown;
    KeyUpHandler m_onKeyUp;
    bool m_replaying = false;
    float m_replayClock = 0.0f;
};

}  // namespace QVX::stratum::helpers
