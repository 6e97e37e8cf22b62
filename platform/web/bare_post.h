#pragma once
// HTTP POSTs made straight through libcurl, one after another on one
// kept-alive connection, blocking, with nothing of the frame loop around
// them: the baseline that the benchmarks hold the SDK's requests against.
// Not for game code (library platform_web_baseline).

#include <memory>
#include <string>

namespace platform::web_bench {

class BarePoster {
 public:
  explicit BarePoster(const std::string& url, const std::string& contentType = "application/json");
  ~BarePoster();
  BarePoster(const BarePoster&) = delete;
  BarePoster& operator=(const BarePoster&) = delete;

  // Sends `body` and waits for the whole answer. False, with `error` naming
  // why, when there was no answer or an HTTP error status.
  bool Post(const std::string& body, std::string& answer, std::string& error);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::web_bench
