// An effector that moves its target (its parent) along a path at a speed: straight from point to
// point, or along an open uniform B-spline sampled into short steps. The speed changes by a
// constant acceleration and by timed changes spread over some seconds. At the end of the path it
// starts again (cyclic), or places the target on the last point, stops itself and runs its end
// action.
//
// Attach it to the target, set the velocity and the end action, add the points, then add it to
// the entity manager; it starts moving at its first update.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Entities/Effector.h"
#include "Framework/Engine/hgeVector.h"

class PathMoveEffector : public TessikFramework::CEffector {
public:
    enum SmoothType {
        PST_STRAIGHT = 0,  // straight lines through the points
        PST_BSPLINE = 1,   // the B-spline samples
    };

    typedef std::function<void()> EndAction;

    // Points and samples empty; the target is placed on the start at the first update. A
    // resolution below 1 is taken as 1.
    PathMoveEffector(int smoothType, bool cyclic, bool joinEnds, int resolution, float velocity,
                     float acceleration, int order);
    // The settings and points of a path description. A missing file is logged and leaves the
    // defaults with no points; a broken one is logged and keeps what was read before the fault.
    explicit PathMoveEffector(const std::string& fileName);
    ~PathMoveEffector() override;

    void Update(float dt) override;

    // Discards the samples, which the next update builds again; the segment index stays.
    void AddPoint(float x, float y);

    float GetVelocity() const { return m_velocity; }
    void SetVelocity(float velocity) { m_velocity = velocity; }
    float GetAcceleration() const { return m_acceleration; }
    void SetAcceleration(float acceleration) { m_acceleration = acceleration; }

    // Spreads delta over the next time seconds, replacing a change in progress. Warns when the
    // velocity would end below 0 with nothing to raise it again, and applies it anyway.
    void SetVelocityBy(float delta, float time);
    void SetAccelerationBy(float delta, float time);

    const std::vector<hgeVector>& GetPoints() const { return m_points; }
    const std::vector<hgeVector>& GetSmoothPoints() const { return m_samples; }

    // The length of the straight path or of the samples (built first when missing); 0 for any
    // other smooth type.
    float GetPathLength();

    // Run once when a path that is not cyclic ends; empty by default.
    void SetEndAction(EndAction action) { m_endAction = std::move(action); }
    const EndAction& GetEndAction() const { return m_endAction; }

    // The index of the path point the target passed last; -1 before the first update.
    int GetSegment() const { return m_segment; }
    int GetSmoothType() const { return m_smoothType; }
    bool IsCyclic() const { return m_cyclic; }
    bool IsJoinEnds() const { return m_joinEnds; }
    int GetResolution() const { return m_resolution; }
    int GetOrder() const { return m_order; }

protected:
    // Samples the B-spline through the points (closed through the midpoint of the ends when
    // they are joined) and places the target on the first sample.
    void BuildSmoothPath();

private:
    // The points for straight movement, the samples for the B-spline, null for any other type.
    const std::vector<hgeVector>* GetPath() const;
    void Walk(const std::vector<hgeVector>& path, float distance);
    // Moves the target to the point and tells its subtree.
    void PlaceTarget(const hgeVector& point);

    EndAction m_endAction;
    std::vector<hgeVector> m_points;
    std::vector<hgeVector> m_samples;
    int m_segment = -1;
    float m_velocity = 0;
    float m_velocityChange = 0;
    float m_velocityChangeTime = 0;
    float m_acceleration = 0;
    float m_accelerationChange = 0;
    float m_accelerationChangeTime = 0;
    int m_order = 4;
    int m_resolution = 64;
    int m_smoothType = PST_STRAIGHT;
    bool m_cyclic = false;
    bool m_joinEnds = false;

    PathMoveEffector(const PathMoveEffector&) = delete;
    PathMoveEffector& operator=(const PathMoveEffector&) = delete;
};

// The open uniform B-spline, evaluated with the Cox-de Boor recursion. The controls are
// P0 ... Pn; order t (4 = cubic); the parameter runs from 0 to n - t + 2.

// The knots u0 ... u(n+t).
std::vector<int> BSplineKnots(int n, int order);
// The blend N(k, t, v) over the knots.
double BSplineBlend(int k, int order, double v, const std::vector<int>& knots);
// The point at parameter v.
hgeVector BSplinePoint(const std::vector<hgeVector>& controls, int order, double v,
                       const std::vector<int>& knots);
// Appends resolution samples from P0 to exactly Pn. When the parameter range is empty (fewer
// controls than the order, or an order below 1) the controls themselves are appended, a straight
// path; a resolution of 1 or less gives the last control alone.
void BSplineCurve(const std::vector<hgeVector>& controls, int order, int resolution,
                  std::vector<hgeVector>& samples);
