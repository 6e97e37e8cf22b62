#pragma once
// Game analytics: progression events (a level started, completed or failed)
// and custom events by name. Each event goes to the current sink at once;
// the default sink appends it as one JSON line to DataFolder()/analytics.jsonl,
// so that tests and players can read what was reported, one whole line per
// event (a failed write leaves no part of a line). A failing sink logs, the
// game carries on, and WriteError() keeps the first failure for the program
// to report at the end.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

enum class ProgressionStatus { Start, Complete, Fail };
// "started", "completed", "failed".
std::string_view ProgressionStatusName(ProgressionStatus status);

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  // One event, already shaped as its JSON record. May throw; the caller logs.
  virtual void Write(const nlohmann::json& event) = 0;
};

// Appends each event as one line to a file; the file is opened per event, so
// the data folder may change between events (tests).
class JsonLinesSink : public AnalyticsSink {
 public:
  // An empty path means DataFolder()/analytics.jsonl, resolved per event.
  explicit JsonLinesSink(std::filesystem::path file = {}) : file_(std::move(file)) {}
  void Write(const nlohmann::json& event) override;
  std::filesystem::path file() const;

 private:
  std::filesystem::path file_;
};

// Keeps the events in memory, for tests and tools that read what was sent.
class RecordingAnalyticsSink : public AnalyticsSink {
 public:
  void Write(const nlohmann::json& event) override { events_.push_back(event); }
  const std::vector<nlohmann::json>& events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<nlohmann::json> events_;
};

namespace Analytics {
// Starts the game-analytics session, as the game does once at launch: the
// record {"type":"session","status":"started"}, written the first time for
// each sink; later calls do nothing. Events are sent with or without it.
void Initialize();
bool initialized();
// The record: {"type":"progression","status":"started","progression01":"3","progression02":""}.
void NewProgressionEvent(ProgressionStatus status, std::string_view progression01,
                         std::string_view progression02 = "");
// A level's progression: its number in decimal as the first text, the
// second empty.
void NewProgressionEvent(ProgressionStatus status, int level);
// A custom event by name. The record: {"type":"design","event":"<name>"}.
void NewDesignEvent(std::string_view eventName);
// Replaces the sink (nullptr restores the JSON-lines file in the data folder).
void SetSink(std::shared_ptr<AnalyticsSink> sink);
// Where the default sink writes now.
std::filesystem::path EventFile();
// Why the first event that could not be recorded was lost; empty when none was.
std::string WriteError();
void ClearWriteError();
}  // namespace Analytics

}  // namespace platform
