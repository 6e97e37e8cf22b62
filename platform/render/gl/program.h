#pragma once
// GLSL programs written once for OpenGL 3.3 core and OpenGL ES 3.0: the
// sources carry no #version line; Program adds the one for the context.

#include <string>

#include "platform/render/gl/gl_api.h"

namespace platform::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // False with `error` holding the compiler's log.
  bool Build(const char* vertex, const char* fragment, bool gles, std::string* error);
  void Use() const { UseProgram(id_); }
  GLint Uniform(const char* name) const { return GetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

// The shader sources.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kColorVertex;   // per-vertex colour (particles, lines)
extern const char* const kColorFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kFullscreenVertex;
extern const char* const kTintFragment;  // full-screen tint (with kFullscreenVertex)

}  // namespace platform::gl
