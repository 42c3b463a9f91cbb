#pragma once

#include <bit>
#include <cstdint>

// The parts of a binary64 value, for the digit code of the number fields. A value's bits are
// sign (1) | biased exponent bexp (11) | fraction (52); a normal value (1 <= bexp <= 2046) is
// (2^52 + fraction) x 2^(bexp - 1075), bexp 0 holds zero and the subnormals, bexp 2047 the
// infinities (fraction 0) and the NaNs.

namespace mosfet::numbers {

inline constexpr std::uint64_t fraction_mask = (std::uint64_t{1} << 52) - 1;
inline constexpr std::uint64_t implicit_bit = std::uint64_t{1} << 52;
inline constexpr int exponent_bias = 1023;

constexpr std::uint64_t bits_of(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

constexpr int biased_exponent(std::uint64_t bits) {
    return static_cast<int>((bits >> 52) & 0x7FFU);
}

constexpr bool sign_bit_of(std::uint64_t bits) {
    return (bits >> 63) != 0;
}

// The 53-bit significand of a normal value, the implicit leading bit included.
constexpr std::uint64_t significand(std::uint64_t bits) {
    return (bits & fraction_mask) | implicit_bit;
}

// p = floor((bexp - 1023) log10 2), with log10 2 taken as 19728 / 2^16: the decade of a normal
// value, off by at most one, so that |x| / 10^p lies in [1, 100). |bexp - 1023| <= 1023, so the
// product fits easily in 32 bits, and >> on a negative int is an arithmetic shift.
constexpr int decade_estimate(int bexp) {
    return ((bexp - exponent_bias) * 19728) >> 16;
}

}  // namespace mosfet::numbers
