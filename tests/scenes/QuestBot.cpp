#include "QuestBot.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Components/Doduze/Doduze.h"
#include "game/Components/GameManager.h"
#include "game/Components/Object/LoadableObject.h"
#include "game/Components/Object/MoleLover/MoleMiniGame.h"
#include "game/Components/Object/Mouse/MouseMiniGame.h"
#include "game/Components/Object/ParrotAttack/AttackParrotMiniGame.h"
#include "game/Components/Object/ParrotAttack/Cleaner.h"
#include "game/Components/Object/ParrotAttack/ParrotMiniGame.h"
#include "game/Components/Player/HoldObject.h"
#include "game/Components/Player/Player.h"
#include "game/Components/Quest/CutScene.h"
#include "game/Components/Quest/MiniGame.h"
#include "game/Components/Quest/QuestManager.h"
#include "game/Components/UI/BasePanel.h"
#include "game/Components/UI/UIMakeDoduzeAngry.h"
#include "game/Components/UI/UIManager.h"
#include "game/Utils/Prefs.h"

namespace hc::test {
namespace {

constexpr ObjectTypeMask kThrowables = Mask(ObjectType::Book) | Mask(ObjectType::Object);
// A position in the main chain, compared with the saved one and not with a QuestID. Adding or
// removing a main quest before it shifts the fridge quest, and this number has to follow.
constexpr int kFridgePosition = 6;
// Measured in unscaled time, so a paused game clock does not stop the count. It has to stay below
// the timeout of Settle, or the wait ends before the skip button is tried.
constexpr double kLongestCutScene = 13;  // seconds
constexpr float kPawReach = 0.55f;       // metres from Doduze where the paw's 1 m ray reaches her

// The house's footprint, walls to walls; the garden lies around it.
bool InHouse(const Vector3& at) { return at.x > 0.f && at.x < 10.f && at.z > 0.f && at.z < 8.f; }
const Vector3 kHouseMiddle(5.f, 0.f, 4.f);

// Compares whole masks, not their overlap, so a quest matches only when its mask is exactly that
// of the one type.
bool Is(const QuestData& q, ObjectType type) { return Mask(q.highLightType) == Mask(type); }

MiniGame* MiniGameOf(MiniGameType type) {
  for (MiniGame* game : FindObjectsOfType<MiniGame>(true))
    if (game->type == type) return game;
  return nullptr;
}

std::string Describe(const QuestData& q) {
  return "quest " + std::to_string(q.QuestID) + " (" + NameOf(q.questType) + ")";
}

}  // namespace

void QuestBot::Trace(const std::string& line) const { BotTrace(line); }

QuestBot::QuestBot(CatDriver& driver) : d_(driver) {
  // Every frame the bot plays: what was earned is counted, and a popup that comes up mid-walk (a
  // level-up after the card's animation pauses the game) is closed, as a player would.
  d_.onFrame = [this] {
    Observe();
    CloseOpenPopups();
  };
}

// The callback captures `this`, so it is cleared before the bot goes; the driver may live longer
// and would call into a destroyed object on its next frame. It is set to null, not put back to an
// earlier callback, so a driver serves one bot at a time.
QuestBot::~QuestBot() { d_.onFrame = nullptr; }

QuestManager* QuestBot::Quests() const { return QuestManager::InstanceIfExists(); }

bool QuestBot::CloseOpenPopups() {
  UIManager* hud = UIManager::InstanceIfExists();
  if (!hud) return false;
  bool closed = false;
  for (BasePanel* panel : {hud->popupReward.Get(), hud->popupRate.Get(), hud->popupSpecial.Get()}) {
    if (!panel || !panel->gameObject()->activeInHierarchy()) continue;
    Button* close = panel->closeButton.Get();
    if (close && close->Press()) {
      ++done.popupsClosed;
      closed = true;
    }
  }
  // The offer of the night is declined by input, as a player declines it.
  if (TapClose(hud->popupNewMode.Get())) {
    ++done.newModeDeclined;
    closed = true;
  }
  return closed;
}

bool QuestBot::TapClose(BasePanel* panel) {
  if (tapping_) return false;
  if (!panel || !panel->gameObject()->activeInHierarchy()) {
    popupSeenAt_ = -1.f;
    return false;
  }
  // The popup grows in on unscaled time; a tap lands where the button stays once it has grown.
  if (popupSeenAt_ < 0.f) popupSeenAt_ = Time::unscaledTime;
  if (Time::unscaledTime - popupSeenAt_ < BasePanel::kOpenDuration + 0.1f) return false;
  Button* close = panel->closeButton.Get();
  if (!close) return false;
  const Vector2 at = RectTransform::Of(*close->gameObject())->screenRect().center();
  const std::vector<RaycastResult> hits = EventSystem::current()->RaycastAll(at);
  if (hits.empty() || hits.front().gameObject != close->gameObject()) {
    Trace("popup: the close button of " + panel->gameObject()->name + " is covered");
    return false;
  }
  Trace("popup: tap on the close button of " + panel->gameObject()->name);
  tapping_ = true;
  d_.Tap(at);
  tapping_ = false;
  return !panel->gameObject()->activeInHierarchy();
}

bool QuestBot::PlayDuel() {
  AttackParrotMiniGame* duel = FindObjectOfType<AttackParrotMiniGame>();
  GameObject* start = duel ? duel->canvasStart.Get() : nullptr;
  if (!start || !start->activeInHierarchy()) return false;
  const ParrotMiniGame* parrot = duel->parrotMiniGame.Get();
  Transform* play = start->transform()->Find("Play");
  Cleaner* cleaner = duel->transform()->Find("Cleaner")->GetComponent<Cleaner>();
  if (!parrot || !play || !cleaner) return false;
  const bool lose = done.duelsLost < loseDuels;
  Trace(lose ? "duel: played to lose" : "duel: played to win");
  d_.Tap(RectTransform::Of(*play->gameObject())->screenRect().center());
  // Towards where the flying feather crosses the cleaner's plane (it flies straight at its
  // target), or to the corner of the box farthest from there.
  auto steer = [&] {
    Transform* box = cleaner->transform()->parent();
    const Transform* feather = parrot->feather.Get();
    Vector3 p = cleaner->transform()->localPosition();
    float y = 0.5f * (cleaner->minY + cleaner->maxY), z = 0.5f * (cleaner->minZ + cleaner->maxZ);
    if (feather->gameObject()->activeSelf()) {
      const Vector3 from = box->InverseTransformPoint(feather->position());
      const Vector3 to = box->InverseTransformPoint(parrot->target->position());
      const float t = (p.x - from.x) / (to.x - from.x);
      y = from.y + (to.y - from.y) * t;
      z = from.z + (to.z - from.z) * t;
    }
    if (lose) {
      y = y > 0.5f * (cleaner->minY + cleaner->maxY) ? cleaner->minY : cleaner->maxY;
      z = z > 0.5f * (cleaner->minZ + cleaner->maxZ) ? cleaner->minZ : cleaner->maxZ;
    }
    auto axis = [](float error) { return std::clamp(error * 20.f, -1.f, 1.f); };
    InputDevice::SetAxis("Vertical", axis(y - p.y));
    InputDevice::SetAxis("Horizontal", axis(p.z - z));  // right goes towards negative depth
  };
  const bool decided = d_.WaitUntil(
      [&] {
        if (duel->decided()) return true;
        steer();
        return false;
      },
      90);
  InputDevice::ClearAxis("Horizontal");
  InputDevice::ClearAxis("Vertical");
  if (!decided) {
    failure = "the duel was not decided within 90 s";
    return false;
  }
  if (duel->isWin) {
    done.duelWon = true;
    return true;
  }
  ++done.duelsLost;
  // Its cut scene, the fade back to the house, and 2 s later the duel opens again.
  if (!d_.WaitUntil([&] { return start->activeInHierarchy(); }, 15)) {
    failure = "the lost duel did not open again";
    return false;
  }
  return true;
}

// The caller owns `watched` and keeps it between calls; each call adds one frame's time, so this
// must run at most once a frame. True means the skip button was pressed just now.
bool QuestBot::SkipLongCutScene(double& watched) {
  QuestManager* quests = Quests();
  if (!quests || quests->cutSceneID < 0 ||
      quests->cutSceneID >= static_cast<int>(quests->listCutScene.size()))
    return false;
  CutScene* scene = quests->listCutScene[static_cast<size_t>(quests->cutSceneID)].Get();
  if (!scene || !scene->gameObject()->activeInHierarchy()) {
    watched = 0;
    return false;
  }
  // Watched to its end, as a first-time player would; one that runs past the longest cut scene
  // is skipped with its button.
  watched += Time::unscaledDeltaTime;
  if (watched < kLongestCutScene) return false;
  Button* skip = scene->skipButton.Get();
  // Cleared before the press, so a missing or refusing button is tried again only after another
  // full 13 s. Within the default 40 s of Settle that gives tries at about 13, 26 and 39 s.
  watched = 0;
  if (!skip || !skip->Press()) return false;
  ++done.cutScenesSkipped;
  return true;
}

bool QuestBot::Settle(double timeout) {
  double watched = 0;
  const bool ok = d_.WaitUntil(
      [&] {
        if (CloseOpenPopups() || PlayDuel() || SkipLongCutScene(watched)) return false;
        const QuestManager* quests = Quests();
        return d_.cat().CanControl() && Time::timeScale > 0.f && quests && quests->started &&
               quests->acceptsMainReports() && !quests->isPlayingMiniGame;
      },
      timeout);
  if (!ok) {
    const QuestManager* quests = Quests();
    failure =
        "the game did not hand control back within " + std::to_string(timeout) + " s (control " +
        std::to_string(d_.cat().CanControl()) + ", time scale " + std::to_string(Time::timeScale) +
        ", quests " +
        (quests ? std::to_string(quests->started) + std::to_string(quests->acceptsMainReports())
                : std::string("none")) +
        ", main card shown " +
        std::to_string(quests && quests->mainQuest &&
                       quests->mainQuest->gameObject()->activeInHierarchy()) +
        ", position " + std::to_string(Prefs::CURRENT_MAIN_QUEST()) + ")";
  }
  return ok;
}

// Finds out which slot completed by comparing each frame with the one before: the reward counter
// has risen and the slot stands at its target. With a target of 3, progress going from 2 to 3
// while the counter goes from 4 to 5 credits that slot. The stored counter starts at 0, which
// suits a fresh save.
void QuestBot::Observe() {
  const QuestManager* quests = Quests();
  if (!quests) return;
  const int counter = Prefs::SAVE_SIDE_QUEST_REWARD_PROCESS();
  for (int slot = 0; slot < static_cast<int>(quests->listCurrentSideQuestData.size()); ++slot) {
    const QuestData& q = quests->listCurrentSideQuestData[slot];
    const int id = Prefs::CURRENT_SIDE_QUEST(slot);
    const int progress = Prefs::SIDE_QUEST_PROCESS(slot);
    SlotSeen& seen = slots_[slot];
    // A new id, or progress that fell back, means the slot was dealt a new quest, so it may be
    // credited again. Until then the flag keeps a finished slot, still at its target, from being
    // credited when another slot raises the counter.
    if (id != seen.id || progress < seen.progress) seen.credited = false;
    // A completion raises the reward counter in the same frame as the slot's last report.
    if (counter > counter_ && !seen.credited &&
        ((q.target > 0 && progress >= q.target) ||
         (q.target == 0 && q.QuestID == 0 && slot == 0))) {
      seen.credited = true;
      ++done.sideCompleted;
      done.sideTypesCompleted.insert(q.questType);
      if (q.QuestID == 0) done.upstairsCompleted = true;
    }
    seen.id = id;
    seen.progress = progress;
  }
  // Stored after the loop, so every slot is compared with the previous frame's value and two slots
  // finishing in the same frame are both credited.
  counter_ = counter;
}

// An object counts as unreachable only while it lies within 0.3 m of where the cat gave up; one
// that rolled 0.5 m away is tried again.
bool QuestBot::Unreachable(const LoadableObject& object) const {
  const auto it = unreachable_.find(&object);
  return it != unreachable_.end() &&
         Vec3::Distance(it->second, object.transform()->position()) < 0.3f;
}

void QuestBot::GiveUp(const LoadableObject& object) {
  unreachable_[&object] = object.transform()->position();
}

LoadableObject* QuestBot::Closest(ObjectType type) const {
  LoadableObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (LoadableObject* lo : FindObjectsOfType<LoadableObject>()) {
    const float distance = Vec3::Distance(lo->transform()->position(), d_.position());
    if (lo->type == type && !Unreachable(*lo) && distance < bestDistance) {
      bestDistance = distance;
      best = lo;
    }
  }
  return best;
}

// Ranks by walking distance, so something just behind a wall does not beat an object in the same
// room. `avoid` wins over `mask` when a type is in both.
LoadableObject* QuestBot::Nearest(ObjectTypeMask mask, bool breakable, ObjectTypeMask avoid) const {
  LoadableObject* best = nullptr;
  float bestLength = std::numeric_limits<float>::max();
  for (LoadableObject* lo : FindObjectsOfType<LoadableObject>()) {
    if (lo->InUse || !IsWithin(lo->type, mask) || (Mask(lo->type) & avoid) != 0) continue;
    if (breakable && !lo->IsBreakable()) continue;
    if (Unreachable(*lo)) continue;
    const Collider* collider = lo->gameObject()->GetComponent<Collider>();
    if (!collider || !collider->enabled()) continue;
    NavMeshPath path;
    const Vector3 at = CatDriver::Centre(*lo);
    // Tripled, an object 2 m away without a complete path ranks as 6 m: behind one that is a 5 m
    // walk away, but still chosen when nothing better is left.
    float length = Vec3::Distance(d_.position(), at) * 3.f;  // off the mesh: a poor choice
    // A partial path counts as none, since its length ends short of the object and would make it
    // look near.
    if (NavMesh::CalculatePath(d_.position(), at, NavMesh::AllAreas, path) &&
        path.status == NavMeshPathStatus::PathComplete)
      length = path.Length();
    if (length < bestLength) {
      bestLength = length;
      best = lo;
    }
  }
  return best;
}

bool QuestBot::PickUp(LoadableObject& object) {
  // A throw that could not be made (no way to Doduze, to the goal) leaves its object carried:
  // it is dropped on the floor ahead first, or the grab ray would only ever find it.
  const HoldObject* held = d_.cat().holdObject.Get();
  if (const GameObject* item = held && held->Busy ? held->CurrentItem.Get() : nullptr;
      item && held->CurrentLoadableObject.Get() != &object) {
    Vector3 ahead = d_.viewForward();
    ahead.y = 0;
    ahead = Vec3::SqrMagnitude(ahead) > 1e-4f ? Vec3::Normalized(ahead) : Vec3::forward;
    Trace("  dropping '" + item->name + "' to pick up '" + object.gameObject()->name + "'");
    ThrowAtPoint(d_.position() + ahead * 1.2f);
    d_.Wait(0.5);
  }
  // A ball the cat nudged on its way may roll out of the aim between the look and the grab:
  // then the cat looks again.
  constexpr int kTries = 3;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (!d_.Approach(object)) {
      GiveUp(object);
      failure = "could not reach '" + object.gameObject()->name + "'";
      return false;
    }
    d_.Grab();
    const HoldObject* hold = d_.cat().holdObject.Get();
    if (hold && hold->CurrentLoadableObject.Get() == &object) return true;
    if (hold && hold->Busy) break;
    d_.Wait(0.5);  // let it come to rest
  }
  failure = "could not pick up '" + object.gameObject()->name + "'";
  return false;
}

