/*
 * Keeps one libcurl easy handle for the life of a BarePoster and reuses it for each POST. The
 * constructor sets what stays the same between posts: URL, headers, write callback and error
 * buffer. Post adds the body, performs the transfer, and hands over what Collect gathered in Impl.
 * The handle holds pointers into Impl, so Impl must keep its address.
 */
#include "platform/web/bare_post.h"

#include <curl/curl.h>

#include "platform/web/web_transfer.h"

namespace platform::web_bench {
namespace {

// Called once per received piece; a return other than the size given makes curl fail the transfer.
size_t Collect(char* data, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

}  // namespace

struct BarePoster::Impl {
  CURL* curl = nullptr;
  curl_slist* headers = nullptr;
  std::string answer;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  ~Impl() {
    // The handle goes first, because it still refers to the header list.
    if (curl) curl_easy_cleanup(curl);
    if (headers) curl_slist_free_all(headers);
  }
};

BarePoster::BarePoster(const std::string& url, const std::string& contentType) : impl_(std::make_unique<Impl>()) {
  EnsureCurl();
  impl_->curl = curl_easy_init();
  if (!impl_->curl) return;
  impl_->headers = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
  curl_easy_setopt(impl_->curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(impl_->curl, CURLOPT_HTTPHEADER, impl_->headers);
  curl_easy_setopt(impl_->curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(impl_->curl, CURLOPT_WRITEDATA, &impl_->answer);
  curl_easy_setopt(impl_->curl, CURLOPT_ERRORBUFFER, impl_->errorBuffer);
}

BarePoster::~BarePoster() = default;

bool BarePoster::Post(const std::string& body, std::string& answer, std::string& error) {
  answer.clear();
  error.clear();
  if (!impl_->curl) {
    error = "cannot create a transfer";
    return false;
  }
  impl_->answer.clear();
  impl_->errorBuffer[0] = '\0';
  // With an explicit size, a body containing zero bytes is sent whole. curl does not copy the
  // body, which is fine here since the call blocks.
  curl_easy_setopt(impl_->curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(impl_->curl, CURLOPT_POSTFIELDS, body.c_str());
  const CURLcode code = curl_easy_perform(impl_->curl);
  answer = std::move(impl_->answer);
  if (code != CURLE_OK) {
    error = impl_->errorBuffer[0] ? impl_->errorBuffer : curl_easy_strerror(code);
    return false;
  }
  long status = 0;
  curl_easy_getinfo(impl_->curl, CURLINFO_RESPONSE_CODE, &status);
  // curl counts a 404 as a completed transfer, so it is caught here as "HTTP 404"; `answer` still
  // holds the error page.
  if (status >= 400) {
    error = "HTTP " + std::to_string(status);
    return false;
  }
  return true;
}

}  // namespace platform::web_bench
