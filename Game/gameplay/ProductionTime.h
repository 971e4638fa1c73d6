#pragma once

// The time a producing object needs for one product, from the configuration value
// "building_production_time" (seconds). Without a positive value the default is used, and
// that is said once on the console and in the log: progress bars divide by this time.
constexpr float kDefaultProductionTime = 30.0f;

float ConfiguredProductionTime();
