#pragma once
// Output files that fail loudly and keep whole lines. A write that fails (a
// full disk, a file size limit) is remembered with its errno and path, the
// file is cut back to its last whole line, and nothing more is written; the
// caller asks error() at the end and says so. Readers of a file left behind
// never meet half a line.

#include <cerrno>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace platform {

class LineFile {
 public:
  LineFile();
  ~LineFile();
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;

  // Creates or empties `path`. False when it cannot be opened; error() says why.
  bool Open(const std::filesystem::path& path);
  bool is_open() const;
  // Write here; whole lines reach the file on flush, at a full buffer and on Close.
  std::ostream& stream();
  // Flushes and closes; false when a write failed now or earlier.
  bool Close();

  bool failed() const { return errnum_ != 0; }
  // The first failure's errno (0: none), and "PATH: what failed: reason".
  int errnum() const { return errnum_; }
  const std::string& error() const { return error_; }

 private:
  class Buffer;
  friend class Buffer;
  void Fail(const char* what, int errnum);

  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<std::ostream> stream_;
  std::filesystem::path path_;
  int errnum_ = 0;
  std::string error_;
};

// Appends `line` (a newline is added) to `path` in one write, creating the
// file. A file that ends in part of a line (a write cut short before) is first
// cut back to its last whole line. On failure the file is left as it was and
// the reason is returned as "PATH: what failed: reason"; empty on success.
std::string AppendLine(const std::filesystem::path& path, std::string line);

// "too many open files: raise `ulimit -n`" for EMFILE and ENFILE, else strerror.
std::string DescribeErrno(int errnum);

}  // namespace platform
