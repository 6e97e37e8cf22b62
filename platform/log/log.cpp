/*
 * Sends each message to stderr, if its level is high enough, and then to the added sinks, whatever
 * its level. The level functions all go through Write, which shares one registry with AddSink and
 * RemoveSink. CapturingLog is such a sink, with a mutex of its own because messages can come from
 * several threads.
 */
#include "platform/log/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace platform {
namespace {

std::atomic<LogLevel> g_stderrLevel{LogLevel::Info};

spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

// The mutex guards sinks. The logger is set up in the constructor and its pointer is not changed
// afterwards, so Write uses it without the lock.
struct Registry {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  std::shared_ptr<spdlog::logger> stderrLogger;

  Registry() {
    stderrLogger = std::make_shared<spdlog::logger>(
        "tarnfell", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    stderrLogger->set_pattern("[%l] %v");
    // spdlog's own default would drop debug messages; with everything let through here,
    // g_stderrLevel alone decides.
    stderrLogger->set_level(spdlog::level::trace);
  }
};

Registry& registry() {
  // Built on first use, so code that logs during static initialisation finds it ready.
  static Registry r;
  return r;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

namespace Log {
void Write(LogLevel level, std::string_view message) {
  auto& r = registry();
  // The sinks are called from a copy, outside the lock, so a sink may itself log or add and remove
  // sinks without a deadlock. The copy also keeps a sink alive that is removed meanwhile; it can
  // still get this one message after RemoveSink returns.
  std::vector<std::shared_ptr<LogSink>> sinks;
  {
    std::lock_guard lock(r.mutex);
    sinks = r.sinks;
  }
  // Passing the message as an argument keeps braces in it from being read as a format.
  if (level >= g_stderrLevel.load()) r.stderrLogger->log(ToSpd(level), "{}", message);
  for (auto& s : sinks) s->Write(level, message);
}
void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
void Info(std::string_view m) { Write(LogLevel::Info, m); }
void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Error(std::string_view m) { Write(LogLevel::Error, m); }

void AddSink(std::shared_ptr<LogSink> sink) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.sinks.push_back(std::move(sink));
}
void RemoveSink(const std::shared_ptr<LogSink>& sink) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  std::erase(r.sinks, sink);
}
void SetStderrLevel(LogLevel level) { g_stderrLevel = level; }
}  // namespace Log

// Held by shared_ptr, so a Write under way on another thread can finish after the CapturingLog is
// gone.
class CapturingLog::Sink : public LogSink {
 public:
  void Write(LogLevel level, std::string_view message) override {
    std::lock_guard lock(mutex);
    lines.push_back({level, std::string(message)});
  }
  mutable std::mutex mutex;
  std::vector<Line> lines;
};

CapturingLog::CapturingLog() : sink_(std::make_shared<Sink>()) { Log::AddSink(sink_); }
CapturingLog::~CapturingLog() { Log::RemoveSink(sink_); }

std::vector<CapturingLog::Line> CapturingLog::Lines() const {
  std::lock_guard lock(sink_->mutex);
  return sink_->lines;
}
bool CapturingLog::Contains(std::string_view text) const {
  std::lock_guard lock(sink_->mutex);
  // An empty text is found in every line, so the result is then whether there are lines at all.
  return std::any_of(sink_->lines.begin(), sink_->lines.end(),
                     [&](const Line& l) { return l.text.find(text) != std::string::npos; });
}
bool CapturingLog::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(sink_->mutex);
  return std::any_of(sink_->lines.begin(), sink_->lines.end(), [&](const Line& l) {
    return l.level == level && l.text.find(text) != std::string::npos;
  });
}
size_t CapturingLog::Count(LogLevel level) const {
  std::lock_guard lock(sink_->mutex);
  return std::count_if(sink_->lines.begin(), sink_->lines.end(),
                       [&](const Line& l) { return l.level == level; });
}
void CapturingLog::Clear() {
  std::lock_guard lock(sink_->mutex);
  sink_->lines.clear();
}

}  // namespace platform
