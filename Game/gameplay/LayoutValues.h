#pragma once
#include <string>

namespace QVX {
class CValuesStore;
}

// Reads the values a screen layout file carries after its layout root into `values`; false,
// with one report saying what goes without them, when there is no resource cache.
bool LoadLayoutValues(const std::string& path, QVX::CValuesStore& values, const std::string& withoutThem);
