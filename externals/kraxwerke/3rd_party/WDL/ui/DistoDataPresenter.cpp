/*
 * Builds the distortion type menu's model from one static table and answers lookups in it. The
 * constructor runs init(), which puts the first row into the presenter's own items and each
 * further row into a section it owns. Each section records how many items precede it, which lets
 * getIndex turn a local index into a menu-wide one.
 */
#include "DistoDataPresenter.h"

#include <cstdio>
#include <initializer_list>
#include <iterator>

namespace Kraxwerke {

namespace {

using namespace Types;

// The name of a value that names no type.
constexpr const char* kUnknownTypeName = "Distortion";

// Row order fixes both the submenu order and the positions that init() computes.
struct SectionRow {
    const char* name;
    std::initializer_list<eDistortionType> types;
};

// The top level first, then the submenus, each in the order shown.
const SectionRow kSectionRows[] = {
    { "Basic Section",
        { kDistoLinear, kDistoCompressor, kDistoSoftKneeCompressor, kDistoLimiter, kDistoSoftKneeLimiter,
            kDistoWarmSaturation, kDistoClassicSaturation, kDistoSoftTube, kDistoTube, kDistoTransistor,
            kDistoHardOverload, kDistoFullClip } },
    { "Fuzzy", { kDistoFuzzDrive1 } },
    { "Hardcore",
        { kDistoHardcoreFuzz1, kDistoHardcoreFuzz2, kDistoHardcoreFuzz3, kDistoHardcoreFuzz4, kDistoTarvelFuzz,
            kDistoRavlokFuzz1, kDistoRavlokFuzz2 } },
    { "Industrial", { kDistoIndustrialFuzz1 } },
    { "Crunchy",
        { kDistoBigBadDrive, kDistoBigFatDrive, kDistoMadCat, kDistoViciousViper, kDistoAssKicking,
            kDistoTigersBlood } },
    { "Experimental",
        { kDistoTyphoonFuzz, kDistoSigmoid1Drive, kDistoSigmoid2Drive, kDistoSigmoid3Drive, kDistoKraxwerkeDrive1,
            kDistoKraxwerkeDrive2, kDistoKraxwerkeDrive3, kDistoKraxwerkeDrive4, kDistoInvertAndDrive } },
    { "Noisy", { kDistoGrimmtockFuzz1, kDistoGrimmtockFuzz2, kDistoGrimmtockFuzz3 } },
    { "Producer's", { kDistoGabberHeritage, kDistoQuorrash, kDistoThrashcore } },
};

// Guards the name table, because callers may cast any number to the enum.
bool namesType(int value) { return value >= 0 && value < kNumDistortionTypes; }

void fill(DistoDataSection& section, const SectionRow& row, int position)
{
    section.name = row.name;
    section.position = position;
    for (const eDistortionType type : row.types)
        section.items.emplace_back(type);
}

} // namespace

DistoDataItem::DistoDataItem(Types::eDistortionType itemType)
    : type(itemType)
    , name(namesType(itemType) ? kDistortionTypeNames[itemType] : kUnknownTypeName)
{
}

std::string DistoDataItem::getName() const { return DistoDataPresenter::getDistoItemName(type); }

int DistoDataSection::hasItem(Types::eDistortionType itemType) const
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].type == itemType)
            return static_cast<int>(i);
    return -1;
}

DistoDataPresenter::DistoDataPresenter()
{
    name = kSectionRows[0].name;
    position = 0;
    init();
}

void DistoDataPresenter::init()
{
    // Appends to items, so a second run would list the types twice.
    fill(*this, kSectionRows[0], 0);
    int first = static_cast<int>(items.size());
    // first is the running item count: the top level has 12, so "Fuzzy" starts at 12 and
    // "Hardcore" at 13.
    for (std::size_t s = 1; s < std::size(kSectionRows); ++s) {
        auto section = std::make_unique<DistoDataSection>();
        fill(*section, kSectionRows[s], first);
        first += static_cast<int>(section->items.size());
        sections.push_back(std::move(section));
    }
}

std::string DistoDataPresenter::getDistoItemName(Types::eDistortionType itemType)
{
    // The number comes from the enum value, not the menu place, so numbers in a menu need not be
    // consecutive.
    const DistoDataItem item(itemType);
    char text[96];
    // Widening before the + 1 avoids int overflow at the largest value; a name too long for the
    // buffer is cut.
    std::snprintf(text, sizeof(text), "%02lld: %s", static_cast<long long>(itemType) + 1, item.name.c_str());
    return text;
}

int DistoDataPresenter::getNumberOfItems() const
{
    int count = static_cast<int>(items.size());
    for (const auto& section : sections)
        count += static_cast<int>(section->items.size());
    return count;
}

const DistoDataSection* DistoDataPresenter::getSection(int number) const
{
    return number >= 0 && number < getSectionCount() ? sections[static_cast<std::size_t>(number)].get() : nullptr;
}

// Adds the local index to the section's start: kDistoRavlokFuzz1 is item 5 of "Hardcore", so 13 +
// 5 = 18.
int DistoDataPresenter::getIndex(Types::eDistortionType itemType) const
{
    const int own = hasItem(itemType);
    if (own >= 0)
        return own;
    for (const auto& section : sections) {
        const int j = section->hasItem(itemType);
        if (j >= 0)
            return section->position + j;
    }
    // One past the last valid place, so callers must check before using it as an index.
    return getNumberOfItems();
}

} // namespace Kraxwerke
