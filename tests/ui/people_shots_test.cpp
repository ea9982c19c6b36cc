// Sheets of the mascot's poses and of drawn avatars, in light and dark, wide (1280 x 720) and
// narrow (600 x 900), written to <shots>/people/ for people to look at. Each checks that the
// sheet's figures were laid out and painted.
#include "shot_support.h"

#include "avatar/qm_avatar.h"
#include "mascot/mascot_widget.h"
#include "mascot/reduced_motion.h"
#include "theme/theme_host.h"
#include "widgets/qm_label.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

struct Viewport
{
    const char* name;
    QSize size;
};
constexpr Viewport viewports[] = {{"wide", {1280, 720}}, {"narrow", {600, 900}}};
constexpr Brightness themes[] = {Brightness::light, Brightness::dark};

class Sheet : public QWidget
{
public:
    explicit Sheet(QSize size) { setFixedSize(size); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), activeTheme().scaffoldBackground);
    }
};

StyleOf titleStyle()
{
    return [](const AppTheme& t) { return t.textTheme.titleMedium; };
}
StyleOf captionStyle()
{
    return secondaryTextStyle([](const AppTheme& t) { return t.textTheme.labelSmall; });
}

QWidget* captioned(QWidget* figure, const QString& caption)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(figure, 0, Qt::AlignHCenter);
    auto* label = new QMLabel(caption, captionStyle());
    label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(label);
    return box;
}

QWidget* grid(const QList<QWidget*>& items, int columns, int gap)
{
    auto* box = new QWidget;
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(gap);
    layout->setVerticalSpacing(gap);
    for (int i = 0; i < items.size(); ++i)
        layout->addWidget(items[i], i / columns, i % columns, Qt::AlignLeft | Qt::AlignTop);
    layout->setColumnStretch(columns, 1);
    return box;
}

// Lays out a sheet, grabs it and saves "<people>/<name>-<viewport>-<theme>.png".
QImage shootSheet(const QString& name, const Viewport& viewport, Brightness brightness,
                  const std::function<void(QVBoxLayout*, int width)>& fill)
{
    ThemeHost::instance().setBrightness(brightness);
    Sheet sheet(viewport.size);
    auto* layout = new QVBoxLayout(&sheet);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    fill(layout, viewport.size.width() - 48);
    layout->addStretch(1);
    sheet.show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    for (auto* mascot : sheet.findChildren<MascotWidget*>())
        mascot->finishFade();
    QApplication::processEvents();
    const QImage image = sheet.grab().toImage();
    const QString dir = QDir(test::shotsDir()).filePath(u"people"_s);
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name + u'-' + QLatin1String(viewport.name) + u'-' +
                                            QLatin1String(test::themeName(brightness)) + u".png"_s);
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    // Every figure fits the sheet.
    for (auto* figure : sheet.findChildren<QWidget*>()) {
        if (!qobject_cast<MascotWidget*>(figure) && !qobject_cast<QMAvatar*>(figure)) continue;
        const QRect inSheet(figure->mapTo(&sheet, QPoint(0, 0)), figure->size());
        EXPECT_TRUE(sheet.rect().contains(inSheet)) << path.toStdString();
    }
    sheet.hide();
    return image;
}

TEST(PeopleShots, MascotPoses)
{
    setPlatformReducedMotion(true); // the final frame of each pose
    for (const Viewport& viewport : viewports)
        for (Brightness brightness : themes) {
            const QImage image =
                shootSheet(u"mascot-poses"_s, viewport, brightness, [](QVBoxLayout* layout, int width) {
                    layout->addWidget(new QMLabel(u"Vasker, the practice mascot"_s, titleStyle()));
                    const int figure = width >= 1000 ? 112 : 120;
                    QList<QWidget*> poses;
                    for (MascotPose pose : allMascotPoses)
                        poses << captioned(new MascotWidget(pose, figure), mascotPoseInfo(pose).name);
                    const int columns = std::max(1, (width + 16) / (figure + 22));
                    layout->addWidget(grid(poses, std::min(columns, 9), 16));
                    layout->addWidget(new QMLabel(u"Sizes the screens use"_s, titleStyle()));
                    QList<QWidget*> sizes;
                    for (int size : {40, 64, 120, 220})
                        sizes << captioned(
                            new MascotWidget(size == 220 ? MascotPose::perfect : MascotPose::correct, size),
                            QString::number(size));
                    auto* row = new QWidget;
                    auto* rowLayout = new QHBoxLayout(row);
                    rowLayout->setContentsMargins(0, 0, 0, 0);
                    rowLayout->setSpacing(20);
                    for (QWidget* w : sizes)
                        rowLayout->addWidget(w, 0, Qt::AlignBottom);
                    rowLayout->addStretch(1);
                    layout->addWidget(row);
                });
            EXPECT_TRUE(test::hasInk(image));
        }
    setPlatformReducedMotion(std::nullopt);
}

