/*
 * Writes a PixelImage to a PNG file and reads one back through libpng's C interface. Each public
 * function checks its input, opens the file, creates the libpng structs, then hands the part that
 * can jump to WriteImage or ReadImage. A libpng error goes through OnPngError, which stores the
 * message in the caller's pngError and jumps back into that helper, which returns false. The
 * public function then frees the structs and builds the error text from the path and that message.
 */
#include "platform/render/png.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace platform {
namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// libpng requires that an error handler never returns. The text is copied into the string given at
// struct creation before the jump, so it outlives the libpng structs.
void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error) *error = message;
  png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp. The jumps land in these two functions,
// which hold no C++ objects, so nothing is skipped or clobbered on the way.
bool WriteImage(png_structp png, png_infop info, FILE* f, const PixelImage& image) {
  // setjmp gives 0 on the direct call and nonzero when OnPngError jumps back here, so any failure
  // below comes out as false.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  // Rows are packed at width * 4 bytes without padding: in an image 10 pixels wide, row 2 starts
  // at byte 80.
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, const_cast<png_bytep>(image.At(0, y)));
  png_write_end(png, nullptr);
  return true;
}

bool ReadImage(png_structp png, png_infop info, FILE* f, PixelImage& image) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  // ReadPng has already consumed the 8 signature bytes; without this libpng would look for them at
  // the wrong place.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  // Whatever the file holds, read it back as 8-bit RGBA.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  // Adds opaque alpha only where the file has none; transparency that png_set_expand turned into
  // alpha is kept.
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  // Must follow the transforms above and precede the row reads, so that rows come out at 4 bytes
  // per pixel, as the buffer expects.
  png_read_update_info(png, info);
  const int width = static_cast<int>(png_get_image_width(png, info));
  const int height = static_cast<int>(png_get_image_height(png, info));
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  for (int y = 0; y < height; ++y) png_read_row(png, const_cast<png_bytep>(image.At(0, y)), nullptr);
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const PixelImage& image, std::string* error) {
  std::string pngError;
  // The size must match exactly, since WriteImage hands libpng row pointers without further bounds
  // checks.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    if (error) *error = path + ": no pixels to write";
    return false;
  }
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) {
    if (error) *error = path + ": cannot open for writing";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    if (error) *error = path + ": out of memory";
    return false;
  }
  const bool written = WriteImage(png, info, f.get(), image);
  png_destroy_write_struct(&png, &info);
  if (!written) {
    if (error) *error = path + ": " + pngError;
    return false;
  }
  // Buffered bytes may fail only now, on a full disk for instance, and FileCloser ignores what
  // fclose returns.
  if (std::fflush(f.get()) != 0) {
    if (error) *error = path + ": write failed";
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, PixelImage& image, std::string* error) {
  std::string pngError;
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    if (error) *error = path + ": cannot open";
    return false;
  }
  unsigned char sig[8];
  if (std::fread(sig, 1, 8, f.get()) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
    if (error) *error = path + ": not a PNG file";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (error) *error = path + ": out of memory";
    return false;
  }
  // After a failure image may already have its new size and some of its rows.
  const bool read = ReadImage(png, info, f.get(), image);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!read) {
    if (error) *error = path + ": " + pngError;
    return false;
  }
  return true;
}

}  // namespace platform
