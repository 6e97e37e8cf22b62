#pragma once
// One libcurl transfer of a WebRequest, shared by the frame-driven client and
// the blocking path. Private to platform/web.

#include <curl/curl.h>

#include <memory>
#include <string>

namespace platform {

class WebRequest;

struct WebTransfer {
  explicit WebTransfer(std::shared_ptr<WebRequest> r);
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  // Sets up the easy handle from the request; false (with `error`) on failure.
  bool Configure();
  // Hands the outcome of a finished transfer to the request.
  void Deliver(CURLcode code);
  static size_t OnBody(char* data, size_t size, size_t count, void* user);
  static size_t OnHeader(char* data, size_t size, size_t count, void* user);

  std::shared_ptr<WebRequest> request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string statusLine;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

// curl_global_init, once per process.
void EnsureCurl();

}  // namespace platform
