#pragma once

#include <string>

// Told by the comment screen of the note when the user goes back.
class CommentViewDelegate {
public:
    virtual ~CommentViewDelegate() = default;
    // The note, trimmed at both ends with its lines joined by blanks. The delegate pops the screen.
    virtual void commentDidEntered(const std::string& comment) = 0;
};
