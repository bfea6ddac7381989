/*
 * Draws a fixed picture with QPainter, so no image file is loaded, and hands out the one finished
 * copy. Later shapes cover earlier ones: the white snow has to follow the blue mountains.
 */
#include "app/verbandslogo.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage zeichnen()
{
    QImage bild(279, 186, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blau(0x1f, 0x4e, 0x8c);

    p.setPen(QPen(blau, 6));
    p.setBrush(Qt::NoBrush);
    // The 6 pixel pen straddles this outline, so the frame reaches from 1 to 278 across and 1 to
    // 185 down, just inside the image.
    p.drawRoundedRect(QRectF(4, 4, 271, 178), 18, 18);

    // Three peaks with snow on their tops.
    QPainterPath berge;
    berge.moveTo(20, 150);
    berge.lineTo(85, 60);
    berge.lineTo(120, 100);
    berge.lineTo(160, 35);
    berge.lineTo(215, 110);
    berge.lineTo(235, 90);
    berge.lineTo(260, 150);
    berge.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(blau);
    p.drawPath(berge);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF{{160, 35}, {182, 65}, {168, 58}, {158, 70}, {148, 60}, {139, 64}});
    p.drawPolygon(QPolygonF{{85, 60}, {100, 81}, {88, 76}, {80, 84}, {72, 78}});

    // A ski track across the foot.
    p.setPen(QPen(QColor(0xc8, 0x10, 0x2e), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(40, 166), QPointF(240, 166));
    return bild;
}

} // namespace

const QImage& Verbandslogo()
{
    // Painted on the first call; later calls return this same image.
    static const QImage bild = zeichnen();
    return bild;
}
