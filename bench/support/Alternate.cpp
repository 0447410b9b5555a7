/*
 * Times two competing operations in interleaved rounds and reduces them to medians. alternate
 * fills the per-round vectors of an Alternated, running the second batch only when ratio comes out
 * above kTargetRatio. ratio, pairedRatio and text then read those vectors.
 */
#include "support/Alternate.h"

#include <algorithm>

namespace hemu::bench {

// Takes the vector by value, so sorting never reorders the caller's rounds, which pairedRatio
// pairs by index. For {3, 1, 2, 4} the sorted copy is 1, 2, 3, 4 and index 2 gives 3.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Alternated::ratio() const
{
    // The 0.001 ms floor keeps an isql median of 0, as from empty rounds, from dividing by zero.
    return oursMs() / std::max(isqlMs(), 0.001);
}

double Alternated::pairedRatio() const
{
    std::vector<double> r;
    // Pairs stop at the shorter vector; alternate always appends to both together, so they match
    // in length.
    for (size_t i = 0; i < ours.size() && i < theirs.size(); ++i)
        r.push_back(ours[i] / std::max(theirs[i], 0.001));
    return median(r);
}

QString Alternated::text() const
{
    // The round count includes any re-run rounds; the last two arguments stay empty unless a
    // re-run happened or the ratio is above the target.
    return QStringLiteral("ours %1 ms, isql %2 ms, ratio %3 (paired %4; medians of %5 rounds%6)%7")
        .arg(oursMs(), 0, 'f', 1)
        .arg(isqlMs(), 0, 'f', 1)
        .arg(ratio(), 0, 'f', 2)
        .arg(pairedRatio(), 0, 'f', 2)
        .arg(ours.size())
        .arg(rerun ? QStringLiteral(", re-run after a first ratio above 1.2") : QString())
        .arg(ratio() <= kTargetRatio ? QString() : QStringLiteral(" ABOVE 1.2"));
}

Alternated alternate(int rounds, bool warmUp, const std::function<double()>& ours,
                     const std::function<double()>& theirs)
{
    Alternated a;
    // The warm-up results are discarded.
    if (warmUp) {
        ours();
        theirs();
    }
    const auto run = [&] {
        for (int i = 0; i < rounds; ++i) {
            a.ours.push_back(ours());
            a.theirs.push_back(theirs());
        }
    };
    run();
    // A second run appends rather than replaces, and happens at most once. With 5 rounds and a
    // first ratio of 1.3, the medians are taken over 10 values a side.
    if (a.ratio() > kTargetRatio) {
        a.rerun = true;
        run();
    }
    return a;
}

} // namespace hemu::bench
