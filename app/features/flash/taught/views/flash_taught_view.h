#pragma once
// FlashTaughtView: the tutor's page of a class's course outline ("/home/flash/taught/:spaceId"):
// a tick per topic and subtopic, the All topics switch of taught-only classes, the held-tests
// banner, an explainer of what the ticks do and, with topic states on, each ticked topic's class
// topic test with its check state, results so far and actions. It rebuilds from
// FlashTaughtController's observables and asks here, never in the controller, before the first
// tick of an open outline, an untick that affects a drawn test, clearing, the All topics switch
// and a redraw (dialogs named "taught-...-confirm").
//
// Keys: "taught-held-summary", "taught-explainer", "taught-explainer-text", "taught-open-all",
// "taught-more", "taught-all-topics"; per topic id "taught-topic-", "taught-subtopics-",
// "taught-topic-test-", "taught-counts-", "taught-approve-", "taught-review-", "taught-edit-",
// "taught-redraw-", "taught-results-"; per subtopic id "taught-subtopic-".
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class FlashTaughtController;

class FlashTaughtView : public QWidget
{
    Q_OBJECT
public:
    explicit FlashTaughtView(const RouteContext& route, QWidget* parent = nullptr);
    explicit FlashTaughtView(std::shared_ptr<FlashTaughtController> controller, QWidget* parent = nullptr);
    ~FlashTaughtView() override;

private:
    void build();

    std::shared_ptr<FlashTaughtController> _controller;
};

} // namespace qm
