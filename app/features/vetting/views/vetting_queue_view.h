#pragma once
// VettingQueueView: "/home/admin/vetting-queue". The questions waiting to be vetted, as a
// scrolling list of cards (only the cards near the view are built) or one card at a time, with
// the backlog sentence, the filter bar, the course filter of a named discipline's queue, and
// app-bar actions for the layout and, for supervisors, the removal requests. Everything is read
// from the route's VettingQueueController; every control calls one of its operations.
//
// Keyboard: Left and Right move in the one-at-a-time layout; Ctrl+Z runs Undo while its notice
// shows; F5 reloads.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class VettingQueueController;

// The strip's sentence ("Showing 50 of 132 awaiting review, 4 with a difficulty check").
QString vettingBacklogSentence(const VettingQueueController& controller);
// The empty phase's text, by the first rule that applies.
QString vettingEmptyText(const VettingQueueController& controller);

class VettingQueueView : public QWidget
{
    Q_OBJECT
public:
    explicit VettingQueueView(const RouteContext& route, QWidget* parent = nullptr);
    ~VettingQueueView() override;

private:
    struct Parts;
    std::shared_ptr<VettingQueueController> _controller;
    std::unique_ptr<Parts> _parts;
};

} // namespace qm
