#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace hc {

// A saved value keeps the type it was written with: reading it as another type gives the caller's
// default, so an int key read with GetFloat is "not there" rather than converted.
using PrefValue = std::variant<std::int32_t, float, std::string>;

// Same type and same bits: -0 differs from 0 and a NaN equals itself, so a write of a value that
// only looks equal is not mistaken for "nothing changed".
bool SamePrefValue(const PrefValue& a, const PrefValue& b);

// The game's saved progress, keyed by name. Main thread only. Implementations never throw and never
// crash on bad saved data; whatever they cannot keep on disk they still keep for the run.
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  // The value under `key`, or null. Good until the next write to the store.
  virtual const PrefValue* Find(std::string_view key) const = 0;
  virtual void Set(std::string_view key, PrefValue value) = 0;
  virtual void Delete(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every write is durable when it returns; this only retries writes that failed earlier.
  virtual void Flush() {}
  // Once a frame, from the game thread: work that waits on a clock (handing the journal's sync to
  // the disk worker, trying a save file that could not be opened again). Never waits on the disk.
  virtual void Poll() {}
  // Why progress is not being saved right now, for the player to read; empty while all is well.
  virtual std::string SavingProblem() const { return {}; }

  void SetInt(std::string_view key, std::int32_t value) {
    Set(key, PrefValue(std::in_place_type<std::int32_t>, value));
  }
  void SetFloat(std::string_view key, float value) {
    Set(key, PrefValue(std::in_place_type<float>, value));
  }
  void SetString(std::string_view key, std::string_view value) {
    Set(key, PrefValue(std::in_place_type<std::string>, value));
  }

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
};

// Ordered so the file is written in a stable order; std::less<> lets string_view keys look up
// without building a std::string.
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// Keeps values for the life of the object only: tests, the fallback when no file can be used, and a
// copy of the game that must not write the save (it starts from the saved values and says why
// nothing is saved).
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  MemoryPreferenceStore() = default;
  MemoryPreferenceStore(PrefMap values, std::string savingProblem)
      : values_(std::move(values)), savingProblem_(std::move(savingProblem)) {}

  const PrefValue* Find(std::string_view key) const override;
  void Set(std::string_view key, PrefValue value) override;
  void Delete(std::string_view key) override;
  void DeleteAll() override { values_.clear(); }
  std::string SavingProblem() const override { return savingProblem_; }

 private:
  PrefMap values_;
  std::string savingProblem_;
};

}  // namespace hc
