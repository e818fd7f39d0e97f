#pragma once
// Registers the store's components (stores, shop page and offers, first-
// purchase and activity screens) with the template registry.
namespace qv {
void RegisterStoreComponents();
}
