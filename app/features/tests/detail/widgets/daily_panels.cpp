#include "app/features/tests/detail/widgets/daily_panels.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/detail_kit.h"
#include "app/core/test_review/daily_tests.h"
#include "app/features/tests/create/test_create_pickers.h"
#include "app/features/tests/daily/daily_dialog_card.h"
#include "app/features/tests/detail/controllers/test_detail_controller.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace qm {

namespace {

// A row of the panels: the kit's list tile with a title, a secondary line when there is one
// and a trailing widget.
QMListTile* panelRow(const QString& title, const QString& secondary, QWidget* trailing = nullptr)
{
    return new QMListTile(nullptr, title,
                          secondary.isEmpty() ? std::nullopt : std::optional<QString>(secondary), trailing);
}

using PanelController = std::shared_ptr<TestDetailController>;

constexpr int kPanelCardPadding = 16;
constexpr int kPanelChipPadH = 10;
constexpr int kPanelChipPadV = 4;
constexpr int kPanelGrantDialogWidth = 420;
constexpr int kPanelGrantListMaxHeight = 280;
constexpr int kPanelProgressHeight = 4;
constexpr int kPanelIconSize = 18;

QMButton* panelButton(const QString& label, QMButtonVariant variant, const QString& key,
                      std::function<void()> onPressed, QMIconKind icon = QMIconKind::none)
{
    auto* b = new QMButton(label, std::move(onPressed), variant);
    b->setObjectName(key);
    b->setCompact(true);
    if (icon != QMIconKind::none) b->setIconKind(icon);
    return b;
}

QWidget* panelKeyed(QWidget* widget, const QString& key)
{
    widget->setObjectName(key);
    return widget;
}

QWidget* panelProgressLine()
{
    auto* bar = new QMProgressBar(std::nullopt, std::nullopt, kPanelProgressHeight);
    bar->setPhase(0.3);
    return bar;
}

// Waits until the class list has loaded (or the controller has closed).
QCoro::Task<> panelClassLoaded(PanelController c)
{
    if (!c->classLoading.peek() || c->isClosed()) co_return;
    detail::OneShot<bool> shot;
    Disposer stop = c->classLoading.subscribe([shot](const bool& loading) {
        if (!loading) shot.complete(true);
    });
    auto link = QObject::connect(c.get(), &Controller::closed, c.get(), [shot] { shot.complete(true); });
    co_await shot;
    stop();
    QObject::disconnect(link);
}

} // namespace

// --- State chip --------------------------------------------------------------------------------