bool QuestBot::ThrowAtPoint(const Vector3& point) {
  const HoldObject* hold = d_.cat().holdObject.Get();
  const GameObject* item = hold ? hold->CurrentItem.Get() : nullptr;
  if (!item) return false;
  const Rigidbody* body =
      hold->CurrentLoadableObject.Get()
          ? hold->CurrentLoadableObject.Get()->gameObject()->GetComponent<Rigidbody>()
          : nullptr;
  const float mass = body ? body->mass() : 1.f;
  // Impulse divided by mass gives the starting speed: 0.5 kg flies at twice the speed of 1 kg. The
  // floor of 0.05 keeps a tiny or zero mass from giving a huge or infinite one.
  const float speed = LoadableObject::kThrowImpulse / std::max(mass, 0.05f);
  // Twice: the carried object swings with the view.
  d_.AimThrow(item->transform()->position(), point, speed);
  d_.AimThrow(item->transform()->position(), point, speed);
  d_.Grab();
  // True means the throw left the cat with nothing held, not that it hit. A miss shows up only as
  // quest progress that stays the same.
  return !d_.cat().holdObject.Get()->Busy;
}

bool QuestBot::ThrowOne(ObjectTypeMask mask, bool breakable, ObjectTypeMask avoid) {
  LoadableObject* lo = Nearest(mask, breakable, avoid);
  if (!lo) {
    failure = "nothing left to throw of the kinds asked for";
    return false;
  }
  const Vector3 from = CatDriver::Centre(*lo);
  if (!PickUp(*lo)) return false;
  // Back the way the cat came, onto floor it walked: a breakable one breaks there, anything else
  // lands where it can be picked up again.
  Vector3 back = d_.position() - from;
  back.y = 0;
  back = Vec3::SqrMagnitude(back) > 1e-4f ? Vec3::Normalized(back) : -d_.viewForward();
  Vector3 to = d_.position() + back * 1.2f;
  // Out in the garden, it goes back towards the house: the garden ends, and what falls off its
  // edge is gone.
  if (!InHouse(to)) {
    Vector3 in = kHouseMiddle - d_.position();
    in.y = 0;
    to = d_.position() + Vec3::Normalized(in) * 1.2f;
  }
  Trace("  '" + lo->gameObject()->name + "' thrown from " + PointText(from) + " at " +
        PointText(to));
  return ThrowAtPoint(to);
}

