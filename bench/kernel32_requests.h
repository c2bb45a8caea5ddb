// The private-profile requests our GetSectionValues and GetSectionNames make,
// and nothing else: one listing request (grown until the list fits), then one
// value request per listed key. Timing these beside our functions shows what
// our own work costs on top of the service's.
#pragma once

#include <string>
#include <vector>

namespace bench {

// The section names, as listed.
std::vector<std::string> RequestSectionNames(const std::string& file);

// "name=value" for every listed key of section, in the listed order,
// repeats included and not merged.
std::vector<std::string> RequestSectionValues(const std::string& file, const std::string& section);

}  // namespace bench
