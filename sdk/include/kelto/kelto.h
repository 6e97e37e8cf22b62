#pragma once
/// @file
/// The whole public API of the Kelto SDK: include this one header.
///
/// Kelto logs a player in with a signed id token (a browser login, or the
/// token stored by the last one), reads the player's avatar and item tokens
/// from the asset contracts and decodes their DNA into records, and reads
/// and adds the legacy records of those assets.
///
/// The entry point is KeltoServices::KeltoCore. A program without an engine
/// of its own makes one and drives it from its own loop with Poll:
///
/// @code
/// KeltoConsts::ServicesEnv::Load();              // the deployment's settings
/// KeltoServices::KeltoCore core("MyGame");
/// bool done = false;
/// core.AuthenticateLastUser(
///     [&](const KeltoEntities::KeltoUser& user) { /* logged in */ done = true; },
///     [&](const std::string& why) { /* no stored login, or refused */ done = true; });
/// while (!done) {
///   core.Poll();                                 // runs due answers and their callbacks
///   std::this_thread::sleep_for(std::chrono::milliseconds(10));
/// }
/// @endcode
///
/// Every callback runs inside Poll, on the thread that calls it; nothing
/// runs in between, so nothing needs locking. Poll never blocks.
///
/// Failures: operations that wait report them to their `onFailure`
/// callback with a message text; operations that decode input at once (DNA
/// strings, filter and config files, conversions) throw. Everything they
/// throw is a kelto::Error, which names the kind of the fault and where it
/// was found.
///
/// The default DNA filters (KeltoServices::DNA::KeltoDNAFilter::DefaultAvatarFilter
/// and DefaultItemFilter) and the login pages are read from the data the
/// library is installed with (share/kelto beside its lib folder, or the
/// prefix the static library was installed in); no setting is needed.
///
/// Behind the facade, each kind of work has a service of its own, inside
/// the library: KeltoAuth (browser and stored logins), KeltoSmartContractManager
/// (the asset contracts' ownership queries), KeltoLegacyService (legacy
/// records), KeltoAnalytics (usage reports) and KeltoDebug (the asset
/// override file). A program reaches each through a handle that the facade
/// gives (KeltoServices::KeltoCore::authHandle, smartContractHandle,
/// legacyServiceHandle, analyticsHandle, debugHandle), for what the facade's
/// own operations do not cover:
///
/// @code
/// auto legacy = core.legacyServiceHandle();
/// legacy.GetAssetLegacy("31", KeltoEnums::KeltoAssetType::item, "MyGame", user.PublicKey,
///     [](std::vector<KeltoEntities::KeltoLegacyRecord> records) { /* every page */ },
///     [](const std::string& why) { /* the request failed */ });
/// @endcode
///
/// A handle is a weak reference that copies freely; its callbacks run inside
/// Poll like the facade's.
///
/// These headers need nothing but each other and the C++ standard library.

#include "kelto/analytics.h"
#include "kelto/auth.h"
#include "kelto/color.h"
#include "kelto/convert.h"
#include "kelto/core.h"
#include "kelto/debug.h"
#include "kelto/dna_default_avatar.h"
#include "kelto/dna_default_item.h"
#include "kelto/dna_filter.h"
#include "kelto/dna_record.h"
#include "kelto/enums.h"
#include "kelto/error.h"
#include "kelto/event.h"
#include "kelto/install_prefix.h"
#include "kelto/legacy_record.h"
#include "kelto/legacy_service.h"
#include "kelto/services_env.h"
#include "kelto/smart_contract.h"
#include "kelto/user.h"
#include "kelto/version.h"
