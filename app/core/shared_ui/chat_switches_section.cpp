#include "app/core/shared_ui/chat_switches_section.h"

#include "app/core/chat/chat_control.h"
#include "app/core/common/time_labels.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/chat_switches.h"
#include "app/core/shared_ui/chat_text_parts.h"
#include "app/core/widgets/date_time_pickers.h"
#include "platform/state/async.h"
#include "platform/state/clock.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcChatSwitches, "qm.chat.switches", QtWarningMsg)

TextStyle switchesErrorStyle(const AppTheme& t)
{
    return t.textTheme.bodySmall.withColor(chatcolors::failureRed);
}

QString postingNote(const QString& posting)
{
    if (posting == QLatin1String("MODERATORS_ONLY"))
        return QStringLiteral("Only staff and the coordinator can post.");
    if (posting == QLatin1String("NOBODY"))
        return QStringLiteral("No one can post, staff included. Everyone can still read.");
    return QStringLiteral("Every member can post.");
}

QString clockWords(const QTime& time)
{
    return TimeLabels::clock(QDateTime(QDate(2000, 1, 1), time, Qt::LocalTime));
}

// A switch row bound to one stored flag; a person's toggle goes to `send`.
QMSwitchRow* settingSwitch(const QString& key, const QString& title, const QString& subtitle, ChatSwitches* s,
                           std::function<bool(const qm::api::ChatSettingsDto&)> read,
                           std::function<void(bool)> send)
{
    auto* row = new QMSwitchRow(title, subtitle);
    row->setObjectName(key);
    bindChecked(
        row,
        [s, read] {
            const auto settings = s->settings();
            return settings ? read(*settings) : false;
        },
        std::move(send));
    bindEnabled(row, [s] { return !s->saving(); });
    return row;
}

// One time row of the quiet hours: its label and a button with the time, which opens the picker.
class QuietTime : public QWidget
{
public:
    QuietTime(const QString& key, const QString& label, std::function<void(QTime)> picked)
        : _picked(std::move(picked))
    {
        setObjectName(key);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new QMLabel(label, [](const AppTheme& t) { return t.textTheme.bodyMedium; }), 1);
        _button = new QMButton(
            QString(), [this] { pick(); }, QMButtonVariant::text);
        _button->setObjectName(key + QStringLiteral("-time"));
        row->addWidget(_button);
    }
    void show(const QTime& time, bool enabled)
    {
        _time = time;
        _button->setLabel(clockWords(time));
        _button->setEnabled(enabled);
    }

private:
    void pick()
    {
        QPointer<QuietTime> self(this);
        detach(pickAndReport(self, _time), lcChatSwitches(), QStringLiteral("pick a quiet-hours time"));
    }
    static QCoro::Task<> pickAndReport(QPointer<QuietTime> self, QTime shown)
    {
        TimePickRequest request;
        request.title = QStringLiteral("Choose a time");
        request.initial = shown;
        const std::optional<QTime> chosen = co_await pickTime(request);
        if (!self || !chosen) co_return;
        if (chosen->hour() == shown.hour() && chosen->minute() == shown.minute()) co_return;
        self->_picked(*chosen);
    }

    std::function<void(QTime)> _picked;
    QMButton* _button = nullptr;
    QTime _time;
};

} // namespace

// ---- ChatSwitchesSection

