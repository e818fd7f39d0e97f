#pragma once
// Wires the online services (remote configuration, analytics) into start-up
// and the profile.
#include <string>

namespace qv {

struct ServicesOptions {
    std::string configUrl;      // empty: the bundled configuration file
    std::string analyticsFile;  // empty: the data folder's analytics.jsonl
};
// Set by the game before RegisterAllComponents; tests may leave it.
void SetServicesOptions(ServicesOptions o);

void WireServices();

}  // namespace qv
