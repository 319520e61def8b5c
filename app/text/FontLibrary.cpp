/*
 * Turns UTF-8 text into positioned glyphs, picking font faces along a fallback chain. LoadDefault
 * registers the faces and aliases, Chain orders the faces for a family and style, and Shape cuts a
 * line into runs along that order, has HarfBuzz shape each run and caches the result. FreeType and
 * HarfBuzz read a face from one shared file blob, which has to outlive both. Faces are only ever
 * appended, so the face indexes held in glyphs stay valid, while the cache is emptied whenever a
 * face is added.
 */
#include "app/text/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <iterator>
#include <optional>

#include "engine/core/Log.h"
#include "engine/data/DataReader.h"
#include "engine/platform/AssetDirectory.h"

namespace hc {
namespace {

constexpr const char* kNotoSans = "NotoSans";
// Every family LoadDefault opens; an alias names one of them.
constexpr std::string_view kFamilies[] = {kNotoSans, "NotoSansCJK-JP", "NotoSansCJK-KR",
                                          "NotoSansCJK-SC", "NotoSansCJK-TC"};
// Shaped lines kept for reuse; the cache starts over once it holds this many.
constexpr size_t kShapeCacheLines = 2048;

// Combining marks, joiners (U+200D, U+200C) and variation selectors must be shaped with the
// character before them, so Shape keeps them in that character's run. A space stays too, which
// avoids a change of face between words.
bool FollowsPrevious(char32_t c) {
  return IsCombiningMark(c) || c == 0x200D || c == 0x200C || (c >= 0xFE00 && c <= 0xFE0F) ||
         c == ' ';
}

}  // namespace

std::unique_ptr<FontLibrary> FontLibrary::LoadDefault(std::string& error) {
  const std::filesystem::path noto = "/usr/share/fonts/truetype/noto";
  const std::filesystem::path cjk = "/usr/share/fonts/opentype/noto";
  auto lib = std::make_unique<FontLibrary>();
  // The one face that must open: Chain adds it to every search, so no chain of a loaded library is
  // empty. The results of the later AddFace calls are ignored on purpose.
  if (!lib->AddFace(kNotoSans, FontStyle::Normal, noto / "NotoSans-Regular.ttf", 0)) {
    error = "cannot open " + (noto / "NotoSans-Regular.ttf").string() +
            " (Debian package fonts-noto-core)";
    return nullptr;
  }
  lib->AddFace(kNotoSans, FontStyle::Bold, noto / "NotoSans-Bold.ttf", 0);
  lib->AddFace(kNotoSans, FontStyle::Italic, noto / "NotoSans-Italic.ttf", 0);
  lib->AddFace(kNotoSans, FontStyle::BoldAndItalic, noto / "NotoSans-BoldItalic.ttf", 0);
  // The collection's faces in its own order: Japanese, Korean, Simplified, Traditional Chinese.
  const char* regions[] = {"JP", "KR", "SC", "TC"};
  // The number i is both the region and the face index inside the collection, so the order of
  // regions must match the file: i = 2 opens face 2 as NotoSansCJK-SC.
  for (int i = 0; i < 4; ++i) {
    std::string family = std::string("NotoSansCJK-") + regions[i];
    lib->AddFace(family, FontStyle::Normal, cjk / "NotoSansCJK-Regular.ttc", i);
    lib->AddFace(family, FontStyle::Bold, cjk / "NotoSansCJK-Bold.ttc", i);
  }
  lib->LoadAliases(AssetDirectory::Get() / "fonts" / "fonts.json");
  return lib;
}

std::map<std::string, std::string> FontLibrary::ReadAliases(const std::filesystem::path& file) {
  std::map<std::string, std::string> aliases;
  DataReader r = DataReader::ForFile(file);
  const bool read = r.ForEachEntry(file, "fonts", [&](const Json& f, const std::string& at) {
    // The error count at the start of the entry; the entry is kept only if the count is unchanged
    // at the end, so all its problems are reported in one pass.
    const int before = r.errors();
    r.CheckKeys(f, at, {"name", "kind", "regular", "bold", "face", "outline", "family"});
    std::string name = r.String(f, at, "name", true).value_or("");
    std::string family = r.String(f, at, "family", true).value_or("");
    // Tested only while the entry has no errors, so a name already reported is not reported twice.
    if (r.errors() == before && name.empty())
      r.Error(DataReader::Field(at, "name"), "expected a non-empty text");
    if (!family.empty() &&
        std::find(std::begin(kFamilies), std::end(kFamilies), family) == std::end(kFamilies))
      r.Error(DataReader::Field(at, "family"), "unknown font family '", family, "'");
    if (auto kind = r.String(f, at, "kind");
        kind && *kind != "ui" && *kind != "3d" && *kind != "outlined")
      r.Error(DataReader::Field(at, "kind"), "expected \"ui\", \"3d\" or \"outlined\", not '",
              *kind, "'");
    if (auto face = r.Integer(f, at, "face"); face && (*face < 0 || *face > 3))
      r.Error(DataReader::Field(at, "face"), "expected a collection index from 0 to 3");
    if (auto outline = r.Number(f, at, "outline"); outline && *outline < 0)
      r.Error(DataReader::Field(at, "outline"), "expected a number >= 0");
    // Read for the checks alone: like kind, face and outline, these values are not kept.
    r.String(f, at, "regular");
    r.String(f, at, "bold");
    // A later entry with the same name replaces the earlier one.
    if (r.errors() == before) aliases[std::move(name)] = std::move(family);
  });
  r.Finish(read ? "the entries named are left out; their text uses family names"
                : "text uses family names only");
  return aliases;
}

void FontLibrary::LoadAliases(const std::filesystem::path& file) {
  for (auto& [name, family] : ReadAliases(file)) AddAlias(name, family);
}

FontLibrary::FontLibrary() {
  FT_Init_FreeType(&ft_);
  buffer_ = hb_buffer_create();
}

FontLibrary::~FontLibrary() {
  for (Face& f : faces_) {
    hb_font_destroy(f.hb);
    FT_Done_Face(f.ft);
  }
  // After the faces, which read from them.
  for (auto& [path, blob] : files_) hb_blob_destroy(blob);
  hb_buffer_destroy(buffer_);
  // Last, because the faces closed above belong to this library.
  FT_Done_FreeType(ft_);
}

hb_blob_t* FontLibrary::FileBlob(const std::filesystem::path& file) {
  const std::string key = file.string();
  if (auto it = files_.find(key); it != files_.end()) return it->second;
  // Mapped (or read) once; FreeType and HarfBuzz both read every face of it from here.
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(key.c_str());
  // The map holds the reference that the destructor releases. A failed open is not stored, so the
  // next request for the file tries again.
  if (blob) files_.emplace(key, blob);
  return blob;
}

bool FontLibrary::AddFace(std::string family, FontStyle style, const std::filesystem::path& file,
                          int index) {
  hb_blob_t* blob = ft_ ? FileBlob(file) : nullptr;
  unsigned size = 0;
  const char* bytes = blob ? hb_blob_get_data(blob, &size) : nullptr;
  FT_Face ft = nullptr;
  // FreeType does not copy the bytes, so the blob has to stay in files_ until FT_Done_Face.
  if (!bytes || FT_New_Memory_Face(ft_, reinterpret_cast<const FT_Byte*>(bytes),
                                   static_cast<FT_Long>(size), index, &ft) != 0) {
    Log::Warning("Font '", file.string(), "' face ", index, " cannot be opened; ", family,
                 " goes without it");
    return false;
  }
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
  hb_font_t* hb = hb_font_create(hbFace);
  // Drops only the local reference; the font holds its own to the face, and the face to the blob.
  hb_face_destroy(hbFace);
  const float upem = static_cast<float>(ft->units_per_EM > 0 ? ft->units_per_EM : 1000);
  // With the scale equal to the units per em, HarfBuzz reports positions in font units, and Shape
  // divides by the same number: an advance of 500 at 1000 units becomes 0.5 em.
  hb_font_set_scale(hb, static_cast<int>(upem), static_cast<int>(upem));
  hb_ot_font_set_funcs(hb);
  Face f;
  f.family = std::move(family);
  f.style = style;
  f.file = file;
  f.index = index;
  f.ft = ft;
  f.hb = hb;
  f.ascender = static_cast<float>(ft->ascender) / upem;
  f.descender = static_cast<float>(-ft->descender) / upem;
  // FreeType's height runs from baseline to baseline, so the gap is what ascender and descender
  // leave of it. With 1000 units per em, height 1400, ascender 1000 and descender -300 give 0.1
  // em; a negative rest becomes 0.
  f.lineGap = std::max(0.f, static_cast<float>(ft->height) / upem - f.ascender - f.descender);
  faces_.push_back(std::move(f));
  // Cached lines may have fallen back to another face for want of this one. This also ends the
  // life of references returned by Shape.
  cache_.clear();
  return true;
}

int FontLibrary::PrimaryFace(std::string_view family, FontStyle style) const {
  std::vector<int> chain = Chain(family, style);
  // The 0 is returned even when no face is loaded, so face() may be called with it only if
  // faceCount() is above 0.
  return chain.empty() ? 0 : chain.front();
}

// Lists face indexes in order of preference, without duplicates. Bold NotoSansCJK-JP gives JP
// bold, JP regular, Noto Sans bold and regular, then SC, KR and TC, each bold before regular. An
// alias is resolved once, not through further aliases.
std::vector<int> FontLibrary::Chain(std::string_view requested, FontStyle style) const {
  auto alias = aliases_.find(requested);
  std::string_view family = alias != aliases_.end() ? std::string_view(alias->second) : requested;
  std::vector<int> chain;
  auto add = [&](std::string_view fam, FontStyle st) {
    for (int i = 0; i < faceCount(); ++i)
      if (faces_[i].family == fam && faces_[i].style == st &&
          std::find(chain.begin(), chain.end(), i) == chain.end())
        chain.push_back(i);
  };
  const bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
  add(family, style);
  // Matters for bold italic: a family without that face tries its bold one before the regular.
  if (bold) add(family, FontStyle::Bold);
  add(family, FontStyle::Normal);
  add(kNotoSans, style);
  add(kNotoSans, FontStyle::Normal);
  // This order decides which region's forms Han characters get when the requested family has none:
  // Simplified Chinese comes first.
  for (const char* region :
       {"NotoSansCJK-SC", "NotoSansCJK-JP", "NotoSansCJK-KR", "NotoSansCJK-TC"}) {
    if (bold) add(region, FontStyle::Bold);
    add(region, FontStyle::Normal);
  }
  return chain;
}

const std::vector<FontLibrary::Glyph>& FontLibrary::Shape(std::string_view text,
                                                          std::string_view family,
                                                          FontStyle style) {
  auto key = std::make_tuple(std::string(text), std::string(family), static_cast<int>(style));
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  // Emptied before the new entry is inserted, so the reference returned below stays valid;
  // references from earlier calls do not.
  if (cache_.size() >= kShapeCacheLines) cache_.clear();
  std::vector<Glyph>& out = cache_[std::move(key)];
  if (faces_.empty() || text.empty()) return out;

  const std::vector<int> chain = Chain(family, style);
  // Split the text into runs that one face can write.
  struct Run {
    size_t begin, end;
    int face;
  };
  std::vector<Run> runs;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t at = pos;
    char32_t c = DecodeUtf8(text, pos);
    int face = -1;
    // At the start of the text there is no run to join, so such a character is looked up like any
    // other.
    if (FollowsPrevious(c) && !runs.empty()) {
      face = runs.back().face;
    } else {
      for (int f : chain)
        if (FT_Get_Char_Index(faces_[f].ft, c) != 0) {
          face = f;
          break;
        }
      if (face < 0) face = chain.front();  // nobody has it: the primary face's box
    }
    // Neighbours with the same face share a run, in byte offsets: "Hi 你好" in NotoSans gives 0 to 3
    // in Noto Sans, with the space, and 3 to 9 in a CJK face.
    if (!runs.empty() && runs.back().face == face)
      runs.back().end = pos;
    else
      runs.push_back({at, pos, face});
  }

