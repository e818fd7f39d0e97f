#pragma once
// Locale-independent number parsing under one name: std::from_chars where
// the C++ library has all of it. The browser build's library (Emscripten
// 3.1.6's libc++) parses only integers, so for float and double this header
// adds the same contract there: the same accepted text (an optional "-",
// digits with an optional "." part, an exponent unless the format is fixed,
// "inf", "infinity" and "nan" in any case; no "+", no spaces, no hex), the
// same result pointer and error codes, the correctly rounded value.
// Lifetime: functions only. Threading: any.
#include <charconv>
#include <system_error>

namespace qv::num {

using std::from_chars;

// The parser behind the fallback, on every build so that it can be checked
// against std::from_chars where that exists.
std::from_chars_result ParseDecimal(const char* first, const char* last, float& value,
                                    std::chars_format fmt);
std::from_chars_result ParseDecimal(const char* first, const char* last, double& value,
                                    std::chars_format fmt);

#ifndef __cpp_lib_to_chars
std::from_chars_result from_chars(const char* first, const char* last, float& value,
                                  std::chars_format fmt = std::chars_format::general);
std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                  std::chars_format fmt = std::chars_format::general);
#endif

}  // namespace qv::num
