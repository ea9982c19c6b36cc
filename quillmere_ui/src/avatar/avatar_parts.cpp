#include "avatar/avatar_parts.h"

#include <QHashFunctions>

namespace qm {
namespace {

QString s(const char* text) { return QString::fromLatin1(text); }

QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out << QString::fromLatin1(item);
    return out;
}

} // namespace

AvatarSlotError::AvatarSlotError(QString invalidValue)
    : std::invalid_argument("Invalid argument (slot): " + invalidValue.toStdString()),
      _invalidValue(std::move(invalidValue))
{}

AvatarSlotTypeError::AvatarSlotTypeError(const QString& slot)
    : std::invalid_argument("Wrong value type for avatar slot " + slot.toStdString())
{}

const QStringList& AvatarParts::slotNames()
{
    static const QStringList names = list({"face", "skin", "hair", "hairColour", "eyes", "mood", "glasses",
                                           "headwear", "prop", "outfit", "top", "background"});
    return names;
}

bool AvatarParts::isNumberSlot(const QString& slot)
{
    return slot == QLatin1String("skin") || slot == QLatin1String("top") ||
           slot == QLatin1String("background");
}

const AvatarParts::SlotTable& AvatarParts::options()
{
    static const SlotTable table = {
        {s("face"), list({"round", "oval", "square", "heart"})},
        {s("hair"), list({"afro", "afro-puffs", "braids", "cornrows", "locs", "twists", "low-cut", "fade",
                          "threading", "bun", "ponytail", "short-natural", "bald"})},
        {s("hairColour"), list({"black", "dark-brown", "brown", "auburn", "grey"})},
        {s("eyes"), list({"round", "almond", "wide", "narrow"})},
        {s("mood"), list({"happy", "calm", "focused", "sleepy", "proud", "confused", "excited", "determined",
                          "cheeky", "shy"})},
        {s("glasses"), list({"none", "round", "square", "half-rim", "eyepatch", "sunglasses"})},
        {s("headwear"), list({"none", "hijab", "gele", "fila", "cap", "beret", "headband", "pirate-hat",
                              "bandana", "captain-cap", "chef-hat", "grad-cap"})},
        {s("prop"), list({"none", "book", "pencil", "headphones", "laptop", "calculator", "lab-coat", "ruler",
                          "microscope", "parrot", "spyglass", "football", "paintbrush", "stethoscope"})},
        {s("outfit"), list({"plain", "stripes", "captain-jacket", "jersey", "chef-whites", "gown"})},
    };
    return table;
}

QStringList AvatarParts::optionsOf(const QString& slot)
{
    for (const auto& [name, values] : options())
        if (name == slot) return values;
    return {};
}

const AvatarParts::SlotTable& AvatarParts::versionTwoParts()
{
    static const SlotTable table = {
        {s("glasses"), list({"eyepatch", "sunglasses"})},
        {s("headwear"), list({"pirate-hat", "bandana", "captain-cap", "chef-hat", "grad-cap"})},
        {s("prop"), list({"parrot", "spyglass", "football", "paintbrush", "stethoscope"})},
        {s("outfit"), list({"stripes", "captain-jacket", "jersey", "chef-whites", "gown"})},
    };
    return table;
}

AvatarParts::Value AvatarParts::valueOf(const QString& slot) const
{
    if (slot == QLatin1String("face")) return face;
    if (slot == QLatin1String("skin")) return skin;
    if (slot == QLatin1String("hair")) return hair;
    if (slot == QLatin1String("hairColour")) return hairColour;
    if (slot == QLatin1String("eyes")) return eyes;
    if (slot == QLatin1String("mood")) return mood;
    if (slot == QLatin1String("glasses")) return glasses;
    if (slot == QLatin1String("headwear")) return headwear;
    if (slot == QLatin1String("prop")) return prop;
    if (slot == QLatin1String("outfit")) return outfit;
    if (slot == QLatin1String("top")) return top;
    if (slot == QLatin1String("background")) return background;
    throw AvatarSlotError(slot);
}

AvatarParts AvatarParts::withSlot(const QString& slot, const Value& value) const
{
    AvatarParts copy = *this;
    if (!slotNames().contains(slot)) return copy;
    if (isNumberSlot(slot)) {
        if (!std::holds_alternative<int>(value)) throw AvatarSlotTypeError(slot);
        const int number = std::get<int>(value);
        if (slot == QLatin1String("skin"))
            copy.skin = number;
        else if (slot == QLatin1String("top"))
            copy.top = number;
        else
            copy.background = number;
        return copy;
    }
    if (!std::holds_alternative<QString>(value)) throw AvatarSlotTypeError(slot);
    const QString& text = std::get<QString>(value);
    if (slot == QLatin1String("face"))
        copy.face = text;
    else if (slot == QLatin1String("hair"))
        copy.hair = text;
    else if (slot == QLatin1String("hairColour"))
        copy.hairColour = text;
    else if (slot == QLatin1String("eyes"))
        copy.eyes = text;
    else if (slot == QLatin1String("mood"))
        copy.mood = text;
    else if (slot == QLatin1String("glasses"))
        copy.glasses = text;
    else if (slot == QLatin1String("headwear"))
        copy.headwear = text;
    else if (slot == QLatin1String("prop"))
        copy.prop = text;
    else if (slot == QLatin1String("outfit"))
        copy.outfit = text;
    return copy;
}

AvatarParts AvatarParts::withVersion(int newVersion) const
{
    AvatarParts copy = *this;
    copy.version = newVersion;
    return copy;
}

int AvatarParts::lowestVersion() const
{
    for (const auto& [slot, parts] : versionTwoParts()) {
        const Value value = valueOf(slot);
        if (parts.contains(std::get<QString>(value))) return 2;
    }
    return 1;
}

bool AvatarParts::drawable() const
{
    return (version == 1 || version == 2) && optionsOf(QStringLiteral("face")).contains(face);
}

QString AvatarParts::toString() const
{
    // Built by concatenation: slot texts come from the server and may hold '%'.
    const QString n = QStringLiteral(", ");
    return QStringLiteral("AvatarParts(v") + QString::number(version) + n + face +
        QStringLiteral(", skin ") + QString::number(skin) + n + hair + QLatin1Char('/') + hairColour + n + eyes + n +
            mood +
            QStringLiteral(", glasses ") + glasses +
                QStringLiteral(", headwear ") + headwear +
                    QStringLiteral(", prop ") + prop +
                                   QStringLiteral(", outfit ") + outfit +
                                                  QStringLiteral(", top ") + QString::number(top) +
                                                                 QStringLiteral(", background ") +
                                                                                QString::number(background) +
                                                                                QLatin1Char(')');
}

size_t qHash(const AvatarParts& p, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, p.version);
    seed = combine(seed, p.face);
    seed = combine(seed, p.skin);
    seed = combine(seed, p.hair);
    seed = combine(seed, p.hairColour);
    seed = combine(seed, p.eyes);
    seed = combine(seed, p.mood);
    seed = combine(seed, p.glasses);
    seed = combine(seed, p.headwear);
    seed = combine(seed, p.prop);
    seed = combine(seed, p.outfit);
    seed = combine(seed, p.top);
    seed = combine(seed, p.background);
    return seed;
}

} // namespace qm
