#include "app/features/account/views/name_visibility_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/account_hub_rows.h"
#include "app/features/account/controllers/name_visibility_controller.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kNameGap = Space::m;
constexpr Space kNameCardInner = Space::s;
constexpr int kNameCardPadding = 16;
constexpr int kNameIconSize = 22;
constexpr int kNameBadgeSize = 18;
constexpr int kNameMaxListWidth = kScreenColumnWidth;
constexpr int kNameChipPaddingH = 14;
constexpr int kNameChipHeight = 32;
constexpr qreal kNameChipDisabledOpacity = 0.45;

// A choice chip: a rounded pill, filled with the primary container while selected.
class NameModeChip : public KeyboardFocused<QAbstractButton>
{
public:
    explicit NameModeChip(const QString& label, QWidget* parent = nullptr) : KeyboardFocused(parent)
    {
        setText(label);
        setAccessibleName(label);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        watchTheme(this, [this] { updateGeometry(); });
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 2 * kNameChipPaddingH + (isChecked() ? 18 : 0),
                kNameChipHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = activeTheme();
        if (!isEnabled()) p.setOpacity(kNameChipDisabledOpacity);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        const qreal radius = box.height() / 2;
        p.setPen(isChecked() ? Qt::NoPen : QPen(theme.colorScheme.outline, 1));
        p.setBrush(isChecked() ? theme.colorScheme.primaryContainer : Qt::transparent);
        p.drawRoundedRect(box, radius, radius);
        p.setPen(isChecked() ? theme.colorScheme.onPrimaryContainer : theme.colorScheme.onSurface);
        QRectF textBox = box;
        if (isChecked()) {
            const QRectF mark(box.left() + kNameChipPaddingH - 4, box.center().y() - 6, 12, 12);
            QPainterPath check;
            check.moveTo(mark.left(), mark.center().y());
            check.lineTo(mark.left() + 4, mark.bottom() - 2);
            check.lineTo(mark.right(), mark.top() + 2);
            p.save();
            p.setPen(
                QPen(theme.colorScheme.onPrimaryContainer, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(check);
            p.restore();
            textBox.setLeft(textBox.left() + 18);
        }
        p.drawText(textBox, Qt::AlignCenter, text());
        if (keyboardFocus()) {
            p.setOpacity(1);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(theme.colorScheme.primary, 2));
            p.drawRoundedRect(box, radius, radius);
        }
    }
    void checkStateSet() override { updateGeometry(); }
};

struct NamePlace
{
    NameContext place;
    QString title;
    QString line;
    QString previewLabel;
};

const std::vector<NamePlace>& namePlaces()
{
    static const std::vector<NamePlace> places = {
        {NameContext::classmates,
         QStringLiteral("To classmates"),
             QStringLiteral("Member lists and class pages."), QStringLiteral("Classmates will see")},
             {NameContext::chat,
              QStringLiteral("In chat"),
                  QStringLiteral("Beside your messages. Never hidden: a message always says who wrote it."),
                                 QStringLiteral("Chat will show")},
                  {NameContext::leaderboard,
                   QStringLiteral("On leaderboards"),
                       QStringLiteral("Hidden shows \"A classmate\" and your score, with no way to tap through to you."),
                           QStringLiteral("Leaderboards will show")},
                  };
    return places;
}

QWidget* nameModeCard(const NamePlace& place, NameVisibilityController* c,
                      std::weak_ptr<NameVisibilityController> weak)
{
    const QString placeName = NameVisibilityController::placeName(place.place);
    auto* title = accountPlain(place.title, [](const AppTheme& t) { return t.textTheme.titleSmall; });
    auto* line = accountPlain(place.line, accountSmallSecondary());
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, px(Space::xs), 0, px(Space::xs));
    chipRow->setSpacing(px(Space::s));
    for (const QString& mode : NameVisibilityController::modesOffered(place.place)) {
        auto* chip = new NameModeChip(NameVisibilityController::modeLabel(mode), chips);
        chip->setObjectName(QStringLiteral("name-mode-") + placeName + QStringLiteral("-") + mode);
        const NameContext where = place.place;
        bindChecked(chip, [c, where, mode] {
            c->settings();
            c->saving();
            return c->modeFor(where) == mode;
        });
        bindEnabled(chip, [c] { return !c->saving() && !c->locked(); });
        QObject::connect(chip, &QAbstractButton::clicked, chip, [weak, where, mode](bool) {
            if (auto n = weak.lock()) n->chooseMode(where, mode);
        });
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    auto* preview = accountPlain(QString(), [](const AppTheme& t) { return t.textTheme.bodyMedium; });
    preview->setObjectName(QStringLiteral("name-preview-") + placeName);
    const NameContext where = place.place;
    const QString label = place.previewLabel;
    bindText(preview, [c, where, label]() -> QString {
        c->settings();
        const auto shown = c->previewFor(where);
        return shown ? label + QStringLiteral(": ") + *shown : QString();
    });
    bindVisible(preview, [c, where] {
        c->settings();
        return c->previewFor(where).has_value();
    });
    auto* inner = layout::Column{title, line, chips, preview}.spacing(Space::xs).widget();
    auto* card = new QMCard(inner, kNameCardPadding);
    card->setObjectName(QStringLiteral("name-mode-") + placeName);
    return card;
}

} // namespace

NameVisibilityView::NameVisibilityView(const RouteContext& route, QWidget* parent)
    : NameVisibilityView(findController<NameVisibilityController>(route), parent)
{}

