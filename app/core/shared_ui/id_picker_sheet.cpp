#include "app/core/shared_ui/id_picker_sheet.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/screen/layout.h"
#include "platform/state/async.h"
#include "platform/state/clock.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_fit_scroll_area.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_field.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcIdPickers, "IdPickers")

constexpr qreal kSheetShare = 0.6;
constexpr int kSheetFallbackHeight = 480;

StyleOf pickerTitleStyle()
{
    return [](const AppTheme& t) { return t.textTheme.titleLarge; };
}
StyleOf messageStyle()
{
    return
        [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(QMTagColorsOf::secondaryText(t)); };
}
StyleOf smallStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(QMTagColorsOf::secondaryText(t)); };
}

QMLabel* plain(const QString& text, StyleOf style)
{
    auto* label = new QMLabel(text, std::move(style));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

int sheetHeight()
{
    int window = 0;
    if (QWidget* active = QApplication::activeWindow()) {
        window = active->height();
    } else {
        int area = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->width() * top->height() > area) {
                area = top->width() * top->height();
                window = top->height();
            }
    }
    return window > 0 ? int(window * kSheetShare) : kSheetFallbackHeight;
}

// A 1 px line in the theme's divider colour.
class Divider : public QWidget
{
public:
    Divider()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), activeTheme().colorScheme.outlineVariant);
    }
};

QWidget* divider() { return new Divider; }

QWidget* itemRow(const IdPickerItem& item, std::function<void()> onTap, int index)
{
    auto* tile = new QMListTile(nullptr, item.label, item.detail, nullptr, std::move(onTap));
    tile->setObjectName(QStringLiteral("id-picker-row-%1").arg(index));
    tile->setProperty("pickerId", item.id);
    return tile;
}

QWidget* centred(QWidget* content)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(content, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

// A list of rows separated by 1 px dividers on the sheet's own surface, scrolling only when the
// sheet cannot give it its height.
QScrollArea* rowList(const std::vector<QWidget*>& rows, QWidget* head = nullptr)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (head) {
        column->addWidget(head);
        column->addSpacing(px(Space::xs));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) column->addWidget(divider());
        column->addWidget(rows[i]);
    }
    column->addStretch(1);
    auto* scroll = new QMFitScrollArea;
    scroll->setObjectName(QStringLiteral("id-picker-rows"));
    scroll->setWidget(page);
    return scroll;
}

// --- The fixed list ---------------------------------------------------------------------------

class FixedPicker : public QWidget
{
public:
    FixedPicker(QString title, std::vector<IdPickerItem> items, QString emptyText,
                OverlayResult<QString> done)
        : _items(std::move(items)), _emptyText(std::move(emptyText)), _done(done)
    {
        setObjectName(QStringLiteral("id-picker-sheet"));
        // A list that can be searched keeps one height while it narrows; a short one is as tall as
        // its rows (the sheet caps it to the window).
        if (int(_items.size()) >= kIdPickerSearchFrom) setFixedHeight(sheetHeight());
        _column = new QVBoxLayout(this);
        _column->setContentsMargins(0, 0, 0, 0);
        _column->setSpacing(0);
        auto* heading = plain(title, pickerTitleStyle());
        heading->setObjectName(QStringLiteral("id-picker-title"));
        _column->addWidget(heading);
        if (int(_items.size()) >= kIdPickerSearchFrom) {
            _column->addSpacing(px(Space::s));
            auto* field = new QMTextField(
                QStringLiteral("Search"), QStringLiteral("Name, or discipline such as \"Engineering\""));
            field->setObjectName(QStringLiteral("id-picker-search"));
            field->setLeadingIcon(QMIconKind::search);
            field->lineEdit()->setObjectName(QStringLiteral("id-picker-search-input"));
            QObject::connect(field, &QMTextField::textChanged, this, [this](const QString& text) {
                const QString trimmed = text.trimmed();
                if (trimmed == _query) return;
                _query = trimmed;
                showRows();
            });
            _column->addWidget(field);
        }
        _column->addSpacing(px(Space::m));
        showRows();
    }

private:
    void showRows()
    {
        if (_body) {
            _column->removeWidget(_body);
            _body->deleteLater();
        }
        std::vector<QWidget*> rows;
        for (int i = 0; i < int(_items.size()); ++i) {
            const IdPickerItem& item = _items[std::size_t(i)];
            if (!item.matches(_query)) continue;
            const OverlayResult<QString> done = _done;
            const QString id = item.id;
            rows.push_back(itemRow(
                item, [done, id] { done.finish(id); }, i));
        }
        if (rows.empty()) {
            const QString text = _items.empty()
                                     ? _emptyText
                                     : QStringLiteral("Nothing matches \"") + _query + QStringLiteral("\".");
            auto* message = plain(text, messageStyle());
            message->setAlignment(Qt::AlignCenter);
            message->setObjectName(QStringLiteral("id-picker-message"));
            _body = centred(message);
        } else {
            _body = rowList(rows);
        }
        _column->addWidget(_body, 1);
    }

