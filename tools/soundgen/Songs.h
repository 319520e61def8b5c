#pragma once

// The three music loops, as interleaved stereo at kMusicRate, each seamless end to start.

#include "tools/soundgen/Dsp.h"

namespace hc::soundgen {

Buffer CoolCatLoop();    // the home screen: a relaxed jazz trio with vibraphone
Buffer SneakyCatLoop();  // the house in chapter 1: tiptoeing pizzicato and a clarinet
Buffer NightLoop();      // the night against the burglars: a ticking clock and a pulsing bass

}  // namespace hc::soundgen
