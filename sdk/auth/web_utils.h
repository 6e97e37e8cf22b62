#pragma once
// JSON web requests for the SDK's services.

#include <memory>
#include <string>

#include "platform/web/web_request.h"

namespace KeltoUtils {

struct WebUtils {
  // An unsent request to `url` with `method`, the UTF-8 bytes of `json` as
  // its body and "Content-Type: application/json".
  static std::shared_ptr<platform::WebRequest> CreateRequestJson(std::string url, std::string json,
                                                                 std::string method);
};

}  // namespace KeltoUtils
