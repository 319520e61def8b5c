/*
 * Decodes long Vorbis tracks piece by piece from compressed bytes in memory. StreamSource::Open
 * validates the bytes and decodes the head once; each StreamCursor then runs its own decoder over
 * the same shared bytes. Sample answers from the head where it can, otherwise from a sliding block
 * that it moves with SeekTo and extends with DecodeBlock. After a decoder failure, newly decoded
 * blocks are filled with zeros.
 */
#include "engine/audio/AudioStream.h"

#include <algorithm>

#include "engine/audio/OggMemoryReader.h"

namespace hc::audio {

std::shared_ptr<const StreamSource> StreamSource::Open(std::vector<uint8_t> bytes,
                                                       std::string& error) {
  std::shared_ptr<StreamSource> s(new StreamSource());
  s->bytes_ = std::move(bytes);
  if (!OggLinksReadable(s->bytes_)) {
    error = s->bytes_.empty() ? OggOpenError(kOggEmpty) : "a link of the chained file is damaged";
    return nullptr;
  }
  OggMemoryReader reader{s->bytes_};
  if (int rc = reader.Open(true); rc != 0) {
    error = OggOpenError(rc);
    return nullptr;
  }
  vorbis_info* info = ov_info(&reader.file, -1);
  s->channels_ = info ? info->channels : 0;
  s->frequency_ = info ? static_cast<int>(info->rate) : 0;
  s->frames_ = ov_seekable(&reader.file) ? ov_pcm_total(&reader.file, -1) : -1;
  // headFrames() divides by channels_, so a count of 0 must be refused before the head is decoded.
  // An unseekable stream arrives with frames_ at -1 and is refused too.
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
  open_ = reader_->Open(true) == 0;
  failed_ = !open_;
  // Room for one block plus the frame carried over, 4097 * 2 = 8194 floats in stereo, so
  // DecodeBlock's appends need no reallocation.
  block_.reserve(static_cast<size_t>(kBlockFrames + 1) * static_cast<size_t>(source_->channels()));
  SeekTo(source_->headFrames());
}

StreamCursor::~StreamCursor() {
  if (open_) ov_clear(&reader_->file);
}

void StreamCursor::SeekTo(int64_t frame) {
  block_.clear();
  // Equal bounds mark the block as empty, so DecodeBlock carries no frame over from the old
  // position.
  blockStart_ = blockEnd_ = frame;
  if (open_ && !failed_) failed_ = ov_pcm_seek(&reader_->file, frame) != 0;
}

// Sample calls this only for a frame below frames(), so `want` is at least 1. In a long track, a
// seek to 16384 is followed by a block of frames 16384 to 20479; the next call keeps 20479 and
// adds 20480 to 24575.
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
  // Padding to the full `want` keeps block_ as long as its bounds say and lets Sample's loop end
  // even after a failure.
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
  // In stereo with blockStart_ at 20479, channel 1 of frame 20480 is at (20480 - 20479) * 2 + 1 =
  // 3.
  return block_[static_cast<size_t>((at - blockStart_) * source_->channels() + channel)];
}

}  // namespace hc::audio
