/*
 * Turns GLSL source without a version line into a linked program: both stages are compiled behind
 * a header picked for the running API, linked, and dropped, so that just the program's name is
 * kept. A failure at any of these steps returns false with an error text that starts with the
 * program's name. CheckErrors stands apart and empties OpenGL's error flags into the log.
 */
#include "app/gl/GlProgram.h"

#include <cstdio>
#include <vector>

#include "engine/core/Log.h"

namespace hc::gl {
namespace {

std::string Header() {
  return epoxy_is_desktop_gl()
             ? "#version 330 core\n"
             : "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
}

// The compiler's or linker's log of a shader or program.
std::string InfoLog(GLuint id, bool program) {
  GLint len = 0;
  (program ? glGetProgramiv : glGetShaderiv)(id, GL_INFO_LOG_LENGTH, &len);
  // At least one byte, so data() is a terminated string even when the reported length is 0.
  std::vector<char> log(static_cast<size_t>(std::max(len, 1)), '\0');
  (program ? glGetProgramInfoLog : glGetShaderInfoLog)(id, len, nullptr, log.data());
  return log.data();
}

GLuint Compile(GLenum type, std::string_view source, std::string& error) {
  std::string text = Header() + std::string(source);
  GLuint s = glCreateShader(type);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " shader: " + InfoLog(s, false);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::Build(std::string_view name, std::string_view vertex, std::string_view fragment,
                    std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) {
    error = std::string(name) + ": " + error;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + ": " + error;
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Attached shaders are only flagged here; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = std::string(name) + ": link: " + InfoLog(id_, true);
    glDeleteProgram(id_);
    // Zero keeps the destructor from deleting the same name again.
    id_ = 0;
    return false;
  }
  return true;
}

bool CheckErrors(const char* where) {
  bool clean = true;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", e);
    Log::Error("OpenGL error ", code, " in ", where);
    clean = false;
  }
  return clean;
}

}  // namespace hc::gl
