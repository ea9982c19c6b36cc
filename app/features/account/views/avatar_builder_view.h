#pragma once
// AvatarBuilderView: the page of the avatar builder ("Build my avatar"): the preview, the
// dress-up looks, the describe card (when offered), the slot chips, the options of the chosen
// slot and "Save". Tiles and chips stay while the user picks, so keyboard focus stays where it
// was; only the lists whose shape changes are built again.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace qm {

class AvatarBuilderController;

class AvatarBuilderView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int previewSize = 160;
    static constexpr int lookSize = 50;
    static constexpr qreal lookRing = 2.5;
    static constexpr int optionSize = 48;
    static constexpr int swatchSize = 40;
    static constexpr qreal optionRing = 3;
    static constexpr int looksPerRow = 4;
    static constexpr int contentMaxWidth = 640;

    explicit AvatarBuilderView(const RouteContext& route, QWidget* parent = nullptr);
    AvatarBuilderView(std::shared_ptr<AvatarBuilderController> controller, QWidget* parent = nullptr);

private:
    void build();
    QWidget* buildDressUp();
    QWidget* buildDescribe();
    QWidget* buildSlotChips();
    QWidget* buildOptions();

    std::shared_ptr<AvatarBuilderController> _controller;
};

} // namespace qm
