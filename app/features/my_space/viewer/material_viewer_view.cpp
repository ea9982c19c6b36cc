#include "app/features/my_space/viewer/material_viewer_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/page_text.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/features/my_space/viewer/material_viewer_controller.h"
#include "platform/state/registry.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kPageGap = 12;
constexpr int kReaderMaxWidth = 900;
// Pages this far (in page heights) beyond the view are drawn ahead.
constexpr double kAheadPages = 1.0;

QString pageOfLine(int page, int count) { return QStringLiteral("Page %1 of %2").arg(page).arg(count); }

// One page's place in the reader: its height follows its ratio; it draws only while in or near
// the view, from the shared cache.
class LazyPage : public QWidget
{
public:
    LazyPage(MaterialPage page, std::shared_ptr<MaterialPageCache> cache, QWidget* parent = nullptr)
        : QWidget(parent), _page(std::move(page)), _cache(std::move(cache))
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

// The pages and their captions one below the other, centred at most kReaderMaxWidth wide inside
// the page margins. Only the pages in or near the view have widgets (made as they come near,
// dropped as they go far): a long material is hundreds of pages, and its height is worked out
// from the pages' ratios alone.
class PageColumn : public QWidget
{
public:
    PageColumn(std::shared_ptr<MaterialDocument> document, std::shared_ptr<MaterialPageCache> cache)
        : _document(std::move(document)), _cache(std::move(cache))
    {
        const int count = _document->pageCount();
        _slots.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i)
            _slots.push_back({_document->pageAt(i), nullptr, nullptr});
        // The captions take the small body style in the secondary colour, again whenever the theme
        // changes.
        watchTheme(this, [this] {
            _captionStyle = spacesStyle::bodySmallSecondary()(ThemeHost::instance().theme());
            for (Slot& slot : _slots)
                if (slot.caption) style(slot.caption);
        });
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const Metrics m = metrics(width);
        int y = m.margin;
        for (const Slot& slot : _slots)
            y += pageHeight(slot, m.pageWidth) + kPageGap + m.captionHeight + kPageGap;
        return y - kPageGap + m.margin;
    }
    QSize sizeHint() const override { return {kReaderMaxWidth, heightForWidth(kReaderMaxWidth)}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

    int pageCount() const { return int(_slots.size()); }

    // The page (from 0) the line `y` of the column crosses, or the one above the gap it falls in.
    int pageAtLine(int y) const
    {
        const Metrics m = metrics(width());
        int top = m.margin;
        for (int i = 0; i < int(_slots.size()); ++i) {
            top += pageHeight(_slots[std::size_t(i)], m.pageWidth) + kPageGap + m.captionHeight + kPageGap;
            if (y < top) return i;
        }
        return std::max(0, int(_slots.size()) - 1);
    }

    // Makes the widgets of the pages within `view` and one page height around it, drops the others.
    void reveal(QRect view)
    {
        const Metrics m = metrics(width());
        const int left = (width() - m.pageWidth) / 2;
        int y = m.margin;
        for (int i = 0; i < int(_slots.size()); ++i) {
            Slot& slot = _slots[std::size_t(i)];
            const int h = pageHeight(slot, m.pageWidth);
            const int ahead = int(h * kAheadPages);
            const QRect pageAt(left, y, m.pageWidth, h);
            const QRect captionAt(left, y + h + kPageGap, m.pageWidth, m.captionHeight);
            const bool near = QRect(pageAt.topLeft(), captionAt.bottomRight())
                                  .intersects(view.adjusted(0, -ahead, 0, ahead));
            if (near) {
                if (!slot.page) make(slot, i);
                slot.page->setGeometry(pageAt);
                slot.caption->setGeometry(captionAt);
            } else if (slot.page) {
                delete slot.page;
                delete slot.caption;
                slot.page = nullptr;
                slot.caption = nullptr;
            }
            y += h + kPageGap + m.captionHeight + kPageGap;
        }
    }

private:
    struct Slot
    {
        MaterialPage source;
        LazyPage* page = nullptr;
        QLabel* caption = nullptr;
    };
    struct Metrics
    {
        int margin;
        int pageWidth;
        int captionHeight;
    };
    Metrics metrics(int width) const
    {
        const int margin = px(kSpacesPageMargin);
        const int pageWidth = std::max(0, std::min(width - 2 * margin, kReaderMaxWidth));
        const int captionHeight = QFontMetrics(_captionStyle.font(appTextScale())).height();
        return {margin, pageWidth, captionHeight};
    }
    static int pageHeight(const Slot& slot, int width)
    {
        return int(std::ceil(width / slot.source.aspectRatio()));
    }
    void style(QLabel* caption) const
    {
        caption->setFont(_captionStyle.font(appTextScale()));
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, _captionStyle.color);
        caption->setPalette(palette);
    }
    void make(Slot& slot, int index)
    {
        auto* page = new LazyPage(slot.source, _cache, this);
        page->setObjectName(QStringLiteral("material-page-%1").arg(index + 1));
        auto* caption = new QLabel(pageOfLine(index + 1, int(_slots.size())), this);
        caption->setTextFormat(Qt::PlainText);
        caption->setObjectName(QStringLiteral("material-page-caption-%1").arg(index + 1));
        caption->setAlignment(Qt::AlignHCenter);
        style(caption);
        page->show();
        caption->show();
        slot.page = page;
        slot.caption = caption;
    }

