#include "takeoff/list_file.h"

#include <sstream>

namespace takeoff {

bool WriteListFile(const TQuantityList&, std::ostream&, const TProgress&) {
  return false;
}

std::string ListFileText(const TQuantityList& list) {
  std::ostringstream out;
  WriteListFile(list, out);
  return out.str();
}

}  // namespace takeoff
