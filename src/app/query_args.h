#pragma once
// The browser's command line: an address's query string as the arguments the
// desktop game takes. One parameter per option: "autoplay=1&seed=3" is
// "--autoplay 1 --seed 3"; a parameter without a value is a flag
// ("headless" is "--headless"). Names and values are percent-decoded ("+"
// is a space). Empty parameters ("a=1&&b") are skipped.
#include <string>
#include <string_view>
#include <vector>

namespace qv {

std::vector<std::string> QueryToArgs(std::string_view query);

}  // namespace qv
