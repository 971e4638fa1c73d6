/*
 * Holds the single definition of the lock declared extern elsewhere.
 */
#include "managers/SceneMutex.h"

namespace QVX::stratum::managers {

std::recursive_mutex SceneMutex;

}  // namespace QVX::stratum::managers
