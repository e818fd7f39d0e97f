#pragma once
// Registers the main menu, the chapter map and the chapter panel.
namespace qv {
void RegisterMenuComponents();
}
