/*
 * Checks text drawing with real fonts: glyph coverage for each language, sharing of font files,
 * family lookup, shaping, scaling and line breaking. Tests query the fixture's font library or a
 * FontTextMeasurer directly, or go through Draw, which lays a string out, turns the layout into
 * atlas quads and composites those on the CPU to measure the ink. The atlas belongs to the
 * fixture, so Draw calls within one test share it, while googletest builds a new fixture for the
 * next test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "EngineFixture.h"
#include "RealFonts.h"
#include "app/text/FontLibrary.h"
#include "app/text/FontTextMeasurer.h"
#include "app/text/GlyphAtlas.h"
#include "engine/platform/AssetDirectory.h"
#include "engine/services/LocalizationSettings.h"
#include "engine/services/StringTable.h"
#include "scenes/SandboxHud.h"

namespace hc::test {
namespace {

class TextTest : public RealFontsTest<> {
 protected:
  // What the UI renderer draws for one line: its glyphs' coverage, composited from the atlas into
  // a picture of `rect` (pixels), and the ink's extent.
  struct Drawn {
    int inked = 0;
    // The extent starts inside out, so the first inked pixel sets all four sides through min and
    // max. With no ink it stays that way, left greater than right.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    size_t glyphs = 0;
  };
  Drawn Draw(const std::string& text, std::string_view family, float size, Rect rect,
             float pixelsPerUnit = 1.f, TextAnchor alignment = TextAnchor::MiddleCenter) {
    FontTextMeasurer measurer(*fonts);
    TextSettings s;
    s.fontFamily = family;
    s.fontSize = size;
    TextBlock b;
    b.text = text;
    b.layout = measurer.Layout(text, s);
    b.family = family;
    b.fontSize = size;
    b.alignment = alignment;
    b.rect = rect;
    b.pixelsPerUnit = pixelsPerUnit;
    std::vector<GlyphQuad> quads;
    // EXPECT rather than ASSERT, because googletest's fatal assertions can only be used in
    // functions returning void.
    EXPECT_TRUE(BuildGlyphQuads(*fonts, atlas, b, quads));
    Drawn d;
    d.glyphs = quads.size();
    const int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
    std::vector<uint8_t> picture(static_cast<size_t>(w) * h, 0);
    const int n = atlas.size();
    for (const GlyphQuad& q : quads) {
      // UVs are fractions of the atlas side, so multiplying by n gives texels. The glyph's top row
      // is at uvMax.y, because atlas rows run down while the screen's y runs up: with q.max.y at
      // 50, pixel row 49 reads atlas row ay and pixel row 40 reads ay + 9.
      int ax = static_cast<int>(q.uvMin.x * n),
          ay = static_cast<int>(q.uvMax.y * n);  // atlas top-left
      for (int y = static_cast<int>(q.min.y); y < static_cast<int>(q.max.y); ++y)
        for (int x = static_cast<int>(q.min.x); x < static_cast<int>(q.max.x); ++x) {
          int px = x - static_cast<int>(rect.x), py = y - static_cast<int>(rect.y);
          // A pixel left or right of the rect would otherwise land in a neighbouring row of the
          // picture, and one above or below it outside the vector.
          if (px < 0 || py < 0 || px >= w || py >= h) continue;
          // Screen y grows upwards, atlas rows downwards.
          int row = ay + (static_cast<int>(q.max.y) - 1 - y);
          int col = ax + (x - static_cast<int>(q.min.x));
          uint8_t c = atlas.pixels()[static_cast<size_t>(row) * n + col];
          uint8_t& dst = picture[static_cast<size_t>(py) * w + px];
          // Quads may overlap, as a mark does with its letter. Keeping the stronger coverage stops
          // the empty margin of a later quad from erasing ink already there.
          dst = std::max(dst, c);
        }
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (picture[static_cast<size_t>(y) * w + x] > 128) {
          ++d.inked;
          d.left = std::min(d.left, static_cast<float>(x));
          d.right = std::max(d.right, static_cast<float>(x + 1));
          d.bottom = std::min(d.bottom, static_cast<float>(y));
          d.top = std::max(d.top, static_cast<float>(y + 1));
        }
    return d;
  }

  GlyphAtlas atlas{1024};
};

TEST_F(TextTest, EveryLanguageOfTheGameIsWrittenWithoutMissingGlyphs) {
  LogCapture log;
  const auto settings = LocalizationSettings::DefaultSettings();
  // A fixed count, since a shortened or empty list would let the loop below pass with languages
  // unchecked.
  ASSERT_EQ(settings.locales.size(), 10u);
  for (const Locale& locale : settings.locales) {
    SCOPED_TRACE(locale.code);
    std::string error;
    StringTable table = StringTable::Load(settings.tablesFolder / "Game" / (locale.code + ".json"),
                                          "Game", locale.code, error);
    ASSERT_TRUE(error.empty()) << error;
    const std::string line = table.GetEntry(scenes::SandboxHud::kLineKey).GetLocalizedString();
    const std::string_view family = scenes::SandboxHud::FontFamilyFor(locale.code);
    EXPECT_EQ(fonts->MissingGlyphs(line, family, FontStyle::Normal), 0) << line;
    EXPECT_EQ(fonts->MissingGlyphs(line, family, FontStyle::Bold), 0) << line;
    EXPECT_EQ(fonts->MissingGlyphs(locale.name, "NotoSans", FontStyle::Bold), 0)
        << "a language's own name on the language button, from the Latin family";

    Drawn d = Draw(line, family, 32, {0, 0, 1400, 80});
    EXPECT_GT(d.inked, 400) << "ink on the line";
    EXPECT_GE(d.left, 0);
    EXPECT_LE(d.right, 1400);
    // Centred both ways.
    EXPECT_NEAR((d.left + d.right) * 0.5f, 700, 12);
    EXPECT_NEAR((d.bottom + d.top) * 0.5f, 40, 8);
  }
  // The bytes are UTF-8 for U+E000. This is the counter-example to the zeros expected above: it
  // shows that MissingGlyphs does count.
  EXPECT_EQ(fonts->MissingGlyphs("\xEE\x80\x80", "NotoSans", FontStyle::Normal), 1)
      << "a private-use character nobody has shows as a box, and is counted";
}

// Every face of a collection comes from one reading of its file, and a missing file adds nothing.
TEST_F(TextTest, EachFontFileIsOpenedOnce) {
  // The set collapses faces that share a file, so its size is the number of distinct files behind
  // the fixture's library.
  std::set<std::filesystem::path> files;
  for (int i = 0; i < fonts->faceCount(); ++i) files.insert(fonts->face(i).file);
  EXPECT_GT(fonts->faceCount(), static_cast<int>(files.size())) << "collections hold many faces";
  EXPECT_EQ(fonts->openFiles(), static_cast<int>(files.size()));

  FontLibrary lib;
  LogCapture log;
  const std::filesystem::path cjk =
      fonts->face(fonts->PrimaryFace("NotoSansCJK-KR", FontStyle::Normal)).file;
  // Two faces from one file, then two failures: a path that does not exist and an index beyond the
  // collection. Neither failure may leave a face or an open file behind, hence one file and two
  // faces at the end.
  EXPECT_TRUE(lib.AddFace("a", FontStyle::Normal, cjk, 0));
  EXPECT_TRUE(lib.AddFace("b", FontStyle::Normal, cjk, 1));
  EXPECT_FALSE(lib.AddFace("c", FontStyle::Normal, "/nonexistent/font.ttf", 0));
  EXPECT_FALSE(lib.AddFace("d", FontStyle::Normal, cjk, 99)) << "no such face in the collection";
  EXPECT_EQ(lib.openFiles(), 1);
  EXPECT_EQ(lib.faceCount(), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "/nonexistent/font.ttf"));
}

// The language manager gives widgets font asset names; each resolves to its script's family.
TEST_F(TextTest, FontAssetNamesResolveToTheirFamilies) {
  struct Case {
    const char* asset;
    const char* family;
  };
  for (Case c :
       {Case{"NotoSans-UI", "NotoSans"}, Case{"NotoSans-Outlined", "NotoSans"},
        Case{"NotoSansCJKsc-UI", "NotoSansCJK-SC"}, Case{"NotoSansCJKjp-3D", "NotoSansCJK-JP"},
        Case{"NotoSansCJKkr-Outlined", "NotoSansCJK-KR"}}) {
    EXPECT_EQ(fonts->PrimaryFace(c.asset, FontStyle::Normal),
              fonts->PrimaryFace(c.family, FontStyle::Normal))
        << c.asset;
  }
  // The loop above would also pass if all the CJK names led to one and the same face; this rules
  // that out for Japanese and Korean.
  EXPECT_NE(fonts->PrimaryFace("NotoSansCJKjp-UI", FontStyle::Normal),
            fonts->PrimaryFace("NotoSansCJKkr-UI", FontStyle::Normal));
}

TEST_F(TextTest, MarksSitOnTheirLettersAndTextStaysSharpAtAnySize) {
  FontTextMeasurer measurer(*fonts);
  TextSettings s;
  s.fontFamily = "NotoSans";
  s.fontSize = 40;
  // "ệ" written as one character and as e + circumflex + dot below: shaped, both are one letter
  // wide.
  float composed = measurer.Layout("Vi\u1EC7t", s).width;
  // The marks are given with the circumflex first, although Unicode's canonical order puts the dot
  // below first, so the shaper has to cope with either order.
  float decomposed = measurer.Layout("Vie\u0302\u0323t", s).width;
  EXPECT_NEAR(decomposed, composed, composed * 0.02f);
  EXPECT_EQ(fonts->MissingGlyphs("Vie\u0302\u0323t", "NotoSans", FontStyle::Normal), 0);

  // Twice the pixels per canvas unit: glyphs rasterized twice as large, not stretched.
  Drawn small = Draw("Housecat", "NotoSans", 20, {0, 0, 600, 100}, 1.f);
  Drawn large = Draw("Housecat", "NotoSans", 20, {0, 0, 600, 100}, 2.f);
  EXPECT_NEAR((large.right - large.left) / (small.right - small.left), 2.f, 0.12f);
  // The tolerance is wider than for the width because the ink is much shorter than it is wide, so
  // one pixel of rounding shifts the ratio further.
  EXPECT_NEAR((large.top - large.bottom) / (small.top - small.bottom), 2.f, 0.2f);
}

TEST_F(TextTest, LinesBreakAtSpacesAndBetweenIdeographsWithinTheWidth) {
  FontTextMeasurer measurer(*fonts);
  struct Case {
    const char* text;
    const char* family;
    float wrap;
    size_t lines;  // 0: as many as the greedy rule gives
  };
  // A wrap of 0 means no wrapping. The trailing newline in the third case opens an empty third
  // line, and the ideographs split 6 + 6 + 1 because 130 / 20 leaves room for six.
  const Case cases[] = {
      {"Move with the joystick, drag to look around", "NotoSans", 0, 1},
      {"Move with the joystick, drag to look around", "NotoSans", 150, 0},
      {"one\ntwo\n", "NotoSans", 0, 3},
      {"用摇杆移动拖动屏幕环顾四周", "NotoSansCJK-SC", 130, 3},  // 13 ideographs of 20 px, 6 a line
      {"Supercalifragilisticexpialidocious", "NotoSans", 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    TextSettings s;
    s.fontFamily = c.family;
    s.fontSize = 20;
    s.wrapWidth = c.wrap;
    TextLayout l = measurer.Layout(text, s);
    if (c.lines > 0) {
      EXPECT_EQ(l.lines.size(), c.lines);
    }
    EXPECT_FLOAT_EQ(l.height, l.lineHeight * static_cast<float>(l.lines.size()));
    EXPECT_GT(l.lineHeight, 20.f) << "a line is taller than the em";
    if (c.wrap <= 0) continue;
    // With a single line the greedy check below would have nothing to compare.
    EXPECT_GT(l.lines.size(), 1u);
    TextSettings unwrapped = s;
    unwrapped.wrapWidth = 0;
    for (size_t i = 0; i < l.lines.size(); ++i) {
      const TextLine& line = l.lines[i];
      EXPECT_LE(line.width, c.wrap + 0.01f);
      if (i + 1 == l.lines.size()) break;
      // Greedy: the line could not have taken the next word (or, inside a cut word, the next
      // character) as well.
      const TextLine& next = l.lines[i + 1];
      // Line offsets are bytes into the text. A space just before the next line means the break
      // fell between words, so the candidate runs to the end of the next word; otherwise it takes
      // one more character.
      bool atSpace = next.begin > 0 && text[next.begin - 1] == ' ';
      size_t end = atSpace ? text.find(' ', next.begin) : next.begin + 1;
      if (end == std::string::npos) end = text.size();
      // Moves past UTF-8 continuation bytes so that the cut falls between characters. After six
      // ideographs of 3 bytes, next.begin is 18 and end goes from 19 to 21, making seven
      // ideographs, about 140 px against a wrap of 130.
      while (!atSpace && end < text.size() &&
             (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
      // Measured without wrapping, or the longer text would be broken again and its width would
      // stay within the limit.
      float longer = measurer.Layout(text.substr(line.begin, end - line.begin), unwrapped).width;
      EXPECT_GT(longer, c.wrap) << "line " << i;
    }
  }
}

}  // namespace
}  // namespace hc::test
