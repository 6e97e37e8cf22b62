/*
 * Holds the list of command registrations, filled by RegisterCommand and read through
 * Registrations, and prints the commands' JSON results.
 */
#include "tools/kelto/command.h"

#include <iostream>

namespace kelto {

namespace {
// The table is built on first use, so a command's start-up initialiser can register whichever
// source file is initialised first.
std::vector<Registration>& Table() {
  static std::vector<Registration> table;
  return table;
}
}  // namespace

bool RegisterCommand(Registration registration) {
  Table().push_back(std::move(registration));
  return true;
}

const std::vector<Registration>& Registrations() { return Table(); }

int Print(const nlohmann::ordered_json& value) {
  std::cout << value.dump() << "\n";
  return 0;
}

}  // namespace kelto
