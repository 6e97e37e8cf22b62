// Every scene file against the components' field tables: a default is written
// once, in the component's header, so the file holds only what differs from it;
// a field the file names must be one a table has, and its range lives in the
// table alone.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/scenes/scenes.h"
#include "platform/resources/resources.h"
#include "platform/resources/scene_values.h"

namespace tests {
namespace {

using Json = nlohmann::json;
using platform::SceneValues;

// Equal as the game reads them: numbers as floats.
bool SameValue(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return a.get<float>() == b.get<float>();
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!SameValue(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

TEST(TuningTables, SceneFilesHoldOnlyWhatDiffersFromTheTables) {
  tarnfell::RegisterSceneTables();
  const std::vector<std::string> scenes = SceneValues::KnownScenes();
  ASSERT_FALSE(scenes.empty());
  size_t tabled = 0;
  for (const std::string& scene : scenes) {
    const Json file = platform::Resources::LoadJson("scenes/" + scene);
    for (const std::string& registered : SceneValues::TabledSections(scene)) {
      if (registered.back() == '*') continue;
      EXPECT_TRUE(file.contains(registered) && file[registered].is_object())
          << scene << "." << registered << " has tables but no section";
    }
    for (auto s = file.begin(); s != file.end(); ++s) {
      const std::string& name = s.key();
      if (!s->is_object() || SceneValues::Tables(scene, name).empty()) continue;
      ++tabled;
      const std::string where = scene + "." + name;
      std::map<std::string, platform::TuneField> fields;
      for (const platform::TuningTableView* table : SceneValues::Tables(scene, name))
        for (platform::TuneField& f : table->Fields()) {
          EXPECT_FALSE(fields.count(f.name)) << where << "." << f.name << " is in two of its tables";
          // A number without a range could not be tuned. (An empty list's
          // kind shows only in its table.)
          const bool number = f.fallback.is_number() || (f.fallback.is_array() && !f.fallback.empty() &&
                                                         f.fallback[0].is_number());
          if (!(f.fallback.is_array() && f.fallback.empty())) {
            EXPECT_EQ(number, !f.range.is_null()) << where << "." << f.name << " in " << table->part();
          }
          fields.emplace(f.name, std::move(f));
        }
      const Json& section = file[name];
      for (auto it = section.begin(); it != section.end(); ++it) {
        if (it.key() == "ranges") {
          for (auto r = it->begin(); r != it->end(); ++r)
            EXPECT_FALSE(fields.count(r.key()) || r.key() == "*")
                << where << " gives a range for " << r.key() << ", which its table holds";
          continue;
        }
        const auto f = fields.find(it.key());
        if (f == fields.end()) {
          ADD_FAILURE() << where << "." << it.key() << " is in the file but in none of the section's tables";
          continue;
        }
        EXPECT_FALSE(SameValue(*it, f->second.fallback))
            << where << "." << it.key() << " = " << it->dump() << " repeats its default";
      }
    }
  }
  EXPECT_GT(tabled, 0u) << "no section has a table";
}

}  // namespace
}  // namespace tests
