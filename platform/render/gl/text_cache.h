#pragma once
// Text labels rasterised by SDL_ttf (in the desktop module), cached by
// content and size. Labels are
// packed into one atlas texture (which also holds a white block for plain
// quads), so that a UI of images and labels draws in one batch. A label too
// big for the atlas, or one that arrives when it is full, gets a texture of
// its own; a full atlas is emptied at the next frame start and refilled.
// Private to the GL backend.

#include <string>
#include <unordered_map>

#include "platform/math/math.h"
#include "platform/desktop/desktop_api.h"
#include "platform/render/gl/gl_api.h"

namespace platform::gl {

struct TextTexture {
  GLuint texture = 0;
  int width = 0, height = 0;  // pixels
  // Where the label lies in `texture`: u, v of its bottom-left corner and
  // the (signed) extents to its top-right, as a UI quad takes them.
  Vec4 uv{0, 1, 1, -1};
  bool own = false;  // a texture of its own, not the atlas
  uint64_t lastUsed = 0;
};

enum class TextAlign { Left, Center, Right };

class TextCache {
 public:
  // Logs and draws no text when the font cannot be opened.
  explicit TextCache(std::string fontPath);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool ready() const { return ready_; }
  // The texture of `text` at `pixelSize`, wrapped at `wrapWidth` pixels
  // (0: no wrapping); nullptr for empty text or no font.
  const TextTexture* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                         TextAlign align, uint64_t frame);
  // Frees textures unused since `frame` - keepFrames; empties a full atlas.
  void Collect(uint64_t frame, uint64_t keepFrames = 120);

  // The atlas, and the uv of its white block, for plain quads.
  GLuint atlas() const { return atlas_; }
  Vec4 whiteUv() const;

 private:
  void* Font(int pixelSize, bool bold);
  void MakeAtlas();
  void ResetAtlas();
  // Room for a w x h block; false when the atlas is full.
  bool Allocate(int w, int h, int& x, int& y);
  std::string path_, boldPath_;
  const desktop::Api* api_ = nullptr;
  bool ready_ = false;
  std::unordered_map<int, void*> fonts_;
  std::unordered_map<std::string, TextTexture> textures_;
  GLuint atlas_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool atlasFull_ = false;
};

}  // namespace platform::gl