    std::vector<IdPickerItem> _items;
    QString _emptyText;
    OverlayResult<QString> _done;
    QString _query;
    QVBoxLayout* _column;
    QWidget* _body = nullptr;
};

// --- The search picker ------------------------------------------------------------------------

class SearchPicker : public QWidget
{
public:
    SearchPicker(IdSearchRequest request, OverlayResult<IdPickerItem> done)
        : _request(std::move(request)), _done(done), _alive(std::make_shared<bool>(true))
    {
        setObjectName(QStringLiteral("id-search-sheet"));
        // As tall as its rows up to a share of the window; see resizeEvent for typing.
        setMaximumHeight(sheetHeight());
        _column = new QVBoxLayout(this);
        _column->setContentsMargins(0, 0, 0, 0);
        _column->setSpacing(0);
        auto* heading = plain(_request.title, pickerTitleStyle());
        heading->setObjectName(QStringLiteral("id-picker-title"));
        _column->addWidget(heading);
        _column->addSpacing(px(Space::s));
        auto* field = new QMTextField(QStringLiteral("Search"), _request.searchHint);
        field->setObjectName(QStringLiteral("id-picker-search"));
        field->setLeadingIcon(QMIconKind::search);
        field->lineEdit()->setObjectName(QStringLiteral("id-picker-search-input"));
        QObject::connect(field, &QMTextField::textChanged, this,
                         [this](const QString& text) { typed(text); });
        _column->addWidget(field);
        _column->addSpacing(px(Space::s));
        _slot = new QWidget;
        _slot->setFixedHeight(2);
        auto* slotBox = new QVBoxLayout(_slot);
        slotBox->setContentsMargins(0, 0, 0, 0);
        _bar = new QMProgressBar(std::nullopt);
        _bar->setObjectName(QStringLiteral("id-picker-progress"));
        _bar->setValue(std::nullopt);
        _bar->setFixedHeight(2);
        slotBox->addWidget(_bar);
        _column->addWidget(_slot);
        _column->addSpacing(px(Space::s));
        field->lineEdit()->setFocus(Qt::OtherFocusReason);
        // The first search runs at once with the empty query.
        run(QString(), _number);
        showBody();
    }
    ~SearchPicker() override
    {
        *_alive = false;
        _timer.cancel();
    }

protected:
    // The sheet never shrinks while it is open: a query that narrows the rows (or a search still
    // running) keeps the field where the user's eyes are instead of dropping it down the window.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const int wanted = _column->hasHeightForWidth() ? _column->totalHeightForWidth(width())
                                                        : _column->totalSizeHint().height();
        const int natural = std::min(wanted, maximumHeight());
        if (natural > minimumHeight()) setMinimumHeight(natural);
    }

