#pragma once
// MisconfiguredBaseUrlBanner: the red strip along the top of the window when a release build's
// service address is on the local machine (host "127.0.0.1", "localhost", "::1" or
// "0.0.0.0"), so it cannot reach the Quillmere server. The development build (QM_DEVELOPMENT_BUILD,
// against the local demo service) points there on purpose and shows nothing.
//
//   auto* banner = new qm::MisconfiguredBaseUrlBanner(parentLayer);   // this build's address and kind
//   auto* shown = new qm::MisconfiguredBaseUrlBanner(parent, u"http://localhost:8080"_s, false);
//   QString s = qm::MisconfiguredBaseUrlBanner::message(url);
//
// Red 0xFFB00020, flat, 16 pixels left and right and 10 above and below, an error icon of 20 and,
// after 8, the message in white at font size 12 with line height 1.3, wrapped. The address is
// fixed at build time, so whether the banner shows is decided when it is built; otherwise it
// stays hidden.
#include <QString>
#include <QWidget>

#include <optional>

namespace qm {

class MisconfiguredBaseUrlBanner : public QWidget
{
    Q_OBJECT
public:
    static constexpr quint32 red = 0xFFB00020;

    // `baseUrl` none: the built-in service address; `developmentBuild` none: this build's kind.
    explicit MisconfiguredBaseUrlBanner(QWidget* parent = nullptr,
                                        std::optional<QString> baseUrl = std::nullopt,
                                        std::optional<bool> developmentBuild = std::nullopt);

    // Decides again for this address and build kind (shows or hides the strip).
    void decide(const QString& baseUrl, bool developmentBuild);

    static QString message(const QString& baseUrl);
    bool isShowing() const { return _showing; }
    QString text() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool _showing = false;
    QString _message;
};

} // namespace qm
