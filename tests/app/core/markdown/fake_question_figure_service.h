#pragma once
// A figure store in memory: figures by asset id, answered at once or held until released.
#include "app/core/seams/question_figure_store.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <map>
#include <optional>
#include <vector>

namespace qm::testing {

// A PNG of a simple drawing (a right triangle with a grid), for figures in tests and shots.
inline QByteArray trianglePng(int width = 360, int height = 220)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(0xFF, 0xFF, 0xFF));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0xE3, 0xE7, 0xF0));
    for (int x = 0; x < width; x += 20)
        p.drawLine(x, 0, x, height);
    for (int y = 0; y < height; y += 20)
        p.drawLine(0, y, width, y);
    p.setPen(QPen(QColor(0x2F, 0x6F, 0xED), 3));
    p.setBrush(QColor(0x2F, 0x6F, 0xED, 0x30));
    const QPolygonF triangle{QPointF(40, height - 30), QPointF(width - 40, height - 30), QPointF(40, 30)};
    p.drawPolygon(triangle);
    p.setPen(QColor(0x20, 0x24, 0x30));
    p.drawText(QPointF(width / 2.0, height - 10), QStringLiteral("b = 12 cm"));
    p.drawText(QPointF(8, height / 2.0), QStringLiteral("a"));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class FakeQuestionFigureService : public QuestionFigureStore
{
public:
    std::map<QString, HeldFigure> figures;
    std::map<QString, QString> credits;
    std::vector<QString> asked, discarded;
    Rx<int> revisionValue{0};

    [[nodiscard]] QCoro::Task<std::optional<HeldFigure>> figure(QString assetId) override
    {
        asked.push_back(assetId);
        auto it = figures.find(assetId);
        if (it == figures.end()) co_return std::nullopt;
        // A copy: a returned lvalue would be moved out of the map.
        std::optional<HeldFigure> held = it->second;
        co_return held;
    }
    std::optional<QString> creditFor(const QString& assetId) const override
    {
        auto it = credits.find(assetId);
        if (it == credits.end()) return std::nullopt;
        return it->second;
    }
    [[nodiscard]] QCoro::Task<bool> discard(QString assetId) override
    {
        discarded.push_back(assetId);
        figures.erase(assetId);
        revisionValue.set(revisionValue.peek() + 1);
        co_return true;
    }
    Rx<int>& revision() override { return revisionValue; }
};

} // namespace qm::testing
