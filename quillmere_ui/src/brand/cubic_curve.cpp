#include "brand/cubic_curve.h"

#include <cmath>

namespace qm {

namespace {
double cubicAt(double p1, double p2, double m)
{
    return 3 * p1 * (1 - m) * (1 - m) * m + 3 * p2 * (1 - m) * m * m + m * m * m;
}
constexpr double cubicErrorBound = 0.001;
} // namespace

double CubicCurve::transform(double t) const
{
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Bisect the curve's x for t, then give its y.
    double start = 0, end = 1;
    while (true) {
        const double mid = (start + end) / 2;
        const double x = cubicAt(_a, _c, mid);
        if (std::abs(t - x) < cubicErrorBound) return cubicAt(_b, _d, mid);
        if (x < t)
            start = mid;
        else
            end = mid;
    }
}

double CurvedInterval::at(double v) const
{
    if (v <= begin) return 0;
    if (v >= end) return 1;
    return curve.transform((v - begin) / (end - begin));
}

} // namespace qm
