// Biology 101's roster, shared by the class's results, re-marks, re-tests and disputes.
#include "demo_learning.h"

namespace qm::test::demo {

const std::vector<DemoPerson>& biologyRoster()
{
    static const std::vector<DemoPerson> roster = [] {
        std::vector<DemoPerson> people(std::begin(biologyStudents), std::end(biologyStudents));
        static constexpr DemoPerson rest[]{
            {"user-dara", "Dara Lawal", "dara.lawal@quillmere.test"},
            {"user-efe", "Efe Okoro", "efe.okoro@quillmere.test"},
            {"user-femi", "Femi Bello", "femi.bello@quillmere.test"},
            {"user-gozie", "Gozie Nwosu", "gozie.nwosu@quillmere.test"},
            {"user-hauwa", "Hauwa Musa", "hauwa.musa@quillmere.test"},
            {"user-ife", "Ife Adeyemi", "ife.adeyemi@quillmere.test"},
            {"user-jide", "Jide Ogun", "jide.ogun@quillmere.test"},
            {"user-kelechi", "Kelechi Salami", "kelechi.salami@quillmere.test"},
            {"user-lola", "Lola Ajayi", "lola.ajayi@quillmere.test"},
            {"user-musa", "Musa Danjuma", "musa.danjuma@quillmere.test"},
            {"user-ola", "Ola Peters", "ola.peters@quillmere.test"},
            {"user-paul", "Paul Etim", "paul.etim@quillmere.test"},
            {"user-rita", "Rita Okafor", "rita.okafor@quillmere.test"},
            {"user-sade", "Sade Balogun", "sade.balogun@quillmere.test"},
            {"user-uche", "Uche Ibe", "uche.ibe@quillmere.test"},
            {"user-vera", "Vera Oni", "vera.oni@quillmere.test"},
            {"user-wale", "Wale Akin", "wale.akin@quillmere.test"},
        };
        people.insert(people.end(), std::begin(rest), std::end(rest));
        return people;
    }();
    return roster;
}

} // namespace qm::test::demo
