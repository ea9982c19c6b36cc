#pragma once
// "Copy" and "Share" for an invite link, side by side (wrapping under each other when narrow):
//
//   row->addWidget(new qm::InviteLinkButtons([c, link] { c->copyLink(link); },
//                                            [c, link] { c->shareLink(link); }));
//
// The buttons are named "invite-copy" and "invite-share".
#include <QWidget>

#include <functional>

namespace qm {

class QMButton;
class QMFlowLayout;

class InviteLinkButtons : public QWidget
{
    Q_OBJECT
public:
    InviteLinkButtons(std::function<void()> copy, std::function<void()> share, QWidget* parent = nullptr);

    QMButton* copyButton() const { return _copy; }
    QMButton* shareButton() const { return _share; }
    QMFlowLayout* flow() const { return _flow; }

private:
    QMButton* _copy;
    QMButton* _share;
    QMFlowLayout* _flow;
};

} // namespace qm
