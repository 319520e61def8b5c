// Draws the UI's plain sprites (white square, circle, rounded rectangle, joystick base and handle)
// into PNGs and writes their manifest. Run by hand when a shape changes:
//   build/engine/ui/housecat_make_sprites assets/sprites
// Shapes are white with anti-aliased edges so an Image's colour tints them to anything. The reward
// icons are the exception: they carry their own colours (a fill with a darker rim, in layers), so
// one white-tinted image shows fish, key or cat bed as the reward popup swaps its sprite.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <nlohmann/json.hpp>

namespace {

// Coverage (0..1) of a pixel centre at (x, y) for a shape given as a signed distance (negative
// inside, in pixels).
using Distance = std::function<float(float x, float y)>;

struct Shape {
  std::string name;
  int width, height;
  Distance distance;
  float opacity = 1.f;           // the fill's alpha (a translucent joystick base)
  int border[4] = {0, 0, 0, 0};  // left, bottom, right, top: kept unstretched when sliced
};

float Coverage(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }

float Circle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}

float RoundedBox(float x, float y, float w, float h, float r) {
  float qx = std::fabs(x - w * 0.5f) - (w * 0.5f - r);
  float qy = std::fabs(y - h * 0.5f) - (h * 0.5f - r);
  float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
  return outside + std::min(std::max(qx, qy), 0.f) - r;
}

// Distance to the segment a→b, less half its thickness.
float Stroke(float x, float y, float ax, float ay, float bx, float by, float thickness) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.f, 1.f);
  return std::hypot(px - dx * t, py - dy * t) - thickness * 0.5f;
}

// A triangle as the intersection of its edges' half-planes (exact on the edges, which is all the
// anti-aliasing reads).
float Triangle(float x, float y, const float (&p)[6]) {
  float cx = (p[0] + p[2] + p[4]) / 3.f, cy = (p[1] + p[3] + p[5]) / 3.f;
  float d = -1e9f;
  for (int i = 0; i < 3; ++i) {
    float ax = p[2 * i], ay = p[2 * i + 1], bx = p[(2 * i + 2) % 6], by = p[(2 * i + 3) % 6];
    float len = std::hypot(bx - ax, by - ay);
    float side = ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / len;
    float centre = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    d = std::max(d, centre > 0 ? -side : side);
  }
  return d;
}

float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1.f) * std::min(rx, ry);
}

struct Rgb {
  float r, g, b;
};

// One coloured part of an icon: filled, with a rim `rim` pixels wide inside its edge.
struct Layer {
  Distance distance;
  Rgb fill, rimColor;
  float rim = 4.f;
};

struct ColourIcon {
  std::string name;
  int width, height;
  std::vector<Layer> layers;  // drawn in order, later ones over earlier ones
};

bool WritePixels(const std::filesystem::path& dir, const std::string& name, int width, int height,
                 const std::vector<uint8_t>& rgba) {
  std::string file = (dir / (name + ".png")).string();
  if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
    std::fprintf(stderr, "make_sprites: cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}

bool Write(const std::filesystem::path& dir, const ColourIcon& icon) {
  std::vector<uint8_t> rgba(static_cast<size_t>(icon.width) * icon.height * 4);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      // Straight "over" compositing of the layers, in linear 0..1 values.
      float r = 0, g = 0, b = 0, a = 0;
      for (const Layer& l : icon.layers) {
        float d = l.distance(x + 0.5f, y + 0.5f);
        float cover = Coverage(d);
        if (cover <= 0.f) continue;
        float inner = Coverage(d + l.rim);
        float lr = l.rimColor.r + (l.fill.r - l.rimColor.r) * inner;
        float lg = l.rimColor.g + (l.fill.g - l.rimColor.g) * inner;
        float lb = l.rimColor.b + (l.fill.b - l.rimColor.b) * inner;
        float out = cover + a * (1.f - cover);
        r = (lr * cover + r * a * (1.f - cover)) / out;
        g = (lg * cover + g * a * (1.f - cover)) / out;
        b = (lb * cover + b * a * (1.f - cover)) / out;
        a = out;
      }
      uint8_t* p = &rgba[(static_cast<size_t>(y) * icon.width + x) * 4];
      p[0] = static_cast<uint8_t>(std::lround(r * 255.f));
      p[1] = static_cast<uint8_t>(std::lround(g * 255.f));
      p[2] = static_cast<uint8_t>(std::lround(b * 255.f));
      p[3] = static_cast<uint8_t>(std::lround(a * 255.f));
    }
  }
  return WritePixels(dir, icon.name, icon.width, icon.height, rgba);
}

