#pragma once
// The online services' part of the composition root: their components and
// seams, and their start-up steps (analytics with the configuration load,
// the login report with the A/B draw).
#include <string>

namespace qv {

struct ServicesOptions {
    std::string configUrl;      // empty: the bundled configuration file
    std::string analyticsFile;  // empty: the data folder's analytics.jsonl
};
// Set by the game before the composition root is built; tests may leave it.
void SetServicesOptions(ServicesOptions o);

// Components and the seams the services ask through.
void WireServices();
// Start-up: analytics starts, then the configuration file is fetched.
void StartServices();
// Start-up, after the profile: the login report and the A/B draw.
void ReportLogin();

}  // namespace qv
