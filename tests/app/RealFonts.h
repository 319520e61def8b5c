#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/text/FontLibrary.h"

namespace hc::test {

// The Noto fonts as the game opens them, loaded once for the whole test program (the CJK
// collection is large); null, with the reason in `error`, when they cannot be opened.
inline FontLibrary* SharedFonts(std::string& error) {
  static std::string why;
  static const std::unique_ptr<FontLibrary> fonts = FontLibrary::LoadDefault(why);
  error = why;
  return fonts.get();
}

// A suite that measures or draws real text, on its own fixture (`Base`): `fonts` is the shared
// library, and the suite fails when the fonts cannot be opened.
template <typename Base = ::testing::Test>
class RealFontsTest : public Base {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    fonts = SharedFonts(error);
    ASSERT_NE(fonts, nullptr) << error;
  }

  static inline FontLibrary* fonts = nullptr;
};

}  // namespace hc::test
