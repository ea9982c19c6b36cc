#pragma once
// The binding of "/home/flash/taught/:spaceId": one FlashTaughtController per class space, tagged
// with the space id, so the pages of two classes never share one and the topic test review of a
// space finds the page of that space. The route's argument map may carry "title" (the course's
// title); anything else counts as no title. The flash switches are read once, here.
#include "platform/state/binding.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace qm {

class FlashTaughtBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;

    // The "title" text of an argument map; none otherwise.
    static std::optional<QString> titleArgument(const QVariant& arguments);
};

} // namespace qm
