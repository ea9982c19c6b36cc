#pragma once
// A set of chips that wrap onto more rows when they do not fit: single choice (at most one
// chosen), multiple choice (any number), or actions only. The set keeps its own selection (so it
// works without a controller), tells who listens, and follows setCurrent / setSelected from a
// binding, which wins.
//
//   auto* status = new qm::QMChipSet(qm::QMChipSet::Mode::single, u"queue-status"_s);
//   status->setOptions({{u"WAITING"_s, u"Waiting"_s}, {u"DONE"_s, u"Done"_s}});
//   status->onChosen = [c](const QString& value) { c->setStatus(value); };
//   qm::bindProperty(status, &qm::QMChipSet::setCurrent, c->status);
//   status->chip(u"WAITING"_s)->setCount(12);
//
//   auto* tags = new qm::QMChipSet(qm::QMChipSet::Mode::multiple, u"tags"_s);
//   tags->onChanged = [c](const QStringList& values) { c->setTags(values); };
//   tags->setDeletable(true); tags->onDeleted = [c](const QString& value) { c->drop(value); };
//
// Each chip is named `key` + "-" + its value. Tab enters the set at its chosen chip (else the
// first), Left/Right (and Up/Down) move between the chips, Space, Return or Enter choose; in
// single mode choosing the chosen chip again leaves it chosen unless `allowNone` is set.
#include "widgets/qm_choice_chip.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class QMFlowLayout;

class QMChipSet : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { single, multiple, actions };
    struct Option
    {
        QString value;
        QString label;
        std::optional<qint64> count = std::nullopt;
    };

    QMChipSet(Mode mode, const QString& key, QWidget* parent = nullptr);

    Mode mode() const { return _mode; }
    // Replaces the chips; the selection keeps the values still offered.
    void setOptions(std::vector<Option> options);
    void addOption(Option option);
    const std::vector<Option>& options() const { return _options; }
    QMChoiceChip* chip(const QString& value) const;
    std::vector<QMChoiceChip*> chips() const { return _chips; }

    // Single mode: the chosen value (empty: none).
    QString current() const;
    void setCurrent(const QString& value);
    // Multiple mode (single mode: the one or none).
    QStringList selected() const;
    void setSelected(const QStringList& values);
    void setCount(const QString& value, std::optional<qint64> count);

    // In single mode, choosing the chosen chip again leaves none chosen.
    void setAllowNone(bool allow) { _allowNone = allow; }
    // Filter chips (any of several) rather than choice chips; either shows its tick while chosen.
    void setTicks(bool ticks);
    // Chips carry a cross; a press on it (or Delete) calls onDeleted with the chip's value.
    void setDeletable(bool deletable);
    // One row that never wraps (the set then asks for its whole width) instead of a flow.
    void setWraps(bool wraps);
    QMFlowLayout* flow() const { return _flow; }

    // A person chose `value` (single mode; empty when allowNone left none chosen).
    std::function<void(const QString&)> onChosen;
    // The chosen values after a person changed them (multiple mode).
    std::function<void(const QStringList&)> onChanged;
    // A person pressed a chip of an action set.
    std::function<void(const QString&)> onPressed;
    std::function<void(const QString&)> onDeleted;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMChoiceChip* makeChip(const Option& option);
    void pressed(const QString& value);
    void apply(const QStringList& values);
    QStringList checkedValues() const;
    void refreshTabOrder();
    void moveFocus(QMChoiceChip* from, int step);

    Mode _mode;
    QString _key;
    std::vector<Option> _options;
    std::vector<QMChoiceChip*> _chips;
    QStringList _selected;
    QMFlowLayout* _flow;
    bool _allowNone = false;
    bool _ticks = false;
    bool _deletable = false;
    bool _wraps = true;
};

} // namespace qm
