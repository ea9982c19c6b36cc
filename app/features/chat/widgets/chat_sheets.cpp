#include "app/features/chat/widgets/chat_sheets.h"

#include "app/features/chat/controllers/chat_controller.h"
#include "app/features/chat/widgets/chat_parts.h"
#include "platform/state/overlays.h"
#include "theme/theme_host.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace qm {

namespace {

class ForwardSheet : public QWidget
{
public:
    ForwardSheet(std::vector<qm::api::ChannelSummaryDto> targets,
                 OverlayResult<std::vector<qm::api::ChannelSummaryDto>> done)
        : _targets(std::move(targets)), _done(done)
    {
        setObjectName(QStringLiteral("forwardSheet"));
        auto* column = new QVBoxLayout(this);
        // The sheet's body already insets its content from the sheet's edges.
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        column->addWidget(new QMLabel(
            QStringLiteral("Forward to…"), [](const AppTheme& t) { return t.textTheme.titleLarge; }));
        if (_targets.empty()) {
            column->addWidget(chatSmallLabel(QStringLiteral("You have no other conversations yet.")));
        } else {
            auto* list = new QWidget;
            auto* rows = new QVBoxLayout(list);
            rows->setContentsMargins(0, 0, 0, 0);
            for (int i = 0; i < int(_targets.size()); ++i) {
                const auto& t = _targets[std::size_t(i)];
                // The kit's check row: a full-size mark and the body text, a person or a group
                // at its end.
                auto* box = new QMCheckRow(QMCheckRow::Mark::checkbox,
                                           t.title.value_or(QStringLiteral("Conversation")));
                box->setObjectName(QStringLiteral("forwardTarget"));
                box->setTrailing(new QMIconView(
                    t.kind == QStringLiteral("DIRECT") ? QMIconKind::person : QMIconKind::groups, 20,
                    chatcolors::secondary));
                connect(box, &QAbstractButton::clicked, this, [this, i] { toggle(i); });
                _boxes.push_back(box);
                rows->addWidget(box);
            }
            rows->addStretch();
            auto* scroll = new QScrollArea;
            scroll->setWidget(list);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setMaximumHeight(360);
            // The sheet's own surface shows through: no box of another colour inside it.
            list->setAutoFillBackground(false);
            scroll->viewport()->setAutoFillBackground(false);
            column->addWidget(scroll, 1);
        }
        _limit = chatSmallLabel(QStringLiteral("You can forward to 5 chats at a time."));
        _limit->setObjectName(QStringLiteral("forwardLimit"));
        _limit->hide();
        column->addWidget(_limit);
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [this] { _done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("forwardCancel"));
        _button = new QMButton(QStringLiteral("Forward"), {});
        _button->setObjectName(QStringLiteral("forwardSend"));
        auto* actions = new QHBoxLayout;
        actions->setSpacing(8);
        actions->addStretch();
        actions->addWidget(cancel);
        actions->addWidget(_button);
        column->addLayout(actions);
        sync();
    }

private:
    void toggle(int i)
    {
        QSet<int> next = _selected;
        if (next.contains(i)) {
            next.remove(i);
        } else if (next.size() < 5) {
            next.insert(i);
        }
        _selected = next;
        sync();
    }
    void sync()
    {
        for (int i = 0; i < int(_boxes.size()); ++i) {
            _boxes[std::size_t(i)]->setChecked(_selected.contains(i));
            _boxes[std::size_t(i)]->setEnabled(_selected.size() < 5 || _selected.contains(i));
        }
        _limit->setVisible(_selected.size() >= 5);
        if (_selected.isEmpty()) {
            _button->setLabel(QStringLiteral("Forward"));
            _button->setOnPressed({});
        } else {
            _button->setLabel(QStringLiteral("Forward to ") + QString::number(_selected.size()));
            _button->setOnPressed([this] {
                std::vector<qm::api::ChannelSummaryDto> chosen;
                for (int i = 0; i < int(_targets.size()); ++i)
                    if (_selected.contains(i)) chosen.push_back(_targets[std::size_t(i)]);
                _done.finish(chosen);
            });
        }
    }

    std::vector<qm::api::ChannelSummaryDto> _targets;
    OverlayResult<std::vector<qm::api::ChannelSummaryDto>> _done;
    std::vector<QMCheckRow*> _boxes;
    QSet<int> _selected;
    QLabel* _limit;
    QMButton* _button;
};

class SheetRow : public QWidget
{
public:
    SheetRow(ChatIcon icon, const QString& label, bool dangerous, std::function<void()> onTap)
        : SheetRow(new ChatIconView(icon, 20, colorOf(dangerous)), label, dangerous, std::move(onTap))
    {}
    SheetRow(QMIconKind icon, const QString& label, bool dangerous, std::function<void()> onTap)
        : SheetRow(new QMIconView(icon, 20, QMIconView::ThemeColor(colorOf(dangerous))), label, dangerous,
                   std::move(onTap))
    {}
    SheetRow(QWidget* icon, const QString& label, bool dangerous, std::function<void()> onTap)
        : _onTap(std::move(onTap))
    {
        setFixedHeight(48);
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 16, 0);
        row->setSpacing(12);
        row->addWidget(icon);
        auto* text = new QMLabel(label, [dangerous](const AppTheme& t) {
            return dangerous ? t.textTheme.bodyLarge.withColor(chatcolors::failureRed)
                             : t.textTheme.bodyLarge;
        });
        text->setTextFormat(Qt::PlainText);
        row->addWidget(text, 1);
    }

