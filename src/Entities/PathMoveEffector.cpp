#include "Entities/PathMoveEffector.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Entities/PathMoveParser.h"
#include "Framework/GameLog.h"

namespace {

// Far past any path the game draws; a description asking for more would only exhaust memory
// (samples) or time (the blend table grows with the square of the order).
const int kMaxResolution = 1 << 16;
const int kMaxOrder = 32;

// The engine's fast inverse square root with one Newton step: never above the true value, and
// at most 0.18 percent below it.
const float kFastRootError = 0.002f;

float InvSqrt(float x) {
    const float half = 0.5f * x;
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = 0x5f3759df - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    return y * (1.5f - half * y * y);
}

float Distance(const hgeVector& a, const hgeVector& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

float PolylineLength(const std::vector<hgeVector>& path) {
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i) length += Distance(path[i - 1], path[i]);
    return length;
}

// The knot at index j: clamped to the ends, so the curve starts at P0 and ends at Pn.
int Knot(int j, int n, int order) {
    if (j < order) return 0;
    if (j <= n) return j - order + 1;
    return n - order + 2;
}

// Adds this update's share of a timed change: all that is left once its time runs out.
void ApplyChange(float& value, float& left, float& time, float dt) {
    if (left == 0) return;
    if (time <= dt) {
        value += left;
        left = time = 0;
        return;
    }
    const float part = left * dt / time;
    value += part;
    left -= part;
    time -= dt;
}

}  // namespace

std::vector<int> BSplineKnots(int n, int order) {
    std::vector<int> knots;
    if (n < 0 || order < 1) return knots;
    knots.reserve(n + order + 1);
    for (int j = 0; j <= n + order; ++j) knots.push_back(Knot(j, n, order));
    return knots;
}

double BSplineBlend(int k, int order, double v, const std::vector<int>& knots) {
    if (k < 0 || order < 1 || k + order >= static_cast<int>(knots.size())) return 0;
    // Built level by level rather than by plain recursion, which would cost 2^order calls.
    std::vector<double> level(order);
    for (int i = 0; i < order; ++i) level[i] = (knots[k + i] <= v && v < knots[k + i + 1]) ? 1.0 : 0.0;
    for (int t = 2; t <= order; ++t) {
        for (int i = 0; i + t <= order; ++i) {
            const int j = k + i;
            double sum = 0;
            const double left = knots[j + t - 1] - knots[j];
            if (left != 0) sum += (v - knots[j]) / left * level[i];
            const double right = knots[j + t] - knots[j + 1];
            if (right != 0) sum += (knots[j + t] - v) / right * level[i + 1];
            level[i] = sum;
        }
    }
    return level[0];
}

hgeVector BSplinePoint(const std::vector<hgeVector>& controls, int order, double v, const std::vector<int>& knots) {
    const int n = static_cast<int>(controls.size()) - 1;
    hgeVector point;
    if (n < 0 || order < 1 || static_cast<int>(knots.size()) != n + order + 1) return point;
    // Only the blends of k = span - order + 1 ... span are not 0 at v; they are built together,
    // one order at a time, so a sample costs order squared steps.
    int span = -1;
    for (int j = order - 1; j <= n; ++j)
        if (knots[j] <= v && v < knots[j + 1]) span = j;
    if (span < 0) return point;
    const int first = span - order + 1;
    std::vector<double> blend(order, 0.0);
    blend[order - 1] = 1.0;
    for (int t = 2; t <= order; ++t) {
        for (int i = 0; i < order; ++i) {
            const int k = first + i;
            double sum = 0;
            const double left = knots[k + t - 1] - knots[k];
            if (left != 0) sum += (v - knots[k]) / left * blend[i];
            const double next = i + 1 < order ? blend[i + 1] : 0.0;
            const double right = knots[k + t] - knots[k + 1];
            if (right != 0) sum += (knots[k + t] - v) / right * next;
            blend[i] = sum;
        }
    }
    double x = 0, y = 0;
    for (int i = 0; i < order; ++i) {
        x += blend[i] * controls[first + i].x;
        y += blend[i] * controls[first + i].y;
    }
    point.x = static_cast<float>(x);
    point.y = static_cast<float>(y);
    return point;
}

void BSplineCurve(const std::vector<hgeVector>& controls, int order, int resolution, std::vector<hgeVector>& samples) {
    if (controls.empty()) return;
    const int n = static_cast<int>(controls.size()) - 1;
    if (resolution <= 1) {
        samples.push_back(controls.back());
        return;
    }
    // The order is checked first: a very negative one would overflow the range.
    if (order < 1 || n - order + 2 <= 0) {
        samples.insert(samples.end(), controls.begin(), controls.end());
        return;
    }
    const int range = n - order + 2;
    const std::vector<int> knots = BSplineKnots(n, order);
    const double step = static_cast<double>(range) / (resolution - 1);
    double v = 0;
    for (int i = 0; i < resolution - 1; ++i) {
        samples.push_back(BSplinePoint(controls, order, v, knots));
        v += step;
    }
    samples.push_back(controls.back());
}

PathMoveEffector::PathMoveEffector(int smoothType, bool cyclic, bool joinEnds, int resolution, float velocity,
                                   float acceleration, int order)
    : m_velocity(velocity),
      m_acceleration(acceleration),
      m_order(order),
      m_resolution(resolution < 1 ? 1 : resolution),
      m_smoothType(smoothType),
      m_cyclic(cyclic),
      m_joinEnds(joinEnds) {}

