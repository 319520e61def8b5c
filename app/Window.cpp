#include "app/Window.h"

#include <epoxy/gl.h>

#include <memory>

#include "engine/core/Log.h"

namespace hc {

std::unique_ptr<Window> Window::Open(const Settings& s, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("no display for the window (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
  // The mouse is finger 0 by our own mapping; SDL's copies of one as the other would double it.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<Window> w(new Window());
  // A plain buffer: the renderer smooths edges off screen when the quality level asks for it.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                s.width, s.height, flags);
  if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->window_ || !w->context_) {
    error = std::string("cannot make an OpenGL 3.3 core context (") + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // Late tearing where the driver offers it, else plain vsync; off for runs on the virtual clock.
  if (s.vsync) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  Log::Info("Window ", s.width, "x", s.height, " on ",
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)), " (OpenGL ",
            reinterpret_cast<const char*>(glGetString(GL_VERSION)), ")");
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

void Window::Size(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }

void Window::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

float Window::dpi() const {
  float ddpi = 0;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    return ddpi;
  return 96.f;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace hc
