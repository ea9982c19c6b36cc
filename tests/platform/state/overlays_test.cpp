#include "platform/state/navigator.h"
#include "platform/state/overlays.h"
#include "task_probe.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace qm {
namespace overlay_tests {

template <class T>
struct OverlayOutcome
{
    bool done = false;
    std::optional<T> value;
};

template <class T>
QCoro::Task<> overlayCollect(QCoro::Task<std::optional<T>> task, OverlayOutcome<T>* out)
{
    out->value = co_await task;
    out->done = true;
}

} // namespace overlay_tests

namespace {
using overlay_tests::overlayCollect;
using overlay_tests::OverlayOutcome;

bool overlayWaitFor(const std::function<bool()>& done, int timeoutMs = 2000)
{
    return qm::testing::spinUntil(done, timeoutMs);
}

class OverlaysTest : public ::testing::Test
{
protected:
    OverlaysTest()
    {
        RouteEntry home;
        home.pattern = QStringLiteral("/home");
        home.view = [this](const RouteContext&) -> QWidget* {
            auto* page = new QWidget;
            pageButton = new QPushButton(QStringLiteral("page"), page);
            QObject::connect(pageButton, &QPushButton::clicked, [this] { ++pageClicks; });
            return page;
        };
        nav = std::make_unique<Navigator>(
            std::make_shared<RouteTable>(std::vector<RouteEntry>{home}, RouteEntry{}), registry);
        nav->resize(480, 360);
        nav->replaceAll(QStringLiteral("/home"));
        nav->show();
        layer = nav->overlays();
    }

    // Content with an edit and an OK button that finishes with the edit's text.
    static std::function<QWidget*(OverlayResult<QString>)> askText(QPushButton** okOut)
    {
        return [okOut](OverlayResult<QString> done) -> QWidget* {
            auto* box = new QWidget;
            auto* edit = new QLineEdit(box);
            edit->setObjectName(QStringLiteral("edit"));
            edit->setText(QStringLiteral("typed"));
            auto* ok = new QPushButton(QStringLiteral("OK"), box);
            ok->move(0, 30);
            QObject::connect(ok, &QPushButton::clicked, [done, edit] { done.finish(edit->text()); });
            *okOut = ok;
            return box;
        };
    }

