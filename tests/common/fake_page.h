#pragma once
// A web page stand-in for native tests: an address, a session storage and
// the places it was sent to.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/browser/page.h"

namespace tests {

class FakePage : public platform::page::Page {
 public:
  explicit FakePage(std::string at) : address(std::move(at)) {}
  std::string Address() override { return address; }
  void ReplaceAddress(const std::string& a) override { address = a; }
  bool Go(const std::string& url) override {
    went.push_back(url);
    return true;
  }
  std::optional<std::string> SessionValue(const std::string& key) override {
    const auto it = session.find(key);
    return it == session.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  void SetSessionValue(const std::string& key, const std::string& value) override { session[key] = value; }
  void RemoveSessionValue(const std::string& key) override { session.erase(key); }

  std::string address;
  std::map<std::string, std::string> session;
  std::vector<std::string> went;
};

// Sets `page` as the program's page for its life.
class PageInUse {
 public:
  explicit PageInUse(platform::page::Page& page) { platform::page::SetForTests(&page); }
  ~PageInUse() { platform::page::SetForTests(nullptr); }
  PageInUse(const PageInUse&) = delete;
  PageInUse& operator=(const PageInUse&) = delete;
};

}  // namespace tests
