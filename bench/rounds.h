// Timing each case against its floor in interleaved rounds: every round runs
// the floor and the project of every case once, in turn, so that a slow
// spell of a shared machine falls on both. The first round only warms up
// and is dropped; the rest give a minimum and a median.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace varnolo::bench {

// The rounds to run, the first included: VARNOLO_BENCH_ROUNDS, or `fallback`.
inline int roundCount(int fallback)
{
    const char* text = std::getenv("VARNOLO_BENCH_ROUNDS");
    const int rounds = text ? std::atoi(text) : fallback;
    return std::max(rounds, 2);
}

// Keeps the real time of every run by name; prints nothing.
class RunTimes : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            if (run.error_occurred)
                failures_.push_back(run.benchmark_name() + ": " + run.error_message);
            else if (run.iterations > 0)
                seconds_[run.run_name.function_name] = run.real_accumulated_time / run.iterations;
        }
    }

    const double* seconds(const std::string& name) const
    {
        const auto found = seconds_.find(name);
        return found == seconds_.end() ? nullptr : &found->second;
    }
    const std::vector<std::string>& failures() const { return failures_; }

private:
    std::map<std::string, double> seconds_;
    std::vector<std::string> failures_;
};

struct Spread {
    double min = 0;
    double median = 0;
};

inline Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median};
}

// A case measured against its floor: each is one timed run of its work.
struct Measured {
    std::string name;
    double goal; // the highest ratio the project may reach; 0 for none
    std::function<void(benchmark::State&)> floor;
    std::function<void(benchmark::State&)> project;
};

// Registers `rounds` interleaved rounds of every case; within a round the
// floor runs first in odd rounds and second in even ones.
inline void registerRounds(std::vector<Measured>& cases, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        for (Measured& c : cases) {
            const auto add = [&](const char* side, std::function<void(benchmark::State&)>& work) {
                const std::string name = c.name + "/" + side + "/round:" + std::to_string(round);
                benchmark::RegisterBenchmark(name.c_str(), [&work](benchmark::State& state) { work(state); })
                    ->Iterations(1)
                    ->UseRealTime();
            };
            if (round % 2) {
                add("project", c.project);
                add("floor", c.floor);
            } else {
                add("floor", c.floor);
                add("project", c.project);
            }
        }
    }
}

// Prints one line per case: its floor and project times (min and median,
// in ms), the ratio project / floor of the same round (min and median) and
// the goal, if it has one. Returns false when a run is missing.
inline bool printRounds(const std::vector<Measured>& cases, int rounds, const RunTimes& times)
{
    std::printf("%-28s %19s %19s %13s %6s\n", "case", "floor ms min/med", "project ms min/med",
                "ratio min/med", "goal");
    bool complete = true;
    for (const Measured& c : cases) {
        std::vector<double> floor, project, ratio;
        for (int round = 1; round < rounds; ++round) {
            const std::string suffix = "/round:" + std::to_string(round);
            const double* f = times.seconds(c.name + "/floor" + suffix);
            const double* p = times.seconds(c.name + "/project" + suffix);
            if (!f || !p)
                continue;
            floor.push_back(*f * 1e3);
            project.push_back(*p * 1e3);
            ratio.push_back(*p / *f);
        }
        if (ratio.empty()) {
            std::printf("%-28s not measured\n", c.name.c_str());
            complete = false;
            continue;
        }
        const Spread fl = spreadOf(floor), pr = spreadOf(project), ra = spreadOf(ratio);
        std::printf("%-28s %9.1f /%8.1f %9.1f /%8.1f %6.2f /%5.2f", c.name.c_str(), fl.min, fl.median,
                    pr.min, pr.median, ra.min, ra.median);
        if (c.goal > 0)
            std::printf(" %6.2f%s\n", c.goal, ra.median > c.goal ? "  over the goal" : "");
        else
            std::printf("      -\n");
    }
    std::printf("(%d rounds, the first dropped)\n", rounds);
    return complete;
}

} // namespace varnolo::bench
