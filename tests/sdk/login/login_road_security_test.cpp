// The browser login against the development issuer, with a browser
// stand-in ($BROWSER) that signs in on the page and follows the issuer's
// redirect back to the game, while an attacker on the same machine answers
// first or replays a token, and `kelto login` meets a port squatter.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <sstream>

#include <httplib.h>

#include "platform/browser/browser.h"
#include "platform/engine/engine.h"
#include "sdk/auth/kelto_auth.h"
#include "sdk/auth/token_verifier.h"
#include "sdk/services_env.h"
#include "tests/common/port_squatter.h"
#include "tests/common/scratch.h"
#include "tests/integration/dev_stack.h"
#include "tests/integration/frame_pump.h"
#include "tests/sdk/sdk_test_support.h"

namespace {

namespace fs = std::filesystem;
using KeltoEntities::KeltoUser;
using KeltoServices::KeltoAuth;

// Signs in as $TF_BROWSER_PLAYER on the page it is given, writes the
// issuer's redirect to $TF_BROWSER_OUT.back, waits for $TF_BROWSER_GO when
// set, follows the redirect and writes its status and page to $TF_BROWSER_OUT.
constexpr const char* kBrowser = R"py(import os, re, sys, time, urllib.error, urllib.parse, urllib.request
url, out = sys.argv[1], os.environ['TF_BROWSER_OUT']
page = urllib.request.urlopen(url).read().decode()
field = lambda name: re.search('name="%s" value="([^"]*)"' % name, page).group(1).replace('&amp;', '&')
form = urllib.parse.urlencode({'success_url': field('success_url'), 'game_id': field('game_id'),
                               'player': os.environ.get('TF_BROWSER_PLAYER', 'dev')})
class Stop(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, *args): return None
try:
    urllib.request.build_opener(Stop).open(url.split('/login/')[0] + '/login/', form.encode())
    sys.exit('no redirect')
except urllib.error.HTTPError as e:
    back = e.headers['Location']
open(out + '.back', 'w').write(back)
go, deadline = os.environ.get('TF_BROWSER_GO', ''), time.time() + 60
while go and not os.path.exists(go) and time.time() < deadline: time.sleep(0.05)
try:
    r = urllib.request.urlopen(back)
    status, body = r.status, r.read().decode()
except urllib.error.HTTPError as e:
    status, body = e.code, e.read().decode()
open(out + '.tmp', 'w').write('%d\n%s' % (status, body))
os.rename(out + '.tmp', out)
)py";

// Returns the whole file as text. A file that cannot be opened gives an empty string, so a caller
// has to check that it exists when the difference matters.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LoginRoadTest : public ::testing::Test {
 protected:
  // Started at first use and kept for all tests of this class, because bringing the stack up for
  // each would be slow. Only the identity service is asked for.
  static integration::DevStack& stack() {
    static integration::DevStack s({"identity"});
    return s;
  }
  void SetUp() override {
    KeltoConsts::ServicesEnv::ResetToDefaults();
    KeltoConsts::ServicesEnv::Load(stack().configFile());
    port_ = sdktest::FreePort();
    // Set after Load, so that the test's own free port wins over an address in the stack's config.
    KeltoConsts::ServicesEnv::HttpListenerUrl = "http://127.0.0.1:" + std::to_string(port_) + "/auth/";
    KeltoServices::TokenVerifier::Shared().ClearCache();
    // The verifier is shared by the whole process. Without its own issuer and key address it goes
    // by the settings loaded above, which name the development issuer.
    KeltoServices::TokenVerifier::Shared().SetIssuer(std::nullopt, std::nullopt);
    KeltoAuth::ForgetUsedTokensForTests();
    std::ofstream(dir_.path() / "browser.py") << kBrowser;
    // Takes away an opener that another test may have set; with one in place the BROWSER command
    // below would not be started.
    platform::SetUrlOpener({});
    setenv("BROWSER", ("python3 " + (dir_.path() / "browser.py").string()).c_str(), 1);
    setenv("TF_BROWSER_OUT", out().c_str(), 1);
    setenv("TF_BROWSER_PLAYER", "dev", 1);
    unsetenv("TF_BROWSER_GO");
    auth_ = &engine_.CreateObject("KeltoServices").AddComponent<KeltoAuth>();
    // The first frame runs the component's Start, so the login begins on a component that is
    // ready.
    engine_.Step(0.016f);
  }
  void TearDown() override {
    unsetenv("BROWSER");
    KeltoConsts::ServicesEnv::ResetToDefaults();
  }

  fs::path out() const { return dir_.path() / "browser.out"; }
  void Login() {
    // The results of an earlier login must go first, or Shown would find the old file and return
    // before the new browser is done.
    fs::remove(out());
    fs::remove(out().string() + ".back");
    auth_->LoginUser([this](const KeltoUser& u) { users_.push_back(u); }, "KeltoDemo",
                     [this](const std::string& why) { failures_.push_back(why); });
  }
  // What the stand-in browser was finally shown: "status\npage".
  std::string Shown() {
    EXPECT_TRUE(integration::PumpUntil(engine_, [&] { return fs::exists(out()); }, 60)) << "the browser did not finish";
    return Slurp(out());
  }
  // A token the issuer signs for `player` (as a second browser would get it).
  std::string TokenFor(const std::string& player) {
    httplib::Client client("127.0.0.1", stack().info()["ports"]["identity"].get<int>());
    // Nobody is called here: the client does not follow redirects, and the address only has to be
    // one the issuer will send the token to. The token is read from the Location header.
    const std::string back = "http://127.0.0.1:9/auth/x/";
    const auto r = client.Post("/login/", "player=" + player + "&game_id=KeltoDemo&success_url=" + integration::FormEncode(back),
                               "application/x-www-form-urlencoded");
    EXPECT_TRUE(r && r->status == 302);
    const std::string location = r ? r->get_header_value("Location") : "";
    // 6 is the length of "token=". The rest of the address is taken as the token, so this relies
    // on token being the last parameter.
    return location.substr(location.find("token=") + 6);
  }
  // The request waits on another thread because this one has to run the frames that answer it; a
  // direct call would block both. Gives 0 when no answer came at all.
  int Get(const std::string& target) {
    auto answer = std::async(std::launch::async, [this, target] {
      httplib::Client client("127.0.0.1", port_);
      const auto r = client.Get(target);
      return r ? r->status : 0;
    });
    EXPECT_TRUE(integration::PumpUntil(
        engine_, [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 40));
    return answer.get();
  }
  std::string State() const {
    return auth_->pendingReturnAddress().substr(KeltoConsts::ServicesEnv::HttpListenerUrl.size(), 32);
  }

  tests::ScratchData data_;
  tests::ScratchDir dir_;
  int port_ = 0;
  std::vector<KeltoUser> users_;
  std::vector<std::string> failures_;
  // Declared after the lists the login's callbacks write to, so it is destroyed before them and no
  // callback can reach a list that is gone.
  platform::Engine engine_;
  KeltoAuth* auth_ = nullptr;
};

