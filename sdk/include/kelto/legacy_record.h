#pragma once
// One legacy record: a short text a game attaches to one token of a player.

#include <string>

#include "kelto/enums.h"

namespace KeltoEntities {

/// One legacy record: a short text a game attaches to one token of a player.
struct KeltoLegacyRecord {
  /// What kind of record it is.
  KeltoEnums::LegacyRecordTypeEnum legacyRecordType = KeltoEnums::LegacyRecordTypeEnum::System;
  std::string assetId;      ///< the token id in decimal
  std::string gameAddress;  ///< the game id the record belongs to
  std::string timestamp;    ///< as the service returns it; empty for records built here
  std::string data;         ///< the record text, decoded

  /// An empty System record.
  KeltoLegacyRecord() = default;
  /// Note the order: data comes before timestamp.
  KeltoLegacyRecord(KeltoEnums::LegacyRecordTypeEnum legacyType, std::string itemId, std::string gameAddress_,
                    std::string data_, std::string timestamp_ = "")
      : legacyRecordType(legacyType),
        assetId(std::move(itemId)),
        gameAddress(std::move(gameAddress_)),
        timestamp(std::move(timestamp_)),
        data(std::move(data_)) {}

  /// Records are equal when every field is.
  bool operator==(const KeltoLegacyRecord&) const = default;
};

}  // namespace KeltoEntities
