#pragma once

// g_GameHelper's cast "ToMarket" (the class CMarket is bound with the other classes).
void RegisterMarketBindings();