QList<AvatarParts> sampleFaces()
{
    auto make = [](std::initializer_list<std::pair<const char*, AvatarParts::Value>> slots) {
        AvatarParts parts;
        for (const auto& [slot, value] : slots)
            parts = parts.withSlot(QLatin1String(slot), value);
        return parts.withVersion(parts.lowestVersion());
    };
    return {
        make({{"hair", u"afro"_s}, {"skin", 1}, {"top", 7}, {"background", 4}}),
        make({{"hair", u"braids"_s},
              {"skin", 3},
              {"mood", u"excited"_s},
              {"top", 10},
              {"background", 8},
              {"eyes", u"almond"_s}}),
        make({{"headwear", u"hijab"_s}, {"skin", 5}, {"top", 6}, {"background", 2}, {"mood", u"calm"_s}}),
        make({{"headwear", u"gele"_s}, {"skin", 2}, {"top", 0}, {"background", 9}, {"face", u"oval"_s}}),
        make({{"hair", u"locs"_s},
              {"hairColour", u"dark-brown"_s},
              {"glasses", u"round"_s},
              {"skin", 4},
              {"top", 3},
              {"background", 11}}),
        make({{"hair", u"fade"_s},
              {"headwear", u"cap"_s},
              {"prop", u"headphones"_s},
              {"skin", 0},
              {"top", 8},
              {"background", 5}}),
        make({{"hair", u"bun"_s},
              {"skin", 6},
              {"mood", u"shy"_s},
              {"prop", u"book"_s},
              {"top", 1},
              {"background", 6},
              {"face", u"heart"_s}}),
        make({{"hair", u"afro-puffs"_s},
              {"skin", 2},
              {"mood", u"cheeky"_s},
              {"outfit", u"stripes"_s},
              {"top", 9},
              {"background", 3}}),
        make({{"hair", u"low-cut"_s},
              {"skin", 1},
              {"mood", u"determined"_s},
              {"outfit", u"jersey"_s},
              {"top", 4},
              {"prop", u"football"_s},
              {"background", 0},
              {"face", u"square"_s}}),
        make({{"hair", u"ponytail"_s},
              {"hairColour", u"auburn"_s},
              {"skin", 7},
              {"glasses", u"sunglasses"_s},
              {"top", 11},
              {"background", 7}}),
        make({{"hair", u"short-natural"_s},
              {"headwear", u"pirate-hat"_s},
              {"glasses", u"eyepatch"_s},
              {"prop", u"parrot"_s},
              {"outfit", u"captain-jacket"_s},
              {"skin", 3},
              {"background", 1}}),
        make({{"hair", u"twists"_s},
              {"headwear", u"chef-hat"_s},
              {"outfit", u"chef-whites"_s},
              {"skin", 2},
              {"mood", u"proud"_s},
              {"background", 10}}),
        make({{"hair", u"bald"_s},
              {"prop", u"lab-coat"_s},
              {"glasses", u"half-rim"_s},
              {"skin", 4},
              {"mood", u"focused"_s},
              {"top", 6},
              {"background", 4},
              {"hairColour", u"grey"_s}}),
        make({{"hair", u"cornrows"_s},
              {"headwear", u"grad-cap"_s},
              {"outfit", u"gown"_s},
              {"skin", 1},
              {"mood", u"happy"_s},
              {"background", 8}}),
        make({{"hair", u"threading"_s},
              {"skin", 3},
              {"mood", u"confused"_s},
              {"eyes", u"wide"_s},
              {"top", 2},
              {"background", 5}}),
        make({{"hair", u"short-natural"_s},
              {"headwear", u"beret"_s},
              {"prop", u"paintbrush"_s},
              {"skin", 5},
              {"mood", u"sleepy"_s},
              {"eyes", u"narrow"_s},
              {"background", 9}}),
    };
}

TEST(PeopleShots, DrawnAvatars)
{
    for (const Viewport& viewport : viewports)
        for (Brightness brightness : themes) {
            const QImage image =
                shootSheet(u"avatars"_s, viewport, brightness, [](QVBoxLayout* layout, int width) {
                    const bool wide = width >= 1000;
                    layout->addWidget(new QMLabel(u"Built faces"_s, titleStyle()));
                    QList<QWidget*> faces;
                    for (const AvatarParts& parts : sampleFaces())
                        faces << new QMAvatar(
                            {.name = u"Built Face"_s, .size = wide ? 64 : 56, .parts = parts});
                    layout->addWidget(grid(faces, wide ? 16 : 8, wide ? 12 : 10));
                    layout->addWidget(new QMLabel(u"Animals"_s, titleStyle()));
                    QList<QWidget*> animals;
                    const QStringList keys = QMAvatar::illustrations();
                    for (int i = 0; i < keys.size(); ++i)
                        animals << new QMAvatar(
                            {.name = keys[i], .illustrationKey = keys[i], .colourIndex = i % 12, .size = 44});
                    layout->addWidget(grid(animals, wide ? 13 : 10, 8));
                    layout->addWidget(new QMLabel(u"Initials, no name, and sizes"_s, titleStyle()));
                    QList<QWidget*> rest;
                    for (const QString& name : {u"Ada Obi"_s, u"Chukwuemeka"_s, u"  blue green  team"_s,
                                                u"\u00c9mile Zola"_s, u"Ngozi"_s})
                        rest << new QMAvatar({.name = name, .size = 40});
                    rest << new QMAvatar({.size = 40})
                         << new QMAvatar({.name = u"Hidden"_s, .size = 40, .anonymous = true});
                    for (int size : {24, 32, 40, 48, 96})
                        rest << new QMAvatar({.name = u"Sized"_s, .size = size, .parts = sampleFaces()[1]});
                    layout->addWidget(grid(rest, wide ? 12 : 6, 12));
                });
            EXPECT_TRUE(test::hasInk(image));
        }
}

} // namespace
} // namespace qm
