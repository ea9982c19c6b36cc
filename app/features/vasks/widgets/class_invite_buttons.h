#pragma once
// inviteLinkButtons: the class page's "Copy" and "Share" for a class invite link.
#include <QWidget>

#include <functional>

namespace qm {

// "Copy" and "Share" for an invite link, side by side.
QWidget* inviteLinkButtons(std::function<void()> copy, std::function<void()> share, const QString& keyPrefix);

} // namespace qm
