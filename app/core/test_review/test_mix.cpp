#include "app/core/test_review/test_mix.h"

#include "app/core/preferences/feature_flag_service.h"

#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <cmath>

namespace qm {

namespace {

struct MixBand
{
    const QString* key;
    qint64 weight;
};

QString bandWord(const QString& band) { return band.toLower(); }

bool mixSwitch(const QString& name, FeatureFlagService* flags, ServiceRegistry* registry)
{
    if (flags) return flags->isEnabled(name);
    return featureEnabled(name, registry);
}

} // namespace

const QStringList& Band::all()
{
    static const QStringList bands{Band::easy, Band::medium, Band::hard};
    return bands;
}

qint64 bandCount(const BandCounts& counts, const QString& band)
{
    if (band == Band::easy) return counts.easy;
    if (band == Band::hard) return counts.hard;
    return counts.medium;
}

QString bandCountsText(const BandCounts& counts)
{
    return QString::number(counts.easy) + QLatin1Char('/') + QString::number(counts.medium) +
           QLatin1Char('/') + QString::number(counts.hard);
}

size_t qHash(const BandCounts& counts, size_t seed) noexcept
{
    return qHashMulti(seed, counts.easy, counts.medium, counts.hard);
}

BandCounts bandSlots(const qm::api::DifficultyMix& mix, qint64 count)
{
    // The fixed walking order of the split, which is also the order ties are broken in.
    const std::array<MixBand, 3> bands{{{&Band::medium, mix.medium.value_or(0)},
                                        {&Band::hard, mix.hard.value_or(0)},
                                        {&Band::easy, mix.easy.value_or(0)}}};
    qint64 total = 0;
    for (const MixBand& band : bands)
        total += band.weight;
    if (total < 1 || count < 1) return {};

    struct Share
    {
        int index;
        double remainder;
    };
    std::array<qint64, 3> slots{};
    std::array<Share, 3> shares{};
    qint64 given = 0;
    for (int i = 0; i < 3; ++i) {
        const double exact = double(bands[std::size_t(i)].weight * count) / double(total);
        const double whole = std::floor(exact);
        slots[std::size_t(i)] = qint64(whole);
        given += qint64(whole);
        shares[std::size_t(i)] = {i, exact - whole};
    }
    std::stable_sort(shares.begin(), shares.end(),
                     [](const Share& a, const Share& b) { return a.remainder > b.remainder; });
    for (std::size_t i = 0; i < shares.size() && given < count; ++i) {
        ++slots[std::size_t(shares[i].index)];
        ++given;
    }
    return BandCounts{.easy = slots[2], .medium = slots[0], .hard = slots[1]};
}

QString bandList(const BandCounts& counts)
{
    return QString::number(counts.easy) + QStringLiteral(" easy, ") + QString::number(counts.medium) +
                                                         QStringLiteral(" medium, ") +
                                                                        QString::number(counts.hard) +
                                                                        QStringLiteral(" hard");
}

QString bandDots(const BandCounts& counts)
{
    return QString::number(counts.easy) + QStringLiteral(" easy \u00B7 ") + QString::number(counts.medium) +
                                                         QStringLiteral(" medium \u00B7 ") +
                                                                        QString::number(counts.hard) +
                                                                        QStringLiteral(" hard");
}

BandCounts drawnBands(const std::vector<QString>& bands)
{
    BandCounts counts;
    for (const QString& band : bands) {
        if (band == Band::easy)
            ++counts.easy;
        else if (band == Band::hard)
            ++counts.hard;
        else
            ++counts.medium;
    }
    return counts;
}

std::optional<QString> shortPoolSentence(const BandCounts& slots, const BandCounts& pool)
{
    QStringList items;
    for (const QString& band : Band::all()) {
        const qint64 wanted = bandCount(slots, band);
        const qint64 held = bandCount(pool, band);
        if (held < wanted)
            items.append(QString::number(held) + QStringLiteral(" of ") + QString::number(wanted) +
                                                                QLatin1Char(' ') + bandWord(band));
    }
    if (items.isEmpty()) return std::nullopt;
    return QStringLiteral("Each paper asks for more than this topic holds (") +
                          items.join(QStringLiteral(", ")) +
                                     QStringLiteral("), so the nearest band stands in.");
}

std::optional<QString> shortBandSentence(const BandCounts& slots, const BandCounts& drawn)
{
    QStringList shortBands;
    QStringList surplusItems;
    qint64 lastSurplus = 0;
    QString lastSurplusBand;
    for (const QString& band : Band::all()) {
        const qint64 wanted = bandCount(slots, band);
        const qint64 got = bandCount(drawn, band);
        if (got < wanted) shortBands.append(bandWord(band));
        if (got > wanted) {
            lastSurplus = got - wanted;
            lastSurplusBand = bandWord(band);
            surplusItems.append(QString::number(lastSurplus) + QLatin1Char(' ') + lastSurplusBand);
        }
    }
    if (shortBands.isEmpty()) return std::nullopt;
    const QString start = QStringLiteral("This topic is short of ") + shortBands.join(QStringLiteral(" and ")) + QStringLiteral(" questions");
    if (surplusItems.isEmpty()) return start + QLatin1Char('.');
    if (surplusItems.size() == 1)
        return start + QStringLiteral(", so ") + QString::number(lastSurplus) + QLatin1Char(' ') +
                                      lastSurplusBand +
                                      (lastSurplus == 1 ? QStringLiteral(" one stands")
                                                        : QStringLiteral(" ones stand")) +
                                       QStringLiteral(" in.");
    return start + QStringLiteral(", so ") + surplusItems.join(QStringLiteral(" and ")) +
                                                               QStringLiteral(" stand in.");
}

std::optional<qm::api::SourceOption> sourceFor(const std::vector<qm::api::SourceOption>& sources,
                                               const QString& mode)
{
    for (const auto& option : sources)
        if (option.mode == mode) return option;
    return std::nullopt;
}

bool testMixControlsEnabled(FeatureFlagService* flags, ServiceRegistry* registry)
{
    return mixSwitch(mixswitches::testMixControls, flags, registry);
}

bool hideQuestionCountsEnabled(FeatureFlagService* flags, ServiceRegistry* registry)
{
    return mixSwitch(mixswitches::hideQuestionCounts, flags, registry);
}

} // namespace qm
