// A small bounded stack of colours: the gradient picture gathers the colours
// of the enabled stops in it, in stop order.
#pragma once

#include <string>

#include <wx/colour.h>

class wxColorStack {
public:
    // A stack that holds at most `size` colours.
    explicit wxColorStack(int size);
    virtual ~wxColorStack();

    wxColorStack(const wxColorStack&) = delete;
    wxColorStack& operator=(const wxColorStack&) = delete;

    // Adds a copy of the colour on top. Pushing onto a full stack is a
    // programming error: the program stops with "counter < max_size".
    void push(wxColour colour);
    // Takes the top colour off and returns it; an empty stack gives opaque
    // white and stays empty.
    wxColour pop();
    bool is_empty() const;
    // One line per colour from the bottom up:
    // "<index>. element of the array -> <CSS colour>\n".
    std::string toString() const;

private:
    wxColour* colorArray;
    int counter;
    int max_size;
};
