/*
 * Loads a filter's text by resource name and hands it straight to the parsing constructor, so a
 * FilterFormatError for malformed text reaches the caller.
 */
#include "platform/resources/resources.h"
#include "sdk/dna/kelto_dna_filter.h"
#include "sdk/services_env.h"

namespace KeltoServices::DNA {

KeltoDNAFilter KeltoDNAFilter::DefaultAvatarFilter() {
  return KeltoDNAFilter(platform::Resources::LoadText(KeltoConsts::ServicesEnv::SmartContractAvatarsFilterName));
}

KeltoDNAFilter KeltoDNAFilter::DefaultItemFilter() {
  return KeltoDNAFilter(platform::Resources::LoadText(KeltoConsts::ServicesEnv::SmartContractItemsFilterName));
}

}  // namespace KeltoServices::DNA
