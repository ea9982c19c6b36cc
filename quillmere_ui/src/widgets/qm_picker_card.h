#pragma once
// The card a picker opens in: a title, the picker, and "Cancel" and "OK" at its foot, on the
// kit's dialog surface. The dialog helpers (app/core/widgets/date_time_pickers.h) put the date
// and time pickers in it and answer with what was chosen.
//
//   auto* card = new qm::QMPickerCard(u"End date"_s, picker);
//   QObject::connect(card, &qm::QMPickerCard::confirmed, ...);
//   QObject::connect(card, &qm::QMPickerCard::cancelled, ...);
#include <QWidget>

namespace qm {

class QMButton;

class QMPickerCard : public QWidget
{
    Q_OBJECT
public:
    QMPickerCard(const QString& title, QWidget* body, QWidget* parent = nullptr);
    QWidget* body() const { return _body; }
    QMButton* okButton() const { return _ok; }
    void setOkEnabled(bool enabled);

Q_SIGNALS:
    void confirmed();
    void cancelled();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QWidget* _body;
    QMButton* _ok;
};

} // namespace qm
