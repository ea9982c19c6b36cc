#include "app/features/account/views/account_hub_view.h"

#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/people/person_avatar.h"
#include "app/core/preferences/text_scale_service.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/account_hub_rows.h"
#include "app/features/account/controllers/account_hub_controller.h"
#include "platform/state/binding.h"
#include "platform/state/overlays.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kHubCardGap = Space::s;      // between a heading and its card, and between cards
constexpr Space kHubSectionGap = Space::m;   // before a heading
constexpr Space kHubCardInnerGap = Space::s; // inside the text-size cards
constexpr int kHubCardPadding = 4;
constexpr int kHubTextCardPadding = 16;
constexpr int kHubAvatarSize = 40;
constexpr int kHubIconSize = 24;
constexpr int kHubSmallSpinnerSize = 18;
constexpr int kHubDialogWidth = 320;

const QString kHubNoName = QStringLiteral("—");
const QString kHubSampleQuestion =
    QStringLiteral("Solve for $x$ when $\\frac{3x + 1}{4} = \\frac{x}{2}$, then check your answer.");

QWidget* hubCard(std::initializer_list<QWidget*> rows, const QString& key = {})
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget* row : rows)
        if (row) column->addWidget(row);
    auto* card = new QMCard(inner, kHubCardPadding);
    if (!key.isEmpty()) card->setObjectName(key);
    return card;
}

// The small "New" pill of the name row.
QWidget* hubNewBadge()
{
    auto* badge = accountPlain(QStringLiteral("New"), [](const AppTheme& t) {
        return t.textTheme.labelSmall.withColor(t.colorScheme.onPrimary).withWeight(QFont::Bold);
    });
    badge->setObjectName(QStringLiteral("name-visibility-new"));
    badge->setWordWrap(false);
    badge->setContentsMargins(px(Space::s), px(Space::xxs), px(Space::s), px(Space::xxs));
    badge->setAutoFillBackground(true);
    watchTheme(badge, [badge] {
        badge->setStyleSheet(QStringLiteral("QLabel{background:%1;border-radius:8px;}") .arg(
            activeTheme().colorScheme.primary.name()));
    });
    return badge;
}

QWidget* hubTrailing(std::initializer_list<QWidget*> parts)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::s));
    for (QWidget* part : parts)
        row->addWidget(part, 0, Qt::AlignVCenter);
    return holder;
}

QMListTile* hubLink(QMIconKind icon, const QString& title, const QString& subtitle, std::function<void()> tap,
                    const QString& key)
{
    auto* row =
        accountRow(accountIcon(icon, kHubIconSize), title, subtitle, accountChevron(), std::move(tap));
    if (!key.isEmpty()) row->setObjectName(key);
    return row;
}

// A card with a title, the current step and smaller and larger buttons, then what `below` adds.
QWidget* hubTextSizeCard(const QString& key, const QString& title, std::function<QString()> label,
                         std::function<bool()> canDecrease, std::function<bool()> canIncrease,
                         std::function<void()> decrease, std::function<void()> increase,
                         const QString& smallerTip, const QString& largerTip, TextScaleService* scales,
                         std::initializer_list<QWidget*> below)
{
    auto* inner = new QWidget;
    auto* titleLabel = accountPlain(
        title, [](const AppTheme& t) { return t.textTheme.bodyLarge.withWeight(QFont::Medium); });
    auto* value = accountPlain(QString(), accountSmallSecondary());
    value->setObjectName(key + QStringLiteral("-value"));
    auto* smaller = new QMButton(QStringLiteral("A−"), decrease, QMButtonVariant::secondary);
    smaller->setCompact(true);
    smaller->setToolTip(smallerTip);
    smaller->setAccessibleName(smallerTip);
    smaller->setObjectName(key + QStringLiteral("-smaller"));
    auto* larger = new QMButton(QStringLiteral("A+"), increase, QMButtonVariant::secondary);
    larger->setCompact(true);
    larger->setToolTip(largerTip);
    larger->setAccessibleName(largerTip);
    larger->setObjectName(key + QStringLiteral("-larger"));
    const auto follow = [scales] {
        scales->questionScale().value();
        scales->appScale().value();
    };
    bindText(value, [follow, label]() -> QString {
        follow();
        return label();
    });
    bindEnabled(smaller, [follow, canDecrease] {
        follow();
        return canDecrease();
    });
    bindEnabled(larger, [follow, canIncrease] {
        follow();
        return canIncrease();
    });
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(kHubCardInnerGap));
    column->addLayout(layout::Row{
        layout::Grow{layout::Column{titleLabel, value}.spacing(Space::xxs).widget(), 1}, smaller, larger}
                          .spacing(Space::s)
                          .build());
    for (QWidget* part : below)
        column->addWidget(part);
    auto* card = new QMCard(inner, kHubTextCardPadding);
    card->setObjectName(key);
    return card;
}

