#pragma once
// The level flow: one level of the game scene from start to win or loss, and
// the player's lasting progress (the level number and the coin total).
//
// Timing:
//   Awake   instance = this; the coin total is read from the store (raises
//           OnSetCoin).
//   Start   re-announces the coins, reports the level as started, StartGame().
//   OnDisable  writes the coin total to the store.
// WinGame and GameOver each act once per level; either pays the reward (a
// win stores the new total and the next level number in one transaction),
// raises OnEndGame and runs the end-of-level summary. A reward the store
// refuses leaves the total in memory as the store holds it.

#include <string>
#include <string_view>

#include "platform/engine/engine.h"

namespace platform {
class Animator;
class CanvasGroup;
class Text;
}  // namespace platform

namespace tarnfell {
namespace progress {
class Change;
}

class GameManager : public platform::Component {
 public:
  // ---- Scene-set ----
  platform::Handle<platform::Text> resultText;          // "You Win" / "You Lose"
  platform::Handle<platform::Animator> endingCanvasAnim;  // trigger "Trigger" brings the panel in
  platform::Handle<platform::CanvasGroup> canvasGrup;   // faded in at the end of the summary
  float canvasAnimSpeed = 1.0f;                         // alpha per second

  // Pause after each summary line, seconds.
  float timeToAddEndText() const { return timeToAddEndText_; }

  int kills = 0;     // enemies killed in this level
  int headshot = 0;  // head hits in this level

  // ---- Run-wide state ----
  // The manager of the current game scene; set on creation, never cleared
  // (reads empty once the scene is gone).
  static inline platform::Handle<GameManager> instance;
  static inline platform::Event<int> OnSetCoin;
  static inline platform::Event<> OnStartGame;
  static inline platform::Event<> OnEndGame;
  static constexpr std::string_view coinKey = "Coin";
  // Base of the next reward before a level ends, the reward itself after.
  static inline int endCoin = 0;
  // Doubles the reward; nothing in the game sets it.
  static inline bool bossLevel = false;

  // Levels won, also the zero-based index of the level to play next: the
  // settings-store integer under the level key "", default 0. Setting stores
  // at once.
  static int Level();
  static void Level(int value);
  // The coin total in memory. Setting raises OnSetCoin; it does not touch
  // the store.
  static int Coin() { return coin; }
  static void Coin(int value);

  // Raises OnStartGame.
  void StartGame();
  // Ends the level as won (once): reports, pays the reward, stores Level + 1,
  // raises OnEndGame, shows "You Win" and starts the summary.
  void WinGame();
  // Ends the level as lost (once): reports, pays half, raises OnEndGame,
  // shows "You Lose" 0.5 s later and starts the summary at once.
  void GameOver();
  // Re-announces the unchanged total; coins are paid only at the end.
  void AddCoin(int toAdd);
  // Reloads the active scene by name, through the loading manager.
  void ReloadScene();

  bool complete() const { return complete_; }
  bool endGame() const { return endGame_; }
  // The level's reward (and on a win its level number) reached the store.
  bool rewardStored() const { return rewardStored_; }

  // Tests only: puts the run-wide statics back to program start.
  static void ResetStaticsForTests();

 private:
  static constexpr std::string_view levelKey = "";
  static inline int coin = 0;

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  void SetPanel(const std::string& text);
  void SetYouDiePannel();
  // Draws and sets the reward `endCoin`; returns the new total, within range.
  int Reward(float mult);
  void PayReward(progress::Change& change, int total);
  void StoreCoin();
  platform::Routine AddEndTexts();

  float timeToAddEndText_ = 1.0f;
  bool endGame_ = false;
  bool complete_ = false;
  bool rewardStored_ = false;
};

}  // namespace tarnfell