ObjectTypeMask QuestBot::Spare(bool withCurrent) const {
  constexpr int kKinds = 32;
  std::array<int, kKinds> left{};
  ObjectTypeMask breakable = 0;
  for (LoadableObject* lo : FindObjectsOfType<LoadableObject>()) {
    if (!lo->IsBreakable()) continue;
    breakable |= Mask(lo->type);
    if (!lo->InUse) ++left[static_cast<size_t>(std::countr_zero(Mask(lo->type)))];
  }
  struct Need {
    ObjectTypeMask kinds;
    int count;
  };
  std::vector<Need> needs;
  const QuestManager* quests = Quests();
  const int n = Prefs::CURRENT_MAIN_QUEST();
  for (int i = withCurrent ? n : n + 1; i < static_cast<int>(quests->mainQuestData.size()); ++i) {
    const QuestData& q = quests->mainQuestData[static_cast<size_t>(i)];
    const ObjectTypeMask kinds = Mask(q.highLightType) & breakable;
    if ((q.questType != QuestType::Break && q.questType != QuestType::Throw) || kinds == 0)
      continue;
    const int count = std::max(1, q.target) - (i == n ? Prefs::MAIN_QUEST_PROCESS() : 0);
    if (count > 0) needs.push_back({kinds, count});
  }
  // The narrowest needs first, each unit from the kind it fits with the most left.
  std::stable_sort(needs.begin(), needs.end(), [](const Need& a, const Need& b) {
    return std::popcount(a.kinds) < std::popcount(b.kinds);
  });
  for (const Need& need : needs)
    for (int unit = 0; unit < need.count; ++unit) {
      int best = -1;
      for (int k = 0; k < kKinds; ++k)
        if ((need.kinds >> k) & 1u &&
            (best < 0 || left[static_cast<size_t>(k)] > left[static_cast<size_t>(best)]))
          best = k;
      --left[static_cast<size_t>(best)];
    }
  ObjectTypeMask spare = ~breakable;
  for (int k = 0; k < kKinds; ++k)
    if (left[static_cast<size_t>(k)] > 0) spare |= 1u << k;
  return spare;
}

