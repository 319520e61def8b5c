// What every preference store promises the game, checked against the in-memory store and against
// the SQLite file (which is closed and opened again before every read-back).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace hc {
namespace {

// The parameter of the contract tests; each test runs once for either backend.
enum class Backend { Memory, Sqlite };
const char* Name(Backend backend) { return backend == Backend::Memory ? "Memory" : "Sqlite"; }
// gtest finds this by argument type and uses it to show the parameter by name in failure messages.
void PrintTo(Backend backend, std::ostream* out) { *out << Name(backend); }

// These helpers name the variant alternative outright, so no implicit conversion can choose
// another type for a value.
PrefValue Int(std::int32_t v) { return PrefValue(std::in_place_type<std::int32_t>, v); }
PrefValue FloatBits(std::uint32_t bits) {
  return PrefValue(std::in_place_type<float>, std::bit_cast<float>(bits));
}
PrefValue Float(float v) { return PrefValue(std::in_place_type<float>, v); }
PrefValue String(std::string v) { return PrefValue(std::in_place_type<std::string>, std::move(v)); }

// Compares floats by their bits, so -0 against 0 or one NaN against another is a difference.
::testing::AssertionResult Holds(const PreferenceStore& store, const std::string& key,
                                 const PrefValue& expected) {
  // Checks in the order missing, type, value, so that the message names the first thing that went
  // wrong. The type check also has to come first because std::get below throws on a different
  // alternative.
  const PrefValue* actual = store.Find(key);
  if (!actual) return ::testing::AssertionFailure() << "'" << key << "' is missing";
  if (actual->index() != expected.index())
    return ::testing::AssertionFailure() << "'" << key << "' changed type";
  if (const float* f = std::get_if<float>(actual)) {
    const auto got = std::bit_cast<std::uint32_t>(*f);
    const auto want = std::bit_cast<std::uint32_t>(std::get<float>(expected));
    if (got != want)
      return ::testing::AssertionFailure()
             << "'" << key << "' has float bits " << std::hex << got << ", not " << want;
    return ::testing::AssertionSuccess();
  }
  // Floats have already returned above, so this compares only integers and strings.
  if (*actual != expected) return ::testing::AssertionFailure() << "'" << key << "' changed value";
  return ::testing::AssertionSuccess();
}

class StoreContract : public ::testing::TestWithParam<Backend> {
 protected:
  StoreContract() { Reopen(); }

  // For the file: close it (the value must be on disk by now) and read it back from scratch.
  void Reopen() {
    // Memory has nothing to read back, so the store is made once and kept; replacing it would lose
    // the values under test.
    if (GetParam() == Backend::Memory) {
      if (!store_) store_ = std::make_unique<MemoryPreferenceStore>();
      return;
    }
    // The old store must be closed before the new one opens; assigning directly would open the
    // second connection while the first still held the file.
    store_.reset();
    store_ = SqlitePreferenceStore::Open(dir_ / "prefs.sqlite");
    // Open() may hand back a different kind of store. Without this check the contract could pass
    // without ever touching the file.
    ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store_.get()), nullptr);
  }

  PreferenceStore& store() { return *store_; }

  // Members are destroyed in reverse order: the store closes first, while the log capture and the
  // folder still exist.
  test::TempDir dir_;
  LogCapture log_;

 private:
  std::unique_ptr<PreferenceStore> store_;
};

