#include "app/features/home/widgets/today_flash_card.h"

#include "app/core/flash/today_flash.h"
#include "app/core/screen/chevron_view.h"
#include "app/core/screen/layout.h"
#include "app/features/home/controllers/home_controller.h"
#include "platform/state/rx.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kFlashCardBoltSize = 20;
constexpr int kFlashCardChevronSize = 20;
constexpr int kFlashCardPadding = 14;
constexpr Space kFlashCardRowGap = Space::m;
constexpr Space kFlashCardLineGap = Space::xxs;
const QColor kFlashCardAccentBlue(0x1E, 0x6F, 0xD9);
const QColor kFlashCardReadyLight(0x1E, 0x9E, 0x5A);
const QColor kFlashCardReadyDark(0x5F, 0xD4, 0x9A);

StyleOf flashCardHeadingStyle()
{
    return [](const AppTheme& theme) { return theme.textTheme.bodyLarge.withWeight(QFont::Medium); };
}

StyleOf flashCardReadyStyle()
{
    return [](const AppTheme& theme) {
        return theme.textTheme.bodyMedium.withColor(theme.isDark() ? kFlashCardReadyDark
                                                                   : kFlashCardReadyLight);
    };
}

QMLabel* flashCardLabel(const QString& text, StyleOf style, const QString& key, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setObjectName(key);
    return label;
}

} // namespace

TodayFlashCard::TodayFlashCard(std::shared_ptr<HomeController> controller, QWidget* parent)
    : QWidget(parent), _controller(controller), _layout(new QVBoxLayout(this))
{
    _layout->setContentsMargins(0, 0, 0, 0);
    autorun(this, [this] { rebuild(); });
}

void TodayFlashCard::rebuild()
{
    const auto c = _controller.lock();
    // Read first, so that every change of the flash state builds the card anew.
    const std::optional<qm::api::FlashTodayDto> today = c ? c->flashToday.value() : std::nullopt;
    const std::optional<qm::api::FlashSummaryDto> summary = c ? c->flashSummary.value() : std::nullopt;
    const std::optional<QString> ready = c ? c->flashReadyLine.value() : std::nullopt;
    if (_card) {
        _card->hide();
        _card->deleteLater();
        _card = nullptr;
    }
    if (!c || !c->showDailyFlash()) {
        setVisible(false);
        return;
    }
    const bool started = today && today->subjects.value_or(0) > 0;
    auto* row = new QWidget;
    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(px(kFlashCardLineGap));
    lines->addWidget(flashCardLabel(started ? flash::todayFlashHeading(today) : idleHeading,
                                    flashCardHeadingStyle(), headingKey, row));
    lines->addWidget(flashCardLabel(
        started ? flash::todayFlashLine(today, summary ? summary->streakDays : std::nullopt) : idleLine,
        secondaryTextStyle(bodyMediumStyle()), lineKey, row));
    if (ready) lines->addWidget(flashCardLabel(*ready, flashCardReadyStyle(), readyKey, row));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(px(kFlashCardRowGap));
    rowLayout->addWidget(
        new QMIconView(QMIconKind::boltFilled, kFlashCardBoltSize, kFlashCardAccentBlue, row), 0,
        Qt::AlignTop);
    rowLayout->addLayout(lines, 1);
    rowLayout->addWidget(new ChevronView({}, kFlashCardChevronSize, row), 0, Qt::AlignVCenter);

    auto* card = new QMCard(row, kFlashCardPadding);
    card->setObjectName(cardKey);
    card->setAccessibleName(started ? flash::todayFlashHeading(today) : idleHeading);
    std::weak_ptr<HomeController> weak = _controller;
    card->setOnTap([weak] {
        if (auto held = weak.lock()) held->openFlash();
    });
    _card = card;
    _layout->addWidget(card);
    setVisible(true);
}

} // namespace qm