bool QuestBot::ThrowForMain(const QuestData& q) {
  const ObjectTypeMask mask = Mask(q.highLightType);
  const bool breakable = q.questType == QuestType::Break;
  // What the later main quests need is left alone while the quest has other kinds to take.
  const ObjectTypeMask spare = (mask & Spare(false)) != 0 ? mask & Spare(false) : mask;
  // A throw counts for every open quest it fits, so the kinds an open side quest also asks for
  // come first. Otherwise kinds no side quest is ever drawn for, keeping the plates, vases, pots
  // and bottles for the side quests that want them.
  ObjectTypeMask open = 0, drawn = 0;
  for (const QuestData& side : Quests()->listCurrentSideQuestData)
    if (side.questType == QuestType::Throw || side.questType == QuestType::Break)
      open |= Mask(side.highLightType);
  for (const QuestData& side : Quests()->sideQuestData)
    if (side.questType == QuestType::Throw || side.questType == QuestType::Break)
      drawn |= Mask(side.highLightType);
  if ((spare & open) != 0 && Nearest(spare & open, breakable, 0))
    return ThrowOne(spare & open, breakable, 0);
  if (Nearest(spare, breakable, drawn)) return ThrowOne(spare, breakable, drawn);
  if (Nearest(spare, breakable, 0)) return ThrowOne(spare, breakable, 0);
  return ThrowOne(mask, breakable, 0);
}

// Within this class the method hides the component type of the same name, which is why PawDoduze
// has to write hc::Doduze.
GameObject* QuestBot::Doduze() {
  const GameManager* game = GameManager::InstanceIfExists();
  GameObject* her = game ? game->doduze.Get() : nullptr;
  if (her && her->activeInHierarchy()) return her;
  failure = "Doduze is not in the house";
  return nullptr;
}

bool QuestBot::ThrowAtDoduze() {
  GameObject* her = Doduze();
  if (!her) return false;
  LoadableObject* lo = Nearest(kThrowables, false, 0);
  if (!lo || !PickUp(*lo)) return false;
  const auto chest = [her] {
    const Collider* body = her->GetComponentInChildren<Collider>();
    Vector3 at = her->transform()->position() + Vec3::up * 0.9f;
    Quaternion rotation;
    if (body) body->ShapePose(at, rotation);
    return at;
  };
  // After her feet, which stand on the floor the paths are found on.
  const auto feet = [her] { return her->transform()->position(); };
  if (!d_.Chase(feet, 2.f)) {
    failure = "could not get near Doduze (she at " + PointText(feet()) + ", the cat at " +
              PointText(d_.position()) + ")";
    return false;
  }
  // Not from under her nose: a throw that starts inside her never touches her.
  Vector3 away = d_.position() - feet();
  away.y = 0;
  NavMeshHit spot;
  if (Vec3::Magnitude(away) < 1.f && Vec3::SqrMagnitude(away) > 1e-4f &&
      NavMesh::SamplePosition(feet() + Vec3::Normalized(away) * 1.5f, spot, 0.5f,
                              NavMesh::AllAreas))
    d_.WalkTo(spot.position, 0.2f, 3);
  return ThrowAtPoint(chest());
}

