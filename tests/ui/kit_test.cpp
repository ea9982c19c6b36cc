#include "format/qm_format.h"
#include "mascot/reduced_motion.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_count_badge.h"
#include "widgets/qm_course_label.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_icon_names.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_overlay_scaffold.h"
#include "widgets/qm_pin_field.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_score_ring.h"
#include "widgets/qm_skeleton.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_field.h"
#include "widgets/qm_tones.h"

#include "qt_printers.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qm {
namespace {

TEST(IconNames, EveryNameFindsItsGlyphAndEveryGlyphHasAName)
{
    std::set<std::string> seen;
    std::set<int> named;
    for (const QMIconName& n : iconNames()) {
        EXPECT_TRUE(seen.insert(n.name).second) << n.name << " is in the table twice";
        EXPECT_EQ(iconNamed(QString::fromLatin1(n.name)), n.kind) << n.name;
        named.insert(int(n.kind));
    }
    for (int k = 1; k <= int(lastIconKind); ++k)
        EXPECT_TRUE(named.count(k)) << "icon " << k << " has no name, so no screen can name it";
    EXPECT_FALSE(named.count(int(QMIconKind::none)));
}

TEST(IconNames, TheWaysAScreenWritesANameFindTheSameGlyph)
{
    const struct
    {
        const char* written;
        QMIconKind kind;
    } rows[] = {
        {"auto_awesome, outlined", QMIconKind::autoAwesome},
        {"auto_awesome", QMIconKind::autoAwesome},
        {"fact_check, outlined", QMIconKind::factCheck},
        {"Person-Remove", QMIconKind::personRemove},
        {"person-remove outline", QMIconKind::personRemove},
        {"premium-badge outline", QMIconKind::premiumBadge},
        {"check-circle outline", QMIconKind::checkCircle},
        {"check_circle_outline", QMIconKind::checkCircle},
        {"mail_outline", QMIconKind::mail},
        {"lock_outline", QMIconKind::lock},
        {"chat_bubble_outlined", QMIconKind::chat},
        {"  grid_on, outlined ", QMIconKind::gridOn},
        {"how_to_vote", QMIconKind::howToVote},
        {"speedometer", QMIconKind::speedometer},
        {"signal-bars", QMIconKind::signalBars},
        {"archive-box", QMIconKind::archive},
        {"", QMIconKind::none},
        {"outline", QMIconKind::none},
        {"no_such_icon", QMIconKind::none},
        {"no_such_icon_outlined", QMIconKind::none},
    };
    for (const auto& row : rows)
        EXPECT_EQ(iconNamed(QString::fromUtf8(row.written)), row.kind) << row.written;
}

TEST(Format, FileSize)
{
    const struct
    {
        qint64 bytes;
        const char* text;
    } rows[] = {{-1, "0 B"},
                {0, "0 B"},
                {1023, "1023 B"},
                {1024, "1.0 KB"},
                {1536, "1.5 KB"},
                {1048576, "1.0 MB"},
                {1073741824LL * 3 / 2, "1.5 GB"},
                {1099511627776LL, "1.0 TB"},
                {1099511627776LL * 2048, "2048.0 TB"}};
    for (const auto& r : rows)
        EXPECT_EQ(formatFileSize(r.bytes), QString::fromLatin1(r.text)) << r.bytes;
}

TEST(Format, QuestionCount)
{
    EXPECT_EQ(formatQuestionCount(std::nullopt), std::nullopt);
    EXPECT_EQ(formatQuestionCount(0), std::nullopt);
    EXPECT_EQ(formatQuestionCount(1), QStringLiteral("1 question"));
    EXPECT_EQ(formatQuestionCount(2), QStringLiteral("2 questions"));
}

TEST(QMCountBadge, BadgeText)
{
    const struct
    {
        int count;
        int max;
        std::optional<QString> text;
    } rows[] = {
        {-3, 99, std::nullopt},           {0, 99, std::nullopt},
        {1, 99, QStringLiteral("1")},     {99, 99, QStringLiteral("99")},
                                           {100, 99, QStringLiteral("99+")}, {10, 9, QStringLiteral("9+")}};
    for (const auto& r : rows)
        EXPECT_EQ(QMCountBadge::badgeText(r.count, r.max), r.text) << r.count;
}

TEST(QMCountBadge, NoBadgeBelowOneLeavesTheChildAlone)
{
    auto* child = new QMIconButton(QMIconKind::inbox, QStringLiteral("Inbox"));
    QMCountBadge badge(0, child, QStringLiteral("Inbox, 0 unread"));
    EXPECT_EQ(badge.sizeHint(), child->sizeHint());
    EXPECT_TRUE(badge.bubbleRect().isNull());
    EXPECT_TRUE(badge.accessibleName().isEmpty());
    badge.setCount(120);
    EXPECT_EQ(badge.shownText(), QStringLiteral("99+"));
    EXPECT_EQ(badge.accessibleName(), QStringLiteral("Inbox, 0 unread"));
}

TEST(QMCountBadge, WithoutAChildItIsAsBigAsItsBubble)
{
    QMCountBadge badge(7, nullptr, QStringLiteral("7 waiting"));
    badge.resize(badge.sizeHint());
    EXPECT_GE(badge.sizeHint().height(), 16);
    EXPECT_EQ(badge.sizeHint(), badge.bubbleRect().size());
    badge.setCount(0);
    EXPECT_EQ(badge.sizeHint(), QSize(0, 0));
}

TEST(QMCountBadge, BubbleStaysOnTheChildsCornerWhenGivenMoreHeight)
{
    auto* child = new QMIconButton(QMIconKind::inbox, QStringLiteral("Inbox"));
    QMCountBadge badge(120, child, QStringLiteral("Inbox, 120 unread"));
    const QSize hint = badge.sizeHint();
    badge.show(); // a shown widget is placed at once on each resize
    for (int height : {hint.height(), hint.height() + 24}) {
        badge.resize(hint.width(), height);
        const QRect bubble = badge.bubbleRect();
        const QRect icon = child->geometry();
        EXPECT_EQ(icon.height(), child->sizeHint().height()) << height;
        EXPECT_EQ(icon.top() - bubble.top(), 4) << height; // 4 px above the child, as on a bar
        EXPECT_NEAR(bubble.top(), height - 1 - icon.bottom(), 1) << height; // the pair in the middle
    }
}

TEST(QMTones, ScoreThresholds)
{
    const struct
    {
        int score;
        QMScoreTone tone;
    } rows[] = {{100, QMScoreTone::good}, {90, QMScoreTone::good}, {89, QMScoreTone::fair},
                {60, QMScoreTone::fair},  {59, QMScoreTone::poor}, {0, QMScoreTone::poor}};
    for (const auto& r : rows)
        EXPECT_EQ(QMScoreToneColors::of(r.score), r.tone) << r.score;
    EXPECT_EQ(QMScoreRing::textSizeFor(47.9), 13);
    EXPECT_EQ(QMScoreRing::textSizeFor(48), 15);
    EXPECT_EQ(QMScoreRing::semanticsLabel(72), QStringLiteral("Score 72 of 100"));
}

TEST(QMTones, StatusColours)
{
    EXPECT_EQ(QMStatusToneColors::foreground(QMStatusTone::positive, Brightness::light).rgba(), 0xFF12663Cu);
    EXPECT_EQ(QMStatusToneColors::foreground(QMStatusTone::info, Brightness::dark).rgba(), 0xFF8DB6FFu);
    const QColor bg = QMStatusToneColors::background(QMStatusTone::caution, Brightness::light);
    EXPECT_EQ(bg.rgb() & 0xFFFFFF, 0xE0A100u);
    EXPECT_NEAR(bg.alphaF(), 0.18, 0.01);
    EXPECT_EQ(QMStatusToneColors::background(QMStatusTone::neutral, Brightness::dark).alpha(), 0);
    EXPECT_EQ(QMStatusToneColors::border(QMStatusTone::neutral, Brightness::dark).rgba(), 0xFF2C3044u);
    EXPECT_NEAR(QMStatusToneColors::border(QMStatusTone::info, Brightness::light).alphaF(), 0.35, 0.01);
}

TEST(QMMeter, ValueAndTone)
{
    EXPECT_DOUBLE_EQ(QMMeter::barValue(95, 0.5), 0.5);
    EXPECT_EQ(QMMeter::toneFor(95, 0.5), QMScoreTone::poor);
    EXPECT_DOUBLE_EQ(QMMeter::barValue(60, std::nullopt), 0.6);
    EXPECT_EQ(QMMeter::toneFor(60, std::nullopt), QMScoreTone::fair);
    EXPECT_DOUBLE_EQ(QMMeter::barValue(140, std::nullopt), 1.0);
    EXPECT_DOUBLE_EQ(QMMeter::barValue(10, -0.2), 0.0);
    QMMeter meter(QStringLiteral("Algebra"), 95, 0.5);
    EXPECT_EQ(meter.accessibleName(), QStringLiteral("Algebra 95%"));
}

TEST(QMProgressBar, Semantics)
{
    EXPECT_EQ(QMProgressBar::semanticsLabel(0.456, std::nullopt), QStringLiteral("Progress 46%"));
    EXPECT_EQ(QMProgressBar::semanticsValue(0.456), QStringLiteral("46%"));
    EXPECT_EQ(QMProgressBar::semanticsLabel(std::nullopt, std::nullopt), QStringLiteral("In progress"));
    EXPECT_EQ(QMProgressBar::semanticsValue(std::nullopt), std::nullopt);
    EXPECT_EQ(QMProgressBar::semanticsLabel(0.5, QStringLiteral("Uploading")), QStringLiteral("Uploading"));
    QMProgressBar bar(0.456);
    EXPECT_EQ(bar.accessibleName(), QStringLiteral("Progress 46%"));
    EXPECT_EQ(bar.accessibleDescription(), QStringLiteral("46%"));
}

TEST(QMCourseLabel, BlankCodeAndTitle)
{
    EXPECT_EQ(QMCourseLabel::shownCode(QStringLiteral("  ")), std::nullopt);
    EXPECT_EQ(QMCourseLabel::shownCode(QStringLiteral(" MTH 101 ")), QStringLiteral("MTH 101"));
    EXPECT_EQ(QMCourseLabel::shownTitle(QStringLiteral("   ")), QStringLiteral("\u2014"));
    EXPECT_EQ(QMCourseLabel::shownTitle(std::nullopt), QStringLiteral("\u2014"));
    QMCourseLabel label(QStringLiteral("   "), QStringLiteral(" "));
    EXPECT_EQ(label.codeLabel(), nullptr);
    EXPECT_EQ(label.titleLabel()->text(), QStringLiteral("\u2014"));
    EXPECT_EQ(label.titleLabel()->textFormat(), Qt::PlainText);
}

TEST(QMButton, BusyOrWithoutActionIsDisabled)
{
    int presses = 0;
    QMButton button(QStringLiteral("Save"), [&] { ++presses; });
    button.show();
    EXPECT_TRUE(button.isEnabled());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    button.setBusy(true);
    EXPECT_FALSE(button.isEnabled());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Save"));

    QMButton none(QStringLiteral("Later"));
    EXPECT_FALSE(none.isEnabled());
}

TEST(QMButton, CompactIsThirtyTwoHigh)
{
    QMButton normal(QStringLiteral("Go"), [] {});
    QMButton compact(QStringLiteral("Go"), [] {});
    compact.setCompact(true);
    EXPECT_GE(normal.sizeHint().height(), 40);
    EXPECT_GE(compact.sizeHint().height(), 32);
    EXPECT_LT(compact.sizeHint().height(), normal.sizeHint().height());
}

TEST(QMButton, TheLargeFormIsSixtyHighWithIconsOnEitherSideOrAloneInASquare)
{
    QMButton regular(QStringLiteral("Next"), [] {});
    const QSize regularSize = regular.sizeHint();
    QMButton large(QStringLiteral("Next"), [] {});
    large.setLarge(true);
    EXPECT_GE(large.sizeHint().height(), QMButton::largeHeight);
    EXPECT_GT(large.sizeHint().width(), regularSize.width());
    const int plainWidth = large.sizeHint().width();
    large.setTrailingIconKind(QMIconKind::chevronRight);
    EXPECT_GT(large.sizeHint().width(), plainWidth);
    large.setIconKind(QMIconKind::chevronLeft);
    large.setTrailingIconKind(QMIconKind::none);
    EXPECT_GT(large.sizeHint().width(), plainWidth);

    QMButton iconOnly(QString(), [] {});
    iconOnly.setLarge(true);
    iconOnly.setIconKind(QMIconKind::chevronLeft);
    EXPECT_EQ(iconOnly.sizeHint().width(), iconOnly.sizeHint().height());
    iconOnly.setLargeMetrics(48, 18);
    EXPECT_EQ(iconOnly.sizeHint(), QSize(48, 48));

    // The regular form is as it was.
    QMButton again(QStringLiteral("Next"), [] {});
    EXPECT_EQ(again.sizeHint(), regularSize);
}

TEST(QMButton, TheTonalLookFillsInTheSecondaryContainerColour)
{
    for (const QMButtonVariant variant : {QMButtonVariant::primary, QMButtonVariant::secondary}) {
        QMButton button(
            QStringLiteral("Show the answer"), [] {}, variant);
        button.setTonal(true);
        button.resize(button.sizeHint());
        const QImage drawn = button.grab().toImage();
        const QColor inside = drawn.pixelColor(int(6 * drawn.devicePixelRatio()), drawn.height() / 2);
        EXPECT_EQ(inside.rgb(), activeTheme().colorScheme.secondaryContainer.rgb()) << int(variant);
    }
}

// The first and last columns of the drawn button with any pixel unlike its top-left corner (the
// label or the icon), counted from its own left edge; -1 for both when there is none.
struct InkColumns
{
    int first = -1;
    int last = -1;
};

InkColumns inkColumns(QMButton& button)
{
    const QImage drawn = button.grab().toImage();
    const QRgb blank = drawn.pixel(0, 0);
    InkColumns ink;
    for (int x = 0; x < drawn.width(); ++x)
        for (int y = 0; y < drawn.height(); ++y)
            if (drawn.pixel(x, y) != blank) {
                const int column = int(x / drawn.devicePixelRatio());
                if (ink.first < 0) ink.first = column;
                ink.last = column;
                break;
            }
    return ink;
}

// Where the button's label or icon starts, drawn at its size hint.
int firstInkColumn(QMButton& button)
{
    button.resize(button.sizeHint());
    return inkColumns(button).first;
}

// A column of no margins on `holder`, and a row of no margins added to `in`.
QVBoxLayout* bareColumn(QWidget* holder)
{
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    return v;
}

QHBoxLayout* bareRow(QBoxLayout* in)
{
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    in->addLayout(h);
    return h;
}

// A link under lines of text starts where they start: no room before its icon or label, the
// room after it kept; the plain text button keeps its room on both sides.
TEST(QMButton, FlushStartPutsTheLabelOrIconAtTheLeftEdge)
{
    for (const QMIconKind icon : {QMIconKind::none, QMIconKind::add}) {
        SCOPED_TRACE(int(icon));
        QMButton plain(
            QStringLiteral("Withdraw"), [] {}, QMButtonVariant::text);
        QMButton flush(
            QStringLiteral("Withdraw"), [] {}, QMButtonVariant::text);
        for (QMButton* b : {&plain, &flush}) {
            b->setCompact(true);
            b->setIconKind(icon);
        }
        flush.setFlushStart(true);
        EXPECT_EQ(flush.sizeHint().height(), plain.sizeHint().height());
        EXPECT_EQ(plain.sizeHint().width() - flush.sizeHint().width(), 12) << "only the room before it goes";
        const int plainInk = firstInkColumn(plain);
        const int flushInk = firstInkColumn(flush);
        ASSERT_GE(flushInk, 0);
        EXPECT_LE(flushInk, 4) << "the link starts at its edge";
        EXPECT_GE(plainInk, 12);
    }
}

// A text button that leads its line starts where the lines above it start: in a card, on a row of
// its own, first of a row of links, in a tile's column beside its icon. One after something on
// its row, centred, pushed right or stretched across its column keeps its room.
TEST(QMButton, ALinkLeadingItsLineStartsWhereTheTextStarts)
{
    struct Built
    {
        QWidget* root;
        QMButton* link;
        QWidget* text; // where the lines above start
    };
    const auto link = [] {
        auto* button = new QMButton(
            QStringLiteral("Content access"), [] {}, QMButtonVariant::text);
        button->setCompact(true);
        button->setIconKind(QMIconKind::lock);
        return button;
    };
    const auto text = [] { return new QMLabel(QStringLiteral("Biology Revision"), bodyMediumStyle()); };
    const auto column = bareColumn;
    const auto row = bareRow;
    struct Case
    {
        const char* where;
        std::function<Built()> build;
        bool flush;
    };
    const std::vector<Case> cases{
        {"under a card's lines",
         [&] {
             auto* inner = new QWidget;
             auto* v = column(inner);
             auto* title = text();
             auto* l = link();
             v->addWidget(title);
             v->addWidget(l, 0, Qt::AlignLeft);
             return Built{new QMCard(inner, 12), l, title};
         },
         true},
        {"on a row of its own in a card",
         [&] {
             auto* inner = new QWidget;
             auto* v = column(inner);
             auto* title = text();
             v->addWidget(title);
             auto* holder = new QWidget;
             auto* h = new QHBoxLayout(holder);
             h->setContentsMargins(0, 0, 0, 0);
             auto* l = link();
             h->addWidget(l);
             h->addStretch(1);
             v->addWidget(holder);
             return Built{new QMCard(inner, 12), l, title};
         },
         true},
        {"first of a row of links",
         [&] {
             auto* page = new QWidget;
             auto* v = column(page);
             v->setContentsMargins(16, 16, 16, 16);
             auto* title = text();
             v->addWidget(title);
             auto* h = row(v);
             auto* l = link();
             h->addWidget(l);
             h->addWidget(new QMButton(
                 QStringLiteral("Withdraw"), [] {}, QMButtonVariant::text));
             h->addStretch(1);
             return Built{page, l, title};
         },
         true},
        {"in a tile's column beside its icon",
         [&] {
             auto* tile =
                 new QMListTile(QMListTile::icon(QMIconKind::lock), QStringLiteral("Biology Revision"));
             auto* holder = new QWidget;
             auto* h = new QHBoxLayout(holder);
             h->setContentsMargins(0, 0, 0, 0);
             auto* l = link();
             h->addWidget(l);
             h->addStretch(1);
             tile->setExtra(holder);
             return Built{new QMCard(tile, 12), l, tile->titleLabel()};
         },
         true},
        {"after a label on its row",
         [&] {
             auto* page = new QWidget;
             auto* v = column(page);
             v->setContentsMargins(16, 16, 16, 16);
             auto* h = row(v);
             auto* title = text();
             auto* l = link();
             h->addWidget(title);
             h->addWidget(l);
             h->addStretch(1);
             return Built{page, l, nullptr};
         },
         false},
        {"after a stretch",
         [&] {
             auto* page = new QWidget;
             auto* v = column(page);
             v->setContentsMargins(16, 16, 16, 16);
             auto* h = row(v);
             auto* l = link();
             h->addStretch(1);
             h->addWidget(l);
             return Built{page, l, nullptr};
         },
         false},
        {"centred",
         [&] {
             auto* page = new QWidget;
             auto* v = column(page);
             v->setContentsMargins(16, 16, 16, 16);
             auto* l = link();
             v->addWidget(text());
             v->addWidget(l, 0, Qt::AlignHCenter);
             return Built{page, l, nullptr};
         },
         false},
        {"stretched across its column",
         [&] {
             auto* page = new QWidget;
             auto* v = column(page);
             v->setContentsMargins(16, 16, 16, 16);
             auto* l = link();
             v->addWidget(text());
             v->addWidget(l);
             return Built{page, l, nullptr};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const Built built = c.build();
        std::unique_ptr<QWidget> window(built.root);
        window->resize(480, 240);
        window->show();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(built.link->flushStart(), c.flush);
        const int inkColumn = inkColumns(*built.link).first;
        ASSERT_GE(inkColumn, 0);
        const int ink = built.link->mapTo(window.get(), QPoint(inkColumn, 0)).x();
        if (c.flush) {
            const int textStart = built.text->mapTo(window.get(), QPoint(0, 0)).x();
            EXPECT_NEAR(ink, textStart, 3) << "the link starts where the text above it starts";
            EXPECT_LE(built.link->width(), built.link->sizeHint().width())
                << "narrowed by the room it gave up";
        } else {
            const int left = built.link->mapTo(window.get(), QPoint(0, 0)).x();
            EXPECT_GE(ink - left, 12) << "the room before it kept";
        }
    }
}

// A button told to end flush gives up the room after its label or icon and keeps the room before.
TEST(QMButton, FlushEndPutsTheLabelOrIconAtTheRightEdge)
{
    for (const QMIconKind icon : {QMIconKind::none, QMIconKind::add}) {
        SCOPED_TRACE(int(icon));
        QMButton plain(
            QStringLiteral("Revoke"), [] {}, QMButtonVariant::text);
        QMButton flush(
            QStringLiteral("Revoke"), [] {}, QMButtonVariant::text);
        for (QMButton* b : {&plain, &flush}) {
            b->setCompact(true);
            b->setIconKind(icon);
        }
        flush.setFlushEnd(true);
        EXPECT_TRUE(flush.flushEnd());
        for (QMButton* b : {&plain, &flush})
            b->resize(b->sizeHint());
        EXPECT_EQ(plain.sizeHint().width() - flush.sizeHint().width(), 12) << "only the room after it goes";
        EXPECT_LE(flush.width() - 1 - inkColumns(flush).last, 4) << "the link ends at its edge";
        EXPECT_GE(firstInkColumn(flush), 12) << "the room before it kept";
        EXPECT_GE(plain.width() - 1 - inkColumns(plain).last, 12);
    }
}

// A text button that ends its line ends where the lines above it end: pushed to a card's right
// by a stretch, beside lines that take the row's room, aligned right under them, a heading's link
// over the cards of a page, the last of a row of links. One that just sits after a label, stands
// before another, leads its line, ends a tile's or a padded box's own row, stands in a dialog's
// action row or on an overlay, is centred or stretched across its column keeps its room.
TEST(QMButton, ALinkEndingItsLineEndsWhereTheTextEnds)
{
    struct Built
    {
        QWidget* root;
        QMButton* link;
        QWidget* text; // where the lines above end
    };
    const auto link = [] {
        auto* button = new QMButton(
            QStringLiteral("Revoke"), [] {}, QMButtonVariant::text);
        button->setCompact(true);
        return button;
    };
    const auto text = [] { return new QMLabel(QStringLiteral("General link"), bodyMediumStyle()); };
    const auto column = bareColumn;
    const auto row = bareRow;
    const auto page = [&] {
        auto* p = new QWidget;
        column(p)->setContentsMargins(16, 16, 16, 16);
        return p;
    };
    struct Case
    {
        const char* where;
        std::function<Built()> build;
        bool flush;
    };
    const std::vector<Case> cases{
        {"pushed to a card's right by a stretch",
         [&] {
             auto* inner = new QWidget;
             auto* v = column(inner);
             auto* title = text();
             v->addWidget(title);
             auto* h = row(v);
             auto* l = link();
             h->addStretch(1);
             h->addWidget(l, 0, Qt::AlignRight | Qt::AlignVCenter);
             return Built{new QMCard(inner, 12), l, title};
         },
         true},
        {"beside lines that take the row's room",
         [&] {
             auto* inner = new QWidget;
             auto* v = column(inner);
             auto* title = text();
             v->addWidget(title);
             auto* lines = new QWidget;
             column(lines)->addWidget(new QMLabel(QStringLiteral("3 of 10 used"), bodyMediumStyle()));
             auto* holder = new QWidget;
             auto* h = new QHBoxLayout(holder);
             h->setContentsMargins(0, 0, 0, 0);
             auto* l = link();
             h->addWidget(lines, 1);
             h->addWidget(l);
             v->addWidget(holder);
             return Built{new QMCard(inner, 12), l, title};
         },
         true},
        {"aligned right under a card's lines",
         [&] {
             auto* inner = new QWidget;
             auto* v = column(inner);
             auto* title = text();
             auto* l = link();
             v->addWidget(title);
             v->addWidget(l, 0, Qt::AlignRight);
             return Built{new QMCard(inner, 12), l, title};
         },
         true},
        {"a heading's link over the cards of a page",
         [&] {
             auto* p = page();
             auto* v = static_cast<QBoxLayout*>(p->layout());
             auto* h = row(v);
             auto* l = link();
             h->addWidget(text(), 1);
             h->addWidget(l);
             auto* card = new QMCard(text(), 12);
             v->addWidget(card);
             return Built{p, l, card};
         },
         true},
        {"the last of a row of links",
         [&] {
             auto* p = page();
             auto* v = static_cast<QBoxLayout*>(p->layout());
             auto* title = text();
             v->addWidget(title);
             auto* h = row(v);
             auto* l = link();
             h->addStretch(1);
             h->addWidget(new QMButton(
                 QStringLiteral("Copy"), [] {}, QMButtonVariant::text));
             h->addWidget(l);
             return Built{p, l, title};
         },
         true},
        {"just after a label on its row",
         [&] {
             auto* p = page();
             auto* h = row(static_cast<QBoxLayout*>(p->layout()));
             auto* l = link();
             h->addWidget(text());
             h->addWidget(l);
             l->setMaximumWidth(l->sizeHint().width());
             return Built{p, l, nullptr};
         },
         false},
        {"before another on its row",
         [&] {
             auto* p = page();
             auto* h = row(static_cast<QBoxLayout*>(p->layout()));
             auto* l = link();
             h->addStretch(1);
             h->addWidget(l);
             h->addWidget(new QMButton(
                 QStringLiteral("Copy"), [] {}, QMButtonVariant::text));
             return Built{p, l, nullptr};
         },
         false},
        {"leading its line",
         [&] {
             auto* p = page();
             auto* v = static_cast<QBoxLayout*>(p->layout());
             auto* l = link();
             v->addWidget(text());
             v->addWidget(l, 0, Qt::AlignLeft);
             return Built{p, l, nullptr};
         },
         false},
        {"ending a tile's row",
         [&] {
             auto* l = link();
             auto* tile = new QMListTile(QMListTile::icon(QMIconKind::lock),
                                         QStringLiteral("General link"), QStringLiteral("3 of 10 used"), l);
             return Built{new QMCard(tile, 12), l, nullptr};
         },
         false},
        {"ending a box padded at its start alone",
         [&] {
             auto* p = page();
             auto* box = new QWidget;
             auto* h = new QHBoxLayout(box);
             h->setContentsMargins(12, 8, 0, 8);
             auto* l = link();
             h->addWidget(text(), 1);
             h->addWidget(l);
             static_cast<QBoxLayout*>(p->layout())->addWidget(box);
             return Built{p, l, nullptr};
         },
         false},
        {"in a dialog's action row",
         [&] {
             auto* p = page();
             auto* l = link();
             static_cast<QBoxLayout*>(p->layout())
                 ->addWidget(new QMOverlayScaffold(QStringLiteral("Revoke the link?"), text(),
                                                                  QMOverlayScaffold::actionRow({l})));
             return Built{p, l, nullptr};
         },
         false},
        {"on an overlay",
         [&] {
             auto* scrim = new QWidget;
             scrim->setObjectName(QStringLiteral("qmOverlayScrim"));
             auto* card = new QWidget(scrim);
             auto* v = column(card);
             v->setContentsMargins(20, 20, 20, 20);
             auto* l = link();
             v->addWidget(text());
             v->addWidget(l, 0, Qt::AlignRight);
             card->setGeometry(0, 0, 400, 160);
             return Built{scrim, l, nullptr};
         },
         false},
        {"centred",
         [&] {
             auto* p = page();
             auto* v = static_cast<QBoxLayout*>(p->layout());
             auto* l = link();
             v->addWidget(text());
             v->addWidget(l, 0, Qt::AlignHCenter);
             return Built{p, l, nullptr};
         },
         false},
        {"stretched across its column",
         [&] {
             auto* p = page();
             auto* v = static_cast<QBoxLayout*>(p->layout());
             auto* l = link();
             v->addWidget(text());
             v->addWidget(l);
             return Built{p, l, nullptr};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const Built built = c.build();
        std::unique_ptr<QWidget> window(built.root);
        window->resize(480, 240);
        window->show();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(built.link->flushEnd(), c.flush);
        const int ink = inkColumns(*built.link).last;
        ASSERT_GE(ink, 0);
        const int inkEnd = built.link->mapTo(window.get(), QPoint(ink, 0)).x();
        if (c.flush) {
            const int textEnd = built.text->mapTo(window.get(), QPoint(built.text->width(), 0)).x();
            EXPECT_NEAR(inkEnd, textEnd, 3) << "the link ends where the text above it ends";
            EXPECT_LE(built.link->width(), built.link->sizeHint().width())
                << "narrowed by the room it gave up";
        } else {
            const int right = built.link->mapTo(window.get(), QPoint(built.link->width(), 0)).x();
            EXPECT_GE(right - inkEnd, 12) << "the room after it kept";
        }
    }
}

TEST(QMEmptyState, ButtonOnlyWithLabelAndAction)
{
    QMEmptyState noAction(QStringLiteral("Nothing here"), QMIconKind::inbox, QStringLiteral("Retry"));
    EXPECT_EQ(noAction.actionButton(), nullptr);
    int retries = 0;
    QMEmptyState both(QStringLiteral("Could not load"), QMIconKind::errorOutline,
                                     QStringLiteral("Retry"), [&] { ++retries; });
    ASSERT_NE(both.actionButton(), nullptr);
    EXPECT_EQ(both.actionButton()->variant(), QMButtonVariant::secondary);
    both.actionButton()->click();
    EXPECT_EQ(retries, 1);
}

TEST(QMEmptyState, AMessageSetLaterIsMeasuredLikeOneGivenAtFirst)
{
    const QString text = QStringLiteral("The chat is down. Try again in a minute.");
    QMEmptyState given(text, QMIconKind::errorOutline);
    QMEmptyState later(QString(), QMIconKind::errorOutline);
    later.messageLabel()->setText(text);
    const int oneLine = QFontMetrics(given.messageLabel()->font()).horizontalAdvance(text);
    EXPECT_GE(given.messageLabel()->sizeHint().width(), oneLine) << "it asks for its one-line width";
    EXPECT_EQ(later.messageLabel()->sizeHint(), given.messageLabel()->sizeHint());
}

// The room a wrapped label's text takes at the label's own width, as the label draws it.
QRect wrappedTextRect(const QLabel& label)
{
    const QRect room = label.contentsRect();
    return QFontMetrics(label.font())
        .boundingRect(QRect(room.left(), room.top(), room.width(), 100000),
                      int(label.alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextWordWrap,
                      label.text());
}

// A message that wraps, centred at the measure on a wide page or at the page's width on a narrow
// one: every line lies inside the label, and the label inside the empty state.
TEST(QMEmptyState, EveryLineOfAWrappedMessageIsInsideIt)
{
    const QString text = QStringLiteral("Type a word or two. Each word matches the start of a word, so "
                                        "\"ven\" finds \"venue\".");
    for (const int width : {1280, 600, 320, 200}) {
        SCOPED_TRACE(width);
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        auto* state = new QMEmptyState(text, QMIconKind::search, QStringLiteral("Retry"), [] {});
        column->addWidget(state);
        page.resize(width, 900);
        page.show();
        QApplication::processEvents();
        const QLabel* message = state->messageLabel();
        const QRect drawn = wrappedTextRect(*message);
        ASSERT_GE(drawn.height(), 2 * QFontMetrics(message->font()).lineSpacing()) << "two lines or more";
        EXPECT_LE(drawn.bottom(), message->contentsRect().bottom()) << "the last line is inside the label";
        EXPECT_TRUE(state->rect().contains(message->geometry())) << message->y() << "+" << message->height();
        EXPECT_GE(state->actionButton()->y(), message->geometry().bottom()) << "the button is under the text";
    }
}

// A tile's extra under its lines, placed at the left at its own width, gets the height of the
// lines it wraps into there.
TEST(QMListTile, AWrappedExtraGetsTheHeightOfItsLines)
{
    auto* extra =
        new QMLabel(QStringLiteral("Every word of this note should show, however narrow the tile is, "
                                             "down to the last one."),
                                   bodyMediumStyle());
    extra->setWordWrap(true);
    QMListTile tile(nullptr, QStringLiteral("Title"));
    tile.setExtra(extra);
    for (const int width : {900, 360, 240}) {
        SCOPED_TRACE(width);
        tile.resize(width, tile.heightForWidth(width) > 0 ? tile.heightForWidth(width) : 200);
        tile.show();
        QApplication::processEvents();
        const QRect drawn = wrappedTextRect(*extra);
        EXPECT_LE(drawn.bottom(), extra->contentsRect().bottom()) << extra->width() << "x" << extra->height();
        EXPECT_TRUE(tile.rect().contains(extra->geometry())) << extra->y() << "+" << extra->height();
    }
}

TEST(QMAppBar, GlobalActionsAndHeight)
{
    QMAppBar::globalActions = [](QMAppBar*) {
        return QList<QWidget*>{new QMIconButton(QMIconKind::person, QStringLiteral("Account"))};
    };
    QMAppBarOptions withMine;
    withMine.actions = {new QMIconButton(QMIconKind::search, QStringLiteral("Search"))};
    QMAppBar bar(QStringLiteral("Home"), withMine);
    ASSERT_EQ(bar.placedActions().size(), 2);
    EXPECT_EQ(bar.placedActions().last()->toolTip(), QStringLiteral("Account"));
    EXPECT_EQ(bar.preferredHeight(), 56);

    QMAppBarOptions quiet;
    quiet.showGlobalActions = false;
    auto* bottom = new QWidget;
    bottom->setFixedHeight(48);
    quiet.bottom = bottom;
    QMAppBar signIn(QStringLiteral("Sign in"), quiet);
    EXPECT_TRUE(signIn.placedActions().isEmpty());
    EXPECT_EQ(signIn.preferredHeight(), 56 + 48);
    QMAppBar::globalActions = nullptr;
}

TEST(QMPinField, PasteAndTypeFiltering)
{
    const struct
    {
        const char* in;
        const char* out;
    } rows[] = {{"12a34567", "123456"}, {"", ""}, {"abc", ""}, {" 1 2 3 ", "123"}, {"\u0661\u0662", ""},
                {"9999999", "999999"}};
    for (const auto& r : rows)
        EXPECT_EQ(QMPinField::filterInput(QString::fromUtf8(r.in)), QString::fromUtf8(r.out)) << r.in;
}

TEST(QMPinField, ReadinessAndSubmit)
{
    QStringList submitted;
    QMPinField pin([&](const QString& digits) { submitted << digits; },
                   QStringLiteral("PIN"), QStringLiteral("Unlock"));
    pin.show();
    QLineEdit* edit = pin.field()->lineEdit();
    QTest::keyClicks(edit, QStringLiteral("12"));
    QTest::keyClicks(edit, QStringLiteral("x3"));
    EXPECT_EQ(pin.text(), QStringLiteral("123"));
    EXPECT_FALSE(pin.ready());
    EXPECT_FALSE(pin.button()->isEnabled());
    QTest::keyClick(edit, Qt::Key_Return); // the done action is ignored while not ready
    EXPECT_TRUE(submitted.isEmpty());

    // A paste goes through the same filter before the length cut.
    edit->clear();
    QApplication::clipboard()->setText(QStringLiteral("12a34567"));
    if (QApplication::clipboard()->text() == QStringLiteral("12a34567")) {
        edit->paste();
        EXPECT_EQ(pin.text(), QStringLiteral("123456"));
    } else {
        QTest::keyClicks(edit, QStringLiteral("12a34567"));
        EXPECT_EQ(pin.text(), QStringLiteral("123456"));
    }
    EXPECT_TRUE(pin.button()->isEnabled());
    QTest::keyClick(edit, Qt::Key_Return);
    pin.button()->click();
    EXPECT_EQ(submitted, QStringList({QStringLiteral("123456"), QStringLiteral("123456")}));
    EXPECT_EQ(pin.text(), QStringLiteral("123456")); // never clears itself

    pin.setBusy(true);
    EXPECT_FALSE(pin.ready());
    EXPECT_TRUE(pin.button()->busy());
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
}

TEST(QMTextField, PasswordToggle)
{
    QMTextField field(QStringLiteral("Password"), std::nullopt, true);
    ASSERT_NE(field.visibilityButton(), nullptr);
    EXPECT_TRUE(field.obscured());
    EXPECT_EQ(field.visibilityButton()->toolTip(), QStringLiteral("Show password"));
    field.visibilityButton()->click();
    EXPECT_FALSE(field.obscured());
    EXPECT_EQ(field.lineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(field.visibilityButton()->toolTip(), QStringLiteral("Hide password"));
    EXPECT_EQ(field.lineEdit()->accessibleName(), QStringLiteral("Password"));

    QMTextField plain(QStringLiteral("Email"));
    EXPECT_EQ(plain.visibilityButton(), nullptr);
    EXPECT_EQ(plain.lineEdit()->echoMode(), QLineEdit::Normal);
    QStringList got;
    QObject::connect(&plain, &QMTextField::submitted, [&](const QString& t) { got << t; });
    plain.show();
    QTest::keyClicks(plain.lineEdit(), QStringLiteral("a@b.c"));
    QTest::keyClick(plain.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(got, QStringList{QStringLiteral("a@b.c")});
    EXPECT_TRUE(plain.labelFloats());
}

TEST(QMTextField, ALeadingIconKeepsTheTextClearOfIt)
{
    QMTextField plain(QStringLiteral("Search"));
    QMTextField search(QStringLiteral("Search"));
    search.setLeadingIcon(QMIconKind::search);
    for (QMTextField* field : {&plain, &search}) {
        field->resize(300, field->sizeHint().height());
        field->show();
    }
    EXPECT_EQ(search.leadingIcon(), QMIconKind::search);
    EXPECT_GE(search.lineEdit()->x(), plain.lineEdit()->x() + 20) << "the text starts after the icon";
    EXPECT_EQ(search.lineEdit()->geometry().right(), plain.lineEdit()->geometry().right());
    EXPECT_EQ(search.sizeHint().height(), plain.sizeHint().height());
}

// Focus that comes and goes before the label's first frame (a page that focuses its first field,
// then a button that takes the focus) leaves an empty field with its label resting inside the box.
TEST(QMTextField, FocusInAndOutWithinAFrameLeavesAnEmptyFieldsLabelAtRest)
{
    const std::optional<bool> motion = platformReducedMotion();
    setPlatformReducedMotion(false);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* field = new QMTextField(QStringLiteral("6-digit code"));
    auto* untouched = new QMTextField(QStringLiteral("6-digit code"));
    auto* other = new QLineEdit;
    for (QWidget* w : std::initializer_list<QWidget*>{field, untouched, other})
        column->addWidget(w);
    window.resize(320, 240);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    field->lineEdit()->setFocus(Qt::OtherFocusReason);
    other->setFocus(Qt::OtherFocusReason);
    const auto moving = [field] {
        for (const QVariantAnimation* a : field->findChildren<QVariantAnimation*>())
            if (a->state() == QAbstractAnimation::Running) return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !moving(); }));
    EXPECT_FALSE(field->labelFloats());
    EXPECT_TRUE(field->grab().toImage() == untouched->grab().toImage()) << "the label stayed up";
    setPlatformReducedMotion(motion);
}

TEST(QMSkeleton, PulsesWhileShown)
{
    QMSkeleton block(std::nullopt, 12);
    EXPECT_EQ(block.accessibleName(), QStringLiteral("Loading"));
    EXPECT_FALSE(block.pulsing());
    block.show();
    EXPECT_TRUE(block.pulsing());
    block.hide();
    EXPECT_FALSE(block.pulsing());
}

TEST(TextScale, KitWidgetsReLayOut)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* button = new QMButton(QStringLiteral("Continue"), [] {});
    auto* chip = new QMStatusChip(QStringLiteral("Live"), QMStatusTone::positive);
    auto* field = new QMTextField(QStringLiteral("Name"));
    layout->addWidget(button);
    layout->addWidget(chip);
    layout->addWidget(field);
    page.show();
    QApplication::processEvents();
    const QSize before[] = {button->size(), chip->sizeHint(), field->size()};
    ThemeHost::instance().setTextScale(1.5);
    QApplication::processEvents();
    page.layout()->activate();
    EXPECT_GT(button->height(), before[0].height());
    EXPECT_GT(chip->sizeHint().width(), before[1].width());
    EXPECT_GT(field->height(), before[2].height());
    ThemeHost::instance().setTextScale(1.0);
    QApplication::processEvents();
    page.layout()->activate();
    EXPECT_EQ(button->height(), before[0].height());
}

} // namespace
} // namespace qm
