#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace hc {

// The project's 32 named layers, its tag list and which layers collide with which. They come from
// assets/physics/layers.json, read on first use; a file that is missing or wrong is reported
// (file and field) and the built-in table below is used instead, which matches the shipped file.
class PhysicsLayers {
 public:
  static constexpr int kCount = 32;

  struct Table {
    std::array<std::string, kCount> names;  // "" = unnamed
    std::vector<std::string> tags;
    // collides[a] bit b: layers a and b touch. Kept symmetric.
    std::array<uint32_t, kCount> collides;
  };

  // The table in use (the project file on first call).
  static const Table& Get();
  // Replaces the table with the one in `path`. On any error: a line for each problem naming the
  // file and the field, the built-in table is used, and false is returned.
  static bool Load(const std::filesystem::path& path);
  // The same for text already in memory; `source` names it in error lines.
  static bool LoadFromText(std::string_view json, std::string_view source);
  static const Table& BuiltIn();
  static std::filesystem::path ProjectFile();
};

// Layer masks are plain ints: bit n stands for layer n (-1 = every layer).
struct LayerMask {
  int value = 0;
  operator int() const { return value; }  // NOLINT(google-explicit-constructor)

  // -1 for a name no layer has.
  static int NameToLayer(std::string_view name);
  // "" for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // The mask of the named layers; a name no layer has is reported and left out.
  static int GetMask(std::initializer_list<std::string_view> names);
  template <typename... Names>
  static int GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }
};

struct Tags {
  static bool Exists(std::string_view tag);
  static const std::vector<std::string>& All();
};

}  // namespace hc
