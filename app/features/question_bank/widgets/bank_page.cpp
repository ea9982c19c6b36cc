#include "app/features/question_bank/widgets/bank_page.h"

#include "app/core/screen/layout.h"
#include "brand/quillmere_mark.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr Space kBankPageMargin = Space::l;
constexpr Space kBankCardGap = Space::m;
constexpr int kBankMaxWidth = 860;
enum BankPageIndex { bankLoader = 0, bankError = 1, bankContent = 2 };
} // namespace

QMIconButton* BankPage::action(QMIconKind icon, const QString& label, const QString& key,
                               std::function<void()> pressed)
{
    auto* button = new QMIconButton(icon, label);
    button->setObjectName(key);
    button->setAccessibleName(label);
    QObject::connect(button, &QAbstractButton::clicked, button, std::move(pressed));
    return button;
}

BankPage::BankPage(const QString& key, const QString& title, QList<QWidget*> actions, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(key + QStringLiteral("-view"));
    QMAppBarOptions bar;
    bar.actions = std::move(actions);
    auto* appBar = new QMAppBar(title, bar, this);
    _body = new QStackedWidget;

    auto* loaderHolder = new QWidget;
    auto* lv = new QVBoxLayout(loaderHolder);
    auto* loader = new QuillmereLoader(40, QStringLiteral("Loading"));
    loader->setObjectName(key + QStringLiteral("-loading"));
    lv->addStretch(1);
    lv->addWidget(loader, 0, Qt::AlignCenter);
    lv->addStretch(1);
    _body->addWidget(loaderHolder);

    _error = new QMEmptyState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), [this] {
                                  if (_retry) _retry();
                              });
    _error->setObjectName(key + QStringLiteral("-error"));
    if (_error->actionButton()) _error->actionButton()->setObjectName(key + QStringLiteral("-retry"));
    _body->addWidget(_error);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(key + QStringLiteral("-content"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* holder = new QWidget(content);
    holder->setMaximumWidth(kBankMaxWidth);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(kBankCardGap));
    _content = new QVBoxLayout;
    _content->setSpacing(px(kBankCardGap));
    column->addLayout(_content);
    column->addStretch(1);
    auto* outer = new QHBoxLayout(content);
    outer->setContentsMargins(px(kBankPageMargin), px(kBankPageMargin), px(kBankPageMargin),
                              px(kBankPageMargin));
    outer->addStretch(1);
    outer->addWidget(holder, 100);
    outer->addStretch(1);
    scroll->setWidget(content);
    _body->addWidget(scroll);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(appBar);
    v->addWidget(_body, 1);
    _body->setCurrentIndex(bankContent);
}

void BankPage::bindState(std::function<PageState()> state)
{
    autorun(this, [this, state] {
        const PageState s = state();
        if (s.loading) {
            _body->setCurrentIndex(bankLoader);
        } else if (!s.error.isEmpty()) {
            _error->messageLabel()->setText(s.error);
            _body->setCurrentIndex(bankError);
        } else {
            _body->setCurrentIndex(bankContent);
        }
    });
}

void BankPage::addContent(QWidget* widget, int stretch) { _content->addWidget(widget, stretch); }

} // namespace qm
