// The leading decimal digits of a number, correctly rounded: what printf's
// "%.*e" writes, without printf.
#pragma once

#include <cstdint>

namespace kanmo {

// The first `significant` (1 to 17) decimal digits of mag, a finite number
// above 0, rounded to nearest with ties to even on its exact binary value,
// as printf's "%.*e" with significant - 1 decimals rounds them.  The digits
// go to out[0 .. significant - 1] (no NUL); the result is the power of ten
// of the first digit (1.5 gives "15", 0; 0.00012 gives "12", -4).
int scientific_digits(double mag, int significant, char* out);

// The same digits as one number (significant digits, the first not 0), for
// significant from 1 to 17.
int scientific_value(double mag, int significant, uint64_t& digits);

}  // namespace kanmo
