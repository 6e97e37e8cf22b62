/*
 * Runs an HTTP server on a loopback port and a thread of its own, passing GET and POST requests on
 * to the target origin. The handler records a request, may hold it at a gate, asks the fault
 * whether to answer, forwards it, then asks the fault again with the real body. Handlers run
 * concurrently, so the call list, fault, gate and counters are shared under one mutex, which is
 * not held during forwarding or fault calls.
 */
#include "tests/integration/recording_proxy.h"

#include <algorithm>
#include <chrono>

#include <httplib.h>

namespace integration {

RecordingProxy::RecordingProxy(std::string targetOrigin)
    : target_(std::move(targetOrigin)), server_(std::make_unique<httplib::Server>()) {
  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    ProxiedCall call;
    call.method = req.method;
    call.path = req.target;
    call.body = req.body;
    call.contentType = req.get_header_value("Content-Type");
    call.authorization = req.get_header_value("Authorization");
    // With exceptions off, a body that is not JSON parses to a discarded value, neither object nor
    // array, so the request is still recorded and forwarded.
    const auto j = nlohmann::json::parse(req.body, nullptr, false);
    if (j.is_object() && j.value("method", "") == "eth_call" && j.contains("params") && j["params"].is_array() &&
        !j["params"].empty() && j["params"][0].is_object()) {
      call.data = j["params"][0].value("data", "");
      // "0x" plus eight hex digits: "0x12345678abcd" gives "0x12345678", and shorter data is kept
      // whole.
      call.selector = call.data.substr(0, 10);
      call.from = j["params"][0].value("from", "");
    }
    if (j.is_array()) {
      call.isBatch = true;
      for (const auto& e : j) {
        BatchedCall b;
        if (e.is_object()) {
          b.id = e.value("id", nlohmann::json());
          if (e.contains("params") && e["params"].is_array() && !e["params"].empty() && e["params"][0].is_object()) {
            b.data = e["params"][0].value("data", "");
            b.selector = b.data.substr(0, 10);
            b.from = e["params"][0].value("from", "");
          }
        }
        // An element that is not an object still gets an empty entry, so batch positions match the
        // request.
        call.batch.push_back(std::move(b));
      }
    }
    size_t index;
    Fault fault;
    {
      std::unique_lock lock(mutex_);
      index = calls_.size();
      call.arrived = ++events_;
      calls_.push_back(call);
      // Copied under the lock, so a later SetFault does not affect this request, even while it is
      // held at the gate.
      fault = fault_;
      maxInFlight_ = std::max(maxInFlight_, ++inFlight_);
      if (!gateOpen_) {
        // With a count of 3, two requests wait and the third opens the gate and wakes them.
        if (inFlight_ >= gateCount_) {
          gateOpen_ = gateReached_ = true;
          changed_.notify_all();
        } else {
          // Waiting releases the mutex, so other requests can arrive. A timeout opens the gate but
          // leaves gateReached_ false.
          changed_.wait_for(lock, std::chrono::duration<double>(gateSeconds_), [this] { return gateOpen_; });
          gateOpen_ = true;
        }
      }
    }
    // Marks the answer as handed back however the handler returns.
    struct Done {
      RecordingProxy& proxy;
      size_t index;
      ~Done() {
        std::lock_guard lock(proxy.mutex_);
        --proxy.inFlight_;
        // ClearCalls may have emptied the list meanwhile, hence the bounds check. Two overlapping
        // calls arrive as 1 and 2 and are answered as 3 and 4.
        if (index < proxy.calls_.size()) proxy.calls_[index].answered = ++proxy.events_;
      }
    } done{*this, index};
    FaultAnswer answer;
    // A null body means the target has not been asked; returning true here skips it altogether.
    if (fault && fault(index, call, nullptr, answer)) {
      res.status = answer.status;
      res.set_content(answer.body, "application/json");
      return;
    }
    httplib::Client client(target_);
    client.set_read_timeout(30);
    httplib::Headers headers;
    if (!call.authorization.empty()) headers.emplace("Authorization", call.authorization);
    httplib::Result r = req.method == "GET" ? client.Get(req.target, headers)
                                            : client.Post(req.target, headers, req.body,
                                                          call.contentType.empty() ? "text/plain" : call.contentType);
    // Only a failed exchange ends here; an error status from the target is a result and is passed
    // on.
    if (!r) {
      res.status = 502;
      res.set_content("proxy: " + httplib::to_string(r.error()), "text/plain");
      return;
    }
    if (fault && fault(index, call, &r->body, answer)) {
      res.status = answer.status;
      res.set_content(answer.body, "application/json");
      return;
    }
    res.status = r->status;
    res.set_content(r->body, r->get_header_value("Content-Type").empty() ? "application/json"
                                                                         : r->get_header_value("Content-Type"));
  };
  server_->set_keep_alive_timeout(1);
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  // Binding before the thread starts fixes the port that origin() reports.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RecordingProxy::~RecordingProxy() {
  // Stopping makes the listen call return; without it the join would never finish.
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string RecordingProxy::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

void RecordingProxy::SetFault(Fault fault) {
  std::lock_guard lock(mutex_);
  fault_ = std::move(fault);
}

std::vector<ProxiedCall> RecordingProxy::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void RecordingProxy::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
  // Requests still in progress count towards the new maximum, so it does not restart from zero.
  maxInFlight_ = inFlight_;
}

void RecordingProxy::HoldUntilInFlight(size_t count, double seconds) {
  std::lock_guard lock(mutex_);
  gateCount_ = count;
  gateSeconds_ = seconds;
  // Closes the gate for later arrivals; requests already in flight count towards the total.
  gateOpen_ = false;
  gateReached_ = false;
}

bool RecordingProxy::gateReached() const {
  std::lock_guard lock(mutex_);
  return gateReached_;
}

size_t RecordingProxy::maxInFlight() const {
  std::lock_guard lock(mutex_);
  return maxInFlight_;
}

}  // namespace integration
