// kelto decode-dna --filter avatar|item|PATH --record avatar|item|custom-avatar DNA_HEX

#include "sdk/auth/convert.h"
#include "sdk/dna/kelto_dna_custom_avatar.h"
#include "sdk/dna/kelto_dna_default_avatar.h"
#include "sdk/dna/kelto_dna_default_item.h"
#include "sdk/dna/kelto_dna_filter.h"
#include "tools/kelto/command.h"
#include "tools/kelto/record_json.h"

namespace {

using KeltoServices::DNA::KeltoDNAFilter;
using kelto::LoadFilter;
using kelto::RecordJson;

// The initialiser runs at program start-up, so the command is registered before main asks for the
// registrations. The lambda itself runs later, when main hands it the app.
const bool registered = kelto::RegisterCommand([](CLI::App& app, kelto::Commands& commands) {
  auto* sub = app.add_subcommand("decode-dna", "Decode a DNA through a filter into a record");
  // The options write into these strings during the parse, after this lambda has returned. Shared
  // pointers, also held by the action, keep them alive until then.
  auto filter = std::make_shared<std::string>("avatar");
  auto record = std::make_shared<std::string>("avatar");
  auto dna = std::make_shared<std::string>();
  sub->add_option("--filter", *filter, "avatar, item, or the path of a filter file")->capture_default_str();
  // The IsMember check is what lets the last branch below take custom-avatar without testing for
  // it.
  sub->add_option("--record", *record, "Record type to fill")
      ->check(CLI::IsMember({"avatar", "item", "custom-avatar"}))
      ->capture_default_str();
  sub->add_option("DNA_HEX", *dna, "The token's DNA in hexadecimal digits")->required();
  commands.Run(sub, [filter, record, dna] {
    // Loaded outside the try blocks, because LoadFilter throws a Failure that already names
    // --filter.
    const KeltoDNAFilter f = LoadFilter(*filter);
    std::string bits;
    try {
      bits = KeltoUtils::Convert::HexStringToBinary(*dna);
    } catch (const std::exception& e) {
      throw kelto::Failure(std::string("DNA_HEX is not hexadecimal: ") + e.what());
    }
    // A pointer to the base record lets three record types share one print call. Filter and record
    // are chosen separately, so a filter from a file can fill any of them.
    std::shared_ptr<KeltoEntities::DNA::KeltoDNARecord> decoded;
    try {
      if (*record == "avatar") decoded = f.FilterDNA<KeltoEntities::DNA::KeltoDNADefaultAvatar>(bits);
      else if (*record == "item") decoded = f.FilterDNA<KeltoEntities::DNA::KeltoDNADefaultItem>(bits);
      else decoded = f.FilterDNA<Tarnfell::KeltoIntegration::KeltoDNACustomAvatar>(bits);
    } catch (const KeltoServices::DNA::DnaError& e) {
      throw kelto::Failure(std::string("the DNA does not fit the filter: ") + e.what());
    }
    return kelto::Print(RecordJson(*decoded));
  });
});

}  // namespace
