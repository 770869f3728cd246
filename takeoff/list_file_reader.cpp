#include "takeoff/list_file.h"

#include <istream>

namespace takeoff {

TReadOutcome ParseListFile(std::string_view, const TProgress&) {
  return {};
}

TReadOutcome ReadListFile(std::istream&, std::uint64_t, const TProgress&) {
  return {};
}

}  // namespace takeoff
