#pragma once

#include <clocale>
#include <locale>
#include <string>

// Switches the C locale to de_DE.UTF-8 and the C++ global locale to comma
// decimals, and puts both back however the test ends. ok is false when the
// German locale is missing (make test generates it).
class CommaLocale {
public:
    CommaLocale()
        : mC(std::setlocale(LC_ALL, nullptr))
        , mCpp(std::locale::global(std::locale(std::locale::classic(), new CommaPoint)))
    {
        ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, mC.c_str());
        std::locale::global(mCpp);
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool ok = false;

private:
    struct CommaPoint : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    std::string mC;
    std::locale mCpp;
};