bool QuestBot::PawDoduze() {
  GameObject* her = Doduze();
  if (!her) return false;
  // Only a calm Doduze gets angry: after a chase she is left to strike and calm down first.
  const hc::Doduze* doduze = her->GetComponent<hc::Doduze>();
  if (doduze && !d_.WaitUntil([doduze] { return !doduze->IsAngry() && !doduze->beingAngry; }, 40)) {
    failure = "Doduze did not calm down";
    return false;
  }
  if (!Settle()) return false;
  const auto where = [her] { return her->transform()->position(); };
  // Her wander may take her out of the front door into the garden: the cat follows her there.
  constexpr int kChases = 3;
  bool near = false;
  for (int chase = 0; chase < kChases && !near; ++chase) near = d_.Chase(where, kPawReach);
  if (!near) {
    failure = "could not get near Doduze (she at " + PointText(where()) + ", the cat at " +
              PointText(d_.position()) + ")";
    return false;
  }
  // At her middle: from a paw's reach away her head lies above the view's pitch limit.
  d_.LookAt(where() + Vec3::up * 0.5f, 4.f, 2);
  d_.Paw();
  return true;
}

LoadableObject* QuestBot::GoTo(ObjectType type, float reach) {
  LoadableObject* lo = Nearest(Mask(type), false, 0);
  if (!lo) {
    failure = std::string("no ") + NameOf(type) + " left in the house";
    return nullptr;
  }
  if (!d_.Approach(*lo, reach)) {
    // Remembering the failure makes the next call choose another object of the kind instead of
    // walking at this one again.
    GiveUp(*lo);
    failure = "could not reach '" + lo->gameObject()->name + "'";
    return nullptr;
  }
  return lo;
}

// Only the chest is checked for an effect. For the other types true means the cat got there and
// the key was pressed, and the quest progress has to show the rest.
bool QuestBot::InteractWith(ObjectType type) {
  LoadableObject* lo = GoTo(type);
  if (!lo) return false;
  d_.Interact();
  if (type == ObjectType::Chest) {
    // The lid opens, then the reward popup comes up; the chest goes away with it.
    if (d_.WaitUntil([lo] { return !lo->gameObject()->activeInHierarchy(); }, 10)) {
      ++done.chestsOpened;
    } else {
      failure = "the chest did not open";
      return false;
    }
  }
  return true;
}

bool QuestBot::CollectFish() {
  LoadableObject* fish = GoTo(ObjectType::Fish);
  if (!fish) return false;
  d_.Interact();
  if (fish->gameObject()->activeInHierarchy()) {
    failure = "the fish stayed where it was";
    return false;
  }
  ++done.fishPicked;
  return true;
}

bool QuestBot::CollectKey() {
  // Keys are collected by touch: the cat jumps onto whatever they lie on.
  LoadableObject* found = Closest(ObjectType::Key);
  if (!found) {
    failure = "no key in the house left to try";
    return false;
  }
  GameObject* key = found->gameObject();
  const Vector3 at = key->transform()->position();
  Vector3 toCat = d_.position() - at;
  toCat.y = 0;
  toCat = Vec3::SqrMagnitude(toCat) > 1e-4f ? Vec3::Normalized(toCat) : Vec3::back;
  // A run-up on the floor below, on the side facing the cat or the nearest side round from it
  // with nothing between it and the key just above the furniture it lies on (not behind a wall).
  constexpr float kRunUp = 0.7f;
  constexpr int kSides = 8;
  bool reached = false;
  for (int side = 0; side < kSides && !reached; ++side) {
    const float degrees = 45.f * static_cast<float>((side + 1) / 2) * (side % 2 ? 1.f : -1.f);
    const Vector3 out = Quat::AngleAxis(degrees, Vec3::up) * toCat;
    NavMeshHit spot;
    if (Physics::Raycast(at + Vec3::up * 0.15f, out, kRunUp, Physics::kDefaultRaycastLayers,
                         QueryTriggerInteraction::Ignore) ||
        !NavMesh::SamplePosition(at + out * kRunUp, spot, 1.f, NavMesh::AllAreas) ||
        std::fabs(spot.position.y - at.y) > 1.f)
      continue;
    reached =
        d_.WalkTo(spot.position, 0.25f) && d_.StepTo(at, 0.08f, at.y - spot.position.y > 0.1f, 4);
    if (!reached) reached = !key->activeInHierarchy();
  }
  if (!d_.WaitUntil([key] { return !key->activeInHierarchy(); }, 2)) {
    GiveUp(*found);
    failure = "the key '" + key->name + "' was not collected";
    return false;
  }
  ++done.keysCollected;
  return true;
}

bool QuestBot::PopBalloon() {
  // The paw reaches a balloon the view rests on within grab range.
  LoadableObject* balloon = GoTo(ObjectType::Balloon, 0.8f);
  if (!balloon) return false;
  d_.Paw();
  // It stays for a second as its burst before it goes.
  if (!d_.WaitUntil([balloon] { return !balloon->gameObject()->activeInHierarchy(); }, 2)) {
    failure = "the balloon '" + balloon->gameObject()->name + "' did not pop";
    return false;
  }
  ++done.balloonsPopped;
  return true;
}

bool QuestBot::LockUpParrot() {
  LoadableObject* parrot = Closest(ObjectType::Parrot);
  LoadableObject* cage = Closest(ObjectType::Cage);
  if (!parrot || !cage) {
    failure = "no parrot or no cage in the house";
    return false;
  }
  // The bird is picked up from its far side, with the cage behind the cat rather than behind the
  // bird, then the cat turns to the cage until it offers "Lock Up".
  Vector3 away = CatDriver::Centre(*parrot) - CatDriver::Centre(*cage);
  away.y = 0;
  away = Vec3::SqrMagnitude(away) > 1e-4f ? Vec3::Normalized(away) : Vec3::forward;
  NavMeshHit spot;
  if (NavMesh::SamplePosition(CatDriver::Centre(*parrot) + away * 0.9f, spot, 1.f,
                              NavMesh::AllAreas))
    d_.WalkTo(spot.position, 0.25f);
  if (!PickUp(*parrot)) return false;
  const Player& cat = d_.cat();
  for (int look = 0; look < 3 && cat.interactingCage.Get() != cage; ++look) {
    d_.LookAt(CatDriver::Centre(*cage), 2.f, 4);
    d_.Wait(0.1);
  }
  if (cat.interactingCage.Get() != cage) {
    failure = "the cage did not offer to lock the parrot up";
    return false;
  }
  d_.Interact();
  if (parrot->gameObject()->activeInHierarchy() || d_.cat().holdObject.Get()->Busy) {
    failure = "the parrot stayed in the cat's mouth";
    return false;
  }
  done.parrotLocked = true;
  return true;
}

