#pragma once
// OfflineBanner: the amber strip along the bottom of the window while the screens show data
// saved on the device because the server cannot be reached, with the age of that data.
//
//   auto* banner = new qm::OfflineBanner(parentLayer);   // PageFrame places it at the bottom
//   QString s = qm::OfflineBanner::label(std::chrono::minutes(12));
//   // "Offline - showing data saved 12m ago"
//
// Without a registered NetworkStatusService the banner stays hidden. Otherwise it follows the
// service's flag and age: hidden while the flag is off; else visible, amber 0xFFE0A100, 16
// pixels left and right and 8 above and below, a cloud-off icon of 18 and, 8 after it, the
// label in white at font size 12.
//
// label(age): no age "Offline - showing saved data"; under a whole minute "Offline - showing
// data saved just now"; under 60 minutes "…saved Nm ago"; otherwise whole hours, "…saved Nh
// ago", up to 23 hours; above that whole days, "…saved Nd ago". Ages round down.
#include <QString>
#include <QWidget>

#include <chrono>
#include <optional>

namespace qm {

class QMLabel;
class ServiceRegistry;

class OfflineBanner : public QWidget
{
    Q_OBJECT
public:
    static constexpr quint32 amber = 0xFFE0A100;

    explicit OfflineBanner(QWidget* parent = nullptr, ServiceRegistry* registry = nullptr);

    static QString label(std::optional<std::chrono::milliseconds> age);

    // The text shown now (empty while hidden).
    QString text() const;
    // Whether the service asks for the banner (the strip shows).
    bool isShowing() const { return _showing; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void present(bool showing, std::optional<std::chrono::milliseconds> age);

    QMLabel* _text;
    bool _showing = false;
};

} // namespace qm
