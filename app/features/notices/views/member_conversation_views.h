#pragma once
// The member's conversation screens: MyAdminAlertView ("Your @admin message"), NoticeDetailView
// ("Notice") and QuillmereConversationView ("Quillmere"). Each shows its record, the heading of
// the private conversation, the conversation and, while writing is allowed, the composer.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class MyAdminAlertController;
class NoticeDetailController;
class QuillmereConversationController;

class MyAdminAlertView : public QWidget
{
    Q_OBJECT
public:
    explicit MyAdminAlertView(const RouteContext& route, QWidget* parent = nullptr);
    MyAdminAlertView(std::shared_ptr<MyAdminAlertController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<MyAdminAlertController> _controller;
};

class NoticeDetailView : public QWidget
{
    Q_OBJECT
public:
    explicit NoticeDetailView(const RouteContext& route, QWidget* parent = nullptr);
    NoticeDetailView(std::shared_ptr<NoticeDetailController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<NoticeDetailController> _controller;
};

class QuillmereConversationView : public QWidget
{
    Q_OBJECT
public:
    explicit QuillmereConversationView(const RouteContext& route, QWidget* parent = nullptr);
    QuillmereConversationView(std::shared_ptr<QuillmereConversationController> controller,
                              QWidget* parent = nullptr);

private:
    std::shared_ptr<QuillmereConversationController> _controller;
};

} // namespace qm
