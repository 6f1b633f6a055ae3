#include "FltkFileFilter.h"

#include <gtest/gtest.h>

TEST(FltkFilter, ExtensionListsGiveChooserFilters)
{
    const struct {
        const char* extensions;
        const char* filter;
    } cases[] = {
        {"kx bgp fxp", "Program files\t*.{kx,bgp,fxp}\nAll files\t*"},
        {"csv", "CSV files\t*.csv\nAll files\t*"},
        {"", ""},
        {"kx  fxp", "Program files\t*.{kx,fxp}\nAll files\t*"},
        {"   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileFilter(c.extensions), c.filter) << '"' << c.extensions << '"';
}
