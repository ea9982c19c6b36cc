#include "app/features/disputes/widgets/plain_page.h"

#include "app/core/screen/layout.h"
#include "app/core/screen/retry_state.h"
#include "brand/quillmere_mark.h"
#include "theme/app_theme.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kPageMargin = Space::l;
constexpr Space kCardGap = Space::s;
constexpr int kMaxContentWidth = 820;
constexpr int kCardPadding = 14;

enum PageIndex { loaderPage = 0, errorPage = 1, contentPage = 2 };

} // namespace

QWidget* pageCard(std::initializer_list<QWidget*> parts, const QString& key, std::function<void()> onTap)
{
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    for (QWidget* part : parts)
        if (part) v->addWidget(part);
    auto* card = new QMCard(column, kCardPadding);
    if (!key.isEmpty()) card->setObjectName(key);
    if (onTap) card->setOnTap(std::move(onTap));
    return card;
}

QWidget* pageRow(std::initializer_list<QWidget*> parts)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    bool grows = false;
    for (QWidget* part : parts) {
        if (!part) continue;
        // A label takes the free width, so its text wraps only when the row is full.
        const bool label = qobject_cast<QLabel*>(part) != nullptr;
        h->addWidget(part, label ? 1 : 0);
        grows = grows || label;
    }
    if (!grows) h->addStretch(1);
    return row;
}

QMButton* pageButton(const QString& label, const QString& key, std::function<void()> pressed, bool primary)
{
    auto* button = new QMButton(label, std::move(pressed),
                                primary ? QMButtonVariant::primary : QMButtonVariant::secondary);
    button->setCompact(true);
    button->setObjectName(key);
    return button;
}

void clearPageRows(QLayout* rows)
{
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
}

ItemSlot::ItemSlot(QWidget* parent) : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
}

void ItemSlot::put(QWidget* card)
{
    auto* v = static_cast<QVBoxLayout*>(layout());
    clearPageRows(v);
    if (card) v->addWidget(card);
}

PlainPage::PlainPage(const QString& key, const QString& title, QWidget* parent) : PlainPage(key, title, QList<QWidget*>{}, parent)
{}

PlainPage::PlainPage(const QString& key, const QString& title, QList<QWidget*> actions, QWidget* parent)
    : PlainPage(key, title, std::move(actions), std::nullopt, parent)
{}

PlainPage::PlainPage(const QString& key, const QString& title, std::optional<ScreenFold> fold, QWidget* parent)
    : PlainPage(key, title, QList<QWidget*>{}, std::move(fold), parent)
{}

PlainPage::PlainPage(const QString& key, const QString& title, QList<QWidget*> actions,
                     std::optional<ScreenFold> fold, QWidget* parent)
    : QWidget(parent), _key(key)
{
    setObjectName(key + QStringLiteral("-view"));
    auto* refresh = new QMIconButton(QMIconKind::refresh, QStringLiteral("Refresh"));
    refresh->setObjectName(key + QStringLiteral("-refresh"));
    connect(refresh, &QAbstractButton::clicked, this, [this] {
        if (_refresh) _refresh();
    });
    QMAppBarOptions bar;
    bar.actions = actions;
    bar.actions.append(refresh);
    if (fold) bar.bottom = fold->tabs;
    _bar = new QMAppBar(fold && !fold->title.isEmpty() ? fold->title : title, bar, this);

    _body = new QStackedWidget;
    auto* loaderHolder = new QWidget;
    auto* lv = new QVBoxLayout(loaderHolder);
    auto* loader = new QuillmereLoader(40, QStringLiteral("Loading"));
    loader->setObjectName(key + QStringLiteral("-loading"));
    lv->addStretch(1);
    lv->addWidget(loader, 0, Qt::AlignCenter);
    lv->addStretch(1);
    _body->addWidget(loaderHolder);

    _error = retryState(
        key + QStringLiteral("-error"), {},
                             [this] {
                                 if (_refresh) _refresh();
                             },
                             key + QStringLiteral("-retry"));
    _body->addWidget(_error);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(key + QStringLiteral("-list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* holder = new QWidget(content);
    holder->setMaximumWidth(kMaxContentWidth);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(kCardGap));
    _header = new QVBoxLayout;
    _header->setSpacing(px(kCardGap));
    column->addLayout(_header);
    _rows = new QVBoxLayout;
    _rows->setSpacing(px(kCardGap));
    column->addLayout(_rows);
    _empty = pageText(QString(), pageHintStyle(), key + QStringLiteral("-empty"));
    _empty->setAlignment(Qt::AlignHCenter);
    _empty->hide();
    column->addWidget(_empty);
    _more = pageButton(QStringLiteral("Show more"), key + QStringLiteral("-more"), {});
    _more->hide();
    column->addWidget(_more, 0, Qt::AlignHCenter);
    column->addStretch(1);
    auto* outer = new QHBoxLayout(content);
    outer->setContentsMargins(px(kPageMargin), px(kPageMargin), px(kPageMargin), px(kPageMargin));
    outer->addStretch(1);
    outer->addWidget(holder, 100);
    outer->addStretch(1);
    scroll->setWidget(content);
    _body->addWidget(scroll);

    for (const QKeySequence& keys : {QKeySequence(QKeySequence::Refresh), QKeySequence(Qt::Key_F5)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (_refresh) _refresh();
        });
    }

    _outer = new QVBoxLayout(this);
    _outer->setContentsMargins(0, 0, 0, 0);
    _outer->setSpacing(0);
    _outer->addWidget(_bar);
    _outer->addWidget(_body, 1);
    _body->setCurrentIndex(contentPage);
}

void PlainPage::setTitle(const QString& title) { _bar->setTitle(title); }

void PlainPage::bindState(std::function<PageState()> state)
{
    autorun(this, [this, state] { applyState(state()); });
}

void PlainPage::applyState(const PageState& state)
{
    if (state.loading) {
        _body->setCurrentIndex(loaderPage);
        return;
    }
    if (!state.error.isEmpty()) {
        _error->messageLabel()->setText(state.error);
        _body->setCurrentIndex(errorPage);
        return;
    }
    _body->setCurrentIndex(contentPage);
    _empty->setVisible(state.empty && !_empty->text().isEmpty());
}

void PlainPage::setRefresh(std::function<void()> refresh) { _refresh = std::move(refresh); }

void PlainPage::setEmptyText(const QString& text) { _empty->setText(text); }

void PlainPage::addHeader(QWidget* widget) { _header->addWidget(widget); }

void PlainPage::addRows(QWidget* rows)
{
    if (auto* section = qobject_cast<KeyedSection*>(rows)) section->rowLayout()->setSpacing(px(kCardGap));
    _rows->addWidget(rows);
}

void PlainPage::setFooter(QWidget* footer) { _outer->addWidget(footer); }

void PlainPage::bindMore(std::function<bool()> visible, std::function<bool()> busy,
                         std::function<void()> more)
{
    _more->setOnPressed(std::move(more));
    bindVisible(_more, [visible] { return visible(); });
    bindBusy(_more, busy);
}

} // namespace qm
