#pragma once
// What a run of "Main" came to, read from the scene as it stands: for the
// headless program's report and for anyone who wants the same summary.

#include <string>

namespace platform {
class Engine;
}

namespace tarnfell {

struct MainSceneReport {
  bool present = false;    // the scene's GameManager exists
  int level = 0;           // the level played, as its data asset is numbered ("Level 1" is 1)
  int spawned = 0;         // enemies placed by the schedule
  int killed = 0;
  int missiles = 0;        // missiles the enemies fired
  int life = 0, maxLife = 0;  // the player's, 0 without a player
  bool ended = false;      // won or lost
  bool won = false;
  std::string result;      // the end panel's headline, empty before it is shown
  bool panelReady = false; // the end panel's buttons are interactable
  int reward = 0;          // coins paid at the end, 0 before
  bool rewardStored = false;  // the reward (and a win's level number) reached the store
  int coins = 0;           // the coin total now, as stored
  int storedLevel = 0;     // the level number in the settings store now
};

// Watches one run of "Main". Made before the scene loads, so that the level
// to be played is read before a win moves the stored number on.
class MainSceneWatch {
 public:
  MainSceneWatch();
  ~MainSceneWatch();
  MainSceneWatch(const MainSceneWatch&) = delete;
  MainSceneWatch& operator=(const MainSceneWatch&) = delete;

  // The level has ended and its end panel takes taps.
  bool Finished(const platform::Engine& engine) const;
  MainSceneReport Read(const platform::Engine& engine) const;

 private:
  int level_;
  // The spawner's own count takes in missiles (they register like enemies),
  // so the schedule's enemies are counted as they are placed.
  int scheduled_ = 0;
};

// A few lines, one fact each ("result: You Win", ...).
std::string FormatReport(const MainSceneReport& report);

}  // namespace tarnfell
