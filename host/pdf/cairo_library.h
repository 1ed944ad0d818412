#pragma once
// Whether libcairo could be opened (it is opened at the first call, cairo_library.cpp).
#include <string>

namespace host::pdf {

// "" when cairo is there; otherwise why it cannot be loaded.
std::string cairo_missing();

}  // namespace host::pdf
