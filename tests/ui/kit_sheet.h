#pragma once
// Kit sheets: one page per control family, rendered offscreen in light and dark at the two
// window sizes screens are checked at (1280 x 720 and 600 x 900), written as
// "kit-<family>-<theme>-<w>x<h>.png" to the shots folder for people to look at.
//
//   qm::test::shootSheet(u"chips"_s, [] { return qm::test::KitSheet{...}; });
#include "mascot/reduced_motion.h"
#include "shot_support.h"
#include "widgets/qm_label.h"

#include <QApplication>
#include <QScrollArea>
#include <QSize>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qm::test {

inline const QSize kSheetSizes[] = {QSize(1280, 720), QSize(600, 900)};

// A section of a sheet: a caption over the controls it shows.
struct SheetSection
{
    QString caption;
    QWidget* content;
};

struct SheetResult
{
    QString path;
    QImage image;
    bool fits = true; // the sections fit the page without scrolling
};

// Builds the sections into a page of `size` under `brightness`, lets the layouts settle and
// saves it. `inspect` runs while the page still exists.
inline SheetResult shootSheet(const QString& family, Brightness brightness, QSize size,
                              const std::function<std::vector<SheetSection>()>& make,
                              const std::function<void(QWidget*)>& inspect = {})
{
    ThemeHost::instance().setBrightness(brightness);
    // A still shot shows where animations end (a floated label, not one on its way).
    const std::optional<bool> motion = platformReducedMotion();
    setPlatformReducedMotion(true);
    QWidget page;
    page.setAttribute(Qt::WA_StyledBackground, true);
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, activeTheme().scaffoldBackground);
    page.setPalette(palette);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(8);
    auto* title = new QMLabel(QStringLiteral("Kit · ") + family,
                                             [](const AppTheme& t) { return t.textTheme.titleLarge; });
    column->addWidget(title);
    for (SheetSection& section : make()) {
        column->addSpacing(8);
        auto* caption = new QMLabel(section.caption, [](const AppTheme& t) {
            return t.textTheme.labelMedium.withColor(t.colorScheme.onSurfaceVariant);
        });
        column->addWidget(caption);
        column->addWidget(section.content);
    }
    column->addStretch(1);
    page.setFixedSize(size);
    page.show();
    QApplication::setActiveWindow(&page);
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
    SheetResult r;
    const int needed = column->hasHeightForWidth() ? column->totalHeightForWidth(size.width())
                                                   : column->totalMinimumSize().height();
    r.fits = needed <= size.height();
    r.image = page.grab().toImage();
    r.path = QDir(shotsDir())
                 .filePath(QStringLiteral("kit-%1-%2-%3x%4.png")
                                              .arg(family, QLatin1String(themeName(brightness)))
                                              .arg(size.width())
                                              .arg(size.height()));
    r.image.save(r.path);
    if (inspect) inspect(&page);
    page.hide();
    setPlatformReducedMotion(motion);
    return r;
}

// A shown, active window holding `content` (and a stretch under it), so focus and key events
// behave as on screen; the test keeps it for as long as it looks at the content.
inline std::unique_ptr<QWidget> shownHost(QWidget* content, int width, int height = 400)
{
    auto window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(window.get());
    column->addWidget(content);
    column->addStretch(1);
    window->resize(width, height);
    window->show();
    QApplication::setActiveWindow(window.get());
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
    return window;
}

} // namespace qm::test
