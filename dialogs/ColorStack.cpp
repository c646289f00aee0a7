/*
 * A bounded last-in, first-out stack of colours kept in one array allocated at construction.
 * counter is both the number of colours held and the index of the next free slot. push stops the
 * program when the stack is full, pop on an empty stack gives opaque white, and toString lists the
 * colours from the bottom up.
 */
#include "dialogs/ColorStack.h"

#include <cstdio>
#include <cstdlib>

// A negative size is clamped to 0, which gives a zero-length array on which any push stops the
// program.
wxColorStack::wxColorStack(int size) : colorArray(nullptr), counter(0), max_size(size < 0 ? 0 : size) {
    colorArray = new wxColour[max_size];
}

wxColorStack::~wxColorStack() { delete[] colorArray; }

void wxColorStack::push(wxColour colour) {
    // Checked in every build: writing past the array would corrupt memory.
    if (!(counter < max_size)) {
        std::fprintf(stderr, "wxColorStack: assertion failed: counter < max_size\n");
        std::abort();
    }
    colorArray[counter] = colour;
    ++counter;
}

wxColour wxColorStack::pop() {
    if (counter == 0) return wxColour(255, 255, 255, 255);
    --counter;
    return colorArray[counter];
}

bool wxColorStack::is_empty() const { return counter == 0; }

std::string wxColorStack::toString() const {
    std::string text;
    for (int i = 0; i < counter; ++i) {
        text += std::to_string(i);
        text += ". element of the array -> ";
        text += colorArray[i].GetAsString(wxC2S_CSS_SYNTAX).ToStdString();
        text += "\n";
    }
    return text;
}
