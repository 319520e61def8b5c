#include <cmath>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Strokes.h"
#include "tools/soundgen/Voice.h"

namespace hc::soundgen {

namespace {

constexpr float kCatTract = 1.8f;  // a cat's short vocal tract puts every formant far higher
constexpr float kWomanTract = 1.17f;

using namespace vowel;

Buffer Finish(Buffer clip, float peak) {
  FadeEdges(clip, 0.003f, 0.02f, kEffectRate);
  Normalize(clip, peak);
  return clip;
}

// Four idle meows that differ in contour, length and vowel path, so a cat meowing every few
// seconds never sounds like a loop.
VoiceShape IdleMeow(int variant) {
  VoiceShape v;
  v.tractScale = kCatTract;
  v.tilt = 0.7f;
  v.breath = 0.08f;
  v.vibratoHz = 5.5f;
  v.vibratoCents = 15.0f;
  v.wanderCents = 20.0f;
  v.seed = 100 + static_cast<uint64_t>(variant);
  switch (variant) {
    case 1:  // the plain "mee-ow"
      v.seconds = 0.75f;
      v.pitch = {{0.0f, 520}, {0.12f, 700}, {0.3f, 820}, {0.55f, 700}, {0.75f, 520}};
      v.loudness = {{0.0f, 0}, {0.05f, 0.5f}, {0.15f, 1}, {0.5f, 0.9f}, {0.75f, 0}};
      v.vowels = {{0.0f, kM}, {0.08f, kI}, {0.3f, kAe}, {0.45f, kA}, {0.7f, kU}};
      break;
    case 2:  // a short rolled chirp, "mrrp?"
      v.seconds = 0.4f;
      v.pitch = {{0.0f, 480}, {0.12f, 560}, {0.32f, 900}, {0.4f, 950}};
      v.loudness = {{0.0f, 0}, {0.04f, 0.8f}, {0.25f, 1}, {0.4f, 0}};
      v.vowels = {{0.0f, kM}, {0.12f, kUh}, {0.3f, kAe}, {0.4f, kI}};
      v.flutter = {{0.0f, 0.8f}, {0.13f, 0.8f}, {0.2f, 0.0f}};
      v.flutterHz = 28.0f;
      break;
    case 3:  // a long plaintive "meeeaaow"
      v.seconds = 1.15f;
      v.pitch = {{0.0f, 650}, {0.35f, 950}, {0.6f, 1000}, {1.15f, 620}};
      v.loudness = {{0.0f, 0}, {0.08f, 0.7f}, {0.4f, 1}, {0.9f, 0.7f}, {1.15f, 0}};
      v.vowels = {{0.05f, kI}, {0.35f, kAe}, {0.65f, kA}, {1.05f, kU}};
      v.vibratoHz = 6.0f;
      v.vibratoCents = 30.0f;
      v.breath = 0.1f;
      break;
    default:  // a low questioning "mrao?" that rises at the end
      v.seconds = 0.6f;
      v.pitch = {{0.0f, 420}, {0.2f, 470}, {0.5f, 620}, {0.6f, 700}};
      v.loudness = {{0.0f, 0}, {0.05f, 0.8f}, {0.35f, 1}, {0.6f, 0}};
      v.vowels = {{0.0f, kM}, {0.12f, kA}, {0.35f, kO}, {0.55f, kAe}};
      v.flutter = {{0.0f, 0.5f}, {0.08f, 0.5f}, {0.14f, 0.0f}};
      v.tractScale = 1.6f;
      v.tilt = 0.9f;
      break;
  }
  return v;
}

}  // namespace

Buffer CatMeowIdle(int variant) { return Finish(Speak(IdleMeow(variant), kEffectRate), 0.89f); }

Buffer CatMeowKnockedOut() {
  // A long falling wail that loses its strength and rasps: the cat is knocked out.
  VoiceShape v;
  v.seconds = 1.5f;
  v.tractScale = kCatTract;
  v.pitch = {{0.0f, 850}, {0.15f, 900}, {0.8f, 600}, {1.5f, 320}};
  v.loudness = {{0.0f, 0}, {0.06f, 1}, {0.7f, 0.8f}, {1.2f, 0.3f}, {1.5f, 0}};
  v.vowels = {{0.0f, kI}, {0.3f, kA}, {0.9f, kO}, {1.4f, kU}};
  v.vibratoHz = 7.0f;
  v.vibratoCents = 40.0f;
  v.wanderCents = 40.0f;
  v.creak = 0.3f;
  v.breath = 0.15f;
  v.seed = 110;
  return Finish(Speak(v, kEffectRate), 0.89f);
}

Buffer CatJump() {
  // Paws pushing off the floor, fur cutting the air, and a tiny effort chirp.
  Buffer out(static_cast<size_t>(Samples(0.42f, kEffectRate)), 0.0f);
  Rng rng(120);
  AddThump(out, 0.0f, 140, 60, 0.03f, 0.5f, 0.05f, kEffectRate);
  AddNoiseBurst(out, rng, 0.0f, 0.05f, {Band::Kind::kLow, 1200, 0.7f}, 0.35f, 0.002f, 0.015f,
                kEffectRate);
  MixAt(out, NoiseSweep(0.22f, {{0.0f, 500}, {0.08f, 1800}, {0.22f, 900}}, 1.2f, 121, kEffectRate),
        0.03f, 0.35f, kEffectRate);
  VoiceShape chirp;
  chirp.seconds = 0.14f;
  chirp.tractScale = 1.6f;
  chirp.pitch = {{0.0f, 650}, {0.14f, 820}};
  chirp.loudness = {{0.0f, 0}, {0.02f, 1}, {0.1f, 0.8f}, {0.14f, 0}};
  chirp.vowels = {{0.0f, kM}, {0.07f, kUh}, {0.14f, kAe}};
  chirp.flutter = {{0.0f, 0.7f}};
  chirp.seed = 122;
  Buffer voice = Speak(chirp, kEffectRate);
  Normalize(voice, 1.0f);
  MixAt(out, voice, 0.02f, 0.3f, kEffectRate);
  return Finish(out, 0.8f);
}

Buffer AngryFemale(int variant) {
  // Doduze grumbling: wordless, clipped syllables with a high, falling, cross pitch.
  VoiceShape voice;
  voice.tractScale = kWomanTract;
  voice.tilt = 0.9f;
  voice.creak = 0.1f;
  voice.breath = 0.08f;
  voice.wanderCents = 25.0f;
  voice.seed = 200 + static_cast<uint64_t>(variant) * 10;
  std::vector<Syllable> line;
  if (variant == 1) {
    line = {{0.05f, 0.18f, Onset::kBreath, kUh, kM, 320, 250, 1.0f},
            {0.36f, 0.12f, Onset::kPlosive, kA, kA, 330, 310, 0.9f},
            {0.52f, 0.12f, Onset::kPlosive, kE, kE, 320, 300, 0.85f},
            {0.68f, 0.30f, Onset::kNone, kA, kO, 340, 230, 1.0f},
            {1.08f, 0.22f, Onset::kHiss, kUh, kM, 260, 200, 0.7f}};
  } else {
    line = {{0.04f, 0.28f, Onset::kNone, kU, kA, 250, 360, 1.0f},
            {0.42f, 0.10f, Onset::kPlosive, kE, kE, 340, 320, 0.8f},
            {0.56f, 0.10f, Onset::kPlosive, kA, kA, 330, 300, 0.8f},
            {0.72f, 0.14f, Onset::kBreath, kO, kUh, 320, 280, 0.85f},
            {0.94f, 0.42f, Onset::kNone, kAe, kUh, 300, 210, 0.9f}};
    voice.creak = 0.18f;
  }
  Buffer out = SpeakSyllables(line, voice, kEffectRate);
  out.resize(out.size() + static_cast<size_t>(Samples(0.05f, kEffectRate)), 0.0f);
  return Finish(out, 0.89f);
}

namespace {

// The fat thief is lower, darker and raspier than the slim one.
VoiceShape ThiefVoice(ThiefBuild build, uint64_t seed) {
  VoiceShape v;
  const bool fat = build == ThiefBuild::kFat;
  v.tractScale = fat ? 0.9f : 1.05f;
  v.tilt = fat ? 1.2f : 1.0f;
  v.creak = fat ? 0.4f : 0.25f;
  v.bandwidth = fat ? 1.3f : 1.0f;
  v.breath = 0.1f;
  v.wanderCents = 30.0f;
  v.seed = seed + (fat ? 0 : 50);
  return v;
}

float ThiefPitch(ThiefBuild build) { return build == ThiefBuild::kFat ? 100.0f : 140.0f; }

}  // namespace

Buffer ThiefFallGrunt(ThiefBuild build) {
  // "Whoa - oof ... uhhh": losing balance, hitting the floor, the groan after.
  const float p = ThiefPitch(build);
  const std::vector<Syllable> line = {
      {0.06f, 0.16f, Onset::kBreath, kO, kU, p * 1.3f, p * 1.5f, 0.9f},
      {0.30f, 0.10f, Onset::kBreath, kU, kUh, p * 1.4f, p * 1.1f, 1.0f},
      {0.50f, 0.45f, Onset::kNone, kUh, kM, p * 1.0f, p * 0.8f, 0.75f}};
  Buffer out = SpeakSyllables(line, ThiefVoice(build, 300), kEffectRate);
  return Finish(out, 0.89f);
}

Buffer ThiefHitGrunt(ThiefBuild build) {
  // "Ugh!" and the breath knocked out after it.
  const float p = ThiefPitch(build);
  const std::vector<Syllable> line = {
      {0.02f, 0.20f, Onset::kNone, kUh, kA, p * 1.35f, p * 1.0f, 1.0f},
      {0.27f, 0.12f, Onset::kBreath, kUh, kUh, p * 0.9f, p * 0.8f, 0.25f}};
  Buffer out = SpeakSyllables(line, ThiefVoice(build, 310), kEffectRate);
  return Finish(out, 0.89f);
}

Buffer ThiefScream() {
  // A thief burnt, stung or shocked: a long, raw, wavering "aaaah" that breaks down at the end.
  VoiceShape v;
  v.seconds = 1.9f;
  v.pitch = {{0.0f, 300}, {0.15f, 480}, {0.9f, 520}, {1.5f, 470}, {1.9f, 360}};
  v.loudness = {{0.0f, 0}, {0.1f, 1}, {1.3f, 0.95f}, {1.9f, 0}};
  v.vowels = {{0.0f, kA}, {0.5f, kAe}, {1.2f, kA}, {1.8f, kO}};
  v.vibratoHz = 6.5f;
  v.vibratoCents = 50.0f;
  v.wanderCents = 30.0f;
  v.creak = 0.25f;
  v.tilt = 0.7f;
  v.breath = 0.12f;
  v.seed = 320;
  return Finish(Speak(v, kEffectRate), 0.89f);
}

}  // namespace hc::soundgen
