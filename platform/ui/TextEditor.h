#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Responder.h"

namespace ui {

// A stretch of text in UTF-8 bytes: `location` is the offset of its first byte. Ranges handed
// out by the editor always start and end on character boundaries.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The editing machinery shared by text fields and text views: the text, the caret and the
// selection, and what typing, deleting, moving keys and copy, cut and paste do to them. It has no
// drawing; its owner (the client) draws and is asked before every change, so a delegate can veto
// or replace edits. An insertion replaces the selection; a deletion with an empty selection
// removes the character before (backspace) or after (delete) the caret; a vetoed change leaves
// text and selection as they were. Main thread only.
class TextEditor {
public:
    class Client {
    public:
        virtual ~Client() = default;
        // Asked before `range` is replaced by `replacement` (empty for a deletion).
        virtual bool shouldChangeText(TextRange range, const std::string& replacement) = 0;
        // Told after the text changed (by an edit of the user, not by setText).
        virtual void textDidChange() = 0;
        virtual void selectionDidChange() { }
        // Secure entry: copy and cut give nothing away.
        virtual bool allowsCopy() const { return true; }
        // Whether Return inserts a line break (text views) instead of ending the line (fields).
        virtual bool isMultiline() const { return false; }
    };

    explicit TextEditor(Client& client);

    // The bound every editor of the program holds its text to. An edit that would make the text
    // longer than `maximumBytes` takes as much of what it inserts as fits, in whole characters
    // (nothing, when nothing fits), and `reached` is called: once, until the text is below the
    // bound again. setText() is not bounded. 0 bounds nothing (the default).
    struct Limit {
        std::size_t maximumBytes = 0;
        std::function<void()> reached;
    };
    static void setLimit(Limit limit);
    static const Limit& limit();
    // A bound of this editor's own, for a text that must stay shorter than the program's bound (a
    // name the store keeps with more beside it). The tighter of the two holds, and the `reached`
    // of that one is called.
    void setOwnLimit(Limit limit);

    const std::string& text() const { return text_; }
    // Replaces the whole text without asking the client; the caret goes to the end.
    void setText(std::string text);

    TextRange selectedRange() const { return selection_; }
    // Clamped to the text and moved out of the middle of a character.
    void setSelectedRange(TextRange range);
    std::string selectedText() const;
    void selectAll();

    // User edits: ask the client, apply, place the caret after the new text, tell the client.
    // Each returns whether the text changed.
    bool replace(TextRange range, const std::string& replacement);
    bool insertText(const std::string& text);
    bool deleteBackward();
    bool deleteForward();
    bool copy() const;
    bool cut();
    // Asks the general pasteboard for its text, which replaces the selection when it comes: at
    // once for a text at hand, later for one another program hands over (see Pasteboard).
    void paste();
    // Puts pasted text in place of the selection, as a paste does (a one-line editor joins its
    // lines). A paste the bound cuts is told each time, also when the text was at the bound
    // already: nothing is pasted without a word.
    bool insertPasted(const std::string& text);

    // Moving and editing keys, and the Ctrl shortcuts (A, C, X, V). Returns whether the key was
    // used; Return, Tab, Escape, Up and Down (and Return in a multi-line client, which the owner
    // turns into a line break) are left to the owner.
    bool handleKey(const KeyEvent& event);

    // Character boundaries around `index` (clamped to the text).
    std::size_t previousBoundary(std::size_t index) const;
    std::size_t nextBoundary(std::size_t index) const;
    // Where the caret sits when the selection is extended from an anchor: the moving end.
    std::size_t caretIndex() const { return caretAtStart_ ? selection_.location : selection_.end(); }

    // Moves the caret to `index`, or extends the selection there from the fixed end.
    void moveCaret(std::size_t index, bool extend);

private:
    std::size_t clampToBoundary(std::size_t index) const;

    // `replacement` cut to what fits in place of `range` under the limit, at a character boundary.
    std::string fittingReplacement(TextRange range, const std::string& replacement);

    Client& client_;
    std::string text_;
    Limit ownLimit_; // see setOwnLimit()
    bool toldOfLimit_ = false; // the limit's `reached` was called and the text is still at the bound
    TextRange selection_;
    bool caretAtStart_ = false; // the moving end of the selection is its start
    std::shared_ptr<char> lifetime_ = std::make_shared<char>(); // a paste that comes later checks it
};

// Counts the characters (code points) of UTF-8 text.
std::size_t characterCount(const std::string& text);

} // namespace ui
