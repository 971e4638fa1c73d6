#include "core/SineTable.h"

#include <cmath>
#include <cstdint>
#include <mutex>

namespace QVX {

namespace {

float g_table[kSineTableSize];
std::once_flag g_once;

void Fill() {
    for (int i = 0; i < kSineTableSize; ++i) {
        float arg = float(16 * i) * 9.58738019107841e-05f;
        g_table[i] = static_cast<float>(std::sin(static_cast<double>(arg)));
    }
}

int32_t AngleUnits(float radians) {
    float v = radians * 10430.3779296875f;
    // Out-of-range angles would be undefined to convert; wrap them into range first.
    if (!(v > -2147483648.0f && v < 2147483648.0f)) {
        // fmod of an infinity is NaN, which converts no better.
        if (!std::isfinite(v)) return 0;
        v = std::fmod(v, 65536.0f);
    }
    return static_cast<int32_t>(v);
}

}  // namespace

void InitSineTable() { std::call_once(g_once, Fill); }

float SineTableEntry(int index) {
    InitSineTable();
    return g_table[index & (kSineTableSize - 1)];
}

int SineIndex(float radians) { return (AngleUnits(radians) >> 4) & (kSineTableSize - 1); }

float FastSin(float radians) { return SineTableEntry(SineIndex(radians)); }

float FastCos(float radians) {
    int32_t k = AngleUnits(radians);
    return SineTableEntry(static_cast<int32_t>(static_cast<uint32_t>(k) + 16384u) >> 4);
}

// The same entries as FastSin and FastCos, with one angle conversion and one table check:
// every rotated sprite of every frame comes through here.
void FastSinCos(float radians, float& s, float& c) {
    InitSineTable();
    const int32_t k = AngleUnits(radians);
    s = g_table[(k >> 4) & (kSineTableSize - 1)];
    c = g_table[(static_cast<int32_t>(static_cast<uint32_t>(k) + 16384u) >> 4) & (kSineTableSize - 1)];
}

}  // namespace QVX
