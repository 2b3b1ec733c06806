// Double-precision points, segments and arcs with which the chart drawing tools decide whether the
// pointer touches a drawn line or arc. Plain values; any thread.
#pragma once

struct GeoPoint3D {
  double x = 0, y = 0, z = 0;
  int valid = 0;

  GeoPoint3D() = default;
  GeoPoint3D(double px, double py, double pz) : x(px), y(py), z(pz), valid(1) {}

  void Set(double px, double py, double pz) { x = px, y = py, z = pz, valid = 1; }
  void Zero() { Set(0, 0, 0); }
  double Length() const;
  double DistanceTo(const GeoPoint3D& q) const;
  // Direction in the drawing plane, radians in [0, 2π) from +x towards +y.
  double PlaneAngle() const;
};

GeoPoint3D GeoMinCorner(const GeoPoint3D& a, const GeoPoint3D& b);
GeoPoint3D GeoMaxCorner(const GeoPoint3D& a, const GeoPoint3D& b);

struct GeoLineSegment {
  GeoPoint3D p0, p1, boxMin, boxMax;

  void Set(float x1, float y1, float x2, float y2);
  // 1e10 for a segment too short to have a direction.
  double DistanceToPoint(const GeoPoint3D& q) const;
};

struct GeoArc {
  GeoPoint3D centre;
  double radius = 0, startAngle = 0, endAngle = 0;
  GeoPoint3D startPoint, endPoint, boxMin, boxMax;

  void Set(const GeoPoint3D& c, double r, double start, double end);
};
