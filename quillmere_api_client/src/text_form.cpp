#include "quillmere_api_client/src/text_form.h"

#include <QHashFunctions>
#include <QLocale>

#include <cmath>
#include <cstring>

namespace qm::api {

quint32 hashValue(const QString& value)
{
    const size_t h = qHash(value, 0);
    return static_cast<quint32>(h ^ (h >> 32));
}

quint32 hashValue(qint64 value)
{
    const auto u = static_cast<quint64>(value);
    return static_cast<quint32>(u ^ (u >> 32));
}

quint32 hashValue(bool value) { return value ? 1231 : 1237; }

quint32 hashValue(double value)
{
    if (value == 0) value = 0; // -0.0 == 0.0
    // Integral doubles hash like the integer, so Number(1) and Number(1.0) agree.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.2e18)
        return hashValue(static_cast<qint64>(value));
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<quint32>(bits ^ (bits >> 32));
}

quint32 hashValue(const Number& value)
{
    return value.isInteger() ? hashValue(value.toInteger()) : hashValue(value.toDouble());
}

quint32 hashValue(const Instant& value) { return hashValue(value.micros); }

void TextForm::beginModel(const char* name)
{
    text.append(QLatin1String(name));
    text.append(QLatin1String(" {\n"));
    depth += 2;
}

void TextForm::beginField(const char* member)
{
    indent();
    text.append(QLatin1String(member));
    text.append(QLatin1Char('='));
}

void TextForm::endModel()
{
    depth -= 2;
    indent();
    text.append(QLatin1Char('}'));
}

void appendText(TextForm& out, const QString& value) { out.text.append(value); }
void appendText(TextForm& out, qint64 value) { out.text.append(QString::number(value)); }
void appendText(TextForm& out, bool value)
{
    out.text.append(value ? QLatin1String("true") : QLatin1String("false"));
}

void appendText(TextForm& out, double value)
{
    if (std::isnan(value))
        out.text.append(QLatin1String("NaN"));
    else if (std::isinf(value))
        out.text.append(value > 0 ? QLatin1String("Infinity") : QLatin1String("-Infinity"));
    else
        out.text.append(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void appendText(TextForm& out, const Number& value)
{
    if (value.isInteger())
        appendText(out, value.toInteger());
    else
        appendText(out, value.toDouble());
}

void appendText(TextForm& out, const Instant& value) { out.text.append(value.toTextForm()); }
void appendText(TextForm& out, const Date& value) { out.text.append(value.toString()); }
void appendText(TextForm& out, const JsonValue& value) { out.text.append(QString::fromUtf8(value.toJson())); }

} // namespace qm::api
