// One offscreen render per component in light and dark. Each checks the component's laid-out
// size and that it painted something; the PNG files are for people to look at.
#include "shot_support.h"

#include "brand/quillmere_mark.h"
#include "theme/qm_style.h"
#include "widgets/cost_text.h"
#include "widgets/device_handover.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_count_badge.h"
#include "widgets/qm_course_label.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_pin_field.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_score_ring.h"
#include "widgets/qm_skeleton.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_status_banner.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_field.h"
#include "widgets/vet_badge.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>

#include <gtest/gtest.h>

namespace qm {
namespace {

using test::shoot;

constexpr Brightness bothThemes[] = {Brightness::light, Brightness::dark};

// Builds a row (or column) of widgets with a gap.
QWidget* row(std::initializer_list<QWidget*> items, int gap = 12, bool vertical = false)
{
    auto* w = new QWidget;
    QBoxLayout* l = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(w)) : new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(gap);
    for (QWidget* item : items)
        l->addWidget(item, 0, vertical ? Qt::Alignment() : Qt::AlignVCenter);
    if (!vertical) l->addStretch(1);
    return w;
}

QWidget* column(std::initializer_list<QWidget*> items, int gap = 12) { return row(items, gap, true); }

void expectShot(const test::ShotResult& r, QSize minimum)
{
    EXPECT_GE(r.size.width(), minimum.width()) << r.path.toStdString();
    EXPECT_GE(r.size.height(), minimum.height()) << r.path.toStdString();
    EXPECT_TRUE(test::hasInk(r.component)) << r.path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(r.path)) << r.path.toStdString();
}

class KitShots : public ::testing::Test
{
protected:
    void TearDown() override { ThemeHost::instance().setBrightness(Brightness::light); }
};

TEST_F(KitShots, Buttons)
{
    for (Brightness b : bothThemes) {
        QMButton* primary = nullptr;
        const auto r = shoot(
            QStringLiteral("qm_button"), b,
                           [&] {
                               primary = new QMButton(QStringLiteral("Continue"), [] {});
                               auto* secondary = new QMButton(
                                   QStringLiteral("Cancel"), [] {}, QMButtonVariant::secondary);
                               auto* text = new QMButton(
                                   QStringLiteral("Forgot password?"), [] {}, QMButtonVariant::text);
                               auto* icon = new QMButton(
                                   QStringLiteral("Refresh"), [] {}, QMButtonVariant::primary);
                               icon->setIconKind(QMIconKind::refresh);
                               auto* busy = new QMButton(QStringLiteral("Saving"), [] {});
                               busy->setBusy(true);
                               auto* disabled = new QMButton(QStringLiteral("Unlock"));
                               auto* compact = new QMButton(
                                   QStringLiteral("Retry"), [] {}, QMButtonVariant::secondary);
                               compact->setCompact(true);
                               auto* compactIcon = new QMButton(
                                   QStringLiteral("Share"), [] {}, QMButtonVariant::text);
                               compactIcon->setCompact(true);
                               compactIcon->setIconKind(QMIconKind::link);
                               auto* full = new QMButton(QStringLiteral("Sign in"), [] {});
                               full->setFullWidth(true);
                               return column({row({primary, secondary, text}), row({icon, busy, disabled}),
                                              row({compact, compactIcon}), full});
                           },
                           560, [&] { EXPECT_GE(primary->height(), 40); });
        expectShot(r, QSize(400, 150));
    }
}

TEST_F(KitShots, Card)
{
    for (Brightness b : bothThemes) {
        QMCard* card = nullptr;
        const auto r = shoot(
            QStringLiteral("qm_card"), b,
                           [&] {
                               card = new QMCard(column({new QMLabel(
                                   QStringLiteral("Weekly quiz"),
                                                  [](const AppTheme& t) { return t.textTheme.titleMedium; }),
                                   new QMLabel(QStringLiteral("12 questions \u00B7 due Friday"),
                                                              secondaryTextStyle(bodyMediumStyle()))},
                                                         4));
                               auto* tappable = new QMCard(
                                   new QMLabel(QStringLiteral("Highlighted border"), bodyMediumStyle()), 12);
                               tappable->setBorderColor(QColor::fromRgba(colors::brandBlue));
                               tappable->setOnTap([] {});
                               return column({card, tappable});
                           },
                           360, [&] { EXPECT_GE(card->height(), 32 + 20); });
        expectShot(r, QSize(300, 100));
    }
}

