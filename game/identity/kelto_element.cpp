/*
 * Converts element text to the enum and the enum to display text. The two are not exact inverses:
 * None is written as "None", which reads back as Air.
 */
#include "game/identity/kelto_element.h"

#include <cctype>
#include <string>

namespace tarnfell::identity {

KeltoElementEnum ElementFromText(std::string_view element) {
  std::string lower(element);
  // tolower is undefined for negative values other than EOF, hence the step through unsigned char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "water") return KeltoElementEnum::Water;
  if (lower == "fire") return KeltoElementEnum::Fire;
  if (lower == "earth") return KeltoElementEnum::Earth;
  return KeltoElementEnum::Air;
}

std::string_view ElementName(KeltoElementEnum element) {
  switch (element) {
    case KeltoElementEnum::Air: return "Air";
    case KeltoElementEnum::Water: return "Water";
    case KeltoElementEnum::Fire: return "Fire";
    case KeltoElementEnum::Earth: return "Earth";
    case KeltoElementEnum::None: break;
  }
  return "None";
}

}  // namespace tarnfell::identity