bool Write(const std::filesystem::path& dir, const Shape& s) {
  std::vector<uint8_t> rgba(static_cast<size_t>(s.width) * s.height * 4);
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      float a = Coverage(s.distance(x + 0.5f, y + 0.5f)) * s.opacity;
      uint8_t* p = &rgba[(static_cast<size_t>(y) * s.width + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::lround(a * 255.f));
    }
  }
  return WritePixels(dir, s.name, s.width, s.height, rgba);
}

using Json = nlohmann::ordered_json;

// The entries of the manifest now in `file` with those drawn here put in (same name, same place;
// new ones at the end). An unreadable manifest counts as empty.
std::vector<Json> MergedEntries(const std::filesystem::path& file, const std::vector<Json>& drawn) {
  std::vector<Json> out;
  std::vector<bool> placed(drawn.size(), false);
  std::ifstream in(file);
  Json old = in ? Json::parse(in, nullptr, false) : Json();
  if (old.is_object() && old.contains("sprites") && old["sprites"].is_array()) {
    for (const Json& entry : old["sprites"]) {
      size_t k = 0;
      while (k < drawn.size() &&
             !(entry.is_object() && entry.value("name", "") == drawn[k]["name"]))
        ++k;
      if (k < drawn.size()) {
        out.push_back(drawn[k]);
        placed[k] = true;
      } else {
        out.push_back(entry);
      }
    }
  }
  for (size_t k = 0; k < drawn.size(); ++k)
    if (!placed[k]) out.push_back(drawn[k]);
  return out;
}

// One manifest entry on one line: { "name": "x", "file": "x.png", "border": [1, 2, 3, 4] }.
std::string EntryLine(const Json& entry) {
  std::string line = "{ ";
  bool first = true;
  for (const auto& [key, value] : entry.items()) {
    line += (first ? "\"" : ", \"") + key + "\": ";
    first = false;
    if (value.is_array()) {
      line += "[";
      for (size_t i = 0; i < value.size(); ++i) line += (i ? ", " : "") + value[i].dump();
      line += "]";
    } else {
      line += value.dump();
    }
  }
  return line + " }";
}

// The fish of the HUD, in a box of 64 by 40 pixels.
float Fish(float x, float y) {
  const float tail[6] = {40, 20, 62, 5, 62, 35};
  return std::min(Ellipse(x, y, 24, 20, 21, 14), Triangle(x, y, tail));
}

// The key of the HUD, in a box of 64 by 32 pixels.
float Key(float x, float y) {
  float ring = std::max(Circle(x, y, 14, 16, 12), -Circle(x, y, 14, 16, 6));
  float shaft = Stroke(x, y, 24, 16, 60, 16, 7);
  float teeth = std::min(Stroke(x, y, 50, 16, 50, 27, 6), Stroke(x, y, 58, 16, 58, 27, 6));
  return std::min(ring, std::min(shaft, teeth));
}

// A shape drawn `scale` times larger with its box's corner at (ox, oy).
Distance Scaled(float (*shape)(float, float), float scale, float ox, float oy) {
  return [shape, scale, ox, oy](float x, float y) {
    return shape((x - ox) / scale, (y - oy) / scale) * scale;
  };
}