ChatSwitchesSection::ChatSwitchesSection(std::shared_ptr<ChatSwitches> switches,
                                         std::optional<QString> spaceId, QString noun, bool divider,
                                         QWidget* parent)
    : QWidget(parent), _switches(std::move(switches))
{
    setObjectName(QStringLiteral("chat-switches"));
    ChatSwitches* s = _switches.get();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (divider) {
        QWidget* line = layout::divider();
        line->setObjectName(QStringLiteral("chat-switches-divider"));
        column->addWidget(line);
    }
    column->addWidget(
        new QMLabel(QStringLiteral("Chat"), [](const AppTheme& t) { return t.textTheme.titleMedium; }));
    column->addWidget(chatSmallLabel(QStringLiteral("Changes here apply straight away.")));

    auto* enabled = settingSwitch(
        QStringLiteral("chat-enabled"),
            noun + QStringLiteral(" chat"),
                       QStringLiteral("Members can talk here. Tutors only see messages that start with @tutor."), s,
                           [](const qm::api::ChatSettingsDto& v) { return v.chatEnabled.value_or(false); },
                           [s, spaceId](bool on) {
                               ChatSwitches::Change change;
                               change.enabled = on;
                               s->launch(s->set(spaceId, change));
                           });
    bindVisible(enabled, [s] {
        s->settings();
        return s->canManage();
    });
    column->addWidget(enabled);

    auto* oversight = settingSwitch(
        QStringLiteral("chat-oversight"),
            QStringLiteral("Staff can read the chat"),
                QStringLiteral("Required by your institution. Members see a banner saying so, all the time."),
                               s,
                               [](const qm::api::ChatSettingsDto& v) { return v.oversight.value_or(false); },
                               [s, spaceId](bool on) {
                                   ChatSwitches::Change change;
                                   change.oversight = on;
                                   s->launch(s->set(spaceId, change));
                               });
    bindVisible(oversight, [s] {
        s->settings();
        return s->canOversee();
    });
    column->addWidget(oversight);

    auto* images = settingSwitch(
        QStringLiteral("chat-images"),
            QStringLiteral("Members can send pictures"),
                QStringLiteral("For photographing a question. A picture follows the same rule as a message: one sent "
                       "to students only is not visible to tutors either."),
                    s, [](const qm::api::ChatSettingsDto& v) { return v.imagesEnabled.value_or(false); },
                    [s, spaceId](bool on) {
                        ChatSwitches::Change change;
                        change.images = on;
                        s->launch(s->set(spaceId, change));
                    });
    bindVisible(images, [s] {
        const auto settings = s->settings();
        return s->canManage() && settings && settings->chatEnabled.value_or(false);
    });
    column->addWidget(images);

    column->addWidget(new ChatControlsBlock(_switches, spaceId));

    auto* error = new QMLabel(QString(), switchesErrorStyle);
    error->setObjectName(QStringLiteral("chat-switches-error"));
    error->setWordWrap(true);
    bindText(error, [s]() -> QString { return s->error().value_or(QString()); });
    bindVisible(error, [s] { return s->error().has_value(); });
    column->addWidget(error);

    bindVisible(this, [s] {
        s->settings();
        return s->visible();
    });
}

// ---- ChatControlsBlock