NameVisibilityView::NameVisibilityView(std::shared_ptr<NameVisibilityController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("nameVisibilityView"));
    NameVisibilityController* c = _controller.get();
    std::weak_ptr<NameVisibilityController> weak = _controller;

    auto* page = new ScreenPage(QStringLiteral("name"),
                                {.title = QStringLiteral("How your name appears"),
                                 .retry = [weak] {
                                     if (auto n = weak.lock()) n->reload();
                                 },
                                 .maxWidth = kNameMaxListWidth,
                                 .gap = kNameGap,
                                 .names = {.loading = QStringLiteral("name-spinner")}},
                                this);
    QVBoxLayout* list = page->column();

    // 1. What this page is about.
    list->addWidget(
        accountPlain(QStringLiteral("Choose what classmates see. The staff of your classes and groups always "
                                                "see your full name, whatever you choose here."),
                                    accountSmallSecondary()));

    // 2. The lock notice.
    auto* lockText = accountPlain(QString(), [](const AppTheme& t) { return t.textTheme.bodyMedium; });
    bindText(lockText, [c]() -> QString { return c->lockNotice().value_or(QString()); });
    auto* lockCard =
        new QMCard(layout::Row{accountIcon(QMIconKind::lockClock, kNameIconSize), layout::Grow{lockText, 1}}
                       .spacing(Space::m)
                       .widget(),
                   kNameCardPadding);
    lockCard->setObjectName(QStringLiteral("name-lock-notice"));
    bindVisible(lockCard, c->locked);
    list->addWidget(lockCard);

    // 3. The nickname.
    list->addWidget(accountHeading(QStringLiteral("Nickname")));
    auto* field = new QMTextField(QStringLiteral("Nickname"), QStringLiteral("e.g. Big C"));
    field->setObjectName(QStringLiteral("nickname-field"));
    field->lineEdit()->setMaxLength(NameVisibilityController::nicknameMaxLength);
    field->lineEdit()->setObjectName(QStringLiteral("nickname-input"));
    auto* explanation = accountPlain(QStringLiteral("Used wherever you choose \"Nickname\". No @, links or titles like Tutor."), accountSmallSecondary());
    explanation->setMaximumHeight(explanation->fontMetrics().lineSpacing() * 3);
    auto* counter = accountPlain(QString(), accountSmallSecondary());
    counter->setObjectName(QStringLiteral("nickname-counter"));
    counter->setAlignment(Qt::AlignRight);
    bindText(counter, [c]() -> QString {
        return QStringLiteral("%1/%2").arg(c->nicknameField().size()).arg(NameVisibilityController::nicknameMaxLength);
    });
    bindText(field->lineEdit(), c->nicknameField);
    QObject::connect(field, &QMTextField::textChanged, field,
                     [c](const QString& text) { c->nicknameField.set(text); });
    QObject::connect(field, &QMTextField::submitted, field, [weak](const QString&) {
        if (auto n = weak.lock()) n->submitNickname();
    });
    autorun(field, [field, c] {
        const auto error = c->nicknameError();
        if (field->errorText() != error) field->setErrorText(error);
        field->setEnabledState(!c->saving() && !c->locked());
    });
    auto* save = new QMButton(
        QStringLiteral("Save nickname"),
                       [weak] {
                           if (auto n = weak.lock()) n->submitNickname();
                       },
                       QMButtonVariant::text);
    save->setObjectName(QStringLiteral("nickname-save"));
    bindEnabled(save, [c] { return !c->saving() && !c->locked(); });
    auto* nicknameInner =
        layout::Column{field, layout::Row{layout::Grow{explanation, 1}, counter}.spacing(Space::s),
                       layout::Align{save, Qt::AlignRight}}
            .spacing(kNameCardInner)
            .widget();
    list->addWidget(new QMCard(nicknameInner, kNameCardPadding));

    // 4. The places.
    for (const NamePlace& place : namePlaces())
        list->addWidget(nameModeCard(place, c, weak));

    // 5. Where this does not apply.
    auto* realHeading = accountHeading(QStringLiteral("Where this does not apply"));
    auto* realRows = new QWidget;
    auto* realLayout = new QVBoxLayout(realRows);
    realLayout->setContentsMargins(0, 0, 0, 0);
    realLayout->setSpacing(px(Space::s));
    auto* realCard = new QMCard(realRows, kNameCardPadding);
    realCard->setObjectName(QStringLiteral("real-names-card"));
    autorun(realRows, [realLayout, c] {
        while (QLayoutItem* item = realLayout->takeAt(0)) {
            if (QWidget* old = item->widget()) old->deleteLater();
            delete item;
        }
        for (const QString& notice : c->realNamesNotices()) {
            auto* icon = new QMIconView(QMIconKind::badge, kNameBadgeSize);
            watchTheme(icon, [icon] { icon->setColor(accountSecondaryColour(activeTheme())); });
            auto* text = accountPlain(notice, [](const AppTheme& t) { return t.textTheme.bodySmall; });
            realLayout->addWidget(layout::Row{icon, layout::Grow{text, 1}}.spacing(Space::s).widget());
        }
    });
    bindVisible(realHeading, [c] { return !c->realNamesNotices().isEmpty(); });
    bindVisible(realCard, [c] { return !c->realNamesNotices().isEmpty(); });
    list->addWidget(realHeading);
    list->addWidget(realCard);
    page->bindState([c] {
        if (c->loading() && !c->settings()) return ScreenState::loading();
        if (c->loadError() && !c->settings()) return ScreenState::failed(*c->loadError());
        return ScreenState::content();
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
