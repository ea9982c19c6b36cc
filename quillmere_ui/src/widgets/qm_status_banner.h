#pragma once
// A toned box: icon, title and optional detail, and an optional text-button action.
#include "widgets/qm_icon.h"
#include "widgets/qm_tones.h"

#include <QWidget>

#include <optional>

namespace qm {

class QMLabel;

class QMStatusBanner : public QWidget
{
    Q_OBJECT
public:
    QMStatusBanner(const QString& title, QMStatusTone tone, std::optional<QString> detail = {},
                   QMIconKind icon = QMIconKind::none, QWidget* action = nullptr, QWidget* parent = nullptr);
    QMStatusTone tone() const { return _tone; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QMStatusTone _tone;
};

} // namespace qm
