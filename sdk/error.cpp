/*
 * Gives each listed error kind a fixed phrase, viewed from a literal that outlives every caller.
 */
#include "kelto/error.h"

namespace kelto {

std::string_view ToString(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Malformed: return "malformed";
    case ErrorKind::OutOfRange: return "out of range";
    case ErrorKind::Rejected: return "rejected";
    case ErrorKind::Unreachable: return "unreachable";
    case ErrorKind::NotFound: return "not found";
  }
  // Reached only by a value outside the cases.
  return "unknown";
}

}  // namespace kelto
