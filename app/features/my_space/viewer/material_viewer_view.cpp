#include "app/features/my_space/viewer/material_viewer_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/features/my_space/viewer/material_viewer_controller.h"
#include "app/features/vasks/widgets/spaces_page.h"
#include "platform/state/registry.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_empty_state.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

enum class ViewerPage : int { loading = 0, error = 1, empty = 2, pages = 3 };

constexpr int kPageGap = 12;
constexpr int kReaderMaxWidth = 900;
// Pages this far (in page heights) beyond the view are drawn ahead.
constexpr double kAheadPages = 1.0;

// One page's place in the reader: its height follows its ratio; it draws only while in or near
// the view, from the shared cache.
class LazyPage : public QWidget
{
public:
    LazyPage(MaterialPage page, std::shared_ptr<MaterialPageCache> cache)
        : _page(std::move(page)), _cache(std::move(cache))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(std::ceil(width / _page.aspectRatio())); }
    QSize sizeHint() const override { return {600, heightForWidth(600)}; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const AppTheme& theme = ThemeHost::instance().theme();
        painter.fillRect(event->rect(), Qt::white);
        const qreal ratio = devicePixelRatioF();
        const QSize pixels(int(width() * ratio), int(height() * ratio));
        QImage image = _cache->image(_page, pixels);
        if (!image.isNull()) {
            image.setDevicePixelRatio(ratio);
            const QSizeF shown = QSizeF(image.size()) / ratio;
            const QPointF at((width() - shown.width()) / 2, (height() - shown.height()) / 2);
            painter.drawImage(at, image);
        }
        painter.setPen(theme.colorScheme.outlineVariant);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    MaterialPage _page;
    std::shared_ptr<MaterialPageCache> _cache;
};

QWidget* pagesOf(const std::shared_ptr<MaterialDocument>& document,
                 const std::shared_ptr<MaterialPageCache>& cache)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("material-viewer-pages"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::StrongFocus); // Page Up, Page Down and the arrows scroll
    auto* content = new QWidget;
    auto* holder = new QWidget(content);
    holder->setMaximumWidth(kReaderMaxWidth);
    auto* list = new QVBoxLayout(holder);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(kPageGap);
    const int count = document->pageCount();
    for (int i = 0; i < count; ++i) {
        auto* page = new LazyPage(document->pageAt(i), cache);
        page->setObjectName(QStringLiteral("material-page-%1").arg(i + 1));
        list->addWidget(page);
        auto* caption = spacesText(QStringLiteral("Page %1 of %2").arg(i + 1).arg(count),
                                                  spacesStyle::bodySmallSecondary());
        caption->setObjectName(QStringLiteral("material-page-caption-%1").arg(i + 1));
        caption->setAlignment(Qt::AlignHCenter);
        list->addWidget(caption);
    }
    list->addStretch(1);
    layout::Row{layout::Stretch{1}, layout::Grow{holder, 100}, layout::Stretch{1}}
        .spacing(Space::none)
        .margins(kSpacesPageMargin)
        .attachTo(content);
    scroll->setWidget(content);
    // The pages just beyond the view are drawn ahead, so scrolling shows them at once.
    QObject::connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, scroll, [scroll, holder] {
        const QRect view(QPoint(0, scroll->verticalScrollBar()->value()), scroll->viewport()->size());
        for (QObject* child : holder->children()) {
            auto* page = dynamic_cast<LazyPage*>(child);
            if (!page) continue;
            const QRect at = page->geometry().translated(holder->pos());
            const int ahead = int(at.height() * kAheadPages);
            if (at.intersects(view.adjusted(0, -ahead, 0, ahead)) && !at.intersects(view)) page->update();
        }
    });
    return scroll;
}

} // namespace

QImage MaterialPageCache::image(const MaterialPage& page, QSize pixels)
{
    for (auto it = _entries.begin(); it != _entries.end(); ++it)
        if (it->index == page.index() && it->pixels == pixels) {
            _entries.splice(_entries.begin(), _entries, it);
            return _entries.front().image;
        }
    QImage rendered = page.render(pixels);
    ++_renders;
    if (rendered.isNull()) return rendered;
    _entries.push_front({page.index(), pixels, rendered});
    while (int(_entries.size()) > _capacity)
        _entries.pop_back();
    return rendered;
}

qint64 MaterialPageCache::bytesHeld() const
{
    qint64 bytes = 0;
    for (const Entry& entry : _entries)
        bytes += entry.image.sizeInBytes();
    return bytes;
}

void MaterialViewerBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString resourceId = route.param(QStringLiteral("resourceId"));
    std::optional<QString> title;
    if (route.arguments.typeId() == QMetaType::QVariantMap) {
        const QVariant given = route.arguments.toMap().value(QStringLiteral("title"));
        if (given.typeId() == QMetaType::QString) title = given.toString();
    }
    registry->lazyPut<MaterialViewerController>(
        [registry, resourceId, title] {
            return std::make_shared<MaterialViewerController>(
                MaterialViewerController::Deps::fromRegistry(*registry), resourceId, title);
        },
        resourceId);
}

MaterialViewerView::MaterialViewerView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<MaterialViewerController>(route, route.param(QStringLiteral("resourceId"))))
{
    setObjectName(QStringLiteral("material-viewer"));
    MaterialViewerController* c = _controller.get();
    std::weak_ptr<MaterialViewerController> weak = _controller;

    QMAppBarOptions bar;
    bar.showGlobalActions = false;
    auto* appBar = new QMAppBar(c->title, bar, this);

    auto* body = new QStackedWidget;
    body->addWidget(spacesSpinnerPage(QStringLiteral("material-viewer-loading")));
    auto* errorState = new QMEmptyState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), [weak] {
                                            if (auto held = weak.lock()) held->load();
                                        });
    errorState->setObjectName(QStringLiteral("material-viewer-error"));
    if (errorState->actionButton())
        errorState->actionButton()->setObjectName(QStringLiteral("material-viewer-retry"));
    bindText(errorState->messageLabel(),
             [c] { return c->error().value_or(QStringLiteral("This material could not be opened.")); });
    body->addWidget(errorState);
    auto* empty = new QMEmptyState(QStringLiteral("This material has no pages."), QMIconKind::book);
    empty->setObjectName(QStringLiteral("material-viewer-empty"));
    body->addWidget(empty);
    auto* pagesHolder = new QWidget;
    auto* pagesBox = new QVBoxLayout(pagesHolder);
    pagesBox->setContentsMargins(0, 0, 0, 0);
    body->addWidget(pagesHolder);

    std::shared_ptr<MaterialPageCache> cache = _cache;
    // The page list is made once per document; a new document replaces it.
    autorun(pagesHolder, [c, cache, pagesBox] {
        const std::shared_ptr<MaterialDocument> document = c->document();
        untracked([&] {
            cache->clear();
            spacesClear(pagesBox);
            if (document && document->pageCount() > 0) pagesBox->addWidget(pagesOf(document, cache));
        });
    });
    bindProperty(body, &QStackedWidget::setCurrentIndex, [c] {
        switch (c->status()) {
        case MaterialViewerStatus::loading:
            return int(ViewerPage::loading);
        case MaterialViewerStatus::failed:
            return int(ViewerPage::error);
        case MaterialViewerStatus::ready:
            break;
        }
        const auto document = c->document();
        return int(document && document->pageCount() > 0 ? ViewerPage::pages : ViewerPage::empty);
    });

    using namespace layout;
    Column{appBar, Grow{body, 1}}.spacing(Space::none).attachTo(this);
}

MaterialViewerView::~MaterialViewerView() { _cache->clear(); }

} // namespace qm
