#pragma once

#include "IGraphicsStructs.h"

#include <span>
#include <string>

class IGraphics;

// One picture of the editor: its identifier, its file below the image folder
// and the number of frames stacked in it.
struct EditorImage {
    int id;
    const char* file;
    int frames;
};

// The folder of every editor picture, relative to the resource root.
inline constexpr const char* kEditorImageFolder = "resources/img/kraxwerke/";

// The identifiers of the frame; the units name theirs in their builders.
enum EditorImageId : int {
    kImageWordmark = 10001,
    kImageBackground = 10008,
    kImagePanel = 10009,
    kImageAboutTab = 10012,
    kImageScopeTab = 10013,
    kImagePlugTab = 10014,
    kImageBadge = 10018,
};

// Every picture of the editor, by rising identifier.
std::span<const EditorImage> editorImageCatalogue();
// Null for an identifier outside the catalogue.
const EditorImage* findEditorImage(int id);
// The path the graphics object resolves under its resource root.
std::string editorImagePath(const EditorImage& image);
// The picture of the identifier with its frames. An unknown identifier is a
// programming error (a debug assertion) and, like a missing or unreadable
// file, gives an empty image, which its controls do not draw.
IBitmap loadEditorImage(IGraphics& graphics, int id);