TEST_P(StoreContract, EveryValueReadsBackExactly) {
  // The edge values of each type. The raw bytes are built with an explicit length of 7 because
  // they contain a zero byte, at which a plain C string would end after "a". The last two entries
  // move the difficulty to the key, including an empty one.
  const std::vector<std::pair<std::string, PrefValue>> cases = {
      {"int zero", Int(0)},
      {"int minus one", Int(-1)},
      {"int max", Int(std::numeric_limits<std::int32_t>::max())},
      {"int min", Int(std::numeric_limits<std::int32_t>::min())},
      {"float tenth", Float(0.1f)},
      {"float negative zero", FloatBits(0x80000000u)},
      {"float smallest subnormal", FloatBits(0x00000001u)},
      {"float max", Float(std::numeric_limits<float>::max())},
      {"float infinity", FloatBits(0x7f800000u)},
      {"float minus infinity", FloatBits(0xff800000u)},
      {"float quiet NaN with payload", FloatBits(0x7fc01234u)},
      {"float negative NaN", FloatBits(0xffc00000u)},
      {"string empty", String("")},
      {"string quotes", String("it's \"the\" cat's `bowl`; \\ done")},
      {"string utf-8", String("Mačka spí na okne — 猫は窓辺で寝る 🐈")},
      {"string raw bytes", String(std::string("a\0b\xff\xfe\x80z", 7))},
      {"string long", String(std::string(200000, 'x'))},
      {"kľúč 猫 \"quoted\" 'key'", Int(7)},
      {"", String("the empty key")},
  };
  // All values are written before any is read, so a write that disturbs another key shows up too.
  for (const auto& [key, value] : cases) store().Set(key, value);
  Reopen();
  for (const auto& [key, value] : cases) EXPECT_TRUE(Holds(store(), key, value));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_P(StoreContract, ReadingAsAnotherTypeGivesTheDefault) {
  store().SetInt("coins", 5);
  store().SetFloat("volume", 0.5f);
  store().SetString("name", "7");  // text that looks like a number stays text
  Reopen();

  EXPECT_EQ(store().GetInt("coins", 9), 5);
  EXPECT_EQ(store().GetFloat("coins", 2.5f), 2.5f);
  EXPECT_EQ(store().GetString("coins", "none"), "none");

  EXPECT_EQ(store().GetFloat("volume", 2.5f), 0.5f);
  EXPECT_EQ(store().GetInt("volume", 9), 9);
  EXPECT_EQ(store().GetString("volume", "none"), "none");

  EXPECT_EQ(store().GetString("name", "none"), "7");
  EXPECT_EQ(store().GetInt("name", 9), 9);
  EXPECT_EQ(store().GetFloat("name", 2.5f), 2.5f);

  // Without a default argument a missing key reads as 0, 0.f or the empty string.
  EXPECT_EQ(store().GetInt("missing"), 0);
  EXPECT_EQ(store().GetFloat("missing"), 0.f);
  EXPECT_EQ(store().GetString("missing"), "");
  EXPECT_EQ(store().GetInt("missing", -3), -3);
}

TEST_P(StoreContract, OverwritingKeepsOnlyTheLatestValueAndType) {
  struct Case {
    const char* key;
    PrefValue first, second;
  };
  const Case cases[] = {
      {"int then string", Int(1), String("one")},
      {"string then float", String("x"), Float(1.5f)},
      {"int then int", Int(1), Int(2)},
      // Equal as floats, different as bits: the second write must not be skipped as "no change".
      {"zero then negative zero", FloatBits(0x00000000u), FloatBits(0x80000000u)},
      {"negative zero then zero", FloatBits(0x80000000u), FloatBits(0x00000000u)},
      {"one NaN then another", FloatBits(0x7fc00001u), FloatBits(0x7fc00002u)},
  };
  // First and second values are written in separate passes, so every key already exists when it is
  // overwritten.
  for (const Case& c : cases) store().Set(c.key, c.first);
  for (const Case& c : cases) store().Set(c.key, c.second);
  // Checked before and after reopening: a store that updated only its memory would pass here and
  // fail below, and one that updated only the file would fail here.
  for (const Case& c : cases) EXPECT_TRUE(Holds(store(), c.key, c.second)) << "before reopening";
  Reopen();
  for (const Case& c : cases) EXPECT_TRUE(Holds(store(), c.key, c.second)) << "after reopening";
}

TEST_P(StoreContract, DeleteKeyRemovesOnlyThatKey) {
  store().SetInt("SAVE_FISH", 3);
  store().SetString("SAVE_NAME", "Zude");
  store().Delete("SAVE_FISH");
  // Deleting a key that was never written must neither fail nor create it.
  store().Delete("never written");
  EXPECT_FALSE(store().HasKey("SAVE_FISH"));
  Reopen();
  EXPECT_FALSE(store().HasKey("SAVE_FISH"));
  EXPECT_EQ(store().GetInt("SAVE_FISH", -1), -1);
  EXPECT_TRUE(store().HasKey("SAVE_NAME"));
  EXPECT_FALSE(store().HasKey("never written"));

  store().SetInt("SAVE_FISH", 4);  // a deleted key can come back
  Reopen();
  EXPECT_EQ(store().GetInt("SAVE_FISH"), 4);
}

TEST_P(StoreContract, DeleteAllEmptiesTheStoreAndLaterWritesStay) {
  store().SetInt("a", 1);
  store().SetFloat("b", 2.f);
  store().SetString("c", "3");
  store().DeleteAll();
  // Written after the wipe, so the test also catches a wipe that reaches the file late and takes
  // newer values with it.
  store().SetInt("after", 5);
  Reopen();
  EXPECT_FALSE(store().HasKey("a"));
  EXPECT_FALSE(store().HasKey("b"));
  EXPECT_FALSE(store().HasKey("c"));
  EXPECT_EQ(store().GetInt("after"), 5);
}

// The generator turns the backend into the test name's suffix, so failures read as Memory or
// Sqlite instead of an index.
INSTANTIATE_TEST_SUITE_P(Backends, StoreContract,
                         ::testing::Values(Backend::Memory, Backend::Sqlite),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
}  // namespace hc
