// "Main" in a real window under Xvfb: after some seconds of a level with
// boats and gunships, the picture shows boats on the water at their points,
// a gunship in the sky and missiles flying, and the event log and scene dump
// agree.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/png.h"
#include "tests/common/scratch.h"
#include "tests/common/xvfb.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Rgb {
  int r, g, b;
};

Rgb At(const platform::PixelImage& img, int x, int y) {
  const uint8_t* p = img.At(x, y);
  return {p[0], p[1], p[2]};
}

std::vector<json> ReadLines(const fs::path& path) {
  std::vector<json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(json::parse(line));
  return out;
}

float DistanceXZ(const json& a, const json& b) {
  const float dx = a[0].get<float>() - b[0].get<float>(), dz = a[2].get<float>() - b[2].get<float>();
  return std::sqrt(dx * dx + dz * dz);
}

TEST(EnemiesWindow, BoatsAtTheirPointsGunshipsAloftAndMissilesFlying) {
  tests::Xvfb& x = tests::Xvfb::Shared();
  ASSERT_TRUE(x.Ready());
  tests::ScratchDir dir;
  // A first level of two boats and two gunships, all at once.
  const fs::path assets = dir.path() / "assets";
  fs::copy(tests::SourcePath("assets"), assets, fs::copy_options::recursive);
  std::ofstream(assets / "Level" / "Level 1.json")
      << R"({"levelType": "Main", "world": "Desert", "spawnDatas": [{"enemyType": ["BoatStrong", "AirEnemy",)"
         R"( "BoatWeak", "AirEnemyStrong"], "spawnDelay": 0.4, "timeToNext": 60.0}]})";
  std::vector<std::string> argv = {TF_TARNFELL_PROGRAM, "--scene", "Main", "--frames", "1200", "--width", "640",
                                   "--height", "360", "--data-dir", (dir.path() / "data").string(),
                                   "--assets", assets.string(),
                                   "--screenshot", (dir.path() / "main.png").string(),
                                   "--dump", (dir.path() / "dump.json").string(),
                                   "--trace", (dir.path() / "trace.jsonl").string()};
  const auto tune = [&](const std::string& value) {
    argv.push_back("--tune");
    argv.push_back(value);
  };
  // Nothing may die before the picture is taken, and everyone fires soon.
  for (const char* kind : {"Boat", "BoatWeak", "BoatStrong", "AirEnemy", "AirEnemyWeak", "AirEnemyStrong", "Missile"})
    tune(std::string(kind) + ".health=1000000");
  for (const char* kind : {"BoatWeak", "BoatStrong", "AirEnemy", "AirEnemyStrong"}) tune(std::string(kind) + ".timeToShoot=0.8");
  for (int n = 1; n <= 5; ++n) tune("AirPath" + std::to_string(n) + ".minPositionToShoot=0.0");
  tune("Missile.damage=0");  // the level goes on
  const tests::ChildResult run = x.Run(argv, {"ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_EQ(0, run.status) << run.output;

  // The event log: boats and gunships both fired.
  std::map<int, std::string> types;
  int byBoats = 0, byAir = 0;
  for (const json& e : ReadLines(dir.path() / "trace.jsonl")) {
    if (e["event"] == "spawn") types[e["id"].get<int>()] = e["type"].get<std::string>();
    if (e["event"] == "missile_fired") {
      const std::string& by = types[e["by"].get<int>()];
      (by.rfind("Air", 0) == 0 ? byAir : byBoats) += 1;
    }
  }
  EXPECT_GT(byBoats, 0);
  EXPECT_GT(byAir, 0);

  // The scene at the end: a boat at a follow point, a gunship high up.
  std::ifstream in(dir.path() / "dump.json");
  const json dump = json::parse(in);
  std::vector<json> points, boats;
  bool gunshipAloft = false;
  for (const json& o : dump["objects"]) {
    const std::string path = o["path"];
    if (!o["active"].get<bool>()) continue;
    if (path.rfind("Follow Points/", 0) == 0) points.push_back(o["position"]);
    if (path == "Boat(Clone)" || path == "BoatWeak(Clone)" || path == "BoatStrong(Clone)") boats.push_back(o["position"]);
    if (path.rfind("AirEnemy", 0) == 0 && path.find('/') == std::string::npos)
      gunshipAloft = gunshipAloft || o["position"][1].get<float>() > 5;
  }
  bool boatAtPoint = false;
  for (const json& b : boats)
    for (const json& p : points) boatAtPoint = boatAtPoint || DistanceXZ(b, p) < 4;
  EXPECT_TRUE(boatAtPoint) << boats.size() << " boats";
  EXPECT_TRUE(gunshipAloft);

  // The picture: red and orange hulls on the water below the horizon, and
  // something that is not sky in the upper part of the view.
  platform::PixelImage image;
  std::string error;
  ASSERT_TRUE(platform::ReadPng((dir.path() / "main.png").string(), image, &error)) << error;
  int hulls = 0, aloft = 0;
  for (int y = 0; y < image.height; ++y)
    for (int xx = 0; xx < image.width; ++xx) {
      const Rgb c = At(image, xx, y);
      const bool skyLike = c.b > c.r + 30;
      if (y < image.height * 40 / 100 && !skyLike) ++aloft;
      if (c.r > c.g + 60 && c.r > c.b + 60) ++hulls;
    }
  EXPECT_GT(hulls, 20);
  EXPECT_GT(aloft, 10);
  EXPECT_FALSE(dump["objects"].dump().find("You Lose") != std::string::npos) << "the level was still on";
}

}  // namespace
