#include "studies/optimizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "case/helpers.h"
#include "engine/run_driver.h"

namespace studies {

using namespace casemodel;

namespace {

constexpr double Sentinel = 1e20;
constexpr int GridPoints = 11;  // offsets -5..+5
constexpr double FirstStep = 0.01;
constexpr double FirstTolerance = 0.01;
constexpr double SecondStep = 0.001;
constexpr double SecondTolerance = 0.001;
constexpr int PassIterations = 200;
constexpr double StepClamp = 0.3;  // ln units per parameter and iteration
constexpr double LineTolerance = 1e-4;
constexpr double Gold = 1.618034;
constexpr double ExtrapolationLimit = 10;
constexpr double Tiny = 1e-20;
constexpr int BrentIterations = 100;
constexpr double GoldenSection = 0.381966;
constexpr double ZeroOffset = 1e-10;
// The gradient change comes from 32-bit gradients: a curvature product this small
// beside the vectors' lengths is rounding, and dividing by it would wreck the update.
constexpr double CurvatureEpsilon = 16 * std::numeric_limits<float>::epsilon();

using Vector = std::array<Real, MaxParameters + 1>;
using Matrix = std::array<Vector, MaxParameters + 1>;

std::span<Real> Slots(std::span<Real> v, int n) { return v.first(static_cast<std::size_t>(n) + 1); }
std::span<Real> Slots(Vector& v, int n) { return std::span<Real>(v).first(static_cast<std::size_t>(n) + 1); }

double Dot(const Vector& a, const Vector& b, int n) {
  double sum = 0;
  for (int i = 1; i <= n; ++i) sum += static_cast<double>(a[i]) * b[i];
  return sum;
}

double Length(const Vector& a, int n) { return std::sqrt(Dot(a, a, n)); }

// out = sign * H * v
void MultiplyInto(Vector& out, const Matrix& H, const Vector& v, int n, double sign) {
  for (int i = 1; i <= n; ++i) {
    double sum = 0;
    for (int j = 1; j <= n; ++j) sum += static_cast<double>(H[i][j]) * v[j];
    out[i] = static_cast<Real>(sign * sum);
  }
}

// The BFGS update of the inverse-Hessian estimate H from the step xi and the gradient
// change dg, left out when a curvature product is not finite or is only rounding.
void UpdateInverseHessian(Matrix& H, const Vector& xi, const Vector& dg, int n) {
  Vector hdg{};
  MultiplyInto(hdg, H, dg, n, 1);
  const double fac = Dot(dg, xi, n);
  const double fae = Dot(dg, hdg, n);
  const double dgLength = Length(dg, n);
  if (!std::isfinite(fac) || !std::isfinite(fae)) return;
  if (std::fabs(fac) <= CurvatureEpsilon * dgLength * Length(xi, n)) return;
  if (std::fabs(fae) <= CurvatureEpsilon * dgLength * Length(hdg, n)) return;
  const double facInverse = 1 / fac;
  const double fad = 1 / fae;
  Vector u{};
  for (int i = 1; i <= n; ++i) u[i] = static_cast<Real>(facInverse * xi[i] - fad * hdg[i]);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      const double term = facInverse * xi[i] * xi[j] - fad * hdg[i] * hdg[j] + fae * u[i] * u[j];
      H[i][j] = static_cast<Real>(H[i][j] + term);
    }
  }
}

}  // namespace

void Optimizer::Run() {
  CalibrationState& state = state_;
  state.progressCount = 0;
  const int n = std::min<int>(state.parameterCount, MaxParameters);
  if (n <= 0) return;
  auto& x = state.lnFactors;
  auto& x0 = state.startLnFactors;

  state.gradientStep = static_cast<Real>(FirstStep);
  double best = Sentinel;
  for (int i = 1; i <= n; ++i) x0[i] = x[i];

  // One offset for all ln-factors; ties keep the earlier, lower offset. An objective
  // that never falls below the sentinel leaves the start vector as it is.
  int kbest = 6;
  for (int k = 1; k <= GridPoints; ++k) {
    for (int i = 1; i <= n; ++i) x[i] = static_cast<Real>(static_cast<double>(x0[i]) + k - 6);
    const double f = objective_.Evaluate(Slots(x, n));
    if (f < best) {
      best = f;
      kbest = k;
    }
  }
  for (int i = 1; i <= n; ++i) x[i] = static_cast<Real>(static_cast<double>(x0[i]) + kbest - 6);

  best = Sentinel;
  state.progressCount = 0;
  const double fret = DFPMIN(Slots(x, n), n, FirstTolerance);
  if (fret < best) {
    best = fret;
    for (int i = 1; i <= n; ++i) x0[i] = x[i];
  }

  // The second, finer pass starts from the first pass's result and works on x0.
  state.gradientStep = static_cast<Real>(SecondStep);
  state.progressCount = 0;
  DFPMIN(Slots(x0, n), n, SecondTolerance);
}

