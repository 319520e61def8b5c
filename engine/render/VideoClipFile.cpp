/*
 * Turns a JSON description and a picture of stacked frames into a VideoClip. LoadVideoClip looks
 * in its cache and, on a miss, has ReadClip check the fields, load the sheet and register a
 * generator that copies one band of rows per frame. The clip is then created under that
 * generator's name, so registering must come before creating. Problems are gathered in the reader,
 * and a file with errors gives null.
 */
#include "engine/render/VideoClipFile.h"

#include <cstring>
#include <map>

#include "engine/data/DataReader.h"
#include "engine/render/Material.h"

namespace hc {

namespace {

std::shared_ptr<const VideoClip> ReadClip(const std::filesystem::path& file) {
  DataReader r = DataReader::ForFile(file);
  std::optional<Json> root = r.ReadDocument(file);
  if (!root) {
    r.Finish("the clip shows nothing");
    return nullptr;
  }
  const std::string at = "clip";
  r.CheckKeys(*root, at, {"sheet", "frameCount", "frameRate"});
  const std::string sheetName = r.String(*root, at, "sheet", true).value_or("");
  const int frameCount = r.Integer(*root, at, "frameCount", true).value_or(0);
  const float frameRate = r.Number(*root, at, "frameRate").value_or(30.f);
  if (frameCount < 1) r.Error(DataReader::Field(at, "frameCount"), "must be at least 1");
  if (!(frameRate >= 1.f && frameRate <= 120.f))
    r.Error(DataReader::Field(at, "frameRate"), "must lie between 1 and 120");
  TexturePtr sheet;
  if (!sheetName.empty() && frameCount >= 1) {
    sheet = Texture2D::Load(file.parent_path() / sheetName);
    if (!sheet)
      r.Error(DataReader::Field(at, "sheet"), "'", sheetName, "' cannot be read");
    else if (sheet->height() % frameCount != 0)
      r.Error(DataReader::Field(at, "frameCount"), "the sheet's ", sheet->height(),
              " rows do not split into ", frameCount, " frames");
  }
  if (!r.Finish("the clip shows nothing")) return nullptr;

  const int width = sheet->width();
  const int height = sheet->height() / frameCount;
  // Sheets are stored bottom row first; frames go out top row first.
  const std::string generator = "sheet:" + file.string();
  // The lambda holds the sheet's pointer, so the pixels live as long as the registered generator
  // or a clip that copied it.
  VideoClip::RegisterGenerator(
      generator, [sheet, width, height](const VideoClip&, int index, std::span<uint8_t> rgba) {
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y) {
          // With 8 stored rows in 2 frames of 4, frame 1 takes row 8 - 1 - 4 = 3 for its top line
          // and row 0 for its bottom one.
          const int stored = sheet->height() - 1 - (index * height + y);
          std::memcpy(rgba.data() + static_cast<size_t>(y) * rowBytes,
                      sheet->pixels().data() + static_cast<size_t>(stored) * rowBytes, rowBytes);
        }
      });
  return VideoClip::Create(file.stem().string(), generator, width, height, frameRate, frameCount);
}

}  // namespace

std::shared_ptr<const VideoClip> LoadVideoClip(const std::filesystem::path& file) {
  static std::map<std::filesystem::path, std::shared_ptr<const VideoClip>> loaded;
  auto it = loaded.find(file);
  if (it != loaded.end()) return it->second;
  auto clip = ReadClip(file);
  // A null result is kept as well, so a broken file is read and logged once.
  loaded.emplace(file, clip);
  return clip;
}

}  // namespace hc
