#pragma once
// AvatarRingTile: a round, pressable tile of the avatar pages: a drawn avatar (QMAvatar's
// painting) or a colour swatch, inside a ring that shows in the primary colour while selected
// and is transparent otherwise; optionally a "New" pill at its upper end corner. Clicks, Return,
// Enter and Space run its action; keyboard focus draws a second, thin ring.
//
//   auto* tile = new qm::AvatarRingTile(qm::AvatarRingTile::avatar({.size = 48, .parts = parts}), 3);
//   tile->setOnPressed([c, value] { c->pick(u"hair"_s, value); });
//   tile->setSelected(true);
#include "avatar/qm_avatar.h"
#include "widgets/qm_pressable.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

namespace qm {

class AvatarRingTile : public QMPressable
{
    Q_OBJECT
public:
    static constexpr int ringGap = 2; // between the ring and what it holds

    struct Content
    {
        std::optional<QMAvatarInput> avatar; // a drawn avatar
        QColor swatch;                       // else a colour swatch of `side`
        int side = 40;
    };
    static Content avatar(QMAvatarInput input);
    static Content colour(QColor colour, int side);

    AvatarRingTile(Content content, qreal ringWidth, QWidget* parent = nullptr);

    void setContent(Content content);
    void setOnPressed(std::function<void()> onPressed) { _onPressed = std::move(onPressed); }
    void setSelected(bool selected);
    bool selected() const { return _selected; }
    void setNewBadge(bool shown);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void activate() override;
    void paintEvent(QPaintEvent*) override;

private:
    int inner() const;

    Content _content;
    qreal _ringWidth;
    std::function<void()> _onPressed;
    bool _selected = false;
    bool _newBadge = false;
};

} // namespace qm
