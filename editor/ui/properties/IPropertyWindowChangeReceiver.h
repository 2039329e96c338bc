#pragma once

class PropertyWindow;

// Told by a property window after it wrote an edit into the element it shows,
// before the edit reaches the other selected elements.
class IPropertyWindowChangeReceiver
{
public:
    virtual ~IPropertyWindowChangeReceiver() = default;
    virtual void onPropertyChanged(PropertyWindow* window) = 0;
};
