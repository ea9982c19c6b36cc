#include "app/core/shared_ui/review_session_card.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/review_session_panel.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_tones.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace qm {

namespace {

constexpr qreal kCardHeadingGlyph = 22;
constexpr qreal kCardCodeSize = 34;
constexpr qreal kCardCodeLetterSpacing = 3;
constexpr qreal kCardWarningGlyph = 20;
constexpr qreal kCardDeviceGlyph = 20;
constexpr int kCardProgressHeight = 4;
constexpr QRgb kCardWarningTextLight = 0xFF7A5600;
constexpr QRgb kCardWarningTextDark = 0xFFF2C14E;
constexpr int kCardPadding = 16;
constexpr Space kCardGap = Space::m;

QColor cardSecondary(const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }

QMLabel* cardText(const QString& text, bool small = false)
{
    auto* label = new QMLabel(text, [small](const AppTheme& t) {
        return small ? t.textTheme.bodySmall.withColor(cardSecondary(t)) : t.textTheme.bodyMedium;
    });
    label->setWordWrap(true);
    return label;
}

QMButton* cardButton(const QString& label, std::function<void()> action, QMButtonVariant variant)
{
    auto* button = new QMButton(label, std::move(action), variant);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// The copy button beside the code: a copy icon, a tick once copied.
class ReviewCopyButton : public QMIconButton
{
public:
    ReviewCopyButton() : QMIconButton(QMIconKind::copy, QStringLiteral("Copy the code")) {}
    void setCopied(bool copied) { setIconKind(copied ? QMIconKind::check : QMIconKind::copy); }
};

// The caution box of the server's warning.
class ReviewWarningBox : public QWidget
{
public:
    ReviewWarningBox()
    {
        _icon = new QMIconView(QMIconKind::warning, kCardWarningGlyph,
                               QMIconView::ThemeColor([](const AppTheme& t) { return warningText(t); }));
        _text = new QMLabel(
            QString(), [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(warningText(t)); });
        _text->setObjectName(QStringLiteral("review-warning-text"));
        _text->setWordWrap(true);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(px(Space::s));
        row->addWidget(_icon, 0, Qt::AlignTop);
        row->addWidget(_text, 1);
        watchTheme(this);
    }
    void setText(const QString& text) { _text->setText(text); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 10, 10);
        p.fillPath(shape, QMStatusToneColors::background(QMStatusTone::caution,
                                                         activeTheme().colorScheme.brightness));
    }

private:
    static QColor warningText(const AppTheme& t)
    {
        return QColor::fromRgba(t.isDark() ? kCardWarningTextDark : kCardWarningTextLight);
    }
    QMIconView* _icon;
    QMLabel* _text;
};

class ReviewCardRule : public QWidget
{
public:
    ReviewCardRule() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), activeTheme().colorScheme.outlineVariant);
    }
};

} // namespace

ReviewSessionCard::ReviewSessionCard(ReviewSessionPanel& panel, QWidget* parent)
    : QWidget(parent), _panel(panel)
{
    using namespace layout;
    setObjectName(QStringLiteral("review-session-card"));
    ReviewSessionPanel* c = &_panel;

    auto* icon = new QMIconView(QMIconKind::presenter, kCardHeadingGlyph,
                                QMIconView::ThemeColor([](const AppTheme& t) { return accentColor(t); }));
    auto* heading =
        new QMLabel(title, [](const AppTheme& t) { return t.textTheme.titleMedium.withWeight(700); });
    auto* live = new QMStatusChip(QStringLiteral("Live"), QMStatusTone::positive);
    live->setObjectName(QStringLiteral("review-live-chip"));
    bindVisible(live, [c] { return c->liveReview().has_value(); });

    auto* progress = new QMProgressBar(std::nullopt, std::nullopt, kCardProgressHeight);
    progress->setObjectName(QStringLiteral("review-card-loading"));
    bindVisible(progress, [c] { return c->reviewLoading(); });

    QWidget* opening = buildOpening();
    bindVisible(opening, [c] { return !c->reviewLoading() && !c->liveReview(); });
    QWidget* liveState = buildLive();
    bindVisible(liveState, [c] { return !c->reviewLoading() && c->liveReview().has_value(); });

    auto* error = new QMLabel(QString(), [](const AppTheme& t) {
        return t.textTheme.bodyMedium.withColor(errorTextColor(t.colorScheme.brightness));
    });
    error->setObjectName(QStringLiteral("review-card-error"));
    error->setWordWrap(true);
    bindText(error, [c]() -> QString { return c->reviewError().value_or(QString()); });
    bindVisible(error, [c] { return c->reviewError().has_value(); });

    auto* content = new QWidget;
    // clang-format off
    Column{
        Row{icon, heading, live, Stretch{}}.spacing(Space::s),
        progress,
        opening,
        liveState,
        error,
    }.spacing(kCardGap).attachTo(content);
    // clang-format on
    auto* card = new QMCard(content, kCardPadding);
    Column{card}.spacing(Space::none).attachTo(this);
}

