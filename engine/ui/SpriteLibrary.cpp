#include "engine/ui/SpriteLibrary.h"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace hc {
namespace {

bool ReadFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return static_cast<bool>(in) || in.eof();
}

// A PNG starts with its signature and then the IHDR chunk: width and height, big-endian.
bool PngSize(const std::string& bytes, int& width, int& height) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return false;
  auto be32 = [&](size_t at) {
    uint32_t v = 0;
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
  const std::string where = manifest.string();
  std::string text;
  if (!ReadFile(manifest, text)) {
    Log::Error("Sprites: cannot read '", where, "'; no sprites are known");
    return false;
  }
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") ||
      !doc["sprites"].is_array()) {
    Log::Error("Sprites: '", where,
               "' is not a JSON object with a \"sprites\" array; no sprites are known");
    return false;
  }
  bool allLoaded = true;
  const auto& list = doc["sprites"];
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    auto bad = [&](const std::string& why) {
      Log::Error("Sprites: '", where, "' entry ", i, ": ", why, "; the entry is left out");
      allLoaded = false;
    };
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        entry["name"].get<std::string>().empty()) {
      bad("\"name\" must be a non-empty string");
      continue;
    }
    Sprite s;
    s.name = entry["name"].get<std::string>();
    if (!entry.contains("file") || !entry["file"].is_string()) {
      bad("sprite '" + s.name + "' needs a \"file\" string");
      continue;
    }
    if (Find(s.name)) {
      bad("sprite '" + s.name + "' is listed twice");
      continue;
    }
    s.file = manifest.parent_path() / entry["file"].get<std::string>();
    if (entry.contains("border")) {
      const auto& b = entry["border"];
      bool ok = b.is_array() && b.size() == 4;
      for (size_t k = 0; ok && k < 4; ++k) ok = b[k].is_number() && b[k].get<double>() >= 0;
      if (!ok) {
        bad("sprite '" + s.name +
            "': \"border\" must be four numbers >= 0 (left, bottom, right, top)");
        continue;
      }
      s.border =
          Vector4(b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>());
    }
    std::string bytes;
    int w = 0, h = 0;
    if (!ReadFile(s.file, bytes) || !PngSize(bytes, w, h)) {
      bad("sprite '" + s.name + "': '" + s.file.string() + "' is missing or not a PNG");
      continue;
    }
    s.width = w;
    s.height = h;
    sprites_.push_back(std::move(s));
  }
  return allLoaded;
}

const Sprite* SpriteLibrary::Find(std::string_view name) const {
  for (const Sprite& s : sprites_)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace hc
