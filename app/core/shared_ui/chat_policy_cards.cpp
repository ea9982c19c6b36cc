#include "app/core/shared_ui/chat_policy_cards.h"

#include "app/core/markdown/markdown_v1_view.h"
#include "theme/theme_host.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

struct PolicyCardFacts
{
    const char* key;
    const char* title;
    QMIconKind icon;
};

constexpr std::array<PolicyCardFacts, 3> kPolicyCards{{
    {"chat-policy-purpose", "What chat is for", QMIconKind::school},
    {"chat-policy-off-limits", "What chat is not for", QMIconKind::block},
    {"chat-policy-consequences", "What happens if you break these rules", QMIconKind::gavel},
}};

// One card: a header row (the small icon, then the title as a heading) over the text.
QMCard* policyCard(const PolicyCardFacts& facts, MarkdownV1View* text)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new QMIconView(facts.icon, 18, [](const AppTheme& t) { return accentColor(t); }));
    auto* title =
        new QMLabel(QString::fromUtf8(facts.title), [](const AppTheme& t) { return t.textTheme.titleSmall; });
    title->setAccessibleName(title->text());
    title->setAccessibleDescription(QStringLiteral("heading"));
    title->setWordWrap(true);
    header->addWidget(title, 1);
    column->addLayout(header);
    column->addWidget(text);
    auto* card = new QMCard(inner, 16);
    card->setObjectName(QString::fromUtf8(facts.key));
    return card;
}

} // namespace

ChatPolicyCards::ChatPolicyCards(const QString& purpose, const QString& offLimits,
                                 const QString& consequences, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chat-policy-cards"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const std::array<QString, 3> texts{purpose, offLimits, consequences};
    for (std::size_t i = 0; i < kPolicyCards.size(); ++i) {
        _texts[i] = new MarkdownV1View(texts[i]);
        column->addWidget(policyCard(kPolicyCards[i], _texts[i]));
    }
}

void ChatPolicyCards::setTexts(const QString& purpose, const QString& offLimits, const QString& consequences)
{
    const std::array<QString, 3> texts{purpose, offLimits, consequences};
    for (std::size_t i = 0; i < _texts.size(); ++i)
        if (_texts[i]->source() != texts[i]) _texts[i]->setSource(texts[i]);
}

QString ChatPolicyCards::source(int card) const
{
    if (card < 0 || card >= int(_texts.size())) return {};
    return _texts[std::size_t(card)]->source();
}

} // namespace qm
