#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

namespace hc {
class Mesh;
class Texture2D;
class VideoPlayer;
}  // namespace hc

namespace hc::gl {

// Meshes and textures on the GPU, uploaded on first use and keyed by their ids. Entries that go
// unused for a while are let go (their mesh or texture is most likely gone).
class Resources {
 public:
  // Vertex layout of every mesh: position (attribute 0), normal (1), texture coordinate (2).
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t lastUsed = 0;
  };

  Resources() = default;
  ~Resources();
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // Marks the start of a frame (for eviction) and lets go of what has not been used for long.
  void BeginFrame();

  const GpuMesh& MeshFor(const Mesh& mesh);
  GLuint TextureFor(const Texture2D& texture);
  // The player's current picture; re-uploaded when it changed. 0 when it shows nothing.
  GLuint TextureFor(VideoPlayer& player);
  // 1 × 1 white, for surfaces without a texture.
  GLuint White();

 private:
  struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
  };
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  std::unordered_map<uint64_t, GpuTexture> videos_;  // by the player's object id
  GLuint white_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace hc::gl