double Optimizer::DFPMIN(std::span<Real> p, int n, double tolerance) {
  Vector pold{};
  Vector g{};
  Vector xi{};
  Vector dg{};
  Matrix H{};

  ComputeGradient(state_, objective_, Slots(p, n), Slots(g, n));
  for (int i = 1; i <= n; ++i) {
    pold[i] = p[i];
    H[i][i] = 1;
    xi[i] = -g[i];
  }

  double fret = 0;
  for (int iteration = 1; iteration <= PassIterations; ++iteration) {
    fret = LineMinimize(Slots(p, n), Slots(xi, n));

    // No parameter moves more than the clamp in one iteration; xi keeps the line's
    // own step for the update.
    bool converged = true;
    for (int i = 1; i <= n; ++i) {
      const double d = std::clamp(static_cast<double>(p[i]) - pold[i], -StepClamp, StepClamp);
      p[i] = static_cast<Real>(pold[i] + d);
      if (std::fabs(static_cast<double>(p[i]) - pold[i]) > tolerance) converged = false;
    }
    if (converged) return fret;

    for (int i = 1; i <= n; ++i) {
      pold[i] = p[i];
      dg[i] = g[i];
    }
    fret = ComputeGradient(state_, objective_, Slots(p, n), Slots(g, n));
    for (int i = 1; i <= n; ++i) dg[i] = static_cast<Real>(static_cast<double>(g[i]) - dg[i]);

    UpdateInverseHessian(H, xi, dg, n);
    MultiplyInto(xi, H, g, n, -1);
  }
  host_.MessageBox("too many iterations in DFPMIN", MessageIcon::None, "");
  return fret;
}

double Optimizer::LineMinimize(std::span<Real> p, std::span<Real> xi) {
  CalibrationState& state = state_;
  const int n = static_cast<int>(p.size()) - 1;
  state.lineDimension = static_cast<Int>(n);
  for (int j = 1; j <= n; ++j) {
    state.lineOrigin[j] = p[j];
    state.lineDirection[j] = xi[j];
  }
  const Bracket bracket = BracketMinimum(0, 1);
  const LineMinimum minimum = BrentMinimize(bracket.a, bracket.b, bracket.c, LineTolerance);
  for (int j = 1; j <= n; ++j) {
    const Real step = static_cast<Real>(xi[j] * minimum.x);
    const Real moved = static_cast<Real>(static_cast<double>(p[j]) + step);
    // A step that overflows moves nothing: no ln-factor is ever left non-finite.
    if (std::isfinite(step) && std::isfinite(moved)) {
      xi[j] = step;
      p[j] = moved;
    } else {
      xi[j] = 0;
    }
  }
  return minimum.f;
}

double Optimizer::LineObjective(double t) {
  CalibrationState& state = state_;
  const int n = state.lineDimension;
  for (int j = 1; j <= n; ++j) {
    state.linePoint[j] = static_cast<Real>(state.lineOrigin[j] + state.lineDirection[j] * t);
  }
  return objective_.Evaluate(Slots(state.linePoint, n));
}

