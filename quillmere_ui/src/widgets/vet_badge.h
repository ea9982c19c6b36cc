#pragma once
// A pill showing a question's vetting status; nothing for statuses it does not show.
#include "widgets/qm_icon.h"

#include <QWidget>

#include <optional>

namespace qm {

struct VetPill
{
    QMIconKind icon;
    QString label;
    QColor color;
};

class VetBadge : public QWidget
{
    Q_OBJECT
public:
    VetBadge(const QString& status, bool showAutoFlag, QWidget* parent = nullptr);
    // "SME_APPROVED", "SME_REJECTED", and "AUTO_FLAGGED" with the flag on; none otherwise.
    static std::optional<VetPill> pillFor(const QString& status, bool showAutoFlag);
    std::optional<VetPill> pill() const { return _pill; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont labelFont() const;
    std::optional<VetPill> _pill;
};

} // namespace qm
