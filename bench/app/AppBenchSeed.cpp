// Makes the data of one `make bench-app` run twice over, for the two programs it compares: a
// Tallibo home folder whose store holds two accounts (Home in USD, the default, and Bank in EUR)
// and ROWS transactions, and a HomeBank file with the same accounts and the same transactions.
// The rows are those of the other benchmarks: incomes and expenses in turn, amounts 1 to 97,
// category Food, every fifth in Bank, dated evenly over the three years before today.
//
//   app-bench-seed ROWS TALLIBO_HOME HOMEBANK_FILE
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/Paths.h"

#include "bench/BenchStore.h"

namespace {

constexpr double kSecondsPerDay = 86400;
constexpr double kYears = 3;
// GLib's day number of 1970-01-01 (day 1 is 1 January of year 1), which HomeBank files count in.
constexpr long kJulianDayOfUnixEpoch = 719163;

struct Row {
    bool income;
    int amount;
    double date;
    bool inBank;
};

// The i-th of `count` rows as bench::insertTransactions makes it.
Row rowAt(int i, int count, double start, double end)
{
    double step = (end - start) / count;
    return { i % 2 == 1, i % 97 + 1, start + step * i, i % 5 == 4 };
}

void writeHomeBankFile(const std::filesystem::path& path, int count, double start, double end)
{
    std::ofstream out(path, std::ios::trunc);
    out << "<?xml version=\"1.0\"?>\n<homebank v=\"1.3\" d=\"050602\">\n"
        << "<properties title=\"Tallibo bench\" curr=\"1\"/>\n"
        << "<cur key=\"1\" flags=\"0\" iso=\"USD\" name=\"US Dollar\" symb=\"$\" syprf=\"1\" dchar=\".\" "
           "gchar=\",\" frac=\"2\" rate=\"0\" mdate=\"0\"/>\n"
        << "<cur key=\"2\" flags=\"0\" iso=\"EUR\" name=\"Euro\" symb=\"€\" syprf=\"0\" dchar=\",\" "
           "gchar=\" \" frac=\"2\" rate=\"1\" mdate=\"0\"/>\n"
        << "<account key=\"1\" pos=\"1\" type=\"1\" curr=\"1\" name=\"Home\" initial=\"0\"/>\n"
        << "<account key=\"2\" pos=\"2\" type=\"1\" curr=\"2\" name=\"Bank\" initial=\"0\"/>\n"
        << "<cat key=\"1\" name=\"Food\"/>\n";
    for (int i = 0; i < count; ++i) {
        auto row = rowAt(i, count, start, end);
        long day = kJulianDayOfUnixEpoch + long(std::floor(row.date / kSecondsPerDay));
        out << "<ope date=\"" << day << "\" amount=\"" << (row.income ? row.amount : -row.amount) << "\" account=\""
            << (row.inBank ? 2 : 1) << "\" category=\"1\"/>\n";
    }
    out << "</homebank>\n";
    if (!out) {
        std::fprintf(stderr, "app-bench-seed: could not write %s\n", path.c_str());
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: app-bench-seed ROWS TALLIBO_HOME HOMEBANK_FILE\n");
        return 2;
    }
    int count = std::atoi(argv[1]);
    setenv("TALLIBO_HOME", argv[2], 1);
    double now = double(std::time(nullptr));
    double start = now - kYears * 365 * kSecondsPerDay;
    double end = now - kSecondsPerDay;

    auto documents = base::Paths::ensurePrivateFolder(base::Paths::documents());
    {
        auto context = bench::openPurseAppStore(documents / "PurseApp.sqlite");
        auto home = bench::insertDefaultAccount(*context, "Home", "USD");
        auto bank = bench::insertAccount(*context, "Bank", "EUR");
        if (count > 0)
            bench::insertTransactions(*context, count, start, end, home, bank);
        else if (!context->save())
            std::abort();
    }
    writeHomeBankFile(argv[3], count, start, end);
    return 0;
}
