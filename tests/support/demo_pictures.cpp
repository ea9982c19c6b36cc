#include "demo_pictures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <mutex>

namespace qm::test {

namespace {

void drawBoard(QPainter& p, const QColor& paper)
{
    p.fillRect(0, 0, demoDiagramWidth, demoDiagramHeight, paper);
    p.setPen(QPen(paper.darker(115), 2));
    p.drawRect(1, 1, demoDiagramWidth - 2, demoDiagramHeight - 2);
}

// A plant cell: its wall and membrane, the nucleus with its nucleolus, a vacuole and chloroplasts.
void drawPlantCell(QPainter& p)
{
    drawBoard(p, QColor(0xF4, 0xF8, 0xEE));
    const QRectF wall(40, 25, 240, 170);
    p.setPen(QPen(QColor(0x4E, 0x7D, 0x2A), 6));
    p.setBrush(QColor(0xDC, 0xEF, 0xC8));
    p.drawRoundedRect(wall, 26, 26);
    p.setPen(QPen(QColor(0x7A, 0xA8, 0x4E), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(wall.adjusted(9, 9, -9, -9), 20, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB9, 0xDD, 0xF0));
    p.drawRoundedRect(QRectF(120, 60, 110, 90), 30, 30); // the vacuole
    p.setBrush(QColor(0x9B, 0x6B, 0xC9));
    p.drawEllipse(QRectF(68, 58, 46, 46)); // the nucleus
    p.setBrush(QColor(0x5E, 0x3A, 0x8C));
    p.drawEllipse(QRectF(84, 74, 14, 14));
    p.setBrush(QColor(0x3F, 0x9B, 0x3A));
    for (const QPointF& at :
         {QPointF(80, 140), QPointF(110, 162), QPointF(240, 70), QPointF(250, 150), QPointF(175, 168)}) {
        p.save();
        p.translate(at);
        p.rotate(at.x());
        p.drawEllipse(QRectF(-14, -7, 28, 14));
        p.restore();
    }
}

// A leaf with its midrib and veins.
void drawLeaf(QPainter& p)
{
    drawBoard(p, QColor(0xFF, 0xFB, 0xF0));
    QPainterPath leaf;
    leaf.moveTo(45, 170);
    leaf.cubicTo(70, 40, 210, 20, 285, 40);
    leaf.cubicTo(270, 120, 160, 200, 45, 170);
    p.setPen(QPen(QColor(0x2F, 0x6B, 0x2F), 3));
    p.setBrush(QColor(0x6C, 0xB8, 0x4C));
    p.drawPath(leaf);
    p.setPen(QPen(QColor(0xE4, 0xF2, 0xD0), 3));
    p.drawLine(QPointF(45, 170), QPointF(275, 45));
    p.setPen(QPen(QColor(0xE4, 0xF2, 0xD0), 2));
    for (int i = 1; i <= 5; ++i) {
        const QPointF on(45 + i * 38, 170 - i * 21);
        p.drawLine(on, on + QPointF(-6, -24 + i * 2));
        p.drawLine(on, on + QPointF(16, 20 - i * 2));
    }
    p.setPen(QPen(QColor(0x7A, 0x4E, 0x24), 5));
    p.drawLine(QPointF(45, 170), QPointF(22, 196)); // the stalk
}

// A bar chart of five results on a grid.
void drawBarChart(QPainter& p)
{
    drawBoard(p, QColor(0xF6, 0xF7, 0xFB));
    p.setPen(QPen(QColor(0xD5, 0xD9, 0xE4), 1));
    for (int y = 40; y <= 180; y += 35)
        p.drawLine(40, y, 290, y);
    p.setPen(QPen(QColor(0x44, 0x4B, 0x5A), 2));
    p.drawLine(40, 25, 40, 185);
    p.drawLine(40, 185, 295, 185);
    const std::array<int, 5> heights{{70, 120, 95, 145, 60}};
    const std::array<QColor, 5> colours{{QColor(0x3B, 0x82, 0xF6), QColor(0x10, 0xB9, 0x81),
                                         QColor(0xF5, 0x9E, 0x0B), QColor(0xEF, 0x44, 0x44),
                                         QColor(0x8B, 0x5C, 0xF6)}};
    p.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < heights.size(); ++i) {
        p.setBrush(colours[i]);
        p.drawRect(QRectF(58 + double(i) * 46, 185 - heights[i], 30, heights[i]));
    }
}

// A right-angled triangle with its right angle marked and its height dashed.
void drawTriangle(QPainter& p)
{
    drawBoard(p, QColor(0xFD, 0xF7, 0xF2));
    const QPolygonF triangle{QPointF(60, 180), QPointF(270, 180), QPointF(60, 40)};
    p.setPen(QPen(QColor(0xC2, 0x41, 0x0C), 4));
    p.setBrush(QColor(0xFE, 0xD7, 0xAA));
    p.drawPolygon(triangle);
    p.setPen(QPen(QColor(0xC2, 0x41, 0x0C), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(60, 160, 20, 20)); // the right angle
    p.setPen(QPen(QColor(0x1D, 0x4E, 0xD8), 2, Qt::DashLine));
    // The height from the right angle onto the hypotenuse.
    const QPointF foot(60 + 210.0 * 140 * 140 / (210.0 * 210 + 140 * 140),
                       180 - 140.0 * 210 * 210 / (210.0 * 210 + 140 * 140));
    p.drawLine(QPointF(60, 180), foot);
}

QByteArray draw(DemoDiagram diagram)
{
    QImage image(demoDiagramWidth, demoDiagramHeight, QImage::Format_RGB32);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        switch (diagram) {
        case DemoDiagram::plantCell:
            drawPlantCell(p);
            break;
        case DemoDiagram::leaf:
            drawLeaf(p);
            break;
        case DemoDiagram::barChart:
            drawBarChart(p);
            break;
        case DemoDiagram::triangle:
            drawTriangle(p);
            break;
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

QByteArray demoDiagramPng(DemoDiagram diagram)
{
    static std::mutex lock;
    static std::array<QByteArray, demoDiagramCount> drawn;
    const std::lock_guard<std::mutex> held(lock);
    QByteArray& png = drawn[std::size_t(diagram)];
    if (png.isEmpty()) png = draw(diagram);
    return png;
}

QString demoDiagramAlt(DemoDiagram diagram)
{
    switch (diagram) {
    case DemoDiagram::plantCell:
        return QStringLiteral("A plant cell: wall, membrane, nucleus, vacuole and chloroplasts");
    case DemoDiagram::leaf:
        return QStringLiteral("A leaf with its midrib and veins");
    case DemoDiagram::barChart:
        return QStringLiteral("A bar chart of five results");
    case DemoDiagram::triangle:
        return QStringLiteral("A right-angled triangle with its height to the hypotenuse");
    }
    return {};
}

} // namespace qm::test
