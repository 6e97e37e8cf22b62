#pragma once
// The log: one line per message, at a level. Messages are written exactly as
// given; sinks decide the decoration. The default sink writes to stderr.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };
std::string_view LogLevelName(LogLevel level);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
};

namespace Log {
void Debug(std::string_view message);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

void AddSink(std::shared_ptr<LogSink> sink);
void RemoveSink(const std::shared_ptr<LogSink>& sink);
// Messages below this level are dropped by the stderr sink (default Info).
void SetStderrLevel(LogLevel level);
}  // namespace Log

// A sink that keeps every line, for tests. It attaches itself for its lifetime.
class CapturingLog {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  CapturingLog();
  ~CapturingLog();
  CapturingLog(const CapturingLog&) = delete;
  CapturingLog& operator=(const CapturingLog&) = delete;

  std::vector<Line> Lines() const;
  // True when some line at `level` (any level when omitted) contains `text`.
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  size_t Count(LogLevel level) const;
  void Clear();

 private:
  class Sink;
  std::shared_ptr<Sink> sink_;
};

}  // namespace platform
