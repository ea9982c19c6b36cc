#include "app/core/shared_ui/verify_email_card.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/verify_email_card_controller.h"
#include "app/core/shared_ui/verify_email_glyph.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_label.h"

namespace qm {

namespace {

constexpr qreal kVerifyCardIconSize = 24;
constexpr QRgb kVerifyCardMailBlue = 0xFF2F6FED;
constexpr int kVerifyCardPadding = 16;
constexpr Space kVerifyCardIconGap = Space::m;
constexpr Space kVerifyCardLineGap = Space::xs;
constexpr Space kVerifyCardActionsGap = Space::s;
constexpr Space kVerifyCardGapBelow = Space::l;
constexpr Space kVerifyCardSectionGap = Space::m;

const QString kVerifyCardWhy =
    QStringLiteral("So you can get back in if you ever forget your password. We'll send a code to ");

QMLabel* verifyCardLabel(StyleOf style)
{
    auto* label = new QMLabel(QString(), std::move(style));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

VerifyEmailCard::VerifyEmailCard(const RouteContext& route, QWidget* parent)
    : VerifyEmailCard(route.findOrNull<VerifyEmailCardController>(), parent)
{}

VerifyEmailCard::VerifyEmailCard(ServiceRegistry& registry, QWidget* parent)
    : VerifyEmailCard(registry.findOrNull<VerifyEmailCardController>(), parent)
{}

VerifyEmailCard::VerifyEmailCard(std::shared_ptr<VerifyEmailCardController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    using namespace layout;
    setObjectName(QStringLiteral("home-verify-email-card"));
    if (!_controller) {
        setVisible(false);
        return;
    }
    VerifyEmailCardController* c = _controller.get();

    auto* inner = new QWidget;
    auto* title = verifyCardLabel([](const AppTheme& theme) { return theme.textTheme.titleMedium; });
    title->setText(QStringLiteral("Verify your email"));
    auto* text = verifyCardLabel(bodyMediumStyle());
    text->setObjectName(QStringLiteral("home-verify-email-text"));
    // The address is known once the card is offered.
    bindText(text, [c]() -> QString {
        if (!c->visible()) return QString();
        return kVerifyCardWhy + c->email().value_or(QString()) + QStringLiteral(".");
    });
    auto* error = verifyCardLabel([](const AppTheme& theme) {
        TextStyle style = theme.textTheme.bodySmall;
        style.color = errorTextColor(theme.isDark() ? Brightness::dark : Brightness::light);
        return style;
    });
    error->setObjectName(QStringLiteral("home-verify-email-error"));
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });

    auto* later = new QMButton(
        QStringLiteral("Later"), [c] { c->later(); }, QMButtonVariant::text);
    later->setObjectName(QStringLiteral("home-verify-email-later"));
    auto* send = new QMButton(
        QStringLiteral("Send code"), [c] { c->sendCode(); }, QMButtonVariant::primary);
    send->setObjectName(QStringLiteral("home-verify-email-send"));
    bindProperty(send, &QMButton::setBusy, c->sending);

    auto* icon = new VerifyEmailGlyph(VerifyEmailGlyphKind::mailUnread, kVerifyCardIconSize,
                                      fixedGlyphColour(kVerifyCardMailBlue));
    // clang-format off
    Column{
        Row{Align{icon, Qt::AlignTop},
            Grow{Column{title, text, error}.spacing(kVerifyCardLineGap).widget(), 1}}.spacing(kVerifyCardIconGap),
        Row{Stretch{}, later, send}.spacing(kVerifyCardActionsGap),
    }.spacing(kVerifyCardSectionGap).attachTo(inner);
    // clang-format on
    auto* card = new QMCard(inner, kVerifyCardPadding);
    Column{card}
        .spacing(Space::none)
        .margins(Space::none, Space::none, Space::none, kVerifyCardGapBelow)
        .attachTo(this);
    bindVisible(this, [c] { return c->visible(); });
}

} // namespace qm
