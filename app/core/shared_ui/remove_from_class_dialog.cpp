#include "app/core/shared_ui/remove_from_class_dialog.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/class_member_removal.h"
#include "app/core/shared_ui/question_dialog.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"

#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kRemoveListHeight = 300;
constexpr qreal kRemoveHeadingSpacing = 0.6;

bool removeTrue(const std::optional<bool>& flag) { return flag.value_or(false); }

QWidget* removeHeading(const QString& text)
{
    return spacesText(text, [](const AppTheme& t) {
        TextStyle style = t.textTheme.labelSmall.withColor(QMTagColorsOf::secondaryText(t));
        style.letterSpacing = kRemoveHeadingSpacing;
        return style;
    });
}

QWidget* removeBullet(const QString& text, const QString& key = QString())
{
    auto* line = spacesText(QStringLiteral("\u2022  ") + text, spacesStyle::bodyMedium());
    if (!key.isEmpty()) line->setObjectName(key);
    return line;
}

QWidget* removeBody(const qm::api::ClassMemberRemovalPreviewDto& preview, const QString& name, bool creditsOn)
{
    if (removeTrue(preview.paidEnrolment)) {
        auto* text = spacesText(
            creditsOn
            ? name + QStringLiteral(" paid for this class. Removing them would need a refund, which the "
                                              "app cannot give yet.")
            : name + QStringLiteral("'s place cannot be removed in the app yet. Ask the provider who runs "
                                              "the class."),
                                    spacesStyle::bodyMedium());
        text->setObjectName(QStringLiteral("remove-from-class-paid"));
        return text;
    }
    const auto roles = preview.rolesToGiveUp.value_or(std::vector<qm::api::HeldClassRoleDto>{});
    if (!roles.empty()) {
        auto* text = spacesText(removalRolesSentence(name, roles), spacesStyle::bodyMedium());
        text->setObjectName(QStringLiteral("remove-from-class-roles"));
        return text;
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    column->addWidget(removeHeading(QStringLiteral("ENDS")));
    int i = 0;
    for (const QString& end : removalEnds(preview, name))
        column->addWidget(removeBullet(end, QStringLiteral("remove-from-class-ends-%1").arg(i++)));
    column->addSpacing(px(Space::m));
    column->addWidget(removeHeading(QStringLiteral("KEEPS")));
    column->addWidget(removeBullet(QStringLiteral("Scores and test history")));
    column->addWidget(removeBullet(QStringLiteral("Chat messages")));
    const auto teaching = preview.keepsTeaching.value_or(std::vector<QString>{});
    const QString seat =
        teaching.empty() ? QString(QStringLiteral("Any tutor seat ") + name + QStringLiteral(" holds"))
                         : QString(QStringLiteral("The tutor seat in ") +
                                                  andList(QStringList(teaching.begin(), teaching.end())));
    column->addWidget(removeBullet(seat, QStringLiteral("remove-from-class-teaching")));
    if (removeTrue(preview.keepsOwnership))
        column->addWidget(removeBullet(name + QStringLiteral(" still owns this class and can manage it"),
                                                             QStringLiteral("remove-from-class-owner")));
    column->addSpacing(px(Space::m));
    column->addWidget(spacesText(name + QStringLiteral(" gets a notice, and may join again later."),
                                                       spacesStyle::bodySmallSecondary()));
    column->addStretch(1);
    return spacesQuestionScroll(content, kRemoveListHeight);
}

QWidget* removeDialog(OverlayResult<bool> done, ClassMemberRemoval* r, bool creditsOn,
                      std::shared_ptr<void> owner, quint64 opening, std::optional<QString> displayName)
{
    auto* title = spacesText(QString(), [](const AppTheme& t) { return t.textTheme.titleLarge; });
    title->setObjectName(QStringLiteral("remove-from-class-title"));
    bindText(title, [r, opening, displayName]() -> QString {
        const auto preview = r->previewOf(opening);
        return QStringLiteral("Remove ") + ClassMemberRemoval::shownName(preview, displayName) +
                              QStringLiteral(" from ") + (preview && preview->classTitle
                                                              ? *preview->classTitle
                                                              : QStringLiteral("this class")) +
                                                              u'?';
    });

    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    autorun(content, [r, opening, displayName, contentLayout, creditsOn] {
        const auto preview = r->previewOf(opening);
        const bool current = r->opening() == opening;
        const bool loading = current && r->loading();
        const auto failure = current ? r->error() : std::nullopt;
        spacesClear(contentLayout);
        if (!preview && (loading || (current && !failure))) {
            contentLayout->addWidget(spacesQuestionSpinner(QStringLiteral("remove-from-class-loading")));
        } else if (!preview) {
            auto* text = spacesText(failure.value_or(
                QStringLiteral("This could not be read. Try again.")),
                [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(spacesStyle::danger()); });
            text->setObjectName(QStringLiteral("remove-from-class-error"));
            contentLayout->addWidget(text);
        } else {
            contentLayout->addWidget(
                removeBody(*preview, ClassMemberRemoval::shownName(preview, displayName), creditsOn));
        }
        spacesRefitDialog(contentLayout->parentWidget());
    });

    auto* cancel = new QMButton(
        QStringLiteral("Cancel"), [done] { done.finish(false); }, QMButtonVariant::text);
    cancel->setObjectName(QStringLiteral("remove-from-class-cancel"));
    auto* remove = new QMButton(QStringLiteral("Remove from class"), [done] { done.finish(true); });
    remove->setObjectName(QStringLiteral("remove-from-class-confirm"));
    remove->setColor(spacesStyle::danger());
    // Only this opening's preview counts.
    bindEnabled(remove, [r, opening] {
        const auto preview = r->previewOf(opening);
        return preview && removeTrue(preview->canRemove) && !r->removing();
    });

    // The removal's owner stays while the dialog shows.
    return spacesQuestionDialog(QStringLiteral("remove-from-class-dialog"), title, content, cancel, remove,
                                               std::move(owner));
}

} // namespace

QCoro::Task<std::optional<bool>> showRemoveFromClassDialog(ClassMemberRemoval* removal, bool creditsOn,
                                                           std::shared_ptr<void> owner, quint64 opening,
                                                           std::optional<QString> displayName)
{
    auto shown =
        showSpacesQuestion([removal, creditsOn, owner, opening, displayName](OverlayResult<bool> done) {
            return removeDialog(done, removal, creditsOn, owner, opening, displayName);
        });
    co_return co_await std::move(shown);
}

} // namespace qm
