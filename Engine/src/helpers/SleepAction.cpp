/*
 * Builds an action that only takes time.
 */
#include "helpers/SleepAction.h"

namespace QVX::stratum::helpers {

// Duration, running delay and initial delay all get the same seconds.
CSleepAction::CSleepAction(float seconds) {
    m_duration = seconds;
    m_delay = seconds;
    m_initialDelay = seconds;
}

CSleepAction* CSleepAction::Create(float seconds) { return new CSleepAction(seconds); }

}  // namespace QVX::stratum::helpers
