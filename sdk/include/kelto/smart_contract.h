#pragma once
/// @file
/// KeltoSmartContractManagerHandle: the asset contracts' ownership queries
/// as a program outside the library uses them.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kelto/dna_filter.h"
#include "kelto/dna_record.h"
#include "kelto/error.h"
#include "kelto/user.h"

namespace KeltoServices {

/// The ownership queries of a KeltoCore (its KeltoSmartContractManager
/// component): a player's avatar and item tokens, one token by id, and the
/// token id of every record it decoded. Token ids are unsigned 256-bit
/// numbers, written in decimal.
///
/// Every fetch returns at once; one of its callbacks comes later, from the
/// work that KeltoCore::Poll (or the engine) runs. A failed fetch logs and
/// calls onFailure, when given, with the reason. Unlike the facade's
/// fetches, these never pass through the asset overrides and record no
/// usage. A handle is a weak reference: once the service is gone, a fetch
/// reports "the services object is gone" to onFailure and the other
/// operations throw a kelto::Error of kind NotFound.
class KeltoSmartContractManagerHandle {
 public:
  /// Decoded records of type T.
  template <class T>
  using RecordList = std::vector<std::shared_ptr<T>>;
  /// Receives a fetched list; it may change the list in place.
  template <class T>
  using ListCallback = std::function<void(RecordList<T>&)>;
  /// Receives one fetched record.
  template <class T>
  using RecordCallback = std::function<void(std::shared_ptr<T>)>;
  /// Receives why a fetch failed.
  using FailureCallback = std::function<void(const std::string&)>;
  /// The library's side of a handle.
  struct State;

  /// A handle on the service `state` names; KeltoCore::smartContractHandle
  /// makes them.
  /// A null `state` makes a handle on no service.
  explicit KeltoSmartContractManagerHandle(std::shared_ptr<State> state);

  /// Whether the service is still there.
  bool alive() const;

  /// Every avatar token that `user`'s address owns, decoded into T (a
  /// KeltoEntities::DNA::KeltoDNARecord with a static Fields() table)
  /// through `filter`, in owner-index order.
  template <class T>
  void GetAvatars(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                  ListCallback<T> onComplete, FailureCallback onFailure = {}) {
    FetchAll(true, user, filter, &MakeRecord<T>, TypedList<T>(std::move(onComplete)), std::move(onFailure));
  }
  /// The same as GetAvatars, for the item contract.
  template <class T>
  void GetItems(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                ListCallback<T> onComplete, FailureCallback onFailure = {}) {
    FetchAll(false, user, filter, &MakeRecord<T>, TypedList<T>(std::move(onComplete)), std::move(onFailure));
  }
  /// The avatar token `assetId` (decimal), whoever owns it, decoded into T.
  /// Throws a malformed kelto::Error when `assetId` is not decimal digits
  /// of a 256-bit number.
  template <class T>
  void GetAvatar(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter, std::string_view assetId,
                 RecordCallback<T> onComplete, FailureCallback onFailure = {}) {
    FetchOne(true, user, filter, assetId, &MakeRecord<T>, TypedRecord<T>(std::move(onComplete)),
             std::move(onFailure));
  }
  /// The same as GetAvatar, for the item contract.
  template <class T>
  void GetItem(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter, std::string_view assetId,
               RecordCallback<T> onComplete, FailureCallback onFailure = {}) {
    FetchOne(false, user, filter, assetId, &MakeRecord<T>, TypedRecord<T>(std::move(onComplete)),
             std::move(onFailure));
  }

  /// The token id, in decimal, of a record this service decoded; "-1" for
  /// null or any other object.
  std::string GetAssetId(const std::shared_ptr<const void>& asset) const;
  /// Enters `asset` as the record of token `assetId` (decimal), so that
  /// GetAssetId and the legacy operations of the facade know it. Throws a
  /// malformed kelto::Error when `assetId` is not a 256-bit decimal.
  void AddAssetToIdTable(const std::shared_ptr<const void>& asset, std::string_view assetId);
  /// How many records have a token id entered.
  std::size_t assetIdTableSize() const;

 private:
  using Record = KeltoEntities::DNA::KeltoDNARecord;
  using MakeFn = std::shared_ptr<Record> (*)(const DNA::KeltoDNAFilter& filter, std::string_view bits);
  using RecordsCallback = std::function<void(RecordList<Record>&)>;
  using OneCallback = std::function<void(std::shared_ptr<Record>)>;

  template <class T>
  static std::shared_ptr<Record> MakeRecord(const DNA::KeltoDNAFilter& filter, std::string_view bits) {
    return filter.FilterDNA<T>(bits);
  }
  template <class T>
  static RecordsCallback TypedList(ListCallback<T> onComplete) {
    if (!onComplete) return {};
    return [onComplete = std::move(onComplete)](RecordList<Record>& records) {
      RecordList<T> list;
      list.reserve(records.size());
      for (const auto& r : records) list.push_back(std::static_pointer_cast<T>(r));
      onComplete(list);
    };
  }
  template <class T>
  static OneCallback TypedRecord(RecordCallback<T> onComplete) {
    if (!onComplete) return {};
    return [onComplete = std::move(onComplete)](std::shared_ptr<Record> r) {
      onComplete(std::static_pointer_cast<T>(std::move(r)));
    };
  }
  void FetchAll(bool avatars, const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter, MakeFn make,
                RecordsCallback onComplete, FailureCallback onFailure);
  void FetchOne(bool avatars, const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                std::string_view assetId, MakeFn make, OneCallback onComplete, FailureCallback onFailure);

  std::shared_ptr<State> state_;
};

}  // namespace KeltoServices
