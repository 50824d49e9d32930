#pragma once

// Two lanes of doubles, and two lanes of masks, all ones where a comparison
// holds: every operation on them is the IEEE operation per lane, so a formula
// written on them gives in each lane the bits of its one-lane form. SSE2, which
// every x86-64 processor has, carries them on either instruction-set path.

namespace lanepair {

typedef double Pair __attribute__((vector_size(16)));
typedef long long PairMask __attribute__((vector_size(16)));

} // namespace lanepair
