// The demo's question figures, drawn pixel by pixel into PNGs (RGB, no filter, zlib through
// qCompress).
#include "demo_figures.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <map>

namespace qm::test {

namespace {

constexpr int kFigureWidth = 320;
constexpr int kFigureHeight = 200;
constexpr int kLeafHeight = 160;

quint32 pngCrc(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

void pngChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    char number[4];
    qToBigEndian(quint32(data.size()), number);
    png.append(number, 4);
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    qToBigEndian(pngCrc(typed), number);
    png.append(number, 4);
}

bool nearLine(double x, double y, double x0, double y0, double x1, double y1, double width)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double px = x0 + t * dx - x, py = y0 + t * dy - y;
    return px * px + py * py <= width * width;
}

// Sky, a sun in the corner with rays, and a leaf as an ellipse with a midrib.
QByteArray leafPng()
{
    return demoPng(kFigureWidth, kLeafHeight, [](int x, int y) -> DemoRgb {
        DemoRgb c{226, 240, 250};
        const double sunX = x - 40.0, sunY = y - 36.0;
        const double sun = std::sqrt(sunX * sunX + sunY * sunY);
        if (sun < 22)
            c = {250, 204, 64};
        else if (sun < 70 && std::fmod(std::atan2(sunY, sunX) + 7.0, 0.5) < 0.08)
            c = {245, 214, 110};
        const double lx = (x - 205.0) / 95.0, ly = (y - 95.0 - 0.25 * (x - 205.0)) / 42.0;
        if (lx * lx + ly * ly < 1.0) c = std::abs(ly) < 0.05 ? DemoRgb{200, 230, 160} : DemoRgb{46, 139, 87};
        return c;
    });
}

// A block on a slope with the forces on it: weight down, the normal force, friction up the slope.
QByteArray forcesPng()
{
    return demoPng(kFigureWidth, kFigureHeight, [](int x, int y) -> DemoRgb {
        const double fx = x, fy = y;
        if (nearLine(fx, fy, 152, 100, 152, 170, 1.8)) return {214, 69, 69};
        if (nearLine(fx, fy, 152, 100, 127, 42, 1.8)) return {30, 158, 90};
        if (nearLine(fx, fy, 152, 100, 212, 74, 1.8)) return {224, 161, 0};
        // The slope from (20, 180) to (300, 60).
        if (nearLine(fx, fy, 20, 180, 300, 60, 1.6)) return {60, 64, 80};
        if (fy > 180 - (fx - 20) * 120.0 / 280.0 && fy < 182 && fx > 20 && fx < 300) return {226, 230, 238};
        // The block: a square on the slope around (160, 120).
        const double u = ((fx - 160) * 280 + (fy - 120) * -120) / 304.6;
        const double v = ((fx - 160) * 120 + (fy - 120) * 280) / 304.6;
        if (u > -22 && u < 22 && v > -44 && v < 0) return {47, 111, 237};
        return {250, 251, 253};
    });
}

// Axes, a grid and a line rising, then level.
QByteArray graphPng()
{
    return demoPng(kFigureWidth, kFigureHeight, [](int x, int y) -> DemoRgb {
        const double fx = x, fy = y;
        if (nearLine(fx, fy, 30, 20, 30, 180, 1.4) || nearLine(fx, fy, 30, 180, 300, 180, 1.4))
            return {40, 44, 56};
        if (nearLine(fx, fy, 30, 180, 140, 60, 2.0) || nearLine(fx, fy, 140, 60, 290, 60, 2.0))
            return {47, 111, 237};
        if (x > 30 && y < 180 && (x % 30 == 0 || y % 30 == 0)) return {226, 231, 240};
        return {255, 255, 255};
    });
}

} // namespace

QByteArray demoPng(int width, int height, const std::function<DemoRgb(int, int)>& paint)
{
    QByteArray raw;
    raw.reserve((width * 3 + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.append('\0'); // no filter
        for (int x = 0; x < width; ++x) {
            const DemoRgb c = paint(x, y);
            raw.append(char(c.r));
            raw.append(char(c.g));
            raw.append(char(c.b));
        }
    }
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), header.data());
    qToBigEndian(quint32(height), header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 2; // truecolour
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    pngChunk(png, "IHDR", header);
    pngChunk(png, "IDAT", qCompress(raw).mid(4)); // without Qt's length prefix: a zlib stream
    pngChunk(png, "IEND", {});
    return png;
}

std::optional<DemoFigure> demoQuestionFigure(const QString& assetId)
{
    static const std::map<QString, DemoFigure> figures{
        {kDemoFigureLeaf, {leafPng(), QStringLiteral("Drawing: Quillmere demo")}},
         {kDemoFigureForces, {forcesPng(), QStringLiteral("Diagram: Quillmere physics team")}},
          {kDemoFigureGraph, {graphPng(), QStringLiteral("Graph: Northgate College science department")}},
           // The velocity-time graph of the question bank's Mechanics question.
           {QStringLiteral("fig-vt-1"), {graphPng(), QStringLiteral("Graph: Quillmere physics team")}},
          };
    const auto found = figures.find(assetId);
    if (found == figures.end()) return std::nullopt;
    return found->second;
}

} // namespace qm::test
