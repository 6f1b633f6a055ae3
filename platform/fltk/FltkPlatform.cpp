#include "FltkPlatform.h"

#include "FileDialogLoop.h"
#include "FltkEditorView.h"
#include "FltkFileFilter.h"
#include "FltkMenu.h"
#include "FltkWidgets.h"
#include "IGraphics.h"
#include "UrlOpener.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

Fl_Color toFlColor(const IColor& color)
{
    auto channel = [](int v) { return static_cast<uchar>(std::clamp(v, 0, 255)); };
    return fl_rgb_color(channel(color.R), channel(color.G), channel(color.B));
}

} // namespace

// The in-place entry: Enter commits, Escape or losing the focus cancels. It
// consumes its Escape, so the window never sees it.
class FltkTextEntry : public Fl_Input {
public:
    FltkTextEntry(IGraphics& graphics, int x, int y, int w, int h) : Fl_Input(x, y, w, h), mGraphics(graphics) {}

    // Answered: nothing more reaches the graphics object.
    void finish() { mFinished = true; }

    int handle(int event) override
    {
        if (mFinished)
            return event == FL_KEYBOARD ? 1 : Fl_Input::handle(event);
        FltkDispatchScope scope;
        if (event == FL_KEYBOARD) {
            const int key = Fl::event_key();
            if (key == FL_Enter || key == FL_KP_Enter) {
                mGraphics.CommitTextEntry(value());
                return 1;
            }
            if (key == FL_Escape) {
                mGraphics.CancelTextEntry();
                return 1;
            }
        }
        if (event == FL_UNFOCUS) {
            Fl_Input::handle(event);
            mGraphics.CancelTextEntry();
            return 1;
        }
        return Fl_Input::handle(event);
    }

private:
    IGraphics& mGraphics;
    bool mFinished = false;
};

// Marks a menu or dialog and counts the ticks that ran while it was open.
class FltkPlatform::ModalScope {
public:
    explicit ModalScope(FltkPlatform& platform) : mPlatform(platform), mStart(platform.mView.ticks())
    {
        mPlatform.mModalRan = true;
    }
    ~ModalScope()
    {
        mPlatform.mLastModalTicks = mPlatform.mView.ticks() - mStart;
        forgetReleasedButtons();
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    // The desktop's file dialog runs a loop of its own, and the release of
    // the click that opened it never reaches FLTK, which then takes the
    // button as held on the view and turns every move into a drag to it:
    // hovering and tooltips stopped until the next click. When the X server
    // says no button is down, FLTK lets go of the view.
    static void forgetReleasedButtons()
    {
        if (!fl_display || (Fl::event_buttons() == 0 && !Fl::pushed()))
            return;
        Window root = 0;
        Window child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(fl_display, RootWindow(fl_display, fl_screen), &root, &child, &rootX, &rootY, &x, &y,
                           &mask))
            return;
        if (mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask))
            return;
        Fl::pushed(nullptr);
    }

    FltkPlatform& mPlatform;
    long mStart;
};

FltkPlatform::FltkPlatform(FltkEditorView& view) : mView(view) {}

FltkPlatform::~FltkPlatform() = default;

std::optional<PopupChoice> FltkPlatform::popupMenu(IGraphics& /*graphics*/, IPopupMenu& menu, const IRECT& rect,
                                                   int pointerX, int pointerY)
{
    FltkMenu items(menu);
    ModalScope modal(*this);
    // FLTK places menus in window coordinates.
    const int x = mView.x(), y = mView.y();
    const Fl_Menu_Item* picked = nullptr;
    if (!rect.Empty() && rect.H() <= kPulldownMaxHeight)
        picked = items.pulldown(x + rect.L, y + rect.T, rect.W(), rect.H());
    else
        picked = items.popup(x + pointerX, y + pointerY);
    return FltkMenu::choiceOf(picked);
}

void FltkPlatform::beginTextEntry(IGraphics& graphics, const TextEntryRequest& request)
{
    endTextEntry(graphics);
    const IText& style = request.style;
    const Fl_Font font = style.mStyle == IText::kStyleBold ? FL_HELVETICA_BOLD : FL_HELVETICA;
    const int size = std::max(style.mSize, 1);
    fl_font(font, size);
    const int w = std::max(request.rect.W(), kEntryMinWidth);
    const int h = std::max(request.rect.H(), fl_height() + kEntryExtraHeight);

    Fl_Group* current = Fl_Group::current();
    Fl_Group::current(nullptr);
    auto* entry = new FltkTextEntry(graphics, mView.x() + request.rect.L, mView.y() + request.rect.T, w, h);
    Fl_Group::current(current);
    entry->box(FL_FLAT_BOX);
    entry->textfont(font);
    entry->textsize(size);
    entry->color(toFlColor(style.mTextEntryBGColor));
    entry->textcolor(toFlColor(style.mTextEntryFGColor));
    entry->cursor_color(toFlColor(style.mTextEntryFGColor));
    if (request.maxLength > 0)
        entry->maximum_size(request.maxLength);
    entry->value(request.initial.c_str());
    // The whole text selected, so typing replaces it.
    entry->position(entry->size(), 0);
    mView.add(entry);
    mEntry = entry;
    entry->take_focus();
    entry->redraw();
}

