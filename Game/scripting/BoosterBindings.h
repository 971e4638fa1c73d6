#pragma once

// The level script's booster calls on g_GameHelper: "ActivateBooster", "UnwearBooster",
// "WearBooster".
void RegisterBoosterBindings();
