#pragma once

#include <string>

// Told by the comments popup what became of the note.
class CommentsViewDelegate {
public:
    virtual ~CommentsViewDelegate() = default;
    // Done with a note that differs from the one given (exactly as typed, blanks included).
    virtual void didCommentsEntered(const std::string& comments) = 0;
    // The popup was closed without Done.
    virtual void didCommentsCancelled() { }
    // Ctrl+S or Ctrl+Enter in the popup: the note was reported as Done reports it, the popup is
    // gone, and the user asked to save the transaction the note belongs to.
    virtual void didAskToSaveTransaction() { }
};
