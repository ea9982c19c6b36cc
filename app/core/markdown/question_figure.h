#pragma once
// QuestionFigure: a picture that belongs to a question, referenced in its text as
// "![label](asset:<uuid>)". It loads through the device's figure store (QuestionFigureService)
// so that it also shows offline, shows a credit line under it, opens full screen on a click
// (FigureZoom, up to 5x) and says clearly when it is not available.
//
//   auto* figure = new qm::QuestionFigure(assetId, label, std::nullopt, std::nullopt);
//
// A screen that loads figures another way puts a QuestionFigureSource on a widget above the
// question text:
//   qm::QuestionFigureSource::install(page, [api](QString id) { return api->figure(id); });
//
// Loading starts once the figure is shown. A missing figure tries again each time the store's
// revision rises (data fresh again, a discarded copy); one that loaded stays. A stored picture
// that cannot be decoded is discarded so that it is fetched afresh (not with a source).
#include "app/core/seams/question_figure_store.h"
#include "platform/state/lifetime.h"

#include <QImage>
#include <QObject>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedLayout;

namespace qm {

class ServiceRegistry;
class QMSkeleton;

class QuestionFigureSource : public QObject
{
    Q_OBJECT
public:
    using Loader = std::function<QCoro::Task<std::optional<HeldFigure>>(QString assetId)>;

    // Puts a source on `owner` (replacing one already there); it lives as long as the owner.
    static QuestionFigureSource* install(QWidget* owner, Loader loader);
    // The nearest source on `place` or a widget above it, or null.
    static QuestionFigureSource* maybeOf(const QWidget* place);

    const Loader& loader() const { return _loader; }
    void setLoader(Loader loader);

Q_SIGNALS:
    void loaderChanged();

private:
    QuestionFigureSource(QWidget* owner, Loader loader);
    Loader _loader;
};

// The picture of a held figure, decoded (EXIF orientation applied); null when it cannot be.
QImage decodeHeldFigure(const HeldFigure& figure);

class QuestionFigure : public QWidget
{
    Q_OBJECT
public:
    enum class State { idle, loading, unavailable, shown };

    QuestionFigure(QString assetId, QString label, std::optional<int> maxWidth, std::optional<int> maxHeight,
                   QWidget* parent = nullptr);
    QuestionFigure(QString assetId, QString label, std::optional<int> maxWidth, std::optional<int> maxHeight,
                   ServiceRegistry& registry, QWidget* parent = nullptr);
    ~QuestionFigure() override;

    // Half the screen height, kept within 200 .. 480.
    static int maxHeightFor(const QSize& screen);

    const QString& assetId() const { return _assetId; }
    State state() const { return _state; }
    std::optional<QString> credit() const { return _credit; }
    // The height limit in force: the given largest height, else maxHeightFor the window.
    int heightLimit() const;
    // Opens the full-screen view (only when a picture is shown).
    void openZoom();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    static constexpr int placeholderHeight = 120;
    static constexpr int unavailableHeight = 96;
    static constexpr int creditGap = 4;
    static inline const QString unavailableText =
        QStringLiteral("Figure not available offline. It will show when you are back online.");

Q_SIGNALS:
    void stateChanged();

protected:
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    class Picture;
    void start();
    void ask(int revision);
    [[nodiscard]] QCoro::Task<> load(Lifetime::Token alive, int generation,
                                     QCoro::Task<std::optional<HeldFigure>> pending);
    void finish(std::optional<HeldFigure> figure);
    void onBroken();
    void setState(State state);
    QSize pictureSize(int width) const;
    int creditHeight(int width) const;

    ServiceRegistry& _registry;
    QString _assetId;
    QString _label;
    std::optional<int> _maxWidth, _maxHeight;
    State _state = State::idle;
    bool _started = false;
    bool _hasLoad = false;
    int _loadedUnder = -1;
    bool _mayReload = true;
    int _generation = 0;
    QuestionFigureSource* _source = nullptr;
    QImage _image;
    std::optional<QString> _credit;
    QMSkeleton* _skeleton;
    QWidget* _unavailable;
    Picture* _picture;
    QLabel* _creditLabel;
    Lifetime _lifetime;
    Lifetime _follow;
};

// The figure full screen on black: a close button, the picture in a pan-and-zoom area (up to
// 5x: wheel, + and -, drag) and the credit. Escape closes it.
class FigureZoom : public QWidget
{
    Q_OBJECT
public:
    FigureZoom(QImage image, QString label, std::optional<QString> credit, QWidget* window);
    static constexpr qreal maxZoom = 5.0;
    qreal zoom() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    class Area;
    Area* _area;
    std::function<void()> _place;
};

} // namespace qm
