/*
 * Draws the house adverts as one tree of UI objects and keeps handles to the parts it switches on
 * and off. Root() builds the tree when a show call first finds an engine; after that the show and
 * hide calls only toggle the banner and the panel. Two flags live outside the tree: whether the
 * banner is wanted and whether an interstitial is loaded. An interstitial goes from
 * LoadInterstitial to ShowInterstitial to a click on its button, which runs Close and raises the
 * closed event.
 */
#include "platform/ads/house_ads.h"

#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace platform {
namespace {

constexpr Color kInk{1.0f, 0.95f, 0.82f};
constexpr Color kAccent{0.95f, 0.62f, 0.16f};
constexpr Color kPanel{0.07f, 0.1f, 0.16f};

GameObject& Ui(GameObject& parent, std::string name, const RectLayout& layout) {
  GameObject& o = parent.engine().CreateObject(std::move(name));
  o.transform().SetParent(&parent.transform(), false);
  o.AddComponent<RectTransform>().layout = layout;
  return o;
}

RectLayout Stretched() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
RectLayout At(Vec2 anchor, Vec2 size, Vec2 offset = {0, 0}) { return {anchor, anchor, {0.5f, 0.5f}, offset, size}; }

Text& Label(GameObject& o, std::string text, int size, bool bold, Color color = kInk) {
  auto& t = o.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.bold = bold;
  t.color = color;
  return t;
}

}  // namespace

// The close button's handler holds this object's address, so the tree must not outlive it. The
// tree or the engine may be gone already, hence both checks.
HouseAdNetwork::~HouseAdNetwork() {
  if (GameObject* root = root_.get())
    if (Engine* e = Engine::TryCurrent()) e->Destroy(*root);
}

// Returns the live tree, or builds a new one if the handle has gone empty. Null means that no
// engine is current, so callers test for it before using the other handles.
GameObject* HouseAdNetwork::Root() {
  if (GameObject* root = root_.get()) return root;
  Engine* engine = Engine::TryCurrent();
  if (!engine) return nullptr;
  GameObject& root = engine->CreateObject("Adverts");
  engine->DontDestroyOnLoad(root);
  auto& canvas = root.AddComponent<Canvas>();
  canvas.referenceResolution = {1080, 1920};
  canvas.sortingOrder = look_.sortingOrder;

  GameObject& banner = Ui(root, "AdBanner", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, look_.bannerHeight}});
  banner.AddComponent<Image>().color = Color(0.05f, 0.06f, 0.09f);
  Ui(banner, "Edge", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 4}}).AddComponent<Image>().color = kAccent;
  GameObject& badge = Ui(banner, "Badge", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0}, {76, 48}});
  badge.AddComponent<Image>().color = kAccent;
  Label(Ui(badge, "Label", Stretched()), "AD", 30, true, Color(0.08f, 0.08f, 0.1f));
  Label(Ui(banner, "Text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {50, 0}, {-140, 0}}),
        "TARNFELL  -  three guns, 24 levels", 38, true);
  // A ShowBanner made without an engine has set only the flag. If a later ShowInterstitial then
  // builds the tree, the banner comes up here as well.
  banner.SetActive(wantBanner_);

  GameObject& panel = Ui(root, "AdInterstitial", Stretched());
  panel.AddComponent<Image>().color = Color(0, 0, 0, 0.88f);
  GameObject& card = Ui(panel, "Card", At({0.5f, 0.5f}, {860, 860}));
  card.AddComponent<Image>().color = kPanel;
  Ui(card, "Band", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 14}}).AddComponent<Image>().color = kAccent;
  Label(Ui(card, "Kind", At({0.5f, 1}, {600, 60}, {0, -70})), "HOUSE ADVERT", 30, false, Color(0.6f, 0.65f, 0.72f));
  Label(Ui(card, "Title", At({0.5f, 0.5f}, {800, 160}, {0, 170})), "TARNFELL", 120, true, kAccent);
  Label(Ui(card, "Line", At({0.5f, 0.5f}, {800, 80}, {0, 30})), "Man the gun. Clear the sea.", 48, false);
  // Three bars: the three guns, from light to heavy.
  const float widths[] = {300, 420, 540};
  // i = 0, 1, 2 puts the bars at y = -90, -150 and -210 and blends the grey into the accent by 0,
  // 0.5 and 1.
  for (int i = 0; i < 3; ++i) {
    GameObject& bar =
        Ui(card, "Gun" + std::to_string(i + 1), At({0.5f, 0.5f}, {widths[i], 36}, {0, -90.0f - 60.0f * i}));
    bar.AddComponent<Image>().color = Lerp(Color(0.55f, 0.6f, 0.66f), kAccent, 0.5f * static_cast<float>(i));
  }
  GameObject& close = Ui(card, "AdClose", {{1, 1}, {1, 1}, {1, 1}, {-24, -34}, {110, 110}});
  close.AddComponent<Image>().color = Color(0.2f, 0.24f, 0.3f);
  Label(Ui(close, "Label", Stretched()), "X", 64, true);
  auto& button = close.AddComponent<Button>();
  button.onClick.Add(this, [this] { Close(); });
  panel.SetActive(false);

  root_ = root;
  banner_ = banner;
  interstitial_ = panel;
  close_ = close;
  return &root;
}

// The key is only tested for being present and is not kept.
bool HouseAdNetwork::Init(const std::string& appKey) { return !appKey.empty(); }

void HouseAdNetwork::ShowBanner() {
  wantBanner_ = true;
  if (Root()) banner_->SetActive(true);
}

void HouseAdNetwork::HideBanner() {
  wantBanner_ = false;
  // Goes through the handle rather than Root(), so hiding never builds the tree.
  if (GameObject* b = banner_.get()) b->SetActive(false);
}

// Tells what was last asked for, even if no engine was there to draw it.
bool HouseAdNetwork::bannerShown() const { return wantBanner_; }

// A house advert needs no fetching.
void HouseAdNetwork::LoadInterstitial() { ready_ = true; }

void HouseAdNetwork::ShowInterstitial() {
  if (!ready_) return;
  // One load serves one show: a second call does nothing until LoadInterstitial runs again.
  ready_ = false;
  if (Root()) interstitial_->SetActive(true);
}

bool HouseAdNetwork::interstitialShown() const {
  const GameObject* panel = interstitial_.get();
  return panel && panel->activeSelf();
}

Handle<GameObject> HouseAdNetwork::closeButton() const {
  return interstitialShown() ? close_ : Handle<GameObject>();
}

void HouseAdNetwork::Close() {
  if (!interstitialShown()) return;
  // Hidden before the event is raised, so a handler sees interstitialShown() as false and may show
  // the next advert without it being switched off here.
  interstitial_->SetActive(false);
  Log::Info("Adverts: interstitial closed");
  Ads::OnInterstitialClosed().Raise();
}

}  // namespace platform
