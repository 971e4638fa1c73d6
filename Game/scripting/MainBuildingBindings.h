#pragma once

// g_GameHelper's cast "ToMainBuilding".
void RegisterMainBuildingBindings();