    std::shared_ptr<MaterialDocument> _document;
    std::shared_ptr<MaterialPageCache> _cache;
    std::vector<Slot> _slots;
    TextStyle _captionStyle;
};

// The scroll area of the column: the column takes the view's width and its own height for it,
// and shows the pages of the part in view.
class PagesScroll : public QScrollArea
{
public:
    // `onPage` hears the page (from 0) the reader is at whenever it changes: the one across the
    // middle of the view, the last one once the view has reached the end.
    explicit PagesScroll(std::function<void(int page, int count)> onPage) : _onPage(std::move(onPage))
    {
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { reveal(); });
        connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { reveal(); });
    }

protected:
    bool viewportEvent(QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            QMetaObject::invokeMethod(
                this, [this] { fit(); }, Qt::QueuedConnection);
        return QScrollArea::viewportEvent(event);
    }
    void showEvent(QShowEvent* event) override
    {
        QScrollArea::showEvent(event);
        fit();
    }

private:
    void fit()
    {
        auto* column = static_cast<PageColumn*>(widget());
        if (!column) return;
        const int w = viewport()->width();
        const int h = column->heightForWidth(w);
        if (column->width() != w || column->height() != h) column->resize(w, h);
        reveal();
    }
    void reveal()
    {
        auto* column = static_cast<PageColumn*>(widget());
        if (!column) return;
        const QScrollBar* bar = verticalScrollBar();
        column->reveal(QRect(QPoint(0, bar->value()), viewport()->size()));
        const bool atEnd = bar->maximum() > 0 && bar->value() >= bar->maximum();
        const int page =
            atEnd ? column->pageCount() - 1 : column->pageAtLine(bar->value() + viewport()->height() / 2);
        if (page != _page && _onPage) _onPage(page, column->pageCount());
        _page = page;
    }

    std::function<void(int, int)> _onPage;
    int _page = -1;
};

QWidget* pagesOf(const std::shared_ptr<MaterialDocument>& document,
                 const std::shared_ptr<MaterialPageCache>& cache, std::function<void(int, int)> onPage)
{
    auto* scroll = new PagesScroll(std::move(onPage));
    scroll->setObjectName(QStringLiteral("material-viewer-pages"));
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::StrongFocus); // Page Up, Page Down and the arrows scroll
    scroll->setWidget(new PageColumn(document, cache));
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
    MaterialViewerController* c = _controller.get();
    std::weak_ptr<MaterialViewerController> weak = _controller;

    // Where the reader is, in the bar: the caption under each page is out of sight while a
    // page is taller than the window.
    auto* position = pageText(QString(), pageHintStyle(), QStringLiteral("material-viewer-position"));
    position->setContentsMargins(0, 0, px(Space::s), 0);
    position->hide();

    auto* page = new ScreenPage(QStringLiteral("material-viewer"),
                                {.title = c->title,
                                 .actions = {position},
                                 .retry =
                                     [weak] {
                                         if (auto held = weak.lock()) held->load();
                                     },
                                 .globalActions = false,
                                 .names = {.view = QStringLiteral("material-viewer")}},
                                this);
    page->setEmpty(QMIconKind::book, QStringLiteral("This material has no pages."));
    auto* pagesHolder = new QWidget;
    auto* pagesBox = new QVBoxLayout(pagesHolder);
    pagesBox->setContentsMargins(0, 0, 0, 0);
    page->setContent(pagesHolder);

    std::shared_ptr<MaterialPageCache> cache = _cache;
    // The page list is made once per document; a new document replaces it.
    QPointer<QLabel> shownPosition = position;
    auto showPosition = [shownPosition](int at, int count) {
        if (shownPosition) shownPosition->setText(pageOfLine(at + 1, count));
    };
    autorun(pagesHolder, [c, cache, pagesBox, showPosition] {
        const std::shared_ptr<MaterialDocument> document = c->document();
        untracked([&] {
            cache->clear();
            spacesClear(pagesBox);
            if (document && document->pageCount() > 0) pagesBox->addWidget(pagesOf(document, cache, showPosition));
        });
    });
    page->bindState([c] {
        switch (c->status()) {
        case MaterialViewerStatus::loading:
            return ScreenState::loading();
        case MaterialViewerStatus::failed:
            return ScreenState::failed(c->error().value_or(QStringLiteral("This material could not be opened.")));
        case MaterialViewerStatus::ready:
            break;
        }
        const auto document = c->document();
        return document && document->pageCount() > 0 ? ScreenState::content() : ScreenState::empty();
    });

    bindVisible(position, [c] {
        const auto document = c->document();
        return c->status() == MaterialViewerStatus::ready && document && document->pageCount() > 0;
    });

    layout::Column{page}.spacing(Space::none).attachTo(this);
}

MaterialViewerView::~MaterialViewerView() { _cache->clear(); }

} // namespace qm
