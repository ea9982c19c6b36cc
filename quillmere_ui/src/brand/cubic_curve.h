#pragma once
// A cubic timing curve through (0,0), (a,b), (c,d), (1,1): progress t in 0..1 to value; the
// value may leave 0..1 when b or d do (an overshoot).
namespace qm {

class CubicCurve
{
public:
    constexpr CubicCurve(double a, double b, double c, double d) : _a(a), _b(b), _c(c), _d(d) {}
    double transform(double t) const;

private:
    double _a, _b, _c, _d;
};

// An interval of a controller's run mapped through a curve: 0 before begin, 1 after end.
struct CurvedInterval
{
    double begin, end;
    CubicCurve curve;
    double at(double controllerValue) const;
};

} // namespace qm
