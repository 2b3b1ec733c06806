#include "GridGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kFar = 1e10;

GeoPoint3D Sub(const GeoPoint3D& a, const GeoPoint3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const GeoPoint3D& a, const GeoPoint3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
GeoPoint3D Scale(const GeoPoint3D& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
GeoPoint3D Cross(const GeoPoint3D& a, const GeoPoint3D& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

double GeoPoint3D::Length() const { return valid ? std::sqrt(x * x + y * y + z * z) : 0.0; }

double GeoPoint3D::DistanceTo(const GeoPoint3D& q) const {
  if (!valid || !q.valid) return kFar;
  return Sub(*this, q).Length();
}

double GeoPoint3D::PlaneAngle() const {
  const double len = Length();
  if (!valid || len <= 1e-6) return 0.0;
  const double c = x / len;
  double angle = c >= 1 ? 0.0 : (c < -1 ? std::numbers::pi : std::acos(c));
  if (y < 0) angle = 2 * std::numbers::pi - angle;
  return angle;
}

GeoPoint3D GeoMinCorner(const GeoPoint3D& a, const GeoPoint3D& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

GeoPoint3D GeoMaxCorner(const GeoPoint3D& a, const GeoPoint3D& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

void GeoLineSegment::Set(float x1, float y1, float x2, float y2) {
  p0.Set(x1, y1, 0);
  p1.Set(x2, y2, 0);
  boxMin = GeoMinCorner(p0, p1);
  boxMax = GeoMaxCorner(p0, p1);
}

double GeoLineSegment::DistanceToPoint(const GeoPoint3D& q) const {
  const double d0 = q.DistanceTo(p0);
  if (d0 < 1e-4) return d0;
  const double d1 = q.DistanceTo(p1);
  if (d1 < 1e-4) return d1;
  const GeoPoint3D v = Sub(p1, p0), w = Sub(p0, p1), a = Sub(q, p0), b = Sub(q, p1);
  const double lv = v.Length(), lw = w.Length();
  if (lv < 1e-6 || lw < 1e-6) return kFar;
  const GeoPoint3D pa = Scale(v, Dot(a, v) / (lv * lv));
  const GeoPoint3D pb = Scale(w, Dot(b, w) / (lw * lw));
  // Seen from both ends, so a point behind either end fails one of the two tests.
  if (pa.Length() > lv || pb.Length() > lw) return std::min(d0, d1);
  return Cross(a, v).Length() / lv;
}

void GeoArc::Set(const GeoPoint3D& c, double r, double start, double end) {
  centre = c;
  radius = r;
  startAngle = start;
  endAngle = end;
  startPoint.Set(c.x + r * std::cos(start), c.y + r * std::sin(start), c.z);
  endPoint.Set(c.x + r * std::cos(end), c.y + r * std::sin(end), c.z);
  if (std::fabs(end - start) < 0.001) {
    boxMin.Set(c.x - r, c.y - r, 0);
    boxMax.Set(c.x + r, c.y + r, 0);
    return;
  }
  boxMin = GeoMinCorner(startPoint, endPoint);
  boxMax = GeoMaxCorner(startPoint, endPoint);
  boxMin.z = boxMax.z = 0;
  const bool reversed = start > end - 1e-12;
  const auto passes = [&](double theta) { return reversed ? (end > theta || start < theta) : (start < theta && theta < end); };
  constexpr double pi = std::numbers::pi;
  if (passes(pi)) boxMin.x = std::min(boxMin.x, c.x - r);
  if (reversed) boxMax.x = std::max(boxMax.x, c.x + r);
  if (passes(3 * pi / 2)) boxMin.y = std::min(boxMin.y, c.y - r);
  if (passes(pi / 2)) boxMax.y = std::max(boxMax.y, c.y + r);
}
