#pragma once
// The service team's reading screens and the bodies the admin inbox's pane shows:
//   AdminNoticeBody / AdminNoticeView ("Notice"): the notice, its reply threads, one thread open
//                                     in place, and the menu (edit, withdraw);
//   AdminAlertBody / AdminAlertView ("Alert"): the alert, its status and the conversation;
//   AdminThreadBody / AdminThreadView ("Reply"): one private thread.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class AdminAlertController;
class AdminNoticeController;
class AdminThreadController;

class AdminNoticeBody : public QWidget
{
    Q_OBJECT
public:
    AdminNoticeBody(std::shared_ptr<AdminNoticeController> controller, bool showMenu,
                    QWidget* parent = nullptr);

private:
    std::shared_ptr<AdminNoticeController> _controller;
};

// The notice's pop-up menu ("admin-notice-menu"): "Edit" and "Withdraw"; nothing unless the
// loaded notice may be edited and is not withdrawn.
QWidget* adminNoticeMenu(std::shared_ptr<AdminNoticeController> controller);

class AdminNoticeView : public QWidget
{
    Q_OBJECT
public:
    explicit AdminNoticeView(const RouteContext& route, QWidget* parent = nullptr);
    AdminNoticeView(std::shared_ptr<AdminNoticeController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<AdminNoticeController> _controller;
};

class AdminAlertBody : public QWidget
{
    Q_OBJECT
public:
    explicit AdminAlertBody(std::shared_ptr<AdminAlertController> controller, QWidget* parent = nullptr);
    // The reply box under the conversation; a page moves it into its own footer.
    QWidget* footer() const { return _footer; }

private:
    std::shared_ptr<AdminAlertController> _controller;
    QWidget* _footer = nullptr;
};

class AdminAlertView : public QWidget
{
    Q_OBJECT
public:
    explicit AdminAlertView(const RouteContext& route, QWidget* parent = nullptr);
    AdminAlertView(std::shared_ptr<AdminAlertController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<AdminAlertController> _controller;
};

class AdminThreadBody : public QWidget
{
    Q_OBJECT
public:
    explicit AdminThreadBody(std::shared_ptr<AdminThreadController> controller, QWidget* parent = nullptr);
    // What stands under the conversation (why writing is closed, the reply box); a page moves it
    // into its own footer.
    QWidget* footer() const { return _footer; }

private:
    void remakeComposer();
    std::shared_ptr<AdminThreadController> _controller;
    QWidget* _composerHolder = nullptr;
    QWidget* _composer = nullptr;
    QWidget* _footer = nullptr;
};

class AdminThreadView : public QWidget
{
    Q_OBJECT
public:
    explicit AdminThreadView(const RouteContext& route, QWidget* parent = nullptr);
    AdminThreadView(std::shared_ptr<AdminThreadController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<AdminThreadController> _controller;
};

} // namespace qm
