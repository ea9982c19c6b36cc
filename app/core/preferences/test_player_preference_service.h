#pragma once
// PlayerLayout and TestPlayerPreferenceService: how the test player lays out its questions and
// which questions the user flagged in each running attempt. Device preferences in the default
// key-value box, kept across sign-out:
//
//   "test_player_layout"               a PlayerLayout wire name ("continuous" when absent)
//   "test_player_flags_" + attempt id  list of the flagged question ids (empty when absent)
//
//   qm::TestPlayerPreferenceService prefs(boxStore.defaultBox());
//   if (prefs.layout() == qm::PlayerLayout::oneAtATime) ...;
//   prefs.setFlaggedFor(attemptId, flagged);     // the whole set after every flag or unflag
//   prefs.clearFlagsFor(attemptId);              // once the attempt was handed in
//
// Values are read each time they are asked for. Writes go through StorageWrites; their tasks may
// be dropped (a failure nobody awaits goes to the storage failure handler). UI thread only.
#include "platform/storage/key_value_box.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QSet>
#include <QString>

namespace qm {

// How questions are laid out, shared by the test player and the vetting queue: all in one
// scrolling list (continuous) or one per screen (oneAtATime). Used like an enum:
//   switch (layout) { case qm::PlayerLayout::continuous: ...; case qm::PlayerLayout::oneAtATime: ...; }
class PlayerLayout
{
public:
    enum Value { continuous, oneAtATime };

    constexpr PlayerLayout(Value value = continuous) : _value(value) {}
    constexpr operator Value() const { return _value; }

    // The layout with that wire name; continuous for an absent or unknown name.
    static PlayerLayout fromWire(const QString& name);
    // From a stored value: continuous unless it is the text of a known wire name.
    static PlayerLayout fromStored(const QJsonValue& stored);

    // The wire name: "continuous" or "oneAtATime".
    QString wireName() const;
    // "PlayerLayout.continuous" / "PlayerLayout.oneAtATime".
    QString toString() const;

private:
    Value _value;
};

class TestPlayerPreferenceService
{
public:
    static inline const QString layoutKey = QStringLiteral("test_player_layout");
    static inline const QString flagsKeyPrefix = QStringLiteral("test_player_flags_");

    explicit TestPlayerPreferenceService(KeyValueBox& defaultBox);

    PlayerLayout layout() const;
    [[nodiscard]] QCoro::Task<> setLayout(PlayerLayout layout);

    // The ids flagged in the attempt; empty when nothing is stored. Items that are not texts are
    // left out.
    QSet<QString> flaggedFor(const QString& attemptId) const;
    // Stores the set as a list (sorted, so the stored value does not depend on hash order).
    [[nodiscard]] QCoro::Task<> setFlaggedFor(QString attemptId, QSet<QString> questionIds);
    // Removes only that attempt's key.
    [[nodiscard]] QCoro::Task<> clearFlagsFor(QString attemptId);

    static QString flagsKey(const QString& attemptId) { return flagsKeyPrefix + attemptId; }

private:
    KeyValueBox& _box;
};

} // namespace qm
