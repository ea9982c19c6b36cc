#pragma once
// FlashTopicsView: the topic states page ("/home/flash/:spaceId/:courseId/topics"; see
// FlashTopicsController): today's Flash card, then the topics by state ("READY FOR THE TEST",
// "PREPARING", "PASSED", "NOT TAUGHT YET"), each topic's card with its chip, meter or passed
// line, its re-mark and the step of its topic test with the one action it allows. F5 or Ctrl+R
// (and the app bar's refresh) reads the states again, as pulling the list down does on touch
// screens.
//
// Keys: "flash-topics-spinner", "flash-topics-error", "flash-topics-off",
// "flash-topics-not-applied", "flash-topics-list", "flash-topics-today", "flash-topics-line",
// "flash-topics-start", "flash-topics-custom", "flash-topics-more", "flash-topics-refresh";
// "flash-topics-section-" and "ready", "preparing", "passed" or "not-taught" (the header);
// per topic, with its id, "flash-topic-" (card), "flash-topic-remark-", "flash-topic-test-block-",
// "flash-topic-line-" and "flash-topic-test-" (the block's button). The card's key is the start of
// the others: a look-up by key alone can meet another topic's part when one id ends another's
// key ("remark-x" beside "x"), so a look-up names the kind of widget it wants.
#include "platform/state/rx.h"

#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class FlashTopicsController;

class FlashTopicsView : public QWidget
{
    Q_OBJECT
public:
    explicit FlashTopicsView(const RouteContext& route, QWidget* parent = nullptr);
    explicit FlashTopicsView(std::shared_ptr<FlashTopicsController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<FlashTopicsController> _controller;
    Rx<bool> _never{false};
};

} // namespace qm