TEST_F(KitShots, AppBar)
{
    for (Brightness b : bothThemes) {
        QMAppBar* bar = nullptr;
        const auto r = shoot(
            QStringLiteral("qm_app_bar"), b,
                           [&] {
                               QMAppBarOptions o;
                               o.leading = new QMIconButton(QMIconKind::arrowBack, QStringLiteral("Back"));
                               o.actions = {new QMIconButton(QMIconKind::search, QStringLiteral("Search")),
                                                             new QMIconButton(QMIconKind::person,
                                                                              QStringLiteral("Account"))};
                               bar = new QMAppBar(QStringLiteral("Practice sets"), o);
                               return bar;
                           },
                           520, [&] { EXPECT_EQ(bar->height(), 56); });
        expectShot(r, QSize(400, 56));
    }
}

TEST_F(KitShots, BottomBarAndSheetBody)
{
    for (Brightness b : bothThemes) {
        const auto r = shoot(
            QStringLiteral("qm_bottom_bar"), b,
                [&] {
                    auto* save = new QMButton(QStringLiteral("Save changes"), [] {});
                    save->setFullWidth(true);
                    auto* bar = new QMBottomBar(save, 12);
                    auto* sheet = new QMSheetBody(new QMLabel(
                        QStringLiteral("Sheet body with the same padding rule."), bodyMediumStyle()), false);
                    auto* holder = new QMCard(column({sheet, bar}, 0), 0);
                    return holder;
                },
                400);
        expectShot(r, QSize(300, 100));
    }
    EXPECT_EQ(QMPageInsets::of(nullptr, 8), QMargins(16, 8, 16, 16));
}

TEST_F(KitShots, EmptyState)
{
    for (Brightness b : bothThemes) {
        const auto r = shoot(
            QStringLiteral("qm_empty_state"), b,
                           [&] {
                               auto* empty = new QMEmptyState(QStringLiteral("No practice sets yet."),
                                                                             QMIconKind::inbox);
                               auto* failed = new QMEmptyState(QStringLiteral("Could not load your classes."),
                                                                              QMIconKind::errorOutline,
                                                                              QStringLiteral("Retry"), [] {});
                               return column({new QMCard(empty, 0), new QMCard(failed, 0)});
                           },
                           420);
        expectShot(r, QSize(300, 200));
    }
}

TEST_F(KitShots, StatusChipsAndTags)
{
    for (Brightness b : bothThemes) {
        const auto r = shoot(
            QStringLiteral("qm_status_chip"), b,
                [&] {
                    auto tones = [](bool dense) {
                        return row({new QMStatusChip(
                            QStringLiteral("Published"), QMStatusTone::positive, dense),
                            new QMStatusChip(
                                QStringLiteral("Due soon"), QMStatusTone::caution, dense),
                                new QMStatusChip(
                                    QStringLiteral("In review"), QMStatusTone::info, dense),
                                    new QMStatusChip(QStringLiteral("Draft"), QMStatusTone::neutral, dense)},
                                8);
                    };
                    auto* tags = row({new QMTag(
                        QStringLiteral("Algebra")),
                        new QMTag(QStringLiteral("Year 9")), new QMTag(QStringLiteral("Timed"))}, 8);
                    return new QMCard(column({tones(false), tones(true), tags}));
                },
                460);
        expectShot(r, QSize(300, 60));
    }
}

TEST_F(KitShots, StatusBanner)
{
    for (Brightness b : bothThemes) {
        const auto r = shoot(
            QStringLiteral("qm_status_banner"), b,
                [&] {
                    auto* retry = new QMButton(
                        QStringLiteral("Retry"), [] {}, QMButtonVariant::text);
                    retry->setCompact(true);
                    return column({new QMStatusBanner(
                        QStringLiteral("You're offline"), QMStatusTone::caution,
                                       QStringLiteral("Showing what was saved 5 minutes ago."),
                                                      QMIconKind::warning, retry),
                        new QMStatusBanner(
                            QStringLiteral("Results are in"), QMStatusTone::positive, std::nullopt,
                                           QMIconKind::checkCircle),
                            new QMStatusBanner(
                                QStringLiteral("Class starts at 9:00"), QMStatusTone::info,
                                               QStringLiteral("Your teacher opened the room early."),
                                                              QMIconKind::info),
                                new QMStatusBanner(QStringLiteral("Nothing new"), QMStatusTone::neutral)});
                },
                480);
        expectShot(r, QSize(400, 160));
    }
}

TEST_F(KitShots, CountBadge)
{
    for (Brightness b : bothThemes) {
        const auto r = shoot(
            QStringLiteral("qm_count_badge"), b,
                [&] {
                    auto badge = [](int n) {
                        auto* icon = new QMIconView(QMIconKind::inbox, 24);
                        watchTheme(icon,
                                   [icon] { icon->setColor(activeTheme().colorScheme.onSurfaceVariant); });
                        return new QMCountBadge(n, icon, QStringLiteral("Inbox"));
                    };
                    auto* onButton =
                        new QMCountBadge(7, new QMIconButton(QMIconKind::person, QStringLiteral("Account")),
                                                             QStringLiteral("Account"));
                    return new QMCard(row({badge(0), badge(3), badge(42), badge(120), onButton}, 24));
                },
                400);
        expectShot(r, QSize(200, 40));
    }
}

