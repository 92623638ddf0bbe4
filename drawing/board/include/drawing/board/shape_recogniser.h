#pragma once
// The smart pen's shape recogniser: a stroke is either a closed smooth curve
// (answered as its bounding box) or a short list of corner points.

#include <cstdint>
#include <vector>

#include "drawing/board/geometry.h"

namespace crest::ink {

class CCR_ZNB {
  public:
    // Recognises `in` and appends the result points to `out`; always 0.
    int Recognise(const std::vector<Point>& in, std::vector<Point>& out);
    // 1 closed smooth curve, 0 anything else, -1 before the first recognition.
    int GetResult() const { return m_nResult; }

    // The angle at B in whole degrees; 0 when A, B, C form no proper triangle.
    static std::int32_t AngleAt(Point a, Point b, Point c);

    std::vector<Point> m_input;
    std::vector<Point> m_output;
    std::vector<std::int32_t> m_angles;
    std::int32_t m_nStep = 3;
    std::int32_t m_nCoarseAngle = 120;
    std::int32_t m_nFineAngle = 160;
    std::int32_t m_nResult = -1;
    std::int32_t m_nCooldown = 10;
    std::int32_t m_nCloseDistance = 20;
    std::int32_t m_bAcute = 0;

  private:
    void FindCorners(int a, int t);
    void CheckClosed();
    void Finish();
    double EndDistance() const;
};

}  // namespace crest::ink
