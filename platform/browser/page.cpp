/*
 * Gives the web build access to its own page (address, navigation and session storage) through
 * small JavaScript functions. Current() prefers the page set for tests, then a single BrowserPage
 * under Emscripten, and is nullptr elsewhere. The login flag is stored apart from the page, so a
 * caller has to check both.
 */
#include "platform/browser/page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#endif

namespace platform::page {
namespace {

Page* g_override = nullptr;
bool g_loginOffered = false;

#ifdef __EMSCRIPTEN__
// Strings from JavaScript are malloc'ed UTF-8; null stands for "none".
EM_JS(char*, tf_page_address, (), { return allocateUTF8(location.href); });
// Changes the shown address without loading anything or adding a history entry.
EM_JS(void, tf_page_replace, (const char* address), {
  history.replaceState(history.state, "", UTF8ToString(address));
});
EM_JS(int, tf_page_go, (const char* url), {
  try {
    // Throws on a malformed URL; a result of 1 means the navigation was requested, not that the
    // page has loaded.
    location.assign(UTF8ToString(url));
    return 1;
  } catch (e) {
    console.error("page: cannot go to the login page: " + e);
    return 0;
  }
});
EM_JS(char*, tf_session_get, (const char* key), {
  try {
    const value = sessionStorage.getItem(UTF8ToString(key));
    // A stored empty string stays distinct from a missing key, which gives null.
    return value === null ? 0 : allocateUTF8(value);
  } catch (e) {
    return 0;
  }
});
EM_JS(void, tf_session_set, (const char* key, const char* value), {
  try {
    sessionStorage.setItem(UTF8ToString(key), UTF8ToString(value));
  } catch (e) {
    console.error("page: session storage: " + e);
  }
});
EM_JS(void, tf_session_remove, (const char* key), {
  try {
    sessionStorage.removeItem(UTF8ToString(key));
  } catch (e) {
  }
});

// Takes ownership of the buffer and frees it, so each pointer may be passed only once.
std::optional<std::string> Take(char* text) {
  if (!text) return std::nullopt;
  std::string out(text);
  std::free(text);
  return out;
}

class BrowserPage final : public Page {
 public:
  std::string Address() override { return Take(tf_page_address()).value_or(""); }
  void ReplaceAddress(const std::string& address) override { tf_page_replace(address.c_str()); }
  bool Go(const std::string& url) override { return tf_page_go(url.c_str()) != 0; }
  std::optional<std::string> SessionValue(const std::string& key) override { return Take(tf_session_get(key.c_str())); }
  void SetSessionValue(const std::string& key, const std::string& value) override {
    tf_session_set(key.c_str(), value.c_str());
  }
  void RemoveSessionValue(const std::string& key) override { tf_session_remove(key.c_str()); }
};
#endif

}  // namespace

Page* Current() {
  if (g_override) return g_override;
#ifdef __EMSCRIPTEN__
  static BrowserPage page;
  return &page;
#else
  return nullptr;
#endif
}

// The pointer is not owned: the page must outlive its use here, and nullptr brings back the
// default.
void SetForTests(Page* page) { g_override = page; }

void SetLoginOffered(bool offered) { g_loginOffered = offered; }
bool LoginOffered() { return g_loginOffered; }

}  // namespace platform::page
