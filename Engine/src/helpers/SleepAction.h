#pragma once
#include "helpers/BaseAction.h"

namespace QVX::stratum::helpers {

// Holds the actions behind it in a queue for a number of seconds; does nothing itself.
class CSleepAction : public CBaseAction {
public:
    explicit CSleepAction(float seconds);
    static CSleepAction* Create(float seconds);
};

}  // namespace QVX::stratum::helpers
