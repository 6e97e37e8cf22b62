#pragma once
// Asset overrides for testing: at creation this component reads the
// override file ("Kelto/kelto-assets-override.json" in the data folder);
// fetched avatar and item lists can then pass through it, which puts forced
// token ids at the front (fetched by id whoever owns them) and writes fixed
// field values into the first record.
//
// OverrideAvatars and OverrideItems change the list in place and then call
// onComplete exactly once: at once when nothing has to be fetched (no file,
// no forced ids, an empty forced array), else when the last forced fetch has
// answered. A forced fetch that fails is logged and its record left out.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/log/log.h"
#include "sdk/contracts/kelto_smart_contract_manager.h"
#include "sdk/services/asset_override.h"

namespace KeltoServices {

class KeltoDebug : public platform::Component {
 public:
  template <class T>
  using Records = std::vector<std::shared_ptr<T>>;
  using Completion = std::function<void()>;

  // None when no file was loaded; callers may replace it.
  std::optional<AssetOverride> assetOverride;

  // The override file's full path.
  static std::string OverrideFilePath();
  // Reads the override file again (creation does this once).
  void LoadOverrideFile();

  template <class T>
  void OverrideAvatars(std::shared_ptr<Records<T>> avatars, const KeltoEntities::KeltoUser& user,
                       const DNA::KeltoDNAFilter& filter, KeltoSmartContractManager& smartContract,
                       Completion onComplete, KeltoSmartContractManager::Decoder<T> decode = {});
  template <class T>
  void OverrideItems(std::shared_ptr<Records<T>> items, const KeltoEntities::KeltoUser& user,
                     const DNA::KeltoDNAFilter& filter, KeltoSmartContractManager& smartContract,
                     Completion onComplete, KeltoSmartContractManager::Decoder<T> decode = {});

  template <class T>
  void OverrideAvatarProperties(Records<T>& avatars) const {
    if (assetOverride && assetOverride->first_avatar_property_override && !avatars.empty() && avatars.front())
      ApplyPropertyOverrides(*avatars.front(), *assetOverride->first_avatar_property_override);
  }
  template <class T>
  void OverrideItemProperties(Records<T>& items) const {
    if (assetOverride && assetOverride->first_item_property_override && !items.empty() && items.front())
      ApplyPropertyOverrides(*items.front(), *assetOverride->first_item_property_override);
  }

 private:
  void Awake() override { LoadOverrideFile(); }

  template <class T>
  void Override(bool avatars, std::shared_ptr<Records<T>> list, const KeltoEntities::KeltoUser& user,
                const DNA::KeltoDNAFilter& filter, KeltoSmartContractManager& smartContract, Completion onComplete,
                KeltoSmartContractManager::Decoder<T> decode);
};

template <class T>
void KeltoDebug::OverrideAvatars(std::shared_ptr<Records<T>> avatars, const KeltoEntities::KeltoUser& user,
                                 const DNA::KeltoDNAFilter& filter, KeltoSmartContractManager& smartContract,
                                 Completion onComplete, KeltoSmartContractManager::Decoder<T> decode) {
  Override<T>(true, std::move(avatars), user, filter, smartContract, std::move(onComplete), std::move(decode));
}

template <class T>
void KeltoDebug::OverrideItems(std::shared_ptr<Records<T>> items, const KeltoEntities::KeltoUser& user,
                               const DNA::KeltoDNAFilter& filter, KeltoSmartContractManager& smartContract,
                               Completion onComplete, KeltoSmartContractManager::Decoder<T> decode) {
  Override<T>(false, std::move(items), user, filter, smartContract, std::move(onComplete), std::move(decode));
}

template <class T>
void KeltoDebug::Override(bool avatars, std::shared_ptr<Records<T>> list, const KeltoEntities::KeltoUser& user,
                          const DNA::KeltoDNAFilter& filter, KeltoSmartContractManager& smartContract,
                          Completion onComplete, KeltoSmartContractManager::Decoder<T> decode) {
  auto applyProperties = [this, avatars](Records<T>& l) {
    if (avatars)
      OverrideAvatarProperties(l);
    else
      OverrideItemProperties(l);
  };
  if (!assetOverride) {
    platform::Log::Warning(avatars ? "KeltoDebug: Avatars override failed. Asset override file not loaded"
                                   : "KeltoDebug: Items override failed. Asset override file not loaded");
    if (onComplete) onComplete();
    return;
  }
  const std::optional<std::vector<int32_t>>* forced = nullptr;
  if (assetOverride->forced_assets)
    forced = avatars ? &assetOverride->forced_assets->avatars : &assetOverride->forced_assets->items;
  if (!forced || !*forced || (*forced)->empty()) {
    applyProperties(*list);
    if (onComplete) onComplete();
    return;
  }

  // Shared by the forced fetches; the last one to answer finishes the call.
  struct State {
    std::vector<int32_t> ids;
    size_t pending;
    Records<T> fetched;
    std::shared_ptr<Records<T>> list;
    Completion onComplete;
  };
  auto state = std::make_shared<State>(State{**forced, (*forced)->size(), {}, std::move(list), std::move(onComplete)});
  platform::Handle<KeltoDebug> self(this);
  platform::Handle<KeltoSmartContractManager> contract(smartContract);
  auto finishOne = [state, self, contract, applyProperties]() {
    if (--state->pending != 0) return;
    size_t at = 0;
    for (int32_t id : state->ids) {
      for (const auto& r : state->fetched) {
        const auto got = contract ? contract->GetAssetId(r) : std::nullopt;
        if (got && *got == platform::eth::uint256(id)) {
          state->list->insert(state->list->begin() + static_cast<std::ptrdiff_t>(at++), r);
          break;
        }
      }
    }
    if (self) applyProperties(*state->list);
    if (state->onComplete) state->onComplete();
  };
  const char* noun = avatars ? "avatar" : "item";
  for (int32_t id : state->ids) {
    if (id < 0) {
      platform::Log::Error(std::string("KeltoDebug: Forced ") + noun + " " + std::to_string(id) +
                           " left out: a token id is never negative");
      finishOne();
      continue;
    }
    auto onRecord = [state, finishOne](std::shared_ptr<T> r) {
      state->fetched.push_back(std::move(r));
      finishOne();
    };
    auto onFailure = [finishOne, noun, id](const std::string& why) {
      platform::Log::Error(std::string("KeltoDebug: Forced ") + noun + " " + std::to_string(id) + " left out: " + why);
      finishOne();
    };
    if (avatars)
      smartContract.GetAvatar<T>(user, filter, platform::eth::uint256(id), onRecord, onFailure, decode);
    else
      smartContract.GetItem<T>(user, filter, platform::eth::uint256(id), onRecord, onFailure, decode);
  }
}

}  // namespace KeltoServices
