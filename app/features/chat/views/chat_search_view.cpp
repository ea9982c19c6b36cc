#include "app/features/chat/views/chat_search_view.h"

#include "app/core/common/time_labels.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/features/chat/widgets/chat_parts.h"
#include "platform/state/router.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

TextStyle excerptPlainStyle(const AppTheme& t) { return t.textTheme.bodyMedium; }

// The search field: the kit's, with the magnifier in front and a clear button.
QMTextField* searchField(const QString& hint)
{
    auto* field = new QMTextField(hint);
    field->setLeadingIcon(QMIconKind::search);
    QLineEdit* edit = field->lineEdit();
    edit->setObjectName(QStringLiteral("chat-search-box"));
    edit->setAccessibleName(hint);
    edit->setClearButtonEnabled(true);
    return field;
}

QString hitLine(const qm::api::ChatSearchHitDto& hit, bool showTitle)
{
    QString line;
    const QString channel = hit.channelTitle.value_or(QString());
    if (showTitle && !channel.isEmpty()) line = channel + QStringLiteral(" · ");
    const QString author = hit.authorName.value_or(QString());
    return line + (author.isEmpty() ? QStringLiteral("Someone") : author);
}

QWidget* hitTile(const qm::api::ChatSearchHitDto& hit, const QStringList& terms, bool showTitle,
                 std::function<void()> onTap)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* line = new QMLabel(QString(), [](const AppTheme& t) { return t.textTheme.labelLarge; });
    line->setObjectName(QStringLiteral("chat-search-hit-line"));
    line->setTextFormat(Qt::PlainText);
    const QString full = hitLine(hit, showTitle);
    line->setText(full);
    line->setToolTip(full);
    line->setMinimumWidth(40);
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(line, 1);
    if (hit.createdAt) {
        const QString day = TimeLabels::pattern(hit.createdAt->toQDateTime(), QStringLiteral("d MMM yyyy"));
        auto* date = new QMLabel(day, [](const AppTheme& t) {
            return t.textTheme.labelSmall.withColor(QMTagColorsOf::secondaryText(t));
        });
        date->setObjectName(QStringLiteral("chat-search-hit-date"));
        top->addWidget(date);
    }
    column->addLayout(top);
    auto* excerpt = new SearchExcerpt(highlighted(hit.excerpt.value_or(QString()), terms));
    excerpt->setObjectName(QStringLiteral("chat-search-excerpt"));
    column->addWidget(excerpt);
    auto* tile = new QMCard(inner, 12);
    tile->setObjectName(QStringLiteral("chat-search-hit"));
    tile->setAccessibleName(full + QStringLiteral(": ") + excerpt->text());
    tile->setOnTap(std::move(onTap));
    return tile;
}

} // namespace

// ---- SearchExcerpt

SearchExcerpt::SearchExcerpt(std::vector<ExcerptRun> runs, int lines, QWidget* parent)
    : QWidget(parent), _runs(std::move(runs)), _lines(lines)
{
    for (const auto& run : _runs)
        _text += run.text;
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    watchTheme(this, [this] {
        updateGeometry();
        update();
    });
}

QList<QTextLayout::FormatRange> SearchExcerpt::formats() const
{
    const AppTheme& t = activeTheme();
    QList<QTextLayout::FormatRange> out;
    int at = 0;
    for (const auto& run : _runs) {
        if (run.marked) {
            QTextLayout::FormatRange range;
            range.start = at;
            range.length = int(run.text.size());
            range.format.setFontWeight(700);
            range.format.setForeground(accentColor(t));
            out << range;
        }
        at += int(run.text.size());
    }
    return out;
}

SearchExcerpt::Laid SearchExcerpt::layOut(QTextLayout& layout, int width) const
{
    const QFont font = scaledFont(excerptPlainStyle(activeTheme()));
    const QFontMetricsF metrics(font);
    const qreal ellipsis = metrics.horizontalAdvance(QStringLiteral("…"));
    layout.setText(_text);
    layout.setFont(font);
    layout.setFormats(formats());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    Laid laid;
    qreal y = 0;
    layout.beginLayout();
    for (int n = 0; n < _lines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(qMax(1.0, n == _lines - 1 ? width - ellipsis : qreal(width)));
        line.setPosition(QPointF(0, y));
        y += line.height();
        if (n == _lines - 1 && line.textStart() + line.textLength() < _text.size()) laid.cut = true;
    }
    layout.endLayout();
    laid.height = int(std::ceil(qMax(y, metrics.height())));
    return laid;
}

int SearchExcerpt::heightForWidth(int width) const
{
    QTextLayout layout;
    return layOut(layout, qMax(1, width)).height;
}

QSize SearchExcerpt::sizeHint() const { return {240, heightForWidth(240)}; }

QSize SearchExcerpt::minimumSizeHint() const { return {40, heightForWidth(240)}; }

void SearchExcerpt::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const AppTheme& t = activeTheme();
    p.setPen(excerptPlainStyle(t).color.isValid() ? excerptPlainStyle(t).color : t.colorScheme.onSurface);
    QTextLayout layout;
    const Laid laid = layOut(layout, width());
    layout.draw(&p, QPointF(0, 0));
    if (laid.cut && layout.lineCount() > 0) {
        const QTextLine last = layout.lineAt(layout.lineCount() - 1);
        p.setFont(scaledFont(excerptPlainStyle(t)));
        p.drawText(QPointF(last.naturalTextWidth(), last.y() + last.ascent()), QStringLiteral("…"));
    }
}

