/*
 * Turns whole C strings into numbers with strtof and strtoll, refusing null, empty text, trailing
 * characters and values out of range. Each reader assigns its output just before returning true,
 * so a caller's default survives a failure.
 */
#include "core/NumberText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace QVX {

namespace {

bool OnlyBlanksFrom(const char* p) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    return *p == '\0';
}

}  // namespace

bool ReadFloatText(const char* text, float& value) {
    if (!text) return false;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(text, &end);
    // An end equal to text means no number was found. The finite test refuses "inf" and "nan",
    // which strtof accepts.
    if (end == text || !OnlyBlanksFrom(end) || !std::isfinite(v) || errno == ERANGE) return false;
    value = v;
    return true;
}

bool ReadIntText(const char* text, int32_t& value) {
    if (!text) return false;
    const char* p = text;
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    // strtoll would take a second sign or blanks here.
    if (!std::isxdigit(static_cast<unsigned char>(*p))) return false;
    char* end = nullptr;
    errno = 0;
    const long long magnitude = std::strtoll(p, &end, base);
    // In base 10 a letter such as 'a' passes the digit test above; end == p refuses it here.
    if (end == p || !OnlyBlanksFrom(end) || errno == ERANGE) return false;
    const long long v = negative ? -magnitude : magnitude;
    // Compared in 64 bits with the sign applied, so -2147483648 passes and 2147483648 fails.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    value = static_cast<int32_t>(v);
    return true;
}

}  // namespace QVX
