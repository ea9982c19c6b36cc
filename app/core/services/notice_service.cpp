#include "app/core/services/notice_service.h"

#include "platform/state/overlays.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace qm {

void NoticeService::success(const QString& message)
{
    showNotice(message, NoticeKind::Success, duration);
}

void NoticeService::error(const QString& message)
{
    showNotice(message, NoticeKind::Error, duration);
}

void InfoNotice::show(const QString& text)
{
    showNotice(text, NoticeKind::Info, duration);
}

void ActionNotice::show(const QString& message, const QString& actionLabel, std::function<void()> action)
{
    OverlayLayer* layer = OverlayLayer::current();
    if (!layer) {
        showNotice(message, NoticeKind::Success, duration);  // logged and dropped there
        return;
    }
    // The layer shows plain notices; the button goes into ours once it is on screen.
    QPointer<OverlayLayer> where(layer);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(layer, &OverlayLayer::noticeShown, layer,
                                   [where, connection, message, actionLabel, action](const QString& shown) {
                                       if (shown != message || !where) return;
                                       QObject::disconnect(*connection);
                                       QWidget* notice = where->noticeWidget();
                                       auto* row = notice ? qobject_cast<QBoxLayout*>(notice->layout()) : nullptr;
                                       if (!row) return;
                                       auto* button = new QPushButton(actionLabel, notice);
                                       button->setObjectName(QStringLiteral("qmNoticeAction"));
                                       button->setFlat(true);
                                       button->setStyleSheet(QStringLiteral(
                                           "QPushButton#qmNoticeAction { color: white; font-weight: bold; "
                                           "border: none; background: transparent; }"));
                                       row->insertWidget(row->count() - 1, button);
                                       QObject::connect(button, &QPushButton::clicked, where, [where, action] {
                                           if (where) where->dismissNotice();
                                           if (action) action();
                                       });
                                   });
    layer->showNotice(message, NoticeKind::Success, duration);
}

} // namespace qm
