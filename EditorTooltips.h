#pragma once

#include <span>

// The explanatory tooltips of the editor: every control bound to one of
// these parameters shows the row's text instead of the parameter's name.
struct EditorTooltip {
    int tag;
    const char* text;
};

std::span<const EditorTooltip> editorTooltipTable();