TEST_F(LoginRoadTest, AForgedAnswerForAnotherPlayerBeforeTheRealOneChangesNothing) {
  // A genuine token, signed by the issuer for another player. Nothing is wrong with it except that
  // this login did not ask for it, so only the state in the path can keep it out.
  const std::string forged = TokenFor("other");
  const fs::path go = dir_.path() / "go";
  setenv("TF_BROWSER_GO", go.c_str(), 1);
  Login();
  ASSERT_TRUE(failures_.empty()) << failures_[0];
  // The attacker does not know the login's state.
  EXPECT_EQ(Get("/auth/?token=" + forged), 404);
  // A state of the right length but the wrong value, and next the token put where the state
  // belongs. Both are unknown paths, so the answer is 404 before the token counts.
  EXPECT_EQ(Get("/auth/" + std::string(32, '0') + "/?token=" + forged), 404);
  EXPECT_EQ(Get("/auth/" + forged + "/?token=" + forged), 404);
  EXPECT_TRUE(users_.empty());
  // Lets the browser go on. Until now it has held the issuer's redirect back, so the login was
  // open during all three requests.
  std::ofstream(go) << "go";
  const std::string shown = Shown();
  EXPECT_EQ(shown.substr(0, 4), "200\n") << shown;
  EXPECT_NE(shown.find("You are logged in"), std::string::npos) << shown;
  // The page and the user callback are waited for one after the other, so the test does not depend
  // on which of them comes first.
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return !users_.empty(); }, 20));
  EXPECT_EQ(users_[0].Name, "Dev Player");
  EXPECT_EQ(users_.size(), 1u);
}

TEST_F(LoginRoadTest, AReplayedTokenIsRefusedAndTheLoginWaitsForItsOwn) {
  Login();
  ASSERT_EQ(Shown().substr(0, 4), "200\n");
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return users_.size() == 1; }, 20));
  // Read before the second Login, which deletes the file. It holds the redirect the browser
  // followed, and so the token that has now been used.
  const std::string used = Slurp(out().string() + ".back");
  const std::string token = used.substr(used.find("token=") + 6);

  const fs::path go = dir_.path() / "go";
  // Holds the second browser back, so that the old token arrives while the new login is still open
  // and its state is valid.
  setenv("TF_BROWSER_GO", go.c_str(), 1);
  Login();
  // Even with the new state, the first login's token is refused.
  EXPECT_EQ(Get("/auth/" + State() + "/?token=" + token), 403);
  EXPECT_EQ(users_.size(), 1u);
  std::ofstream(go) << "go";
  EXPECT_EQ(Shown().substr(0, 4), "200\n");
  // The refusal must not have ended the login: the second browser's own token still brings a
  // second user.
  ASSERT_TRUE(integration::PumpUntil(engine_, [&] { return users_.size() == 2; }, 20));
}

TEST_F(LoginRoadTest, KeltoLoginWithItsPortTakenExitsNonZeroAndOpensNoPage) {
  tests::PortSquatter squatter(port_);
  ASSERT_TRUE(squatter.bound());
  // The stack's config with one change, the listener on the port held above. The program is a
  // separate process and sees none of the settings made in SetUp.
  nlohmann::json config = stack().config();
  config["HttpListenerUrl"] = KeltoConsts::ServicesEnv::HttpListenerUrl;
  const fs::path file = dir_.path() / "kelto.json";
  std::ofstream(file) << config.dump();
  std::string output, err;
  const int status = sdktest::Run("TARNFELL_DATA_DIR='" + data_.path().string() + "' '" +
                                      sdktest::BinPath("kelto").string() + "' --config '" + file.string() +
                                      "' login --timeout 20",
                                  &output, &err);
  // The port is given back once the program has ended; the checks below need only its output.
  squatter.Release();
  EXPECT_NE(status, 0);
  EXPECT_NE(err.find("127.0.0.1:" + std::to_string(port_)), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(out().string() + ".back")) << "the browser was started";
}

}  // namespace
