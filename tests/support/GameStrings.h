#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/AssetDirectory.h"
#include "engine/services/StringTable.h"

namespace hc::test {

// The shipped table "Game" in the locale `code`, read from its file: what a test expects the
// screen to show in that language.
inline StringTable GameStrings(const std::string& code) {
  std::string error;
  StringTable table = StringTable::Load(
      AssetDirectory::Get() / "strings" / "Game" / (code + ".json"), "Game", code, error);
  EXPECT_TRUE(error.empty()) << error;
  return table;
}

}  // namespace hc::test
