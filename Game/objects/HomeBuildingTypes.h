#pragma once

// Gives the field object factory the home building, the cellar, the two houses and the guard tower.
void RegisterHomeBuildingTypes();