QWidget* ReviewSessionCard::buildOpening()
{
    using namespace layout;
    ReviewSessionPanel* c = &_panel;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("review-card-opening"));
    auto* label = new QMLabel(QStringLiteral("Whose attempt to show"), [](const AppTheme& t) {
        return t.textTheme.labelLarge.withWeight(600);
    });
    auto* segments = new QMSegmented({{QStringLiteral("FIRST"), QStringLiteral("First")},
                                      {QStringLiteral("BEST"), QStringLiteral("Best")},
                                      {QStringLiteral("LATEST"), QStringLiteral("Latest")}},
                                     QStringLiteral("review-basis"));
    segments->setAccessibleName(QStringLiteral("Whose attempt to show"));
    segments->onChosen = [c](const QString& value) { c->pickReviewBasis(value); };
    bindProperty(segments, &QMSegmented::setCurrent, c->reviewBasis);
    bindEnabled(segments, [c] { return !c->reviewBusy(); });
    segments->setMaximumWidth(420);
    auto* note = cardText(QString(), true);
    note->setObjectName(QStringLiteral("review-basis-note"));
    bindText(note, [c] { return c->reviewBasisNote(); });
    auto* open = cardButton(
        QStringLiteral("Open review session"), [c] { c->openReviewSession(); }, QMButtonVariant::primary);
    open->setObjectName(QStringLiteral("review-open"));
    bindProperty(open, &QMButton::setBusy, c->reviewBusy);
    auto* footnote =
        cardText(QStringLiteral("You get a code for 2 hours. Up to 3 screens can join with it."), true);
    // clang-format off
    Column{
        cardText(intro),
        Gap{Space::xs},
        label,
        segments,
        note,
        Gap{Space::xs},
        Align{open, Qt::AlignLeft},
        footnote,
    }.spacing(Space::s).attachTo(box);
    // clang-format on
    return box;
}

