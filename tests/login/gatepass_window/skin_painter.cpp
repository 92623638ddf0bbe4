// Draws the login window's pictures at the sizes the window expects and
// writes them as PNG files: `gatepass_skin_painter <folder>`. The PNGs in
// skin/gatepass were made with it; run it again after changing a picture.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <string>

#include "gatepass/login_form_model.h"

namespace {

const QColor kBlue(45, 140, 240);
const QColor kBlueLight(95, 170, 250);
const QColor kGrey(204, 204, 204);
const QColor kIconGrey(153, 153, 153);

QFont Font(int pixels, bool bold = false) {
    QFont f;
    f.setFamilies({"Microsoft YaHei", "WenQuanYi Micro Hei", "sans-serif"});
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Centres the UTF-8 text in the rectangle both ways. The font and pen it sets stay on the painter,
// so code that fills a shape afterwards has to set its own pen again, as the OSEL arrow does.
void Text(QPainter& p, const QRect& r, const char* text, const QColor& colour, int pixels,
          bool bold = false) {
    p.setFont(Font(pixels, bold));
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, QString::fromUtf8(text));
}

// The strokes run from 12 to 22 both ways and so meet at (17, 17), the middle of a 34 by 34
// picture. The picture's size is not passed in, so a close picture of another size needs new
// numbers here.
void Cross(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(12, 12, 22, 22);
    p.drawLine(22, 12, 12, 22);
}

// Chooses the picture by name; a name that matches no branch leaves the image as it came. The
// painter is local and ends with the call, so no pen or brush carries over to the next picture and
// the image is free to be saved.
void Draw(const std::string& name, QImage& img) {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r = img.rect();
    if (name == "101") {
        QLinearGradient g(0, 0, 0, r.height());
        g.setColorAt(0, kBlueLight);
        g.setColorAt(1, kBlue);
        p.fillRect(r, g);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(14, 10, 28, 28));
        p.setBrush(kBlue);
        // Shares its centre (28, 24) with the white disc, which leaves a ring 7 pixels thick; the
        // white bar below then runs from the hole out to the ring's edge at x 42.
        p.drawEllipse(QRect(21, 17, 14, 14));
        p.setBrush(Qt::white);
        p.drawRect(QRect(30, 21, 12, 6));
    } else if (name == "102" || name == "103") {
        p.fillRect(r, name == "102" ? kBlue : kBlueLight);
        Cross(p, Qt::white);
    } else if (name == "104" || name == "105") {
        p.setPen(Qt::NoPen);
        p.setBrush(name == "104" ? kBlue : kBlueLight);
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        Text(p, r, "登录", Qt::white, 18, true);
    } else if (name == "106" || name == "107") {
        p.fillRect(r, Qt::white);
        p.setPen(QPen(name == "106" ? kGrey : kBlue, 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the 1-pixel pen on pixel centres: on a 240 by 36 frame the
        // line runs from 0.5 to 239.5 and fills whole pixels instead of blurring over two.
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    } else if (name == "USER") {
        p.setPen(Qt::NoPen);
        p.setBrush(kIconGrey);
        p.drawEllipse(QRectF(4.5, 1, 8, 8));
        QPainterPath body;
        body.moveTo(1, 18);
        // The curve peaks at (8.5, 12), straight below the head, whose centre is also at x 8.5.
        body.cubicTo(1, 10, 16, 10, 16, 18);
        body.closeSubpath();
        p.drawPath(body);
    } else if (name == "PWD") {
        p.setPen(QPen(kIconGrey, 2));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree from three o'clock, so this is the upper
        // half, ending at y 6. The two lines carry it down to y 9, and the body, drawn later from
        // y 8, covers their ends.
        p.drawArc(QRectF(4, 1, 9, 10), 0, 180 * 16);
        p.drawLine(QPointF(4, 6), QPointF(4, 9));
        p.drawLine(QPointF(13, 6), QPointF(13, 9));
        p.setPen(Qt::NoPen);
        p.setBrush(kIconGrey);
        p.drawRoundedRect(QRectF(1, 8, 15, 11), 2, 2);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(7, 11, 3, 3));
    } else if (name == "CB" || name == "CB_CHECKED") {
        const bool on = name == "CB_CHECKED";
        p.setPen(QPen(on ? kBlue : kGrey, 1));
        p.setBrush(on ? kBlue : QColor(Qt::white));
        p.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 2, 2);
        if (on) {
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(3, 7), QPointF(6, 10), QPointF(11, 4)}));
        }
    } else if (name == "OSEL" || name == "OSEL_HOVER") {
        const QColor c = name == "OSEL" ? QColor(102, 102, 102) : kBlue;
        Text(p, QRect(0, 0, 44, 12), "请选择", c, 11);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(47, 9), QPointF(55, 9), QPointF(51, 4)}));
    } else if (name.rfind("TYPEBOX", 0) == 0) {
        p.fillRect(r, Qt::white);
        p.setPen(QPen(kGrey, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
    } else if (name.rfind("TYPE", 0) == 0) {
        const bool hover = name.find("_HOVER") != std::string::npos;
        p.fillRect(r, hover ? QColor(230, 242, 255) : QColor(Qt::white));
        // The character after "TYPE" picks the caption, so "TYPE3" and "TYPE3_HOVER" share one.
        const char* text = name[4] == '2' ? "刷卡" : name[4] == '3' ? "口令" : "任意字符";
        Text(p, r, text, hover ? kBlue : QColor(51, 51, 51), 13);
    } else if (name == "MSGINFO") {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(0.5, 0.5, 19, 19));
        Text(p, r, "i", Qt::white, 14, true);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // Qt picks its platform plugin when the application object is built, so this must come first;
    // it lets the painter run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<std::string> names = gatepass::PictureNames();
    names.push_back("MSGINFO");
    for (const std::string& name : names) {
        gatepass::TextSize size = gatepass::PictureSize(name);
        if (name == "MSGINFO") size = {20, 20};
        QImage img(size.width, size.height, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. Clearing them also keeps the corners outside the
        // rounded shapes transparent.
        img.fill(Qt::transparent);
        Draw(name, img);
        std::string lower = name;
        // The window looks for lower-case file names, such as cb_checked.png for CB_CHECKED. The
        // cast to unsigned char is needed because tolower is undefined for negative values.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string file = std::string(argv[1]) + "/" + lower + ".png";
        // QImage does not create folders, so a missing one ends the run here with 1; pictures
        // already written stay.
        if (!img.save(QString::fromStdString(file), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
