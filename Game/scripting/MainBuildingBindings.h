#pragma once

// Binds the home building for scripts and the helper's cast to it.
void RegisterMainBuildingBindings();
