/*
 * Maps the class names found in a document to functions that create the matching entity. One
 * constant table serves both the name check and the creation, so a name that passes
 * IsEntityClassName can also be created.
 */
#include "drawing/board/entity_factory.h"

#include <array>
#include <utility>

#include "drawing/board/check.h"
#include "drawing/board/circle.h"
#include "drawing/board/cube.h"
#include "drawing/board/fill.h"
#include "drawing/board/image_entity.h"
#include "drawing/board/line.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/polygons.h"
#include "drawing/board/rectangle.h"
#include "drawing/board/text.h"

namespace crest::ink {
namespace {

template <class T>
std::unique_ptr<CEntity> Make() {
    return std::make_unique<T>();
}

using Maker = std::unique_ptr<CEntity> (*)();
// These strings are part of the file format and must equal what ClassName returns for each class.
// A new entity needs a row here, and the array size raised, before documents containing it can
// load.
constexpr std::array<std::pair<std::string_view, Maker>, 10> kClasses{{
    {"CLine", &Make<CLine>},
    {"CLineEx", &Make<CLineEx>},
    {"CCheck", &Make<CCheck>},
    {"CRectangle", &Make<CRectangle>},
    {"CText", &Make<CText>},
    {"CCircle", &Make<CCircle>},
    {"CImageEntity", &Make<CImageEntity>},
    {"CFill", &Make<CFill>},
    {"CCube", &Make<CCube>},
    {"CPolygons", &Make<CPolygons>},
}};

}  // namespace

bool IsEntityClassName(std::string_view name) {
    for (const auto& c : kClasses)
        if (c.first == name) return true;
    return false;
}

// Returns null for an unknown name, so callers check the name first.
std::unique_ptr<CEntity> CreateEntity(std::string_view name) {
    for (const auto& c : kClasses)
        if (c.first == name) return c.second();
    return nullptr;
}

}  // namespace crest::ink
