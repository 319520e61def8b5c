#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CatDriver.h"
#include "game/Components/Quest/QuestData.h"

namespace hc {
class BasePanel;
class QuestManager;
class MiniGame;
}  // namespace hc

namespace hc::test {

// Plays the quests of the "Game" scene the way a player reads them: it looks at the main-quest
// card's quest and the side-quest lines, picks objects of the kinds they ask for, and does what a
// person would (walk there, look, grab, throw, paw, interact, close the popups that come up). It
// never reports progress itself. What it did is kept in `done` for the caller's checks.
class QuestBot {
 public:
  explicit QuestBot(CatDriver& driver);
  ~QuestBot();
  QuestBot(const QuestBot&) = delete;
  QuestBot& operator=(const QuestBot&) = delete;

  struct Record {
    int fishPicked = 0;  // fish collected by the cat
    int keysCollected = 0;
    int chestsOpened = 0;     // chests opened with a key
    int popupsClosed = 0;     // reward, level-up and rate popups
    int newModeDeclined = 0;  // offers of the night closed by a tap on their close button
    int sideCompleted = 0;    // side-quest lines completed
    int cutScenesSkipped = 0;
    std::set<QuestType> sideTypesCompleted;
    bool upstairsCompleted = false;  // side quest 0, the first floor
    int duelsLost = 0;               // the attack-parrot duel, lost on purpose (loseDuels)
    bool duelWon = false;
    bool parrotLocked = false;  // the study's parrot carried into its cage
    int balloonsPopped = 0;
    int molesWhacked = 0;  // in the last mole game played
    int miceCaught = 0;    // in every mouse hunt played
  };
  Record done;
  // How many times the attack-parrot duel is lost on purpose before it is won.
  int loseDuels = 1;
  // Why the last call returned false.
  std::string failure;

  // Plays main quests until the saved position reaches `position`. With `sides`, the side-quest
  // slots are played along the way too, until every type in it has been completed once.
  bool PlayMainUntil(int position, double timeout, const std::set<QuestType>& sides = {});
  // Plays the side-quest slots until every type in `types` has been completed once (side quest 0,
  // going up to the first floor, counts as `Other`). Slots holding quests the house cannot play yet
  // are left standing, and so are those that would take what the rest of the main chain needs.
  bool PlaySidesUntil(const std::set<QuestType>& types, double timeout);

  // Waits for control, a quest manager that takes reports and no open popup, closing popups.
  bool Settle(double timeout = 40);

 private:
  QuestManager* Quests() const;
  // With HOUSECAT_BOT_TRACE set in the environment, each move is printed as it is made.
  void Trace(const std::string& line) const;
  bool PlayMain(const QuestData& quest);
  bool PlaySide(int slot, const QuestData& quest);
  bool SidesDone(const std::set<QuestType>& types) const;
  // One unit of play on the side slots worth playing now towards completing each type in
  // `wanted` once; `played` tells whether any was.
  bool PlaySideSlots(const std::set<QuestType>& wanted, bool& played);

  // What a throw breaks never comes back, so the bot keeps what the main chain still needs. The
  // kinds (a mask) of which more lie free in the house than the rest of the main chain will
  // break: every Break or Throw quest after the current one, and with `withCurrent` what is left
  // of the current one, each met from the kinds in its mask with the most to spare. Kinds that do
  // not break are always spare.
  ObjectTypeMask Spare(bool withCurrent) const;

  // One unit of each kind of play; each returns false when it could not be done.
  bool ReadLetter();
  bool ThrowOne(ObjectTypeMask mask, bool breakable, ObjectTypeMask avoid);
  // A main quest's throw, chosen so that the house keeps what the side quests are drawn for.
  bool ThrowForMain(const QuestData& quest);
  // Her scene object while she is in the house; null (with `failure`) before she comes.
  GameObject* Doduze();
  bool ThrowAtDoduze();
  bool PawDoduze();
  bool InteractWith(ObjectType type);
  bool CollectFish();
  bool CollectKey();
  bool PopBalloon();
  bool LockUpParrot();
  bool ClimbOntoFridge();
  bool GoUpstairs();
  bool ScoreGoal(bool basketball);
  // The mole game on the study's table, played to its end by tapping every raised mole.
  bool PlayMoleGame();
  // The mouse hunt at the cat corner's hole: each mouse run after, aimed at and caught, until
  // the hunt ends; then its success screen is closed.
  bool PlayMouseHunt();
  // Walks to the mini game's start object, presses Interact and taps its start screen's Play.
  bool StartMiniGame(MiniGame& game);

  // The active object of a kind nearest to the cat as the crow flies, not given up on.
  LoadableObject* Closest(ObjectType type) const;
  // The nearest active, free object within `mask` that the cat has not failed to reach.
  LoadableObject* Nearest(ObjectTypeMask mask, bool breakable, ObjectTypeMask avoid) const;
  bool PickUp(LoadableObject& object);
  // The nearest object of a kind, walked to and aimed at; null (with `failure`) when none can be.
  LoadableObject* GoTo(ObjectType type, float reach = 1.1f);
  // Turns so the throw (which the game lifts above the view) flies at `point`, then throws.
  bool ThrowAtPoint(const Vector3& point);
  bool CloseOpenPopups();
  // Taps a popup's close button where the UI's hit test finds it, once the popup has finished
  // growing in: false while it grows, when it is not open, or when the button is covered.
  bool TapClose(BasePanel* panel);
  // When the attack-parrot duel shows its start screen: taps Play and plays it to its end by the
  // keyboard's axes, keeping the cleaner out of the feathers' way for the first `loseDuels`
  // duels and in their way after that. False when no duel is waiting.
  bool PlayDuel();
  // Presses the skip button of a cut scene that has run longer than any should.
  bool SkipLongCutScene(double& watched);

  // Runs every frame: credits side-quest completions to the slot that made them.
  void Observe();

  CatDriver& d_;
  // Objects the cat failed to reach, with where they lay then: one that has moved since (a ball
  // rolled away) is tried again.
  std::map<const LoadableObject*, Vector3> unreachable_;
  bool Unreachable(const LoadableObject& object) const;
  void GiveUp(const LoadableObject& object);
  struct SlotSeen {
    int id = -1, progress = 0;
    bool credited = false;
  };
  SlotSeen slots_[3];
  float popupSeenAt_ = -1.f;  // unscaled time TapClose first saw its popup open
  bool tapping_ = false;      // inside TapClose's own frames
  int counter_ = 0;
};

}  // namespace hc::test
