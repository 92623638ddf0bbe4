/*
 * Reduces a freehand stroke to its corner points and decides whether it is a closed, smooth shape.
 * Recognise runs FindCorners twice: the coarse pass feeds CheckClosed, which sets m_nResult, and
 * the fine pass produces the points handed out. Finish then joins nearly touching ends or, for a
 * smooth closed shape, replaces the points by a bounding box.
 */
#include "drawing/board/shape_recogniser.h"

#include <algorithm>
#include <cmath>

namespace crest::ink {
namespace {
double Distance(Point p, Point q) {
    const double dx = static_cast<double>(p.x) - q.x, dy = static_cast<double>(p.y) - q.y;
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

// The angle at b in whole degrees, by the law of cosines: (0,0), (10,0), (10,10) gives 90. It is 0
// when the sides form no proper triangle, as with coincident points, and FindCorners takes 0 as no
// corner.
std::int32_t CCR_ZNB::AngleAt(Point a, Point b, Point c) {
    const double g = Distance(a, b), h = Distance(b, c), l = Distance(a, c);
    if (l >= g + h || h >= g + l || g >= h + l) return 0;
    const double cosine = (g * g + h * h - l * l) / (2 * g * h);
    return static_cast<std::int32_t>(std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / 3.14159);
}

void CCR_ZNB::FindCorners(int a, int t) {
    m_output.clear();
    m_angles.clear();
    const int n = static_cast<int>(m_input.size());
    int cooldown = 0;
    for (int i = 0; i < n; ++i) {
        if (i == 0) m_output.push_back(m_input[0]);
        if (i == n - 1) m_output.push_back(m_input[n - 1]);
        if (i < 2 * a) continue;
        const std::int32_t angle = AngleAt(m_input[i - 2 * a], m_input[i - a], m_input[i]);
        m_angles.push_back(angle);
        if (angle > 0 && angle < 90) m_bAcute = 1;
        // After a corner the next m_nCooldown points cannot add another, so one bend is not
        // reported several times. Their angles still count towards m_bAcute.
        if (cooldown != 0) {
            if (++cooldown > m_nCooldown) cooldown = 0;
        } else if (angle != 0 && angle < t) {
            m_output.push_back(m_input[i - a]);
            cooldown = 1;
        }
    }
}

double CCR_ZNB::EndDistance() const {
    return m_output.empty() ? 0.0 : Distance(m_output.front(), m_output.back());
}

void CCR_ZNB::CheckClosed() {
    if (EndDistance() > m_nCloseDistance) {
        m_nResult = 0;
    } else if (m_bAcute) {
        m_bAcute = 0;
        m_nResult = 0;
    } else {
        // Two points mean that the coarse pass found the ends and no corner between them.
        m_nResult = m_output.size() == 2 ? 1 : 0;
    }
}

void CCR_ZNB::Finish() {
    if (!m_output.empty() && EndDistance() < m_nCloseDistance) m_output.back() = m_output.front();
    if (m_nResult == 1 && !m_input.empty()) {
        Point lo = m_input.front(), hi = m_input.front();
        for (const Point& p : m_input) {
            lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y);
            hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y);
        }
        // The two points are the box's smallest and largest corners: (3,9), (8,2), (5,5) gives
        // (3,2) and (8,9).
        m_output = {lo, hi};
    }
}

// Points are appended to out, not assigned. The return value is 0 on both paths; the verdict is
// left in m_nResult.
int CCR_ZNB::Recognise(const std::vector<Point>& in, std::vector<Point>& out) {
    // Each stroke starts afresh: an acute angle left by the previous one must
    // not make this one fail.
    m_bAcute = 0;
    m_input.insert(m_input.end(), in.begin(), in.end());
    if (m_input.empty()) {
        m_nResult = 0;
        return 0;
    }
    FindCorners(m_nStep, m_nCoarseAngle);
    CheckClosed();
    m_output.clear();
    m_angles.clear();
    // This pass replaces the corners but not the verdict, which CheckClosed took from the coarse
    // pass.
    FindCorners(m_nStep, m_nFineAngle);
    Finish();
    out.insert(out.end(), m_output.begin(), m_output.end());
    m_input.clear();
    m_output.clear();
    m_angles.clear();
    return 0;
}

}  // namespace crest::ink
