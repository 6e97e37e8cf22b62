#include "platform/web/web_transfer.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/web/web_request.h"

namespace platform {
size_t WebTransfer::OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<WebTransfer*>(user);
  t->request->response_.append(data, size * count);
  return size * count;
}

size_t WebTransfer::OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<WebTransfer*>(user);
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  if (line.rfind("HTTP/", 0) == 0) {
    // A new status line (after a 100 Continue, say) starts the headers over.
    t->statusLine = line;
    t->request->responseHeaders_.clear();
  } else if (const auto colon = line.find(':'); colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    size_t v = colon + 1;
    while (v < line.size() && line[v] == ' ') ++v;
    t->request->responseHeaders_[name] = line.substr(v);
  }
  return size * count;
}

void EnsureCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebTransfer::WebTransfer(std::shared_ptr<WebRequest> r) : request(std::move(r)) {}

WebTransfer::~WebTransfer() {
  if (easy) curl_easy_cleanup(easy);
  if (headers) curl_slist_free_all(headers);
}

bool WebTransfer::Configure() {
  EnsureCurl();
  easy = curl_easy_init();
  if (!easy) return false;
  WebRequest& r = *request;
  curl_easy_setopt(easy, CURLOPT_URL, r.url().c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebTransfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout() * 1000.0));
  curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
  if (r.method() == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    if (r.method() != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method().c_str());
    if (r.method() == "POST" || !r.body().empty()) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body().data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body().size()));
    }
  }
  bool hasExpect = false;
  for (const auto& [name, value] : r.requestHeaders()) {
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
    if (name == "Expect") hasExpect = true;
  }
  // No "100 Continue" round trip for larger bodies.
  if (!hasExpect) headers = curl_slist_append(headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  return true;
}

void WebTransfer::Deliver(CURLcode code) {
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  if (code != CURLE_OK) {
    std::string why = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    request->Finish(0, std::move(why), true);
    return;
  }
  if (status >= 400) {
    request->Finish(status, statusLine.empty() ? "HTTP error " + std::to_string(status) : statusLine,
                    false);
    return;
  }
  request->Finish(status, "", false);
}

}  // namespace platform
