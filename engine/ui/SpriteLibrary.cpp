/*
 * Fills a list of named sprites from a manifest, checking each entry and taking the image size
 * from the PNG header. The reader's error count tells whether an entry is good: it is noted when
 * the entry starts, and the sprite is added only if it has not moved by the end. One bad entry
 * thus costs only itself, while Load still returns false.
 */
#include "engine/ui/SpriteLibrary.h"

#include <cstdint>
#include <optional>

#include "engine/data/DataReader.h"

namespace hc {
namespace {

// A sprite's file is named from the manifest's folder down: never absolute, never through "..".
bool StaysBelow(const std::filesystem::path& file) {
  // On Windows a path such as "C:a.png" or "/a.png" has a root without being absolute, hence the
  // separate root tests.
  if (file.empty() || file.is_absolute() || file.has_root_name() || file.has_root_directory())
    return false;
  // Compares whole path parts, so a file named "a..b.png" passes while "x/../a.png" is refused.
  for (const auto& part : file)
    if (part == "..") return false;
  return true;
}

// A PNG starts with its signature and then the IHDR chunk: width and height, big-endian.
bool PngSize(const std::string& bytes, int& width, int& height) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  // The 24 bytes are the signature (8), the chunk length (4), the chunk type (4), the width (4)
  // and the height (4).
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return false;
  auto be32 = [&](size_t at) {
    uint32_t v = 0;
    // The bytes 0, 0, 1, 0 give 256. The cast to unsigned char keeps bytes from 0x80 up from being
    // sign-extended.
    for (size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(bytes[at + k]);
    return v;
  };
  uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > (1u << 24) || h > (1u << 24)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

bool SpriteLibrary::Load(const std::filesystem::path& manifest) {
  sprites_.clear();
  DataReader r = DataReader::ForFile(manifest);
  const bool read =
      r.ForEachEntry(manifest, "sprites", [&](const Json& entry, const std::string& at) {
        const int before = r.errors();
        r.CheckKeys(entry, at, {"name", "file", "border"});
        Sprite s;
        s.name = r.String(entry, at, "name", true).value_or("");
        // A missing name has already been reported by String, so this adds an error only when none
        // was counted. Find sees just the sprites kept so far.
        if (s.name.empty() && r.errors() == before)
          r.Error(DataReader::Field(at, "name"), "expected a non-empty text");
        else if (Find(s.name))
          r.Error(DataReader::Field(at, "name"), "sprite '", s.name, "' is listed twice");
        const std::string fileAt = DataReader::Field(at, "file");
        const std::optional<std::string> named = r.String(entry, at, "file", true);
        const std::filesystem::path file = named.value_or("");
        if (named && !StaysBelow(file))
          r.Error(fileAt, "'", *named,
                  "' must name a file in the manifest's folder (no absolute path, no '..')");
        if (const Json* b = r.Array(entry, at, "border")) {
          bool ok = b->size() == 4;
          for (size_t k = 0; ok && k < 4; ++k)
            ok = (*b)[k].is_number() && (*b)[k].get<double>() >= 0;
          if (ok)
            s.border = Vector4((*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(),
                               (*b)[3].get<float>());
          else
            r.Error(DataReader::Field(at, "border"),
                    "expected four numbers >= 0 (left, bottom, right, top)");
        }
        // Leaves before the file is opened, so a path refused above is never read.
        if (r.errors() != before) return;  // the entry is left out
        s.file = manifest.parent_path() / file;
        std::optional<std::string> bytes = r.ReadFile(s.file, DataKind::Image, fileAt);
        if (bytes && !PngSize(*bytes, s.width, s.height))
          r.Error(fileAt, "'", file.string(), "' is not a PNG");
        if (r.errors() == before) sprites_.push_back(std::move(s));
      });
  // Finish stands first so that it runs even when the manifest could not be read.
  return r.Finish(read ? "the entries named are left out" : "no sprites are known") && read;
}

bool SpriteLibrary::ReadImageSize(DataReader& r, const std::filesystem::path& file,
                                  std::string_view field, int& width, int& height) {
  std::optional<std::string> bytes = r.ReadFile(file, DataKind::Image, field);
  if (!bytes) return false;
  if (PngSize(*bytes, width, height)) return true;
  r.Error(field, "'", file.filename().string(), "' is not a PNG");
  return false;
}

bool SpriteLibrary::CheckImage(const std::filesystem::path& file) {
  DataReader r = DataReader::ForFile(file);
  int width = 0, height = 0;
  return ReadImageSize(r, file, "", width, height);
}

// The pointer leads into sprites_, so it must not be kept across Load or Clear.
const Sprite* SpriteLibrary::Find(std::string_view name) const {
  for (const Sprite& s : sprites_)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace hc
