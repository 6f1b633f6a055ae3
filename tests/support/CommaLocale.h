#pragma once

#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale>
#include <string>

// Switches the C locale to de_DE.UTF-8 and the C++ global locale to comma
// decimals, and puts both back however the test ends. ok is true only when
// printf then writes a decimal comma; the German locale may be missing
// (make test generates it).
class CommaLocale {
public:
    CommaLocale()
        : mC(std::setlocale(LC_ALL, nullptr))
        , mCpp(std::locale::global(std::locale(std::locale::classic(), new CommaPoint)))
    {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {
            char probe[8];
            std::snprintf(probe, sizeof probe, "%.1f", 0.5);
            ok = std::strcmp(probe, "0,5") == 0;
        }
    }
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, mC.c_str());
        std::locale::global(mCpp);
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool ok = false;
    // For ASSERT_TRUE(locale.ok) << CommaLocale::kNotInEffect.
    static constexpr const char* kNotInEffect = "the de_DE.UTF-8 locale did not take effect: make test sets it up";

private:
    struct CommaPoint : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    std::string mC;
    std::locale mCpp;
};
