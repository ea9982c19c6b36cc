#include "app/core/shared_ui/detail_kit.h"

#include "app/core/screen/layout.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_spinner.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLayoutItem>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {

constexpr Space kKitPageMargin = Space::l;
constexpr int kKitSpinnerSize = 32;
constexpr int kKitSpinnerStroke = 3;
constexpr int kKitEmptyMessageWidth = 320;

} // namespace

DetailPageBody detailPageBody(QWidget* parent, const QString& name, const QString& errorMessage,
                              std::function<void()> retry, int maxContentWidth, int bottomInset,
                              const QList<QWidget*>& extraPages)
{
    DetailPageBody out;
    out.stack = new QStackedWidget(parent);
    auto* spinner =
        layout::Column{layout::Align{new QMSpinner(kKitSpinnerSize, kKitSpinnerStroke), Qt::AlignCenter}}
            .widget(out.stack);
    spinner->setObjectName(name + QStringLiteral("-spinner"));
    out.stack->addWidget(spinner);
    out.error =
        new QMEmptyState(errorMessage, QMIconKind::errorOutline, QStringLiteral("Retry"), std::move(retry));
    out.error->setObjectName(name + QStringLiteral("-error"));
    out.error->messageLabel()->setMinimumWidth(kKitEmptyMessageWidth);
    out.error->messageLabel()->setAlignment(Qt::AlignCenter);
    out.stack->addWidget(out.error);
    for (QWidget* extra : extraPages)
        out.stack->addWidget(extra);

    auto* scroll = new QScrollArea(out.stack);
    scroll->setObjectName(name + QStringLiteral("-body"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(px(kKitPageMargin), px(kKitPageMargin), px(kKitPageMargin),
                               px(kKitPageMargin) + bottomInset);
    out.content = new QWidget;
    out.content->setMaximumWidth(maxContentWidth);
    centre->addStretch(0);
    centre->addWidget(out.content, 1);
    centre->addStretch(0);
    scroll->setWidget(page);
    out.stack->addWidget(scroll);
    return out;
}

QMLabel* detailText(const QString& text, DetailText style, QWidget* parent)
{
    StyleOf styleOf;
    switch (style) {
    case DetailText::headline:
        styleOf = [](const AppTheme& t) { return t.textTheme.headlineSmall; };
        break;
    case DetailText::title:
        styleOf = [](const AppTheme& t) { return t.textTheme.titleMedium; };
        break;
    case DetailText::body:
        styleOf = bodyMediumStyle();
        break;
    case DetailText::bodyStrong:
        styleOf = [](const AppTheme& t) { return t.textTheme.bodyMedium.withWeight(QFont::DemiBold); };
        break;
    case DetailText::secondary:
        styleOf = secondaryTextStyle(bodyMediumStyle());
        break;
    case DetailText::small:
        styleOf = secondaryTextStyle([](const AppTheme& t) { return t.textTheme.bodySmall; });
        break;
    case DetailText::error:
        styleOf = [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.error); };
        break;
    case DetailText::caution:
        styleOf = [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(detailColors::amber); };
        break;
    }
    auto* label = new QMLabel(text, std::move(styleOf), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QWidget* detailSection(std::function<QWidget*()> make, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    autorun(holder, std::function<void()>([holder, layout, make] {
                while (QLayoutItem* item = layout->takeAt(0)) {
                    if (QWidget* old = item->widget()) {
                        old->hide();
                        old->deleteLater();
                    }
                    delete item;
                }
                QWidget* content = make();
                if (content) layout->addWidget(content);
                holder->setVisible(content != nullptr);
            }));
    return holder;
}

} // namespace qm