    static std::function<QColor(const AppTheme&)> colorOf(bool dangerous)
    {
        return [dangerous](const AppTheme& t) {
            return dangerous ? chatcolors::failureRed : t.colorScheme.onSurface;
        };
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && isEnabled() && _onTap) _onTap();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) &&
            _onTap) {
            _onTap();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!hasFocus() && !underMouse()) return;
        QPainter p(this);
        QColor hover = activeTheme().colorScheme.onSurface;
        hover.setAlphaF(0.06);
        p.fillRect(rect(), hover);
    }

private:
    std::function<void()> _onTap;
};

// A message action's row with its own glyph: copy, the reply arrow, a pencil, the forward arrow,
// text fields, a bin, a flag, a name badge, a block sign.
SheetRow* actionRow(int action, const QString& label, bool dangerous, std::function<void()> onTap)
{
    switch (MessageAction(action)) {
    case MessageAction::copy:
        return new SheetRow(QMIconKind::copy, label, dangerous, std::move(onTap));
    case MessageAction::reply:
        return new SheetRow(ChatIcon::reply, label, dangerous, std::move(onTap));
    case MessageAction::edit:
        return new SheetRow(QMIconKind::edit, label, dangerous, std::move(onTap));
    case MessageAction::forward:
        return new SheetRow(ChatIcon::forward, label, dangerous, std::move(onTap));
    case MessageAction::selectText:
        return new SheetRow(ChatIcon::textFields, label, dangerous, std::move(onTap));
    case MessageAction::remove:
        return new SheetRow(ChatIcon::bin, label, dangerous, std::move(onTap));
    case MessageAction::report:
        return new SheetRow(QMIconKind::flag, label, dangerous, std::move(onTap));
    case MessageAction::reportName:
        return new SheetRow(QMIconKind::badge, label, dangerous, std::move(onTap));
    case MessageAction::block:
        return new SheetRow(QMIconKind::block, label, dangerous, std::move(onTap));
    }
    return new SheetRow(QMIconKind::copy, label, dangerous, std::move(onTap));
}

} // namespace

QCoro::Task<std::optional<std::vector<qm::api::ChannelSummaryDto>>>
showForwardSheet(std::vector<qm::api::ChannelSummaryDto> targets)
{
    return showBottomSheet<std::vector<qm::api::ChannelSummaryDto>>(
        [targets](OverlayResult<std::vector<qm::api::ChannelSummaryDto>> done) {
            return new QMSheetBody(new ForwardSheet(targets, done), false);
        });
}

QCoro::Task<std::optional<bool>> showPictureChooser(std::shared_ptr<const void> owner,
                                                    const Observable<bool>* cameraPresent,
                                                    QString noCameraReason)
{
    return showBottomSheet<bool>([owner, cameraPresent,
                                  noCameraReason](OverlayResult<bool> done) -> QWidget* {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("pictureChooser"));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 8, 0, 8);
        auto* camera = new SheetRow(ChatIcon::camera, QStringLiteral("Take a photo"), false,
                                                                     [done] { done.finish(true); });
        camera->setObjectName(QStringLiteral("pickCamera"));
        column->addWidget(camera);
        auto* why = chatSmallLabel(noCameraReason);
        why->setObjectName(QStringLiteral("cameraUnavailable"));
        why->setContentsMargins(48, 0, 16, 4);
        column->addWidget(why);
        // A camera plugged in or out while the sheet is open turns the row on or off.
        autorun(box, [owner, cameraPresent, camera, why] {
            const bool present = cameraPresent && cameraPresent->value();
            camera->setEnabled(present);
            why->setVisible(!present);
        });
        auto* file = new SheetRow(ChatIcon::picture, QStringLiteral("Choose a picture"), false,
                                                                    [done] { done.finish(false); });
        file->setObjectName(QStringLiteral("pickFile"));
        column->addWidget(file);
        return box;
    });
}

QCoro::Task<std::optional<int>> showMessageMenu(std::vector<MenuEntry> entries, std::optional<QRect> over)
{
    OverlayOptions options;
    options.position = over;
    return showDialog<int>(
        [entries](OverlayResult<int> done) -> QWidget* {
            auto* box = new QWidget;
            box->setObjectName(QStringLiteral("messageMenu"));
            box->setMinimumWidth(260);
            auto* column = new QVBoxLayout(box);
            column->setContentsMargins(0, 4, 0, 4);
            column->setSpacing(0);
            for (const auto& entry : entries) {
                const int action = entry.action;
                auto* row =
                    actionRow(action, entry.label, entry.dangerous, [done, action] { done.finish(action); });
                row->setObjectName(QStringLiteral("menu-") + QString::number(action));
                column->addWidget(row);
            }
            return box;
        },
        options);
}

} // namespace qm
