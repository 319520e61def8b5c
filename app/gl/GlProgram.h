#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace hc::gl {

// A linked vertex + fragment program. Sources carry no #version line: the desktop gets GLSL 3.30
// core, GLES gets 3.00 es with default precisions, so one source serves both.
class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // False with the compiler's log in `error`.
  bool Build(std::string_view name, std::string_view vertex, std::string_view fragment,
             std::string& error);
  GLuint id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  void Use() const { glUseProgram(id_); }

 private:
  GLuint id_ = 0;
};

// glGetError drained; a line naming `where` for each error found. Returns whether there were none.
bool CheckErrors(const char* where);

}  // namespace hc::gl
