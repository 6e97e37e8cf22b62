/*
 * Copies a window's pixels from a test's X server into an opaque RGBA image and writes it as a
 * PNG. CaptureWindow opens its own connection to the server, asks for the window's size and
 * fetches the image. MaskShape then works out where each colour sits in a pixel, and Channel
 * scales it to 8 bits. Each step that fails returns an assertion failure naming the cause.
 */
#include "tests/common/x_capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/png.h"

namespace tests {
namespace {

// The value of `name` in a child's environment changes, or empty.
std::string EnvValue(const EnvChanges& env, const std::string& name) {
  // Matching on the name plus "=" keeps a longer name with the same start from matching; a bare
  // name, which means removal, gives empty.
  for (const std::string& e : env)
    if (e.rfind(name + "=", 0) == 0) return e.substr(name.size() + 1);
  return {};
}

// How far a channel's mask is shifted, and how wide it is.
void MaskShape(unsigned long mask, int& shift, int& bits) {
  shift = 0;
  bits = 0;
  // The test for zero stops an empty mask from looping forever. Mask 0xF800 gives shift 11 and 5
  // bits.
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++bits;
  }
}

uint8_t Channel(unsigned long pixel, int shift, int bits) {
  // Without this, an empty mask would divide by zero below. With 5 bits, 31 becomes 255 and 16
  // becomes 131.
  if (bits == 0) return 0;
  const unsigned long v = (pixel >> shift) & ((1ul << bits) - 1);
  return static_cast<uint8_t>(v * 255 / ((1ul << bits) - 1));
}

}  // namespace

::testing::AssertionResult CaptureWindow(const Xvfb& server, const XWindow& window, const std::filesystem::path& png) {
  if (!server.ok()) return ::testing::AssertionFailure() << "no X server to capture from: " << server.error();
  // The server takes only clients with its cookie: this process becomes one.
  const std::string authority = EnvValue(server.Env(), "XAUTHORITY");
  // Must precede XOpenDisplay, which reads the variable; it stays set for this process afterwards.
  if (!authority.empty()) setenv("XAUTHORITY", authority.c_str(), 1);
  std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(server.display().c_str()), XCloseDisplay);
  if (!display) return ::testing::AssertionFailure() << "cannot open X display " << server.display();
  const Window id = static_cast<Window>(std::strtoul(window.id().c_str(), nullptr, 10));
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display.get(), id, &attributes))
    return ::testing::AssertionFailure() << "no window " << window.id() << " on " << server.display();
  XImage* image = XGetImage(display.get(), id, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return ::testing::AssertionFailure() << "cannot read window " << window.id();
  platform::PixelImage out;
  out.width = image->width;
  out.height = image->height;
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  int rs, rb, gs, gb, bs, bb;
  MaskShape(image->red_mask, rs, rb);
  MaskShape(image->green_mask, gs, gb);
  MaskShape(image->blue_mask, bs, bb);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      // Rows are packed without padding: at width 1280, x 2 and y 1 start at byte 5128.
      uint8_t* d = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
      d[0] = Channel(p, rs, rb);
      d[1] = Channel(p, gs, gb);
      d[2] = Channel(p, bs, bb);
      d[3] = 255;
    }
  // The image is a plain pointer, so it is freed before the returns below.
  XDestroyImage(image);
  std::string error;
  if (!platform::WritePng(png.string(), out, &error)) return ::testing::AssertionFailure() << error;
  return ::testing::AssertionSuccess();
}

}  // namespace tests
