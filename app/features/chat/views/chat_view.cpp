#include "app/features/chat/views/chat_view.h"

#include "app/core/frame/back_arrow.h"
#include "app/core/people/person_avatar.h"
#include "app/core/people/person_name.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/features/chat/views/chat_rows_view.h"
#include "app/features/chat/widgets/chat_parts.h"
#include "app/features/chat/widgets/chat_sheets.h"
#include "app/features/chat/widgets/composer_input.h"
#include "app/features/chat/widgets/message_tile.h"
#include "app/features/chat/widgets/poll_card.h"
#include "platform/state/async.h"
#include "platform/state/router.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_control_paint.h"
#include "widgets/qm_label.h"
#include "widgets/qm_pressable.h"
#include "widgets/qm_spinner.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace qm {

QString composerPictureSize(qint64 bytes)
{
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1048576) return QString::number(std::llround(double(bytes) / 1024.0)) + QStringLiteral(" KB");
    return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

Q_LOGGING_CATEGORY(lcChatView, "qm.chat.view", QtWarningMsg)

namespace {

const QString kNoCamera = QStringLiteral("No camera on this device");

// The icon of a composer line, 18 px in the secondary colour: a block sign when suspended, the
// mode's own sign when paused, announcements only, quiet hours or muted, else an info sign.
QWidget* lineIcon(ComposerMode mode)
{
    constexpr int size = 18;
    switch (mode) {
    case ComposerMode::suspended:
        return new QMIconView(QMIconKind::block, size, chatcolors::secondary);
    case ComposerMode::paused:
        return new ChatIconView(ChatIcon::pause, size, chatcolors::secondary);
    case ComposerMode::announcements:
        return new ChatIconView(ChatIcon::megaphone, size, chatcolors::secondary);
    case ComposerMode::quietHours:
        return new ChatIconView(ChatIcon::moon, size, chatcolors::secondary);
    case ComposerMode::muted:
        return new ChatIconView(ChatIcon::mute, size, chatcolors::secondary);
    default:
        return new QMIconView(QMIconKind::info, size, chatcolors::secondary);
    }
}

// One member offered for a mention: the avatar (24 px) with avatars on, else an "@" sign, and the
// name with its alias; a tap, Return or Space picks it.
class MentionRow : public QMPressable
{
public:
    MentionRow(const qm::api::ChatMemberDto& member, bool avatars, ServiceRegistry* registry,
               std::function<void()> pick)
        : _pick(std::move(pick))
    {
        setObjectName(QStringLiteral("mentionSuggestion"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setAccessibleName(PersonName::plain(member.name, member.alias));
        QWidget* leading =
            avatars ? static_cast<QWidget*>(new PersonAvatar(
                          PersonAvatarInput{.name = member.name, .avatar = member.avatar, .size = kMentionAvatar},
                          registry))
                    : new ChatIconView(ChatIcon::at, kMentionAvatar, chatcolors::secondary);
        leading->setObjectName(avatars ? QStringLiteral("mentionAvatar") : QStringLiteral("mentionAt"));
        auto* name = new PersonName(PersonNameInput{.name = member.name, .alias = member.alias, .maxLines = 1,
                                                    .overflow = PersonNameOverflow::ellipsis});
        layout::Row{leading, layout::Grow{name, 1}}
            .spacing(Space::s)
            .margins(Space::s, Space::xs)
            .attachTo(this);
    }

protected:
    void activate() override
    {
        if (_pick) _pick();
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!underMouse() && !keyboardFocus()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& t = activeTheme();
        p.setPen(Qt::NoPen);
        p.setBrush(t.colorScheme.surfaceContainerHigh.isValid() ? t.colorScheme.surfaceContainerHigh
                                                                : t.colorScheme.surfaceVariant);
        p.drawRoundedRect(QRectF(rect()), 6, 6);
        if (keyboardFocus()) paintFocusRing(p, QRectF(rect()).adjusted(1, 1, -1, -1), 6);
    }
    void enterEvent(QEnterEvent* e) override
    {
        update();
        QMPressable::enterEvent(e);
    }
    void leaveEvent(QEvent* e) override
    {
        update();
        QMPressable::leaveEvent(e);
    }

private:
    static constexpr int kMentionAvatar = 24;
    std::function<void()> _pick;
};

QWidget* composerLine(ComposerMode mode, const QString& text)
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("composer-line"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QWidget* icon = lineIcon(mode);
    icon->setObjectName(QStringLiteral("composerLineIcon"));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* label = chatSmallLabel(text);
    label->setObjectName(QStringLiteral("composerLineText"));
    row->addWidget(label, 1);
    return line;
}

QWidget* pictureThumb(const QByteArray& bytes)
{
    QImage image;
    image.loadFromData(bytes);
    auto* thumb = new QLabel;
    thumb->setFixedSize(56, 56);
    if (!image.isNull()) {
        QImage cropped = image.scaled(56, 56, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        cropped = cropped.copy((cropped.width() - 56) / 2, (cropped.height() - 56) / 2, 56, 56);
        QPixmap rounded(56, 56);
        rounded.fill(Qt::transparent);
        QPainter p(&rounded);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(0, 0, 56, 56, 8, 8);
        p.setClipPath(clip);
        p.drawImage(0, 0, cropped);
        p.end();
        thumb->setPixmap(rounded);
    }
    return thumb;
}

// The composer bar.
class Composer : public QWidget
{
public:
    Composer(ChatController* c, ServiceRegistry* registry) : _c(c), _registry(registry)
    {
        setObjectName(QStringLiteral("chatComposer"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 8, 12, 8);
        column->setSpacing(6);
        _archived = new QWidget;
        _archived->setObjectName(QStringLiteral("composerArchived"));
        {
            auto* row = new QHBoxLayout(_archived);
            row->setContentsMargins(0, 8, 0, 8);
            row->addWidget(new ChatIconView(ChatIcon::archive, 20, chatcolors::secondary));
            row->addWidget(chatSmallLabel(
                QStringLiteral(
                               "This class is archived. You can read everything here, but no one can add to it.")),
                1);
        }
        column->addWidget(_archived);
        _open = new QWidget;
        auto* open = new QVBoxLayout(_open);
        open->setContentsMargins(0, 0, 0, 0);
        open->setSpacing(6);
        column->addWidget(_open);

        // Status rows rebuilt together when what they show changes.
        _status = new QWidget;
        auto* status = new QVBoxLayout(_status);
        status->setContentsMargins(0, 0, 0, 0);
        status->setSpacing(6);
        open->addWidget(_status);

        _input = new ComposerInput(c);
        _poll = new ChatIconButton(ChatIcon::poll, QStringLiteral("Start a poll"), [c] {
                                       detach(showStartPollSheet(c), lcChatView(),
                                              QStringLiteral("start a poll"));
                                   });
        _poll->setObjectName(QStringLiteral("composerPoll"));
        _picture = new ChatIconButton(ChatIcon::picture, QStringLiteral("Send a picture"), [c] {
                                          QPointer<ChatController> guard(c);
                                          detach(
                                              [](QPointer<ChatController> controller) -> QCoro::Task<> {
                                                  auto pictures =
                                                      controller ? controller->pictureService() : nullptr;
                                                  const Observable<bool>* present =
                                                      pictures ? &pictures->cameraPresent() : nullptr;
                                                  auto chooser =
                                                      showPictureChooser(pictures, present, kNoCamera);
                                                  const auto camera = co_await std::move(chooser);
                                                  if (controller && camera)
                                                      controller->launch(controller->pickPicture(*camera));
                                              }(guard),
                                              lcChatView(), QStringLiteral("choose a picture"));
                                      });
        _picture->setObjectName(QStringLiteral("composerPicture"));
        _countdown = new QMLabel(QString(), [](const AppTheme& t) {
            return t.textTheme.labelLarge.withColor(chatcolors::secondary(t)).withTabularFigures();
        });
        _countdown->setObjectName(QStringLiteral("slow-mode-countdown"));
        _send = new ChatIconButton(ChatIcon::send, QStringLiteral("Send"), [c] { c->launch(c->send()); });
        _send->setObjectName(QStringLiteral("composerSend"));
        auto* field = new QWidget;
        field->setObjectName(QStringLiteral("composerField"));
        auto* fieldRow = new QHBoxLayout(field);
        fieldRow->setContentsMargins(0, 0, 0, 0);
        fieldRow->addWidget(_input);
        // Closed (paused, muted, quiet hours...): the line above says why; the field stays to write
        // in (a draft survives the start of quiet hours) while the buttons wait.
        auto* inputBox = new QWidget;
        inputBox->setObjectName(QStringLiteral("composerInputRow"));
        auto* inputRow = new QHBoxLayout(inputBox);
        inputRow->setContentsMargins(0, 0, 0, 0);
        inputRow->setSpacing(4);
        inputRow->addWidget(_poll, 0, Qt::AlignBottom);
        inputRow->addWidget(_picture, 0, Qt::AlignBottom);
        inputRow->addWidget(field, 1);
        inputRow->addWidget(_countdown, 0, Qt::AlignBottom);
        inputRow->addWidget(_send, 0, Qt::AlignBottom);
        open->addWidget(inputBox);

        // The field follows the controller's text; typing writes it back.
        QObject::connect(_input, &QMTextArea::textChanged, this, [this] {
            if (_applying) return;
            _c->setInput(_input->text(), _input->editor()->textCursor().position());
        });
        QObject::connect(_input->editor(), &QPlainTextEdit::cursorPositionChanged, this, [this] {
            if (_applying) return;
            _c->setInput(_input->text(), _input->editor()->textCursor().position());
        });
        autorun(this, [this] {
            const QString text = _c->input.value();
            if (_input->text() == text) return;
            _applying = true;
            _input->setText(text);
            _input->editor()->moveCursor(QTextCursor::End);
            _applying = false;
        });
        _c->caretRequest.changes(
            _c->lifetime(), [self = QPointer<Composer>(this)](const std::optional<int>& at) {
                if (!self || !at) return;
                QTimer::singleShot(0, self, [self, at] {
                    if (!self) return;
                    QTextCursor cursor = self->_input->editor()->textCursor();
                    cursor.setPosition(std::min(*at, int(self->_input->text().size())));
                    self->_applying = true;
                    self->_input->editor()->setTextCursor(cursor);
                    self->_applying = false;
                });
            });
        _c->focusRequests.changes(_c->lifetime(), [self = QPointer<Composer>(this)](const int&) {
            if (self) self->_input->setFocus();
        });

        autorun(this, [this] {
            const bool archived = _c->archived.value();
            _archived->setVisible(archived);
            _open->setVisible(!archived);
        });
        autorun(this, [this] { rebuildStatus(); });
        autorun(this, [this] {
            const auto& state = _c->composer.value();
            const bool sending = _c->sending.value();
            const bool editing = _c->editing.value().has_value();
            const bool picture = _c->picture.value().has_value();
            _c->kind.value();
            _c->archived.value();
            const bool allowed = _c->picturesAllowed.value();
            _poll->setVisible(_c->canStartPoll() && !picture && !editing);
            _poll->setEnabled(!sending && state.mayPost());
            _picture->setVisible(allowed && !picture && !editing);
            _picture->setEnabled(!sending && state.mayPost());
            const bool slow = state.mode == ComposerMode::slowMode && !editing;
            const int left = _c->slowSecondsLeft.value();
            _countdown->setVisible(slow);
            _countdown->setText(QString::number(left) + QStringLiteral(" s"));
            _countdown->setAccessibleName(QStringLiteral("Slow mode: you can send again in ") +
                                                         QString::number(left) + QStringLiteral(" seconds"));
            _send->setBusy(sending);
            _send->setIcon(editing ? ChatIcon::tick : ChatIcon::send);
            _send->setToolTip(editing ? QStringLiteral("Save edit") : QStringLiteral("Send"));
            _c->input.value();
            _send->setEnabled(!sending && _c->maySend());
        });
    }

private:
    void rebuildStatus()
    {
        const auto& state = _c->composer.value();
        const bool oversight = _c->oversight.value();
        const QString kind = _c->kind.value();
        const auto shownAs = _c->shownAs.value();
        const auto editing = _c->editing.value();
        const auto reply = _c->replyTo.value();
        const auto suggestions = _c->mentionSuggestions.value();
        const auto& picture = _c->picture.value();
        const auto note = _c->adminTagNote.value();
        const auto tag = _c->canTagAdmin.value();
        auto* column = static_cast<QVBoxLayout*>(_status->layout());
        clearChatRows(column);
        _input->followMentions(nullptr);
        if (state.closed() && state.message) column->addWidget(composerLine(state.mode, *state.message));
        if (!state.closed() && state.note) column->addWidget(composerLine(state.mode, *state.note));
        if (!oversight && !state.closed()) {
            auto* hint = chatSmallLabel(
                kind == QLatin1String("DIRECT")
                ? QStringLiteral("Only the two of you can see this conversation.")
                : QStringLiteral("Tutors can't see this chat. Start a message with @tutor to ask one."));
            hint->setObjectName(QStringLiteral("composerHint"));
            column->addWidget(hint);
        }
        if (shownAs) {
            auto* line = chatSmallLabel(QStringLiteral("You are shown as ") + *shownAs +
                                                       QStringLiteral(" here — the school's setting."));
            line->setObjectName(QStringLiteral("chat-shown-as-here"));
            column->addWidget(line);
        }
        if (editing) {
            auto* box = new QWidget;
            box->setObjectName(QStringLiteral("composerEditing"));
            auto* row = new QHBoxLayout(box);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(new QMIconView(QMIconKind::edit, 18,
                                          [](const AppTheme& t) { return chatcolors::accent(t); }));
            auto* texts = new QVBoxLayout;
            texts->setSpacing(0);
            texts->addWidget(new QMLabel(
                QStringLiteral("Editing message"), [](const AppTheme& t) { return t.textTheme.labelLarge; }));
            texts->addWidget(chatSmallLabel(QStringLiteral("Who can read it stays as it was sent.")));
            row->addLayout(texts, 1);
            auto* cancel = new QMIconButton(QMIconKind::close, QStringLiteral("Cancel editing"));
            cancel->setObjectName(QStringLiteral("cancelEdit"));
            QPointer<ChatController> c(_c);
            QObject::connect(cancel, &QAbstractButton::clicked, box, [c] {
                if (c) c->cancelEdit();
            });
            row->addWidget(cancel);
            column->addWidget(box);
        }
        if (reply) {
            QPointer<ChatController> c(_c);
            auto* quote = new ReplyQuote(
                _c->previewOf(*reply), {},
                [c] {
                    if (c) c->cancelReply();
                },
                _c->replyReachesTutors()
                ? std::optional<QString>(QStringLiteral("Tutors will see your reply."))
                : std::nullopt);
            quote->setObjectName(QStringLiteral("composerReply"));
            column->addWidget(quote);
        }
        if (!suggestions.empty()) {
            auto* list = new QWidget;
            list->setObjectName(QStringLiteral("mentionSuggestions"));
            list->setMaximumHeight(220);
            auto* rows = new QVBoxLayout(list);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(0);
            for (const auto& member : suggestions) {
                QPointer<ChatController> c(_c);
                rows->addWidget(new MentionRow(member, _c->avatarsOn, _registry, [c, member] {
                    if (c) c->selectMention(member);
                }));
            }
            column->addWidget(list);
            _input->followMentions(list);
        }
        if (picture) {
            auto* box = new QWidget;
            box->setObjectName(QStringLiteral("composerPicturePreview"));
            auto* row = new QHBoxLayout(box);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(pictureThumb(picture->bytes));
            row->addWidget(chatSmallLabel(composerPictureSize(picture->bytes.size())), 1);
            auto* remove = new QMIconButton(QMIconKind::close, QStringLiteral("Remove picture"));
            remove->setObjectName(QStringLiteral("removePicture"));
            QPointer<ChatController> c(_c);
            QObject::connect(remove, &QAbstractButton::clicked, box, [c] {
                if (c) c->clearPicture();
            });
            row->addWidget(remove);
            column->addWidget(box);
        }
        if (note) {
            auto* box = new QWidget;
            box->setObjectName(QStringLiteral("chat-admin-tag-note"));
            auto* row = new QHBoxLayout(box);
            row->setContentsMargins(0, 0, 0, 0);
            if (tag.value_or(false)) {
                row->addWidget(new ChatIconView(ChatIcon::shield, 18,
                                                [](const AppTheme& t) { return chatcolors::accent(t); }));
            } else {
                row->addWidget(new QMIconView(QMIconKind::info, 18, chatcolors::secondary));
            }
            row->addWidget(chatSmallLabel(*note), 1);
            column->addWidget(box);
        }
        _status->setVisible(column->count() > 0);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const AppTheme& t = activeTheme();
        p.fillRect(rect(), t.colorScheme.surfaceContainerLow.isValid() ? t.colorScheme.surfaceContainerLow
                                                                       : t.colorScheme.surface);
        p.setPen(t.colorScheme.outlineVariant);
        p.drawLine(0, 0, width(), 0);
    }

    ChatController* _c;
    ServiceRegistry* _registry;
    QWidget* _archived;
    QWidget* _open;
    QWidget* _status;
    ComposerInput* _input;
    ChatIconButton* _poll;
    ChatIconButton* _picture;
    QMLabel* _countdown;
    ChatIconButton* _send;
    bool _applying = false;
};

} // namespace

ChatView::ChatView(const RouteContext& route, QWidget* parent)
    : ChatView(route.services().find<ChatController>(route.param(QStringLiteral("channelId"))), &route.services(),
               parent)
{}

ChatView::ChatView(std::shared_ptr<ChatController> controller, ServiceRegistry* registry, QWidget* parent)
    : QWidget(parent), _c(std::move(controller)), _registry(registry)
{
    setObjectName(QStringLiteral("chatView"));
    build();
    _c->setScroller(this);
}

ChatView::~ChatView()
{
    if (_c) _c->setScroller(nullptr);
}

void ChatView::build()
{
    ChatController* c = _c.get();
    QList<QWidget*> actions;
    if (c->searchOn) {
        auto* search = new QMIconButton(QMIconKind::search, QStringLiteral("Search this conversation"));
        search->setObjectName(QStringLiteral("chatSearch"));
        connect(search, &QAbstractButton::clicked, this, [c] { c->launch(c->searchHere()); });
        actions << search;
    }
    auto* titleBox = new QWidget;
    auto* titleRow = new QHBoxLayout(titleBox);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    auto* titleSlot = new QWidget;
    auto* titleSlotRow = new QHBoxLayout(titleSlot);
    titleSlotRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(titleSlot, 1);
    ServiceRegistry* registry = _registry;
    autorun(titleSlot, [c, titleSlotRow, registry] {
        const QString title = c->title.value();
        const QString kind = c->kind.value();
        const auto avatar = c->avatar.value();
        const auto alias = c->directAlias.value();
        clearChatRows(titleSlotRow);
        if (kind == QLatin1String("DIRECT") && c->avatarsOn) {
            titleSlotRow->addWidget(
                new PersonAvatar(PersonAvatarInput{.name = title, .avatar = avatar, .size = 32}, registry));
        }
        auto* name = themedPersonName(
            PersonNameInput{.name = title,
                            .alias = kind == QLatin1String("DIRECT") ? alias : std::nullopt,
                            .maxLines = 1,
                            .overflow = PersonNameOverflow::ellipsis},
            [](const AppTheme& t) { return t.textTheme.titleLarge.withColor(t.appBar.foreground); });
        name->setObjectName(QStringLiteral("chatTitle"));
        titleSlotRow->addWidget(name, 1, Qt::AlignVCenter);
    });
    // The back arrow shows however the conversation was opened: with nothing below it (a
    // notification, a link) it leads to the Messages list.
    auto* back = new QMIconButton(QMIconKind::arrowBack, BackArrow::label);
    back->setObjectName(BackArrow::objectName);
    connect(back, &QAbstractButton::clicked, this, [c] { c->leave(); });
    auto* banner = oversightBanner();
    _page = new ScreenPage(QStringLiteral("chat"),
                           {.actions = actions,
                            .retry = [c] { c->launch(c->load()); },
                            .leading = back,
                            .titleContent = titleBox,
                            .barBottom = banner,
                            .names = {.loading = QStringLiteral("chatSpinner"),
                                      .error = QStringLiteral("chatError"),
                                      .empty = QStringLiteral("chatEmpty")}},
                           this);
    bindVisible(banner, c->oversight);
    _page->setEmpty(QMIconKind::forum, QString());
    _page->bindEmptyText([c]() -> QString {
        return c->kind() == QLatin1String("DIRECT")
            ? QStringLiteral("No messages yet. Say hello.")
            : QStringLiteral("No messages yet. Start the conversation.");
    });
    _rows = new ChatRowsView;
    _page->setContent(_rows);
    connect(_rows, &ChatRowsView::scrolled, this,
            [c](double offset, double max) { c->onScroll(offset, max); });
    connect(_rows, &ChatRowsView::menuRequested, this, [this](int index) {
        const int pendingCount = int(_c->pending.peek().size());
        const int messageCount = int(_c->messages.peek().size());
        if (index < messageCount) {
            if (auto* tile = qobject_cast<MessageTile*>(_rows->builtRow(
                    QStringLiteral("m:") + _c->messages.peek()[std::size_t(index)].id.value_or(QString()))))
                tile->openMenu();
        }
        Q_UNUSED(pendingCount);
    });
    autorun(_rows, [this] {
        _c->messages.value();
        _c->pending.value();
        _c->selectingText.value();
        _c->readReceipts.value();
        _c->myUserId.value();
        _c->kind.value();
        _c->oversight.value();
        syncRows();
    });

    _page->addFooter(new Composer(c, _registry));
    _page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->loadError() && c->messages().empty()) return ScreenState::failed(c->loadError().value_or(QString()));
        if (c->messages().empty() && c->pending().empty()) return ScreenState::empty();
        return ScreenState::content();
    });
    layout::Column{_page}.spacing(Space::none).attachTo(this);
}

void ChatView::syncRows()
{
    const auto& messages = _c->messages.peek();
    const auto& pending = _c->pending.peek();
    const std::optional<QString> selecting = _c->selectingText.peek();
    const quint64 context = (quint64(qHash(_c->myUserId.peek().value_or(QString()))) << 3) ^
                            (quint64(qHash(_c->kind.peek())) << 2) ^ (quint64(_c->readReceipts.peek()) << 1) ^
                            quint64(_c->oversight.peek());
    std::vector<QString> keys;
    std::vector<quint64> stamps;
    keys.reserve(messages.size() + pending.size());
    stamps.reserve(messages.size() + pending.size());
    for (std::size_t m = 0; m < messages.size(); ++m) {
        const auto& message = messages[m];
        const bool first = m == 0 || messages[m - 1].authorId != message.authorId;
        const QString key =
            message.id ? QStringLiteral("m:") + *message.id : QStringLiteral("s:") + QString::number(m);
        quint64 stamp = qm::api::hashValue(message) ^ (quint64(first) << 40) ^ context;
        if (message.id && selecting == message.id) stamp ^= 0x5e1ec7ull << 20;
        keys.push_back(key);
        stamps.push_back(stamp);
    }
    for (const auto& row : pending) {
        keys.push_back(QStringLiteral("p:") + row.localId);
        stamps.push_back(qHash(row.lastError.value_or(QString())) ^ qHash(row.body) ^ context);
    }
    QPointer<ChatController> c(_c.get());
    _rows->setRows(std::move(keys), std::move(stamps), [this](int index) -> QWidget* {
        const auto& messages = _c->messages.peek();
        const auto& pending = _c->pending.peek();
        if (index < int(messages.size())) {
            const auto& message = messages[std::size_t(index)];
            const bool first = index == 0 || messages[std::size_t(index) - 1].authorId != message.authorId;
            return new MessageTile(_c.get(), message, first);
        }
        return new PendingTile(_c.get(), pending[std::size_t(index) - messages.size()]);
    });
}

bool ChatView::laidOut() const { return _rows && _rows->laidOut(); }
void ChatView::jumpToNewest()
{
    if (_rows) _rows->scrollToNewest();
}
bool ChatView::holdsTile(const QString& messageId) const
{
    return _rows && _rows->indexOf(QStringLiteral("m:") + messageId) >= 0;
}
void ChatView::reveal(const QString& messageId, double alignment)
{
    if (_rows) _rows->reveal(QStringLiteral("m:") + messageId, alignment);
}
bool ChatView::atFarEnd() const { return !_rows || _rows->offset() >= _rows->maxOffset(); }
void ChatView::stepOlder(double share)
{
    if (_rows) _rows->setOffset(_rows->offset() + share * _rows->viewport()->height());
}

} // namespace qm
