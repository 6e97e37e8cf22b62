/*
 * Measures the game's balance by running this same program many times, once per level and seed,
 * and summing up the event logs. Balance checks the options, queues the jobs, keeps a limited
 * number of child processes going and reads each one's trace when it exits. Every job has its own
 * folder with its settings store, trace and stderr, so parallel runs share no progress. The
 * folders live in one Scratch, which has to outlast the reading of the results.
 */
#include "tools/tarnfell/balance_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "game/flow/level_data.h"
#include "platform/resources/scene_values.h"
#include "platform/settings/settings.h"
#include "tools/tarnfell/balance_report.h"
#include "tools/tarnfell/exit_status.h"
#include "tools/tarnfell/tune_command.h"

// POSIX leaves this declaration to the program; it passes the parent's environment on to the
// children.
extern char** environ;

namespace tarnfell {
namespace {

namespace fs = std::filesystem;

// The options as parsed. A jobs value of 0 or less is replaced by the core count in Balance.
struct Args {
  std::string levels;
  int runs = 10;
  int jobs = 0;
  bool json = false;
  std::string svg, assets;
  std::vector<std::string> tune;
};

struct Job {
  int level, seed;
  fs::path folder;
};

// Accepts "3-5" as 3 to 5 and "7" as 7 to 7. Empty text means 1 to campaign and passes even when
// campaign is 0, so that Balance can report the missing level data instead of a bad range.
bool ParseLevels(const std::string& text, int campaign, int& from, int& to) {
  if (text.empty()) {
    from = 1;
    to = campaign;
    return true;
  }
  const size_t dash = text.find('-');
  try {
    size_t used = 0;
    from = std::stoi(text.substr(0, dash), &used);
    // stoi stops at the first character that is no digit, so "3x" parses as 3 with used at 1;
    // comparing with the length of the part refuses it. A leading dash leaves an empty part, on
    // which stoi throws.
    if (used != (dash == std::string::npos ? text.size() : dash)) return false;
    if (dash == std::string::npos) {
      to = from;
    } else {
      const std::string rest = text.substr(dash + 1);
      to = std::stoi(rest, &used);
      if (used != rest.size()) return false;
    }
  } catch (const std::exception&) {
    return false;
  }
  return from >= 1 && to >= from;
}

// The link names the running binary, so the children are the same build as the parent however it
// was started.
std::string SelfPath() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("tarnfell") : self.string();
}

// A scratch folder for the runs' data and logs, removed at the end.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "tarnfell-balance-XXXXXX").string();
    // mkdtemp replaces the X's in place, hence the writable string. On failure path_ stays empty,
    // which Balance tests and the destructor skips.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Starts one headless autopilot run and returns its pid without waiting, or -1 when it could not
// be spawned. The caller has to collect the pid with waitpid.
pid_t Start(const std::string& self, const Job& job, const Args& a, const std::vector<std::string>& tune) {
  fs::create_directories(job.folder);
  // The level to play is the stored level number + 1.
  platform::SettingsStore(job.folder / "settings.db").SetInt("", job.level - 1);
  std::vector<std::string> args{self,
                                "--headless",
                                "--autopilot",
                                "--seed",
                                std::to_string(job.seed),
                                "--data-dir",
                                job.folder.string(),
                                "--trace",
                                (job.folder / "trace.jsonl").string()};
  if (!a.assets.empty()) args.insert(args.end(), {"--assets", a.assets});
  for (const std::string& t : tune) args.insert(args.end(), {"--tune", t});
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not grow or change from here until the
  // spawn.
  for (std::string& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  // The child's report is dropped, since stdout here carries the balance report. Its stderr goes
  // to a file, which keeps it out of the progress bar and lets Balance quote it.
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  const std::string err = (job.folder / "stderr").string();
  posix_spawn_file_actions_addopen(&io, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawn(&pid, self.c_str(), &io, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&io);
  return pid;
}

// A file that is missing gives an empty string, as after a run that stopped before writing its
// trace.
std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Progress(size_t done, size_t total) {
  constexpr int kWidth = 40;
  // 5 of 20 runs fill 40 * 5 / 20 = 10 places and leave 30 dots. The carriage return below redraws
  // the same line.
  const int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
  std::cerr << "\r[" << std::string(static_cast<size_t>(filled), '#') << std::string(kWidth - filled, '.') << "] "
            << done << "/" << total << " runs" << std::flush;
}

int Balance(const Args& a) {
  // Checked once here, so that bad tuning is refused before any child starts.
  if (auto why = ApplyTuning(a.assets, a.tune)) {
    std::cerr << "tarnfell balance: " << *why << "\n";
    return 2;
  }
  // A level started straight in "Main" has no reward base (the menu's Play
  // sets it); every run gets the data's, as a first level from the menu would.
  std::vector<std::string> tune = a.tune;
  if (const auto values = platform::SceneValues::Load("Main");
      values.HasSection("GameManager") && !values.Section("GameManager").Overridden("endCoin"))
    tune.push_back("GameManager.endCoin=" + std::to_string(values.Section("GameManager").Get("endCoin", 0)));
  const int campaign = CampaignSize();
  int from = 0, to = 0;
  if (!ParseLevels(a.levels, campaign, from, to)) {
    std::cerr << "tarnfell balance: --levels takes A-B (or A) with 1 <= A <= B; got '" << a.levels << "'\n";
    return 2;
  }
  if (campaign == 0) {
    std::cerr << "tarnfell balance: no level data found\n";
    return 1;
  }
  if (a.runs < 1) {
    std::cerr << "tarnfell balance: --runs takes 1 or more\n";
    return 2;
  }
  // hardware_concurrency may return 0 when the count is unknown, so at least one job is used.
  const int jobs = a.jobs > 0 ? a.jobs : std::max(1u, std::thread::hardware_concurrency());
  Scratch scratch;
  if (scratch.path().empty()) {
    std::cerr << "tarnfell balance: cannot make a scratch folder\n";
    return 1;
  }
  std::vector<Job> queue;
  for (int level = from; level <= to; ++level)
    for (int seed = 1; seed <= a.runs; ++seed)
      queue.push_back({level, seed, scratch.path() / (std::to_string(level) + "-" + std::to_string(seed))});
  const std::string self = SelfPath();
  const bool bar = isatty(2);
  // Maps a child's pid to its index in queue. results uses the same index, so the report keeps the
  // queue's order whichever run finishes first.
  std::map<pid_t, size_t> running;
  std::vector<BalanceRun> results(queue.size());
  size_t next = 0, done = 0;
  if (bar) Progress(0, queue.size());
  while (done < queue.size()) {
    // Tops up the free places: with 4 jobs and 3 children running, one more is started before the
    // next wait.
    while (next < queue.size() && static_cast<int>(running.size()) < jobs) {
      const pid_t pid = Start(self, queue[next], a, tune);
      if (pid < 0) {
        results[next].level = queue[next].level;
        results[next].seed = queue[next].seed;
        results[next].error = "could not start " + self;
        // A run that never started counts as done, or the outer loop would wait for it forever.
        ++done;
      } else {
        running[pid] = next;
      }
      ++next;
    }
    // Reached when no start in this round succeeded; there is no child to wait for.
    if (running.empty()) continue;
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    auto it = running.find(pid);
    // Covers a failed wait (-1) and a child that is not one of these runs.
    if (it == running.end()) continue;
    const Job& job = queue[it->second];
    BalanceRun& r = results[it->second];
    r = ReadBalanceRun(Read(job.folder / "trace.jsonl"), job.level, job.seed);
    // A level that did not end is reported as unfinished, not as a run that failed.
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != kExitOk && WEXITSTATUS(status) != kExitNotEnded)) {
      std::string err = Read(job.folder / "stderr");
      // Keeps the last 400 bytes, since the message that ended the run is likely to be at the end.
      if (err.size() > 400) err = err.substr(err.size() - 400);
      // A child killed by a signal has no exit status and is shown as -1.
      r.error = "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ": " + err;
    }
    running.erase(it);
    ++done;
    if (bar) Progress(done, queue.size());
  }
  if (bar) std::cerr << "\n";
  for (const BalanceRun& r : results)
    if (!r.error.empty())
      std::cerr << "tarnfell balance: level " << r.level << " seed " << r.seed << " failed: " << r.error << "\n";
  const std::vector<LevelSummary> levels = Summarise(results);
  if (a.json) {
    std::cout << ToJson(levels).dump(2) << "\n";
  } else {
    std::cout << FormatTable(levels);
  }
  if (!a.svg.empty()) {
    std::ofstream svg(a.svg);
    svg << ToSvg(levels);
    if (!svg) {
      std::cerr << "tarnfell balance: --svg " << a.svg << ": cannot be written\n";
      return 1;
    }
  }
  // One failed run is enough for status 1, though the report on the others has been printed by
  // then.
  return std::any_of(results.begin(), results.end(), [](const BalanceRun& r) { return !r.error.empty(); }) ? 1 : 0;
}

}  // namespace

