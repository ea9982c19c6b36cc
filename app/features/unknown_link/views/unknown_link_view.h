#pragma once
// UnknownLinkView: what a path no route matches opens. It says that this version cannot open
// what was tapped, offers an update ("unknown-link-update") when the self-updater is present,
// else the store hint ("unknown-link-store"), and the way back ("unknown-link-home").
//
// PlaceholderView: a part of the application still to come ("<title> is coming soon.").
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class UnknownLinkController;

class UnknownLinkView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxContentWidth = 480;

    explicit UnknownLinkView(const RouteContext& route, QWidget* parent = nullptr);
    explicit UnknownLinkView(std::shared_ptr<UnknownLinkController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<UnknownLinkController> _controller;
};

class PlaceholderView : public QWidget
{
    Q_OBJECT
public:
    explicit PlaceholderView(const QString& title, QWidget* parent = nullptr);

    static QString messageFor(const QString& title);
};

} // namespace qm
