/*
 * Turns sound files, bytes in memory or raw samples into clips. Load reads a file and passes its
 * bytes to Decode, which picks a decoder by the first four bytes. A long OGG track becomes a
 * streamed clip; other sounds are decoded whole and go through the checks in Make, which Create
 * uses too. Failures give null.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "engine/audio/AudioDecoders.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Log.h"
#include "engine/data/DataReader.h"

namespace hc {

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                               int frequency) {
  // Built before the call, because the name is moved away there.
  std::string what = "AudioClip '" + name + "'";
  return Make(std::move(name), std::move(samples), channels, frequency, what);
}

AudioClipPtr AudioClip::Make(std::string name, std::vector<float> samples, int channels,
                             int frequency, const std::string& what) {
  if (channels != 1 && channels != 2) {
    Log::Error(what, ": ", channels, " channels; only mono and stereo are played");
    return nullptr;
  }
  if (frequency < 1000 || frequency > 384000) {
    Log::Error(what, ": sample rate ", frequency, " Hz is outside 1000 to 384000");
    return nullptr;
  }
  // The channel check above keeps this from dividing by zero. Five stereo samples are refused; an
  // empty list passes and makes a clip of length 0.
  if (samples.size() % static_cast<size_t>(channels) != 0) {
    Log::Error(what, ": ", samples.size(), " samples do not make whole frames of ", channels,
               " channels");
    return nullptr;
  }
  // A stray NaN would poison the whole mix from then on.
  for (float& s : samples)
    if (!std::isfinite(s)) s = 0.f;
  return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

AudioClipPtr AudioClip::Decode(std::string name, std::span<const uint8_t> bytes,
                               const std::string& source) {
  audio::DecodedSound sound;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    sound = audio::DecodeWav(bytes);
  } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    // Null is no error here: the file is then decoded whole, and the name is passed by copy
    // because that path still needs it.
    if (AudioClipPtr streamed = Stream(name, bytes)) return streamed;
    sound = audio::DecodeOgg(bytes);
  } else {
    Log::Error(source, ": neither a WAV nor an OGG file; it will not play");
    return nullptr;
  }
  if (!sound.error.empty()) {
    Log::Error(source, ": ", sound.error, "; it will not play");
    return nullptr;
  }
  if (!sound.warning.empty()) Log::Warning(source, ": ", sound.warning);
  return Make(std::move(name), std::move(sound.samples), sound.channels, sound.frequency, source);
}

int64_t AudioClip::samples() const {
  // A streamed clip's data holds only its first block, so its length has to come from the track.
  return stream_ ? stream_->frames() : static_cast<int64_t>(data_.size()) / channels_;
}

AudioClipPtr AudioClip::Stream(std::string name, std::span<const uint8_t> bytes) {
  std::string error;
  // The track gets its own copy of the bytes because it outlives the caller's buffer, which Load
  // frees on return.
  auto track = audio::StreamSource::Open(std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
  // Short sounds, and files with something wrong (which the whole decoder reports), decode whole.
  if (!track || track->frequency() < 1000 || track->frequency() > 384000) return nullptr;
  // At 48000 Hz the limit is 480000 frames; a track of exactly that many is still decoded whole.
  if (static_cast<float>(track->frames()) <=
      kStreamAfterSeconds * static_cast<float>(track->frequency()))
    return nullptr;
  auto* clip = new AudioClip(std::move(name), track->head(), track->channels(), track->frequency());
  // Set while the pointer is still non-const; the shared pointer returned below gives read-only
  // access.
  clip->stream_ = std::move(track);
  return AudioClipPtr(clip);
}

AudioClipPtr AudioClip::Load(const std::filesystem::path& path) {
  DataReader r = DataReader::ForFile(path);
  std::optional<std::string> bytes = r.ReadFile(path, DataKind::Sound);
  if (!bytes) {
    r.Finish("it will not play");
    return nullptr;
  }
  const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
  return Decode(path.stem().string(), std::span<const uint8_t>(data, bytes->size()), r.source());
}

}  // namespace hc
