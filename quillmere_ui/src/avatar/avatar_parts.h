#pragma once
// AvatarParts: the immutable value of a built face, its parts version and twelve slots. The
// builder edits it slot by slot; QMAvatar draws it when it is drawable.
//
//   qm::AvatarParts parts;                                      // round face, skin 2, ...
//   parts = parts.withSlot(u"hair"_s, u"locs"_s).withSlot(u"top"_s, 3);
//   parts = parts.withVersion(parts.lowestVersion());          // 2 once a version-2 part is in
//   std::get<QString>(parts.valueOf(u"mood"_s));                // "happy"
//   parts.valueOf(u"colour"_s);                                 // throws AvatarSlotError
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <stdexcept>
#include <utility>
#include <variant>

namespace qm {

// A slot name that is not one of the twelve: argument "slot", the given name as the invalid value.
class AvatarSlotError : public std::invalid_argument
{
public:
    explicit AvatarSlotError(QString invalidValue);
    QString argumentName() const { return QStringLiteral("slot"); }
    QString invalidValue() const { return _invalidValue; }

private:
    QString _invalidValue;
};

// A value of the wrong type for its slot (text for skin, top or background; a number elsewhere).
class AvatarSlotTypeError : public std::invalid_argument
{
public:
    explicit AvatarSlotTypeError(const QString& slot);
};

class AvatarParts
{
public:
    using Value = std::variant<int, QString>;
    using SlotTable = QList<std::pair<QString, QStringList>>;

    int version = 1;
    QString face = QStringLiteral("round");
    int skin = 2;
    QString hair = QStringLiteral("short-natural");
    QString hairColour = QStringLiteral("black");
    QString eyes = QStringLiteral("round");
    QString mood = QStringLiteral("happy");
    QString glasses = QStringLiteral("none");
    QString headwear = QStringLiteral("none");
    QString prop = QStringLiteral("none");
    QString outfit = QStringLiteral("plain");
    int top = 5;
    int background = 7;

    bool operator==(const AvatarParts&) const = default;

    // The twelve slot names, in field order after the version.
    static const QStringList& slotNames();
    // Whether a slot holds a whole number (skin, top, background).
    static bool isNumberSlot(const QString& slot);
    // The allowed text values per slot, in display order (face, hair, hairColour, eyes, mood,
    // glasses, headwear, prop, outfit).
    static const SlotTable& options();
    static QStringList optionsOf(const QString& slot);
    // The parts that exist only from parts version 2 on, per slot.
    static const SlotTable& versionTwoParts();

    Value valueOf(const QString& slot) const;
    AvatarParts withSlot(const QString& slot, const Value& value) const;
    AvatarParts withVersion(int version) const;
    // 2 when any slot holds a version-2 part, else 1.
    int lowestVersion() const;
    // Version 1 or 2 and a known face shape.
    bool drawable() const;

    // "AvatarParts(v1, round, skin 2, short-natural/black, round, happy, glasses none, ...)"
    QString toString() const;
};

size_t qHash(const AvatarParts& parts, size_t seed = 0);

} // namespace qm
