#pragma once
// AvatarPictureQueueView: the staff queue of avatar pictures: the filter chips (with the count on
// "Waiting"), the rows with their approve and reject buttons or reject reasons, "Show more", and
// the states of the list (loading, failed, empty). F5 or the refresh button reloads.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class AvatarPictureQueueController;

class AvatarPictureQueueView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int thumbnailSide = 56;
    static constexpr qreal thumbnailRadius = 12;
    static constexpr int contentMaxWidth = 760;
    static inline const QString fallbackTitle = QStringLiteral("Avatar pictures to approve");

    explicit AvatarPictureQueueView(const RouteContext& route, QWidget* parent = nullptr);

private:
    void build(const RouteContext& route);

    std::shared_ptr<AvatarPictureQueueController> _controller;
};

} // namespace qm
