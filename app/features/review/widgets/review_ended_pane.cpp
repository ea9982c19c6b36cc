#include "app/features/review/widgets/review_ended_pane.h"

#include "app/core/screen/layout.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr qreal kEndedGlyphSize = 72;
constexpr qreal kEndedTitleSize = 36;
constexpr qreal kEndedTitleLineHeight = 1.2;
constexpr qreal kEndedBodySize = 21;
constexpr qreal kEndedBodyLineHeight = 1.4;
constexpr int kEndedPadding = 24;
constexpr int kEndedButtonGap = 12;
constexpr Space kEndedGap = Space::l;

} // namespace

ReviewEndedPane::ReviewEndedPane(std::function<void()> onAnotherCode, QString backLabel,
                                 std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("review-ended-pane"));
    auto* icon = new QMIconView(
        QMIconKind::desktopOff, kEndedGlyphSize,
        QMIconView::ThemeColor([](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }));
    auto* heading = new QMLabel(title, [](const AppTheme& t) {
        return t.textTheme.headlineMedium.withSize(kEndedTitleSize)
            .withWeight(700)
            .withLineHeight(kEndedTitleLineHeight);
    });
    heading->setObjectName(QStringLiteral("review-ended"));
    heading->setAlignment(Qt::AlignHCenter);
    heading->setWordWrap(true);
    auto* why = new QMLabel(body, [](const AppTheme& t) {
        return t.textTheme.bodyLarge.withSize(kEndedBodySize)
            .withLineHeight(kEndedBodyLineHeight)
            .withColor(QMTagColorsOf::secondaryText(t));
    });
    why->setAlignment(Qt::AlignHCenter);
    why->setWordWrap(true);

    auto* another = new QMButton(anotherCode, std::move(onAnotherCode), QMButtonVariant::primary);
    another->setObjectName(QStringLiteral("review-another-code"));
    another->setLarge(true);
    auto* back = new QMButton(backLabel, std::move(onBack), QMButtonVariant::text);
    back->setObjectName(QStringLiteral("review-back-to-login"));
    back->setLarge(true);
    auto* buttons = new QMFlowLayout(nullptr, kEndedButtonGap);
    buttons->setCentred(true);
    buttons->addWidget(another);
    buttons->addWidget(back);

    auto* content = new QWidget;
    content->setMaximumWidth(maxWidth);
    using namespace layout;
    Column{
        Align{icon, Qt::AlignHCenter}, heading, why, Gap{Space::s}, buttons,
    }
        .spacing(kEndedGap)
        .attachTo(content);

    auto* inner = new QWidget;
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(content, 100);
    centre->addStretch(1);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(kEndedPadding, kEndedPadding, kEndedPadding, kEndedPadding);
    column->addStretch(1);
    column->addLayout(centre);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    scroll->viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    setFocusProxy(another);
}

} // namespace qm
