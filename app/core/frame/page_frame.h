#pragma once
// PageFrame: the stack of layers the root view puts around the navigator, bottom to top:
// GlobalNavShell around the page (an empty box without one), GenerationIndicator, OfflineBanner
// and MisconfiguredBaseUrlBanner. The root view wraps it, outermost first, in AppTextScale and
// the app-lock gate:
//
//   auto* frame = new qm::PageFrame(navigator);
//   auto* root = new qm::AppTextScale(new AppLockGate(frame));
//
// The offline banner lies along the bottom edge, below the page, which is shortened by its
// height while it shows (so a bottom bar stays whole above it); the address banner along the
// top (both the full width, at their preferred heights); the generation pill 16 from the right
// and 88 from the page's bottom; each takes input only where it draws. Services are looked up in `registry` (the
// process registry when null) when the frame is built.
#include <QWidget>

namespace qm {

class GenerationIndicator;
class GlobalNavShell;
class MisconfiguredBaseUrlBanner;
class OfflineBanner;
class ServiceRegistry;

class PageFrame : public QWidget
{
    Q_OBJECT
public:
    explicit PageFrame(QWidget* page, ServiceRegistry* registry = nullptr, QWidget* parent = nullptr);

    GlobalNavShell* shell() const { return _shell; }
    GenerationIndicator* generationIndicator() const { return _generation; }
    OfflineBanner* offlineBanner() const { return _offline; }
    MisconfiguredBaseUrlBanner* addressBanner() const { return _address; }

protected:
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeLayers();

    GlobalNavShell* _shell;
    GenerationIndicator* _generation;
    OfflineBanner* _offline;
    MisconfiguredBaseUrlBanner* _address;
};

} // namespace qm
