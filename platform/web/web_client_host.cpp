// The engine's web client lives on an object of its own, whichever
// transfer library the build runs requests on.

#include "platform/engine/handle.h"
#include "platform/web/web_client.h"

namespace platform {
namespace {

// Owns the engine's web client, so that the client lives and dies with the
// engine (its object is destroyed when the engine tears down).
class WebClientHost final : public Component {
 public:
  WebClient* client() { return client_.get(); }

 private:
  void Awake() override {
    client_ = std::make_unique<WebClient>(engine());
    engine().AddSystem(client_.get());
  }
  void OnDestroy() override {
    if (!client_) return;
    engine().RemoveSystem(client_.get());
    client_->Shutdown();
  }
  std::unique_ptr<WebClient> client_;
};

Handle<WebClientHost> g_host;

}  // namespace

WebClient* WebClient::ForCurrentEngine() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return nullptr;
  if (!g_host || &g_host->engine() != engine) {
    GameObject& object = engine->CreateObject("WebRequests");
    engine->DontDestroyOnLoad(object);
    g_host = &object.AddComponent<WebClientHost>();
  }
  return g_host->client();
}

}  // namespace platform
