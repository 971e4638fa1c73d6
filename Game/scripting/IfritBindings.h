#pragma once

// g_GameHelper's cast "ToIfrit".
void RegisterIfritBindings();
