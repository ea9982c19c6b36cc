#pragma once
// AuthPageBody: the body of the account pages before sign-in: a scrollable column at most 420
// points wide, centred, with 24 points of padding. The page adds its widgets with add().
//
//   auto* body = new qm::AuthPageBody(this);
//   body->add(heading);
//   body->add(field);
//   body->addStretch();       // optional; the column otherwise ends after its last widget
#include <QScrollArea>

class QVBoxLayout;

namespace qm {

class AuthPageBody : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int maxColumnWidth = 420;
    static constexpr int padding = 24;
    static constexpr int gap = 16;

    explicit AuthPageBody(QWidget* parent = nullptr);

    QWidget* column() const { return _column; }
    void add(QWidget* widget, Qt::Alignment alignment = {});
    // A fixed gap before the next widget (beside the usual one).
    void addGap(int pixels);

private:
    QWidget* _column;
    QVBoxLayout* _layout;
};

} // namespace qm
