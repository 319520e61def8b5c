// Draws the UI's plain sprites (white square, circle, rounded rectangle, joystick base and handle)
// into PNGs and writes their manifest. Run by hand when a shape changes:
//   build/engine/ui/housecat_make_sprites assets/sprites
// Shapes are white with anti-aliased edges so an Image's colour tints them to anything.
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
  std::string file = (dir / (s.name + ".png")).string();
  if (!stbi_write_png(file.c_str(), s.width, s.height, 4, rgba.data(), s.width * 4)) {
    std::fprintf(stderr, "make_sprites: cannot write %s\n", file.c_str());
    return false;
  }
  return true;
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
  };
  bool ok = true;
  std::ofstream manifest(dir / "sprites.json");
  manifest << "{\n  \"sprites\": [\n";
  for (size_t i = 0; i < shapes.size(); ++i) {
    const Shape& s = shapes[i];
    ok = Write(dir, s) && ok;
    manifest << "    { \"name\": \"" << s.name << "\", \"file\": \"" << s.name << ".png\"";
    if (s.border[0] || s.border[1] || s.border[2] || s.border[3])
      manifest << ", \"border\": [" << s.border[0] << ", " << s.border[1] << ", " << s.border[2]
               << ", " << s.border[3] << "]";
    manifest << " }" << (i + 1 < shapes.size() ? "," : "") << "\n";
  }
  manifest << "  ]\n}\n";
  return ok && manifest ? 0 : 1;
}