DailyStateChip::DailyStateChip(const QString& lifecycle, QWidget* parent)
    : QWidget(parent),
      _lifecycle(lifecycle),
      _text(QStringLiteral("Daily test · ") + DailyLifecycle::chipLabel(lifecycle))
{
    setObjectName(QStringLiteral("daily-state-") + lifecycle);
    setAccessibleName(_text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    watchTheme(this, [this] { updateGeometry(); });
}

QColor DailyStateChip::color() const
{
    const AppTheme& t = activeTheme();
    if (_lifecycle == DailyState::enabled) return detailColors::green;
    if (_lifecycle == DailyState::completed) return t.colorScheme.primary;
    if (_lifecycle == DailyState::closed) return cautionTextColor(t.colorScheme.brightness);
    return QMTagColorsOf::secondaryText(t);
}

QSize DailyStateChip::sizeHint() const
{
    const QFontMetrics metrics(activeTheme().textTheme.labelMedium.withWeight(QFont::DemiBold).font());
    return {metrics.horizontalAdvance(_text) + 2 * kPanelChipPadH, metrics.height() + 2 * kPanelChipPadV};
}

void DailyStateChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tone = color();
    QColor fill = tone;
    fill.setAlpha(backgroundAlpha);
    p.setPen(QPen(tone, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.setFont(activeTheme().textTheme.labelMedium.withWeight(QFont::DemiBold).font());
    p.setPen(tone);
    p.drawText(rect(), Qt::AlignCenter, _text);
}

// --- Staff card --------------------------------------------------------------------------------

QWidget* dailyStaffCard(const PanelController& controller)
{
    TestDetailController* c = controller.get();
    std::weak_ptr<TestDetailController> weak = controller;
    const auto state = c->lifecycle();
    const auto& t = c->test();
    if (!state || !t) return nullptr;
    const bool moving = c->moving();
    const bool runs = c->canRunDaily();

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    column->addWidget(
        panelKeyed(detailText(DailyLifecycle::staffMeaning(state, t->endedBy), DetailText::body),
                   QStringLiteral("daily-staff-meaning")));
    if (const auto ends = c->endsLine())
        column->addWidget(panelKeyed(detailText(*ends, DetailText::small), QStringLiteral("daily-ends")));
    if (const auto ended = c->endedLine())
        column->addWidget(panelKeyed(detailText(*ended, DetailText::small), QStringLiteral("daily-ended")));

    auto* buttons = new QWidget;
    auto* flow = new QMFlowLayout(buttons, px(Space::s));
    const auto add = [&](QMButton* b, bool isMove) {
        if (isMove && moving) b->setEnabled(false);
        flow->addWidget(b);
    };
    if (runs && *state == DailyState::newState) {
        add(panelButton(
            QStringLiteral("Enable"), QMButtonVariant::primary,
                           QStringLiteral("daily-enable"),
                                          [weak] {
                                              if (auto s = weak.lock()) s->launch(s->enable());
                                          },
                                          QMIconKind::play),
            true);
        add(panelButton(
            QStringLiteral("Edit questions"), QMButtonVariant::secondary,
                           QStringLiteral("daily-edit-questions"),
                                          [weak] {
                                              if (auto s = weak.lock()) s->launch(s->openEditQuestions());
                                          },
                                          QMIconKind::checklist),
            true);
    }
    if (runs && c->canChangeEnd()) {
        add(panelButton(
            c->canEditSettings()
            ? QStringLiteral("Settings")
            : QStringLiteral("Change end"), QMButtonVariant::secondary,
                             QStringLiteral("daily-settings"),
                                            [weak] {
                                                if (auto s = weak.lock())
                                                    detach(showDailySettings(s),
                                                           QStringLiteral("daily settings"));
                                            },
                                            QMIconKind::tune),
            true);
    }
    if (runs && (*state == DailyState::enabled || *state == DailyState::closed)) {
        auto* complete = panelButton(
            *state == DailyState::closed ? QStringLiteral("Mark completed (show answers)")
                                         : QStringLiteral("Mark completed"),
            QMButtonVariant::secondary, QStringLiteral("daily-complete"),
            [weak] {
                if (auto s = weak.lock()) s->launch(s->complete());
            },
            QMIconKind::flag);
        complete->setTonal(true);
        add(complete, true);
    }
    if (runs && (*state == DailyState::enabled || *state == DailyState::completed)) {
        auto* close = panelButton(
            *state == DailyState::completed ? QStringLiteral("Close (hide answers)")
                                            : QStringLiteral("Close early"), QMButtonVariant::secondary,
                                                             QStringLiteral("daily-close"),
                                                                            [weak] {
                                                                                if (auto s = weak.lock())
                                                                                    s->launch(s->close());
                                                                            },
                                                                            QMIconKind::block);
        close->setDestructive(true);
        add(close, true);
    }
    if (c->canSeeResults() && *state != DailyState::newState) {
        add(panelButton(
            QStringLiteral("Results"), QMButtonVariant::text,
                           QStringLiteral("daily-results"),
                                          [weak] {
                                              if (auto s = weak.lock()) s->openResults();
                                          },
                                          QMIconKind::barChart),
            false);
    }
    if (flow->count() > 0) {
        column->addSpacing(px(Space::xs));
        column->addWidget(buttons);
    } else {
        delete buttons;
    }
    if (moving) column->addWidget(panelProgressLine());
    auto* card = new QMCard(content, kPanelCardPadding);
    card->setObjectName(QStringLiteral("daily-staff-card"));
    return card;
}

// --- Student card ------------------------------------------------------------------------------

QWidget* dailyStudentCard(const PanelController& controller)
{
    TestDetailController* c = controller.get();
    if (!c->isStudentOnDaily()) return nullptr;
    const auto& t = c->test();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    bool any = false;
    if (const auto line = c->studentLine()) {
        column->addWidget(
            panelKeyed(detailText(*line, DetailText::title), QStringLiteral("daily-student-line")));
        any = true;
    }
    if (c->lifecycle() == DailyState::enabled || t->retakeUntil) {
        column->addWidget(
            detailText(QStringLiteral("You can sit it once. The clock runs on the server, so closing "
                                                    "the app does not stop it."),
                                      DetailText::small));
        any = true;
    }
    if (const auto late = c->lateStartLine()) {
        auto* icon = new QMIconView(QMIconKind::timer, kPanelIconSize, detailColors::amber);
        auto* text = panelKeyed(detailText(*late, DetailText::body), QStringLiteral("daily-late-start"));
        column->addLayout(
            layout::Row{layout::Align{icon, Qt::AlignTop}, layout::Grow{text}}.spacing(Space::s).build());
        any = true;
    }
    if (const auto state = c->studentStateLine()) {
        column->addWidget(
            panelKeyed(detailText(*state, DetailText::body), QStringLiteral("daily-student-state")));
        any = true;
    }
    if (!any) {
        delete content;
        return nullptr;
    }
    auto* card = new QMCard(content, kPanelCardPadding);
    card->setObjectName(QStringLiteral("daily-student-card"));
    return card;
}

// --- Settings dialog ---------------------------------------------------------------------------

const std::vector<qint64>& dailySettingsLimits()
{
    static const std::vector<qint64> limits{0, 10, 15, 20, 30, 45, 60};
    return limits;
}

namespace {

QCoro::Task<> panelPickSettingsEnd(PanelController c, QPointer<QWidget> context)
{
    const std::optional<QDateTime> initial = c->settingsEndsAt.peek();
    auto picked = pickDateTime(context.data(), initial);
    const std::optional<QDateTime> when = co_await std::move(picked);
    if (when && !c->isClosed()) c->settingsEndsAt.set(*when);
}

QWidget* panelSettingsCard(PanelController c, OverlayResult<bool> done)
{
    TestDetailController* raw = c.get();
    const bool full = raw->canEditSettings();
    auto* card = new DailyDialogCard(full ? QStringLiteral("Daily test settings")
                                          : QStringLiteral("Change the end time"));
    card->setObjectName(QStringLiteral("daily-settings-dialog"));
    if (full) {
        auto* field = new QMTextField(QStringLiteral("Title"));
        field->setObjectName(QStringLiteral("daily-settings-title"));
        field->setText(raw->settingsTitle.peek());
        QObject::connect(field, &QMTextField::textChanged, field,
                         [raw](const QString& text) { raw->settingsTitle.set(text); });
        card->addContent(field);
        card->addContent(detailText(QStringLiteral("Time limit"), DetailText::bodyStrong));
        auto* chips = new QWidget;
        auto* flow = new QMFlowLayout(chips, px(Space::s));
        for (const qint64 minutes : dailySettingsLimits()) {
            auto* chip = new QMChoiceChip(minutes == 0 ? QStringLiteral("Untimed")
                                                       : QStringLiteral("%1 min").arg(minutes));
            chip->setObjectName(QStringLiteral("daily-settings-limit-%1").arg(minutes));
            const std::optional<qint64> value = minutes == 0 ? std::nullopt : std::optional<qint64>(minutes);
            bindChecked(chip, [raw, value] { return raw->settingsMinutes() == value; });
            QObject::connect(chip, &QAbstractButton::clicked, chip, [raw, value, chip] {
                raw->settingsMinutes.set(value);
                chip->setChecked(raw->settingsMinutes.peek() == value);
            });
            flow->addWidget(chip);
        }
        card->addContent(chips);
    }
    card->addContent(detailSection([c]() -> QWidget* {
        TestDetailController* s = c.get();
        const auto ends = s->settingsEndsAt();
        auto* clear = ends ? new QMIconButton(QMIconKind::close, QStringLiteral("No end time")) : nullptr;
        auto* row = panelRow(
            ends
            ? QStringLiteral("Ends ") + dailyWhen(*ends, s->deviceNow())
            : QStringLiteral("No end time"),
                             QStringLiteral("Moving it moves when the test completes by itself."), clear);
        row->setLeading(QMListTile::icon(QMIconKind::calendar));
        row->setObjectName(QStringLiteral("daily-settings-ends"));
        if (clear) {
            clear->setObjectName(QStringLiteral("daily-settings-clear"));
            clear->setToolTip(QStringLiteral("No end time"));
            QObject::connect(clear, &QAbstractButton::clicked, clear,
                             [s] { s->settingsEndsAt.set(std::nullopt); });
        }
        std::weak_ptr<TestDetailController> weak = c;
        QPointer<QWidget> context(row);
        row->setOnTap([weak, context] {
            if (auto live = weak.lock())
                detach(panelPickSettingsEnd(live, context), QStringLiteral("settings end"));
        });
        return row;
    }));
    card->addContent(detailSection([raw]() -> QWidget* {
        const auto error = raw->error();
        if (!error) return nullptr;
        return panelKeyed(detailText(*error, DetailText::error), QStringLiteral("daily-settings-error"));
    }));
    auto* cancel =
        panelButton(QStringLiteral("Cancel"), QMButtonVariant::text,
                                   QStringLiteral("daily-settings-cancel"), [done] { done.finish(false); });
    auto* save = panelButton(QStringLiteral("Save"), QMButtonVariant::primary,
                                            QStringLiteral("daily-settings-save"), [raw, done] {
                                                raw->submitSettings([done] { done.finish(true); });
                                            });
    bindProperty(save, &QMButton::setBusy, [raw] { return raw->savingSettings(); });
    card->addAction(cancel);
    card->addAction(save);
    return card;
}

} // namespace

QCoro::Task<> showDailySettings(PanelController c)
{
    c->beginEditSettings();
    OverlayOptions options;
    options.objectName = QStringLiteral("qmKitDialogCard");
    auto shown =
        showDialog<bool>([c](OverlayResult<bool> done) { return panelSettingsCard(c, done); }, options);
    co_await std::move(shown);
}

// --- Re-tests ----------------------------------------------------------------------------------

QWidget* retakesSection(const PanelController& controller)
{
    TestDetailController* c = controller.get();
    if (!c->canGrantRetakes()) return nullptr;
    std::weak_ptr<TestDetailController> weak = controller;
    const auto& list = c->retakes();
    const bool loading = c->retakesLoading();
    const bool more = c->retakesHaveMore();

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("daily-retakes"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    auto* grant = panelButton(
        QStringLiteral("Re-test"), QMButtonVariant::text,
                       QStringLiteral("daily-grant"),
                                      [weak] {
                                          if (auto s = weak.lock())
                                              detach(showGrantRetakes(s), QStringLiteral("grant re-tests"));
                                      },
                                      QMIconKind::replay);
    column->addLayout(layout::Row{
        detailText(QStringLiteral("Re-tests"), DetailText::title), layout::Stretch{}, grant}.build());
    if (loading && list.empty()) {
        column->addWidget(panelProgressLine());
    } else if (!list.empty()) {
        for (const auto& g : list) {
            QString subtitle = c->retakeLine(g);
            if (g.scope == QStringLiteral("CLASS")) subtitle += QStringLiteral(" · Whole class");
            QMButton* withdraw = nullptr;
            const QString id = g.id.value_or(QString());
            if (!g.usedAt && !g.withdrawnAt) {
                withdraw = panelButton(QStringLiteral("Withdraw"), QMButtonVariant::text,
                                                      QStringLiteral("daily-withdraw-") + id, [weak, g] {
                                                          if (auto s = weak.lock()) s->launch(s->withdraw(g));
                                                      });
            }
            auto* row = panelRow(g.name.value_or(QStringLiteral("Student")), subtitle, withdraw);
            row->setObjectName(QStringLiteral("daily-retake-") + id);
            column->addWidget(row);
        }
    } else {
        column->addWidget(detailText(QStringLiteral("Nobody has a re-test. A student who missed it can be given one here."), DetailText::small));
    }
    if (more) {
        auto* showMore = panelButton(QStringLiteral("Show more"), QMButtonVariant::text,
                                                    QStringLiteral("daily-retakes-more"), [weak] {
                                                        if (auto s = weak.lock())
                                                            s->launch(s->loadRetakes(true));
                                                    });
        showMore->setEnabled(!loading);
        column->addWidget(showMore, 0, Qt::AlignLeft);
    }
    auto* card = new QMCard(content, kPanelCardPadding);
    card->setObjectName(QStringLiteral("daily-retakes-card"));
    return card;
}

QString grantStanding(const std::optional<QString>& status, std::optional<qint64> attemptCount,
                      std::optional<double> percentage)
{
    if (status == QStringLiteral("NOT_STARTED")) return QStringLiteral("Has not started");
    if (attemptCount.value_or(0) > 1) return QStringLiteral("Sat %1 times").arg(*attemptCount);
    if (!percentage) return QStringLiteral("Started");
    return QStringLiteral("Sat it · %1%").arg(std::llround(*percentage));
}

namespace {

QCoro::Task<> panelPickGrantEnd(PanelController c, QPointer<QWidget> context)
{
    const std::optional<QDateTime> initial = c->grantUntil.peek();
    auto picked = pickDateTime(context.data(), initial);
    const std::optional<QDateTime> when = co_await std::move(picked);
    if (when && !c->isClosed()) c->grantUntil.set(*when);
}

QWidget* panelGrantCard(PanelController c, OverlayResult<bool> done)
{
    TestDetailController* raw = c.get();
    auto* card = new DailyDialogCard(QStringLiteral("Re-test"));
    card->setObjectName(QStringLiteral("grant-dialog"));
    card->setFixedWidth(kPanelGrantDialogWidth + 2 * DailyDialogCard::padding);

    auto* who = new QWidget;
    who->setObjectName(QStringLiteral("grant-who"));
    auto* students = new QMChoiceChip(QStringLiteral("Students"));
    students->setObjectName(QStringLiteral("grant-students"));
    auto* whole = new QMChoiceChip(QStringLiteral("Whole class"));
    whole->setObjectName(QStringLiteral("grant-whole-class"));
    layout::Row{students, whole, layout::Stretch{}}.spacing(Space::s).attachTo(who);
    bindChecked(students, [raw] { return !raw->grantWholeClass(); });
    bindChecked(whole, [raw] { return raw->grantWholeClass(); });
    QObject::connect(students, &QAbstractButton::clicked, students, [raw, students] {
        raw->grantWholeClass.set(false);
        students->setChecked(true);
    });
    QObject::connect(whole, &QAbstractButton::clicked, whole, [raw, whole] {
        raw->grantWholeClass.set(true);
        whole->setChecked(true);
    });
    card->addContent(who);

    card->addContent(detailSection([raw]() -> QWidget* {
        if (raw->grantWholeClass())
            return detailText(QStringLiteral("Every student in the class gets one more sitting."),
                                             DetailText::small);
        if (raw->classLoading()) return panelProgressLine();
        const auto& members = raw->classResults();
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        int rows = 0;
        for (const auto& member : members) {
            if (!member.userId) continue;
            const QString id = *member.userId;
            auto* tick = new QMCheckRow(
                member.name.value_or(QStringLiteral("Student")),
                                     grantStanding(member.status, member.attemptCount, member.percentage));
            tick->setObjectName(QStringLiteral("grant-student-") + id);
            tick->setChecked(raw->grantUserIds.peek().contains(id));
            QObject::connect(tick, &QAbstractButton::toggled, tick,
                             [raw, id] { raw->toggleGrantStudent(id); });
            column->addWidget(tick);
            ++rows;
        }
        if (rows == 0) {
            delete list;
            return nullptr;
        }
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(list);
        // The list sits on the dialog's own surface.
        scroll->setAttribute(Qt::WA_TranslucentBackground);
        scroll->viewport()->setAutoFillBackground(false);
        list->setAutoFillBackground(false);
        scroll->setMaximumHeight(kPanelGrantListMaxHeight);
        scroll->setMinimumHeight(std::min(kPanelGrantListMaxHeight, list->sizeHint().height()));
        return scroll;
    }));

    card->addContent(detailSection([c]() -> QWidget* {
        TestDetailController* s = c.get();
        const auto until = s->grantUntil();
        const QString title = until ? QStringLiteral("Until ") + dailyWhen(*until, s->deviceNow())
                                    : s->retakeNeedsEnd()
            ? QStringLiteral("Until: choose when")
            : QStringLiteral("Until the test ends");
        auto* row = panelRow(title, QString());
        row->setLeading(QMListTile::icon(QMIconKind::calendar));
        row->setObjectName(QStringLiteral("grant-until"));
        std::weak_ptr<TestDetailController> weak = c;
        QPointer<QWidget> context(row);
        row->setOnTap([weak, context] {
            if (auto live = weak.lock())
                detach(panelPickGrantEnd(live, context), QStringLiteral("re-test end"));
        });
        return row;
    }));
    if (raw->retakeAfterAnswers()) {
        card->addContent(panelKeyed(
            detailText(QStringLiteral("These students have seen the answers. A re-test on the same "
                                                         "questions measures memory."),
                                      DetailText::caution),
                       QStringLiteral("grant-seen-answers")));
    }
    card->addContent(detailSection([raw]() -> QWidget* {
        const auto error = raw->grantError();
        if (!error) return nullptr;
        // A sentence about a missing choice goes once the choice is made; the next Grant checks
        // again.
        using Checks = TestDetailController;
        if (*error == Checks::chooseWhoMessage && (raw->grantWholeClass() || !raw->grantUserIds().isEmpty()))
            return nullptr;
        if (*error == Checks::needRetestEndMessage && raw->grantUntil()) return nullptr;
        return panelKeyed(detailText(*error, DetailText::error), QStringLiteral("grant-error"));
    }));
    auto* cancel = panelButton(QStringLiteral("Cancel"), QMButtonVariant::text,
                                              QStringLiteral("grant-cancel"), [done] { done.finish(false); });
    auto* confirm = panelButton(QStringLiteral("Grant"), QMButtonVariant::primary,
                                               QStringLiteral("grant-confirm"), [raw, done] {
                                                   raw->submitGrant([done] { done.finish(true); });
                                               });
    bindProperty(confirm, &QMButton::setBusy, [raw] { return raw->granting(); });
    card->addAction(cancel);
    card->addAction(confirm);
    return card;
}

} // namespace

QCoro::Task<> showGrantRetakes(PanelController c)
{
    c->launch(c->beginGrant());
    OverlayOptions options;
    options.objectName = QStringLiteral("qmKitDialogCard");
    auto shown = showDialog<bool>([c](OverlayResult<bool> done) { return panelGrantCard(c, done); }, options);
    co_await std::move(shown);
    auto loaded = panelClassLoaded(c);
    co_await std::move(loaded);
}

} // namespace qm
