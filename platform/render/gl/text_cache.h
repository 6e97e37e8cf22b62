#pragma once
// Text labels rasterised by SDL_ttf into GL textures, cached by content and
// size, and dropped when unused for a while. Private to the GL backend.

#include <string>
#include <unordered_map>

#include "platform/render/gl/gl_api.h"

typedef struct _TTF_Font TTF_Font;

namespace platform::gl {

struct TextTexture {
  GLuint texture = 0;
  int width = 0, height = 0;  // pixels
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
  // Frees textures unused since `frame` - keepFrames.
  void Collect(uint64_t frame, uint64_t keepFrames = 120);

 private:
  TTF_Font* Font(int pixelSize, bool bold);
  std::string path_, boldPath_;
  bool ready_ = false;
  std::unordered_map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, TextTexture> textures_;
};

}  // namespace platform::gl