// The points are fixed world coordinates, so moving the stool, counter or fridge in the scene
// means changing them too.
bool QuestBot::ClimbOntoFridge() {
  // Stool, then the counter beside the fridge, then the fridge: each a jump a cat can make.
  const Vector3 below(8.55f, 0.f, 1.1f), stool(9.05f, 0.58f, 1.1f), counter(9.3f, 0.9f, 0.45f),
      top(9.6f, 1.65f, 1.1f);
  if (!d_.WalkTo(below, 0.15f)) {
    failure = "could not reach the stool";
    return false;
  }
  // The chain stops at the first missed step, so the cat does not jump for the fridge from the
  // floor. The rises are 0.58, 0.32 and 0.75 m.
  const bool up = d_.StepTo(stool, 0.12f, true) && d_.StepTo(counter, 0.12f, true) &&
                  d_.StepTo(top, 0.15f, true);
  if (!up) failure = "fell off the way up to the fridge";
  d_.Wait(0.5);
  return up;
}

bool QuestBot::GoUpstairs() {
  // The trigger volume above the landing.
  GameObject* volume = CatDriver::Object("Quest Triggers/Second Floor");
  const Vector3 at = volume ? volume->transform()->position() : Vector3(5.45f, 3.3f, 6.5f);
  NavMeshHit spot;
  // The volume hangs above the floor, so the nearest mesh point within 1.5 m is walked to. True
  // means the cat arrived; the completion itself is noticed by Observe.
  if (!NavMesh::SamplePosition(at, spot, 1.5f, NavMesh::AllAreas) || !d_.WalkTo(spot.position)) {
    failure = "could not go up to the first floor";
    return false;
  }
  return true;
}

bool QuestBot::ScoreGoal(bool basketball) {
  LoadableObject* ball = nullptr;
  float best = std::numeric_limits<float>::max();
  const BallType want = basketball ? BallType::Basketball : BallType::Football;
  // Balls are told apart by ballType, which the type mask of Nearest cannot express, hence a
  // search of its own by straight distance.
  for (LoadableObject* lo : FindObjectsOfType<LoadableObject>())
    if (lo->ballType == want && !lo->InUse && !Unreachable(*lo) &&
        Vec3::Distance(lo->transform()->position(), d_.position()) < best) {
      best = Vec3::Distance(lo->transform()->position(), d_.position());
      ball = lo;
    }
  GameObject* goal =
      CatDriver::Object(basketball ? "House/Study/Interactables/Basketball Hoop/Hoop Trigger"
                                   : "House/Hall/Interactables/Football Goal/Goal Trigger");
  if (!ball || !goal) {
    failure = basketball ? "no basketball or hoop" : "no football or goal";
    return false;
  }
  if (!PickUp(*ball)) return false;
  // In front of the opening (the goal's and the hoop's +z), on the mesh.
  Vector3 front = goal->transform()->parent()->forward();
  // Flattened before normalizing, so a tilted goal or hoop does not shorten the distance to stand
  // off or move the spot up or down.
  front.y = 0;
  front = Vec3::Normalized(front);
  const Vector3 target = goal->transform()->position();
  NavMeshHit spot;
  if (!NavMesh::SamplePosition(target + front * (basketball ? 1.0f : 1.6f), spot, 1.f,
                               NavMesh::AllAreas) ||
      !d_.WalkTo(spot.position, 0.2f)) {
    failure = "could not stand in front of the goal";
    return false;
  }
  return ThrowAtPoint(target);
}

bool QuestBot::StartMiniGame(MiniGame& game) {
  // The table or the hole: the game's own object the cat aims at.
  LoadableObject* start = nullptr;
  for (int i = 0; i < game.transform()->childCount() && !start; ++i) {
    LoadableObject* lo = game.transform()->GetChild(i)->GetComponent<LoadableObject>();
    if (lo && lo->type == ObjectType::MiniGame) start = lo;
  }
  GameObject* screen = game.canvasStart.Get();
  if (!start || !screen) {
    failure = "'" + game.gameObject()->name + "' has no start object or start screen";
    return false;
  }
  if (!d_.Approach(*start)) {
    failure = "could not reach '" + start->gameObject()->name + "'";
    return false;
  }
  // The view may drift off it between the look and the key (the cat settling after its walk):
  // then it looks and presses again.
  constexpr int kTries = 3;
  for (int attempt = 0; attempt < kTries && !screen->activeInHierarchy(); ++attempt) {
    if (attempt > 0) d_.Aim(*start, 2);
    d_.Interact();
  }
  Transform* play = screen->transform()->Find("Main/PlayButton");
  if (!play || !screen->activeInHierarchy()) {
    failure = "the start screen of '" + game.gameObject()->name + "' did not come up";
    return false;
  }
  d_.Tap(RectTransform::Of(*play->gameObject())->screenRect().center());
  if (!game.isPlaying) {
    failure = "Play did not start '" + game.gameObject()->name + "'";
    return false;
  }
  return true;
}

