#pragma once
// What decode-dna and the asset commands share: the --filter choice and the
// JSON form of a record.

#include <string>

#include <nlohmann/json.hpp>

#include "sdk/dna/field_table.h"
#include "sdk/dna/kelto_dna_filter.h"

namespace kelto {

// "avatar", "item", or the path of a filter file; throws Failure naming it.
KeltoServices::DNA::KeltoDNAFilter LoadFilter(const std::string& which);

// One key per field of the record; a colour is [r, g, b, a], an unset text null.
nlohmann::ordered_json RecordJson(KeltoEntities::DNA::KeltoDNARecord& record);

}  // namespace kelto
