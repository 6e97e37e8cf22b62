/*
 * Renders text labels through SDL_ttf and keeps them as GL textures, keyed by text and style. Get
 * returns a stored label or renders a new one, packing it into a shared atlas through Allocate or
 * giving it a texture of its own when it does not fit. Collect drops labels that have gone unused
 * and empties a full atlas, so it must run when no pointer or uv from Get is still in use. If
 * start-up fails, the error is logged and Get returns null from then on.
 */
#include "platform/render/gl/text_cache.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/desktop/desktop_module.h"
#include "platform/log/log.h"

namespace platform::gl {
namespace {

const char* const kFontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};

// Turns "DejaVuSans.ttf" into "DejaVuSans-Bold.ttf". Without such a file the regular path is
// returned, so bold text still draws, in regular weight.
std::string BoldSibling(const std::string& path) {
  const auto dot = path.rfind(".ttf");
  if (dot == std::string::npos) return path;
  std::string bold = path.substr(0, dot) + "-Bold.ttf";
  return std::filesystem::exists(bold) ? bold : path;
}

constexpr int kAtlasSize = 2048;
constexpr int kPad = 2;    // transparent gap between labels, against filtering bleed
constexpr int kWhite = 4;  // the white block at the atlas's corner

}  // namespace

TextCache::TextCache(std::string fontPath) : path_(std::move(fontPath)) {
  // A path given by the caller is not replaced by a candidate, even if it does not exist.
  if (path_.empty())
    for (const char* c : kFontCandidates)
      if (std::filesystem::exists(c)) {
        path_ = c;
        break;
      }
  std::string why;
  const desktop::Api* api = desktop::Module(&why);
  if (!api) {
    Log::Error("render: text is off, " + why);
    return;
  }
  if (api->textStart() != 0) {
    Log::Error(std::string("render: text is off, SDL_ttf failed to start: ") + api->error());
    return;
  }
  // Set only once textStart has succeeded, because the destructor takes a non-null api_ as the
  // sign that textStop is due. The font checks below can still fail after this point.
  api_ = api;
  if (path_.empty() || !std::filesystem::exists(path_)) {
    Log::Error("render: text is off, no font found (install fonts-dejavu-core or pass a font)");
    return;
  }
  boldPath_ = BoldSibling(path_);
  // Opening one size up front proves that the file is usable, and the font stays cached.
  ready_ = Font(16, false) != nullptr;
  if (!ready_) Log::Error("render: text is off, cannot open font " + path_ + ": " + api_->error());
}

void TextCache::MakeAtlas() {
  GenTextures(1, &atlas_);
  BindTexture(GL_TEXTURE_2D, atlas_);
  // Uploading zeros makes the gaps between labels transparent; passing null would leave the
  // contents undefined.
  const std::vector<uint8_t> clear(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
  TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const std::vector<uint8_t> white(kWhite * kWhite * 4, 255);
  PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhite, kWhite, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
  ResetAtlas();
}

// Forgets the labels in the atlas and rewinds the packing position, while labels with their own
// texture stay. Forgotten labels are rendered again at their next Get.
void TextCache::ResetAtlas() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second.own) {
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  // The first shelf starts right of the white block.
  shelfX_ = kWhite + kPad;
  shelfY_ = 0;
  // Counting the white block as part of the shelf puts the next shelf at y = 6 or lower, clear of
  // the block.
  shelfHeight_ = kWhite;
  atlasFull_ = false;
}

// The point is the middle of the white block, 2 / 2048, with zero extent, so all corners of a quad
// sample the same spot and filtering reads only white texels.
Vec4 TextCache::whiteUv() const {
  const float c = (kWhite * 0.5f) / kAtlasSize;
  return {c, c, 0, 0};
}

