#pragma once
// Offscreen renders of kit components for people to look at: each shot is written as a PNG to
// $QM_SHOTS_DIR (CTest sets <build>/shots), or to a temporary folder.
#include "theme/theme_host.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace qm::test {

inline QString shotsDir()
{
    QString dir = qEnvironmentVariable("QM_SHOTS_DIR");
#ifdef QM_BUILD_SHOTS_DIR
    if (dir.isEmpty()) dir = QStringLiteral(QM_BUILD_SHOTS_DIR);
#endif
    if (dir.isEmpty()) dir = QDir::temp().filePath(QStringLiteral("qm-shots"));
    QDir().mkpath(dir);
    return dir;
}

inline const char* themeName(Brightness b) { return b == Brightness::dark ? "dark" : "light"; }

// A page-coloured backdrop with 24 px around the content, as a screen would hold it.
class ShotPage : public QWidget
{
public:
    explicit ShotPage(QWidget* content, int width = 0)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(content);
        if (width > 0) setFixedWidth(width);
        setAttribute(Qt::WA_StyledBackground, false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), activeTheme().scaffoldBackground);
    }
};

struct ShotResult
{
    QImage page;      // the whole shot
    QImage component; // the component alone
    QSize size;       // the component's size as laid out
    QString path;
};

// Whether an image holds more than one colour (something was painted on the backdrop).
inline bool hasInk(const QImage& image)
{
    if (image.isNull()) return false;
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != first) return true;
    return false;
}

// Renders `make()` under the given theme into "<name>-<theme>.png".
// `inspect` runs while the rendered widgets still exist.
inline ShotResult shoot(const QString& name, Brightness brightness, const std::function<QWidget*()>& make,
                        int pageWidth = 0, const std::function<void()>& inspect = {})
{
    ThemeHost::instance().setBrightness(brightness);
    QWidget* content = make();
    ShotPage page(content, pageWidth);
    page.adjustSize();
    page.show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    // Short transitions (a label floating up, a fade) are shown at their end state.
    for (QVariantAnimation* a : page.findChildren<QVariantAnimation*>())
        if (a->loopCount() == 1 && a->state() == QAbstractAnimation::Running && a->duration() <= 400)
            a->setCurrentTime(a->duration());
    QApplication::processEvents();
    ShotResult r;
    r.page = page.grab().toImage();
    r.component = content->grab().toImage();
    r.size = content->size();
    r.path = QDir(shotsDir())
                 .filePath(name + QLatin1Char('-') + QLatin1String(themeName(brightness)) +
                           QStringLiteral(".png"));
    r.page.save(r.path);
    if (inspect) inspect();
    page.hide();
    return r;
}

} // namespace qm::test