class HubLockAfterDialog : public QWidget
{
public:
    HubLockAfterDialog(int current, OverlayResult<int> done)
    {
        setObjectName(QStringLiteral("lock-after-dialog"));
        setMinimumWidth(kHubDialogWidth);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(px(Space::l), px(Space::l), px(Space::l), px(Space::s));
        column->setSpacing(px(Space::xs));
        auto* title = accountPlain(QStringLiteral("Lock after"),
                                                  [](const AppTheme& t) { return t.textTheme.titleLarge; });
        column->addWidget(title);
        for (const int minutes : AccountSecurityController::lockWaits) {
            QWidget* mark = nullptr;
            if (minutes == current) mark = accountIcon(QMIconKind::checkCircle, kHubIconSize);
            auto* row = accountRow(nullptr, AccountSecurityController::minutesText(minutes), std::nullopt,
                                   mark, [done, minutes] { done.finish(minutes); });
            row->setObjectName(QStringLiteral("lock-after-%1").arg(minutes));
            row->setAccessibleDescription(minutes == current ? QStringLiteral("selected") : QString());
            column->addWidget(row);
        }
    }
};

} // namespace

QCoro::Task<std::optional<int>> showLockAfterDialog(int current)
{
    return showDialog<int>(
        [current](OverlayResult<int> done) -> QWidget* { return new HubLockAfterDialog(current, done); });
}

AccountSecurityView::AccountSecurityView(const RouteContext& route, QWidget* parent)
    : AccountSecurityView(findController<AccountSecurityController>(route), &route.services(), parent)
{}

