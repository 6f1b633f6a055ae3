/*
 * Answers the graphics object's platform calls from a queue of scripted answers and logs them, so
 * a test needs no window. Test code queues answers first; a menu or file call then logs itself,
 * runs a tick and the modal hook, and only afterwards takes its answer from the front of the
 * queue. Text entries take their answer at once but hold it until beforeTick() hands it back to
 * the graphics object. Order matters throughout, because an answer of the wrong kind stays at the
 * front and blocks those behind it.
 */
#include "HeadlessPlatform.h"

#include "IGraphics.h"
#include "IPopupMenu.h"

#include <algorithm>
#include <utility>

namespace {

// Copies the menu level by level, so the log keeps what was shown even if the menu changes later.
// The root has depth 0.
std::vector<HeadlessPlatform::MenuItemSnapshot> snapshotOf(const IPopupMenu& menu, int depth)
{
    std::vector<HeadlessPlatform::MenuItemSnapshot> items;
    for (int i = 0; i < menu.NItems(); ++i) {
        const IPopupMenu::Item* item = menu.GetItem(i);
        HeadlessPlatform::MenuItemSnapshot shot;
        shot.text = menu.GetItemDisplayText(i);
        shot.checked = item->GetChecked();
        shot.separator = item->IsSeparator();
        shot.submenu = item->GetSubmenu() != nullptr;
        // The depth limit ends the recursion even if a menu contains itself; an item at the limit
        // keeps its submenu flag but lists no items.
        if (item->GetSubmenu() && depth < IPopupMenu::kMaxDepth)
            shot.items = snapshotOf(*item->GetSubmenu(), depth + 1);
        items.push_back(std::move(shot));
    }
    return items;
}

} // namespace

std::vector<HeadlessPlatform::MenuItemSnapshot> HeadlessPlatform::snapshot(const IPopupMenu& menu)
{
    return snapshotOf(menu, 0);
}

// Texts are compared with GetText(), not with the display text a snapshot holds, so a path must
// leave out any numbering prefix.
void HeadlessPlatform::chooseMenuItem(std::vector<std::string> textPath)
{
    mScript.push_back({.kind = AnswerKind::MenuTexts, .texts = std::move(textPath)});
}

void HeadlessPlatform::chooseMenuIndex(std::vector<int> indexPath)
{
    mScript.push_back({.kind = AnswerKind::MenuIndices, .indices = std::move(indexPath)});
}

void HeadlessPlatform::dismissMenu()
{
    mScript.push_back({.kind = AnswerKind::MenuDismiss});
}

void HeadlessPlatform::chooseFile(std::string path)
{
    mScript.push_back({.kind = AnswerKind::File, .text = std::move(path)});
}

void HeadlessPlatform::enterText(std::string text)
{
    mScript.push_back({.kind = AnswerKind::Text, .text = std::move(text)});
}

void HeadlessPlatform::cancelTextEntry()
{
    mScript.push_back({.kind = AnswerKind::TextCancel});
}

void HeadlessPlatform::answerURL(bool opened)
{
    mScript.push_back({.kind = AnswerKind::URL, .opened = opened});
}

// Returns copies, which stay valid after clearLog().
std::vector<HeadlessPlatform::Call> HeadlessPlatform::calls(CallKind kind) const
{
    std::vector<Call> found;
    std::copy_if(mLog.begin(), mLog.end(), std::back_inserter(found), [kind](const Call& c) { return c.kind == kind; });
    return found;
}

std::optional<HeadlessPlatform::Answer> HeadlessPlatform::take(std::initializer_list<AnswerKind> kinds,
                                                               const char* what)
{
    // Only the front is looked at. With a file answer in front, a menu call is recorded as
    // unscripted and the file answer waits for the next file prompt.
    if (!mScript.empty() && std::find(kinds.begin(), kinds.end(), mScript.front().kind) != kinds.end()) {
        Answer answer = std::move(mScript.front());
        mScript.pop_front();
        return answer;
    }
    mUnscripted.emplace_back(what);
    return std::nullopt;
}

void HeadlessPlatform::modalTick(IGraphics& graphics)
{
    graphics.tick();
    if (onModal)
        onModal(graphics);
}

