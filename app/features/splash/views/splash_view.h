#pragma once
// SplashView: the first page of every run: the brand mark drawing itself once, in the centre,
// with no bar, text or controls. Its controller decides where to go after the first frame.
#include <QWidget>

#include <memory>

namespace qm {

class SplashController;
struct RouteContext;

class SplashView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int markSize = 96;

    explicit SplashView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<SplashController> _controller;
};

} // namespace qm
