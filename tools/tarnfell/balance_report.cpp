/*
 * Turns the traces of single runs into figures per level and writes those as a table, JSON or a
 * chart. ReadBalanceRun makes one BalanceRun from a trace, the caller may add an error to it, and
 * Summarise groups the runs by level. The three writers take only those summaries, so a rule about
 * which runs count belongs in Summarise. A mean life can be missing, and the table and the JSON
 * both show that as such rather than as 0.
 */
#include "tools/tarnfell/balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace tarnfell {
namespace {

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Shortens figures for the JSON while keeping them numbers: 0.66667 with 4 decimals becomes 6667 /
// 10000 = 0.6667.
double Round(double v, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::round(v * f) / f;
}

}  // namespace

// Reads one JSON object per line. With no end_game event `ended` stays false, and with no life
// figure `life` stays unset.
BalanceRun ReadBalanceRun(const std::string& traceText, int level, int seed) {
  BalanceRun run;
  run.level = level;
  run.seed = seed;
  std::istringstream in(traceText);
  for (std::string line; std::getline(in, line);) {
    // With exceptions off, a broken line gives a value that is not an object and is skipped. A
    // trace cut off in mid-line thus still yields its earlier events.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) continue;
    const std::string event = j.value("event", "");
    if (event == "player_hit" || event == "player_heal") {
      if (j.contains("life_after") && j["life_after"].is_number()) run.life = j["life_after"].get<double>();
    } else if (event == "end_game" && !run.ended) {
      run.ended = true;
      run.won = j.value("result", "") == "win";
      run.duration = j.value("t", 0.0);
      run.reward = j.value("reward", 0);
      run.kills = j.value("kills", 0);
      if (j.contains("life") && j["life"].is_number()) run.life = j["life"].get<double>();
    }
  }
  return run;
}

// Returns one summary per level in rising order, which comes from the map's keys. The mean fields
// hold sums until the second loop divides them.
std::vector<LevelSummary> Summarise(const std::vector<BalanceRun>& runs) {
  std::map<int, LevelSummary> by;
  std::map<int, int> lifeRuns;
  std::map<int, double> lifeSum;
  for (const BalanceRun& r : runs) {
    LevelSummary& s = by[r.level];
    s.level = r.level;
    ++s.runs;
    // A failed run counts in `runs` and `failed` but adds nothing to the sums.
    if (!r.error.empty()) {
      ++s.failed;
      continue;
    }
    // A run that did not end still counts as played, so it lowers the win rate and adds the zeros
    // it kept to the means.
    if (!r.ended) ++s.unfinished;
    s.wins += r.won;
    s.meanDuration += r.duration;
    s.meanReward += r.reward;
    s.meanKills += r.kills;
    // Life has its own count, since not every run reports one. If two of eight runs report 40 and
    // 60, the mean is 50.
    if (r.life) {
      ++lifeRuns[r.level];
      lifeSum[r.level] += *r.life;
    }
  }
  std::vector<LevelSummary> out;
  for (auto& [level, s] : by) {
    // With 10 runs, 2 failed and 6 won, the win rate is 6 / 8 = 0.75. A level whose runs all
    // failed skips the division by zero.
    const int played = s.runs - s.failed;
    if (played > 0) {
      s.winRate = static_cast<double>(s.wins) / played;
      s.meanDuration /= played;
      s.meanReward /= played;
      s.meanKills /= played;
    }
    if (lifeRuns[level] > 0) s.meanLife = lifeSum[level] / lifeRuns[level];
    out.push_back(s);
  }
  return out;
}

std::string FormatTable(const std::vector<LevelSummary>& levels) {
  std::ostringstream out;
  char line[160];
  std::snprintf(line, sizeof line, "%5s %5s %9s %11s %10s %8s %7s\n", "level", "runs", "win rate", "duration s",
                "life left", "reward", "kills");
  out << line;
  for (const LevelSummary& s : levels) {
    // The widths match the header's: the win rate takes 8 places plus the percent sign, the header
    // 9. The line break is added later, so that the notes on unfinished and failed runs can
    // follow.
    std::snprintf(line, sizeof line, "%5d %5d %8.0f%% %11.1f %10s %8.0f %7.1f", s.level, s.runs, s.winRate * 100,
                  s.meanDuration, s.meanLife ? Fixed(*s.meanLife, 1).c_str() : "-", s.meanReward, s.meanKills);
    out << line;
    if (s.unfinished) out << "  (" << s.unfinished << " did not end)";
    if (s.failed) out << "  (" << s.failed << " failed to run)";
    out << "\n";
  }
  return out.str();
}

