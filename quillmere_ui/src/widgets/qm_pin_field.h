#pragma once
// A hidden, centred digits-only input of at most 6 characters and a full-width primary
// button that submits once enough digits are in. The field never clears itself.
#include <QWidget>

#include <functional>

namespace qm {

class QMButton;
class QMTextField;

class QMPinField : public QWidget
{
    Q_OBJECT
public:
    QMPinField(std::function<void(const QString&)> onSubmitted, const QString& label,
               const QString& submitLabel, bool busy = false, int minLength = 4, int maxLength = 6,
               QWidget* parent = nullptr);

    // What typing or pasting leaves: the digits of `text` in order, then cut to `maxLength`
    // (filtering comes first, so a pasted "12a34567" leaves "123456").
    static QString filterInput(const QString& text, int maxLength = 6);

    QString text() const;
    void setText(const QString& text);
    void clear() { setText(QString()); }
    void setBusy(bool busy);
    bool busy() const { return _busy; }
    bool ready() const;
    void submit();

    QMTextField* field() const { return _field; }
    QMButton* button() const { return _button; }

protected:
    void showEvent(QShowEvent*) override;

private:
    void onEdited(const QString& text);
    void refreshButton();

    std::function<void(const QString&)> _onSubmitted;
    bool _busy;
    int _minLength;
    int _maxLength;
    QMTextField* _field;
    QMButton* _button;
};

} // namespace qm
