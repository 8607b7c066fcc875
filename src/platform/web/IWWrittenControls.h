#pragma once
// A control that writes into its own markup the elements of controls it frees right after (a grid's cell links, made
// for one render) and answers their events itself: the page's event map lists those elements, and an event posted
// for one of them, when the control was written in the page, reaches the control that stands for it.
#include "IWComponent.h"

#include <functional>
#include <string>
#include <string_view>

class IIWWrittenControls
{
public:
    virtual ~IIWWrittenControls() = default;
    // The control that answers the events of the element of that HTML name; null for a name it did not write.
    virtual TIWControl* WrittenControl(std::string_view htmlName) = 0;
    // Each element written, under its HTML name, with a control carrying its events (for the event map only).
    virtual void ForEachWrittenControl(
        const std::function<void(const std::string& htmlName, const TIWControl& control)>& each) = 0;
};