  for (const Run& run : runs) {
    const Face& f = faces_[static_cast<size_t>(run.face)];
    hb_buffer_clear_contents(buffer_);
    // The whole text is passed with the run's range, so HarfBuzz sees the characters around the
    // run and counts clusters from the start of the text, not of the run.
    hb_buffer_add_utf8(buffer_, text.data(), static_cast<int>(text.size()),
                       static_cast<unsigned>(run.begin), static_cast<int>(run.end - run.begin));
    // Clearing the buffer also dropped its script and direction, so they are guessed anew for each
    // run.
    hb_buffer_guess_segment_properties(buffer_);
    hb_shape(f.hb, buffer_, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &n);
    const hb_glyph_position_t* place = hb_buffer_get_glyph_positions(buffer_, &n);
    const float upem = static_cast<float>(f.ft->units_per_EM > 0 ? f.ft->units_per_EM : 1000);
    for (unsigned i = 0; i < n; ++i) {
      // After shaping, codepoint holds the glyph index in the face, no longer a character.
      out.push_back({run.face, info[i].codepoint, static_cast<float>(place[i].x_advance) / upem,
                     static_cast<float>(place[i].x_offset) / upem,
                     static_cast<float>(place[i].y_offset) / upem, info[i].cluster});
    }
  }
  return out;
}

int FontLibrary::MissingGlyphs(std::string_view text, std::string_view family, FontStyle style) {
  // Line breaks start a new line rather than drawing a glyph: each line is shaped on its own.
  int missing = 0;
  // The <= lets the empty line after a final break, or an empty text, pass through once. "ab\ncd"
  // gives 0 to 2 and 3 to 5, then from is 6 and the loop ends.
  for (size_t from = 0; from <= text.size();) {
    const size_t end = std::min(text.find('\n', from), text.size());
    for (const Glyph& g : Shape(text.substr(from, end - from), family, style))
      missing += g.glyph == 0 ? 1 : 0;
    from = end + 1;
  }
  return missing;
}

}  // namespace hc
