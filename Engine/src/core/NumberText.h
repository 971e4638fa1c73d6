#pragma once
#include <cstdint>

namespace QVX {

// A whole text as a finite float, blanks around it allowed; false leaves the value alone.
bool ReadFloatText(const char* text, float& value);
// A whole text as a 32-bit integer: decimal, or hexadecimal after "0x"; false leaves the value alone.
bool ReadIntText(const char* text, int32_t& value);

}  // namespace QVX
