#pragma once
// AdminInboxView: "Admin inbox": the tabs (alerts, notices, messages) the switches decide, each
// list; from 1000 px wide a 400 px list beside the pane that shows the item picked.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

class QStackedWidget;

namespace qm {

class QMSegmented;
class ScreenPage;

class AdminInboxController;
class AdminAlertController;
class AdminNoticeController;
class AdminThreadController;
class MessagePersonController;

class AdminInboxView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int wideFrom = 1000;
    static constexpr int listWidth = 400;
    static inline const QString paneTag = QStringLiteral("admin-inbox-pane");

    explicit AdminInboxView(const RouteContext& route, QWidget* parent = nullptr);

    bool isWide() const { return _wide; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildTabs();
    void place();
    void pickAlert(const QString& id);
    void pickNotice(const QString& id);
    void pickThread(const QString& id);
    void newMessage();

    RouteContext _route;
    std::shared_ptr<AdminInboxController> _controller;
    std::shared_ptr<MessagePersonController> _messages;
    QWidget* _pageBody = nullptr;
    ScreenPage* _page = nullptr;
    QWidget* _tabHolder = nullptr;
    QMSegmented* _tabs = nullptr;
    QStackedWidget* _lists = nullptr;
    QWidget* _alertsList = nullptr;
    QWidget* _noticesList = nullptr;
    QWidget* _messagesList = nullptr;
    QWidget* _divider = nullptr;
    QStackedWidget* _pane = nullptr;
    QWidget* _row = nullptr;
    QString _tabKey;
    bool _wide = false;
};

} // namespace qm
