#include "app/features/account/views/avatar_switch_section.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/features/account/controllers/avatar_switch.h"
#include "app/features/account/views/avatar_view_sections.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QPainter>

namespace qm {

namespace {

constexpr qreal kSwitchThumbInset = 3;
constexpr qreal kSwitchFocusWidth = 2;

// A hairline across the middle of its 24-high strip, in the theme's divider colour.
class SwitchDivider : public QWidget
{
public:
    explicit SwitchDivider(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(AvatarSwitchSection::dividerHeight);
        watchTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(activeTheme().colorScheme.outlineVariant, 1));
        painter.drawLine(QPointF(0, height() / 2.0), QPointF(width(), height() / 2.0));
    }
};

} // namespace

AvatarSwitchToggle::AvatarSwitchToggle(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    watchTheme(this);
}

void AvatarSwitchToggle::focusInEvent(QFocusEvent* event)
{
    _keyboardFocus = isKeyboardFocus(event);
    QAbstractButton::focusInEvent(event);
}

void AvatarSwitchToggle::focusOutEvent(QFocusEvent* event)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

void AvatarSwitchToggle::paintEvent(QPaintEvent*)
{
    const ColorScheme& scheme = activeTheme().colorScheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.45);
    const QRectF track((width() - trackWidth) / 2.0, (height() - trackHeight) / 2.0, trackWidth, trackHeight);
    const qreal radius = trackHeight / 2.0;
    painter.setPen(isChecked() ? Qt::NoPen : QPen(scheme.outline, 1.5));
    painter.setBrush(isChecked() ? scheme.primary : scheme.surfaceContainerHighest);
    painter.drawRoundedRect(track, radius, radius);
    const qreal thumb = trackHeight - 2 * kSwitchThumbInset;
    const qreal x =
        isChecked() ? track.right() - kSwitchThumbInset - thumb : track.left() + kSwitchThumbInset;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? scheme.onPrimary : scheme.outline);
    painter.drawEllipse(QRectF(x, track.top() + kSwitchThumbInset, thumb, thumb));
    if (_keyboardFocus && hasFocus()) {
        painter.setPen(QPen(scheme.primary, kSwitchFocusWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
    }
}

AvatarSwitchSection::AvatarSwitchSection(AvatarSwitch& avatarSwitch, std::optional<QString> spaceId,
                                         QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("avatar-switch-section"));
    AvatarSwitch* s = &avatarSwitch;
    auto* divider = new SwitchDivider(this);
    auto* title = avatarLabel(QStringLiteral("Avatars"), avatarTitleStyle(), this);
    auto* line =
        avatarLabel(QStringLiteral("Changes here apply straight away."), avatarSecondaryStyle(), this);

    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("vask-pictures-shown"));
    auto* rowTitle = avatarLabel(QStringLiteral("Show members' own pictures"), bodyMediumStyle(), row);
    auto* rowSubtitle = avatarLabel(QStringLiteral("Pictures members uploaded themselves, after the face check and a Quillmere admin's approval. "
                       "When off, members show here as their built avatar, animal or initials."),
        avatarSmallSecondaryStyle(), row);
    _toggle = new AvatarSwitchToggle(row);
    _toggle->setObjectName(QStringLiteral("vask-pictures-shown-switch"));
    _toggle->setAccessibleName(QStringLiteral("Show members' own pictures"));
    QBoxLayout* rowLayout = layout::Row{}.spacing(Space::m).attachTo(row);
    rowLayout->addLayout(layout::Column{rowTitle, rowSubtitle}.spacing(Space::xxs).build(), 1);
    rowLayout->addWidget(_toggle, 0, Qt::AlignVCenter);

    auto* error = avatarLabel(QString(), avatarErrorStyle(), this);
    error->setObjectName(QStringLiteral("vask-pictures-shown-error"));
    bindText(error, [s] { return s->error().value_or(QString()); });
    bindVisible(error, [s] { return s->error().has_value(); });

    AvatarSwitchToggle* toggle = _toggle;
    autorun(toggle, std::function<void()>([s, toggle] {
                const bool on = s->shown();
                if (toggle->isChecked() != on) toggle->setChecked(on);
                toggle->setEnabled(!s->saving());
            }));
    QObject::connect(_toggle, &QAbstractButton::clicked, this, [s, toggle, spaceId](bool wanted) {
        // The switch shows the server's value until the answer comes.
        toggle->setChecked(s->shown.peek());
        s->set(spaceId, wanted);
    });
    bindVisible(this, [s] { return s->visible(); });

    layout::Column{divider, title, line, row, error}.spacing(Space::s).attachTo(this);
}

} // namespace qm