// The callbacks keep references to run, assets and tune, so the caller's variables must outlive
// both the parsing and the call of run.
void AddBalanceCommand(CLI::App& app, std::function<int()>& run, const std::string& assets,
                       const std::vector<std::string>& tune) {
  auto args = std::make_shared<Args>();
  CLI::App* cmd = app.add_subcommand("balance", "Play every level with the autopilot and report per level");
  cmd->add_option("--levels", args->levels, "Levels A-B (default: the whole campaign)");
  cmd->add_option("--runs", args->runs, "Runs per level, seeds 1..N")->capture_default_str();
  cmd->add_option("--jobs", args->jobs, "Runs at once (default: one per core)");
  cmd->add_flag("--json", args->json, "Print the report as JSON");
  cmd->add_option("--svg", args->svg, "Write a chart of win rate and duration by level");
  cmd->add_option("--tune", args->tune, "NAME.FIELD=VALUE for every run (repeatable)");
  cmd->add_option("--assets", args->assets, "Another copy of the assets folder for every run");
  cmd->callback([args, &run, &assets, &tune] {
    // Parsing only stores the work. The program-wide options are read when run is called, by which
    // time the whole command line has been parsed.
    run = [args, &assets, &tune] {
      Args a = *args;
      // The command's own --assets wins over the program's; the tuning lists are joined, the
      // program's entries first.
      if (a.assets.empty()) a.assets = assets;
      if (!a.assets.empty()) a.assets = fs::absolute(a.assets).string();
      a.tune.insert(a.tune.begin(), tune.begin(), tune.end());
      return Balance(a);
    };
  });
}

}  // namespace tarnfell
