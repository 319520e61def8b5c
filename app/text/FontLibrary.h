#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/ui/TextMeasurer.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
struct hb_blob_t;
struct hb_font_t;
struct hb_buffer_t;

namespace hc {

// The game's fonts: Debian's Noto Sans for Latin, Cyrillic, Greek and Vietnamese, and Noto Sans
// CJK in its Japanese, Korean, Simplified and Traditional Chinese faces. Text is shaped with
// HarfBuzz (so Vietnamese marks sit on their letters) and glyphs are drawn by FreeType.
//
// Families are asked for by name ("NotoSans", "NotoSansCJK-JP", "-KR", "-SC", "-TC"); a character
// the asked-for face lacks is taken from the next face that has it: the same family's regular
// face, Noto Sans, then the CJK faces. An unknown family name falls back the same way.
class FontLibrary {
 public:
  struct Face {
    std::string family;
    FontStyle style;
    std::filesystem::path file;
    int index;
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    float ascender = 0.9f;    // em, above the baseline
    float descender = 0.25f;  // em, below the baseline (positive)
    float lineGap = 0.f;      // em
  };
  // One glyph of shaped text, in ems of the font size; `cluster` is the byte offset of the
  // character it came from. Glyph 0 is the face's missing-glyph box.
  struct Glyph {
    int face = 0;
    uint32_t glyph = 0;
    float advance = 0;
    float xOffset = 0, yOffset = 0;
    uint32_t cluster = 0;
  };

  // Loads the Noto fonts from where Debian puts them, and the game's font asset names of
  // assets/fonts/fonts.json as aliases of their families. Faces that cannot be opened are skipped
  // with a warning; null (with the reason) when not even Noto Sans Regular opens.
  static std::unique_ptr<FontLibrary> LoadDefault(std::string& error);
  // Reads {"fonts": [{"name": ..., "family": ..., "kind": ..., "face": ...}, ...]} as font
  // asset name -> family. Each problem is logged with the file and the field; a bad entry is left
  // out, a file that cannot be read gives none.
  static std::map<std::string, std::string> ReadAliases(const std::filesystem::path& file);
  void LoadAliases(const std::filesystem::path& file);
  void AddAlias(std::string name, std::string family) {
    aliases_[std::move(name)] = std::move(family);
  }

  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // False (with a warning) when the face cannot be opened.
  bool AddFace(std::string family, FontStyle style, const std::filesystem::path& file, int index);

  // Shapes one line (no '\n' in it). The result stays valid until the next call that shapes new
  // text; shaped lines are kept for reuse.
  const std::vector<Glyph>& Shape(std::string_view utf8, std::string_view family, FontStyle style);
  // How many glyphs of the text came out as missing-glyph boxes.
  int MissingGlyphs(std::string_view utf8, std::string_view family, FontStyle style);

  const Face& face(int i) const { return faces_[static_cast<size_t>(i)]; }
  int faceCount() const { return static_cast<int>(faces_.size()); }
  // The face a family and style start from (the first face when none matches).
  int PrimaryFace(std::string_view family, FontStyle style) const;
  FT_Library freetype() const { return ft_; }
  // Font files read so far: each is opened once, however many faces come from it.
  int openFiles() const { return static_cast<int>(files_.size()); }

 private:
  std::vector<int> Chain(std::string_view family, FontStyle style) const;
  // The file's bytes, opened the first time it is asked for; null when it cannot be read.
  hb_blob_t* FileBlob(const std::filesystem::path& file);

  FT_Library ft_ = nullptr;
  hb_buffer_t* buffer_ = nullptr;
  std::map<std::string, hb_blob_t*> files_;
  std::vector<Face> faces_;
  std::map<std::string, std::string, std::less<>> aliases_;  // font asset name -> family
  std::map<std::tuple<std::string, std::string, int>, std::vector<Glyph>, std::less<>> cache_;
};

}  // namespace hc
