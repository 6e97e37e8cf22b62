#include "kelto/error.h"
#include "platform/resources/resources.h"
#include "sdk/dna/kelto_dna_filter.h"
#include "sdk/services_env.h"

namespace KeltoServices::DNA {
namespace {

// A shipped filter that cannot be read is the library's fault to report, as
// its one error type; the text stays the resource's own.
std::string LoadShipped(std::string_view name) {
  try {
    return platform::Resources::LoadText(name);
  } catch (const platform::ResourceError& e) {
    throw kelto::Error(kelto::ErrorKind::NotFound, "DNA filter", e.what());
  }
}

}  // namespace

KeltoDNAFilter KeltoDNAFilter::DefaultAvatarFilter() {
  return KeltoDNAFilter(LoadShipped(KeltoConsts::ServicesEnv::SmartContractAvatarsFilterName));
}

KeltoDNAFilter KeltoDNAFilter::DefaultItemFilter() {
  return KeltoDNAFilter(LoadShipped(KeltoConsts::ServicesEnv::SmartContractItemsFilterName));
}

}  // namespace KeltoServices::DNA
