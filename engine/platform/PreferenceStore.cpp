/*
 * Typed reads go through the virtual Find, so each backend supplies only the lookup and the
 * getters turn a miss or a type mismatch into the caller's default; the in-memory backend keeps
 * its values in a map.
 */
#include "engine/platform/PreferenceStore.h"

#include <bit>

namespace hc {

bool SamePrefValue(const PrefValue& a, const PrefValue& b) {
  // Must come first: with b holding another type, the std::get<float>(b) below would throw.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const PrefValue* value = Find(key);
  const std::int32_t* v = value ? std::get_if<std::int32_t>(value) : nullptr;
  return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const PrefValue* value = Find(key);
  const float* v = value ? std::get_if<float>(value) : nullptr;
  return v ? *v : defaultValue;
}

// Returns a copy, so the result outlives later writes, unlike the pointer from Find.
std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const PrefValue* value = Find(key);
  const std::string* v = value ? std::get_if<std::string>(value) : nullptr;
  return v ? *v : std::string(defaultValue);
}

const PrefValue* MemoryPreferenceStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void MemoryPreferenceStore::Set(std::string_view key, PrefValue value) {
  // Looking up first means overwriting an existing key builds no std::string for it.
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
}

void MemoryPreferenceStore::Delete(std::string_view key) {
  auto it = values_.find(key);
  // Erasing end() is undefined, so an absent key is skipped.
  if (it != values_.end()) values_.erase(it);
}

}  // namespace hc
