#pragma once
// AvatarSetPreviewView: "Preview avatars", for platform staff: the animal pictures at the sizes
// and in the places the app uses them, the initials, and the built avatars across moods,
// hairstyles, headwear, skin tones and backgrounds. Others see a locked state.
#include "platform/state/router.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QStackedWidget;

namespace qm {

class AvatarSetPreviewController;

class AvatarSetPreviewView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int tileWidth = 76;
    static constexpr int tileAvatarSize = 64;
    static constexpr int tileRing = 3;
    static constexpr int tileSpacing = 12;
    static constexpr int initialsSize = 40;
    static constexpr int moodNameWidth = 44;
    static constexpr int hairNameWidth = 92;
    static constexpr int hairAvatarSize = 48;
    static constexpr int skinAvatarSize = 32;
    static constexpr int partsMargin = 2;
    static constexpr int contentMaxWidth = 760;

    // The made-up people of the page: the example person first.
    static const QString& sampleName();
    static const QStringList& sampleNames();

    explicit AvatarSetPreviewView(const RouteContext& route, QWidget* parent = nullptr);
    AvatarSetPreviewView(std::shared_ptr<AvatarSetPreviewController> controller, QWidget* parent = nullptr);

private:
    void build();
    QWidget* buildAnimals();
    QWidget* buildParts();

    std::shared_ptr<AvatarSetPreviewController> _controller;
};

} // namespace qm
