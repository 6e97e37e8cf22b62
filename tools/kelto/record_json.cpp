/*
 * Turns a filter choice into a filter object, and a record into JSON by looking up each of its
 * field names in turn. Failures to read or parse a filter leave here as Failure, which main prints
 * and turns into the exit status.
 */
#include "tools/kelto/record_json.h"

#include <fstream>
#include <sstream>

#include "tools/kelto/command.h"

namespace kelto {

using KeltoServices::DNA::KeltoDNAFilter;

KeltoDNAFilter LoadFilter(const std::string& which) {
  // The two built-in names win over files, so a file called "item" has to be given as "./item".
  if (which == "avatar") return KeltoDNAFilter::DefaultAvatarFilter();
  if (which == "item") return KeltoDNAFilter::DefaultItemFilter();
  std::ifstream in(which, std::ios::binary);
  if (!in) throw Failure("--filter: cannot read the filter file \"" + which + "\"");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return KeltoDNAFilter(text.str());
  } catch (const std::exception& e) {
    throw Failure("--filter \"" + which + "\": " + e.what());
  }
}

nlohmann::ordered_json RecordJson(KeltoEntities::DNA::KeltoDNARecord& record) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (std::string_view name : record.FieldNames()) {
    const auto slot = record.FindField(name);
    // Stays null when the slot holds none of the types tested below.
    nlohmann::ordered_json value;
    if (auto* b = std::get_if<bool*>(&slot))
      value = **b;
    else if (auto* n = std::get_if<uint32_t*>(&slot))
      value = **n;
    else if (auto* t = std::get_if<KeltoEntities::DNA::KeltoText*>(&slot))
      value = **t ? nlohmann::ordered_json(***t) : nlohmann::ordered_json();
    else if (auto* c = std::get_if<kelto::Color*>(&slot))
      value = {(*c)->r, (*c)->g, (*c)->b, (*c)->a};
    out[std::string(name)] = value;
  }
  return out;
}

}  // namespace kelto
