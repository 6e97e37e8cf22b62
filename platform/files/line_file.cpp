/*
 * Buffers output and writes it to a descriptor, tracking where the last complete line ended so
 * that a failed write can be rolled back to it. Text goes from the stream into the buffer, and
 * overflow, sync and closing all empty it through Drain, which reports errors to the owning
 * LineFile. That error state is shared: once set, Drain discards further output until Open clears
 * it. AppendLine works without the buffer, repairing the file's tail before adding its line.
 */
#include "platform/files/line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <streambuf>
#include <vector>

namespace platform {
namespace {

constexpr size_t kBufferSize = 1 << 16;

// Writes all of `data`; false (errno set) when the system took less.
bool WriteAll(int fd, const char* data, size_t size) {
  // A write may take only part of the data, so the loop goes on from the first byte not taken;
  // EINTR simply retries.
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Zero bytes taken could loop forever, so it is turned into an error.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Where the last whole line of the open file ends.
off_t LastLineEnd(int fd, off_t size) {
  // Searches backwards in blocks: for 5000 bytes it reads 904 to 5000 first, then 0 to 904 if no
  // newline turned up.
  char chunk[4096];
  off_t end = size;
  while (end > 0) {
    const off_t start = end > static_cast<off_t>(sizeof chunk) ? end - static_cast<off_t>(sizeof chunk) : 0;
    const ssize_t n = ::pread(fd, chunk, static_cast<size_t>(end - start), start);
    if (n <= 0) return size;  // unreadable: leave it be
    for (ssize_t i = n; i > 0; --i)
      if (chunk[i - 1] == '\n') return start + i;
    end = start;
  }
  // No newline anywhere: the whole content is one partial line.
  return 0;
}

}  // namespace

std::string DescribeErrno(int errnum) {
  if (errnum == EMFILE || errnum == ENFILE) return "too many open files: raise `ulimit -n`";
  return std::strerror(errnum);
}

class LineFile::Buffer : public std::streambuf {
 public:
  Buffer(LineFile& owner, int fd) : owner_(owner), fd_(fd), data_(kBufferSize) {
    setp(data_.data(), data_.data() + data_.size());
  }
  ~Buffer() override { CloseFd(); }

  bool CloseFd() {
    if (fd_ < 0) return true;
    const bool ok = Drain() && ::close(fd_) == 0;
    if (!ok && !owner_.failed()) owner_.Fail("write failed", errno);
    fd_ = -1;
    return ok;
  }

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    const size_t n = static_cast<size_t>(pptr() - pbase());
    // Resetting the pointers keeps the bytes in data_ but empties the buffer even on failure, so
    // lost output is not tried again.
    setp(data_.data(), data_.data() + data_.size());
    if (owner_.failed() || fd_ < 0) return !owner_.failed();
    if (n == 0) return true;
    if (!WriteAll(fd_, data_.data(), n)) {
      const int e = errno;
      // Back to the last whole line, so that the file reads cleanly.
      if (::ftruncate(fd_, lineEnd_) == 0) ::lseek(fd_, lineEnd_, SEEK_SET);
      owner_.Fail("write failed", e);
      return false;
    }
    for (size_t i = n; i > 0; --i)
      if (data_[i - 1] == '\n') {
        // With 100 bytes written before and the last newline at index 6 of this block, lineEnd_
        // becomes 107; a block without a newline leaves it alone.
        lineEnd_ = written_ + static_cast<off_t>(i);
        break;
      }
    written_ += static_cast<off_t>(n);
    return true;
  }

  LineFile& owner_;
  int fd_;
  std::vector<char> data_;
  off_t written_ = 0, lineEnd_ = 0;
};

LineFile::LineFile() = default;
LineFile::~LineFile() { Close(); }

bool LineFile::Open(const std::filesystem::path& path) {
  Close();
  path_ = path;
  errnum_ = 0;
  error_.clear();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Fail("cannot be written", errno);
    return false;
  }
  buffer_ = std::make_unique<Buffer>(*this, fd);
  stream_ = std::make_unique<std::ostream>(buffer_.get());
  return true;
}

bool LineFile::is_open() const { return buffer_ != nullptr; }

std::ostream& LineFile::stream() {
  if (!stream_) {
    // Not open: a stream that takes nothing.
    static std::ostream none(nullptr);
    return none;
  }
  return *stream_;
}

bool LineFile::Close() {
  if (buffer_) {
    stream_->flush();
    buffer_->CloseFd();
    // The stream points at the buffer, so it goes first.
    stream_.reset();
    buffer_.reset();
  }
  return !failed();
}

void LineFile::Fail(const char* what, int errnum) {
  if (errnum_ != 0) return;
  // Zero in errnum_ means no failure, so an unknown cause is stored as EIO.
  errnum_ = errnum == 0 ? EIO : errnum;
  error_ = path_.string() + ": " + what + ": " + DescribeErrno(errnum_);
}

std::string AppendLine(const std::filesystem::path& path, std::string line) {
  line.push_back('\n');
  // Read as well, to find where the last whole line ends.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return path.string() + ": cannot be opened: " + DescribeErrno(errno);
  std::string error;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = path.string() + ": cannot be read: " + DescribeErrno(errno);
  } else {
    off_t size = st.st_size;
    if (size > 0) {
      const off_t end = LastLineEnd(fd, size);
      // size follows the cut only if it worked, since it is the length to restore should the write
      // fail.
      if (end != size && ::ftruncate(fd, end) == 0) size = end;
    }
    if (!WriteAll(fd, line.data(), line.size())) {
      error = path.string() + ": write failed: " + DescribeErrno(errno);
      // Never leave part of the line behind.
      if (::ftruncate(fd, size) != 0) error += " (and the partial line could not be cut back)";
    }
  }
  ::close(fd);
  return error;
}

}  // namespace platform
