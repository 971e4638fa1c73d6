#pragma once

namespace QVX {

// The one 15-bit random source (0..32767) behind every formula written for rand().
int Rand15();
void SeedRand15(unsigned seed);

}  // namespace QVX