ChatControlsBlock::ChatControlsBlock(std::shared_ptr<ChatSwitches> switches, std::optional<QString> spaceId,
                                     QWidget* parent)
    : QWidget(parent), _switches(std::move(switches))
{
    setObjectName(QStringLiteral("chat-controls"));
    ChatSwitches* s = _switches.get();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);

    auto* heading = new QHBoxLayout;
    heading->addWidget(new QMLabel(
        QStringLiteral("Chat controls"), [](const AppTheme& t) { return t.textTheme.titleSmall; }), 1);
    std::weak_ptr<ChatSwitches> weak = _switches;
    auto* log = new QMButton(
        QStringLiteral("Changes"),
                       [weak, spaceId] {
                           if (auto held = weak.lock())
                               held->launch(showChatControlChangesSheet(held, spaceId));
                       },
                       QMButtonVariant::text);
    log->setObjectName(QStringLiteral("chat-control-changes"));
    log->setIconKind(QMIconKind::history);
    {
        ChatSwitches* held = _switches.get();
        bindEnabled(log, [held] { return !held->loadingChanges() || !held->changes().empty(); });
    }
    heading->addWidget(log);
    column->addLayout(heading);

    column->addWidget(new QMLabel(QStringLiteral("Who may post"),
                                                 [](const AppTheme& t) { return t.textTheme.labelLarge; }));
    auto* posting = new QMChipSet(QMChipSet::Mode::single, QStringLiteral("chat-posting"));
    posting->setObjectName(QStringLiteral("chat-posting"));
    posting->addOption({QStringLiteral("EVERYONE"), QStringLiteral("Everyone")});
    posting->addOption({QStringLiteral("MODERATORS_ONLY"), QStringLiteral("Announcements only")});
    posting->addOption({QStringLiteral("NOBODY"), QStringLiteral("Paused")});
    posting->onChosen = [s, spaceId](const QString& value) { s->launch(s->setPosting(spaceId, value)); };
    autorun(posting, [s, posting] {
        s->settings();
        const bool saving = s->saving();
        posting->setCurrent(s->shownPosting());
        posting->setEnabled(!saving);
    });
    column->addWidget(posting);
    auto* note = chatSmallLabel(QString());
    note->setObjectName(QStringLiteral("chat-posting-note"));
    bindText(note, [s]() -> QString {
        s->settings();
        return postingNote(s->shownPosting());
    });
    column->addWidget(note);

    auto* slowRow = new QHBoxLayout;
    auto* slowTexts = new QVBoxLayout;
    slowTexts->setSpacing(2);
    slowTexts->addWidget(
        new QMLabel(QStringLiteral("Slow mode"), [](const AppTheme& t) { return t.textTheme.bodyLarge; }));
    slowTexts->addWidget(chatSmallLabel(QStringLiteral("The least time between one person's messages. Staff and the coordinator are exempt.")));
    slowRow->addLayout(slowTexts, 1);
    auto* slow = new QMDropdown(QStringLiteral("Slow mode"));
    slow->setObjectName(QStringLiteral("chat-slow-mode"));
    QMDropdown::Options slowOptions;
    for (qint64 seconds : {0, 10, 30, 60, 300})
        slowOptions.push_back({QString::number(seconds), ChatControl::slowModeLabel(seconds)});
    slow->setOptions(slowOptions);
    slow->onChosen = [s, spaceId](const QString& value) {
        s->launch(s->setSlowMode(spaceId, value.toLongLong()));
    };
    autorun(slow, [s, slow] {
        s->settings();
        const bool saving = s->saving();
        slow->setCurrent(QString::number(s->shownSlowMode()));
        slow->setEnabled(!saving);
    });
    slowRow->addWidget(slow);
    column->addLayout(slowRow);

    auto* quiet = new QMSwitchRow(QStringLiteral("Quiet hours"), QStringLiteral("Students can't post, and no one's phone buzzes. Staff can still "
                                                 "post, and everyone can read."));
    quiet->setObjectName(QStringLiteral("chat-quiet-hours"));
    bindChecked(
        quiet,
        [s] {
            s->settings();
            const auto control = s->control();
            return control && ChatSwitches::timeOfDay(control->quietStart) &&
                   ChatSwitches::timeOfDay(control->quietEnd);
        },
        [s, spaceId](bool on) {
            if (on) {
                s->launch(s->setQuietHours(spaceId, QTime(22, 0), QTime(6, 0), s->shownZone()));
            } else {
                s->launch(s->setQuietHours(spaceId, std::nullopt, std::nullopt, s->shownZone()));
            }
        });
    bindEnabled(quiet, [s] { return !s->saving(); });
    column->addWidget(quiet);

    auto* times = new QWidget;
    auto* timesColumn = new QVBoxLayout(times);
    timesColumn->setContentsMargins(0, 0, 0, 0);
    timesColumn->setSpacing(2);
    auto* from =
        new QuietTime(QStringLiteral("chat-quiet-start"), QStringLiteral("From"), [s, spaceId](QTime time) {
            const auto control = s->control();
            s->launch(s->setQuietHours(spaceId, time,
                                       control ? ChatSwitches::timeOfDay(control->quietEnd) : std::nullopt,
                                       s->shownZone()));
        });
    auto* until =
        new QuietTime(QStringLiteral("chat-quiet-end"), QStringLiteral("Until"), [s, spaceId](QTime time) {
            const auto control = s->control();
            s->launch(s->setQuietHours(spaceId,
                                       control ? ChatSwitches::timeOfDay(control->quietStart) : std::nullopt,
                                       time, s->shownZone()));
        });
    auto* zone = chatSmallLabel(QString());
    zone->setObjectName(QStringLiteral("chat-quiet-zone"));
    timesColumn->addWidget(from);
    timesColumn->addWidget(until);
    timesColumn->addWidget(zone);
    autorun(times, [s, times, from, until, zone] {
        s->settings();
        const bool saving = s->saving();
        const auto control = s->control();
        const auto start = control ? ChatSwitches::timeOfDay(control->quietStart) : std::nullopt;
        const auto end = control ? ChatSwitches::timeOfDay(control->quietEnd) : std::nullopt;
        times->setVisible(start && end);
        if (!start || !end) return;
        from->show(*start, !saving);
        until->show(*end, !saving);
        const QString name = s->shownZone();
        zone->setText(QStringLiteral("Times are ") + ChatControl::zoneCity(name) +
                                     QStringLiteral(" time (") + name + QStringLiteral(")."));
    });
    column->addWidget(times);

    bindVisible(this, [s] {
        s->settings();
        return s->showsControls();
    });
}

