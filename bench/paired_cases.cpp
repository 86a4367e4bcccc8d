#include "paired_cases.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <ostream>

namespace bench {

namespace {

constexpr const char* kCall = "call_us";
constexpr const char* kBare = "bare_us";
constexpr const char* kRatio = "call/bare";

double seconds_of(const std::function<void()>& operation, int block) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < block; ++i) operation();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median, so that a block another program interrupted counts for no
// more than any other.
double median(std::vector<double> times) {
  auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
  std::nth_element(times.begin(), middle, times.end());
  return *middle;
}

void run_pair(benchmark::State& state, const PairedCase& paired) {
  std::vector<double> call;
  std::vector<double> bare;
  for (auto _ : state) {
    call.push_back(seconds_of(paired.call, paired.block));
    bare.push_back(seconds_of(paired.bare, paired.block));
    state.SetIterationTime(call.back() + bare.back());
  }
  if (call.empty()) return;
  const double us_per_step = 1e6 / (paired.block * paired.steps);
  const double call_us = median(call) * us_per_step;
  const double bare_us = median(bare) * us_per_step;
  state.counters[kCall] = call_us;
  state.counters[kBare] = bare_us;
  state.counters[kRatio] = call_us / bare_us;
}

}  // namespace

void register_pair(const PairedCase& paired) {
  benchmark::internal::Benchmark* timed =
      benchmark::RegisterBenchmark(paired.name.c_str(), [&paired](benchmark::State& state) { run_pair(state, paired); });
  timed->UseManualTime()->Unit(benchmark::kMillisecond);
  if (paired.blocks > 0) timed->Iterations(paired.blocks);
}

void PairReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) continue;
    auto call = run.counters.find(kCall);
    auto bare = run.counters.find(kBare);
    if (call == run.counters.end() || bare == run.counters.end()) continue;
    const std::string& name = run.run_name.function_name;
    auto row = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.name == name; });
    if (row == rows_.end()) row = rows_.insert(rows_.end(), Row{name});
    // With repetitions the median stands for the case; without, its one run.
    if (row->median && !median) continue;
    *row = Row{name, call->second.value, bare->second.value, median};
  }
}

void PairReporter::Finalize() {
  std::ostream& out = GetOutputStream();
  char line[256];
  std::snprintf(line, sizeof line, "\n%-62s %9s %9s %9s\n", "case, per step", "call us", "bare us", "call/bare");
  out << line;
  for (const Row& row : rows_) {
    std::snprintf(line, sizeof line, "%-62s %9.2f %9.2f %9.2f\n", row.name.c_str(), row.call_us, row.bare_us,
                  row.call_us / row.bare_us);
    out << line;
  }
  ConsoleReporter::Finalize();
}

}  // namespace bench
