/*
 * Steps a clip's default clock; a paused clock drops the step.
 */
#include "platform/TheoraTimer.h"

namespace QVX::platform {

void TheoraTimer::AdvanceClock(float seconds) {
    if (!m_paused) m_time += seconds * m_speed;
}

}  // namespace QVX::platform
