#include "app/features/auth/views/email_code_page.h"

#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_empty_state.h"

namespace qm {

namespace {

QMLabel* emailCodeLabel(const QString& text, StyleOf style, QWidget* parent, bool centred)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (centred) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

} // namespace

QMLabel* emailCodeHeading(const QString& text, QWidget* parent, bool centred)
{
    return emailCodeLabel(
        text, [](const AppTheme& theme) { return theme.textTheme.headlineSmall; }, parent, centred);
}

QMLabel* emailCodeBodyText(const QString& text, QWidget* parent, bool centred)
{
    return emailCodeLabel(text, bodyMediumStyle(), parent, centred);
}

QMLabel* emailCodeSmallText(const QString& text, QWidget* parent, bool centred)
{
    return emailCodeLabel(text,
                          secondaryTextStyle([](const AppTheme& theme) { return theme.textTheme.bodySmall; }),
                          parent, centred);
}

QWidget* emailCodeNoAddress(const QString& message, const QString& action, std::function<void()> onAction,
                            const QString& objectName)
{
    auto* state = new QMEmptyState(message, QMIconKind::mail, action, std::move(onAction));
    state->setObjectName(objectName);
    if (QMButton* button = state->actionButton()) button->setObjectName(objectName + QStringLiteral("-action"));
    return state;
}

} // namespace qm