void SearchExcerpt::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) updateGeometry();
    QWidget::changeEvent(event);
}

// ---- ChatSearchView

ChatSearchView::ChatSearchView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _c(route.services().find<ChatSearchController>())
{
    setObjectName(QStringLiteral("chatSearchView"));
    ChatSearchController* c = _c.get();
    const bool inside = c->channelId.has_value();
    const QString title =
        inside ? QStringLiteral("Search ") + c->title.value_or(QStringLiteral("this conversation"))
                                             : QStringLiteral("Search messages");
    QMTextField* search = searchField(inside ? QStringLiteral("Search this conversation")
                                             : QStringLiteral("Search all your messages"));
    _field = search->lineEdit();
    connect(_field, &QLineEdit::textChanged, this, [c](const QString& text) { c->query.set(text); });
    connect(_field, &QLineEdit::returnPressed, this,
            [c, field = _field] { c->launch(c->search(field->text())); });
    _field->installEventFilter(this);
    QPointer<QLineEdit> typed(_field);
    auto* page = new ScreenPage(QStringLiteral("chat-search"),
                                {.title = title,
                                 .retry =
                                     [c, typed] {
                                         if (typed) c->launch(c->search(typed->text()));
                                     },
                                 .globalActions = false,
                                 .gap = Space::xs,
                                 .names = {.loading = QStringLiteral("chat-search-spinner"),
                                           .list = QStringLiteral("chat-search-results")}},
                                this);
    auto* fieldBox = new QWidget;
    auto* fieldRow = new QVBoxLayout(fieldBox);
    fieldRow->setContentsMargins(0, px(Space::s), 0, 0);
    fieldRow->addWidget(search);
    page->setHeader(fieldBox);

    // Nothing to list: the opening hint until a search ran, then "No messages match."
    auto* hint =
        new QMEmptyState(QStringLiteral("Type a word or two. Each word matches the start of a word, so "
                                                 "\"ven\" finds \"venue\"."),
                                        QMIconKind::search);
    hint->setObjectName(QStringLiteral("chat-search-hint"));
    auto* empty = new QMEmptyState(QStringLiteral("No messages match."), QMIconKind::filterOff);
    empty->setObjectName(QStringLiteral("chat-search-empty"));
    // Placed before they are bound: a widget shown while it has no parent is a window of its own.
    page->setEmptyWidget(layout::Column{hint, empty}.spacing(Space::none).widget());
    bindVisible(hint, [c] { return !c->searched(); });
    bindVisible(empty, [c] { return c->searched(); });

    QVBoxLayout* column = page->column();
    _list = new QWidget;
    auto* rows = new QVBoxLayout(_list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    column->addWidget(_list);
    auto* older = new QWidget;
    auto* olderRow = new QHBoxLayout(older);
    olderRow->setContentsMargins(12, 12, 12, 12);
    auto* olderSpinner = new QMSpinner(22);
    olderSpinner->setObjectName(QStringLiteral("chat-search-older-spinner"));
    auto* olderButton = new QMButton(
        QStringLiteral("Show older"), [c] { c->launch(c->loadMore()); }, QMButtonVariant::text);
    olderButton->setObjectName(QStringLiteral("chat-search-older"));
    olderRow->addStretch();
    olderRow->addWidget(olderSpinner);
    olderRow->addWidget(olderButton);
    olderRow->addStretch();
    bindVisible(older, [c] { return c->nextBefore().has_value(); });
    bindVisible(olderSpinner, c->loadingMore);
    bindVisible(olderButton, [c] { return !c->loadingMore(); });
    column->addWidget(older);

    QPointer<QLineEdit> field(_field);
    autorun(_list, [this, c, rows, inside, field] {
        const auto list = c->hits();
        const QStringList words = c->terms();
        clearChatRows(rows);
        QPointer<ChatSearchController> guard(c);
        for (const auto& hit : list) {
            QWidget* tile = hitTile(hit, words, !inside, [guard, hit] {
                if (guard) guard->open(hit);
            });
            tile->installEventFilter(this);
            rows->addWidget(tile);
        }
    });

    page->bindState([c] {
        const bool none = c->hits().empty();
        if (c->loading() && none) return ScreenState::loading();
        if (c->error() && none) return ScreenState::failed(c->error().value_or(QString()));
        if (!c->searched() || none) return ScreenState::empty();
        return ScreenState::content();
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
    QTimer::singleShot(0, _field, [field] {
        if (field) field->setFocus(Qt::OtherFocusReason);
    });
}

bool ChatSearchView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Down && key != Qt::Key_Up) return QWidget::eventFilter(watched, event);
    // Up and Down move between the field and the hits.
    QList<QWidget*> tiles;
    if (auto* rows = _list->layout())
        for (int i = 0; i < rows->count(); ++i)
            if (QWidget* w = rows->itemAt(i)->widget()) tiles << w;
    if (tiles.isEmpty()) return QWidget::eventFilter(watched, event);
    const int at = watched == _field ? -1 : int(tiles.indexOf(static_cast<QWidget*>(watched)));
    const int next = key == Qt::Key_Down ? at + 1 : at - 1;
    if (next < 0) {
        _field->setFocus(Qt::TabFocusReason);
    } else if (next < tiles.size()) {
        tiles[next]->setFocus(Qt::TabFocusReason);
    }
    return true;
}

} // namespace qm
