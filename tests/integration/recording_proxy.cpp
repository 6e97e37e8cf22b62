#include "tests/integration/recording_proxy.h"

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
    const auto j = nlohmann::json::parse(req.body, nullptr, false);
    if (j.is_object() && j.value("method", "") == "eth_call" && j.contains("params") && j["params"].is_array() &&
        !j["params"].empty() && j["params"][0].is_object()) {
      call.data = j["params"][0].value("data", "");
      call.selector = call.data.substr(0, 10);
      call.from = j["params"][0].value("from", "");
    }
    size_t index;
    Fault fault;
    {
      std::lock_guard lock(mutex_);
      index = calls_.size();
      calls_.push_back(call);
      fault = fault_;
    }
    FaultAnswer answer;
    if (fault && fault(index, call, nullptr, answer)) {
      res.status = answer.status;
      res.set_content(answer.body, "application/json");
      return;
    }
    httplib::Client client(target_);
    client.set_read_timeout(30);
    httplib::Result r = req.method == "GET"
                            ? client.Get(req.target)
                            : client.Post(req.target, req.body, call.contentType.empty() ? "text/plain" : call.contentType);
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
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RecordingProxy::~RecordingProxy() {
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
}

}  // namespace integration
