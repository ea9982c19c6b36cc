#include "app/core/shared_ui/avatar_switch_section.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/avatar_switch.h"
#include "app/core/shared_ui/avatar_view_sections.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_switch.h"

#include <QBoxLayout>
#include <QPainter>

namespace qm {

namespace {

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
    _toggle = new QMSwitch(row);
    _toggle->setObjectName(QStringLiteral("vask-pictures-shown-switch"));
    _toggle->setAccessibleName(QStringLiteral("Show members' own pictures"));
    QBoxLayout* rowLayout = layout::Row{}.spacing(Space::m).attachTo(row);
    rowLayout->addLayout(layout::Column{rowTitle, rowSubtitle}.spacing(Space::xxs).build(), 1);
    rowLayout->addWidget(_toggle, 0, Qt::AlignVCenter);

    auto* error = avatarLabel(QString(), avatarErrorStyle(), this);
    error->setObjectName(QStringLiteral("vask-pictures-shown-error"));
    bindText(error, [s] { return s->error().value_or(QString()); });
    bindVisible(error, [s] { return s->error().has_value(); });

    QMSwitch* toggle = _toggle;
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
