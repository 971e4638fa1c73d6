/*
 * Turns input into a list of timed records and plays such a list back. Each recorded event is
 * preceded by a wait record, and Update measures that time while recording or spends it from the
 * front of the queue while replaying. Recorded and queued events are separate lists, so a
 * recording is replayed only after it is passed to QueueEvents.
 */
#include "helpers/ReplayHelper.h"

#include "core/EngineServices.h"
#include "core/InputManager.h"
#include "platform/Console.h"

namespace QVX::stratum::helpers {

namespace {

SReplayEvent EventAt(int32_t type, const Vector& position, int button) {
    SReplayEvent e;
    e.type = type;
    e.button = button;
    e.x = position.x;
    e.y = position.y;
    e.z = position.z;
    return e;
}

}  // namespace

CReplayHelper::CReplayHelper() = default;

void CReplayHelper::SetRecording(bool recording) {
    // Only the switch from off to on restarts the count; a repeated call while recording must not
    // lose elapsed time.
    if (recording && !m_recording) m_sinceLastEvent = 0.0f;
    m_recording = recording;
}

// Does not touch the queue: if it is still empty at the next Update, the replay ends there.
void CReplayHelper::StartReplay() {
    m_replaying = true;
    m_replayClock = 0.0f;
}

void CReplayHelper::QueueEvents(const std::vector<SReplayEvent>& events) {
    m_queue.insert(m_queue.end(), events.begin(), events.end());
}

void CReplayHelper::Record(const SReplayEvent& event) {
    if (!m_recording) return;
    // A click 0.5 seconds after the last event is stored as a wait of 0.5 followed by the click;
    // two events in one frame get a wait of 0 between them.
    SReplayEvent wait;
    wait.type = SReplayEvent::Wait;
    wait.wait = m_sinceLastEvent;
    m_recorded.push_back(wait);
    m_sinceLastEvent = 0.0f;
    m_recorded.push_back(event);
}

void CReplayHelper::OnMouseMove(const Vector& position) { Record(EventAt(SReplayEvent::MouseMove, position, 0)); }

void CReplayHelper::OnMouseDown(const Vector& position, int button) {
    Record(EventAt(SReplayEvent::MouseDown, position, button));
}

void CReplayHelper::OnMouseUp(const Vector& position, int button) {
    Record(EventAt(SReplayEvent::MouseUp, position, button));
}

void CReplayHelper::OnKeyDown(int key, char16_t typed) {
    SReplayEvent e;
    e.type = SReplayEvent::KeyDown;
    e.button = key;
    // A float holds every 16-bit value exactly, so Dispatch gets the same character back.
    e.x = static_cast<float>(typed);
    Record(e);
}

void CReplayHelper::OnKeyUp(int key) {
    SReplayEvent e;
    e.type = SReplayEvent::KeyUp;
    e.button = key;
    Record(e);
}

void CReplayHelper::Update(float seconds) {
    // Recording takes precedence: while it is on, a running replay stands still.
    if (m_recording) {
        m_sinceLastEvent += seconds;
        return;
    }
    if (!m_replaying) return;
    m_replayClock += seconds;
    if (m_queue.empty()) {
        EndReplay();
        return;
    }
    // With a wait of 0.05 and frames of 0.03, the first frame returns at 0.03; the second reaches
    // 0.06, leaves 0.01 on the clock and goes on to the event.
    while (m_queue.front().type == SReplayEvent::Wait) {
        const float wait = m_queue.front().wait;
        if (m_replayClock < wait) return;
        // The overshoot stays on the clock, so later events keep the recorded pace.
        m_replayClock -= wait;
        m_queue.pop_front();
        if (m_queue.empty()) {
            EndReplay();
            return;
        }
    }
    // Copied and removed before the handlers run, because pop_front destroys the record and a
    // handler may queue more.
    const SReplayEvent event = m_queue.front();
    m_queue.pop_front();
    Dispatch(event);
}

void CReplayHelper::Dispatch(const SReplayEvent& event) {
    const Vector position(event.x, event.y, event.z);
    switch (event.type) {
        case SReplayEvent::MouseMove:
            // The record holds canvas points already: no second conversion from window pixels.
            if (CInputManager* input = SEngineServices::Get().input)
                input->SetMousePosition(static_cast<int>(event.x), static_cast<int>(event.y), false);
            else
                SEngineServices::ReportMissing("input service", "replayed pointer position not set");
            if (m_onMove) m_onMove(position);
            break;
        case SReplayEvent::MouseDown:
            if (m_onDown) m_onDown(position, event.button);
            break;
        case SReplayEvent::MouseUp:
            if (m_onUp) m_onUp(position, event.button);
            break;
        case SReplayEvent::KeyDown:
            // A character outside one UTF-16 unit cannot come from a record this helper wrote.
            if (m_onKeyDown)
                m_onKeyDown(event.button,
                            event.x >= 0.0f && event.x < 65536.0f ? static_cast<char16_t>(event.x) : u'\0');
            break;
        case SReplayEvent::KeyUp:
            if (m_onKeyUp) m_onKeyUp(event.button);
            break;
        default:
            break;
    }
}

void CReplayHelper::EndReplay() {
    m_replaying = false;
    platform::ConsolePrint(platform::ConsoleKind::Plain, "End replay");
}

}  // namespace QVX::stratum::helpers
