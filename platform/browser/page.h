#pragma once
// The web page the program runs in, when it runs in one: its address, the
// address bar, the tab's session storage and its navigation. A login by
// redirect leaves the page and comes back to a fresh start of it, so what it
// must remember lives in the session storage, and what it brings back in
// the address.
//
// Natively there is no page unless a test sets one.

#include <optional>
#include <string>

namespace platform::page {

class Page {
 public:
  virtual ~Page() = default;
  // The page's full address (location.href).
  virtual std::string Address() = 0;
  // Shows `address` in the address bar and the history entry, without loading it.
  virtual void ReplaceAddress(const std::string& address) = 0;
  // Sends the page to `url`; false when it cannot.
  virtual bool Go(const std::string& url) = 0;
  // The tab's session storage: kept across its loads, gone with the tab.
  virtual std::optional<std::string> SessionValue(const std::string& key) = 0;
  virtual void SetSessionValue(const std::string& key, const std::string& value) = 0;
  virtual void RemoveSessionValue(const std::string& key) = 0;
};

// The page, or null when the program does not run in one.
Page* Current();
// Replaces the page for the rest of the run (tests); null restores the real one.
void SetForTests(Page* page);

// Whether the page was given what a login needs (the SDK's config); until
// then its login is not available. Off by default.
void SetLoginOffered(bool offered);
bool LoginOffered();

}  // namespace platform::page
