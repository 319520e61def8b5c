#pragma once

#include <map>
#include <string>

#include "CatDriver.h"

namespace hc {
class MiniGame;
class Thief;
class Thieves;
class LoadableObject;
}  // namespace hc

namespace hc::test {

// Plays the Zude Ruzev night of the "Game" scene by the inputs a person has, on the driver's
// frames. Every frame it answers what comes up on the screen: the special-weapon offer is taken
// (its Grab button, then the rewarded ad watched to the end and closed) or closed, and every ad
// screen is closed once it may be. `Defend` goes after the burglar nearest to carrying an item
// out: it fires a wielded weapon at it from close by, lays a trap on its trail ahead of it now
// and then, and otherwise picks up the household
// object handiest on the way, closes in, leads the walking thief and throws, stepping back out of
// reach of a thief that turns on the cat. What it did is kept in `done`.
class NightBot {
 public:
  explicit NightBot(CatDriver& driver);
  ~NightBot();
  NightBot(const NightBot&) = delete;
  NightBot& operator=(const NightBot&) = delete;

  struct Record {
    int offersTaken = 0;   // weapon offers answered with Grab
    int offersClosed = 0;  // weapon offers closed
    int adsClosed = 0;     // ad screens closed
    int throws = 0;
    int throwHits = 0;   // throws after which the thief dropped everything and turned on the cat
    int shots = 0;       // special weapons fired
    int shotHits = 0;    // shots that stunned a thief
    int blowsTaken = 0;  // times a thief struck the cat down
    int trapsLaid = 0;
    int trapFalls = 0;  // thieves knocked down by a laid trap
  };
  Record done;
  // Takes the special-weapon offers (else closes them).
  bool takeOffers = true;
  // Why the last call returned false.
  std::string failure;

  // Does nothing in the house until the night is over (the offers and ads still answered).
  bool WaitOut(const MiniGame& night, double timeout);
  // Defends the belongings until the night is over.
  bool Defend(const MiniGame& night, double timeout);

 private:
  // Every frame: the offer, the ad screens.
  void AnswerScreens();
  Thieves* Burglars() const;
  // Seconds of walking left before `thief` carries its next item through the door; infinite
  // for a thief out of play.
  float SecondsToDelivery(const Thief& thief) const;
  // The thief to go after: the one nearest to a delivery that is on its feet.
  Thief* MostUrgent() const;
  // A thief after the cat closer than a throw can be made from: the cat steps away from it.
  bool StepAwayFromChaser();
  // Fires the wielded weapon at `thief` from within its reach.
  bool Shoot(Thief& thief);
  // Picks up something to throw if the cat carries nothing, closes in and throws it at `thief`.
  bool ThrowAt(Thief& thief);
  bool Throw(Thief& thief);  // the steps of ThrowAt
  // The household object quickest to fetch and bring to `thief`.
  LoadableObject* Ammunition(const Thief& thief) const;
  // Fetches a ball or car trap (the first time through its ad), carries it ahead of `thief` on
  // its trail and lays it there with the Interact button's "Place Here".
  bool LayTrap(Thief& thief);
  // A trap lying where no thief's trail runs, the nearest to the cat.
  LoadableObject* FreeTrap() const;
  // A point of the thief's trail of arrows a few seconds' walk ahead of it; false when it has none.
  bool TrailAhead(const Thief& thief, Vector3& at) const;
  // Taps the HUD's Interact button.
  bool TapInteract();
  // Where the thief's body is, led by its walk for a throw's flight from the cat.
  Vector3 LeadPoint(const Thief& thief) const;

  CatDriver& d_;
  const MiniGame* night_ = nullptr;  // the night being played, for the trace of its score
  int score_ = 0;
  bool answering_ = false;
  bool throwing_ = false;  // inside ThrowAt: a weapon taken meanwhile interrupts it
  bool wasControlled_ = true;
  int grabTaps_ = 0;                     // Grab taps on the current offer
  float trapLaidAt_ = -1000;             // game time of the last trap laid
  bool wasFalling_[2] = {false, false};  // thief 1 and 2 on the floor last frame
  float offerShownAt_ = -1;              // real time, -1 while no offer is up
  float offerTappedAt_ = 0;
  // Things the cat failed to pick up, with where they lay and when: tried again once they have
  // moved, or a while later.
  struct GivenUp {
    Vector3 at;
    float when;
  };
  std::map<const LoadableObject*, GivenUp> givenUp_;
};

}  // namespace hc::test
