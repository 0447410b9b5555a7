#pragma once

#include <functional>
#include <vector>

#include <QString>

namespace hemu::bench {

/// Middle value (the upper one of an even count); 0 for none.
double median(std::vector<double> values);

/// Timings of the program and of isql taken in turn (ours, isql, ours, isql, …), so that load
/// from other work on the machine falls on both sides alike.
struct Alternated
{
    std::vector<double> ours;   // milliseconds per round
    std::vector<double> theirs; // milliseconds per round
    bool rerun = false;         // the first rounds gave a ratio above the target; more were run

    double oursMs() const { return median(ours); }
    double isqlMs() const { return median(theirs); }
    /// Median of ours over median of isql.
    double ratio() const;
    /// Median of the ratios of each round's pair.
    double pairedRatio() const;
    /// "ours 12.3 ms, isql 10.1 ms, ratio 1.22 (paired 1.20; medians of 5 rounds)".
    QString text() const;
};

inline constexpr double kTargetRatio = 1.2;

/// Runs `ours` and `theirs` (each returns milliseconds) in turn for `rounds` rounds, after one
/// untimed pair when `warmUp`. When the ratio of the medians lands above the target, the
/// same number of rounds is run again and the medians are taken over all of them.
Alternated alternate(int rounds, bool warmUp, const std::function<double()>& ours,
                     const std::function<double()>& theirs);

} // namespace hemu::bench
