/*
 * Shapes each event as a JSON record and hands it to Send, which passes it to the current sink and
 * turns a thrown exception into a log line and a stored message. One mutex guards the sink
 * pointer, the session flag and the first error. It is not recursive, so no function here may call
 * Send while holding it.
 */
#include "platform/analytics/analytics.h"

#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/files/line_file.h"
#include "platform/log/log.h"
#include "platform/settings/data_folder.h"

namespace platform {
namespace {

std::mutex g_mutex;
std::string g_writeError;  // the first event that could not be recorded

// Creates the default sink on first use. Callers hold g_mutex, since the reference lets them read
// or replace the shared pointer.
std::shared_ptr<AnalyticsSink>& CurrentSink() {
  static std::shared_ptr<AnalyticsSink> sink = std::make_shared<JsonLinesSink>();
  return sink;
}

// Copies the pointer under the lock and writes after releasing it. The copy keeps the sink alive
// if SetSink replaces it during the write, and a slow write does not hold up other callers.
void Send(const nlohmann::json& event) {
  std::shared_ptr<AnalyticsSink> sink;
  {
    std::lock_guard lock(g_mutex);
    sink = CurrentSink();
  }
  try {
    sink->Write(event);
  } catch (const std::exception& e) {
    Log::Error(std::string("Analytics event not recorded: ") + e.what());
    std::lock_guard lock(g_mutex);
    if (g_writeError.empty()) g_writeError = e.what();
  }
}

}  // namespace

std::string_view ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "started";
    case ProgressionStatus::Complete: return "completed";
    case ProgressionStatus::Fail: return "failed";
  }
  return "unknown";
}

std::filesystem::path JsonLinesSink::file() const {
  return file_.empty() ? DataFolder() / "analytics.jsonl" : file_;
}

// The negative indent keeps the record on one line, and line breaks inside strings are escaped, so
// one event cannot spread over two lines.
void JsonLinesSink::Write(const nlohmann::json& event) {
  const std::filesystem::path path = file();
  // Invalid UTF-8 in a name is replaced rather than losing the event.
  const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string error = AppendLine(path, line);
  // The folder is made once the file cannot be opened without it: looking for
  // it before every event costs the browser build a trip to JavaScript.
  std::error_code ec;
  // create_directories returns true only when it made a folder. If the folder was already there,
  // or could not be made, there is no second attempt and the first append's error is thrown.
  if (!error.empty() && path.has_parent_path() && std::filesystem::create_directories(path.parent_path(), ec))
    error = AppendLine(path, line);
  if (!error.empty()) throw std::runtime_error(error);
}

namespace Analytics {
namespace {
bool g_initialized = false;  // for the current sink
}  // namespace

void Initialize() {
  {
    std::lock_guard lock(g_mutex);
    if (g_initialized) return;
    // Set before sending, so of two threads calling at once only one writes the session record. It
    // stays set even if that write fails.
    g_initialized = true;
  }
  Send({{"type", "session"}, {"status", "started"}});
}

bool initialized() {
  std::lock_guard lock(g_mutex);
  return g_initialized;
}

void NewProgressionEvent(ProgressionStatus status, std::string_view progression01,
                         std::string_view progression02) {
  Send({{"type", "progression"},
        {"status", ProgressionStatusName(status)},
        {"progression01", progression01},
        {"progression02", progression02}});
}

void NewProgressionEvent(ProgressionStatus status, int level) {
  NewProgressionEvent(status, std::to_string(level), "");
}

void NewDesignEvent(std::string_view eventName) {
  Send({{"type", "design"}, {"event", eventName}});
}

void SetSink(std::shared_ptr<AnalyticsSink> sink) {
  std::lock_guard lock(g_mutex);
  CurrentSink() = sink ? std::move(sink) : std::make_shared<JsonLinesSink>();
  // Lets the next Initialize write a session record to the new sink.
  g_initialized = false;
}

// Asks a temporary default sink for its path, so the answer is the same whichever sink is in
// place.
std::filesystem::path EventFile() { return JsonLinesSink().file(); }

std::string WriteError() {
  std::lock_guard lock(g_mutex);
  return g_writeError;
}

void ClearWriteError() {
  std::lock_guard lock(g_mutex);
  g_writeError.clear();
}

}  // namespace Analytics
}  // namespace platform