TEST_F(KitShots, CourseLabel)
{
    for (Brightness b : bothThemes) {
        const auto r = shoot(
            QStringLiteral("qm_course_label"), b,
                           [&] {
                               return new QMCard(column({new QMCourseLabel(
                                   QStringLiteral("Introduction to Algebra"), QStringLiteral("MTH 101")),
                                   new QMCourseLabel(
                                       QStringLiteral("Reading and comprehension"), QStringLiteral("  ")),
                                       new QMCourseLabel(QStringLiteral("   "), QStringLiteral("BIO 210"))}));
                           },
                           360);
        expectShot(r, QSize(200, 80));
    }
}

TEST_F(KitShots, ProgressBar)
{
    for (Brightness b : bothThemes) {
        const auto r = shoot(
            QStringLiteral("qm_progress_bar"), b,
                           [&] {
                               auto* moving =
                                   new QMProgressBar(std::nullopt, QStringLiteral("Uploading picture"));
                               moving->setPhase(0.35);
                               return new QMCard(column(
                                   {new QMProgressBar(0.456),
                                    new QMProgressBar(0.8, QStringLiteral("8 of 10 answered")), moving},
                                    16));
                           },
                           400);
        expectShot(r, QSize(300, 60));
    }
}

TEST_F(KitShots, ScrollBar)
{
    // The style is the application's in the app; here it goes on the bars alone, so the other
    // shots of this run keep theirs.
    QMStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    for (Brightness b : bothThemes) {
        const auto r = shoot(
            QStringLiteral("qm_scroll_bar"), b,
            [&] {
                auto* lines = new QWidget;
                auto* list = new QVBoxLayout(lines);
                for (int i = 1; i <= 30; ++i)
                    list->addWidget(
                        new QMLabel(QStringLiteral("Message %1 of a long conversation").arg(i), bodyMediumStyle()));
                auto* area = new QScrollArea;
                area->setFrameShape(QFrame::NoFrame);
                area->setWidget(lines);
                area->setFixedSize(360, 200);
                area->verticalScrollBar()->setStyle(&style);
                area->horizontalScrollBar()->setStyle(&style);
                area->viewport()->setAutoFillBackground(false);
                lines->setAutoFillBackground(false);
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 3);
                return new QMCard(area);
            },
            440);
        expectShot(r, QSize(360, 200));
    }
}

TEST_F(KitShots, ScoreRingAndMeter)
{
    for (Brightness b : bothThemes) {
        QMScoreRing* ring = nullptr;
        const auto r = shoot(
            QStringLiteral("qm_score_ring"), b,
                           [&] {
                               ring = new QMScoreRing(94, 48);
                               auto* rings = row({ring, new QMScoreRing(72, 48), new QMScoreRing(41, 48),
                                                  new QMScoreRing(100, 40), new QMScoreRing(8, 40)});
                               auto* meters = column(
                                   {new QMMeter(QStringLiteral("Algebra"), 95),
                                                new QMMeter(QStringLiteral("Geometry"), 64),
                                                            new QMMeter(QStringLiteral("Reading"), 95, 0.5)},
                                                10);
                               return new QMCard(column({rings, meters}, 16));
                           },
                           380, [&] { EXPECT_EQ(ring->size(), QSize(48, 48)); });
        expectShot(r, QSize(300, 120));
    }
}

TEST_F(KitShots, Skeleton)
{
    for (Brightness b : bothThemes) {
        const auto r = shoot(
            QStringLiteral("qm_skeleton"), b,
                           [&] {
                               auto* line = new QMSkeleton(std::nullopt, 14);
                               return new QMCard(column(
                                   {row({new QMSkeleton(40, 40, 20),
                                         column({new QMSkeleton(160, 14), new QMSkeleton(100, 12)}, 8)}),
                                    line, new QMSkeleton(220, 14)},
                                   10));
                           },
                           360);
        expectShot(r, QSize(300, 80));
    }
}

TEST_F(KitShots, TextFields)
{
    for (Brightness b : bothThemes) {
        QMTextField* email = nullptr;
        const auto r = shoot(
            QStringLiteral("qm_text_field"), b,
                           [&] {
                               auto* empty = new QMTextField(
                                   QStringLiteral("Display name"), QStringLiteral("How classmates see you"));
                               email = new QMTextField(QStringLiteral("Email"));
                               email->setText(QStringLiteral("ada@example.org"));
                               auto* password =
                                   new QMTextField(QStringLiteral("Password"), std::nullopt, true);
                               password->setText(QStringLiteral("secret-pass"));
                               auto* error = new QMTextField(QStringLiteral("Nickname"));
                               error->setText(QStringLiteral("x"));
                               error->setErrorText(QStringLiteral("That nickname cannot be used."));
                               auto* search = new QMTextField(QStringLiteral("Search courses"));
                               search->setLeadingIcon(QMIconKind::search);
                               return new QMCard(column({empty, email, password, error, search}));
                           },
                           400, [&] { EXPECT_GE(email->height(), 48); });
        expectShot(r, QSize(300, 200));
    }
}

