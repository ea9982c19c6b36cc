#include "app/features/admin_console/views/feature_flags_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/console_parts.h"
#include "app/features/admin_console/controllers/feature_flags_controller.h"
#include "platform/state/binding.h"
#include "platform/state/router.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_progress_bar.h"

#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kFlagCardPadding = 12;
constexpr int kFlagBusyBar = 2;

// One switch: its line, "Preview", the busy bar and, for the chat policy, its wording link.
class FlagRow : public QWidget
{
public:
    FlagRow(FeatureFlagsController* c, const qm::api::AdminFeatureFlagDto& flag) : _c(c), _flag(flag)
    {
        const QString key = flag.key.value_or(QString());
        setObjectName(QStringLiteral("flag-row-") + key);
        auto* column = new QWidget;
        const QString description = flag.description.value_or(QString());
        _switch = new QMSwitchRow(
            key, description.isEmpty() ? std::nullopt : std::optional<QString>(description), column);
        _switch->setObjectName(QStringLiteral("flag-switch-") + key);
        _switch->titleLabel()->setStyleOf(consoleStyle(&TextTheme::titleSmall));
        _switch->setCheckable(true);
        _switch->setChecked(flag.enabled.value_or(false));
        QObject::connect(_switch, &QAbstractButton::clicked, _switch, [this](bool wanted) {
            // The switch moves only when the server's answer comes back through the list.
            _switch->setChecked(!wanted);
            _c->toggle(_flag, wanted);
        });
        QWidget* preview = nullptr;
        if (c->hasPreview(flag)) {
            auto* button = new QMButton(
                QStringLiteral("Preview"), [this] { _c->openPreview(_flag); }, QMButtonVariant::text, column);
            button->setIconKind(QMIconKind::visibility);
            button->setCompact(true);
            button->setObjectName(QStringLiteral("flag-preview-") + key);
            preview = button;
        }
        auto* bar = new QMProgressBar(std::nullopt, std::nullopt, kFlagBusyBar, column);
        bar->setObjectName(QStringLiteral("flag-busy-") + key);
        QWidget* wording = nullptr;
        if (key == FeatureFlagsController::chatPolicyKey) {
            auto* button = new QMButton(
                QStringLiteral("Chat policy: wording and versions"), [this] { _c->openChatPolicy(); },
                               QMButtonVariant::text, column);
            button->setIconKind(QMIconKind::gavel);
            button->setCompact(true);
            button->setObjectName(QStringLiteral("feature-chat-policy-wording"));
            wording = button;
        }
        auto* v = new QVBoxLayout(column);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(px(Space::xs));
        v->addWidget(_switch);
        if (preview) v->addWidget(preview, 0, Qt::AlignLeft);
        v->addWidget(bar);
        if (wording) v->addWidget(wording, 0, Qt::AlignLeft);
        auto* card = new QMCard(column, kFlagCardPadding);
        card->setObjectName(QStringLiteral("flag-") + key);
        layout::Column{card}.spacing(Space::none).attachTo(this);

        autorun(this, std::function<void()>([this, bar, key] {
                    const bool busy = _c->busy().contains(key);
                    bar->setVisible(busy);
                    _switch->setEnabled(!busy);
                }));
    }

    void show(const qm::api::AdminFeatureFlagDto& flag)
    {
        _flag = flag;
        const QString description = flag.description.value_or(QString());
        _switch->setSecondary(description);
        const bool on = flag.enabled.value_or(false);
        if (_switch->isChecked() != on) _switch->setChecked(on);
    }

private:
    FeatureFlagsController* _c;
    qm::api::AdminFeatureFlagDto _flag;
    QMSwitchRow* _switch = nullptr;
};

} // namespace

FeatureFlagsView::FeatureFlagsView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<FeatureFlagsController>(route))
{
    FeatureFlagsController* c = _controller.get();
    auto* page = new ScreenPage(QStringLiteral("features"), {.title = QStringLiteral("Features"), .refresh = [c] { c->load(); }, .maxWidth = kScreenWideColumnWidth, .gap = Space::m});
    page->setEmpty(QMIconKind::visibilityOff, QStringLiteral("No feature flags are defined."));
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (!c->error().isEmpty()) return ScreenState::failed(c->error());
        if (c->flags().empty()) return ScreenState::empty();
        return ScreenState::content();
    });

    QVBoxLayout* content = page->column();
    content->addWidget(consoleText(
        QStringLiteral("Features ship switched off and are turned on here. A change takes "
                                                  "effect immediately, for everyone, with no release."),
                       consoleSecondaryStyle(&TextTheme::bodyMedium), QStringLiteral("features-note")));
    auto* rows =
        bindList(c->flags,
                 ListRows<qm::api::AdminFeatureFlagDto>{
                     .key = [](const auto& flag) { return flag.key.value_or(QString()); },
                     .create = [c](const auto& flag) -> QWidget* { return new FlagRow(c, flag); },
                     .update = [](QWidget* row, const auto& flag) { static_cast<FlagRow*>(row)->show(flag); },
                 });
    rows->rowLayout()->setSpacing(px(Space::s));
    content->addWidget(rows);
    content->addStretch(1);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
