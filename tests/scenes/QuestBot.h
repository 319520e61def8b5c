#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CatDriver.h"
#include "game/Components/Quest/QuestData.h"

namespace hc {
class QuestManager;
}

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
    int chestsOpened = 0;   // chests opened with a key
    int popupsClosed = 0;   // reward, level-up and rate popups
    int sideCompleted = 0;  // side-quest lines completed
    int cutScenesSkipped = 0;
    std::set<QuestType> sideTypesCompleted;
    bool upstairsCompleted = false;  // side quest 0, the first floor
    int duelsLost = 0;               // the attack-parrot duel, lost on purpose (loseDuels)
    bool duelWon = false;
  };
  Record done;
  // How many times the attack-parrot duel is lost on purpose before it is won.
  int loseDuels = 1;
  // Why the last call returned false.
  std::string failure;

  // Plays main quests until the saved position reaches `position`.
  bool PlayMainUntil(int position, double timeout);
  // Plays the side-quest slots until every type in `types` has been completed once (side quest 0,
  // going up to the first floor, counts as `Other`). Slots holding quests the house cannot play yet
  // are left standing.
  bool PlaySidesUntil(const std::set<QuestType>& types, double timeout);

  // Waits for control, a quest manager that takes reports and no open popup, closing popups.
  bool Settle(double timeout = 40);

 private:
  QuestManager* Quests() const;
  // With HOUSECAT_BOT_TRACE set in the environment, each move is printed as it is made.
  void Trace(const std::string& line) const;
  bool PlayMain(const QuestData& quest);
  bool PlaySide(int slot, const QuestData& quest);

  // One unit of each kind of play; each returns false when it could not be done.
  bool ReadLetter();
  bool ThrowOne(ObjectTypeMask mask, bool breakable, ObjectTypeMask avoid);
  // Her scene object while she is in the house; null (with `failure`) before she comes.
  GameObject* Doduze();
  bool ThrowAtDoduze();
  bool PawDoduze();
  bool InteractWith(ObjectType type);
  bool CollectFish();
  bool CollectKey();
  bool PopBalloon();
  bool ClimbOntoFridge();
  bool GoUpstairs();
  bool ScoreGoal(bool basketball);

  // The nearest active, free object within `mask` that the cat has not failed to reach.
  LoadableObject* Nearest(ObjectTypeMask mask, bool breakable, ObjectTypeMask avoid) const;
  bool PickUp(LoadableObject& object);
  // The nearest object of a kind, walked to and aimed at; null (with `failure`) when none can be.
  LoadableObject* GoTo(ObjectType type, float reach = 1.1f);
  // Turns so the throw (which the game lifts above the view) flies at `point`, then throws.
  bool ThrowAtPoint(const Vector3& point);
  bool CloseOpenPopups();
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
  int counter_ = 0;
};

}  // namespace hc::test
