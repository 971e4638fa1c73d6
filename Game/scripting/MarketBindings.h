#pragma once

// The market as scripts see it (its queue) and the helper's cast "ToMarket".
void RegisterMarketBindings();