bool QuestBot::PlayMoleGame() {
  MiniGame* game = MiniGameOf(MiniGameType::MoleLover);
  if (!game) {
    failure = "no mole game in the house";
    return false;
  }
  if (!StartMiniGame(*game)) return false;
  std::vector<const MoleMiniGame*> moles;
  for (const Ref<MiniGameObject>& p : game->listMiniGameObject)
    if (const auto* mole = dynamic_cast<const MoleMiniGame*>(p.Get())) moles.push_back(mole);
  Trace("mole game: tapping the raised moles");
  // It ends by time alone; each raised mole is tapped where it shows on the screen.
  const double until = Time::unscaledTime + MiniGame::kMoleLoverPreset.timeLimit + 5;
  while (game->isPlaying && Time::unscaledTime < until) {
    const MoleMiniGame* up = nullptr;
    for (const MoleMiniGame* mole : moles)
      if (mole->canInteract) up = mole;
    const Camera* view = Camera::main();
    if (!up || !view) {
      d_.Frame();
      continue;
    }
    const Vector3 at = view->WorldToScreenPoint(up->transform()->position());
    d_.Tap(Vector2(at.x, at.y));
  }
  if (game->isPlaying) {
    failure = "the mole game did not end on time";
    return false;
  }
  done.molesWhacked = game->currentCount;
  if (game->currentCount < 1) {
    failure = "no tap hit a mole";
    return false;
  }
  return true;
}

bool QuestBot::PlayMouseHunt() {
  MiniGame* game = MiniGameOf(MiniGameType::Mouse);
  if (!game) {
    failure = "no mouse hunt in the house";
    return false;
  }
  if (!StartMiniGame(*game)) return false;
  std::vector<MouseMiniGame*> mice;
  for (const Ref<MiniGameObject>& p : game->listMiniGameObject)
    if (auto* mouse = dynamic_cast<MouseMiniGame*>(p.Get())) mice.push_back(mouse);
  // A caught mouse goes home and stays there: the cat runs after the others.
  std::set<const MouseMiniGame*> caught;
  const double until = Time::unscaledTime + MiniGame::kMousePreset.timeLimit + 5;
  while (game->isPlaying && Time::unscaledTime < until) {
    // A mouse resting after its run first, then the nearest.
    MouseMiniGame* prey = nullptr;
    float best = std::numeric_limits<float>::max();
    for (MouseMiniGame* mouse : mice) {
      if (caught.count(mouse)) continue;
      const float distance = Vec3::Distance(mouse->transform()->position(), d_.position()) +
                             (mouse->isWaiting ? 0.f : 3.f);
      if (distance < best) {
        best = distance;
        prey = mouse;
      }
    }
    LoadableObject* lo = prey ? prey->GetComponent<LoadableObject>() : nullptr;
    if (!lo) break;
    d_.Chase([prey] { return prey->transform()->position(); }, 0.45f, 4);
    if (!game->isPlaying || !d_.Aim(*lo, 1.5)) continue;
    const int before = game->currentCount;
    d_.Interact();
    if (game->currentCount > before) {
      caught.insert(prey);
      ++done.miceCaught;
      Trace("  caught '" + prey->gameObject()->name + "'");
    }
  }
  GameObject* success = game->canvasComplete.Get();
  if (game->isPlaying || !success || !success->activeInHierarchy()) {
    failure = "the mouse hunt was not won (" + std::to_string(caught.size()) + " caught)";
    return false;
  }
  Transform* close = success->transform()->Find("Main/ContinueButton");
  if (close) d_.Tap(RectTransform::Of(*close->gameObject())->screenRect().center());
  if (success->activeInHierarchy()) {
    failure = "the mouse hunt's success screen stayed open";
    return false;
  }
  return true;
}

bool QuestBot::ReadLetter() {
  LoadableObject* letter = GoTo(ObjectType::Letter);
  if (!letter) return false;
  d_.Interact();  // brought before the eyes
  // The second press has to wait until the letter has finished gliding up; 0.3 s is the margin.
  d_.Wait(LoadableObject::kLetterGlideSeconds + 0.3);
  d_.Interact();  // read: put away
  // The read letter is still the carried thing until a tap on the screen lets it go.
  d_.Tap(Vector2(960.f, 420.f));
  return !letter->gameObject()->activeInHierarchy() && !d_.cat().holdObject.Get()->Busy;
}

bool QuestBot::PlayMain(const QuestData& q) {
  const ObjectTypeMask mask = Mask(q.highLightType);
  switch (q.questType) {
    case QuestType::Throw:
    case QuestType::Break:
      return ThrowForMain(q);
    case QuestType::ThrowAtDoduze:
      return ThrowAtDoduze();
    case QuestType::MakeDoduzeAngry:
      return PawDoduze();
    case QuestType::Other:
      if (Is(q, ObjectType::Letter)) return ReadLetter();
      if (mask == (Mask(ObjectType::Parrot) | Mask(ObjectType::Cage))) return LockUpParrot();
      if (Is(q, ObjectType::Fish)) return CollectFish();
      if (Is(q, ObjectType::Key)) return CollectKey();
      if (Is(q, ObjectType::Balloon)) return PopBalloon();
      if (Is(q, ObjectType::CatBed) || Is(q, ObjectType::TV) || Is(q, ObjectType::WaterFilter) ||
          Is(q, ObjectType::Chest))
        return InteractWith(q.highLightType);
      if (Prefs::CURRENT_MAIN_QUEST() == kFridgePosition) return ClimbOntoFridge();
      break;
    default:
      break;
  }
  failure = "the bot does not know how to play main " + Describe(q);
  return false;
}

bool QuestBot::PlaySide(int slot, const QuestData& q) {
  switch (q.questType) {
    case QuestType::Other:
      if (slot == 0 && q.QuestID == 0) return GoUpstairs();
      break;
    case QuestType::Football:
      return ScoreGoal(false);
    case QuestType::Basketball:
      return ScoreGoal(true);
    case QuestType::Throw:
      return ThrowOne(Mask(q.highLightType), false, 0);
    case QuestType::Break:
      return ThrowOne(Mask(q.highLightType), true, 0);
    case QuestType::ThrowAtDoduze:
      return ThrowAtDoduze();
    case QuestType::Mole:
      return PlayMoleGame();
    case QuestType::Mouse:
      return PlayMouseHunt();
    default:
      break;
  }
  failure = "the bot does not know how to play side " + Describe(q);
  return false;
}

bool QuestBot::SidesDone(const std::set<QuestType>& types) const {
  for (QuestType t : types)
    if (!done.sideTypesCompleted.count(t)) return false;
  return true;
}

