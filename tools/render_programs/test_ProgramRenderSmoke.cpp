// The review tool end to end: two programs rendered into a fresh folder and
// their files read back by sox.

#include "SoxTools.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using SoxTools::quote;

// Fields of one CSV line; quoted fields may hold commas and doubled quotes.
std::vector<std::string> csvFields(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool inQuotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuotes && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ',' && !inQuotes) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Summary rows by index, each as column name -> text.
std::map<int, std::map<std::string, std::string>> readSummary(const std::string& path)
{
    std::istringstream in(readText(path));
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = csvFields(line);
    std::map<int, std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = csvFields(line);
        std::map<std::string, std::string> row;
        for (std::size_t k = 0; k < header.size() && k < fields.size(); ++k)
            row[header[k]] = fields[k];
        rows[std::stoi(fields[0])] = row;
    }
    return rows;
}

bool isPng(const std::string& path)
{
    const std::vector<unsigned char> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const std::vector<unsigned char> bytes = readFile(path);
    return bytes.size() > signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

// The largest magnitude, of either sign: a clipped output need not be
// symmetric.
double soxPeakMagnitude(const TempDir& dir, const std::string& wav)
{
    const std::string out = dir.file("stat.txt");
    if (!SoxTools::run("sox " + quote(wav) + " -n stat 2>&1 | cat >" + quote(out)))
        return -1.0;
    const std::string text = readText(out);
    double peak = -1.0;
    for (const std::string label : {"Maximum amplitude:", "Minimum amplitude:"}) {
        const std::size_t at = text.find(label);
        if (at == std::string::npos)
            return -1.0;
        peak = std::max(peak, std::fabs(std::stod(text.substr(at + label.size()))));
    }
    return peak;
}

struct Expected {
    int index;
    const char* stem; // number and slug of the name
    bool lowView;
};

TEST(ProgramRenderSmoke, RendersAndSummarises)
{
    ASSERT_TRUE(SoxTools::haveSox()) << "sox is missing: make test installs it (scripts/debian-packages.txt)";
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string review = dir.file("review");
    ASSERT_TRUE(SoxTools::run(quote(ZV_RENDER_PROGRAMS) + " --only 0,118 --out " + quote(review) + " >/dev/null"));

    const auto rows = readSummary(review + "/summary.csv");
    ASSERT_EQ(rows.size(), 2u);
    // The apostrophe of "Jorry's" becomes a hyphen and reaches sox intact in
    // the picture's title.
    for (const Expected& e : {Expected{0, "000-basic-bass-drum-1", true}, Expected{118, "118-jorry-s-happy-chord", false}}) {
        SCOPED_TRACE(e.stem);
        const std::string stem = review + "/" + e.stem;
        EXPECT_EQ(SoxTools::soxi(dir, "-r", stem + ".wav"), "44100");
        EXPECT_EQ(SoxTools::soxi(dir, "-c", stem + ".wav"), "2");
        EXPECT_EQ(SoxTools::soxi(dir, "-D", stem + ".wav"), "6.000000");
        EXPECT_TRUE(isPng(stem + ".png"));
        EXPECT_EQ(isPng(stem + "-low.png"), e.lowView);

        ASSERT_EQ(rows.count(e.index), 1u);
        const auto& row = rows.at(e.index);
        EXPECT_EQ(row.at("level"), "plugin");
        double loudest = 0.0;
        for (const char* column : {"a_peak_dbfs", "b_peak_dbfs", "c_peak_dbfs"})
            loudest = std::max(loudest, std::pow(10.0, std::stod(row.at(column)) / 20.0));
        EXPECT_NEAR(soxPeakMagnitude(dir, stem + ".wav"), 0.25 * loudest, 1e-5);
    }
}

} // namespace