nlohmann::ordered_json ToJson(const std::vector<LevelSummary>& levels) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const LevelSummary& s : levels) {
    nlohmann::ordered_json j;
    j["level"] = s.level;
    j["runs"] = s.runs;
    j["wins"] = s.wins;
    j["win_rate"] = Round(s.winRate, 4);
    j["mean_duration"] = Round(s.meanDuration, 2);
    // A missing mean is written as null, so the key is there for every level.
    j["mean_life"] = s.meanLife ? nlohmann::ordered_json(Round(*s.meanLife, 2)) : nlohmann::ordered_json(nullptr);
    j["mean_reward"] = Round(s.meanReward, 2);
    j["mean_kills"] = Round(s.meanKills, 2);
    j["unfinished"] = s.unfinished;
    j["failed"] = s.failed;
    list.push_back(j);
  }
  return {{"levels", list}};
}

std::string ToSvg(const std::vector<LevelSummary>& levels) {
  const double w = 760, h = 360, left = 56, right = 56, top = 30, bottom = 44;
  const double plotW = w - left - right, plotH = h - top - bottom;
  // Starting at 1 keeps the scale above zero when no run lasted any time. Rounding up to a
  // multiple of 30 then gives an even axis: 95 s becomes 120.
  double maxDuration = 1;
  for (const auto& s : levels) maxDuration = std::max(maxDuration, s.meanDuration);
  maxDuration = std::ceil(maxDuration / 30) * 30;
  // At least one slot, so an empty list draws an empty chart and does not divide by zero.
  const size_t n = std::max<size_t>(levels.size(), 1);
  const double slot = plotW / static_cast<double>(n);
  std::ostringstream out;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w
      << " " << h << "\" font-family=\"sans-serif\" font-size=\"11\">\n";
  out << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  out << "<text x=\"" << w / 2 << "\" y=\"18\" text-anchor=\"middle\" font-size=\"13\">Win rate and mean duration by level</text>\n";
  // Grid and both axes' labels.
  for (int i = 0; i <= 4; ++i) {
    // SVG's y grows downwards, hence the 1 minus. With a plot height of 286 the 25% line is at 30
    // + 286 * 0.75 = 244.5, and both axes share it: with a 120 s maximum it also reads 30 s.
    const double y = top + plotH * (1 - i / 4.0);
    out << "<line x1=\"" << left << "\" y1=\"" << y << "\" x2=\"" << left + plotW << "\" y2=\"" << y
        << "\" stroke=\"#dddddd\"/>\n";
    out << "<text x=\"" << left - 6 << "\" y=\"" << y + 4 << "\" text-anchor=\"end\" fill=\"#2a6fb0\">" << i * 25
        << "%</text>\n";
    out << "<text x=\"" << left + plotW + 6 << "\" y=\"" << y + 4 << "\" fill=\"#c0392b\">"
        << Fixed(maxDuration * i / 4.0, 0) << " s</text>\n";
  }
  std::string line;
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelSummary& s = levels[i];
    const double x = left + slot * static_cast<double>(i);
    const double barH = plotH * s.winRate;
    // The bar fills the middle 70% of its slot and stands on the base line. A win rate of 0.75
    // gives a height of 214.5, starting at 30 + 286 - 214.5 = 101.5.
    out << "<rect x=\"" << Fixed(x + slot * 0.15, 1) << "\" y=\"" << Fixed(top + plotH - barH, 1) << "\" width=\""
        << Fixed(slot * 0.7, 1) << "\" height=\"" << Fixed(barH, 1) << "\" fill=\"#2a6fb0\" fill-opacity=\"0.75\"/>\n";
    out << "<text x=\"" << Fixed(x + slot / 2, 1) << "\" y=\"" << top + plotH + 16 << "\" text-anchor=\"middle\">"
        << s.level << "</text>\n";
    // The duration point sits over the middle of the bar; 60 s of 120 gives y = 30 + 286 / 2 =
    // 173.
    const double y = top + plotH * (1 - s.meanDuration / maxDuration);
    if (!line.empty()) line += ' ';
    line.append(Fixed(x + slot / 2, 1)).append(",").append(Fixed(y, 1));
  }
  // The line is collected during the loop and drawn after it, because later SVG elements cover
  // earlier ones and the line should lie over the bars.
  if (!line.empty())
    out << "<polyline points=\"" << line << "\" fill=\"none\" stroke=\"#c0392b\" stroke-width=\"2\"/>\n";
  out << "<text x=\"" << left + plotW / 2 << "\" y=\"" << h - 8 << "\" text-anchor=\"middle\">level</text>\n";
  out << "<text x=\"" << left << "\" y=\"" << top - 6 << "\" fill=\"#2a6fb0\">win rate</text>\n";
  out << "<text x=\"" << left + plotW << "\" y=\"" << top - 6 << "\" text-anchor=\"end\" fill=\"#c0392b\">mean duration</text>\n";
  out << "</svg>\n";
  return out.str();
}

}  // namespace tarnfell