std::optional<PopupChoice> HeadlessPlatform::popupMenu(IGraphics& graphics, IPopupMenu& menu, const IRECT& rect,
                                                       int /*pointerX*/, int /*pointerY*/)
{
    // Logged before the tick and the hook, which may change the menu or queue the answer taken
    // below.
    mLog.push_back({.kind = CallKind::Menu, .menu = snapshot(menu), .rect = rect});
    modalTick(graphics);
    const std::optional<Answer> answer =
        take({AnswerKind::MenuTexts, AnswerKind::MenuIndices, AnswerKind::MenuDismiss}, "menu");
    if (!answer || answer->kind == AnswerKind::MenuDismiss)
        return std::nullopt;

    // Follow the path level by level; a path that names no choosable item
    // dismisses the menu, as a click beside it would.
    IPopupMenu* current = &menu;
    const size_t steps = answer->kind == AnswerKind::MenuTexts ? answer->texts.size() : answer->indices.size();
    for (size_t step = 0; step < steps; ++step) {
        // A text without a match leaves -1, for which GetItem must return null.
        int index = -1;
        if (answer->kind == AnswerKind::MenuIndices) {
            index = answer->indices[step];
        } else {
            for (int i = 0; i < current->NItems() && index < 0; ++i)
                if (!current->GetItem(i)->IsSeparator() && current->GetItem(i)->GetText() == answer->texts[step])
                    index = i;
        }
        const IPopupMenu::Item* item = current->GetItem(index);
        if (!item || item->IsSeparator())
            return std::nullopt;
        const bool last = step + 1 == steps;
        // The choice names the menu that directly holds the item: for the path {"A", "B"}, step 0
        // descends into A's submenu and step 1 returns that submenu with B's index.
        if (last)
            return item->IsChoosable() ? std::optional<PopupChoice>(PopupChoice{current, index}) : std::nullopt;
        if (!item->GetSubmenu())
            return std::nullopt;
        current = item->GetSubmenu();
    }
    // Reached only with an empty path, which counts as a dismissal.
    return std::nullopt;
}

void HeadlessPlatform::beginTextEntry(IGraphics& /*graphics*/, const TextEntryRequest& request)
{
    mLog.push_back({.kind = CallKind::TextEntry, .rect = request.rect, .text = request.initial,
                    .maxLength = request.maxLength});
    mEntryOpen = true;
    const std::optional<Answer> answer = take({AnswerKind::Text, AnswerKind::TextCancel}, "text entry");
    // Both branches leave the outer optional filled. Assigning std::nullopt for a cancel would
    // empty it, and beforeTick() would then deliver nothing.
    if (answer && answer->kind == AnswerKind::Text)
        mEntryAnswer = std::optional<std::string>(answer->text);
    else
        mEntryAnswer = std::optional<std::string>();
}

// Also drops an answer not yet delivered, so it cannot reach a later entry.
void HeadlessPlatform::endTextEntry(IGraphics& /*graphics*/)
{
    mLog.push_back({.kind = CallKind::TextEntryEnd});
    mEntryOpen = false;
    mEntryAnswer.reset();
}

std::string HeadlessPlatform::promptForFile(IGraphics& graphics, EFileAction action, const std::string& path,
                                            const std::string& folder, const std::string& extensions)
{
    mLog.push_back(
        {.kind = CallKind::File, .action = action, .path = path, .folder = folder, .extensions = extensions});
    modalTick(graphics);
    const std::optional<Answer> answer = take({AnswerKind::File}, "file");
    // A scripted cancel and a missing answer both return ""; only the missing one shows up in
    // unscripted().
    return answer ? answer->text : std::string();
}

bool HeadlessPlatform::openURL(IGraphics& /*graphics*/, const std::string& url, const std::string& title)
{
    mLog.push_back({.kind = CallKind::URL, .text = url, .title = title});
    // Does not go through take(), because a link without a scripted answer is normal and must not
    // be recorded as unscripted.
    if (!mScript.empty() && mScript.front().kind == AnswerKind::URL) {
        const bool opened = mScript.front().opened;
        mScript.pop_front();
        return opened;
    }
    return true;
}

void HeadlessPlatform::showTooltip(IGraphics& /*graphics*/, const IRECT& rect, std::string text)
{
    mLog.push_back({.kind = CallKind::TooltipShow, .rect = rect, .text = std::move(text)});
}

void HeadlessPlatform::hideTooltip(IGraphics& /*graphics*/)
{
    mLog.push_back({.kind = CallKind::TooltipHide});
}

void HeadlessPlatform::invalidate(IGraphics& /*graphics*/, const std::vector<IRECT>& rects)
{
    mLog.push_back({.kind = CallKind::Invalidate, .rects = rects});
}

void HeadlessPlatform::beforeTick(IGraphics& graphics)
{
    if (!mEntryOpen || !mEntryAnswer)
        return;
    // Moved out and cleared before the graphics object is called: the commit or cancel may come
    // back through endTextEntry() or beginTextEntry(), and clearing afterwards could wipe a new
    // entry's answer. mEntryOpen is left to endTextEntry().
    const std::optional<std::string> answer = std::move(*mEntryAnswer);
    mEntryAnswer.reset();
    if (answer)
        graphics.CommitTextEntry(*answer);
    else
        graphics.CancelTextEntry();
}