void FltkPlatform::endTextEntry(IGraphics& /*graphics*/)
{
    FltkTextEntry* entry = mEntry;
    if (!entry)
        return;
    mEntry = nullptr;
    entry->finish();
    destroyWidget(entry);
}

bool FltkPlatform::entryContains(int x, int y) const
{
    return mEntry && x >= mEntry->x() && x < mEntry->x() + mEntry->w() && y >= mEntry->y() &&
           y < mEntry->y() + mEntry->h();
}

std::string FltkPlatform::promptForFile(IGraphics& /*graphics*/, EFileAction action, const std::string& path,
                                        const std::string& folder, const std::string& extensions)
{
    // One for the process: every editor's prompts open where the last file
    // of their kind was.
    static PromptFolders folders;
    const bool save = action == kFileSave;
    Fl_Native_File_Chooser chooser(save ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE
                                        : Fl_Native_File_Chooser::BROWSE_FILE);
    chooser.title(save ? "Save" : "Open");
    if (save)
        chooser.options(Fl_Native_File_Chooser::SAVEAS_CONFIRM | Fl_Native_File_Chooser::NEW_FOLDER);
    const std::string startFolder = folders.startFolder(extensions, folder, path);
    chooser.directory(startFolder.c_str());
    // A full path names the file as well.
    const auto slash = path.rfind('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!fileName.empty())
        chooser.preset_file(fileName.c_str());
    const std::string filter = fileFilter(extensions, save ? FilePrompt::save : FilePrompt::open);
    if (!filter.empty())
        chooser.filter(filter.c_str());

    ModalScope modal(*this);
    FileDialogLoop::Scope loop;
    switch (chooser.show()) {
    case 0: {
        const std::string typed = chooser.filename() ? chooser.filename() : "";
        const std::string chosen = save ? savedPath(typed, extensions, chooser.filter_value()) : typed;
        // The chooser asked about the name as typed, not the one with the
        // extension added.
        std::error_code error;
        if (chosen != typed && std::filesystem::exists(chosen, error) &&
            fl_choice("%s\n%s", "Cancel", "Replace", nullptr, Fl_Native_File_Chooser::file_exists_message,
                      chosen.c_str()) != 1)
            return "";
        if (!chosen.empty())
            folders.remember(extensions, chosen);
        return chosen;
    }
    case -1:
        std::printf("file dialog failed: %s\n", chooser.errmsg() ? chooser.errmsg() : "");
        std::fflush(stdout);
        return "";
    default:
        return "";
    }
}

bool FltkPlatform::openURL(IGraphics& /*graphics*/, const std::string& url, const std::string& /*title*/)
{
    return openUrlInBrowser(url);
}

void FltkPlatform::showTooltip(IGraphics& /*graphics*/, const IRECT& rect, std::string text)
{
    const int next = 1 - mShownTooltip;
    mTooltips[next] = std::move(text);
    Fl_Tooltip::enter_area(&mView, mView.x() + rect.L, mView.y() + rect.T, rect.W(), rect.H(),
                           mTooltips[next].c_str());
    mShownTooltip = next;
}

void FltkPlatform::hideTooltip(IGraphics& /*graphics*/)
{
    // An empty text hides the tip; only ours, never another widget's.
    if (Fl_Tooltip::current() == &mView)
        Fl_Tooltip::enter_area(&mView, 0, 0, 0, 0, "");
}

void FltkPlatform::invalidate(IGraphics& /*graphics*/, const std::vector<IRECT>& rects)
{
    for (const IRECT& r : rects)
        mView.damage(FL_DAMAGE_USER1, mView.x() + r.L, mView.y() + r.T, r.W(), r.H());
}

void FltkPlatform::beforeTick(IGraphics& /*graphics*/) {}

bool FltkPlatform::takeModalRan()
{
    const bool ran = mModalRan;
    mModalRan = false;
    return ran;
}
