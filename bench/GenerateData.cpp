// Writes a data file of the program's own form (root, teachers "u", periods "y",
// units "test") with the given number of teachers, for the benchmarks. The same
// count and seed always give the same bytes.
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/Files.h"
#include "base/Text.h"
#include "xml/Xml.h"

namespace {

// SplitMix64: small, fast and the same on every platform.
class Random {
public:
    // The state starts at the seed itself, and nothing else feeds the generator, so the whole
    // sequence, and with it the file, depends only on the seed.
    explicit Random(uint64_t seed) : state_(seed) {}
    // The state advances by a fixed step (wrapping modulo 2^64) before the mixing, and only the
    // mixed copy is returned.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number from low to high, both included.
    unsigned Between(unsigned low, unsigned high) {
        // Needs low <= high. Example: Between(0, 4) takes Next() % 5 and adds 0, giving 0 to 4.
        return low + static_cast<unsigned>(Next() % (high - low + 1));
    }
    // N comes from the array's type, so only a real array (not a pointer) is accepted; each pick
    // uses one Next.
    template <size_t N> const char* Pick(const char* const (&items)[N]) {
        return items[Next() % N];
    }

private:
    uint64_t state_;
};

// Changing the order or length of any of these tables changes every file made with the same count
// and seed.
const char* const kSurnames[] = {"Παπαδόπουλος", "Γεωργίου",     "Νικολάου",      "Οικονόμου",
                                 "Αλεξίου",      "Ιωάννου",      "Δημητρίου",     "Κωνσταντίνου",
                                 "Μαυρίδης",     "Ζαχαρίου",     "Καραγιάννης",   "Βλάχος",
                                 "Αθανασίου",    "Χριστοδούλου", "Σταματοπούλου", "Πετροπούλου",
                                 "Αναστασίου",   "Θεοδωρίδου",   "Λαμπράκη",      "Ευαγγέλου"};
const char* const kFirstNames[] = {"Γεώργιος",     "Μαρία",      "Νικόλαος",   "Ελένη",
                                   "Ιωάννης",      "Αικατερίνη", "Δημήτριος",  "Σοφία",
                                   "Κωνσταντίνος", "Άννα",       "Παναγιώτης", "Βασιλική",
                                   "Χρήστος",      "Ευαγγελία",  "Αθανάσιος"};
const char* const kServiceTypes[] = {"ΔΙΑΘΕΣΗ ΠΥΣΔΕ", "ΟΡΓΑΝΙΚΗ", "ΠΡΟΣΩΡΙΝΗ ΤΟΠΟΘΕΤΗΣΗ",
                                     "ΑΠΟΣΠΑΣΗ",      "ΔΙΑΘΕΣΗ",  "ΑΝΑΠΛΗΡΩΤΗΣ",
                                     "ΩΡΟΜΙΣΘΙΟΣ"};
const char* const kPrefectures[] = {"ΑΙΤΩΛΟΑΚΑΡΝΑΝΙΑ", "ΑΧΑΪΑ",    "ΕΒΡΟΣ",    "ΚΕΡΚΥΡΑ", "ΛΑΣΙΘΙ",
                                    "ΔΩΔΕΚΑΝΗΣΑ",      "ΙΩΑΝΝΙΝΑ", "ΚΥΚΛΑΔΕΣ", "ΦΛΩΡΙΝΑ"};
const char* const kSchools[] = {"Α - ΑΙΤΩΛΙΚΟ",        "ΓΕΛ ΚΑΛΑΒΡΥΤΩΝ",  "2ο ΓΥΜΝΑΣΙΟ",
                                "ΓΥΜΝΑΣΙΟ ΣΑΜΟΘΡΑΚΗΣ", "ΕΠΑΛ ΙΕΡΑΠΕΤΡΑΣ", "ΓΕΛ ΚΑΡΠΑΘΟΥ",
                                "ΜΟΥΣΙΚΟ ΣΧΟΛΕΙΟ",     "ΓΥΜΝΑΣΙΟ ΝΑΞΟΥ",  "ΓΕΛ ΑΜΥΝΤΑΙΟΥ"};

std::string Number(unsigned value) {
    return tesvo::FormatUnsigned(value);
}

// Draws happen in a fixed order (type, branch, school, m, d, p, tesvo); reordering them shifts
// every later value in the file.
void AddUnit(tesvo::XmlElement& period, Random& random) {
    tesvo::XmlElement* unit = period.AddChildFromText("<test />");
    unit->AddAttribute("t", random.Pick(kServiceTypes));
    // Mostly picked from the catalogue ("prefecture - school "), sometimes typed by hand.
    std::string school;
    // One draw in five (the value 0) takes the hand-typed form, such as "Σχολείο & Γυμνάσιο 7";
    // the catalogue form ends with a space.
    if (random.Between(0, 4) != 0)
        school = std::string(random.Pick(kPrefectures)) + " - " + random.Pick(kSchools) + " ";
    else
        school = std::string("Σχολείο & Γυμνάσιο ") + Number(random.Between(1, 9));
    unit->AddAttribute("s", school);
    unit->AddAttribute("m", Number(random.Between(0, 12)));
    unit->AddAttribute("d", Number(random.Between(0, 29)));
    unit->AddAttribute("p", Number(random.Between(1, 5)));
    unit->AddAttribute("tesvo", Number(random.Between(1, 12)));
}

// Each teacher gets 10 to 30 consecutive periods from a first year of 1980 to 2000, each with 1 to
// 3 units, on average 20 periods of 2 units.
void AddTeacher(tesvo::XmlElement& root, Random& random) {
    tesvo::XmlElement* teacher = root.AddChildFromText("<u />");
    teacher->AddAttribute("n",
                          std::string(random.Pick(kSurnames)) + " " + random.Pick(kFirstNames));
    teacher->AddAttribute("married", Number(random.Between(0, 1)));
    teacher->AddAttribute("kids", Number(random.Between(0, 4)));
    teacher->AddAttribute("syn", Number(random.Between(0, 1)));
    const unsigned periods = random.Between(10, 30);
    const unsigned firstYear = random.Between(1980, 2000);
    for (unsigned i = 0; i < periods; ++i) {
        const unsigned year = firstYear + i;
        tesvo::XmlElement* period = teacher->AddChildFromText("<y />");
        // One period in four is named as a span, e.g. year 1995 gives "1995-1996"; the rest give
        // just "1995".
        period->AddAttribute("n", random.Between(0, 3) == 0 ? Number(year) + "-" + Number(year + 1)
                                                            : Number(year));
        const unsigned units = random.Between(1, 3);
        for (unsigned k = 0; k < units; ++k)
            AddUnit(*period, random);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tesvo-bench-generate FILE TEACHERS [SEED]\n");
        return 2;
    }
    // A zero or negative count skips the loop and writes a root with no teachers.
    const int teachers = tesvo::ParseInt32(argv[2]);
    // Without a third argument the seed is 2011.
    const uint64_t seed = argc > 3 ? static_cast<uint64_t>(tesvo::ParseInt32(argv[3])) : 2011;
    // Seed and count are mixed, e.g. seed 2011 with 100 teachers starts at 2011006133, so changing
    // the count changes every teacher, not only how many.
    Random random(seed * 1000003u + static_cast<uint64_t>(teachers));
    tesvo::XmlDocument document("", tesvo::XmlDocument::FromText);
    for (int i = 0; i < teachers; ++i)
        AddTeacher(*document.GetRoot(), random);
    // Only a return of 1 counts as saved; failure exits with 1, apart from 2 for wrong usage.
    if (document.Save(tesvo::PathFromUtf8(argv[1])) != 1) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
