/*
 * Carries one WebRequest through a libcurl easy handle. Configure() builds the handle, libcurl
 * calls OnHeader and OnBody as the answer arrives, and Deliver() turns the outcome into the
 * request's Finish(). The two callbacks write straight into the request and stop the transfer once
 * the byte limit is passed, leaving a flag that Deliver() looks at before the result code.
 * SendBlocking() runs these steps on the calling thread.
 */
#include "platform/web/web_transfer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

#include "platform/web/web_request.h"

namespace platform {
namespace {

// Gives -1 for empty text or any character that is not a digit, so "12a" counts as no announced
// length. A number too large for the type becomes the largest int64_t instead of wrapping round.
int64_t ParseLength(const std::string& text) {
  int64_t n = 0;
  if (text.empty()) return -1;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    // Tested before the multiplication, so n * 10 + 9 still fits.
    if (n > (std::numeric_limits<int64_t>::max() - 9) / 10) return std::numeric_limits<int64_t>::max();
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

size_t WebTransfer::OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<WebTransfer*>(user);
  std::string& body = t->request->response_;
  // With a limit of 100 and 90 bytes held, a piece of 10 is taken and a piece of 11 is refused
  // whole.
  const size_t n = size * count;
  // Returning less than was given ends the transfer: nothing past the limit is read.
  if (static_cast<uint64_t>(body.size()) + n > static_cast<uint64_t>(t->request->maxResponseBytes())) {
    t->overLimit = true;
    return 0;
  }
  body.append(data, n);
  return n;
}

size_t WebTransfer::OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<WebTransfer*>(user);
  // libcurl does not end the header data with a zero byte, so the length has to be passed.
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
    // A header that comes twice keeps only its last value.
    t->request->responseHeaders_[name] = line.substr(v);
    if (name == "content-length") {
      const int64_t length = ParseLength(line.substr(v));
      // A length equal to the limit passes, and so does the -1 of an unreadable one; OnBody still
      // counts the bytes that really arrive.
      if (length > t->request->maxResponseBytes()) {
        t->overLimit = true;
        t->announced = length;
        return 0;
      }
    }
  }
  return size * count;
}

void EnsureCurl() { Curl(); }

void WebRequest::SendBlocking() {
  if (sent_) return;
  sent_ = true;
  // shared_from_this() needs the request to be owned by a shared_ptr already.
  WebTransfer transfer(shared_from_this());
  if (!transfer.Configure()) {
    Finish(0, transfer.ConfigureError(), true);
    return;
  }
  transfer.Deliver(transfer.curl->easy_perform(transfer.easy));
}

WebTransfer::WebTransfer(std::shared_ptr<WebRequest> r) : request(std::move(r)) {}

WebTransfer::~WebTransfer() {
  // The handle goes before the header list because it still points to that list. After a failed
  // load both pointers are null and curl is not touched.
  if (easy) curl->easy_cleanup(easy);
  if (headers) curl->slist_free_all(headers);
}

bool WebTransfer::Configure() {
  curl = Curl(&failure);
  if (!curl) return false;
  easy = curl->easy_init();
  if (!easy) return false;
  WebRequest& r = *request;
  curl->easy_setopt(easy, CURLOPT_URL, r.url().c_str());
  curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals, which act on the whole process, for its timeouts.
  curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfer::OnBody);
  // The handle stores this address, so the transfer must stay where it is until the handle is
  // cleaned up.
  curl->easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebTransfer::OnHeader);
  curl->easy_setopt(easy, CURLOPT_HEADERDATA, this);
  // libcurl takes whole milliseconds: 2.5 seconds becomes 2500.
  curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout() * 1000.0));
  curl->easy_setopt(easy, CURLOPT_PRIVATE, this);
  if (r.method() == "GET") {
    curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    if (r.method() != "POST") curl->easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method().c_str());
    if (r.method() == "POST" || !r.body().empty()) {
      // libcurl keeps this pointer without copying the data, so the body must not change until the
      // transfer ends. The size is given separately so that zero bytes in the body are sent too.
      curl->easy_setopt(easy, CURLOPT_POSTFIELDS, r.body().data());
      curl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body().size()));
    }
  }
  bool hasExpect = false;
  for (const auto& [name, value] : r.requestHeaders()) {
    headers = curl->slist_append(headers, (name + ": " + value).c_str());
    if (name == "Expect") hasExpect = true;
  }
  // No "100 Continue" round trip for larger bodies.
  if (!hasExpect) headers = curl->slist_append(headers, "Expect:");
  curl->easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  return true;
}

std::string WebTransfer::ConfigureError() const {
  return failure.empty() ? "cannot create a transfer" : "cannot create a transfer: " + failure;
}

void WebTransfer::Deliver(CURLcode code) {
  long status = 0;
  curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  // Comes before the check of the code, because a callback that stops the transfer also makes
  // libcurl report an error, and that text would hide the real reason.
  if (overLimit) {
    WebRequest& r = *request;
    r.response_.clear();
    r.response_.shrink_to_fit();
    r.overLimit_ = true;
    const std::string limit = "the limit of " + std::to_string(r.maxResponseBytes()) + " bytes (MaxResponseBytes)";
    r.Finish(status, announced >= 0 ? "the answer announces " + std::to_string(announced) + " bytes, more than " + limit
                                    : "the answer is longer than " + limit,
             true);
    return;
  }
  if (code != CURLE_OK) {
    // libcurl may leave the buffer empty; the general text for the code then stands in.
    std::string why = errorBuffer[0] ? errorBuffer : curl->easy_strerror(code);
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
