#pragma once

namespace QVX::stratum::managers {

// Adds the layout types of the engine's widgets that live above ui/ (the factory knows those of
// ui/ from the start). Called once at start-up, before the first layout is read.
void RegisterEngineWidgetTypes();

}  // namespace QVX::stratum::managers