QWidget* ReviewSessionCard::buildLive()
{
    using namespace layout;
    ReviewSessionPanel* c = &_panel;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("review-card-live"));

    auto* noCode = cardText(noCodeHere);
    noCode->setObjectName(QStringLiteral("review-no-code"));
    bindVisible(noCode, [c] { return !c->reviewCode().has_value(); });

    auto* codeBlock = new QWidget;
    bindVisible(codeBlock, [c] { return c->reviewCode().has_value(); });
    auto* where = cardText(QStringLiteral("On the projector: Log in › Review a test, then type"), true);
    auto* code = new QLabel;
    code->setObjectName(QStringLiteral("review-code"));
    code->setTextFormat(Qt::PlainText);
    code->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    watchTheme(code, [code] {
        QFont font =
            scaledFont(activeTheme().textTheme.headlineMedium.withSize(kCardCodeSize).withWeight(700));
        font.setFamilies({QStringLiteral("monospace"),
            QStringLiteral("Cascadia Mono"),
                           QStringLiteral("Consolas"),
                                          QStringLiteral("Menlo"),
                                                         QStringLiteral("Roboto Mono"),
                                                                        QStringLiteral("Courier New")});
        font.setStyleHint(QFont::TypeWriter);
        font.setLetterSpacing(QFont::AbsoluteSpacing, kCardCodeLetterSpacing);
        code->setFont(font);
    });
    bindText(code, [c]() -> QString { return c->reviewCode().value_or(QString()); });
    auto* copy = new ReviewCopyButton;
    copy->setObjectName(QStringLiteral("review-copy"));
    connect(copy, &QAbstractButton::clicked, copy, [c] { c->copyReviewCode(); });
    bindProperty(copy, &ReviewCopyButton::setCopied, c->reviewCodeCopied);
    Column{where, Row{code, copy, Stretch{}}.spacing(Space::s)}.spacing(Space::xs).attachTo(codeBlock);

    auto* until = cardText(QString());
    until->setObjectName(QStringLiteral("review-until"));
    bindText(until, [c]() -> QString { return c->reviewUntilLine().value_or(QString()); });
    bindVisible(until, [c] { return c->reviewUntilLine().has_value(); });
    auto* sat = cardText(QString(), true);
    sat->setObjectName(QStringLiteral("review-sat-line"));
    bindText(sat, [c]() -> QString { return c->reviewSatLine().value_or(QString()); });
    bindVisible(sat, [c] { return c->reviewSatLine().has_value(); });

    auto* warning = new ReviewWarningBox;
    warning->setObjectName(QStringLiteral("review-warning"));
    bindProperty(warning, &ReviewWarningBox::setText,
                 [c]() -> QString { return c->reviewWarning().value_or(QString()); });
    bindVisible(warning, [c] { return c->reviewWarning() && !c->reviewWarning()->isEmpty(); });

    auto* screensLabel = new QMLabel(QStringLiteral("Screens joined"), [](const AppTheme& t) {
        return t.textTheme.labelLarge.withWeight(600);
    });
    auto* devices = new QWidget;
    devices->setObjectName(QStringLiteral("review-devices"));
    auto* deviceColumn = new QVBoxLayout(devices);
    deviceColumn->setContentsMargins(0, 0, 0, 0);
    deviceColumn->setSpacing(px(Space::xs));
    autorun(devices, [devices, deviceColumn, c] {
        const QStringList lines = c->reviewDeviceLines();
        const auto seen = c->reviewSeenLines();
        untracked([&] {
            while (QLayoutItem* item = deviceColumn->takeAt(0)) {
                if (QWidget* w = item->widget()) w->deleteLater();
                delete item;
            }
            if (lines.isEmpty()) {
                auto* none = cardText(QStringLiteral("No screens yet"), true);
                none->setObjectName(QStringLiteral("review-no-screens"));
                deviceColumn->addWidget(none);
                return;
            }
            for (int i = 0; i < lines.size(); ++i) {
                auto* glyph = new QMIconView(QMIconKind::desktop, kCardDeviceGlyph,
                                             QMIconView::ThemeColor(cardSecondary));
                auto* line = cardText(lines.at(i));
                line->setWordWrap(false);
                line->setObjectName(QStringLiteral("review-device-") + QString::number(i + 1));
                auto* rowBox = new QWidget(devices);
                auto* row = new QHBoxLayout(rowBox);
                row->setContentsMargins(0, 0, 0, 0);
                row->setSpacing(px(Space::s));
                row->addWidget(glyph);
                row->addWidget(line);
                if (std::size_t(i) < seen.size() && seen[std::size_t(i)]) {
                    auto* seenLine = cardText(*seen[std::size_t(i)], true);
                    seenLine->setObjectName(QStringLiteral("review-device-seen-") + QString::number(i + 1));
                    row->addWidget(seenLine);
                }
                row->addStretch(1);
                deviceColumn->addWidget(rowBox);
            }
        });
    });
    auto* limit = cardText(QStringLiteral("Up to 3 can join with this code."), true);

    auto* end = cardButton(
        QStringLiteral("End review"), [c] { c->endReviewSession(); }, QMButtonVariant::secondary);
    end->setObjectName(QStringLiteral("review-end"));
    end->setDestructive(true);
    bindEnabled(end, [c] { return !c->reviewBusy(); });
    auto* newCode = cardButton(
        QStringLiteral("New code"), [c] { c->newReviewCode(); }, QMButtonVariant::text);
    newCode->setObjectName(QStringLiteral("review-new-code"));
    bindEnabled(newCode, [c] { return !c->reviewBusy(); });

    // clang-format off
    Column{
        noCode,
        codeBlock,
        until,
        sat,
        warning,
        new ReviewCardRule,
        screensLabel,
        devices,
        limit,
        Row{end, newCode, Stretch{}}.spacing(Space::s),
    }.spacing(Space::s).attachTo(box);
    // clang-format on
    return box;
}

} // namespace qm
