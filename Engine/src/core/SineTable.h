#pragma once

namespace QVX {

constexpr int kSineTableSize = 4096;

// Fills the shared table once (also done lazily on first lookup).
void InitSineTable();
float SineTableEntry(int index);
// Table index of an angle in radians, as the rotation code uses it.
int SineIndex(float radians);
float FastSin(float radians);
float FastCos(float radians);
void FastSinCos(float radians, float& s, float& c);

}  // namespace QVX
