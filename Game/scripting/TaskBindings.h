#pragma once

// Binds the goal list and the inventory for scripts and sets the goal and resource constants.
void RegisterTaskBindings();
