#pragma once

namespace QVX::stratum::managers {

// Adds to the layout factory the engine's types that live above the widget library (it cannot
// name them itself): "clip", "sprite_animation", "particle". Called once at start-up; calling it
// again changes nothing.
void RegisterEngineWidgetTypes();

}  // namespace QVX::stratum::managers
