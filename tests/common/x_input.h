#pragma once
// Real mouse input to a window on a test's private X server, sent through
// xdotool (XTEST), so the program reads it as it reads a player's mouse.
// Coordinates are window pixels from the window's top-left corner (the
// engine's screen points start at the bottom-left: y = height - 1 - row).
// Each call returns a failure naming what went wrong, for ASSERT_TRUE.

#include <gtest/gtest.h>

#include <string>

#include "tests/common/child_process.h"
#include "tests/common/xvfb.h"

namespace tests {

class XWindow {
 public:
  // Waits until `child` shows a visible window (found by the pid the window
  // carries), failing with the child's output if it exits first.
  static ::testing::AssertionResult OfProcess(const Xvfb& server, Child& child, XWindow& out);
  // Waits until a visible window whose title matches `pattern` (a regular
  // expression, as xdotool takes it) appears.
  static ::testing::AssertionResult Named(const Xvfb& server, const std::string& pattern, XWindow& out);

  // The X window id, in decimal.
  const std::string& id() const { return id_; }

  ::testing::AssertionResult MoveMouse(int x, int y) const;
  ::testing::AssertionResult PressButton(int button = 1) const;
  ::testing::AssertionResult ReleaseButton(int button = 1) const;
  // Move, press, release: a tap.
  ::testing::AssertionResult Click(int x, int y, int button = 1) const;
  // Press at the start, move in `steps` even steps, release at the end: a drag.
  ::testing::AssertionResult Drag(int fromX, int fromY, int toX, int toY, int steps = 8, int button = 1) const;

 private:
  ::testing::AssertionResult Xdotool(const std::vector<std::string>& args) const;

  const Xvfb* server_ = nullptr;
  std::string id_;
};

}  // namespace tests