TEST_F(KitShots, PinField)
{
    for (Brightness b : bothThemes) {
        const auto r = shoot(
            QStringLiteral("qm_pin_field"), b,
                           [&] {
                               auto* empty = new QMPinField([](const QString&) {},
                                                            QStringLiteral("PIN"), QStringLiteral("Unlock"));
                               auto* filled =
                                   new QMPinField([](const QString&) {},
                                                  QStringLiteral("PIN again"), QStringLiteral("Save PIN"));
                               filled->setText(QStringLiteral("4821"));
                               return new QMCard(column({empty, filled}, 24));
                           },
                           360);
        expectShot(r, QSize(250, 150));
    }
}

TEST_F(KitShots, Spinner)
{
    for (Brightness b : bothThemes) {
        const auto r = shoot(QStringLiteral("qm_spinner"), b, [&] {
            auto* a = new QMSpinner(24, 3);
            a->setPhase(0.4);
            auto* c = new QMSpinner(40, 4);
            c->setPhase(0.62);
            return new QMCard(row({a, c}, 16));
        });
        expectShot(r, QSize(60, 40));
    }
}

TEST_F(KitShots, BrandMark)
{
    for (Brightness b : bothThemes) {
        const auto r = shoot(QStringLiteral("quillmere_mark"), b, [&] {
            auto* drawing = new QuillmereMarkDraw(96);
            drawing->seek(700);
            auto* done = new QuillmereMarkDraw(96);
            done->seek(QuillmereMarkDraw::durationMs);
            auto* loader = new QuillmereLoader(40, QStringLiteral("Loading notifications"));
            loader->setTurn(0.125);
            return new QMCard(row({new QuillmereMark(20), new QuillmereMark(28), new QuillmereMark(48),
                                   new QuillmereMark(96), drawing, done, loader},
                                  16));
        });
        expectShot(r, QSize(400, 96));
    }
}

TEST_F(KitShots, SharedPieces)
{
    for (Brightness b : bothThemes) {
        const auto r = shoot(
            QStringLiteral("shared_pieces"), b,
                [&] {
                    CostText::rateSourceLookup = nullptr;
                    auto* costs = column(
                        {new CostText(150000), new CostText(std::nullopt),
                         new CostText(4250000, [](const AppTheme& t) { return t.textTheme.titleMedium; })},
                        6);
                    auto* badges =
                        row({new VetBadge(QStringLiteral("SME_APPROVED"), false),
                                          new VetBadge(QStringLiteral("SME_REJECTED"), false),
                                                       new VetBadge(QStringLiteral("AUTO_FLAGGED"), true)},
                                          8);
                    return new QMCard(column({costs, badges}, 16));
                },
                560);
        expectShot(r, QSize(300, 80));
    }
}

TEST_F(KitShots, DeviceHandoverDialog)
{
    for (Brightness b : bothThemes) {
        const auto r = shoot(
            QStringLiteral("device_handover_dialog"), b,
                           [&] { return new QMConfirmDialogCard(deviceHandoverRequest(2)); }, 460);
        expectShot(r, QSize(280, 150));
    }
}

} // namespace
} // namespace qm

namespace qm {
namespace {

// Every icon of the kit, in rows of twelve: each one paints something.
TEST_F(KitShots, Icons)
{
    constexpr int last = int(lastIconKind);
    for (int k = 1; k <= last; ++k) {
        QImage image(24, 24, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        paintIcon(p, QMIconKind(k), QRectF(0, 0, 24, 24), Qt::black);
        p.end();
        EXPECT_TRUE(test::hasInk(image)) << "icon " << k << " paints nothing";
    }
    for (Brightness b : bothThemes) {
        const auto r = shoot(
            QStringLiteral("qm_icons"), b,
            [&] {
                auto* sheet = new QWidget;
                auto* grid = new QGridLayout(sheet);
                grid->setContentsMargins(0, 0, 0, 0);
                grid->setSpacing(12);
                for (int k = 1; k <= last; ++k)
                    grid->addWidget(new QMIconView(QMIconKind(k), 24), (k - 1) / 12, (k - 1) % 12);
                return sheet;
            },
            420);
        expectShot(r, QSize(300, 200));
    }
}

} // namespace
} // namespace qm