AccountSecurityView::AccountSecurityView(std::shared_ptr<AccountSecurityController> controller,
                                         ServiceRegistry* registry, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("accountSecurityView"));
    AccountSecurityController* c = _controller.get();
    std::weak_ptr<AccountSecurityController> weak = _controller;
    const auto act = [weak](void (AccountSecurityController::*action)()) {
        return [weak, action] {
            if (auto hub = weak.lock()) (hub.get()->*action)();
        };
    };

    auto* page = new ScreenPage(QStringLiteral("account"),
                                {.title = QStringLiteral("Account & security"),
                                 .gap = kHubCardGap,
                                 .names = {.loading = QStringLiteral("account-spinner"),
                                           .list = QStringLiteral("account-list")}},
                                this);
    QVBoxLayout* list = page->column();

    bool firstSection = true;
    const auto heading = [&](const QString& text) {
        auto* label = accountHeading(text);
        // The gap above a section belongs to its heading, so a hidden section leaves none.
        if (!firstSection) label->setContentsMargins(0, px(kHubSectionGap), 0, 0);
        firstSection = false;
        list->addWidget(label);
        return label;
    };

    // 1. Signed in as
    heading(QStringLiteral("Signed in as"));
    QMListTile* profileRow = nullptr;
    QWidget* profileDivider = nullptr;
    {
        auto* avatar = new PersonAvatar({.size = kHubAvatarSize}, registry);
        autorun(avatar, [avatar, c] {
            avatar->setInput({.name = c->displayName(), .avatar = c->avatar(), .size = kHubAvatarSize});
        });
        profileRow = accountRow(
            avatar, QStringLiteral("Profile"), QStringLiteral("Change your avatar"), accountChevron(),
                                                              act(&AccountSecurityController::openProfile));
        profileRow->setObjectName(QStringLiteral("account-profile"));
        profileDivider = accountDivider();
    }
    auto* who = accountRow(accountIcon(QMIconKind::person, kHubAvatarSize), kHubNoName, QString(), nullptr);
    who->titleLabel()->setObjectName(QStringLiteral("account-name"));
    who->subtitleLabel()->setObjectName(QStringLiteral("account-email"));
    bindText(who->titleLabel(), [c]() -> QString { return c->displayName().value_or(kHubNoName); });
    autorun(who, [who, c] { who->setSubtitle(c->email().value_or(QString())); });
    list->addWidget(hubCard({profileRow, profileDivider, who}));
    for (QWidget* w : {static_cast<QWidget*>(profileRow), profileDivider})
        bindVisible(w, [c] { return bool(c->switches().avatars); });

    // 2. How your name appears
    {
        auto* badge = hubNewBadge();
        bindVisible(badge, c->nameNudge);
        auto* row =
            accountRow(accountIcon(QMIconKind::badge, kHubIconSize),
                       QStringLiteral("How your name appears"),
                                      QStringLiteral("To classmates, in chat and on leaderboards."),
                                                     hubTrailing({badge, accountChevron()}),
                                                     act(&AccountSecurityController::openNameVisibility));
        row->setObjectName(QStringLiteral("name-visibility-row"));
        // The gap above belongs to the section, so it goes with it.
        auto* section = new QWidget;
        auto* sectionColumn = new QVBoxLayout(section);
        sectionColumn->setContentsMargins(0, px(kHubSectionGap), 0, 0);
        sectionColumn->setSpacing(0);
        sectionColumn->addWidget(hubCard({row}));
        list->addWidget(section);
        bindVisible(section, [c] { return c->showNameVisibility(); });
    }

    // 3. Reading (without the text-size service there is nothing to show under it)
    if (TextScaleService* scales = c->textScale()) {
        heading(QStringLiteral("Reading"));
        auto* previewLabel = accountPlain(QStringLiteral("Preview"), accountSmallSecondary());
        auto* sample = registry ? new MarkdownV1View(kHubSampleQuestion, *registry)
                                : new MarkdownV1View(kHubSampleQuestion);
        sample->setObjectName(QStringLiteral("account-text-sample"));
        list->addWidget(hubTextSizeCard(
            QStringLiteral("account-text-size"),
                QStringLiteral("Question text size"), [scales] { return scales->label(); },
                    [scales] { return scales->canDecrease(); }, [scales] { return scales->canIncrease(); },
                    [scales] { scales->decrease(); }, [scales] { scales->increase(); },
                    QStringLiteral("Smaller"),
                                   QStringLiteral("Larger"), scales,
                                                  {previewLabel, sample,
                                                   accountPlain(QStringLiteral("Applies wherever a question is shown — tests, the bank, results — on top of "
                                         "your device text size and the app text size below."),
                                                       accountSmallSecondary())}));
        list->addWidget(hubTextSizeCard(
            QStringLiteral("account-app-text-size"),
                QStringLiteral("App text size"), [scales] { return scales->appLabel(); },
                    [scales] { return scales->canDecreaseApp(); },
                    [scales] { return scales->canIncreaseApp(); }, [scales] { scales->decreaseApp(); },
                    [scales] { scales->increaseApp(); },
                    QStringLiteral("Smaller app text"),
                        QStringLiteral("Larger app text"), scales,
                            {accountPlain(QStringLiteral("Menus, headings, lists and buttons on every screen, on top of your device "
                                         "text size. This screen changes as you tap."),
                                accountSmallSecondary())}));
    }

    // 4-6. Chat
    heading(QStringLiteral("Chat"));
    list->addWidget(hubCard({hubLink(
        QMIconKind::inbox,
        QStringLiteral("Chat storage"),
                       QStringLiteral("What your conversations are using on this device, and how much "
                                                    "they may use."),
                                      act(&AccountSecurityController::openChatStorage),
                                      QStringLiteral("account-chat-storage"))}));
    {
        auto* toggle = new QMSwitch;
        toggle->setObjectName(QStringLiteral("account-read-receipts-switch"));
        toggle->setAccessibleName(QStringLiteral("Read receipts"));
        bindChecked(toggle, [c] {
            c->savingReceipts();
            return c->readReceipts();
        });
        bindEnabled(toggle, [c] { return !c->savingReceipts(); });
        QObject::connect(toggle, &QAbstractButton::clicked, toggle, [weak](bool checked) {
            if (auto hub = weak.lock()) hub->setReadReceipts(checked);
        });
        auto* row = accountRow(
            accountIcon(QMIconKind::visibility, kHubIconSize),
            QStringLiteral("Read receipts"),
                           QStringLiteral("When off, nobody sees that you have read their messages, and you "
                                                  "will not see when others read yours."),
                                          toggle, [toggle] {
                                              if (toggle->isEnabled()) toggle->click();
                                          });
        row->setObjectName(QStringLiteral("account-read-receipts"));
        row->setFocusPolicy(Qt::NoFocus);
        auto* card = hubCard({row});
        list->addWidget(card);
        bindVisible(card, [c] { return c->showReadReceipts(); });
    }
    {
        auto* card = hubCard(
            {hubLink(QMIconKind::book,
                     QStringLiteral("Chat policy"),
                                    QStringLiteral("What chat is for, and the rules everyone agrees to."),
                                                   act(&AccountSecurityController::openChatPolicy),
                                                   QStringLiteral("account-chat-policy"))});
        list->addWidget(card);
        bindVisible(card, [c] { return bool(c->switches().chatPolicy); });
    }

    // 7. Credits & privacy
    QMLabel* privacyHeading = heading(QStringLiteral("Privacy"));
    privacyHeading->setObjectName(QStringLiteral("account-privacy-heading"));
    bindText(privacyHeading, [c]() -> QString {
        return c->switches().credits ? QStringLiteral("Credits & privacy") : QStringLiteral("Privacy");
    });
    auto* credits = hubLink(
        QMIconKind::flag,
        QStringLiteral("Credits"), QStringLiteral("Your balance, and buying more for question generation."),
                                                  act(&AccountSecurityController::openMyWallet),
                                                  QStringLiteral("account-credits"));
    auto* creditsDivider = accountDivider();
    for (QWidget* w : {static_cast<QWidget*>(credits), creditsDivider})
        bindVisible(w, [c] { return bool(c->switches().credits); });
    list->addWidget(hubCard(
        {credits, creditsDivider,
         hubLink(QMIconKind::lock,
                 QStringLiteral("Privacy & data"),
                                QStringLiteral("What we hold, a copy of it, and deleting your account."),
                                               act(&AccountSecurityController::openPrivacy),
                                               QStringLiteral("account-privacy"))}));

    // 8. Classes
    heading(QStringLiteral("Classes"));
    auto* runDivider = accountDivider();
    auto* runs = hubLink(QMIconKind::book,
                         QStringLiteral("Classes I run"),
                                        QStringLiteral("Your own classes, their students and enrolments."),
                                                       act(&AccountSecurityController::openProviderClasses),
                                                       QStringLiteral("account-provider-classes"));
    auto* institutionDivider = accountDivider();
    auto* institutions = hubLink(
        QMIconKind::verified,
        QStringLiteral("Institutions I run"),
                       QStringLiteral("A school or centre, with its faculties, departments and classes."),
                                      act(&AccountSecurityController::openInstitutions),
                                      QStringLiteral("account-institutions"));
    for (QWidget* w : {static_cast<QWidget*>(runDivider), static_cast<QWidget*>(runs), institutionDivider,
                       static_cast<QWidget*>(institutions)})
        bindVisible(w, c->providerOrAdmin);
    auto* joined = hubLink(QMIconKind::book, QStringLiteral("Classes I have joined"), QString(),
                                                            act(&AccountSecurityController::openMyEnrolments),
                                                            QStringLiteral("account-enrolments"));
    autorun(joined, [joined, c] {
        joined->setSubtitle(c->switches().credits
                            ? QStringLiteral("Paid classes from providers, and what they cost.")
                            : QStringLiteral("Classes from providers that you have joined."));
    });
    list->addWidget(hubCard({joined, runDivider, runs, institutionDivider, institutions}));

    // 9. About
    auto* aboutHeading = heading(QStringLiteral("About"));
    auto* versionRow = accountRow(accountIcon(QMIconKind::info, kHubIconSize),
                                  QStringLiteral("Version"), QString(), nullptr);
    versionRow->setObjectName(QStringLiteral("account-version"));
    autorun(versionRow, [versionRow, c] {
        const std::optional<QString> shown = c->version();
        versionRow->setSubtitle(shown ? QStringLiteral("Quillmere ") + *shown : QString());
        versionRow->setVisible(shown.has_value());
    });
    QMListTile* checkRow = nullptr;
    QWidget* checkDivider = nullptr;
    if (c->canCheckForUpdates()) {
        auto* busy = new QMSpinner(kHubSmallSpinnerSize);
        auto* chevron = accountChevron();
        bindVisible(busy, c->checkingUpdates);
        bindVisible(chevron, [c] { return !c->checkingUpdates(); });
        checkRow = accountRow(
            accountIcon(QMIconKind::refresh, kHubIconSize),
            QStringLiteral("Check for updates"),
                QStringLiteral("Look for a newer version now, instead of waiting for the next launch."),
                               hubTrailing({busy, chevron}),
                               act(&AccountSecurityController::checkForUpdates));
        checkRow->setObjectName(QStringLiteral("account-check-updates"));
        bindEnabled(checkRow, [c] { return !c->checkingUpdates(); });
        checkDivider = accountDivider();
        bindVisible(checkDivider, [c] { return c->version().has_value(); });
    }
    auto* aboutCard = hubCard({versionRow, checkDivider, checkRow});
    list->addWidget(aboutCard);
    const bool canCheck = c->canCheckForUpdates();
    bindVisible(aboutHeading, [c, canCheck] { return canCheck || c->version().has_value(); });
    bindVisible(aboutCard, [c, canCheck] { return canCheck || c->version().has_value(); });

    // 10. Security
    heading(QStringLiteral("Security"));
    if (c->showAppLock()) {
        auto* toggle = new QMSwitch;
        toggle->setObjectName(QStringLiteral("account-app-lock-switch"));
        toggle->setAccessibleName(QStringLiteral("Lock with PIN"));
        bindChecked(toggle, c->appLockOn);
        QObject::connect(toggle, &QAbstractButton::clicked, toggle, [weak](bool checked) {
            if (auto hub = weak.lock()) hub->setAppLock(checked);
        });
        auto* lockRow =
            accountRow(accountIcon(QMIconKind::lock, kHubIconSize),
                       QStringLiteral("Lock with PIN"), QString(), toggle, [toggle] { toggle->click(); });
        lockRow->setFocusPolicy(Qt::NoFocus);
        autorun(lockRow, [lockRow, c] {
            lockRow->setSubtitle(
                c->appLockOn()
                ? QStringLiteral("Asks for your PIN after ") + AccountSecurityController::minutesText(c->appLockWait()) +
                      QStringLiteral(" with no activity, and whenever Quillmere opens.")
                      : QStringLiteral("Keep others out of Quillmere on this device when you step away."));
        });
        auto* afterDivider = accountDivider();
        auto* after = accountRow(accountIcon(QMIconKind::timer, kHubIconSize),
                                 QStringLiteral("Lock after"), QString(), accountChevron(),
                                                act(&AccountSecurityController::chooseAppLockWait));
        after->setObjectName(QStringLiteral("account-lock-after"));
        autorun(after, [after, c] {
            after->setSubtitle(AccountSecurityController::minutesText(c->appLockWait()) +
                               QStringLiteral(" with no activity"));
        });
        auto* pinDivider = accountDivider();
        auto* pin =
            hubLink(QMIconKind::dialpad, QStringLiteral("Change PIN"), QString(),
                                                     act(&AccountSecurityController::changeAppLockPin),
                                                     QStringLiteral("account-change-pin"));
        for (QWidget* w :
             {afterDivider, static_cast<QWidget*>(after), pinDivider, static_cast<QWidget*>(pin)})
            bindVisible(w, c->appLockOn);
        list->addWidget(hubCard({lockRow, afterDivider, after, pinDivider, pin},
                                QStringLiteral("account-app-lock-card")));
    } else {
        auto* toggle = new QMSwitch;
        toggle->setObjectName(QStringLiteral("account-fingerprint-switch"));
        toggle->setAccessibleName(QStringLiteral("Unlock with fingerprint"));
        bindChecked(toggle, [c] {
            c->biometricBusy();
            return c->biometricEnabled();
        });
        bindEnabled(toggle, [c] { return c->biometricAvailable() && !c->biometricBusy(); });
        QObject::connect(toggle, &QAbstractButton::clicked, toggle, [weak](bool checked) {
            if (auto hub = weak.lock()) hub->setBiometricEnabled(checked);
        });
        auto* row = accountRow(accountIcon(QMIconKind::fingerprint, kHubIconSize),
                               QStringLiteral("Unlock with fingerprint"), QString(), toggle, [toggle] {
                                   if (toggle->isEnabled()) toggle->click();
                               });
        row->setFocusPolicy(Qt::NoFocus);
        autorun(row, [row, c] {
            row->setSubtitle(
                c->biometricAvailable()
                ? QStringLiteral("Require your fingerprint to open Quillmere.")
                : QStringLiteral("Not available on this device — add a fingerprint in your device "
                                                  "settings first."));
        });
        list->addWidget(hubCard({row}, QStringLiteral("account-fingerprint-card")));
    }
    page->bindState([c] { return c->loading() ? ScreenState::loading() : ScreenState::content(); });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
