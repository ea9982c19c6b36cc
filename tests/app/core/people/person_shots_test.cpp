// Rows of people as lists show them (avatar, name with alias and role, a line under it), in
// light and dark, wide (1280 x 720) and narrow (600 x 900), written to <shots>/people/.
#include "app/core/organisation/people/avatar_picture_service.h"
#include "app/core/people/person_avatar.h"
#include "app/core/people/person_name.h"
#include "app/core/preferences/feature_flag_service.h"
#include "box_settle.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "shot_support.h"
#include "task_probe.h"
#include "widgets/qm_label.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

// Hands out one drawn "photo" for every picture.
class PhotoStorage : public AvatarStorageClient
{
public:
    QCoro::Task<> put(QUrl, QByteArray, QString) override { co_return; }
    QCoro::Task<QByteArray> get(QUrl) override
    {
        QImage image(256, 256, QImage::Format_ARGB32);
        QPainter p(&image);
        QLinearGradient sky(0, 0, 0, 256);
        sky.setColorAt(0, QColor(0xFF8EC5FC));
        sky.setColorAt(1, QColor(0xFFE0C3FC));
        p.fillRect(image.rect(), sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF6B4A33));
        p.drawEllipse(QRectF(78, 52, 100, 112));
        p.setBrush(QColor(0xFF2F6FED));
        p.drawEllipse(QRectF(30, 170, 196, 160));
        p.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        co_return bytes;
    }
};

struct Person
{
    QString name;
    std::optional<QString> alias;
    std::optional<QString> suffix;
    QString detail;
    std::optional<qm::api::AvatarDto> avatar;
};

QList<Person> people()
{
    qm::api::AvatarDto built;
    built.kind = u"BUILT"_s;
    qm::api::AvatarSpecDto spec;
    spec.hair = u"braids"_s;
    spec.skin = 3;
    spec.top = 10;
    spec.background = 8;
    spec.mood = u"excited"_s;
    built.spec = spec;
    qm::api::AvatarDto hijab = built;
    qm::api::AvatarSpecDto covered;
    covered.headwear = u"hijab"_s;
    covered.skin = 5;
    covered.top = 6;
    covered.background = 2;
    hijab.spec = covered;
    qm::api::AvatarDto owl;
    owl.kind = u"ILLUSTRATED"_s;
    owl.choice = u"owl"_s;
    owl.colour = 4;
    qm::api::AvatarDto photo;
    photo.kind = u"PICTURE"_s;
    photo.pictureId = u"0000aaaa-0000-0000-0000-0000000000aa"_s;
    photo.pictureUrl = u"https://files.test/photo"_s;
    qm::api::AvatarDto initials;
    initials.kind = u"INITIALS"_s;
    initials.colour = 9;
    return {
        {u"Adaeze Okonkwo"_s, u"Ada"_s, u"Class coordinator"_s, u"Biology \u00B7 SS2 Gold"_s, built},
        {u"Fatima Bello"_s, std::nullopt, std::nullopt, u"Chemistry \u00B7 SS2 Gold"_s, hijab},
        {u"Tunde Balogun"_s, u"TB"_s, std::nullopt, u"Joined last week"_s, owl},
        {u"Chiamaka Eze"_s, std::nullopt, u"Teacher"_s, u"Mathematics"_s, photo},
        {u"Ngozi Adeyemi-Okafor"_s, u"Ngo"_s, std::nullopt, u"Physics \u00B7 SS3 Blue"_s, initials},
        {u"   "_s, std::nullopt, std::nullopt, u"Left the Vask"_s, std::nullopt},
    };
}

QWidget* personRow(const Person& person, ServiceRegistry* registry, bool anonymous = false)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(0);
    layout->addWidget(new PersonAvatar({.name = person.name,
                                        .avatar = person.avatar,
                                        .size = 40,
                                        .anonymous = anonymous,
                                        .trailingGap = 12},
                                       registry),
                      0, Qt::AlignVCenter);
    auto* text = new QWidget;
    auto* lines = new QVBoxLayout(text);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(new PersonName({.name = person.name,
                                     .alias = person.alias,
                                     .style = activeTheme().textTheme.titleSmall,
                                     .fallback = u"Member"_s,
                                     .maxLines = 1,
                                     .overflow = PersonNameOverflow::ellipsis,
                                     .suffix = person.suffix}));
    lines->addWidget(new QMLabel(person.detail, secondaryTextStyle(bodyMediumStyle())));
    layout->addWidget(text, 1, Qt::AlignVCenter);
    return row;
}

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

TEST(PersonShots, PeopleRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto box = KeyValueBox::open(dir.filePath(u"box"_s), u"default"_s);
    ServiceRegistry registry;
    registry.put(std::make_shared<FeatureFlagService>(nullptr, *box));
    auto written =
        testing::watch(box->put(FeatureFlagService::storageKey, QJsonObject{{u"avatars"_s, true}}));
    testing::spinUntil([&] { return written->done; });
    registry.put(std::make_shared<AvatarPictureService>(
        nullptr, nullptr, nullptr, std::make_shared<PhotoStorage>(), dir.filePath(u"pictures"_s)));

    struct Viewport
    {
        const char* name;
        QSize size;
    };
    for (const Viewport viewport : {Viewport{"wide", {1280, 720}}, Viewport{"narrow", {600, 900}}})
        for (Brightness brightness : {Brightness::light, Brightness::dark}) {
            ThemeHost::instance().setBrightness(brightness);
            Sheet sheet(viewport.size);
            auto* page = new QVBoxLayout(&sheet);
            page->setContentsMargins(24, 24, 24, 24);
            page->setSpacing(4);
            page->addWidget(
                new QMLabel(u"Members"_s, [](const AppTheme& t) { return t.textTheme.titleMedium; }));
            auto* list = new QWidget;
            list->setMaximumWidth(560);
            auto* rows = new QVBoxLayout(list);
            rows->setContentsMargins(0, 8, 0, 0);
            rows->setSpacing(0);
            for (const Person& person : people())
                rows->addWidget(personRow(person, &registry));
            rows->addWidget(personRow(
                {u"Hidden Person"_s, std::nullopt, std::nullopt, u"Anonymous report"_s, std::nullopt},
                &registry, true));
            page->addWidget(list);
            page->addStretch(1);
            sheet.show();
            ASSERT_TRUE(testing::spinUntil([&] {
                for (auto* avatar : sheet.findChildren<QMAvatar*>())
                    if (avatar->input().picture && !avatar->showsPicture()) return false;
                return true;
            }));
            QApplication::processEvents();
            const QImage image = sheet.grab().toImage();
            const QString folder = QDir(test::shotsDir()).filePath(u"people"_s);
            QDir().mkpath(folder);
            const QString path =
                QDir(folder).filePath(u"person-rows-"_s + QLatin1String(viewport.name) + u'-' +
                                      QLatin1String(test::themeName(brightness)) + u".png"_s);
            EXPECT_TRUE(image.save(path));
            EXPECT_TRUE(test::hasInk(image));
            for (auto* name : sheet.findChildren<PersonName*>())
                EXPECT_GT(name->height(), 0);
            sheet.hide();
        }
    testing::settleBox(*box);
}

} // namespace
} // namespace qm