    ServiceRegistry registry;
    std::unique_ptr<Navigator> nav;
    OverlayLayer* layer = nullptr;
    QPushButton* pageButton = nullptr;
    int pageClicks = 0;
};

TEST_F(OverlaysTest, NoticesQueueOneAfterAnotherAsPlainText)
{
    std::vector<QString> shown;
    QObject::connect(layer, &OverlayLayer::noticeShown,
                     [&shown](const QString& text) { shown.push_back(text); });
    layer->showNotice(QStringLiteral("<b>first</b>"), NoticeKind::Info, std::chrono::milliseconds(30));
    layer->showNotice(QStringLiteral("second"), NoticeKind::Error, std::chrono::milliseconds(30));
    layer->showNotice(QStringLiteral("third"), NoticeKind::Success, std::chrono::milliseconds(0)); // stays

    EXPECT_EQ(layer->currentNoticeText(), QStringLiteral("<b>first</b>"));
    EXPECT_EQ(layer->queuedNoticeCount(), 2);
    auto* label = layer->noticeWidget()->findChild<QLabel*>(QStringLiteral("qmNoticeText"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_TRUE(layer->noticeWidget()->isVisible());
    // At the bottom of the window.
    EXPECT_GT(layer->noticeWidget()->geometry().top(), nav->height() / 2);

    ASSERT_TRUE(overlayWaitFor([&] { return layer->currentNoticeText() == QStringLiteral("second"); }));
    EXPECT_EQ(layer->noticeWidget()->property("kind").toString(), QStringLiteral("error"));
    ASSERT_TRUE(overlayWaitFor([&] { return layer->currentNoticeText() == QStringLiteral("third"); }));
    qm::testing::drainEvents();
    EXPECT_EQ(layer->currentNoticeText(), QStringLiteral("third")); // no duration: until dismissed

    auto* dismiss = layer->noticeWidget()->findChild<QToolButton*>(QStringLiteral("qmNoticeDismiss"));
    ASSERT_NE(dismiss, nullptr);
    dismiss->click();
    EXPECT_EQ(layer->noticeWidget(), nullptr);
    EXPECT_EQ(shown, (std::vector<QString>{
                         QStringLiteral("<b>first</b>"), QStringLiteral("second"), QStringLiteral("third")}));

    layer->showNotice(QStringLiteral("x"));
    layer->showNotice(QStringLiteral("y"));
    layer->clearNotices();
    EXPECT_EQ(layer->noticeWidget(), nullptr);
    EXPECT_EQ(layer->queuedNoticeCount(), 0);
}

// A composer at the foot of the page keeps its field in sight: the notice stands above it while
// it shows, also when it moves after the notice came, and at the bottom again once it is hidden
// or gone.
TEST_F(OverlaysTest, NoticesStandAboveTheWidgetsTheyKeepClearOf)
{
    QWidget* page = pageButton->parentWidget();
    auto* composer = new QWidget(page);
    composer->setGeometry(QRect(page->mapFrom(nav.get(), QPoint(0, nav->height() - 60)), QSize(nav->width(), 60)));
    composer->show();
    keepNoticesClearOf(composer);
    const int composerTop = composer->mapTo(nav.get(), QPoint(0, 0)).y();
    auto noticeBottom = [&] { return layer->noticeWidget()->geometry().bottom(); };

    layer->showNotice(QStringLiteral("Not sent"), NoticeKind::Error, std::chrono::milliseconds(0));
    EXPECT_LT(noticeBottom(), composerTop);
    // It follows the composer while it shows: the page laid out again moves the composer up,
    // then hides it.
    composer->move(composer->pos() - QPoint(0, 100));
    EXPECT_LT(noticeBottom(), composerTop - 100);
    composer->hide();
    EXPECT_GT(noticeBottom(), composerTop);
    composer->move(composer->pos() + QPoint(0, 100));
    composer->show();
    EXPECT_LT(noticeBottom(), composerTop);
    layer->clearNotices();

    composer->hide();
    layer->showNotice(QStringLiteral("Not sent"), NoticeKind::Error, std::chrono::milliseconds(0));
    EXPECT_GT(noticeBottom(), composerTop);
    layer->clearNotices();

    composer->show();
    delete composer;
    layer->showNotice(QStringLiteral("Not sent"), NoticeKind::Error, std::chrono::milliseconds(0));
    EXPECT_GT(noticeBottom(), composerTop);
    layer->clearNotices();
}

TEST_F(OverlaysTest, DialogReturnsTheFinishedValueAndBlocksThePage)
{
    QPushButton* ok = nullptr;
    OverlayOutcome<QString> outcome;
    overlayCollect(layer->showDialog<QString>(askText(&ok)), &outcome);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(layer->openOverlayCount(), 1);
    QWidget* scrim = layer->topOverlay();
    ASSERT_NE(scrim, nullptr);
    EXPECT_TRUE(scrim->isVisible());
    EXPECT_EQ(scrim->geometry(), nav->rect());
    EXPECT_TRUE(nav->isAncestorOf(scrim)); // inside the navigator, under any gate above it

    // The page below takes no input while the dialog is open.
    EXPECT_FALSE(nav->pageLayer()->isEnabled());
    QTest::mouseClick(pageButton, Qt::LeftButton);
    EXPECT_EQ(pageClicks, 0);

    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(overlayWaitFor([&] { return outcome.done; }));
    ASSERT_TRUE(outcome.value.has_value());
    EXPECT_EQ(*outcome.value, QStringLiteral("typed"));
    EXPECT_EQ(layer->openOverlayCount(), 0);
    EXPECT_TRUE(nav->pageLayer()->isEnabled());
    QTest::mouseClick(pageButton, Qt::LeftButton);
    EXPECT_EQ(pageClicks, 1);
}

TEST_F(OverlaysTest, EscapeAndScrimClickDismissWithNone)
{
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        QPushButton* ok = nullptr;
        OverlayOutcome<QString> outcome;
        if (way == 2) {
            overlayCollect(layer->showBottomSheet<QString>(askText(&ok)), &outcome);
        } else {
            overlayCollect(layer->showDialog<QString>(askText(&ok)), &outcome);
        }
        QWidget* scrim = layer->topOverlay();
        ASSERT_NE(scrim, nullptr);
        if (way == 0) {
            // Escape typed in the edit inside the dialog reaches the scrim.
            QTest::keyClick(scrim->findChild<QLineEdit*>(QStringLiteral("edit")), Qt::Key_Escape);
        } else {
            QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(2, 2)); // outside the card
        }
        ASSERT_TRUE(overlayWaitFor([&] { return outcome.done; }));
        EXPECT_FALSE(outcome.value.has_value());
        EXPECT_EQ(layer->openOverlayCount(), 0);
    }
}

TEST_F(OverlaysTest, BottomSheetSitsAtTheBottomAndStacksOverADialog)
{
    QPushButton* dialogOk = nullptr;
    QPushButton* sheetOk = nullptr;
    OverlayOutcome<QString> dialog;
    OverlayOutcome<QString> sheet;
    overlayCollect(layer->showDialog<QString>(askText(&dialogOk)), &dialog);
    QWidget* dialogScrim = layer->topOverlay();
    overlayCollect(layer->showBottomSheet<QString>(askText(&sheetOk)), &sheet);
    QWidget* sheetScrim = layer->topOverlay();
    ASSERT_NE(dialogScrim, sheetScrim);
    EXPECT_FALSE(dialogScrim->isEnabled()); // the lower overlay is blocked too
    auto* card = sheetScrim->findChild<QFrame*>(QStringLiteral("qmBottomSheet"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->geometry().bottom(), sheetScrim->rect().bottom());
    layer->showNotice(QStringLiteral("over the sheet"), NoticeKind::Info, std::chrono::milliseconds(0));
    EXPECT_LT(layer->noticeWidget()->geometry().bottom(), card->geometry().top()); // never hides its actions
    layer->clearNotices();

    QTest::mouseClick(sheetOk, Qt::LeftButton);
    ASSERT_TRUE(overlayWaitFor([&] { return sheet.done; }));
    EXPECT_EQ(sheet.value, std::optional<QString>(QStringLiteral("typed")));
    EXPECT_FALSE(dialog.done);
    EXPECT_TRUE(dialogScrim->isEnabled());
    EXPECT_FALSE(nav->pageLayer()->isEnabled());

    EXPECT_TRUE(layer->dismissTop());
    ASSERT_TRUE(overlayWaitFor([&] { return dialog.done; }));
    EXPECT_FALSE(dialog.value.has_value());
    EXPECT_FALSE(layer->dismissTop());
}

// A dialog given a position stands over it: its top on the rectangle's top, lined up with the
// rectangle's nearer side, then shifted just enough to stay inside the host less the margin. With
// none it is centred; a sheet rises from the bottom whatever it is given.
TEST_F(OverlaysTest, APositionedDialogStandsOverItsRectangleInsideTheHost)
{
    // The card is its content (200 x 150) and its padding (20 each side): 240 x 190. In the
    // 480 x 360 host less 16 each side its top-left can go from (16, 16) to (224, 154).
    struct Case
    {
        const char* name;
        std::optional<QRect> position;
        QPoint topLeft;
    };
    const Case cases[] = {
        {"none: centred", std::nullopt, {120, 85}},
        {"left of the middle: left edges lined up", QRect(40, 60, 120, 40), {40, 60}},
        {"right of the middle: right edges lined up", QRect(300, 60, 150, 40), {210, 60}},
        {"near the bottom: lifted to stay inside", QRect(40, 300, 120, 40), {40, 154}},
        {"partly above the top: lowered", QRect(40, -20, 120, 40), {40, 16}},
        {"past the right edge", QRect(460, 60, 100, 40), {224, 60}},
        {"past the left edge", QRect(-50, 60, 100, 40), {16, 60}},
    };
    const auto content = [](OverlayResult<int>) {
        auto* box = new QWidget;
        box->setFixedSize(200, 150);
        return box;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        OverlayOptions options;
        options.position = k.position;
        OverlayOutcome<int> outcome;
        overlayCollect(layer->showDialog<int>(content, options), &outcome);
        QWidget* scrim = layer->topOverlay();
        ASSERT_NE(scrim, nullptr);
        auto* card = scrim->findChild<QFrame*>(QStringLiteral("qmDialogCard"));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->geometry(), QRect(k.topLeft, QSize(240, 190)));
        EXPECT_TRUE(QRect(16, 16, 448, 328).contains(card->geometry()));
        if (k.position) {
            EXPECT_TRUE(card->geometry().intersects(*k.position)) << "over what it was opened on";
        }
        EXPECT_TRUE(layer->dismissTop());
        ASSERT_TRUE(overlayWaitFor([&] { return outcome.done; }));
    }
    EXPECT_EQ(layer->host(), nav.get());

    OverlayOptions options;
    options.position = QRect(40, 60, 120, 40);
    OverlayOutcome<int> outcome;
    overlayCollect(layer->showBottomSheet<int>(content, options), &outcome);
    auto* sheet = layer->topOverlay()->findChild<QFrame*>(QStringLiteral("qmBottomSheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->geometry().bottom(), nav->rect().bottom());
    layer->dismissAll();
    ASSERT_TRUE(overlayWaitFor([&] { return outcome.done; }));
}

TEST_F(OverlaysTest, NonDismissibleIgnoresEscapeAndScrimAndLayerGoingAwayAnswersNone)
{
    OverlayOutcome<int> outcome;
    OverlayOptions options;
    options.dismissible = false;
    overlayCollect(layer->showDialog<int>(
                       [](OverlayResult<int>) { return new QLabel(QStringLiteral("wait")); }, options),
                   &outcome);
    QWidget* scrim = layer->topOverlay();
    QTest::keyClick(scrim, Qt::Key_Escape);
    QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(2, 2));
    qm::testing::drainEvents();
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(layer->openOverlayCount(), 1);

    nav.reset(); // the window closes: the waiting caller gets none
    ASSERT_TRUE(overlayWaitFor([&] { return outcome.done; }));
    EXPECT_FALSE(outcome.value.has_value());
}

TEST(OverlaysFreeTest, WithoutAnInstalledLayerDialogsAnswerNone)
{
    ASSERT_EQ(OverlayLayer::current(), nullptr);
    OverlayOutcome<int> outcome;
    overlayCollect(showDialog<int>([](OverlayResult<int> r) {
                       r.finish(1);
                       return new QLabel;
                   }),
                   &outcome);
    ASSERT_TRUE(overlayWaitFor([&] { return outcome.done; }));
    EXPECT_FALSE(outcome.value.has_value());
    showNotice(QStringLiteral("dropped")); // no crash, logged
}

} // namespace
} // namespace qm
