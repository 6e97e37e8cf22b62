#pragma once
// Shared test fixtures: a scratch data folder with its own settings store.
// Engine fixtures (frame stepping, scripted random numbers, a fake clock) are
// in engine_fixture.h; the capturing log is platform::CapturingLog.

#include <filesystem>
#include <string>

#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace tests {

// A fresh temporary folder, removed on destruction.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Points the data folder (and so the settings store) at a scratch folder for
// the life of the object.
class ScratchData {
 public:
  ScratchData();
  ~ScratchData();
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  ScratchDir dir_;
};

// A TCP port on 127.0.0.1 that was free when asked (for a listener a test
// starts soon after), or 0.
int FreeLoopbackPort();

// A path to a program built into <build>/bin.
std::filesystem::path BinPath(const std::string& program);
// `program` in `dir` without the modules the build puts beside it (a hard
// link where the file system allows, else a copy); its new path.
std::filesystem::path PlaceAlone(const std::filesystem::path& program, const std::filesystem::path& dir);
std::filesystem::path SourcePath(const std::string& relative);

}  // namespace tests
