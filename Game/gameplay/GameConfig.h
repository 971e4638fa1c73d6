#pragma once
#include <string>

// The game configuration's values ("xml/config.xml"); the fallback when there is no
// configuration or no such value.
bool ConfigBool(const std::string& id, bool fallback = false);
int ConfigInt(const std::string& id, int fallback = 0);
float ConfigFloat(const std::string& id, float fallback = 0.0f);
