#pragma once

// The helper's "ActivateFrenky" and "ActivateFrenkyFast": a level script brings the companion
// onto its road.
void RegisterCompanionBindings();