// ---- the change log

Job<> showChatControlChangesSheet(std::shared_ptr<ChatSwitches> switches, std::optional<QString> spaceId)
{
    if (switches->changes.peek().empty()) {
        auto first = switches->loadChanges(spaceId);
        co_await std::move(first);
    } else {
        switches->launch(switches->loadChanges(spaceId));
    }
    auto shown = showBottomSheet<bool>([switches, spaceId](OverlayResult<bool>) -> QWidget* {
        auto* body = new QMSheetBody(new ChatControlChangesSheet(switches, spaceId), true);
        // A scroll area fills its page with the palette it had when the sheet opened; the sheet's
        // own surface shows through instead, in either theme.
        if (QWidget* page = body->scrollArea()->widget()) page->setAutoFillBackground(false);
        return body;
    });
    co_await std::move(shown);
}

ChatControlChangesSheet::ChatControlChangesSheet(std::shared_ptr<ChatSwitches> switches,
                                                 std::optional<QString> spaceId, QWidget* parent)
    : QWidget(parent), _switches(std::move(switches))
{
    setObjectName(QStringLiteral("chat-control-changes-sheet"));
    ChatSwitches* s = _switches.get();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(6);
    column->addWidget(new QMLabel(QStringLiteral("Changes to chat controls"),
                                                 [](const AppTheme& t) { return t.textTheme.titleMedium; }));
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    column->addWidget(body);
    autorun(body, [s, rows, spaceId] {
        const auto list = s->changes();
        const bool loading = s->loadingChanges();
        const auto failed = s->changesError();
        const bool more = s->hasMoreChanges();
        clearChatRows(rows);
        const QDateTime now = Clock::instance().now();
        if (list.empty()) {
            if (loading) {
                auto* spinner = new QMSpinner(24);
                spinner->setObjectName(QStringLiteral("chat-changes-spinner"));
                rows->addWidget(spinner, 0, Qt::AlignHCenter);
            } else if (!failed) {
                auto* none = chatSmallLabel(QStringLiteral("No changes yet."));
                none->setObjectName(QStringLiteral("chat-changes-empty"));
                rows->addWidget(none);
            } else {
                auto* error = new QMLabel(*failed, switchesErrorStyle);
                error->setObjectName(QStringLiteral("chat-changes-error"));
                error->setWordWrap(true);
                rows->addWidget(error);
                auto* retry = new QMButton(
                    QStringLiteral("Try again"), [s, spaceId] { s->launch(s->loadChanges(spaceId)); },
                                   QMButtonVariant::text);
                retry->setObjectName(QStringLiteral("chat-changes-retry"));
                rows->addWidget(retry, 0, Qt::AlignLeft);
            }
            return;
        }
        for (const auto& change : list) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("chat-control-change"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 4, 0, 4);
            line->setSpacing(10);
            line->addWidget(new QMIconView(QMIconKind::tune, 18, chatcolors::secondary), 0, Qt::AlignTop);
            QString text = ChatControl::describeChange(change);
            if (change.at)
                text += QStringLiteral(" · ") + TimeLabels::dateTime(change.at->toQDateTime(), now);
            auto* label = new QMLabel(text, [](const AppTheme& t) { return t.textTheme.bodyMedium; });
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            line->addWidget(label, 1);
            rows->addWidget(row);
        }
        if (failed) {
            auto* error = new QMLabel(*failed, switchesErrorStyle);
            error->setObjectName(QStringLiteral("chat-changes-error"));
            error->setWordWrap(true);
            rows->addWidget(error);
        }
        if (more) {
            if (loading) {
                auto* spinner = new QMSpinner(18);
                spinner->setObjectName(QStringLiteral("chat-changes-spinner"));
                rows->addWidget(spinner, 0, Qt::AlignHCenter);
            } else {
                auto* button = new QMButton(
                    QStringLiteral("Show more"), [s, spaceId] { s->launch(s->loadChanges(spaceId, true)); },
                                   QMButtonVariant::text);
                button->setObjectName(QStringLiteral("chat-changes-more"));
                rows->addWidget(button, 0, Qt::AlignHCenter);
            }
        }
    });
}

} // namespace qm