// The reward icons, 128 pixels square so the popup's square slots show them whole.
std::vector<ColourIcon> RewardIcons() {
  const Rgb fishBlue{0.44f, 0.76f, 0.87f}, fishRim{0.13f, 0.40f, 0.53f};
  const Rgb gold{0.95f, 0.76f, 0.31f}, goldRim{0.60f, 0.41f, 0.07f};
  const Rgb wicker{0.76f, 0.47f, 0.25f}, wickerRim{0.42f, 0.23f, 0.11f};
  const Rgb cushion{0.96f, 0.65f, 0.72f}, cushionRim{0.74f, 0.36f, 0.46f};
  const Rgb ink{0.17f, 0.23f, 0.33f};
  Distance fish = Scaled(&Fish, 1.8f, 6.4f, 28.f);
  return {
      {"reward_fish",
       128,
       128,
       {{fish, fishBlue, fishRim, 5.f},
        {[](float x, float y) { return Circle(x, y, 31.6f, 56.8f, 5.5f); }, ink, ink, 0.f}}},
      {"reward_key", 128, 128, {{Scaled(&Key, 1.8f, 6.4f, 35.2f), gold, goldRim, 5.f}}},
      // A cat bed: a wicker basket seen from the front, its cushion showing above the rim.
      {"reward_item",
       128,
       128,
       {{[](float x, float y) { return Ellipse(x, y, 64, 46, 44, 18); }, cushion, cushionRim, 4.f},
        {[](float x, float y) {
           float bowl = Ellipse(x, y, 64, 62, 58, 46);
           return std::max(bowl, 50.f - y);  // the basket's lower half
         },
         wicker, wickerRim, 5.f},
        {[](float x, float y) { return RoundedBox(x - 4, y - 44, 120, 16, 8); }, wicker, wickerRim,
         4.f}}},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <assets/sprites directory>\n", argv[0]);
    return 2;
  }
  std::filesystem::path dir = argv[1];
  const float kRing = 6.f;
  std::vector<Shape> shapes = {
      {"white", 4, 4, [](float, float) { return -1.f; }},
      {"circle", 64, 64, [](float x, float y) { return Circle(x, y, 32, 32, 31); }},
      {"rounded_rect",
       64,
       64,
       [](float x, float y) { return RoundedBox(x, y, 64, 64, 16); },
       1.f,
       {16, 16, 16, 16}},
      // The joystick's base is a translucent disc, drawn under an opaque ring.
      {"joystick_base", 128, 128, [](float x, float y) { return Circle(x, y, 64, 64, 63); }, 0.35f},
      {"joystick_ring", 128, 128,
       [kRing](float x, float y) {
         float d = Circle(x, y, 64, 64, 63);
         return std::max(d, -(d + kRing));
       }},
      {"joystick_handle", 64, 64, [](float x, float y) { return Circle(x, y, 32, 32, 30); }, 0.9f},
      // The HUD's icons (rows grow downwards: the arrow points down, the tick stands upright).
      {"fish", 64, 40,
       [](float x, float y) { return std::max(Fish(x, y), -Circle(x, y, 14, 16, 3)); }},
      {"key", 64, 32, &Key},
      {"arrow", 64, 64,
       [](float x, float y) {
         const float p[6] = {10, 20, 54, 20, 32, 46};
         return Triangle(x, y, p);
       }},
      {"tick", 64, 64,
       [](float x, float y) {
         return std::min(Stroke(x, y, 12, 34, 26, 48, 9), Stroke(x, y, 26, 48, 52, 18, 9));
       }},
      {"pause", 64, 64,
       [](float x, float y) {
         return std::min(Stroke(x, y, 22, 15, 22, 49, 11), Stroke(x, y, 42, 15, 42, 49, 11));
       }},
  };
  const std::vector<ColourIcon> icons = RewardIcons();
  bool ok = true;
  std::vector<Json> drawn;
  for (const Shape& s : shapes) {
    ok = Write(dir, s) && ok;
    Json entry = {{"name", s.name}, {"file", s.name + ".png"}};
    if (s.border[0] || s.border[1] || s.border[2] || s.border[3])
      entry["border"] = {s.border[0], s.border[1], s.border[2], s.border[3]};
    drawn.push_back(entry);
  }
  for (const ColourIcon& icon : icons) {
    ok = Write(dir, icon) && ok;
    drawn.push_back({{"name", icon.name}, {"file", icon.name + ".png"}});
  }
  // Sprites drawn elsewhere (the chapter pictures) keep their places in the manifest.
  std::vector<Json> entries = MergedEntries(dir / "sprites.json", drawn);
  std::ofstream manifest(dir / "sprites.json");
  manifest << "{\n  \"sprites\": [\n";
  for (size_t i = 0; i < entries.size(); ++i)
    manifest << "    " << EntryLine(entries[i]) << (i + 1 < entries.size() ? "," : "") << "\n";
  manifest << "  ]\n}\n";
  return ok && manifest ? 0 : 1;
}
