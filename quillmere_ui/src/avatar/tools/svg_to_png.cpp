// Build tool: renders drawings (SVG) to transparent square PNG files of one side.
//   svg_to_png <side> <svg folder> <png folder> <name>...
// Each name is a path without extension under the svg folder; the PNG keeps that path under
// the png folder. Any drawing that fails to load fails the run, so a broken drawing stops the
// build instead of shipping an empty layer.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: svg_to_png <side> <svg folder> <png folder> <name>...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int side = QString::fromLocal8Bit(argv[1]).toInt();
    if (side <= 0) {
        std::fprintf(stderr, "svg_to_png: side must be positive\n");
        return 2;
    }
    const QDir source(QString::fromLocal8Bit(argv[2]));
    const QDir target(QString::fromLocal8Bit(argv[3]));
    for (int i = 4; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        const QString in = source.filePath(name + QStringLiteral(".svg"));
        const QString out = target.filePath(name + QStringLiteral(".png"));
        QSvgRenderer renderer(in);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "svg_to_png: cannot read %s\n", qPrintable(in));
            return 1;
        }
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter, QRectF(0, 0, side, side));
        }
        QDir().mkpath(QFileInfo(out).absolutePath());
        if (!image.save(out, "PNG")) {
            std::fprintf(stderr, "svg_to_png: cannot write %s\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