PathMoveEffector::PathMoveEffector(const std::string& fileName) {
    PathMoveParser parser;
    TessikFramework::ParseXMLFile(fileName, parser);
    m_resolution = parser.resolution;
    m_velocity = parser.velocity;
    m_acceleration = parser.acceleration;
    m_order = parser.order;
    m_smoothType = parser.smoothType;
    m_cyclic = parser.cyclic;
    m_joinEnds = parser.joinEnds;
    if (m_resolution < 1) m_resolution = 1;  // as the constructor takes it: the last point alone
    if (m_resolution > kMaxResolution) {
        GetGameLog()->Warning("PathMoveEffector: resolution " + std::to_string(m_resolution) + " in " + fileName +
                              " is out of range, 64 is used");
        m_resolution = 64;
    }
    if (m_order > kMaxOrder) {
        GetGameLog()->Warning("PathMoveEffector: order " + std::to_string(m_order) + " in " + fileName +
                              " is out of range, 4 is used");
        m_order = 4;
    }
    for (const hgeVector& point : parser.points) AddPoint(point.x, point.y);
}

PathMoveEffector::~PathMoveEffector() = default;

void PathMoveEffector::AddPoint(float x, float y) {
    m_points.push_back(hgeVector(x, y));
    m_samples.clear();
}

void PathMoveEffector::SetVelocityBy(float delta, float time) {
    if (m_velocity + delta < 0 && m_acceleration <= 0)
        GetGameLog()->Warning(
            "PathMoveEffector::SetVelocityBy - target velocity will be less than zero\t\t\t\t\tif nothing more "
            "will change");
    m_velocityChange = delta;
    m_velocityChangeTime = time;
}

void PathMoveEffector::SetAccelerationBy(float delta, float time) {
    m_accelerationChange = delta;
    m_accelerationChangeTime = time;
}

float PathMoveEffector::GetPathLength() {
    if (m_smoothType == PST_STRAIGHT) return PolylineLength(m_points);
    if (m_smoothType == PST_BSPLINE) {
        if (m_samples.empty() && !m_points.empty()) BuildSmoothPath();
        return PolylineLength(m_samples);
    }
    return 0;
}

void PathMoveEffector::PlaceTarget(const hgeVector& point) {
    if (TessikFramework::CEntity* target = GetTarget()) target->SetXY(point.x, point.y);
}

void PathMoveEffector::BuildSmoothPath() {
    if (m_points.empty()) return;
    m_samples.clear();
    if (m_joinEnds) {
        // The closed curve runs from the midpoint of the ends through the points back to it.
        const hgeVector middle = (m_points.front() + m_points.back()) * 0.5f;
        std::vector<hgeVector> controls;
        controls.reserve(m_points.size() + 2);
        controls.push_back(middle);
        controls.insert(controls.end(), m_points.begin(), m_points.end());
        controls.push_back(middle);
        BSplineCurve(controls, m_order, m_resolution, m_samples);
    } else {
        BSplineCurve(m_points, m_order, m_resolution, m_samples);
    }
    if (!m_samples.empty()) PlaceTarget(m_samples.front());
}

const std::vector<hgeVector>* PathMoveEffector::GetPath() const {
    if (m_smoothType == PST_STRAIGHT) return &m_points;
    if (m_smoothType == PST_BSPLINE) return &m_samples;
    return nullptr;
}

void PathMoveEffector::Walk(const std::vector<hgeVector>& path, float distance) {
    TessikFramework::CEntity* target = GetTarget();
    if (!target || path.empty()) return;
    const int count = static_cast<int>(path.size());
    // A cyclic path whose steps all have length 0 would spend nothing: one pass per update.
    int passed = 0;
    while (distance > 0) {
        const hgeVector position(target->GetX(), target->GetY());
        const hgeVector& aim = path[m_segment + 1 < count ? m_segment + 1 : count - 1];
        const hgeVector delta = aim - position;
        const float squared = delta.x * delta.x + delta.y * delta.y;
        const float length = std::sqrt(squared);
        // Every step falls short by up to the fast root's error, so an aim that much past the
        // step counts as reached; else a path of whole steps would take an extra sliver step.
        if (length * (1 - kFastRootError) > distance) {
            const hgeVector step = delta * (InvSqrt(squared) * distance);
            target->SetXY(position.x + step.x, position.y + step.y);
            return;
        }
        // The target stays short of the point it reached, and the rest goes towards the next aim.
        ++m_segment;
        distance -= length;
        if (m_segment >= count) {
            if (!m_cyclic) {
                PlaceTarget(path.back());
                Stop();
                // A copy, so an action that replaces this one runs to its end.
                if (EndAction action = m_endAction) action();
                return;
            }
            m_segment = 0;
        }
        if (++passed > count) return;
    }
}

void PathMoveEffector::Update(float dt) {
    if (m_points.empty()) return;
    if (m_smoothType != PST_STRAIGHT && m_samples.empty()) BuildSmoothPath();
    const float speed = m_velocity;
    if (const std::vector<hgeVector>* path = GetPath()) {
        if (!path->empty()) {
            if (m_segment < 0) {
                m_segment = 0;
                PlaceTarget(path->front());
            }
            Walk(*path, speed * dt);
        }
    }

    m_velocity += m_acceleration * dt;
    ApplyChange(m_velocity, m_velocityChange, m_velocityChangeTime, dt);
    ApplyChange(m_acceleration, m_accelerationChange, m_accelerationChangeTime, dt);
}
