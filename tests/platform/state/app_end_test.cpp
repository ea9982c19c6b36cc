// What waits for the loop's next turn, and the application's end that frees and delivers it when
// no turn comes.
#include "platform/state/app_end.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qm {
namespace {

// Says when it goes; as it goes, hands a QObject to deleteLater and, if asked, another of its
// kind to releaseLater, as a stream cancelling its timer and reply does.
struct Posting
{
    Posting(bool* gone, QObject* later, std::shared_ptr<Posting> next)
        : gone(gone), later(later), next(std::move(next))
    {
    }
    Posting(const Posting&) = delete;
    Posting& operator=(const Posting&) = delete;
    bool* gone;
    QPointer<QObject> later;
    std::shared_ptr<Posting> next;
    ~Posting()
    {
        *gone = true;
        if (later) later->deleteLater();
        if (next) releaseLater(std::move(next));
    }
};

TEST(AppEnd, WhatWaitsForTheNextTurnGoesThenOrAtTheEnd)
{
    for (const bool turnComes : {true, false}) {
        SCOPED_TRACE(turnComes ? "the loop turns" : "no turn comes");
        bool firstGone = false;
        bool secondGone = false;
        auto* reply = new QObject;
        QPointer<QObject> replyWatch(reply);
        auto second = std::make_shared<Posting>(&secondGone, nullptr, nullptr);
        releaseLater(std::make_shared<Posting>(&firstGone, reply, std::move(second)));
        EXPECT_FALSE(firstGone) << "freed where it was let go";

        if (turnComes) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            EXPECT_TRUE(firstGone);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            EXPECT_TRUE(secondGone);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            // The queued call is dropped undelivered, as the application object's end drops it.
            QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
            EXPECT_FALSE(firstGone) << "the dropped call owned what it was to free";
            endServices();
            EXPECT_TRUE(firstGone);
            EXPECT_TRUE(secondGone) << "what the freed object let go in its turn";
        }
        EXPECT_TRUE(replyWatch.isNull()) << "what the freed object handed to deleteLater";
    }
}

TEST(AppEnd, DeliveringAtTheEndStopsWhenNothingIsLeftOrAfterABoundedNumberOfTurns)
{
    int delivered = 0;
    QObject context;
    QMetaObject::invokeMethod(&context, [&] { ++delivered; }, Qt::QueuedConnection);
    EXPECT_GE(deliverPostedEvents(), 1);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(deliverPostedEvents(), 0);

    // A chain that posts again on every delivery does not keep the end going forever.
    std::function<void()> again = [&] {
        ++delivered;
        QMetaObject::invokeMethod(&context, again, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&context, again, Qt::QueuedConnection);
    EXPECT_GT(deliverPostedEvents(), 1);
    QCoreApplication::removePostedEvents(&context);
}

} // namespace
} // namespace qm
