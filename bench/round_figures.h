#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

// Figures of benchmarks that compare the application with a peer over several rounds of one run,
// and the load of the machine they ran on.
namespace vantorix::bench {

// Sets `name`_min, _median and _max of the rounds' values (none when there are none).
inline void set_round_counters(benchmark::State& state, const std::string& name, std::vector<double> values) {
  if (values.empty()) return;
  std::ranges::sort(values);
  const std::size_t middle = values.size() / 2;
  const double median = values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  state.counters[name + "_min"] = values.front();
  state.counters[name + "_median"] = median;
  state.counters[name + "_max"] = values.back();
}

// The system's load average over the last minute: how busy the machine was beside the figures.
inline double load_average_1min() {
  std::ifstream file("/proc/loadavg");
  double load = -1;
  file >> load;
  return load;
}

}  // namespace vantorix::bench
