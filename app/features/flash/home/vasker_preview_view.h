#pragma once
// VaskerPreviewView: "Preview Vasker", for platform staff: the practice mascot's nine reactions.
// A stage plays the chosen reaction with its explanation, its lines and what a screen reader
// hears; the nine reactions sit side by side as tiles (a tap puts one on the stage); and the two
// places Flash shows the mascot are drawn at their sizes. A switch makes every figure on the page
// still. Anyone without a staff role sees a refusal.
//
// Keys: "vasker-preview-still", "vasker-preview-stage", "vasker-preview-silent",
// "vasker-preview-replay", "vasker-preview-replay-all", "vasker-preview-tile-<pose>" (the pose's
// name: "serve", "lowScore", ...); and "vasker-preview-loading", "vasker-preview-locked",
// "vasker-preview-content", "vasker-preview-name", "vasker-preview-lines",
// "vasker-preview-sentence", "vasker-preview-figure".
#include "platform/state/router.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace qm {

class VaskerPreviewController;

class VaskerPreviewView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int stageSize = 120;
    static constexpr int tileSize = 64;
    static constexpr int tileWidth = 88;
    static constexpr int stripSize = 64;
    static constexpr int resultSize = 120;
    static constexpr int contentMaxWidth = 760;
    static inline const QString sampleTopic = QStringLiteral("the carpal bones");
    static inline const QString title = QStringLiteral("Preview Vasker");
    static inline const QString lockedMessage =
        QStringLiteral("This preview is for platform administrators.");
    static inline const QString intro =
        QStringLiteral(
        "Vasker serves the Flash cards and reacts to answers. Shown in Flash only, never on a test or an exam, "
        "and nowhere until the flash_mascot flag is on. Sound is off by default. Tap a reaction to play it on "
        "the stage.");

    explicit VaskerPreviewView(const RouteContext& route, QWidget* parent = nullptr);
    explicit VaskerPreviewView(std::shared_ptr<VaskerPreviewController> controller,
                               QWidget* parent = nullptr);

private:
    void build();
    QWidget* buildContent();

    std::shared_ptr<VaskerPreviewController> _controller;
};

} // namespace qm
