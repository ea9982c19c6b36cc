#include "app/features/provider/widgets/provider_profile_form.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/features/provider/controllers/provider_classes_controller.h"
#include "widgets/qm_button.h"
#include "widgets/qm_text_area.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>

namespace qm {

namespace {
constexpr int kProfileNameLimit = 200;
constexpr int kProfileSubjectsLimit = 1000;
constexpr int kProfileBioLimit = 4000;
constexpr int kProfileCredentialsLimit = 2000;

std::optional<QString> emptyToNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

QMTextField* profileField(const QString& label, const QString& key, int limit,
                          const std::optional<QString>& start)
{
    auto* field = new QMTextField(label);
    field->setObjectName(key);
    field->lineEdit()->setMaxLength(limit);
    field->setText(start.value_or(QString()));
    return field;
}

// A field of several lines (what the provider says about themself), cut at `limit` as typed.
QMTextArea* profileArea(const QString& label, const QString& key, int limit, const std::optional<QString>& start)
{
    auto* area = new QMTextArea(label);
    area->setObjectName(key);
    area->setLines(3, 8);
    area->setMaxLength(limit, QMTextArea::Limit::cut);
    area->setText(start.value_or(QString()));
    return area;
}
} // namespace

ProviderProfileForm::ProviderProfileForm(std::shared_ptr<ProviderClassesController> controller,
                                         QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("provider-profile-form"));
    ProviderClassesController* c = _controller.get();
    const std::optional<qm::api::ProviderProfileDto> profile = c->profile.peek();
    auto field = [&profile](auto member) -> std::optional<QString> {
        return profile ? (*profile).*member : std::nullopt;
    };
    _name = profileField(QStringLiteral("Display name"),
                                        QStringLiteral("provider-profile-name"), kProfileNameLimit,
                                                       field(&qm::api::ProviderProfileDto::displayName));
    _subjects =
        profileField(QStringLiteral("Subjects you teach"),
                                    QStringLiteral("provider-profile-subjects"), kProfileSubjectsLimit,
                                                   field(&qm::api::ProviderProfileDto::subjects));
    _bio = profileArea(QStringLiteral("About you"), QStringLiteral("provider-profile-bio"), kProfileBioLimit,
                       field(&qm::api::ProviderProfileDto::bio));
    _credentials =
        profileArea(QStringLiteral("Credentials"),
                                    QStringLiteral("provider-profile-credentials"), kProfileCredentialsLimit,
                                                   field(&qm::api::ProviderProfileDto::credentials));
    auto* save = new QMButton(QStringLiteral("Save profile"), [this] { submit(); });
    save->setObjectName(QStringLiteral("provider-profile-save"));
    bindText(save, [c]() -> QString {
        return c->saving() ? QStringLiteral("Saving\u2026") : QStringLiteral("Save profile");
    });
    bindEnabled(save, [c] { return !c->saving(); });
    // The page shows the action error only over its class list; the form says it here.
    auto* error = spacesText(QString(), spacesStyle::errorSmall());
    error->setObjectName(QStringLiteral("provider-profile-error"));
    bindText(error, [c] { return c->actionError().value_or(QString()); });
    bindVisible(error, [c] { return c->actionError().has_value(); });
    QObject::connect(_name, &QMTextField::submitted, this, [this] { submit(); });

    using namespace layout;
    Column{_name, _subjects, _bio, _credentials, Align{save, Qt::AlignLeft}, error}
        .spacing(Space::m)
        .attachTo(this);
}

void ProviderProfileForm::submit()
{
    ProviderClassesController* c = _controller.get();
    if (c->saving.peek()) return;
    const QString name = _name->text().trimmed();
    _name->setErrorText(name.isEmpty() ? std::optional<QString>(QStringLiteral("Required")) : std::nullopt);
    if (name.isEmpty()) return;
    c->saveProfile(name, emptyToNull(_subjects->text()), emptyToNull(_bio->text()),
                   emptyToNull(_credentials->text()));
}

} // namespace qm
