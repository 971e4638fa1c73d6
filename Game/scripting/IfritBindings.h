#pragma once

// Binds the ifrit for scripts and the helper's cast to it.
void RegisterIfritBindings();
