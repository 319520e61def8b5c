#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

namespace hc {

// The game's window with its OpenGL 3.3 core context (the renderer keeps to what OpenGL ES 3.0
// also has, so it ports to Android).
class Window {
 public:
  struct Settings {
    std::string title = "Housecat";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
  };

  // Null, with the reason in `error`, when SDL has no display or the context cannot be made.
  static std::unique_ptr<Window> Open(const Settings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  // The size in points (mouse coordinates) and in pixels (what is drawn).
  void Size(int& pointsW, int& pointsH) const;
  void DrawableSize(int& pixelsW, int& pixelsH) const;
  float dpi() const;
  void Swap();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace hc