// Fills shelves from left to right. From the start, a 100 by 20 label lands at (6, 0) and the next
// one begins at x = 108; when a row is full, the next shelf starts at y = 22. Labels wider than
// 1024 or taller than 512 are refused without marking the atlas full, as a reset would not help
// them.
bool TextCache::Allocate(int w, int h, int& x, int& y) {
  if (w > kAtlasSize / 2 || h > kAtlasSize / 4) return false;
  if (shelfX_ + w > kAtlasSize) {
    shelfY_ += shelfHeight_ + kPad;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > kAtlasSize) {
    atlasFull_ = true;
    return false;
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPad;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

TextCache::~TextCache() {
  for (auto& [k, t] : textures_)
    if (t.own) DeleteTextures(1, &t.texture);
  if (atlas_) DeleteTextures(1, &atlas_);
  if (!api_) return;
  for (auto& [k, f] : fonts_)
    if (f) api_->fontClose(f);
  api_->textStop();
}

// A failed open is cached as null too, so it is not tried again. The key packs both values: size
// 16 gives 32 for regular and 33 for bold.
void* TextCache::Font(int size, bool bold) {
  const int key = size * 2 + (bold ? 1 : 0);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  void* f = api_->fontOpen((bold ? boldPath_ : path_).c_str(), size);
  fonts_[key] = f;
  return f;
}

const TextTexture* TextCache::Get(const std::string& text, int size, bool bold, int wrap,
                                  TextAlign align, uint64_t frame) {
  if (!ready_ || text.empty()) return nullptr;
  size = std::clamp(size, 4, 400);
  // The text comes last, so a "|" inside it cannot be confused with the separators.
  std::string key = std::to_string(size) + (bold ? "b" : "r") + std::to_string(wrap) + "|" +
                    std::to_string(static_cast<int>(align)) + "|" + text;
  auto it = textures_.find(key);
  if (it != textures_.end()) {
    it->second.lastUsed = frame;
    return &it->second;
  }
  void* font = Font(size, bold);
  if (!font) return nullptr;
  struct Pixels {
    TextTexture t;
    std::vector<uint8_t> tight;
  } px;
  const int alignCode = align == TextAlign::Left ? 0 : align == TextAlign::Right ? 2 : 1;
  // Rows are uploaded top first, so the label's top edge has the smaller v.
  const auto sink = [](void* context, int w, int h, const uint8_t* rgba, int pitch) {
    auto& p = *static_cast<Pixels*>(context);
    p.t.width = w;
    p.t.height = h;
    p.tight.resize(static_cast<size_t>(w) * h * 4);
    // Rows are copied one by one because the source pitch may be larger than w * 4, while the
    // upload expects tightly packed rows.
    for (int y = 0; y < h; ++y)
      std::memcpy(&p.tight[static_cast<size_t>(y) * w * 4], rgba + static_cast<ptrdiff_t>(y) * pitch,
                  static_cast<size_t>(w) * 4);
  };
  if (api_->textRender(font, text.c_str(), alignCode, wrap, sink, &px) != 0) return nullptr;
  TextTexture& t = px.t;
  std::vector<uint8_t>& tight = px.tight;
  t.lastUsed = frame;
  PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (!atlas_) MakeAtlas();
  int ax = 0, ay = 0;
  if (Allocate(t.width, t.height, ax, ay)) {
    t.texture = atlas_;
    BindTexture(GL_TEXTURE_2D, atlas_);
    TexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, tight.data());
    const float s = 1.0f / kAtlasSize;
    // The origin is the label's bottom edge and the height is negative, so v runs upwards. A 64 by
    // 32 label at (6, 0) gets {6, 32, 64, -32}, each divided by 2048.
    t.uv = {ax * s, (ay + t.height) * s, t.width * s, -t.height * s};
  } else {
    t.own = true;
    GenTextures(1, &t.texture);
    BindTexture(GL_TEXTURE_2D, t.texture);
    TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, tight.data());
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return &(textures_[key] = t);
}

void TextCache::Collect(uint64_t frame, uint64_t keep) {
  if (atlasFull_) ResetAtlas();
  for (auto it = textures_.begin(); it != textures_.end();) {
    // Adding keep on the left avoids unsigned wrap-around in early frames. With keep = 60, a label
    // last used in frame 10 goes in frame 71. An atlas label loses just its entry here; its space
    // is reused after a reset.
    if (it->second.lastUsed + keep < frame) {
      if (it->second.own) DeleteTextures(1, &it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::gl
