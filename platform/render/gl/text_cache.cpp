#include "platform/render/gl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/log/log.h"

namespace platform::gl {
namespace {

const char* const kFontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};

std::string BoldSibling(const std::string& path) {
  const auto dot = path.rfind(".ttf");
  if (dot == std::string::npos) return path;
  std::string bold = path.substr(0, dot) + "-Bold.ttf";
  return std::filesystem::exists(bold) ? bold : path;
}

}  // namespace

TextCache::TextCache(std::string fontPath) : path_(std::move(fontPath)) {
  if (path_.empty())
    for (const char* c : kFontCandidates)
      if (std::filesystem::exists(c)) {
        path_ = c;
        break;
      }
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    Log::Error(std::string("render: text is off, SDL_ttf failed to start: ") + TTF_GetError());
    return;
  }
  if (path_.empty() || !std::filesystem::exists(path_)) {
    Log::Error("render: text is off, no font found (install fonts-dejavu-core or pass a font)");
    return;
  }
  boldPath_ = BoldSibling(path_);
  ready_ = Font(16, false) != nullptr;
  if (!ready_) Log::Error("render: text is off, cannot open font " + path_ + ": " + TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [k, t] : textures_) DeleteTextures(1, &t.texture);
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* TextCache::Font(int size, bool bold) {
  const int key = size * 2 + (bold ? 1 : 0);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont((bold ? boldPath_ : path_).c_str(), size);
  fonts_[key] = f;
  return f;
}

const TextTexture* TextCache::Get(const std::string& text, int size, bool bold, int wrap,
                                  TextAlign align, uint64_t frame) {
  if (!ready_ || text.empty()) return nullptr;
  size = std::clamp(size, 4, 400);
  std::string key = std::to_string(size) + (bold ? "b" : "r") + std::to_string(wrap) + "|" +
                    std::to_string(static_cast<int>(align)) + "|" + text;
  auto it = textures_.find(key);
  if (it != textures_.end()) {
    it->second.lastUsed = frame;
    return &it->second;
  }
  TTF_Font* font = Font(size, bold);
  if (!font) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Surface* raw = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(std::max(0, wrap)));
  if (!raw) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(raw);
  if (!rgba) return nullptr;
  TextTexture t;
  t.width = rgba->w;
  t.height = rgba->h;
  t.lastUsed = frame;
  GenTextures(1, &t.texture);
  BindTexture(GL_TEXTURE_2D, t.texture);
  PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Rows are uploaded top first, so v = 0 is the top of the text.
  std::vector<uint8_t> tight(static_cast<size_t>(t.width) * t.height * 4);
  for (int y = 0; y < t.height; ++y)
    std::memcpy(&tight[static_cast<size_t>(y) * t.width * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<size_t>(t.width) * 4);
  SDL_FreeSurface(rgba);
  TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, tight.data());
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return &(textures_[key] = t);
}

void TextCache::Collect(uint64_t frame, uint64_t keep) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.lastUsed + keep < frame) {
      DeleteTextures(1, &it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::gl
