// The date and time pickers as dialogs of the navigator's overlay layer: they answer with what
// was chosen, refuse what they must, and answer none when dismissed.
#include "app/core/widgets/date_time_pickers.h"
#include "platform/state/overlays.h"
#include "widgets/qm_date_picker.h"
#include "widgets/qm_time_picker.h"
#include "task_probe.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

template <class T>
struct Answer
{
    bool done = false;
    std::optional<T> value;
};

QCoro::Task<> askDate(qm::DatePickRequest request, std::shared_ptr<Answer<QDate>> out)
{
    auto shown = qm::pickDate(std::move(request));
    out->value = co_await std::move(shown);
    out->done = true;
}

QCoro::Task<> askTime(qm::TimePickRequest request, std::shared_ptr<Answer<QTime>> out)
{
    auto shown = qm::pickTime(std::move(request));
    out->value = co_await std::move(shown);
    out->done = true;
}

class PickerDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _window.resize(900, 700);
        _page = new QWidget(&_window);
        _page->resize(_window.size());
        _layer = std::make_unique<qm::OverlayLayer>(&_window, _page);
        qm::OverlayLayer::setCurrent(_layer.get());
        _window.show();
        QApplication::setActiveWindow(&_window);
    }
    void TearDown() override
    {
        _layer->dismissAll();
        qm::testing::drainEvents();
        qm::OverlayLayer::setCurrent(nullptr);
    }
    template <class W>
    W* open(const char* name)
    {
        W* shown = nullptr;
        qm::testing::spinUntil([&] {
            shown = _window.findChild<W*>(QString::fromLatin1(name));
            return shown && shown->isVisible();
        });
        return shown && shown->isVisible() ? shown : nullptr;
    }
    template <class T>
    static bool waitDone(const Answer<T>& answer)
    {
        return qm::testing::spinUntil([&] { return answer.done; });
    }

    QWidget _window;
    QWidget* _page = nullptr;
    std::unique_ptr<qm::OverlayLayer> _layer;
};

TEST_F(PickerDialogs, ADateOutsideTheBoundsIsNeverTheAnswer)
{
    const QDate today(2026, 12, 18);
    qm::DatePickRequest request;
    request.today = today;
    request.first = today;
    request.last = today.addDays(7);
    request.locale = QLocale(QStringLiteral("en_GB"));
    auto answer = std::make_shared<Answer<QDate>>();
    auto task = askDate(request, answer);
    auto* picker = open<qm::QMDatePicker>("pick-date");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->firstDayOfWeek(), Qt::Monday);
    // A click on yesterday and one past the last day leave the dialog open.
    QTest::mouseClick(picker->grid(), Qt::LeftButton, {}, picker->dayRect(today.addDays(-1)).center());
    QTest::mouseClick(picker->grid(), Qt::LeftButton, {}, picker->dayRect(today.addDays(8)).center());
    qm::testing::drainEvents();
    EXPECT_FALSE(answer->done);
    EXPECT_EQ(_layer->openOverlayCount(), 1);
    // The keyboard stops on the last day, and Return answers with it.
    picker->grid()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(picker->grid(), Qt::Key_Down);
    QTest::keyClick(picker->grid(), Qt::Key_Return);
    ASSERT_TRUE(waitDone(*answer));
    EXPECT_EQ(answer->value, today.addDays(7));
}

TEST_F(PickerDialogs, EscapeAnswersNone)
{
    qm::DatePickRequest request;
    request.today = QDate(2026, 12, 18);
    auto answer = std::make_shared<Answer<QDate>>();
    auto task = askDate(request, answer);
    auto* picker = open<qm::QMDatePicker>("pick-date");
    ASSERT_TRUE(picker);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : picker, Qt::Key_Escape);
    ASSERT_TRUE(waitDone(*answer));
    EXPECT_FALSE(answer->value);
}

TEST_F(PickerDialogs, ATypedTimeIsReadOrRefused)
{
    qm::TimePickRequest request;
    request.initial = QTime(18, 0);
    request.locale = QLocale(QStringLiteral("en_GB"));
    auto answer = std::make_shared<Answer<QTime>>();
    auto task = askTime(request, answer);
    auto* picker = open<qm::QMTimePicker>("pick-time");
    ASSERT_TRUE(picker);
    // Whatever the locale's own form, the times read as the app's one clock does.
    EXPECT_EQ(picker->field()->text(), QStringLiteral("6:00 pm"));
    EXPECT_EQ(picker->list()->item(0)->text(), QStringLiteral("12:00 am"));
    auto* ok = _window.findChild<QAbstractButton*>(QStringLiteral("qmPickerOk"));
    ASSERT_TRUE(ok);
    for (const char* refused : {"24:00", "7:5"}) {
        picker->field()->clear();
        QTest::keyClicks(picker->field(), QString::fromLatin1(refused));
        EXPECT_FALSE(ok->isEnabled()) << refused;
        QTest::keyClick(picker->field(), Qt::Key_Return);
        qm::testing::drainEvents();
        EXPECT_FALSE(answer->done) << refused;
    }
    picker->field()->clear();
    QTest::keyClicks(picker->field(), QStringLiteral("7:30"));
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    ASSERT_TRUE(waitDone(*answer));
    EXPECT_EQ(answer->value, QTime(7, 30));
}

} // namespace