private:
    void typed(const QString& text)
    {
        const QString trimmed = text.trimmed();
        if (trimmed == _typed) return;
        _typed = trimmed;
        _timer.cancel();
        const quint64 number = ++_number;
        _loading = true;
        _error.reset();
        showBody();
        std::weak_ptr<bool> alive = _alive;
        QPointer<SearchPicker> self(this);
        _timer = Clock::instance().start(std::chrono::milliseconds(kIdSearchDebounceMs),
                                         [self, alive, trimmed, number] {
                                             if (alive.expired() || !self) return;
                                             self->run(trimmed, number);
                                         });
    }

    void retry()
    {
        const quint64 number = ++_number;
        _loading = true;
        _error.reset();
        showBody();
        run(_typed, number);
    }

    void run(QString query, quint64 number)
    {
        _loading = true;
        detach(ask(QPointer<SearchPicker>(this), _alive, _request.search, std::move(query), number),
               lcIdPickers(), QStringLiteral("an id search"));
    }

    static QCoro::Task<> ask(QPointer<SearchPicker> self, std::shared_ptr<bool> alive,
                             std::function<QCoro::Task<IdPickerPage>(QString)> search, QString query,
                             quint64 number)
    {
        std::optional<IdPickerPage> page;
        std::exception_ptr failure;
        try {
            if (!search) throw std::runtime_error("no search");
            auto asked = search(query);
            page = co_await std::move(asked);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!*alive || !self || number != self->_number) co_return; // closed, or no longer the latest
        if (page) {
            self->_page = std::move(page);
            self->_shown = query;
        } else {
            self->_error = ApiErrorMapper::map(failure).message;
        }
        self->_loading = false;
        self->showBody();
    }

    void showBody()
    {
        _bar->setVisible(_loading && _page && !_error);
        if (_body) {
            _column->removeWidget(_body);
            _body->deleteLater();
        }
        _body = body();
        _column->addWidget(_body, 1);
    }

    QWidget* body()
    {
        auto message = [](const QString& text) {
            auto* label = plain(text, messageStyle());
            label->setAlignment(Qt::AlignCenter);
            label->setObjectName(QStringLiteral("id-picker-message"));
            return centred(label);
        };
        if (_error) {
            auto* box = new QWidget;
            auto* column = new QVBoxLayout(box);
            column->addStretch(1);
            auto* error = plain(*_error, [](const AppTheme& t) {
                return t.textTheme.bodyMedium.withColor(t.colorScheme.error);
            });
            error->setAlignment(Qt::AlignCenter);
            error->setObjectName(QStringLiteral("id-picker-error"));
            column->addWidget(error);
            column->addSpacing(px(Space::s));
            QPointer<SearchPicker> self(this);
            auto* again = new QMButton(
                QStringLiteral("Retry"),
                               [self] {
                                   if (self)
                                       QMetaObject::invokeMethod(
                                           self,
                                           [self] {
                                               if (self) self->retry();
                                           },
                                           Qt::QueuedConnection);
                               },
                               QMButtonVariant::text);
            again->setObjectName(QStringLiteral("id-picker-retry"));
            column->addWidget(again, 0, Qt::AlignHCenter);
            column->addStretch(1);
            return box;
        }
        if (!_page) {
            auto* spinner = new QMSpinner(28, 3);
            spinner->setObjectName(QStringLiteral("id-picker-loading"));
            return centred(spinner);
        }
        std::vector<QWidget*> rows;
        for (int i = 0; i < int(_page->items.size()); ++i) {
            const IdPickerItem& item = _page->items[std::size_t(i)];
            if (_request.excludeIds.contains(item.id)) continue;
            const OverlayResult<IdPickerItem> done = _done;
            rows.push_back(itemRow(
                item, [done, item] { done.finish(item); }, i));
        }
        const bool partial = qint64(_page->items.size()) < _page->total;
        if (!rows.empty()) {
            QWidget* head = nullptr;
            if (partial) {
                auto* line = plain(idPickerShowingLine(*_page), smallStyle());
                line->setObjectName(QStringLiteral("id-picker-showing"));
                head = line;
            }
            return rowList(rows, head);
        }
        if (!_page->items.empty())
            return message(partial
                           ? QStringLiteral("Every match shown is already picked, type more to narrow.")
                           : QStringLiteral("Every match is already picked."));
        if (!_shown.isEmpty() && _request.noMatchText) return message(_request.noMatchText(_shown));
        return message(_request.emptyText);
    }

    IdSearchRequest _request;
    OverlayResult<IdPickerItem> _done;
    std::shared_ptr<bool> _alive;
    QString _typed;
    QString _shown;
    std::optional<IdPickerPage> _page;
    bool _loading = true;
    std::optional<QString> _error;
    quint64 _number = 0;
    TimerHandle _timer;
    QVBoxLayout* _column;
    QWidget* _slot;
    QMProgressBar* _bar;
    QWidget* _body = nullptr;
};

} // namespace

bool IdPickerItem::matches(const QString& query) const
{
    if (query.isEmpty()) return true;
    const QString q = query.toLower();
    if (label.toLower().contains(q)) return true;
    return detail && detail->toLower().contains(q);
}

QString idPickerShowingLine(const IdPickerPage& page)
{
    if (qint64(page.items.size()) >= page.total) return {};
    return QStringLiteral("Showing %1 of %2, type more to narrow.").arg(page.items.size()).arg(page.total);
}

QCoro::Task<std::optional<QString>> showIdPickerSheet(QString title, std::vector<IdPickerItem> items,
                                                      QString emptyText)
{
    auto shown = showBottomSheet<QString>([title, items, emptyText](OverlayResult<QString> done) -> QWidget* {
        return new QMSheetBody(new FixedPicker(title, items, emptyText, done), false);
    });
    co_return co_await std::move(shown);
}

QCoro::Task<std::optional<IdPickerItem>> showIdSearchSheet(IdSearchRequest request)
{
    auto shown = showBottomSheet<IdPickerItem>([request](OverlayResult<IdPickerItem> done) -> QWidget* {
        return new QMSheetBody(new SearchPicker(request, done), false);
    });
    co_return co_await std::move(shown);
}

} // namespace qm
