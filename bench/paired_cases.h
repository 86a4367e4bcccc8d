// A registry call and its bare statements, timed side by side: blocks of
// the one and of the other take turns within one benchmark, so that what
// other programs on the machine do meanwhile weighs on both alike.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace bench {

struct PairedCase {
  std::string name;
  std::function<void()> call;  // one operation through the registry functions
  std::function<void()> bare;  // the same operation's statements on the bare connection
  double steps = 1;            // calls that one operation makes: 1, or a whole walk's
  int block = 200;             // operations in a timed block, some milliseconds' worth
  int blocks = 0;              // blocks of each to time; 0 leaves it to the benchmark library
};

// Registers `paired` as a benchmark whose counters are the median time of
// one step of the call and of its bare statements, in microseconds, and
// their ratio. `paired` must outlive the run.
void register_pair(const PairedCase& paired);

// The console's report, followed by a table of every pair's counters in the
// order they ran.
class PairReporter : public benchmark::ConsoleReporter {
 public:
  PairReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  struct Row {
    std::string name;
    double call_us = 0;
    double bare_us = 0;
    bool median = false;  // of repetitions
  };
  std::vector<Row> rows_;
};

}  // namespace bench