bool QuestBot::PlaySideSlots(const std::set<QuestType>& wanted, bool& played) {
  played = false;
  const QuestManager* quests = Quests();
  const QuestData& main = quests->currentQuestData;
  const bool mainThrows = main.questType == QuestType::Throw || main.questType == QuestType::Break;
  // Slots of a kind not yet done are all played; otherwise only the one quickest to finish, for
  // the fresh quest drawn in its place.
  struct Pick {
    int slot;
    double cost;
  };
  std::vector<Pick> wantedSlots, others;
  for (int slot = 0; slot < static_cast<int>(quests->listCurrentSideQuestData.size()); ++slot) {
    const QuestData& quest = quests->listCurrentSideQuestData[static_cast<size_t>(slot)];
    if (quest.questType == QuestType::Throw || quest.questType == QuestType::Break) {
      const ObjectTypeMask kinds = Mask(quest.highLightType);
      // The main quest's throws of these count for it as they are made.
      if (mainThrows && (kinds & ~Mask(main.highLightType)) == 0) continue;
      if ((kinds & Spare(true)) == 0) {
        Trace("side slot " + std::to_string(slot) + " " + Describe(quest) +
              " left standing: the house has none to spare from the main chain");
        continue;
      }
    }
    // Rough seconds a unit takes: a walk and a throw, a chase, a ball carried to its goal.
    double unit = 8;
    if (quest.questType == QuestType::Other) unit = 5;
    if (quest.questType == QuestType::ThrowAtDoduze) unit = 12;
    if (quest.questType == QuestType::Football || quest.questType == QuestType::Basketball)
      unit = 14;
    if (quest.questType == QuestType::Mole) unit = 60;   // a walk upstairs and a 45 s game
    if (quest.questType == QuestType::Mouse) unit = 45;  // three mice caught, then it ends
    const int left = std::max(1, quest.target - Prefs::SIDE_QUEST_PROCESS(slot));
    (wanted.count(quest.questType) && !done.sideTypesCompleted.count(quest.questType) ? wantedSlots
                                                                                      : others)
        .push_back({slot, unit * left});
  }
  std::stable_sort(others.begin(), others.end(),
                   [](const Pick& a, const Pick& b) { return a.cost < b.cost; });
  const bool anyWanted = !wantedSlots.empty();
  for (const Pick& pick : anyWanted ? wantedSlots : others) {
    const QuestData quest = quests->listCurrentSideQuestData[static_cast<size_t>(pick.slot)];
    const bool ok = PlaySide(pick.slot, quest);
    Trace("side slot " + std::to_string(pick.slot) + " " + Describe(quest) + " " +
          std::to_string(Prefs::SIDE_QUEST_PROCESS(pick.slot)) + "/" +
          std::to_string(quest.target) + (ok ? " played" : " failed: " + failure));
    played = ok || played;
    if (!Settle()) return false;
    if (ok && !anyWanted) break;
  }
  return true;
}

bool QuestBot::PlayMainUntil(int position, double timeout, const std::set<QuestType>& sides) {
  double spent = 0;
  int idle = 0, lastPosition = -1, lastProgress = -1;
  while (spent < timeout) {
    if (!Settle()) return false;
    const int n = Prefs::CURRENT_MAIN_QUEST();
    if (n >= position) return true;
    const double before = Time::unscaledTime;
    // The side quests along the way, as a player takes them while the main chain goes on.
    bool sidePlayed = false;
    if (!sides.empty() && !SidesDone(sides) && (!PlaySideSlots(sides, sidePlayed) || !Settle()))
      return false;
    if (Prefs::CURRENT_MAIN_QUEST() != n) continue;
    // The anger quest counts on its meter before it counts on the card.
    const UIMakeDoduzeAngry* meter = Quests()->uiMakeDoduzeAngry.Get();
    const int progress = Prefs::MAIN_QUEST_PROCESS() * 100 + (meter ? meter->current : 0);
    idle = (n == lastPosition && progress == lastProgress) ? idle + 1 : 0;
    lastPosition = n;
    lastProgress = progress;
    const QuestData quest = Quests()->currentQuestData;
    if (idle >= 8) {
      failure = "main " + Describe(quest) + " made no progress: " + failure;
      return false;
    }
    const bool played = PlayMain(quest);
    Trace("main " + std::to_string(n) + " " + std::to_string(progress / 100) + "/" +
          std::to_string(quest.target) + " " + Describe(quest) +
          (played ? " played" : " failed: " + failure));
    // What was done may take a moment to count (a card's animation, a fish icon's flight), and a
    // play that counted nothing the time before may find Doduze busy: longer each time.
    if (!played || idle > 0) d_.Wait(std::max(1, idle));
    spent += std::max(0.5, static_cast<double>(Time::unscaledTime - before));
  }
  failure = "main quests took longer than " + std::to_string(timeout) + " s: " + failure;
  return false;
}

bool QuestBot::PlaySidesUntil(const std::set<QuestType>& types, double timeout) {
  double spent = 0;
  int idle = 0;
  while (spent < timeout) {
    if (!Settle()) return false;
    if (SidesDone(types)) return true;
    const int before = done.sideCompleted;
    const double start = Time::unscaledTime;
    bool played = false;
    if (!PlaySideSlots(types, played)) return false;
    // A slot is refilled 3 s after its completion.
    d_.Wait(QuestManager::kNewSideQuestDelay + 0.5);
    idle = (done.sideCompleted == before) ? idle + 1 : 0;
    if (!played && idle >= 6) {
      std::string missing;
      for (QuestType t : types)
        if (!done.sideTypesCompleted.count(t)) missing += std::string(" ") + NameOf(t);
      failure = "no side quest could be played (not yet done:" + missing + "): " + failure;
      return false;
    }
    spent += std::max(1.0, static_cast<double>(Time::unscaledTime - start));
  }
  failure = "side quests took longer than " + std::to_string(timeout) + " s: " + failure;
  return false;
}

}  // namespace hc::test