Optimizer::Bracket Optimizer::BracketMinimum(double a, double b) {
  double fa = LineObjective(a);
  double fb = LineObjective(b);
  // Downhill from a to b.
  if (fb > fa) {
    std::swap(a, b);
    std::swap(fa, fb);
  }
  double c = b + Gold * (b - a);
  double fc = LineObjective(c);
  while (fb > fc) {
    // The vertex of the parabola through a, b and c; a flat parabola divides by Tiny.
    const double r = (b - a) * (fb - fc);
    const double q = (b - c) * (fb - fa);
    double u = b - ((b - c) * q - (b - a) * r) / (2 * TransferSign(Max(std::fabs(q - r), Tiny), q - r));
    const double ulim = b + ExtrapolationLimit * (c - b);
    double fu = 0;
    if ((b - u) * (u - c) > 0) {
      fu = LineObjective(u);
      if (fu < fc) {
        return {b, u, c, fb, fu, fc};
      }
      if (fu > fb) {
        return {a, b, u, fa, fb, fu};
      }
      u = c + Gold * (c - b);
      fu = LineObjective(u);
    } else if ((c - u) * (u - ulim) > 0) {
      fu = LineObjective(u);
      if (fu < fc) {
        b = c;
        c = u;
        u = c + Gold * (c - b);
        fb = fc;
        fc = fu;
        fu = LineObjective(u);
      }
    } else if ((u - ulim) * (ulim - c) >= 0) {
      u = ulim;
      fu = LineObjective(u);
    } else {
      u = c + Gold * (c - b);
      fu = LineObjective(u);
    }
    a = b;
    b = c;
    c = u;
    fa = fb;
    fb = fc;
    fc = fu;
  }
  return {a, b, c, fa, fb, fc};
}

Optimizer::LineMinimum Optimizer::BrentMinimize(double ax, double bx, double cx, double tolerance) {
  // The lower end of the interval is held as a 32-bit real.
  Real a = static_cast<Real>(Min(ax, cx));
  double b = Max(ax, cx);
  double x = bx;
  double w = bx;
  double v = bx;
  double fx = LineObjective(x);
  double fw = fx;
  double fv = fx;
  double d = 0;
  double e = 0;
  for (int iteration = 1; iteration <= BrentIterations; ++iteration) {
    const double xm = (a + b) / 2;
    const double tol1 = tolerance * std::fabs(x) + ZeroOffset;
    const double tol2 = 2 * tol1;
    if (std::fabs(x - xm) <= tol2 - (b - a) / 2) return {x, fx};

    bool parabolic = false;
    if (std::fabs(e) > tol1) {
      // A parabola through x, w and v.
      const double r = (x - w) * (fx - fv);
      double q = (x - v) * (fx - fw);
      double p = (x - v) * q - (x - w) * r;
      q = 2 * (q - r);
      if (q > 0) p = -p;
      q = std::fabs(q);
      const double etemp = e;
      e = d;
      const bool refused = std::fabs(p) >= std::fabs(q * etemp / 2) || p <= q * (a - x) || p >= q * (b - x);
      if (!refused) {
        d = p / q;
        const double u = x + d;
        if (u - a < tol2 || b - u < tol2) d = TransferSign(tol1, xm - x);
        parabolic = true;
      }
    }
    if (!parabolic) {
      e = x >= xm ? a - x : b - x;
      d = GoldenSection * e;
    }

    const double u = std::fabs(d) >= tol1 ? x + d : x + TransferSign(tol1, d);
    const double fu = LineObjective(u);
    if (fu <= fx) {
      if (u >= x) {
        a = static_cast<Real>(x);
      } else {
        b = x;
      }
      v = w;
      fv = fw;
      w = x;
      fw = fx;
      x = u;
      fx = fu;
    } else {
      if (u < x) {
        a = static_cast<Real>(u);
      } else {
        b = u;
      }
      if (fu <= fw || w == x) {
        v = w;
        fv = fw;
        w = u;
        fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u;
        fv = fu;
      }
    }
  }
  host_.MessageBox("Brent optimization routine exceed maximum iterations", MessageIcon::None, "");
  return {x, fx};
}

void Optimize(Program& program) {
  ModelObjective objective(program);
  Optimize(program, objective);
}

void Optimize(Program& program, Objective& objective) {
  CalibrationState& state = Calibration(program);
  state.progressCount = 0;
  if (state.parameterCount <= 0) return;
  program.resultsValid = 0;
  Optimizer(state, objective, *program.host).Run();

  // The case takes the fit's result, not the last trial point the passes evaluated.
  const int n = std::min<int>(state.parameterCount, MaxParameters);
  std::span<Real> result = std::span<Real>(state.startLnFactors).first(static_cast<std::size_t>(n) + 1);
  ClampLnFactors(result);
  WriteFactors(program, result);
  engine::SolveModel(program);
}

}  // namespace studies
