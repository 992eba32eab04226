// Numbers of the data document as text that reads back to the same value:
// the fewest decimals (no exponent) from which the reader's conversion gives
// the value again.  The standard's floating-point to_chars where the library
// has it, and otherwise (the C++ library of the WebAssembly build) the same
// digits found by trying one decimal more at a time.
#pragma once

#include <string>

namespace kanmo {

std::string float_text(float v);
std::string double_text(double v);

}  // namespace kanmo
