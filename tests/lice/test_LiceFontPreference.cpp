// The editor's metric families against a fontconfig that ranks another family
// first for their names, with the metric clone installed and with it hidden.
// Each configuration is the test's own and runs in a probe process of its
// own, so neither the machine's fonts nor this process's font cache decide.

#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kMetricFamilies[] = {"Helvetica", "Arial"};
// Installed with the metric clone (fonts-liberation2), and a family nobody
// would mistake for it.
constexpr const char* kPreferred = "Liberation Mono";
constexpr const char* kPreferredFile = "LiberationMono-";
constexpr const char* kCloneFile = "LiberationSans-";

// The machine's configuration, with the preferred family first for the
// metric families' own names (not for the names that alias to them, such as
// the clone's), and optionally without the clone.
std::string configText(bool hideClone)
{
    std::string text = "<?xml version=\"1.0\"?>\n"
                       "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                       "<fontconfig>\n"
                       "  <include ignore_missing=\"no\">/etc/fonts/fonts.conf</include>\n";
    for (const char* family : kMetricFamilies)
        text += std::string("  <match target=\"pattern\">\n") + "    <test name=\"family\" qual=\"first\"><string>" +
                family + "</string></test>\n" +
                "    <edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>" + kPreferred +
                "</string></edit>\n" + "  </match>\n";
    if (hideClone)
        text += "  <selectfont><rejectfont><pattern>\n"
                "    <patelt name=\"family\"><string>Liberation Sans</string></patelt>\n"
                "  </pattern></rejectfont></selectfont>\n";
    return text + "</fontconfig>\n";
}

std::string key(const std::string& family, bool bold, bool italic)
{
    return family + (bold ? " bold" : "") + (italic ? " italic" : "");
}

// What the probe printed: files by key(), and the font layer's advice lines.
struct ProbeRun {
    std::map<std::string, std::string> plain;
    std::map<std::string, std::string> resolved;
    std::vector<std::string> advice;
    std::string output;
    int status = -1;
};

ProbeRun runProbe(const std::string& configFile)
{
    ProbeRun run;
    ScopedEnvironment config("FONTCONFIG_FILE", configFile.c_str());
    FILE* pipe = popen(ZV_FONT_PROBE, "r");
    if (!pipe)
        return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    run.status = pclose(pipe);
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("font \"", 0) == 0) {
            run.advice.push_back(line);
            continue;
        }
        std::istringstream fields(line);
        std::string kind, family, bold, italic, file;
        std::getline(fields, kind, '\t');
        std::getline(fields, family, '\t');
        std::getline(fields, bold, '\t');
        std::getline(fields, italic, '\t');
        std::getline(fields, file);
        (kind == "plain" ? run.plain : run.resolved)[key(family, bold == "1", italic == "1")] = file;
    }
    return run;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const char* styleName(bool bold, bool italic)
{
    return bold ? (italic ? "BoldItalic" : "Bold") : (italic ? "Italic" : "Regular");
}

} // namespace

TEST(LiceFonts, MetricFamiliesTakeTheCloneWhateverFontconfigPrefers)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const struct {
        const char* name;
        bool hideClone;
    } cases[] = {{"installed", false}, {"hidden", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("metric clone ") + c.name);
        const std::string configFile = dir.file(std::string(c.name) + ".conf");
        std::ofstream(configFile) << configText(c.hideClone);
        const ProbeRun run = runProbe(configFile);
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
        ASSERT_EQ(run.resolved.size(), 8u) << run.output;

        // The configuration took effect, and a fallback to the named family
        // differs from what fontconfig gives for the clone's name.
        const std::string cloneByName = run.plain.at("Liberation Sans");
        ASSERT_EQ(contains(cloneByName, kCloneFile), !c.hideClone) << cloneByName;
        ASSERT_FALSE(contains(cloneByName, kPreferredFile)) << cloneByName;
        for (const char* family : kMetricFamilies)
            for (const bool bold : {false, true})
                for (const bool italic : {false, true}) {
                    const std::string k = key(family, bold, italic);
                    const std::string& plain = run.plain.at(k);
                    const std::string& resolved = run.resolved.at(k);
                    ASSERT_TRUE(contains(plain, kPreferredFile)) << k << ": fontconfig gives " << plain;
                    if (c.hideClone)
                        EXPECT_EQ(resolved, plain) << k;
                    else
                        EXPECT_TRUE(contains(resolved, kCloneFile + std::string(styleName(bold, italic)) + "."))
                            << k << " resolved to " << resolved;
                }

        std::vector<std::string> advice;
        if (c.hideClone)
            for (const char* family : kMetricFamilies)
                advice.push_back(std::string("font \"") + family + "\" resolved to " + run.plain.at(family) +
                                 "; install fonts-liberation2 for the editor's metrics");
        EXPECT_EQ(run.advice, advice) << "advice once for each family, and only when the clone is missing";
    }
}
