#pragma once
// One libcurl transfer of a WebRequest, shared by the frame-driven client and
// the blocking path. Private to platform/web.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/web/curl_library.h"

namespace platform {

class WebRequest;

struct WebTransfer {
  explicit WebTransfer(std::shared_ptr<WebRequest> r);
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  // Sets up the easy handle from the request; false (with `failure` saying
  // why, when there is more to say than that it failed) on failure.
  bool Configure();
  // "cannot create a transfer", and why.
  std::string ConfigureError() const;
  // Hands the outcome of a finished transfer to the request.
  void Deliver(CURLcode code);
  static size_t OnBody(char* data, size_t size, size_t count, void* user);
  static size_t OnHeader(char* data, size_t size, size_t count, void* user);

  std::shared_ptr<WebRequest> request;
  const CurlLibrary* curl = nullptr;
  std::string failure;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string statusLine;
  // Set when the answer passed the request's byte limit: the body length it
  // announced, or -1 when it was found out while reading.
  bool overLimit = false;
  int64_t announced = -1;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Loads libcurl and runs curl_global_init, once per process.
void EnsureCurl();

}  // namespace platform
