#include "engine/audio/AudioStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/audio/AudioDecoders.h"

namespace hc::audio {

// vorbisfile reads the track through these from the shared bytes; each cursor has its own place.
struct OggMemoryReader {
  std::span<const uint8_t> bytes;
  size_t pos = 0;
  OggVorbis_File file{};

  static size_t Read(void* dst, size_t size, size_t count, void* self) {
    auto* r = static_cast<OggMemoryReader*>(self);
    if (size == 0) return 0;
    size_t have = std::min(size * count, r->bytes.size() - r->pos);
    std::memcpy(dst, r->bytes.data() + r->pos, have);
    r->pos += have;
    return have / size;
  }
  static int Seek(void* self, ogg_int64_t offset, int whence) {
    auto* r = static_cast<OggMemoryReader*>(self);
    const auto size = static_cast<ogg_int64_t>(r->bytes.size());
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->pos)
                                            : size;
    if (base + offset < 0 || base + offset > size) return -1;
    r->pos = static_cast<size_t>(base + offset);
    return 0;
  }
  static long Tell(void* self) {
    return static_cast<long>(static_cast<OggMemoryReader*>(self)->pos);
  }

  bool Open() {
    ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    return ov_open_callbacks(this, &file, nullptr, 0, callbacks) == 0;
  }
};

std::shared_ptr<const StreamSource> StreamSource::Open(std::vector<uint8_t> bytes,
                                                       std::string& error) {
  std::shared_ptr<StreamSource> s(new StreamSource());
  s->bytes_ = std::move(bytes);
  OggMemoryReader reader{s->bytes_};
  if (!reader.Open()) {
    // The whole-file decoder names what is wrong with the file.
    error = DecodeOgg(s->bytes_).error;
    if (error.empty()) error = "not a readable OGG Vorbis file";
    return nullptr;
  }
  vorbis_info* info = ov_info(&reader.file, -1);
  s->channels_ = info ? info->channels : 0;
  s->frequency_ = info ? static_cast<int>(info->rate) : 0;
  s->frames_ = ov_seekable(&reader.file) ? ov_pcm_total(&reader.file, -1) : -1;
  if (s->channels_ != 1 && s->channels_ != 2)
    error = std::to_string(s->channels_) + " channels; only mono and stereo are played";
  else if (s->frames_ <= 0)
    error = "the stream's length cannot be read";
  if (!error.empty()) {
    ov_clear(&reader.file);
    return nullptr;
  }
  s->head_.reserve(static_cast<size_t>(std::min(kHeadFrames, s->frames_) * s->channels_));
  int section = 0;
  while (s->headFrames() < std::min(kHeadFrames, s->frames_)) {
    float** pcm = nullptr;
    long want = static_cast<long>(std::min<int64_t>(4096, kHeadFrames - s->headFrames()));
    long got = ov_read_float(&reader.file, &pcm, static_cast<int>(want), &section);
    if (got == OV_HOLE) continue;
    if (got <= 0) break;
    for (long i = 0; i < got; ++i)
      for (int ch = 0; ch < s->channels_; ++ch) s->head_.push_back(pcm[ch][i]);
  }
  ov_clear(&reader.file);
  // A track shorter than it says plays what it has.
  if (s->headFrames() < std::min(kHeadFrames, s->frames_)) s->frames_ = s->headFrames();
  if (s->frames_ == 0) {
    error = "the stream holds no sound";
    return nullptr;
  }
  return s;
}

StreamCursor::StreamCursor(std::shared_ptr<const StreamSource> source)
    : source_(std::move(source)), reader_(std::make_unique<OggMemoryReader>()) {
  reader_->bytes = source_->bytes();
  open_ = reader_->Open();
  failed_ = !open_;
  block_.reserve(static_cast<size_t>(kBlockFrames + 1) * static_cast<size_t>(source_->channels()));
  SeekTo(source_->headFrames());
}

StreamCursor::~StreamCursor() {
  if (open_) ov_clear(&reader_->file);
}

void StreamCursor::SeekTo(int64_t frame) {
  block_.clear();
  blockStart_ = blockEnd_ = frame;
  if (open_ && !failed_) failed_ = ov_pcm_seek(&reader_->file, frame) != 0;
}

void StreamCursor::DecodeBlock() {
  const int channels = source_->channels();
  // Keep the block's last frame: the frame after it is read together with it.
  if (blockEnd_ > blockStart_) {
    std::copy(block_.end() - channels, block_.end(), block_.begin());
    block_.resize(static_cast<size_t>(channels));
    blockStart_ = blockEnd_ - 1;
  }
  const int64_t want = std::min<int64_t>(kBlockFrames, source_->frames() - blockEnd_);
  int64_t got = 0;
  int section = 0;
  while (!failed_ && got < want) {
    float** pcm = nullptr;
    long n = ov_read_float(&reader_->file, &pcm, static_cast<int>(want - got), &section);
    if (n == OV_HOLE) continue;
    if (n <= 0) {
      failed_ = true;  // damaged or shorter than it said: silence from here
      break;
    }
    for (long i = 0; i < n; ++i)
      for (int ch = 0; ch < channels; ++ch) block_.push_back(pcm[ch][i]);
    got += n;
  }
  if (got < want) block_.resize(block_.size() + static_cast<size_t>((want - got) * channels), 0.f);
  blockEnd_ += want;
}

float StreamCursor::Sample(int64_t at, int channel) {
  const int64_t head = source_->headFrames();
  if (at < head) return source_->head()[static_cast<size_t>(at * source_->channels() + channel)];
  if (at >= source_->frames()) return 0.f;
  // Behind the block, or more than a block ahead of it: jump there rather than decode the way.
  if (at < blockStart_ || at >= blockEnd_ + kBlockFrames) SeekTo(at);
  while (at >= blockEnd_) DecodeBlock();
  return block_[static_cast<size_t>((at - blockStart_) * source_->channels() + channel)];
}

}  // namespace hc::audio
