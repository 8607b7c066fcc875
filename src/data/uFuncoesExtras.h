#pragma once
// The item attached to an entry of an option list: the entry shows a description, the program works with the code.
#include <string>

class TItemBase
{
public:
    virtual ~TItemBase() = default;
    virtual std::string getCodigo() const = 0;
    virtual std::string getNome() const = 0;
};

class TStrings;

// Frees every item of the list and empties it; a null list is left alone.
void freeListItems(TStrings* lista);
