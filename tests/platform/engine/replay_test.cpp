// Deterministic replay: the same seed and inputs give the same simulated
// scene, frame for frame; a hash of the whole scene shows it.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "tests/common/engine_fixture.h"

namespace tests {
namespace {

using namespace platform;

// FNV-1a over the bytes of what the scene holds.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Add(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    // Each byte is mixed in before the multiply, so order counts: the same values added in another
    // order give another hash. The product wraps, as unsigned arithmetic does.
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // Hashes the exact bits, not a rounded value, so a difference in the last bit of one position in
  // one frame changes the result.
  void Add(float f) { Add(&f, sizeof f); }
  void Add(uint64_t v) { Add(&v, sizeof v); }
  void Add(const Vec3& v) { Add(v.x), Add(v.y), Add(v.z); }
};

// A scripted input: the "finger" is down on some frames.
class Input : public EngineSystem {
 public:
  explicit Input(Engine& e) : engine(e) {}
  Engine& engine;
  bool down = false;
  // Each entry flips `down`, so {30, 90} holds the finger from 30 until 90; a frame listed twice
  // cancels itself out.
  std::vector<uint64_t> presses;  // frames on which the finger goes down or up
  void FrameBegin() override {
    for (uint64_t f : presses)
      if (f == engine.frameCount()) down = !down;
  }
};

class Drifter : public Component {
 public:
  Vec3 velocity{0};

 private:
  void Start() override {
    // A braced list is evaluated left to right, so x is drawn before z on any compiler.
    velocity = {Random::Range(-2.0f, 2.0f), 0, Random::Range(1.0f, 3.0f)};
    engine().Destroy(gameObject(), Random::Range(0.5f, 3.0f));
  }
  void FixedUpdate() override {
    transform().Translate(velocity * Time::deltaTime(), Space::World);
    velocity.y -= 0.5f * Time::deltaTime();
  }
  void Update() override { transform().Rotate({0, 30 * Time::deltaTime(), 0}); }
};

class Gunner : public Component {
 public:
  Input* input = nullptr;
  int shots = 0;
  Prefab drifter{"Drifter", [](GameObject& o) { o.AddComponent<Drifter>(); }};

  void Shoot() {
    ++shots;
    Instantiate(drifter, {Random::Range(-5.0f, 5.0f), 1, 0}, Euler(0, Random::Range(0, 360), 0));
  }

 private:
  static Routine Waves(Gunner* self) {
    for (int wave = 0; wave < 6; ++wave) {
      const int n = Random::Range(1, 4);
      for (int i = 0; i < n; ++i) {
        self->Shoot();
        co_await WaitForSeconds(Random::Range(0.05f, 0.3f));
      }
      // The Gunner counts as an object too, so the next wave waits until at most six drifters are
      // left.
      co_await WaitUntil([self] { return self->engine().objectCount() < 8; });
      co_await NextFrame{};
    }
  }
  void Start() override {
    StartCoroutine(Waves(this));
    // These shots overlap with the waves and the input shots. They share one random stream, so a
    // shot more or less shifts the draws that follow.
    InvokeRepeating(&Gunner::Shoot, 1.0f, 0.7f);
  }
  void Update() override {
    if (input->down && engine().frameCount() % 7 == 0) Shoot();
  }
};

uint64_t SimulateLevel(uint64_t seed, float dt, std::vector<uint64_t> presses, int frames = 400) {
  Random::InitState(seed);
  Engine engine;
  Input input(engine);
  input.presses = std::move(presses);
  engine.AddSystem(&input);
  Gunner* gunner = nullptr;
  engine.RegisterScene("Main", [&](Engine& e) {
    e.CreateObject("Gunner", [&](GameObject& o) {
      gunner = &o.AddComponent<Gunner>();
      gunner->input = &input;
    });
  });
  engine.LoadScene("Main");
  Hash hash;
  for (int f = 0; f < frames; ++f) {
    engine.Step(dt);
    // Hashed even when no drifter is alive, so every frame leaves a mark.
    hash.Add(static_cast<uint64_t>(engine.objectCount()));
    for (Drifter* d : engine.FindObjectsOfType<Drifter>(true)) {
      hash.Add(d->transform().position());
      hash.Add(d->transform().rotation().w);
    }
  }
  hash.Add(static_cast<uint64_t>(gunner->shots));
  // `input` is declared after `engine` and so is destroyed first; without this the engine would be
  // torn down with a pointer to a dead system.
  engine.RemoveSystem(&input);
  return hash.h;
}

TEST(Replay, TheSameSeedAndInputsGiveTheSameScene) {
  const std::vector<uint64_t> presses{30, 90, 200, 260};
  const uint64_t first = SimulateLevel(42, 1.0f / 60.0f, presses);
  EXPECT_EQ(SimulateLevel(42, 1.0f / 60.0f, presses), first);
  // A further run in the same process shows that earlier runs leave nothing behind that alters the
  // result.
  EXPECT_EQ(SimulateLevel(42, 1.0f / 60.0f, presses), first);
  EXPECT_NE(SimulateLevel(43, 1.0f / 60.0f, presses), first) << "the seed matters";
  // Moving the release from 90 to 95 keeps the finger down on frame 91, a multiple of 7, so Gunner
  // fires an extra shot there.
  EXPECT_NE(SimulateLevel(42, 1.0f / 60.0f, {30, 95, 200, 260}), first) << "the input matters";
  EXPECT_NE(SimulateLevel(42, 0.02f, presses), first) << "the frame time matters";
  EXPECT_EQ(SimulateLevel(7, 0.02f, {}), SimulateLevel(7, 0.02f, {}));
}

}  // namespace
}  // namespace tests
