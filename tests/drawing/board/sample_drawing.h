/*
 * Fills a CDrawDoc with ten entities and, on request, a small snapshot. FillSample builds an
 * entity as a unique_ptr, sets fields on it directly, some of them through Pen, and moves it into
 * the document's list, after which the local pointer is empty. SamplePng supplies the encoded
 * bytes for the picture entity, which receives them together with the pixels decoded from them.
 * The polygon takes its side count from the global g_nPolygonSides, which is still 5 when
 * FillSample returns.
 */
#pragma once
// A drawing with one entity of every class and a small snapshot, for the
// document tests, the fixtures and the fuzz corpus.

#include <QImage>
#include <memory>

#include "drawing/board/check.h"
#include "drawing/board/circle.h"
#include "drawing/board/cube.h"
#include "drawing/board/draw_doc.h"
#include "drawing/board/entity_globals.h"
#include "drawing/board/fill.h"
#include "drawing/board/image_entity.h"
#include "drawing/board/line.h"
#include "drawing/board/line_ex.h"
#include "drawing/board/polygons.h"
#include "drawing/board/rectangle.h"
#include "drawing/board/text.h"
#include "platform/gfx/image_codec.h"

namespace crest::ink::testing {

inline void Pen(CEntity& e, ColorRef colour, int width, int mask, int reserved) {
    e.m_crColor = colour;
    e.m_nWidth = width;
    e.m_bMaskPen = mask;
    e.m_nReserved = reserved;
}

inline std::vector<std::uint8_t> SamplePng() {
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(QColor(10, 200, 30));
    std::vector<std::uint8_t> bytes;
    gfx::EncodeImage(img, gfx::ImageFormat::kPng, &bytes);
    return bytes;
}

// Adds, oldest first: line, stroke, mark, rectangle, text, ellipse, picture,
// block, cube, pentagon. The list then holds them newest first.
inline void FillSample(CDrawDoc& doc, bool withSnapshot = true) {
    if (withSnapshot) {
        QImage snap(4, 3, QImage::Format_RGB32);
        // The twelve pixels get twelve different colours, so a swapped row or column shows. The
        // products stay below 256: pixel (3, 2) becomes red 180, green 200, blue 7.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) snap.setPixel(x, y, qRgb(x * 60, y * 100, 7));
        doc.SetSnapshot(snap);
    }
    CEntityList& list = doc.m_entities;
    auto line = std::make_unique<CLine>(Point{10, 20}, Point{110, 20}, nullptr);
    Pen(*line, 0x0000FF, 3, 0, 0);
    list.AddEntity(std::move(line));

    auto stroke =
        std::make_unique<CLineEx>(std::vector<Point>{{5, 5}, {6, 9}, {12, 30}, {40, 31}}, nullptr);
    // Of the pens set in this function, this one alone has the mask flag on and a reserved value
    // other than 0, here a negative one.
    Pen(*stroke, 0x00FF00, 5, 1, -7);
    list.AddEntity(std::move(stroke));

    auto mark = std::make_unique<CCheck>(Point{200, 210}, CCheck::kHalfRight, nullptr);
    mark->m_nSize = 40;
    list.AddEntity(std::move(mark));

    auto rect = std::make_unique<CRectangle>(Point{30, 40}, Point{90, 80}, Point{12, 14}, nullptr);
    Pen(*rect, 0x112233, 2, 0, 0);
    list.AddEntity(std::move(rect));

    auto text = std::make_unique<CText>(Point{300, 40}, Point{500, 90}, "课堂 notes ✓");
    LogFont lf;
    lf.lfHeight = -24;
    lf.lfWidth = 0;
    lf.lfEscapement = 1;
    lf.lfOrientation = 2;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    lf.lfStrikeOut = 1;
    lf.lfCharSet = 134;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 34;
    lf.lfFaceName = u"宋体";
    text->SetLogFont(lf);
    Pen(*text, 0xABCDEF, 1, 0, 0);
    list.AddEntity(std::move(text));

    auto circle = std::make_unique<CCircle>(Point{50, 60}, Point{150, 120}, nullptr);
    // Centre and radius do not follow from the corners, whose middle is (100, 90). Code that
    // recomputed them instead of keeping the stored values would give a different result.
    circle->m_ptCenter = {3, 4};
    circle->m_dRadius = 2.5;
    Pen(*circle, 0x445566, 4, 0, 0);
    list.AddEntity(std::move(circle));

    // The corners span 3 by 2, the size of the picture from SamplePng.
    auto image = std::make_unique<CImageEntity>(Point{400, 300}, Point{403, 302}, nullptr);
    {
        std::vector<std::uint8_t> png = SamplePng();
        QImage picture;
        gfx::DecodeImage(png.data(), png.size(), &picture);
        image->m_pViewer->SetPicture(picture, png);
    }
    list.AddEntity(std::move(image));

    auto fill = std::make_unique<CFill>(Point{0, 0}, Point{640, 480}, Point{}, nullptr);
    list.AddEntity(std::move(fill));

    auto cube = std::make_unique<CCube>(Point{600, 500}, Point{700, 600});
    Pen(*cube, 0x000080, 2, 0, 0);
    list.AddEntity(std::move(cube));

    // Set before the vertices go in, since AddVertex goes by this number: the fifth of the five
    // calls below completes the polygon.
    g_nPolygonSides = 5;
    auto poly = std::make_unique<CPolygons>();
    for (Point p : {Point{0, 0}, Point{50, 0}, Point{60, 40}, Point{25, 70}, Point{-10, 40}})
        poly->AddVertex(p, 0, 0);
    list.AddEntity(std::move(poly));
}

}  // namespace crest::ink::testing
