#pragma once
#include <mutex>

namespace QVX::stratum::managers {

// The one lock around drawing the tree and the cursor, the end-of-frame work and the scenes
// manager's request queue; the preloader's loader thread holds it while it builds widgets.
// Recursive: a thread holding it may draw or queue through code that takes it again.
extern std::recursive_mutex SceneMutex;

}  // namespace QVX::stratum::managers
