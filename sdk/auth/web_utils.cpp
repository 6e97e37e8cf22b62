/*
 * Builds a JSON request with body and content type already set, leaving the caller to add further
 * headers and send it.
 */
#include "sdk/auth/web_utils.h"

namespace KeltoUtils {

std::shared_ptr<platform::WebRequest> WebUtils::CreateRequestJson(std::string url, std::string json,
                                                                  std::string method) {
  auto request = std::make_shared<platform::WebRequest>(std::move(method), std::move(url));
  request->SetBody(std::move(json));
  request->SetRequestHeader("Content-Type", "application/json");
  return request;
}

}  // namespace KeltoUtils
