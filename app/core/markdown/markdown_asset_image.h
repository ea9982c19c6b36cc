#pragma once
// MarkdownAssetImage: a markdown image that is not drawn as a question figure.
//
// - No asset id (a web address or anything else): an icon of a picture that is not shown,
//   keyed "markdown-web-image-not-shown". Web images are never fetched.
// - An asset id without a figure store: its download address from
//   QuestionAssetResolver.resolveAssetUrl (a placeholder meanwhile); the picture from that
//   address (http or https only), centred within the given width and height (320 high when
//   none); an icon of a broken picture when anything fails.
#include "platform/state/lifetime.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QWidget>

#include <optional>

class QNetworkAccessManager;

namespace qm {

class ServiceRegistry;
class QMSkeleton;

class MarkdownAssetImage : public QWidget
{
    Q_OBJECT
public:
    enum class State { notShown, loading, failed, shown };

    MarkdownAssetImage(std::optional<QString> assetId, QString label, std::optional<int> width,
                       std::optional<int> height, ServiceRegistry& registry, QWidget* parent = nullptr);
    ~MarkdownAssetImage() override;

    State state() const { return _state; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    static constexpr int iconSize = 48;
    static constexpr int placeholderHeight = 120;
    static constexpr int defaultMaxHeight = 320;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    [[nodiscard]] QCoro::Task<> resolve(Lifetime::Token alive, QString assetId);
    void download(const QString& address);
    void setState(State state);
    QSize pictureSize(int width) const;

    ServiceRegistry& _registry;
    std::optional<QString> _assetId;
    QString _label;
    std::optional<int> _width, _height;
    State _state = State::notShown;
    bool _started = false;
    QImage _image;
    QMSkeleton* _skeleton = nullptr;
    QNetworkAccessManager* _network = nullptr;
    Lifetime _lifetime;
};

} // namespace qm
